/*
 * Checks the embedded resource store against the files it was built from, then the generator that
 * writes such a store. The store tests ask by resource name through lookUp and compare pointer,
 * length and bytes with the files in the checkout, so that checkout must be present when they run.
 * The hash cases and the misses belong together: two names can share a hash, so a hit must also
 * rest on the name itself. The generator is run as a separate process on small files in a test
 * folder and judged by its exit code, its messages and the source it writes.
 */
#include <definitions/library/BinaryData.h>
#include <base/utilities/XUtility.h>
#include "KavrelTestSupport.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <cstring>
#include <iterator>

#include <XChildProcess.h>

namespace
{
    // The checkout the build embedded from (KAVREL_RESOURCE_DIR is its
    // resources/embedded folder).
    juce::File sourceRoot()
    {
        // The first step up leads from resources/embedded to resources, the second to the root of
        // the checkout.
        return juce::File (KAVREL_RESOURCE_DIR).getParentDirectory().getParentDirectory();
    }

    const char* lookUp (const char* name, int& size)
    {
        // No resource can have length -1, so a caller that reads 0 after a miss knows that the
        // store itself wrote it.
        size = -1;
        return BinaryData::getNamedResource (name, size);
    }
}

TEST (BinaryData, NameHashIsThirtyOneTimesPlusSignedByte)
{
    // The hash starts at 0 and becomes hash * 31 + byte for each byte. Pot and PpU collide because
    // 111 * 31 + 116 and 112 * 31 + 85 are both 3557 and the bytes around them are equal. The
    // two-byte name gives -61 * 31 - 87 = -1978.
    struct Case { const char* name; std::int32_t hash; };
    const Case cases[] = {
        { "Pot_png",            1273755935 },
        { "PpU_png",            1273755935 },   // same hash as Pot_png
        { "Settings_xml",       699024923 },
        { "SystemDevice_xml",   954066525 },
        { "KavrelIOConf_xml",   -1722408101 },  // wraps past 2^31: read as signed
        { "\xc3\xa9",           -1978 },        // 0xC3 counts as -61, 0xA9 as -87
        { "",                   0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (BinaryData::getResourceNameHash (c.name), c.hash) << c.name;

    // Null hashes like the empty name instead of being read.
    EXPECT_EQ (BinaryData::getResourceNameHash (nullptr), 0);
}

TEST (BinaryData, ResourcesAreFoundByTheirExactNameWithATrailingZero)
{
    struct Case { const char* name; const char* sourceFile; };
    const Case cases[] = {
        { "SystemDevice_xml",       "src/base/data/SystemDevice.xml" },
        { "TemplateNotLoaded_png",  "src/base/data/TemplateNotLoaded.png" },
        { "KavrelIOConf_xml",       "resources/embedded/libraries/KavrelIOConf.xml" },
    };

    for (const auto& c : cases)
    {
        juce::MemoryBlock expected;
        // The expected bytes come from the file as it is on disk now, so a file edited after the
        // last embedding fails here.
        ASSERT_TRUE (sourceRoot().getChildFile (c.sourceFile).loadFileAsData (expected)) << c.sourceFile;

        int size = 0;
        const char* data = lookUp (c.name, size);
        ASSERT_NE (data, nullptr) << c.name;
        // The lengths must agree before memcmp runs, or it would read past the end of the shorter
        // block.
        ASSERT_EQ ((size_t) size, expected.getSize()) << c.name;
        EXPECT_EQ (std::memcmp (data, expected.getData(), (size_t) size), 0) << c.name;
        // The zero lies one past the counted length, so size stays the length of the file.
        EXPECT_EQ (data[size], 0) << c.name;
    }

    // A text resource reads as a zero-terminated string of exactly its length.
    int size = 0;
    const char* text = lookUp ("SystemDevice_xml", size);
    // This holds only while the text has no zero byte inside it, since strlen stops at the first
    // one.
    EXPECT_EQ (std::strlen (text), (size_t) size);
}

TEST (BinaryData, MissesGiveNullAndLengthZero)
{
    const char* misses[] = {
        nullptr,
        "",
        "systemDevice_xml",         // names are case-sensitive
        "SystemDevice.xml",         // a file name must be turned into a resource name first
        "TZstemDevice_xml",         // same hash as SystemDevice_xml, another name
        "Kavrel_HALVERCOTX_xml",
        "Kavrel_EQ_Param_xml",
    };

    // Guards the collision case in the list: 84 * 31 + 90 and 83 * 31 + 121 are both 2694. If the
    // hashes differed, that name would miss by its hash and no longer prove that the names are
    // compared too.
    ASSERT_EQ (BinaryData::getResourceNameHash ("TZstemDevice_xml"), BinaryData::getResourceNameHash ("SystemDevice_xml"));

    for (auto* name : misses)
    {
        int size = 0;
        EXPECT_EQ (lookUp (name, size), nullptr) << (name != nullptr ? name : "(null)");
        EXPECT_EQ (size, 0) << (name != nullptr ? name : "(null)");
    }

    int size = 0;
    // The file name that missed above is found once it is converted. The converted string is a
    // temporary that lives until the lookup has returned.
    EXPECT_NE (lookUp (XUtility::XconvertFileNameToResourceName ("SystemDevice.xml").toRawUTF8(), size), nullptr);
}

TEST (BinaryData, EveryEmbeddedFileIsItsOwnResource)
{
    const auto folder = sourceRoot().getChildFile ("resources/embedded");
    // Pointers handed out so far. A resource name is made from the file name without its folder,
    // so two files of one name would meet in one resource, and equal contents would hide that from
    // the byte comparison.
    juce::Array<const char*> seen;
    int count = 0;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
    {
        const auto file = entry.getFile();
        const auto name = XUtility::XconvertFileNameToResourceName (file.getFileName());
        juce::MemoryBlock expected;
        ASSERT_TRUE (file.loadFileAsData (expected));

        int size = 0;
        const char* data = lookUp (name.toRawUTF8(), size);
        ASSERT_NE (data, nullptr) << name;
        ASSERT_EQ ((size_t) size, expected.getSize()) << name;
        EXPECT_EQ (std::memcmp (data, expected.getData(), (size_t) size), 0) << name;
        EXPECT_EQ (data[size], 0) << name;
        EXPECT_FALSE (seen.contains (data)) << name;
        seen.add (data);
        ++count;
    }

    // A lower bound lets files be added without an edit here, yet an empty or wrong folder cannot
    // pass with nothing checked.
    EXPECT_GE (count, 19);
}

TEST (BinaryData, EveryUserInterfaceImageDecodes)
{
    // Every picture the views, dialogs and canvases ask for by a fixed name.
    const char* names[] = {
        "LogoWhiteOnBlack_png", "ClockOkIcon_png", "ClockWarningIcon_png", "CloseButton_png", "DanteErrorIcon_png",
        "DanteIcon_png", "DeviceResource_png", "ErrorIcon_png", "HeatErrorIcon_png", "HeatInfoIcon_png",
        "HeatWarningIcon_png", "LeftArrowIcon_png", "LockIcon_png", "MaximizeButton_png", "MinimizeButton_png",
        "ModifiedIcon_png", "MuteButton_png", "MuteIcon_png", "NetworkInterface_png", "NetworkPortOff_png",
        "NetworkPortOn_png", "PinButton_png", "PinnedButton_png", "Pot_png", "ReadyIcon_png", "RefreshButton_png",
        "ResumeButton_png", "RightArrowIcon_png", "RS232_png", "RS485_png", "SaveButton_png", "StopCursor_png",
        "TileButton_png", "TileResumeButton_png", "UnlockIcon_png", "UnmuteButton_png", "Usb_png", "WarningIcon_png",
        "WebBack_png", "WebForward_png", "WebHome_png", "WebRefresh_png", "Amplifier_Symbol_png", "Audio_Symbol_png",
        "BlankImage_png", "Dante_Symbol_png", "Logic_Symbol_png", "Mic_Symbol_png", "Network_Symbol_png",
        "NotApply_png", "PleaseWait_png", "Ready_png", "Speaker_Symbol_png", "Stop_png", "TemplateNotLoaded_png",
        "Tile_png", "Transparent_png", "TransparentTileBlack_png", "Warning_png",
    };

    // Stops the build when a name is added or dropped and the count is not changed with it.
    static_assert (std::size (names) == 59);

    for (auto* name : names)
    {
        int size = 0;
        const char* data = lookUp (name, size);
        ASSERT_NE (data, nullptr) << name;

        const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        ASSERT_TRUE (image.isValid()) << name;
        EXPECT_GT (image.getWidth(), 0) << name;
        EXPECT_GT (image.getHeight(), 0) << name;
    }

    // The stop cursor's hot spot is its pixel (10, 10), so the picture must reach past it.
    int size = 0;
    // The loop has already found and decoded this name and Transparent_png, or its ASSERTs would
    // have ended the test, so neither pointer is checked again.
    const char* cursor = lookUp ("StopCursor_png", size);
    const auto cursorImage = juce::ImageFileFormat::loadFrom (cursor, (size_t) size);
    // Pixels count from 0, so pixel 10 needs a width and a height of at least 11.
    EXPECT_GT (cursorImage.getWidth(), 10);
    EXPECT_GT (cursorImage.getHeight(), 10);

    // Templates use it to leave an area see-through.
    const char* clear = lookUp ("Transparent_png", size);
    const auto clearImage = juce::ImageFileFormat::loadFrom (clear, (size_t) size);

    // A picture without an alpha channel reads as alpha 255 and fails at its first pixel.
    for (int y = 0; y < clearImage.getHeight(); ++y)
        for (int x = 0; x < clearImage.getWidth(); ++x)
            EXPECT_EQ (clearImage.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
}

//==============================================================================
namespace
{
    // The generator sits in the same build tree: <build>/tools/embed beside
    // <build>/tests/definitions.
    juce::File embedTool()
    {
        // The first parent is the folder of the test program, the second is tests, the third is
        // the build folder.
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                   .getParentDirectory().getParentDirectory().getParentDirectory()
                   .getChildFile ("tools/embed/kavrel_embed");
    }

    /** Runs the generator on files and answers its exit code; output is its stderr and stdout. */
    int runEmbed (const XTestFolder& folder, const juce::StringArray& files, juce::String& output)
    {
        const auto list = folder.file ("list.txt");
        // One path per line, the last line ended as well.
        list.replaceWithText (files.joinIntoString ("\n") + "\n");

        XChildProcess process;
        const juce::StringArray command { embedTool().getFullPathName(), list.getFullPathName(),
                                          folder.file ("out.cpp").getFullPathName() };

        // -1 differs from the 0 of a good run, and output keeps whatever it held before the call.
        if (! process.start (command))
            return -1;

        // The output is drained before the wait, because a child that fills its output pipe would
        // block and never end.
        output = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        return (int) process.getExitCode();
    }
}

TEST (KavrelEmbed, RefusesResourceNamesThatShareAHashOrANameAndWritesTheStoreOtherwise)
{
    // Without the tool runEmbed answers -1, which the exit code checks below would take for a
    // refusal.
    ASSERT_TRUE (embedTool().existsAsFile()) << embedTool().getFullPathName();

    XTestFolder folder;
    ASSERT_TRUE (folder.file ("a/Pot.png").create().ok());
    ASSERT_TRUE (folder.file ("a/PpU.png").create().ok());
    ASSERT_TRUE (folder.file ("b/Pot.png").create().ok());
    // Three bytes, the length looked for in the generated table. The other two files stay empty,
    // since the refusals turn on names alone.
    folder.file ("a/Pot.png").replaceWithText ("pot");

    juce::String output;
    EXPECT_NE (runEmbed (folder, { folder.file ("a/Pot.png").getFullPathName(), folder.file ("a/PpU.png").getFullPathName() }, output), 0);
    EXPECT_TRUE (output.contains ("same hash")) << output;

    // Two folders but one file name, so both paths become Pot_png.
    EXPECT_NE (runEmbed (folder, { folder.file ("a/Pot.png").getFullPathName(), folder.file ("b/Pot.png").getFullPathName() }, output), 0);
    EXPECT_TRUE (output.contains ("same resource name")) << output;
    // This has to be asked before the good run below, which creates the file.
    EXPECT_FALSE (folder.file ("out.cpp").exists());

    EXPECT_EQ (runEmbed (folder, { folder.file ("a/Pot.png").getFullPathName() }, output), 0) << output;
    const auto source = folder.file ("out.cpp").loadFileAsString();
    EXPECT_TRUE (source.contains ("\"Pot_png\", resource0, 3 }")) << source;
    // Four elements for three bytes: the fourth is the trailing zero that the table's length of 3
    // leaves out.
    EXPECT_TRUE (source.contains ("const char resource0[4] =")) << source;
}
