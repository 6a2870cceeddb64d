/*
 * Writes two workbooks and a drawing through the static report writers, then has a Python script
 * open each result with another library. The workbook tests keep to one order: prepare the
 * temporary document, register the headers, add rows, generate the file. The drawing test gives
 * its print function to a fake page, which runs it while XsaveDXF writes. An empty string from the
 * reader means its checks held; otherwise the text is its report.
 */
#include "XReportTestSupport.h"

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

/* The written files opened by other programs: openpyxl for the workbooks,
   ezdxf for the drawings (Debian's python3 and its packages, see scripts/deps).
   With KAVREL_REPORT_PNG set to a folder the drawings are also rendered there. */

namespace
{
    class XReportReadBack : public ::testing::Test
    {
    protected:
        // googletest calls this even when an ASSERT has ended the test early, so a half-filled
        // writer does not reach the next test.
        void TearDown() override { XresetReportWriters(); }

        juce::ScopedJuceInitialiser_GUI juce;
        XScopedSettings settings;
        XTestFolder output;
    };
}

TEST_F (XReportReadBack, BillOfMaterialsOpensWithItsCells)
{
    ASSERT_TRUE (XMSExcelBOMDocWriter::XprepareBOMTempDocument());
    // The ampersand is reserved in XML and has to be escaped in the sheet; the empty string covers
    // a detail left blank.
    XMSExcelBOMDocWriter::XregisterBOMHeaders ({ "Equipment List", "Items", "Device Name", "Manufacturer", "Model/Part",
                                                 "Input Connections", "Related Cable Item", "Cable List", "Cable #",
                                                 "Wire Type", "Cable ID", "Cable Length", "Description", "Project :",
                                                 "Company :", "Author :", "Device Options" },
                                               "A&B", "", "R. Quill");
    juce::Array<XMSExcelBOMDocWriter::TableRow> rows;

    for (int input = 1; input <= 3; ++input)
        rows.add ({ 1, "Amplifier of the main hall, left side", "Maker", "PA-4", "", "In " + juce::String (input) + " <- Mixer", input,
                    "Cat5e", "C" + juce::String (input), "10 m", "" });

    rows.add ({ 2, "Panel", "Maker", "WP-1", "", "None", 3 });   // carries the cable count so far
    XMSExcelBOMDocWriter::XaddBOMTableRows (rows);

    const auto target = output.file ("bom.xlsx");
    ASSERT_TRUE (XMSExcelBOMDocWriter::XgenerateBOMExcelFile (target.getFullPathName()));
    EXPECT_EQ (XreadReportBack ("bom", target, "bom.png"), "");
}

TEST_F (XReportReadBack, ControlListOpensWithItsCells)
{
    ASSERT_TRUE (XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument());
    // Fifteen column titles, as many as the texts in each row added below; column O, where the
    // sheet's dimension ends, is the fifteenth.
    XMSExcel3rdPartyDocWriter::Xregister3rdPartyHeaders ({ "Project :", "Company :", "Author :", "Control Element List:",
        { "Device Name", "Items", "Module", "In Ch.", "Ch./Band", "Parameter", "Control Name", "Data Type",
          "Capability", "Control Max", "Control Min", "Max (Raw)", "Min (Raw)", "Support Toggle", "Support Increment" } },
        "Hall", "", "");
    XMSExcel3rdPartyDocWriter::Xadd3rdPartyRow ("Projector", "1", "Lamp", "1", "1", " ", "Power", "Boolean",
                                                "Read and Write", "1", "0", "1", "0", "Yes", "No");
    XMSExcel3rdPartyDocWriter::Xadd3rdPartyRow (" ", "2", " ", "1", "2", " ", "Input", "Number",
                                                "Read Only", "8", "1", "8", "1", "No", "Yes");

    const auto target = output.file ("controls.xlsx");
    ASSERT_TRUE (XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile (target.getFullPathName()));
    EXPECT_EQ (XreadReportBack ("controls", target, "controls.png"), "");
}

TEST_F (XReportReadBack, DrawingOpensWithItsEntities)
{
    // Orange on the left half and black on the right, so a mirrored picture can be told from an
    // upright one.
    juce::Image image (juce::Image::RGB, 40, 20, true);
    image.clear ({ 0, 0, 20, 20 }, juce::Colours::darkorange);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (image, png);
    const auto picture = png.getMemoryBlock();

    XFakeDxfDrawing first (800, 600, [&picture] (juce::OutputStream* s, juce::Point<int>& origin, unsigned int& h)
    {
        // The fake page has already added its height of 600 to origin.y, so origin is the top
        // edge; y grows upwards, and -50 goes down into the page.
        const auto top = origin.translated (50, -50);
        XDxfDocWriter::XwriteRectangle (s, h, top, 200, 100, 5, 0x2F4F4F);
        XDxfDocWriter::XwriteString (s, h, "AB", top, 200, 100, 20.0f, XDXF_ALIGN_MIDDLE_CENTRE, 0);
        XDxfDocWriter::XwriteString (s, h, "Line one\nline two", top.translated (0, -120), 200, 60, 12.0f, XDXF_ALIGN_MIDDLE_LEFT, 0xFF0000);
        XDxfDocWriter::XwriteString (s, h, juce::String::repeatedString ("x", 300), top.translated (0, -200), 700, 40, 8.0f,
                                     XDXF_ALIGN_MIDDLE_LEFT, XDxfDocWriter::C_noColour);

        // The filled ellipse as the drawing object writes it: its handle reserved first.
        const unsigned int reserved = h++;
        XDxfDocWriter::XwriteFillEllipse (s, h, reserved, { 100, 600 }, 51, 20, 0x87CEEB);
        // The outline is written under the reserved number, through a copy because reserved is
        // const; h stays where the fill left it.
        unsigned int ellipseHandle = reserved;
        XDxfDocWriter::XwriteEllipse (s, ellipseHandle, { 100, 600 }, 51, 20, 0);
        XDxfDocWriter::XwriteFillTriangle (s, h, { 400, 600 }, 30, 20, true, 0x008000);
        XDxfDocWriter::XwriteLine (s, h, { 430, 590 }, { 600, 590 }, 0x008000);

        auto& registered = *XDxfDocWriter::C_SingletonDXF.XaddImage ("pic", h);
        // This stores an address, so picture has to stay alive until XsaveDXF has returned; as a
        // local of the test body it does.
        registered.data = &picture;
        registered.pixelWidth = 40;
        registered.pixelHeight = 20;
        XDxfDocWriter::XwriteImage (s, h, top.translated (300, 0), 80, registered);
        return true;
    });
    XFakeDxfDrawing second (800, 600, nullptr);

    const auto target = output.file ("plan.dxf");
    ASSERT_TRUE (XDxfDocWriter::XsaveDXF ({ &first, &second }, target));
    EXPECT_EQ (XreadReportBack ("drawing", target, "plan.png"), "");

    juce::MemoryBlock copied;
    // The folder takes its name from the drawing and the file from the image: plan.dxf and pic
    // give plan_images/pic.png.
    ASSERT_TRUE (output.file ("plan_images/pic.png").loadFileAsData (copied));
    EXPECT_EQ (copied, picture);
}
