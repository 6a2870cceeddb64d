/*
 * Compares the binary images of the Ostrevin and Pelmor control tables with buffers built by hand.
 * Both have a fixed size and consist of a record count, records appended one after another, and
 * 0xFF in the unused rest. The write helpers pass fixed arguments and commonFields spells out the
 * same values as bytes, so the two must be changed together. The remaining tests cover the static
 * functions that compute single field values, and the cache file, which needs a device ID before
 * it can be written.
 */
#include <base/images/XDSPKavrel3rdPartyControlConfig.h>
#include <base/settings/XSystemSetting.h>

#include "KavrelTestSupport.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    using DSP3rdPartyControlConfigBytes = std::vector<juce::uint8>;

    // Returns a copy, so bytes taken earlier do not follow later writes to the image.
    DSP3rdPartyControlConfigBytes imageBytes (const XDSPKavrel3rdPartyControlConfig& image)
    {
        return DSP3rdPartyControlConfigBytes (image.XgetBuffer(), image.XgetBuffer() + image.XgetBufferSize());
    }

    std::string dSP3rdPartyControlConfigMd5 (const DSP3rdPartyControlConfigBytes& bytes)
    {
        return juce::MD5 (bytes.data(), bytes.size()).toHexString().toStdString();
    }

    // Overwrites in place and does not grow the vector, so the buffer must already reach past
    // offset plus the field's length.
    void dSP3rdPartyControlConfigPut (DSP3rdPartyControlConfigBytes& bytes, size_t offset, const DSP3rdPartyControlConfigBytes& field)
    {
        std::copy (field.begin(), field.end(), bytes.begin() + (std::ptrdiff_t) offset);
    }

    // Copies the characters without a terminator; the zeros already in the buffer pad the field.
    void dSP3rdPartyControlConfigPut (DSP3rdPartyControlConfigBytes& bytes, size_t offset, const std::string& text)
    {
        std::copy (text.begin(), text.end(), bytes.begin() + (std::ptrdiff_t) offset);
    }

    // The 48 bytes both families share: name, flags, string type, decimals,
    // scale 100, minimum -1000, maximum 2000.
    DSP3rdPartyControlConfigBytes commonFields (const std::string& name)
    {
        DSP3rdPartyControlConfigBytes fields (48, 0x00);
        dSP3rdPartyControlConfigPut (fields, 0, name);
        // The name takes 33 bytes, then come three single bytes and three 32-bit numbers, high
        // byte first: 33 + 3 + 12 = 48. The minimum -1000 is 0xFFFFFC18 in two's complement, and
        // the maximum 2000 is 0x000007D0.
        dSP3rdPartyControlConfigPut (fields, 33, DSP3rdPartyControlConfigBytes { 0x17, 0x02, 0x02,
                                 0x00, 0x00, 0x00, 0x64,
                                 0xFF, 0xFF, 0xFC, 0x18,
                                 0x00, 0x00, 0x07, 0xD0 });
        return fields;
    }

    bool writeOstrevin (XDSPOstrevin3rdPartyControlConfig& image, const juce::String& name)
    {
        // The arguments up to 2000 match commonFields; the last four are the ones that only the
        // Ostrevin record has.
        return image.XwriteOstrevinNextConfigValue (name, 0x17, 2, 2, 100, -1000, 2000, 0x1234, 1, 2, 0x0305);
    }

    bool writePelmor (XDSPPelmor3rdPartyControlConfig& image, const juce::String& name, const juce::String& target)
    {
        return image.XwritePelmorNextConfigValue (name, 0x17, 2, 2, 100, -1000, 2000, target);
    }
}

//==============================================================================
TEST (XDSPOstrevin3rdPartyControlConfig, FreshImageIsCountZeroAndFill)
{
    XDSPOstrevin3rdPartyControlConfig image;
    // The count is a single byte at offset 0, so the fill starts at offset 1.
    DSP3rdPartyControlConfigBytes expected (8192, 0xFF);
    expected[0] = 0x00;

    EXPECT_EQ (image.XgetNumOfConfig(), 0u);
    EXPECT_EQ (image.XgetMaxRecords(), 100u);
    EXPECT_EQ (imageBytes (image), expected);
    EXPECT_EQ (image.XgenerateHash().toStdString(), dSP3rdPartyControlConfigMd5 (expected));
}

