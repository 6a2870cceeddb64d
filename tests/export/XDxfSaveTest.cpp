/*
 * Saves complete DXF files into a test folder and checks the text, the pictures stored beside it
 * and what remains after a failure. Fake drawings have a fixed size and an optional callback that
 * runs during the save and writes entities, registering its pictures with the shared writer
 * object. That object is one for the whole program, so its state is put back after each test, and
 * the tests also check that a save itself restores its horizontal offset.
 */
#include "XReportTestSupport.h"

#include "KavrelTestSupport.h"

#include <base/settings/XSystemSetting.h>

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

namespace
{
    class XDxfSave : public ::testing::Test
    {
    protected:
        // The writers keep their state in static objects, which would otherwise carry over into
        // the next test.
        void TearDown() override { XresetReportWriters(); }

        /** The group values of every group with that code, in file order. */
        static juce::StringArray valuesOf (const juce::String& file, const juce::String& code)
        {
            // Split at line feeds alone, with no quote characters, so that a quote in a value
            // cannot swallow the lines after it.
            juce::StringArray lines;
            lines.addTokens (file, "\n", {});
            juce::StringArray values;

            // Steps by two because codes and values alternate. A value that happens to equal the
            // code is therefore not taken for one, and a code at the end without a value is
            // ignored.
            for (int i = 0; i + 1 < lines.size(); i += 2)
                if (lines[i] == code)
                    values.add (lines[i + 1]);

            return values;
        }

        // The image decoders keep caches that only the shutdown frees.
        juce::ScopedJuceInitialiser_GUI juce;
        // Declared after the JUCE initialiser, so settings and folder are destroyed while JUCE is
        // still running.
        XScopedSettings settings;
        XTestFolder output;
    };

    juce::MemoryBlock xDxfSavePng (int w, int h)
    {
        // A real encoded picture, so its bytes can be compared with the file the export stores.
        juce::Image image (juce::Image::RGB, w, h, true);
        image.clear (image.getBounds(), juce::Colours::steelblue);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }
}

TEST_F (XDxfSave, FileFrameOriginsAndHandleSeed)
{
    // Without a callback a drawing adds nothing to its frame, which leaves two frames with the
    // handles 1000 and 1001 and a seed of 1002.
    XFakeDxfDrawing first (800, 600, nullptr), second (800, 600, nullptr);
    const auto target = output.file ("two.dxf");

    ASSERT_TRUE (XDxfDocWriter::XsaveDXF ({ &first, &second }, target));
    const auto text = target.loadFileAsString();

    EXPECT_TRUE (text.startsWith ("0\nSECTION\n2\nHEADER\n"));
    EXPECT_TRUE (text.endsWith ("\n0\nEOF"));
    EXPECT_TRUE (text.contains ("\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n5\n1000\n"));

    // The frames: the first from x 50, the second from 900, both from y 50 up.
    EXPECT_EQ (valuesOf (text, "10").joinIntoString (" ").fromFirstOccurrenceOf ("0.0 0.0 0.0 0.0 ", false, false)
                   .contains ("50 850 850 50 900 1700 1700 900"), true) << valuesOf (text, "10").joinIntoString (" ");
    // Clockwise from the top left: 800 by 600 from (50, 50) reaches x = 850 and y = 650. The
    // second frame starts a gap of 50 further on, at 900.
    EXPECT_TRUE (text.contains ("\n10\n50\n20\n650\n10\n850\n20\n650\n10\n850\n20\n50\n10\n50\n20\n50\n"));

    // Handles are decimal digits read as hexadecimal: the seed lies above them.
    EXPECT_TRUE (text.contains ("\n9\n$HANDSEED\n5\n1002\n"));
    // No picture was used, so no folder is made for them. The temporary file is gone and the
    // offset is back at its start, otherwise the next save would begin to the right of this one.
    EXPECT_FALSE (output.folder().getChildFile ("two_images").exists());
    EXPECT_FALSE (XSystemSetting::XgetSettings().XgetDataFile ("temp_DXFfile.dxf").exists());
    EXPECT_EQ (XDxfDocWriter::C_SingletonDXF.xOffset, 50);
}

