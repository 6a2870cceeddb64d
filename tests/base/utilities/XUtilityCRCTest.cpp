#include <base/utilities/XUtility.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
    juce::uint32 utilityCRCCrcOf (const char* text, int length)
    {
        XUtility::XinitializeCRC32Table (0);
        return XUtility::XcalculateCRC32 (0, reinterpret_cast<const unsigned char*> (text), length);
    }
}

TEST (XUtilityCRCTest, TableHoldsTheZipPolynomialEntries)
{
    XUtility::XinitializeCRC32Table (0);

    EXPECT_TRUE (XUtility::C_crc32Initialized.load());
    EXPECT_EQ (XUtility::C_crcLookupTable[0], 0x00000000u);
    EXPECT_EQ (XUtility::C_crcLookupTable[1], 0x77073096u);
    EXPECT_EQ (XUtility::C_crcLookupTable[255], 0x2D02EF8Du);
}

TEST (XUtilityCRCTest, RegisterIsJamCrcAndItsComplementTheZipCrc)
{
    struct Row { const char* bytes; int length; juce::uint32 expected; };

    const Row rows[] =
    {
        { "123456789", 9,  0x340BC6D9u },
        { "",          0,  0xFFFFFFFFu },
        { "123456789", -1, 0xFFFFFFFFu },
        { "a",         1,  ~0xE8B7BE43u },
    };

    for (const auto& row : rows)
        EXPECT_EQ (utilityCRCCrcOf (row.bytes, row.length), row.expected) << row.bytes << " / " << row.length;

    EXPECT_EQ (~utilityCRCCrcOf ("123456789", 9), 0xCBF43926u);
    EXPECT_EQ (~utilityCRCCrcOf ("", 0), 0u);

    // The framework's zip CRC agrees on arbitrary bytes.
    juce::MemoryBlock block (1000);
    juce::Random (17).fillBitsRandomly (block.getData(), block.getSize());

    juce::MemoryOutputStream zipped;
    {
        juce::ZipFile::Builder builder;
        builder.addEntry (new juce::MemoryInputStream (block, false), 0, "x", juce::Time (2024, 0, 1, 0, 0));
        builder.writeToStream (zipped, nullptr);
    }

    // The local header stores the CRC at byte 14, little-endian.
    const auto stored = juce::ByteOrder::littleEndianInt (static_cast<const char*> (zipped.getData()) + 14);
    EXPECT_EQ (~utilityCRCCrcOf (static_cast<const char*> (block.getData()), (int) block.getSize()), stored);
}

TEST (XUtilityCRCTest, InitialisationIsOnceAndSafeFromManyThreads)
{
    std::vector<std::thread> threads;

    for (int i = 0; i < 8; ++i)
        threads.emplace_back ([]
        {
            XUtility::XinitializeCRC32Table (0);
            EXPECT_EQ (XUtility::XcalculateCRC32 (0, reinterpret_cast<const unsigned char*> ("123456789"), 9),
                       0x340BC6D9u);
        });

    for (auto& t : threads)
        t.join();

    const auto entry1 = XUtility::C_crcLookupTable[1];
    XUtility::XinitializeCRC32Table (0x04C11DB7u);
    EXPECT_EQ (XUtility::C_crcLookupTable[1], entry1);
    EXPECT_EQ (XUtility::C_crcLookupTable[255], 0x2D02EF8Du);
}