TEST (XDSPOstrevin3rdPartyControlConfig, RecordsLieAtTheirOffsetsUntilTheTableIsFull)
{
    XLogCapture log;
    XDSPOstrevin3rdPartyControlConfig image;

    // The first and last records get names of their own to check both ends of the table; the 98
    // between them only fill it.
    for (int k = 0; k < 100; ++k)
        ASSERT_TRUE (writeOstrevin (image, k == 0 ? "Gain" : k == 99 ? "A name that is longer than 33 bytes" : "x"));

    // The 101st write must fail without raising the count or touching the bytes checked below.
    EXPECT_FALSE (writeOstrevin (image, "refused"));
    EXPECT_TRUE (log.contains ("XDSPOstrevin3rdPartyControlConfig->XwriteOstrevinNextConfigValue: reached max number of 3rd Party control config :100"));
    EXPECT_EQ (image.XgetNumOfConfig(), 100u);

    const auto bytes = imageBytes (image);
    EXPECT_EQ (bytes[0], 100);

    // Record 0 at 1..64; module perm id, channel, aux and parameter as 32-bit fields.
    auto record0 = commonFields ("Gain");
    // Four 32-bit fields bring the 48 common bytes to a record of 64.
    record0.insert (record0.end(), { 0x00, 0x00, 0x12, 0x34,  0x00, 0x00, 0x00, 0x01,
                                     0x00, 0x00, 0x00, 0x02,  0x00, 0x00, 0x03, 0x05 });
    EXPECT_EQ (DSP3rdPartyControlConfigBytes (bytes.begin() + 1, bytes.begin() + 65), record0);

    // Record 99 at 6337..6400, its name cut to 33 bytes without terminator.
    EXPECT_EQ (std::string (bytes.begin() + 6337, bytes.begin() + 6337 + 33), "A name that is longer than 33 byt");
    // Apart from the name, the helper writes the same values for each record, so the rest of
    // record 0 serves as the expected value here.
    EXPECT_EQ (DSP3rdPartyControlConfigBytes (bytes.begin() + 6337 + 33, bytes.begin() + 6401), DSP3rdPartyControlConfigBytes (record0.begin() + 33, record0.end()));
    EXPECT_EQ (std::count (bytes.begin() + 6401, bytes.end(), 0xFF), 8192 - 6401);

    // Starting over must clear the records as well as the count, or old entries would remain in
    // the hashed and cached bytes.
    image.XinitializeBuffer();
    DSP3rdPartyControlConfigBytes fresh (8192, 0xFF);
    fresh[0] = 0x00;
    EXPECT_EQ (imageBytes (image), fresh);
}

//==============================================================================
TEST (XDSPPelmor3rdPartyControlConfig, FreshImageIsCountZeroAndFill)
{
    XDSPPelmor3rdPartyControlConfig image;
    // The count takes two bytes here, since up to 1000 records do not fit in one.
    DSP3rdPartyControlConfigBytes expected (131072, 0xFF);
    expected[0] = 0x00;
    expected[1] = 0x00;

    EXPECT_EQ (image.XgetNumOfConfig(), 0u);
    EXPECT_EQ (image.XgetMaxRecords(), 1000u);
    EXPECT_EQ (imageBytes (image), expected);
    EXPECT_EQ (image.XgenerateHash().toStdString(), dSP3rdPartyControlConfigMd5 (expected));
}

TEST (XDSPPelmor3rdPartyControlConfig, RecordsLieAtTheirOffsetsUntilTheTableIsFull)
{
    XLogCapture log;
    XDSPPelmor3rdPartyControlConfig image;
    const juce::String target ("/DSP/GAIN/12/3/0/1/5");
    // 5 + 70 = 75 characters, more than the 64 that the target field holds.
    const juce::String longTarget ("/DSP/" + juce::String::repeatedString ("N", 70));

    ASSERT_TRUE (writePelmor (image, "Level", target));

    auto bytes = imageBytes (image);
    DSP3rdPartyControlConfigBytes expected (131072, 0xFF);
    dSP3rdPartyControlConfigPut (expected, 0, DSP3rdPartyControlConfigBytes { 0x00, 0x01 });

    auto record0 = commonFields ("Level");
    DSP3rdPartyControlConfigBytes targetField (64, 0x00);
    dSP3rdPartyControlConfigPut (targetField, 0, target.toStdString());
    record0.insert (record0.end(), targetField.begin(), targetField.end());
    // The last 16 bytes of a record are not written and keep the fill: 48 + 64 + 16 = 128.
    record0.insert (record0.end(), 16, 0xFF);
    ASSERT_EQ (record0.size(), 128u);
    dSP3rdPartyControlConfigPut (expected, 2, record0);

    EXPECT_EQ (bytes, expected);
    EXPECT_EQ (image.XgenerateHash().toStdString(), dSP3rdPartyControlConfigMd5 (expected));

    for (int k = 1; k < 1000; ++k)
    {
        ASSERT_TRUE (writePelmor (image, "n", k == 999 ? longTarget : target));

        // With k at 255 the table holds 256 records, the first count that needs the high byte:
        // 0x01 0x00.
        if (k == 255)
        {
            EXPECT_EQ (image.XgetBuffer()[0], 0x01);
            EXPECT_EQ (image.XgetBuffer()[1], 0x00);
        }
    }

    EXPECT_FALSE (writePelmor (image, "refused", target));
    EXPECT_TRUE (log.contains ("XDSPPelmor3rdPartyControlConfig->XwritePelmorNextConfigValue: reached max number of 3rd Party control config :1000"));
    EXPECT_EQ (image.XgetNumOfConfig(), 1000u);

    bytes = imageBytes (image);
    // The last record starts at 2 + 127872 = 127874, after the two count bytes and 999 records.
    const size_t last = 2 + 128 * 999;
    // 1000 is 0x03E8, stored high byte first.
    EXPECT_EQ (bytes[0], 0x03);
    EXPECT_EQ (bytes[1], 0xE8);
    // The target field lies at bytes 48 to 111 of the record. The long target fills it with its
    // first 64 characters and leaves no room for a terminator.
    EXPECT_EQ (std::string (bytes.begin() + (std::ptrdiff_t) last + 48, bytes.begin() + (std::ptrdiff_t) last + 112),
               longTarget.substring (0, 64).toStdString());
    // Fill remains in the last record's 16 spare bytes and after the table, which ends at 2 + 128
    // * 1000 = 128002.
    EXPECT_EQ (std::count (bytes.begin() + (std::ptrdiff_t) last + 112, bytes.end(), 0xFF), 16 + 131072 - 128002);
}