TEST_F (XDxfSave, ImagesGoBesideTheFileUnderSafeNames)
{
    const auto picture = xDxfSavePng (40, 20);
    XFakeDxfDrawing drawing (400, 300, [&picture] (juce::OutputStream* s, juce::Point<int>& origin, unsigned int& h)
    {
        for (auto* name : { "pic", "../evil name" })
        {
            // The writer keeps a pointer to the picture's bytes, so picture has to live until the
            // save is over.
            auto& image = *XDxfDocWriter::C_SingletonDXF.XaddImage (name, h);
            image.data = &picture;
            image.pixelWidth = 40;
            image.pixelHeight = 20;
            XDxfDocWriter::XwriteImage (s, h, origin, 40, image);
        }

        // Registered but never given any data, so it must not show up in the file.
        XDxfDocWriter::C_SingletonDXF.XaddImage ("no_such_resource", h);
        return true;
    });

    const auto target = output.file ("plan.dxf");
    // An existing file is replaced as a whole.
    target.replaceWithText ("old");
    ASSERT_TRUE (XDxfDocWriter::XsaveDXF ({ &drawing }, target));
    const auto text = target.loadFileAsString();

    // The frame took handle 1000, so the first picture is defined under 1001. Its path is relative
    // to the drawing file, which lets the two be moved together.
    EXPECT_TRUE (text.contains ("\n0\nIMAGEDEF\n5\n1001\n100\nAcDbRasterImageDef\n1\n.\\plan_images\\pic.png\n10\n40\n20\n20\n280\n1"));
    // Each character of "../" and the blank becomes an underscore, so the name can no longer lead
    // out of the images folder.
    EXPECT_TRUE (text.contains ("\n1\n.\\plan_images\\___evil_name.png\n"));
    EXPECT_FALSE (text.contains ("no_such_resource"));
    EXPECT_EQ (valuesOf (text, "0").joinIntoString (",").fromLastOccurrenceOf ("OBJECTS", false, false).upToFirstOccurrenceOf (",ENDSEC", false, false)
                   .removeCharacters ("LAYOUTDICTIONARYMLINESTYLEACDBPLACEHOLDERACDBDICTIONARYWDFLT,"), "");

    juce::MemoryBlock written;
    ASSERT_TRUE (output.file ("plan_images/pic.png").loadFileAsData (written));
    // The bytes are stored as they were given, not encoded again.
    EXPECT_EQ (written, picture);
    EXPECT_TRUE (output.file ("plan_images/___evil_name.png").existsAsFile());
    EXPECT_FALSE (output.folder().getParentDirectory().getChildFile ("evil name.png").exists());
}

