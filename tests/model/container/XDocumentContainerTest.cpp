#include "XContainerTestSupport.h"

#include <model/container/XDocumentContainer.h>

#include <export/XDxfDocWriter.h>

#include <limits>

namespace
{
    /** A document inside a project, or alone. */
    struct Sheet
    {
        explicit Sheet (bool inProject)
        {
            project.compName = "Hall & Foyer";
            project.companyAddress = "1 Main Street";
            project.author = "R. Quill";
            document = XmakeComponent<XDocumentContainer> (inProject ? &project.component() : nullptr);
            document->documentTitle = "Level 2";
            document->documentNumber = "D-7";
            document->documentDate = "2026-12-14";
        }

        XTestProject project;
        std::unique_ptr<XDocumentContainer> document;
    };

    /** The text of an MTEXT entity, its escapes undone. */
    juce::String documentContainerTextOf (const XDxfEntity& entity)
    {
        const auto escaped = entity.value ("1");
        juce::String text;

        for (int i = 0; i + 6 < escaped.length() + 1; i += 7)
            text << juce::String::charToString ((juce::juce_wchar) escaped.substring (i + 3, i + 7).getHexValue32());

        return text;
    }

    std::vector<XDxfEntity> documentContainerDrawn (XDocumentContainer& document, juce::Point<int>& origin)
    {
        XRecordingOutputStream out;
        juce::Point<int> extent;
        unsigned int handle = 10;
        EXPECT_TRUE (document.XprintDXF (&out, &origin, &extent, handle));
        return XparseDxfEntities (out.text());
    }
}

//==============================================================================
TEST (XDocumentContainer, TheSheetFitsItsChildrenAndNeverShrinksBelowTheFloor)
{
    const XContainerTestKinds kinds;
    auto document = XmakeComponent<XDocumentContainer>();
    XRecordingContainerListener listener;
    document->XaddNotificationListener (&listener);

    struct Step { int x, y, w, h; int width, height; };
    const Step steps[] = {
        { 0,    0,   10,  10,  700,  700 },
        { 1000, 50,  200, 100, 1500, 700 },
        { 100,  900, 50,  50,  1500, 1150 },
    };

    for (const auto& s : steps)
    {
        auto* item = XnewItem ("I");
        item->compX = s.x;
        item->compY = s.y;
        item->compWidth = s.w;
        item->compHeight = s.h;
        document->XaddChild (item);
        EXPECT_EQ (document->containerWidth, s.width);
        EXPECT_EQ (document->containerHeight, s.height);
    }

    // Removals shrink it again, down to the floor; each size is told once.
    document->XremoveChild (document->children[2]);
    EXPECT_EQ (document->containerHeight, 700);
    document->XclearContainer();
    EXPECT_EQ (document->containerWidth, 700);
    EXPECT_EQ (listener.told.joinIntoString (", "),
               "add I, size 700x700, add I, size 1500x700, add I, size 1500x1150, size 1500x700, size 700x700");
    document->XremoveNotificationListener (&listener);
}

TEST (XDocumentContainer, ASheetReadKeepsItsSizeUnlessAChildReachesPastIt)
{
    // The size a file holds was the sheet the user left, raised by the window
    // it was edited in; opened again it stays, and grows only to fit.
    const XContainerTestKinds kinds;
    static const juce::String tags[] = { "COMPONENT" };

    struct Case { const char* size; int x, y, width, height; };
    const Case cases[] = {
        { " CONTAINER_WIDTH=\"1200\" CONTAINER_HEIGHT=\"900\"", 100, 100, 1200, 900 },   // wider than its children
        { " CONTAINER_WIDTH=\"800\" CONTAINER_HEIGHT=\"800\"",  1000, 50, 1500, 800 },   // a child reaches past
        { "",                                                   10,   10,  700,  700 },   // no size: the floor
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        auto document = XmakeComponent<XDocumentContainer>();
        document->XsetAllowedTags (tags, 1);
        const auto text = juce::String ("<DOC") + c.size + "><COMPONENT DEF_ID=\"1\" X=\"" + juce::String (c.x)
                        + "\" Y=\"" + juce::String (c.y) + "\" WIDTH=\"200\" HEIGHT=\"100\"/></DOC>";
        auto element = juce::parseXML (text);
        ASSERT_NE (element, nullptr);
        ASSERT_TRUE (document->XloadXML (element.get()));
        ASSERT_EQ (document->children.size(), 1);
        EXPECT_EQ (document->containerWidth, c.width);
        EXPECT_EQ (document->containerHeight, c.height);

        // Editing goes by the children again.
        document->XresizeDocumentContainerBasedOnChild();
        EXPECT_EQ (document->containerWidth, juce::jmax (700, c.x + 200 + 300));
    }
}

TEST (XDocumentContainer, AChildAtTheFarEndOfTheCoordinatesMakesTheLargestSheet)
{
    // A file may place a child anywhere an int reaches; the sheet is as large
    // as a size can be, not cut back to the floor by a sum past the end.
    const XContainerTestKinds kinds;
    auto document = XmakeComponent<XDocumentContainer>();
    auto* item = XnewItem ("I");
    item->compX = std::numeric_limits<int>::max();
    item->compY = std::numeric_limits<int>::max() - 50;
    item->compWidth = 10;
    item->compHeight = 100;
    document->XaddChild (item);
    EXPECT_EQ (document->containerWidth, std::numeric_limits<int>::max());
    EXPECT_EQ (document->containerHeight, std::numeric_limits<int>::max());
}

