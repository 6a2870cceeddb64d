#include <base/utilities/XUtility.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    const juce::String cannotOpen = "Cannot open file : ";
    const juce::String noCoefficient = "No coefficient data available in file! Please select the correct file and retry.";
    const juce::String tooLarge = " which is larger than the max number of Tap defined in FIR filter. "
                                  "Either increase the number of Tap or decrease the number of coefficients in file.";

    juce::File utilityFileLoadersWriteBytes (const XTestFolder& folder, const juce::String& name, const std::string& content)
    {
        auto f = folder.file (name);
        f.deleteFile();
        f.create();

        // replaceWithData deletes the file when given no bytes.
        if (! content.empty())
            f.replaceWithData (content.data(), content.size());

        return f;
    }

    juce::MemoryBlock utilityFileLoadersBlockOf (const std::vector<juce::uint8>& bytes)
    {
        return juce::MemoryBlock (bytes.data(), bytes.size());
    }

    std::vector<float> floatsOf (const juce::MemoryBlock& block)
    {
        std::vector<float> values;
        juce::MemoryInputStream in (block, false);

        while (! in.isExhausted())
            values.push_back (in.readFloatBigEndian());

        return values;
    }

    const juce::MemoryBlock untouched = utilityFileLoadersBlockOf ({ 0xDE, 0xAD });
}

//==============================================================================
TEST (XUtilityFileLoaders, CoefficientsAreStoredAsBigEndianSingles)
{
    XTestFolder folder;
    const auto file = utilityFileLoadersWriteBytes (folder, "fir.txt", "0.5, -0.25\n1e-3\n");
    juce::MemoryBlock block (untouched);
    juce::String error ("unchanged");

    ASSERT_TRUE (XUtility::XloadFIRCoefficientFromFile (file, block, 3, error));
    EXPECT_EQ (block, utilityFileLoadersBlockOf ({ 0x3F, 0x00, 0x00, 0x00, 0xBE, 0x80, 0x00, 0x00, 0x3A, 0x83, 0x12, 0x6F }));
    EXPECT_EQ (error, "unchanged");
}

TEST (XUtilityFileLoaders, TokensStartAtNumberCharactersAndEndAtSeparators)
{
    struct Case { const char* what; std::string content; std::vector<float> values; };

    const Case cases[] =
    {
        { "no final line break",      "1,2,3",                   { 1.0f, 2.0f, 3.0f } },
        { "all separators",           "1\r\n2 3,4\n",            { 1.0f, 2.0f, 3.0f, 4.0f } },
        { "header with a digit",      "taps 3\n1\n",             { 3.0f, 1.0f } },
        { "letters are skipped",      "abc\n7\n",                { 7.0f } },
        { "tab is no separator",      "1\t2",                    { 1.0f } },
        { "semicolon is no separator", "0.5;0.25",               { 0.5f } },
        { "signs and exponent",       "+2 -1.5E2 .25",           { 2.0f, -150.0f, 0.25f } },
        { "text after the number",    "4dB,5",                   { 4.0f, 5.0f } },
        { "token without a number",   "- . +x\n5",               { 0.0f, 0.0f, 0.0f, 5.0f } },
        { "high byte drops a token",  "1,2\xB5" "3,4",           { 1.0f, 3.0f, 4.0f } },
        { "high byte outside tokens", "\xB5 5",                  { 5.0f } },
    };

    XTestFolder folder;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = utilityFileLoadersWriteBytes (folder, "fir.txt", c.content);
        juce::MemoryBlock block;
        juce::String error;

        ASSERT_TRUE (XUtility::XloadFIRCoefficientFromFile (file, block, 100, error));
        EXPECT_EQ (floatsOf (block), c.values);
    }
}

TEST (XUtilityFileLoaders, MoreValuesThanTapsAreRefused)
{
    XTestFolder folder;
    const auto file = utilityFileLoadersWriteBytes (folder, "fir.txt", "1\n2\n3\n");

    juce::MemoryBlock block (untouched);
    juce::String error;
    EXPECT_TRUE (XUtility::XloadFIRCoefficientFromFile (file, block, 3, error));
    EXPECT_EQ (block.getSize(), (size_t) 12);

    block = untouched;
    EXPECT_FALSE (XUtility::XloadFIRCoefficientFromFile (file, block, 2, error));
    EXPECT_EQ (error, "Number of coefficient data is : 3" + tooLarge);
    EXPECT_EQ (block, untouched);
}