TEST_F (XDxfSave, AFileThatCannotBeWrittenIsOneLogLineWithPathAndReasonAndNoFile)
{
    const auto picture = xDxfSavePng (40, 20);
    XFakeDxfDrawing plain (100, 100, nullptr);
    // This drawing uses a picture, which is what makes the save touch the images folder.
    XFakeDxfDrawing pictured (400, 300, [&picture] (juce::OutputStream* s, juce::Point<int>& origin, unsigned int& h)
    {
        auto& image = *XDxfDocWriter::C_SingletonDXF.XaddImage ("pic", h);
        image.data = &picture;
        image.pixelWidth = 40;
        image.pixelHeight = 20;
        XDxfDocWriter::XwriteImage (s, h, origin, 40, image);
        return true;
    });

    // Tests run as root, whom no permission stops: a regular file standing
    // where a folder should be makes the writes fail instead.
    output.file ("notes.txt").replaceWithText ("kept");
    output.file ("taken.dxf").createDirectory();

    struct Case
    {
        // target is relative to the test folder. blocked names a file to put in the way first, or
        // is empty, and line is the expected log text.
        XFakeDxfDrawing* drawing;
        juce::String target, blocked, line;
    };

    const Case cases[] = {
        { &plain, "notes.txt/plan.dxf", "", "XDxfDocWriter::XsaveDXF: cannot write " + output.file ("notes.txt").getFullPathName() + ": Not a directory" },
        { &plain, "notes.txt/sub/plan.dxf", "", "XDxfDocWriter::XsaveDXF: cannot write " + output.file ("notes.txt/sub").getFullPathName() + ": Not a directory" },
        { &plain, "missing/plan.dxf", "", "XDxfDocWriter::XsaveDXF: cannot write " + output.file ("missing").getFullPathName() + ": No such file or directory" },
        { &plain, "taken.dxf", "", "XDxfDocWriter::XsaveDXF: cannot write " + output.file ("taken.dxf").getFullPathName() + ": Is a directory" },
        // A file where the images folder goes: the drawing that names the
        // picture is not written either.
        { &pictured, "plan.dxf", "plan_images", "XDxfDocWriter::XsaveDXF: cannot write image file " + output.file ("plan_images").getFullPathName() + ": File exists" },
    };

    for (const auto& c : cases)
    {
        if (c.blocked.isNotEmpty())
            output.file (c.blocked).replaceWithText ("taken");

        // Counted after the blocking file was made, so that file is not mistaken for something the
        // save left behind.
        const auto before = output.folder().findChildFiles (juce::File::findFilesAndDirectories, true).size();
        XLogCapture log (XLOG_DEBUG);
        EXPECT_FALSE (XDxfDocWriter::XsaveDXF ({ c.drawing }, output.file (c.target))) << c.target;

        juce::StringArray lines;
        // Captured from debug level up, so a second message of lower rank would also break the
        // count of one.
        lines.addLines (log.text().trim());
        EXPECT_EQ (lines.size(), 1) << log.text();
        EXPECT_TRUE (log.contains (c.line)) << log.text();

        // Nothing half written, no temporary or probe file left behind.
        EXPECT_EQ (output.folder().findChildFiles (juce::File::findFilesAndDirectories, true).size(), before) << c.target;
        EXPECT_FALSE (XSystemSetting::XgetSettings().XgetDataFile ("temp_DXFfile.dxf").exists());
        EXPECT_EQ (XDxfDocWriter::C_SingletonDXF.xOffset, 50);
    }

    EXPECT_FALSE (output.file ("plan.dxf").exists());
    EXPECT_EQ (output.file ("plan_images").loadFileAsString(), "taken");
    EXPECT_EQ (output.file ("notes.txt").loadFileAsString(), "kept");
    EXPECT_TRUE (output.file ("taken.dxf").isDirectory());

    XLogCapture log (XLOG_ERROR);
    // With no drawings there is nothing to save: the call fails and creates no file.
    EXPECT_FALSE (XDxfDocWriter::XsaveDXF ({}, output.file ("none.dxf")));
    EXPECT_FALSE (output.file ("none.dxf").exists());
}

TEST (XDxfDocWriterNames, ImageFileStems)
{
    // A ".png" ending is dropped, while any other dot counts as an unsuitable character and
    // becomes an underscore, as in "d_jpg". If nothing is left, the stem is "image", so a file
    // never goes out without a name.
    struct Case { const char* name; const char* stem; };
    for (const auto& c : { Case { "pic", "pic" }, Case { "pic.png", "pic" }, Case { "Logo-2_b", "Logo-2_b" },
                           Case { "a/b\\c d.jpg", "a_b_c_d_jpg" }, Case { "", "image" }, Case { ".png", "image" } })
        EXPECT_EQ (XDxfDocWriter::XgetImageFileStem (c.name), c.stem) << c.name;
}
