#include <base/utilities/XUtility.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    constexpr juce::uint32 maxImageSize = 2101262;

    int digitValue (char c)
    {
        return juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) c);
    }

    // The record layout written out independently of the code under test:
    // low nibbles of the record's bytes forwards, high nibbles backwards, then
    // the checksum of the data characters.
    std::string utilityOstrevinFirmwareEncode (const std::vector<juce::uint8>& image, size_t pairs, size_t records)
    {
        static const char digits[] = "0123456789ABCDEF";
        std::string text;

        for (size_t j = 0; j < records; ++j)
        {
            std::string record;

            for (size_t k = 0; k < pairs; ++k)
            {
                record += digits[image[j * pairs + k] & 0x0F];
                record += digits[image[j * pairs + pairs - 1 - k] >> 4];
            }

            unsigned sum = 0;
            for (auto c : record)
                sum += (unsigned char) c;

            record += digits[(sum >> 4) & 0x0F];
            record += digits[sum & 0x0F];
            text += record;
        }

        return text;
    }

    std::vector<juce::uint8> decode (const std::string& text, size_t pairs, size_t records)
    {
        std::vector<juce::uint8> image (pairs * records, 0);
        const auto length = 2 * pairs + 2;

        for (size_t j = 0; j < records; ++j)
            for (size_t k = 0; k < pairs; ++k)
            {
                image[j * pairs + k] |= (juce::uint8) digitValue (text[j * length + 2 * k]);
                image[j * pairs + pairs - 1 - k] |= (juce::uint8) (digitValue (text[j * length + 2 * k + 1]) << 4);
            }

        return image;
    }

    bool insert (std::string& text, juce::uint32 records, juce::uint32 recordLength,
                 const juce::String& first, const juce::String& second)
    {
        return XUtility::XinsertModelStringIntoOstrevinFirmware (reinterpret_cast<juce::uint8*> (text.data()),
                                                                 records, recordLength, (juce::uint32) text.size(),
                                                                 first, second);
    }

    struct Trailer
    {
        bool ok;
        juce::uint32 records = 99, recordLength = 99, high = 99, low = 99;
    };

    Trailer readTrailer (const std::string& text, juce::uint32 length)
    {
        Trailer t;
        t.ok = XUtility::XgetOstrevinFirmwareInfo (reinterpret_cast<const juce::uint8*> (text.data()), length,
                                                   t.records, t.recordLength, t.high, t.low);
        return t;
    }

    // 129 records of 128 bytes reach past both text fields (16384 and 16432).
    constexpr size_t bigPairs = 128, bigRecords = 129;
    constexpr juce::uint32 bigRecordLength = 2 * bigPairs + 2;

    std::vector<juce::uint8> randomImage()
    {
        std::vector<juce::uint8> image (bigPairs * bigRecords);
        juce::Random random (99);

        for (auto& b : image)
            b = (juce::uint8) random.nextInt (256);

        return image;
    }
}

TEST (XUtilityOstrevinFirmwareTest, TrailerFields)
{
    const std::string text = "1234CA0004001A0102XY";

    const auto t = readTrailer (text, (juce::uint32) text.size());
    ASSERT_TRUE (t.ok);
    EXPECT_EQ (t.records, 4u);
    EXPECT_EQ (t.recordLength, 26u);
    EXPECT_EQ (t.high, 1u);
    EXPECT_EQ (t.low, 2u);
    EXPECT_EQ (t.high * 256 + t.low, 258u);

    // Lower case reads the same; a character that is no digit counts 0.
    const auto mixed = readTrailer ("0a0BffFFzz7e..", 14);
    ASSERT_TRUE (mixed.ok);
    EXPECT_EQ (mixed.records, 0x0A0Bu);
    EXPECT_EQ (mixed.recordLength, 0xFFFFu);
    EXPECT_EQ (mixed.high, 0x00u);
    EXPECT_EQ (mixed.low, 0x7Eu);

    // n = 14 reads the first twelve characters.
    const auto shortest = readTrailer ("0004001A0102XY-ignored", 14);
    ASSERT_TRUE (shortest.ok);
    EXPECT_EQ (shortest.records, 4u);
    EXPECT_EQ (shortest.low, 2u);
}

TEST (XUtilityOstrevinFirmwareTest, TrailerRefusesBadLengthsWithoutWriting)
{
    const std::string text (20, '1');

    for (const auto length : { 0u, 13u, maxImageSize + 1, 0xFFFFFFFFu })
    {
        const auto t = readTrailer (text, length);
        EXPECT_FALSE (t.ok) << length;
        EXPECT_EQ (t.records, 99u);
        EXPECT_EQ (t.recordLength, 99u);
        EXPECT_EQ (t.high, 99u);
        EXPECT_EQ (t.low, 99u);
    }

    juce::uint32 a = 7, b = 7, c = 7, d = 7;
    EXPECT_FALSE (XUtility::XgetOstrevinFirmwareInfo (nullptr, 20, a, b, c, d));
    EXPECT_EQ (a + b + c + d, 28u);
}