//==============================================================================
TEST (XDSPKavrel3rdPartyControlConfig, FieldsComeFromTheDefinitionValues)
{
    struct FlagCase { bool toggle, increment; juce::uint8 type, modType, expected; };
    // Toggle sets bit 0, increment sets bit 1, and the type is shifted left by two, so 3 gives
    // 0x0C. Bit 4 is set for the modType values 0 and 2 but not for 1. The last row combines them:
    // 1 + 2 + 4 + 16 = 0x17.
    const FlagCase flags[] = {
        { false, false, 0, 1, 0x00 },
        { true,  false, 0, 1, 0x01 },
        { false, true,  0, 1, 0x02 },
        { false, false, 3, 1, 0x0C },
        { false, false, 0, 0, 0x10 },
        { true,  true,  1, 2, 0x17 },
    };

    for (const auto& c : flags)
        EXPECT_EQ (XDSPKavrel3rdPartyControlConfig::XcomputeControlFlags (c.toggle, c.increment, c.type, c.modType), c.expected);

    EXPECT_EQ (XDSPKavrel3rdPartyControlConfig::XcomputeScale (0), 1);
    EXPECT_EQ (XDSPKavrel3rdPartyControlConfig::XcomputeScale (3), 1000);
    // The scale is ten to the power of the decimals; 9 is the largest power that still fits a
    // signed 32-bit number.
    EXPECT_EQ (XDSPKavrel3rdPartyControlConfig::XcomputeScale (9), 1000000000);

    // The first argument selects the prefix, /DSP/ for 0 and /D_B/ for 4; the others follow in
    // order, separated by slashes.
    EXPECT_EQ (XDSPKavrel3rdPartyControlConfig::XcomputeProtocolTarget (0, "EQ", 12, 3, 0, 1, 5), "/DSP/EQ/12/3/0/1/5");
    EXPECT_EQ (XDSPKavrel3rdPartyControlConfig::XcomputeProtocolTarget (4, "EQ", 12, 3, 0, 1, 5), "/D_B/EQ/12/3/0/1/5");
}

TEST (XDSPKavrel3rdPartyControlConfig, CacheFileHoldsTheWholeBuffer)
{
    XLogCapture log;
    XDSPOstrevin3rdPartyControlConfig ostrevin;
    XDSPPelmor3rdPartyControlConfig pelmor;
    ASSERT_TRUE (writeOstrevin (ostrevin, "Gain"));
    ASSERT_TRUE (writePelmor (pelmor, "Gain", "/DSP/A/1/1/0/0/0"));

    // A new image has device ID 0, so it cannot be cached until an ID is set.
    EXPECT_FALSE (ostrevin.XwriteToCacheFile());
    EXPECT_TRUE (log.contains ("XDSPKavrel3rdPartyControlConfig->XwriteToCacheFile: Cannot read, device ID 0"));

    // Base class pointers take both families through the same calls; they do not own the images,
    // which live in this function.
    const std::pair<XDSPKavrel3rdPartyControlConfig*, juce::uint64> images[] = { { &ostrevin, 11 }, { &pelmor, 12 } };

    for (const auto& [image, id] : images)
    {
        // The ID comes first because it forms the file name, for example 11_3rdParty.dat.
        image->XsetDevicePhysicalID (id);
        ASSERT_TRUE (image->XwriteToCacheFile());

        const juce::File file (XSystemSetting::C_Singleton.dataFolder + "/DeviceCache/" + juce::String (id) + "_3rdParty.dat");
        juce::MemoryBlock content;
        ASSERT_TRUE (file.loadFileAsData (content));
        const auto* data = static_cast<const juce::uint8*> (content.getData());
        // The file must contain the fill too, 8192 or 131072 bytes, although each table holds a
        // single record.
        EXPECT_EQ (DSP3rdPartyControlConfigBytes (data, data + content.getSize()), imageBytes (*image)) << id;
    }
}