TEST (XDocumentContainer, TextsAreWrittenWhenSetEscapedAndReadBack)
{
    auto document = XmakeComponent<XDocumentContainer> (nullptr, 130005);
    const auto plain = XattributesOf (*document);
    EXPECT_FALSE (plain.contains ("DOC_"));

    document->documentTitle = "Amp \"A\" & <B>";
    document->documentDate = "May 5";
    const auto written = XattributesOf (*document);
    EXPECT_TRUE (written.endsWith (" DOC_TITLE=\"Amp &quot;A&quot; &amp; &lt;B&gt;\" DOC_DATE=\"May 5\"")) << written;

    auto reread = XexpectRoundTrip (*document);
    EXPECT_EQ (reread->documentTitle, document->documentTitle);

    // An attribute left out empties what was there.
    reread->documentNumber = "N-1";
    reread->XloadXMLAttribute (XelementWith (" DOC_TITLE=\"T\"").get());
    EXPECT_EQ (reread->documentNumber, "");
    EXPECT_EQ (reread->documentTitle, "T");

    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return document->XupdateXMLAttribute (&s, false, false); });
}

TEST (XDocumentContainer, TheNumberIsAPropertyThatMarksTheDocument)
{
    auto document = XmakeComponent<XDocumentContainer>();
    document->modified = false;
    juce::var number ("A-12");
    EXPECT_TRUE (document->XupdatePropertyAttributes ((KavrelPropertyID) 157, number));
    EXPECT_EQ (document->documentNumber, "A-12");
    EXPECT_TRUE (document->modified);

    juce::var other ("x");
    EXPECT_FALSE (document->XupdatePropertyAttributes ((KavrelPropertyID) 9999, other));
}

TEST (XDocumentContainer, FrameAndTitleBlockWithAndWithoutAProject)
{
    for (const bool inProject : { false, true })
    {
        SCOPED_TRACE (inProject ? "in a project" : "alone");
        Sheet sheet (inProject);
        auto& document = *sheet.document;
        document.containerWidth = 1000;
        document.containerHeight = 800;
        document.childDrawing = true;

        juce::Point<int> origin (20, 30);
        const auto entities = documentContainerDrawn (document, origin);
        EXPECT_EQ (origin, juce::Point<int> (20, 830));       // the children hang from the top

        ASSERT_EQ (entities.size(), inProject ? 16u : 10u);

        // Frame, block, four lines, four labels; all black.
        EXPECT_EQ (entities[0].type, "LWPOLYLINE");
        EXPECT_EQ (entities[1].type, "LWPOLYLINE");

        for (int i = 2; i < 6; ++i)
        {
            EXPECT_EQ (entities[(size_t) i].type, "LINE");
            EXPECT_EQ (entities[(size_t) i].value ("10"), "720");        // R - 300
            EXPECT_EQ (entities[(size_t) i].value ("11"), "1020");       // R
            EXPECT_EQ (entities[(size_t) i].value ("20"), juce::String (30 + 80 - 20 * (i - 2)));
        }

        juce::StringArray texts;

        for (size_t i = 6; i < entities.size(); ++i)
        {
            EXPECT_EQ (entities[i].type, "MTEXT");
            texts.add (documentContainerTextOf (entities[i]));
        }

        juce::StringArray expected ({ "Title :", "Number :", "Author :", "Date :" });

        if (inProject)
            expected.addArray ({ "Hall & Foyer", "1 Main Street", "Level 2", "D-7", "R. Quill", "2026-12-14" });

        EXPECT_EQ (texts, expected);
    }
}

// A drawing with no title of its own, as a device's schematic is made, is
// titled with what it draws: the device, not the project.
TEST (XDocumentContainer, AnUntitledDrawingIsTitledWithItsDevice)
{
    XTestProject project;
    project.compName = "Hall";
    auto device = XmakeComponent<XNamedComponent> (&project.component());
    device->compName = "Amp 1";
    auto schematic = XmakeComponent<XDocumentContainer> (device.get());
    schematic->compName = "Schematic";

    juce::Point<int> origin;
    juce::StringArray texts;

    for (auto& entity : documentContainerDrawn (*schematic, origin))
        if (entity.type == "MTEXT")
            texts.add (documentContainerTextOf (entity));

    // After the four labels: the heading, the address, then the title.
    const int heading = texts.indexOf ("Date :") + 1;
    EXPECT_EQ (texts[heading], "Hall") << "the heading names the project (no company)";
    EXPECT_EQ (texts[heading + 2], "Amp 1") << texts.joinIntoString ("|");

    schematic->documentTitle = "Stage left";
    texts.clear();

    for (auto& entity : documentContainerDrawn (*schematic, origin))
        if (entity.type == "MTEXT")
            texts.add (documentContainerTextOf (entity));

    EXPECT_EQ (texts[heading + 2], "Stage left") << "a title of its own comes first";
}

TEST (XDocumentContainer, WithoutThePrintableFlagTheChildrenAreNotDrawn)
{
    const XContainerTestKinds kinds;

    for (const bool printable : { false, true })
    {
        Sheet sheet (false);
        sheet.document->XaddChild (XnewItem ("Child"));
        sheet.document->childDrawing = printable;
        juce::Point<int> origin;

        // Without the flag the document is drawn as a box with its name bar
        // before its sheet; with it, its child follows the sheet instead.
        EXPECT_EQ (documentContainerDrawn (*sheet.document, origin).size(), 14u);
    }
}