TEST (XUtilityOstrevinFirmwareTest, RecordsAreNormalisedAndChecksummed)
{
    struct Row { const char* before; const char* after; };

    const Row rows[] =
    {
        { "1234CA", "1234CA" },   // bytes 0x41, 0x23; '1'+'2'+'3'+'4' = 202
        { "1234FF", "1234CA" },   // a wrong checksum is recomputed
        { "1b3d00", "1B3DEA" },   // lower case comes back upper case
        { "zz34xx", "0034C7" },   // no digit counts 0
    };

    for (const auto& row : rows)
    {
        std::string text = std::string (row.before) + "TRAILER";
        ASSERT_TRUE (insert (text, 1, 6, "Model", "Model")) << row.before;
        EXPECT_EQ (text, std::string (row.after) + "TRAILER") << row.before;
    }

    EXPECT_EQ (decode ("1234CA", 2, 1), (std::vector<juce::uint8> { 0x41, 0x23 }));
    EXPECT_EQ (utilityOstrevinFirmwareEncode ({ 0x41, 0x23 }, 2, 1), "1234CA");

    // With no pairs a record is its checksum alone.
    std::string empty = "ABCDEF012345";
    ASSERT_TRUE (insert (empty, 3, 2, {}, {}));
    EXPECT_EQ (empty, "000000012345");
}

TEST (XUtilityOstrevinFirmwareTest, ModelTextLandsInBothFields)
{
    const auto original = randomImage();
    const std::string trailer = "0081010201020Z";

    struct Row { const char* what; juce::String first, second; std::string firstField, secondField; };

    const std::string name48 (48, 'M');
    const std::string name60 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01234567";

    const Row rows[] =
    {
        { "same text",    "KVR-4400", "KVR-4400", "KVR-4400", "KVR-4400" },
        { "48 characters", name48.c_str(), name48.c_str(), name48, name48 },
        { "first longer", name60.c_str(), "B", name60.substr (0, 48), "B" + name60.substr (49) },
        { "empty",        {}, {}, {}, {} },
        // As many bytes as characters, never half a character: "ÄÖ" keeps
        // only "Ä", and "€" alone has no room.
        { "utf-8",        juce::String (juce::CharPointer_UTF8 ("\xc3\x84\xc3\x96")),
                          juce::String (juce::CharPointer_UTF8 ("\xe2\x82\xac")), "\xc3\x84", {} },
    };

    for (const auto& row : rows)
    {
        auto text = utilityOstrevinFirmwareEncode (original, bigPairs, bigRecords) + trailer;

        ASSERT_TRUE (insert (text, (juce::uint32) bigRecords, bigRecordLength, row.first, row.second)) << row.what;
        EXPECT_EQ (text.substr (text.size() - trailer.size()), trailer) << row.what;

        auto expected = original;
        std::copy (row.firstField.begin(), row.firstField.end(), expected.begin() + 16384);
        std::copy (row.secondField.begin(), row.secondField.end(), expected.begin() + 16432);

        // The whole text must be exactly the fresh encoding of the new image,
        // checksums included.
        EXPECT_EQ (decode (text, bigPairs, bigRecords), expected) << row.what;
        EXPECT_EQ (text, utilityOstrevinFirmwareEncode (expected, bigPairs, bigRecords) + trailer) << row.what;
    }
}

TEST (XUtilityOstrevinFirmwareTest, RecordFieldsAreCheckedBeforeAnyAccess)
{
    // The count and length come from the file itself: fields that would reach
    // past the text or the image leave the text untouched.
    struct Row { const char* what; juce::uint32 records, recordLength, textLength; };

    const Row rows[] =
    {
        { "length 0",             1, 0, 12 },
        { "length 1",             1, 1, 12 },
        { "odd length",           1, 7, 12 },
        { "past the text",        2, 6, 11 },
        { "past the image",       65535, 100, 0xFFFFFFFFu },
        { "product past 32 bits", 0x10000, 0x10000, 0xFFFFFFFFu },
    };

    for (const auto& row : rows)
    {
        std::string text = "1b3d001b3d00";
        EXPECT_FALSE (XUtility::XinsertModelStringIntoOstrevinFirmware (reinterpret_cast<juce::uint8*> (text.data()),
                                                                        row.records, row.recordLength, row.textLength,
                                                                        "Model", "Model")) << row.what;
        EXPECT_EQ (text, "1b3d001b3d00") << row.what;
    }

    EXPECT_FALSE (XUtility::XinsertModelStringIntoOstrevinFirmware (nullptr, 1, 6, 6, "Model", "Model"));

    // Records that end exactly at the end of the text are accepted.
    std::string exact = "1b3d001b3d00";
    EXPECT_TRUE (insert (exact, 2, 6, {}, {}));
    EXPECT_EQ (exact, "1B3DEA1B3DEA");
}