TEST (XUtilityFileLoaders, CoefficientFilesWithoutDataAreRefused)
{
    XTestFolder folder;
    const auto missing = folder.file ("missing.txt");

    struct Case { const char* what; juce::File file; juce::String error; };

    const Case cases[] =
    {
        { "missing file",   missing,                                           cannotOpen + missing.getFullPathName() },
        { "folder",         folder.folder(),                                   cannotOpen + folder.folder().getFullPathName() },
        { "empty file",     utilityFileLoadersWriteBytes (folder, "empty.txt", ""),              noCoefficient },
        { "letters only",   utilityFileLoadersWriteBytes (folder, "letters.txt", "abc\ndef\n"),  noCoefficient },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::MemoryBlock block (untouched);
        juce::String error;

        EXPECT_FALSE (XUtility::XloadFIRCoefficientFromFile (c.file, block, 100, error));
        EXPECT_EQ (error, c.error);
        EXPECT_EQ (block, untouched);
    }
}

//==============================================================================
TEST (XUtilityFileLoaders, EchoCancellerConfigurationIsTakenByteForByte)
{
    XTestFolder folder;
    const std::string content ("\x00\x01\xFF\r\nconfig", 9);
    const auto file = utilityFileLoadersWriteBytes (folder, "aec.bin", content);
    juce::MemoryBlock block (untouched);
    juce::String error ("unchanged");

    ASSERT_TRUE (XUtility::XloadAECADIConfigFromFile (file, block, error));
    EXPECT_EQ (block, juce::MemoryBlock (content.data(), content.size()));
    EXPECT_EQ (error, "unchanged");
}

TEST (XUtilityFileLoaders, EchoCancellerFilesThatCannotBeReadOrAreEmptyAreRefused)
{
    XTestFolder folder;
    const auto missing = folder.file ("missing.bin");

    struct Case { const char* what; juce::File file; juce::String error; };

    const Case cases[] =
    {
        { "missing file", missing,                                cannotOpen + missing.getFullPathName() },
        { "folder",       folder.folder(),                        cannotOpen + folder.folder().getFullPathName() },
        { "empty file",   utilityFileLoadersWriteBytes (folder, "empty.bin", ""),   noCoefficient },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::MemoryBlock block (untouched);
        juce::String error;

        EXPECT_FALSE (XUtility::XloadAECADIConfigFromFile (c.file, block, error));
        EXPECT_EQ (error, c.error);
        EXPECT_EQ (block, untouched);
    }
}

//==============================================================================
TEST (XUtilityFileLoaders, DataFileIsReadIntoANewArray)
{
    XTestFolder folder;
    const std::string content ("\x10\x00\x20", 3);
    const auto file = utilityFileLoadersWriteBytes (folder, "data.bin", content);
    unsigned char* data = nullptr;
    juce::uint32 size = 99;

    ASSERT_TRUE (XUtility::XloadDataFromFile (file.getFullPathName(), &data, size));
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (size, 3u);
    EXPECT_EQ (std::string (reinterpret_cast<const char*> (data), size), content);
    delete[] data;
}

TEST (XUtilityFileLoaders, DataFileThatIsMissingEmptyOrAFolderGivesNothing)
{
    XTestFolder folder;
    const juce::String paths[] =
    {
        "",
        folder.file ("missing.bin").getFullPathName(),
        utilityFileLoadersWriteBytes (folder, "empty.bin", "").getFullPathName(),
        folder.folder().getFullPathName(),
    };

    for (const auto& path : paths)
    {
        unsigned char sentinel = 0;
        unsigned char* data = &sentinel;
        juce::uint32 size = 99;

        EXPECT_FALSE (XUtility::XloadDataFromFile (path, &data, size)) << path;
        EXPECT_EQ (data, nullptr) << path;
        EXPECT_EQ (size, 0u) << path;
    }
}
