/*
 * Checks the store of embedded resources and the generator that writes it. The tests cover the
 * name hash, exact hits, misses including a name with a colliding hash, and a walk over the
 * embedded folder that compares each resource with its source file. The last test runs the
 * generator as a separate process, because colliding names have to be refused when the store is
 * written. Checkout and build tree must be in place when the tests run.
 */
#include <definitions/BinaryData.h>
#include <base/utilities/XUtility.h>
#include "KavrelTestSupport.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstring>

namespace
{
    // The checkout the build embedded from (KAVREL_RESOURCE_DIR is its
    // resources/embedded folder).
    juce::File sourceRoot()
    {
        return juce::File (KAVREL_RESOURCE_DIR).getParentDirectory().getParentDirectory();
    }

    const char* lookUp (const char* name, int& size)
    {
        // Starting from -1 shows that the length is written on a miss too; the 0 set by the
        // callers would hide it.
        size = -1;
        return BinaryData::getNamedResource (name, size);
    }
}

TEST (BinaryData, NameHashIsThirtyOneTimesPlusSignedByte)
{
    struct Case { const char* name; std::int32_t hash; };
    // Each step is hash * 31 + character. Pot and PpU agree because 111 * 31 + 116 and 112 * 31 +
    // 85 are both 3557; the two-byte name gives -61 * 31 - 87 = -1978.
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
        ASSERT_TRUE (sourceRoot().getChildFile (c.sourceFile).loadFileAsData (expected)) << c.sourceFile;

        int size = 0;
        const char* data = lookUp (c.name, size);
        ASSERT_NE (data, nullptr) << c.name;
        ASSERT_EQ ((size_t) size, expected.getSize()) << c.name;
        EXPECT_EQ (std::memcmp (data, expected.getData(), (size_t) size), 0) << c.name;
        // size does not count the trailing zero, so this reads the one extra byte stored after the
        // data.
        EXPECT_EQ (data[size], 0) << c.name;
    }

    // A text resource reads as a zero-terminated string of exactly its length.
    int size = 0;
    const char* text = lookUp ("SystemDevice_xml", size);
    // Equality also shows that no zero byte sits inside the text, where strlen would stop early.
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
        "Kavrel_HALVERCOTT_xml",
        "Kavrel_EQ_Param_xml",
    };

    // "Sy" and "TZ" hash alike, as 83 * 31 + 121 and 84 * 31 + 90 are both 2694. If the hashes
    // differed, this would be an ordinary miss and say nothing about comparing names after a hash
    // match.
    ASSERT_EQ (BinaryData::getResourceNameHash ("TZstemDevice_xml"), BinaryData::getResourceNameHash ("SystemDevice_xml"));

    for (auto* name : misses)
    {
        int size = 0;
        EXPECT_EQ (lookUp (name, size), nullptr) << (name != nullptr ? name : "(null)");
        EXPECT_EQ (size, 0) << (name != nullptr ? name : "(null)");
    }

    int size = 0;
    // The temporary String lives to the end of the full expression, so the pointer stays valid
    // during the lookup.
    EXPECT_NE (lookUp (XUtility::XconvertFileNameToResourceName ("SystemDevice.xml").toRawUTF8(), size), nullptr);
}

TEST (BinaryData, EveryEmbeddedFileIsItsOwnResource)
{
    const auto folder = sourceRoot().getChildFile ("resources/embedded");
    // Holds addresses, not contents. Files of one name in two subfolders would lead to the same
    // resource, and with equal bytes the comparisons alone would not notice.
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

    // Without a lower bound, an empty or missing folder would pass with nothing checked.
    EXPECT_GE (count, 19);
}

//==============================================================================
namespace
{
    // The generator sits in the same build tree: <build>/tools/embed beside
    // <build>/tests/definitions.
    juce::File embedTool()
    {
        // The three parents of the test program are definitions, tests and the build folder.
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                   .getParentDirectory().getParentDirectory().getParentDirectory()
                   .getChildFile ("tools/embed/kavrel_embed");
    }

    /** Runs the generator on files and answers its exit code; output is its stderr and stdout. */
    int runEmbed (const XTestFolder& folder, const juce::StringArray& files, juce::String& output)
    {
        const auto list = folder.file ("list.txt");
        list.replaceWithText (files.joinIntoString ("\n") + "\n");

        juce::ChildProcess process;
        const juce::StringArray command { embedTool().getFullPathName(), list.getFullPathName(),
                                          folder.file ("out.cpp").getFullPathName() };

        // -1 also differs from 0, so a test that expects a refusal has to check the message as
        // well.
        if (! process.start (command))
            return -1;

        // Reading lasts until the process closes its output and comes before the wait, since a
        // process blocked on a full pipe would not finish.
        output = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        return (int) process.getExitCode();
    }
}

TEST (KavrelEmbed, RefusesResourceNamesThatShareAHashOrANameAndWritesTheStoreOtherwise)
{
    ASSERT_TRUE (embedTool().existsAsFile()) << embedTool().getFullPathName();

    XTestFolder folder;
    ASSERT_TRUE (folder.file ("a/Pot.png").create().ok());
    ASSERT_TRUE (folder.file ("a/PpU.png").create().ok());
    ASSERT_TRUE (folder.file ("b/Pot.png").create().ok());
    // These three bytes are the 3 in the table entry checked at the end; the array there has 4 for
    // the trailing zero.
    folder.file ("a/Pot.png").replaceWithText ("pot");

    juce::String output;
    EXPECT_NE (runEmbed (folder, { folder.file ("a/Pot.png").getFullPathName(), folder.file ("a/PpU.png").getFullPathName() }, output), 0);
    EXPECT_TRUE (output.contains ("same hash")) << output;

    EXPECT_NE (runEmbed (folder, { folder.file ("a/Pot.png").getFullPathName(), folder.file ("b/Pot.png").getFullPathName() }, output), 0);
    EXPECT_TRUE (output.contains ("same resource name")) << output;
    // Checked after both refusals and before the accepted run, which writes this same file.
    EXPECT_FALSE (folder.file ("out.cpp").exists());

    EXPECT_EQ (runEmbed (folder, { folder.file ("a/Pot.png").getFullPathName() }, output), 0) << output;
    const auto source = folder.file ("out.cpp").loadFileAsString();
    EXPECT_TRUE (source.contains ("\"Pot_png\", resource0, 3 }")) << source;
    EXPECT_TRUE (source.contains ("const char resource0[4] =")) << source;
}
