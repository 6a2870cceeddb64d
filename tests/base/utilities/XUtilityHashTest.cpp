#include <base/utilities/XUtility.h>

#include "KavrelTestSupport.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

namespace
{
    juce::File utilityHashWriteBytes (const XTestFolder& folder, const juce::String& name, const juce::String& text)
    {
        auto f = folder.file (name);
        f.replaceWithText (text, false, false, nullptr);
        return f;
    }

    // A schematic-like text whose FILE_HASH value is the digest of the text
    // with the placeholder in its place, as the schematic writer signs it.
    const char* const signedTemplate = "<KAVREL><SCHEMATIC NAME=\"Hall\" FILE_HASH=\"%s\" SIZE=\"3\"/></KAVREL>\n";

    juce::String signedText (const juce::String& format)
    {
        const auto withPlaceholder = format.replace ("%s", XUtility::C_signatureEmptyHash);
        const auto digest = juce::MD5 (withPlaceholder.toUTF8()).toHexString();
        return format.replace ("%s", digest);
    }
}

TEST (XUtilityHashTest, FileDigestIsLowerCaseMD5OrEmpty)
{
    XTestFolder folder;

    EXPECT_EQ (XUtility::XgenerateFileHashCode (utilityHashWriteBytes (folder, "abc.bin", "abc")),
               "900150983cd24fb0d6963f7d28e17f72");

    // An empty file is refused, not hashed as zero bytes.
    EXPECT_EQ (XUtility::XgenerateFileHashCode (utilityHashWriteBytes (folder, "empty.bin", "")), "");
    EXPECT_EQ (XUtility::XgenerateFileHashCode (folder.file ("missing.bin")), "");
    EXPECT_EQ (XUtility::XgenerateFileHashCode (folder.folder()), "");
    EXPECT_EQ (XUtility::XgenerateFileHashCode (juce::File()), "");
}

TEST (XUtilityHashTest, BlockHashesFoldTheDigestText)
{
    struct Row { const char* bytes; const char* digest; juce::uint32 hash32; juce::uint64 hash64; };

    const Row rows[] =
    {
        { "",    "d41d8cd98f00b204e9800998ecf8427e", 0xC033B0B5u, 0x6C0D2B9F867B70BFull },
        { "abc", "900150983cd24fb0d6963f7d28e17f72", 0xF4585A1Bu, 0x8EE10FFC0877558Bull },
    };

    for (const auto& row : rows)
    {
        const auto length = (int) strlen (row.bytes);
        const juce::MemoryBlock block (row.bytes, (size_t) length);
        const juce::String digest (row.digest);

        EXPECT_EQ (XUtility::Xgenerate32BitHashForMemoryBlock (block), row.hash32) << row.bytes;
        EXPECT_EQ (XUtility::Xgenerate32BitHashForMemoryBlock (row.bytes, length), row.hash32) << row.bytes;
        EXPECT_EQ ((juce::uint64) XUtility::Xgenerate64BitHashForMemoryBlock (block), row.hash64) << row.bytes;
        EXPECT_EQ ((juce::uint64) XUtility::Xgenerate64BitHashForMemoryBlock (row.bytes, length), row.hash64) << row.bytes;

        // The framework's text hashes of the digest are the same numbers.
        EXPECT_EQ (XUtility::Xgenerate32BitHashForMemoryBlock (block), (juce::uint32) digest.hashCode());
        EXPECT_EQ (XUtility::Xgenerate64BitHashForMemoryBlock (block), digest.hashCode64());
    }
}

TEST (XUtilityHashTest, SignatureGolden)
{
    XTestFolder folder;

    ASSERT_EQ (XUtility::C_signatureHashName, "FILE_HASH");
    ASSERT_EQ (XUtility::C_signatureEmptyHash.length(), 32);
    ASSERT_EQ (XUtility::C_signatureEmptyHash, "KAVREL_FILE_SIGNATURE_IS_NOT_SET");

    const juce::String format (signedTemplate);
    const auto text = format.replace ("%s", "454ec440e883f1fc466e968c48f0ca08");

    EXPECT_TRUE (XUtility::XvalidateFileSignature (utilityHashWriteBytes (folder, "golden.xml", text)));
}

TEST (XUtilityHashTest, SignatureCases)
{
    XTestFolder folder;
    const juce::String format (signedTemplate);
    const auto good = signedText (format);
    const auto digest = good.fromFirstOccurrenceOf ("FILE_HASH=\"", false, false).substring (0, 32);

    struct Row { const char* what; juce::String text; bool valid; };

    const Row rows[] =
    {
        { "signed",                 good,                                                       true  },
        { "placeholder kept",       format.replace ("%s", XUtility::C_signatureEmptyHash),      false },
        { "one character added",    good + " ",                                                 false },
        { "character added before", "<" + good,                                                 false },
        { "upper-case signature",   good.replace (digest, digest.toUpperCase()),                false },
        { "lower-case name",        good.replace ("FILE_HASH", "file_hash"),                    false },
        { "no field",               "<KAVREL/>",                                                false },
        { "field at the end",       "FILE_HASH=\"",                                              false },
    };

    for (const auto& row : rows)
        EXPECT_EQ (XUtility::XvalidateFileSignature (utilityHashWriteBytes (folder, "s.xml", row.text)), row.valid) << row.what;

    EXPECT_FALSE (XUtility::XvalidateFileSignature (folder.file ("missing.xml")));
    EXPECT_FALSE (XUtility::XvalidateFileSignature (folder.folder()));
    EXPECT_FALSE (XUtility::XvalidateFileSignature (juce::File()));
}

TEST (XUtilityHashTest, OnlyTheFirstFieldIsTheSignature)
{
    XTestFolder folder;
    const juce::String format ("<A FILE_HASH=\"%s\"/><B FILE_HASH=\"0123456789abcdef0123456789abcdef\"/>");
    const auto good = signedText (format);

    EXPECT_TRUE (XUtility::XvalidateFileSignature (utilityHashWriteBytes (folder, "two.xml", good)));

    // The second value is ordinary text: changing it breaks the signature.
    const auto changed = good.replace ("0123456789abcdef0123456789abcdef", "0123456789abcdef0123456789abcdee");
    EXPECT_FALSE (XUtility::XvalidateFileSignature (utilityHashWriteBytes (folder, "two.xml", changed)));
}
