#include <base/images/XOstrevinMiniPanelConfig.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/settings/XSystemSetting.h>

#include "KavrelTestSupport.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using Config = XOstrevinMiniPanelConfig;
    using OstrevinMiniPanelConfigOstrevinMiniPanelConfigBytes = std::vector<juce::uint8>;

    constexpr juce::uint64 deviceID = 4242;

    Config::Entry sampleEntry()
    {
        Config::Entry e;
        e.devicePhysicalID = 0x0102030405060708ull;
        e.modulePermID = 0x1234;
        e.moduleType = 5;
        e.moduleDefinitionName = "EQ8";
        e.channel = 1;
        e.aux = 2;
        e.parameterNumber = 3;
        e.maximum = 1000;
        e.minimum = -1000;
        e.step = 10;
        e.controlValue = -1;
        e.controlSetting[0] = 0xA5;
        e.controlSetting[1] = 0x5A;
        return e;
    }

    // The 64 bytes of sampleEntry, field by field.
    const OstrevinMiniPanelConfigOstrevinMiniPanelConfigBytes sampleBytes
    {
        0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,     // 0: device physical id
        0x12, 0x34,                                         // 8: module perm id
        0x05,                                               // 10: module type
        'E', 'Q', '8', 0x00, 0x00, 0x00, 0x00, 0x00,        // 11: name, zero-padded
        0x01, 0x02, 0x03,                                   // 19: channel, aux, parameter
        0x00, 0x00, 0x03, 0xE8,                             // 22: maximum 1000
        0xFF, 0xFF, 0xFC, 0x18,                             // 26: minimum -1000
        0x00, 0x00, 0x00, 0x0A,                             // 30: step 10
        0xFF, 0xFF, 0xFF, 0xFF,                             // 34: fourth value -1
        0xA5, 0x5A,                                         // 38: control settings
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,     // 40: 24 bytes of 0xFF
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    };

    OstrevinMiniPanelConfigOstrevinMiniPanelConfigBytes ostrevinMiniPanelConfigFileBytes (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        const auto* data = static_cast<const juce::uint8*> (block.getData());
        return OstrevinMiniPanelConfigOstrevinMiniPanelConfigBytes (data, data + block.getSize());
    }

    juce::File ostrevinMiniPanelConfigCacheFile (juce::uint64 id = deviceID)
    {
        // The cache folder, made for the files a test writes there itself.
        const juce::File file (XSystemSetting::C_Singleton.dataFolder + "/DeviceCache/" + juce::String (id) + "_MiniPanel.dat");
        file.getParentDirectory().createDirectory();
        return file;
    }

    juce::String ostrevinMiniPanelConfigMd5 (const OstrevinMiniPanelConfigOstrevinMiniPanelConfigBytes& bytes)
    {
        static const juce::uint8 none = 0;     // the digest reads its source even for no bytes
        return juce::MD5 (bytes.empty() ? &none : bytes.data(), bytes.size()).toHexString();
    }

    OstrevinMiniPanelConfigOstrevinMiniPanelConfigBytes head (const Config& config, size_t count)
    {
        return OstrevinMiniPanelConfigOstrevinMiniPanelConfigBytes (config.XgetData(), config.XgetData() + count);
    }
}

//==============================================================================
TEST (XOstrevinMiniPanelConfig, NewTableIsAllFillBytes)
{
    Config config;
    EXPECT_EQ (head (config, Config::C_tableSize), OstrevinMiniPanelConfigOstrevinMiniPanelConfigBytes (15360, 0xFF));
    EXPECT_EQ (config.XgetWritePosition(), 0u);
    EXPECT_EQ (config.XgetFilledSize(), 0u);
    EXPECT_EQ (config.XgetDeviceID(), 0u);
    EXPECT_TRUE (config.XgetHash().isEmpty());
}

TEST (XOstrevinMiniPanelConfig, EntryBytesGolden)
{
    Config config;
    ASSERT_TRUE (config.XaddEntry (sampleEntry()));
    EXPECT_EQ (head (config, 64), sampleBytes);
    EXPECT_EQ (config.XgetWritePosition(), 64u);
    EXPECT_EQ (config.XgetFilledSize(), 64u);

    // A name of 8 bytes or more fills the field without a terminator.
    auto longName = sampleEntry();
    longName.moduleDefinitionName = "ABCDEFGHIJ";
    ASSERT_TRUE (config.XaddEntry (longName));
    EXPECT_EQ (OstrevinMiniPanelConfigOstrevinMiniPanelConfigBytes (config.XgetData() + 64 + 11, config.XgetData() + 64 + 20),
               (OstrevinMiniPanelConfigOstrevinMiniPanelConfigBytes { 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0x01 }));
}

TEST (XOstrevinMiniPanelConfig, EntryAddressComesFromTheParameter)
{
    XDSPKavrelParameterID parameter;
    parameter.XsetDevicePhysicalID (0x0102030405060708ull);
    parameter.XsetModulePermID (0x1234);
    parameter.XsetDSPModType (5);
    parameter.XsetModuleDefinitionName (juce::String ("EQ8"));
    parameter.XsetDSPChannelID (1);
    parameter.XsetDSPAuxID (2);
    parameter.XsetDSPParamID (3);

    auto entry = Config::XentryForParameter (parameter);
    EXPECT_EQ (entry.maximum, 0);
    entry.maximum = 1000;
    entry.minimum = -1000;
    entry.step = 10;
    entry.controlValue = -1;
    entry.controlSetting[0] = 0xA5;
    entry.controlSetting[1] = 0x5A;

    OstrevinMiniPanelConfigOstrevinMiniPanelConfigBytes bytes (64);
    Config::XencodeEntry (entry, bytes.data());
    EXPECT_EQ (bytes, sampleBytes);
}

TEST (XOstrevinMiniPanelConfig, HashAndCacheCoverFilledSizePaddedTo1KiB)
{
    XScopedSettings settings;

    const struct { int entries; size_t padded; } cases[] = { { 0, 0 }, { 1, 1024 }, { 16, 1024 }, { 17, 2048 } };

    for (auto& c : cases)
    {
        Config config;
        config.XsetDeviceID (deviceID);
        OstrevinMiniPanelConfigOstrevinMiniPanelConfigBytes expected;

        for (int i = 0; i < c.entries; ++i)
        {
            ASSERT_TRUE (config.XaddEntry (sampleEntry()));
            expected.insert (expected.end(), sampleBytes.begin(), sampleBytes.end());
        }

        expected.resize (c.padded, 0xFF);

        EXPECT_EQ (config.XgetPaddedSize(), c.padded) << c.entries;
        EXPECT_EQ (config.XgenerateHash(), ostrevinMiniPanelConfigMd5 (expected)) << c.entries;
        EXPECT_EQ (config.XgetHash(), ostrevinMiniPanelConfigMd5 (expected));
        ASSERT_TRUE (config.XwriteToCacheFile());
        EXPECT_EQ (ostrevinMiniPanelConfigFileBytes (ostrevinMiniPanelConfigCacheFile()), expected) << c.entries;
    }

    Config empty;
    EXPECT_EQ (empty.XgenerateHash(), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST (XOstrevinMiniPanelConfig, TableTakes240EntriesAndRefusesMore)
{
    XLogCapture log;
    Config config;

    for (juce::uint32 i = 0; i < Config::C_maxEntries; ++i)
        ASSERT_TRUE (config.XaddEntry (sampleEntry())) << i;

    EXPECT_EQ (config.XgetWritePosition(), 15360u);
    EXPECT_EQ (config.XgetPaddedSize(), 15360u);
    EXPECT_FALSE (config.XaddEntry (sampleEntry()));
    EXPECT_EQ (config.XgetWritePosition(), 15360u);
    EXPECT_EQ (config.XgetFilledSize(), 15360u);
    EXPECT_TRUE (log.contains ("XOstrevinMiniPanelConfig->XaddEntry: Mini panel table full"));

    config.XresetTable();
    EXPECT_EQ (head (config, Config::C_tableSize), OstrevinMiniPanelConfigOstrevinMiniPanelConfigBytes (15360, 0xFF));
    EXPECT_EQ (config.XgetWritePosition(), 0u);
    EXPECT_EQ (config.XgetFilledSize(), 0u);
}

TEST (XOstrevinMiniPanelConfig, CacheFileRoundTrips)
{
    XScopedSettings settings;
    Config written;
    written.XsetDeviceID (deviceID);
    written.XaddEntry (sampleEntry());
    ASSERT_TRUE (written.XwriteToCacheFile());

    Config loaded;
    loaded.XsetDeviceID (deviceID);
    ASSERT_TRUE (loaded.XloadFromCacheFile());
    EXPECT_EQ (loaded.XgetFilledSize(), 1024u);
    EXPECT_EQ (loaded.XgetWritePosition(), 0u);
    EXPECT_EQ (head (loaded, Config::C_tableSize), head (written, Config::C_tableSize));
    EXPECT_EQ (loaded.XgenerateHash(), written.XgenerateHash());
}

TEST (XOstrevinMiniPanelConfig, CacheFileLengthLimit)
{
    XLogCapture log;

    OstrevinMiniPanelConfigOstrevinMiniPanelConfigBytes full (15360);
    for (size_t i = 0; i < full.size(); ++i)
        full[i] = (juce::uint8) (i * 13);

    ASSERT_TRUE (ostrevinMiniPanelConfigCacheFile().replaceWithData (full.data(), full.size()));
    Config config;
    config.XsetDeviceID (deviceID);
    ASSERT_TRUE (config.XloadFromCacheFile());
    EXPECT_EQ (config.XgetFilledSize(), 15360u);
    EXPECT_EQ (head (config, 15360), full);

    full.push_back (0);
    ASSERT_TRUE (ostrevinMiniPanelConfigCacheFile().replaceWithData (full.data(), full.size()));
    EXPECT_FALSE (config.XloadFromCacheFile());
    EXPECT_EQ (config.XgetFilledSize(), 0u);
    EXPECT_TRUE (log.contains ("XOstrevinMiniPanelConfig->XloadFromCacheFile: cache file size too large"));
}

TEST (XOstrevinMiniPanelConfig, CacheRefusesMissingFileAndDeviceZero)
{
    XLogCapture log;
    Config config;

    EXPECT_FALSE (config.XwriteToCacheFile());
    EXPECT_TRUE (log.contains ("XOstrevinMiniPanelConfig->XwriteToCacheFile: Cannot read, device ID 0"));
    EXPECT_FALSE (config.XloadFromCacheFile());
    EXPECT_TRUE (log.contains ("XOstrevinMiniPanelConfig->XloadFromCacheFile: Cannot load, device ID 0"));

    config.XsetDeviceID (77);
    EXPECT_FALSE (config.XloadFromCacheFile());
    EXPECT_TRUE (log.contains ("XOstrevinMiniPanelConfig->XloadFromCacheFile: File Not Found"
                               + ostrevinMiniPanelConfigCacheFile (77).getFullPathName()));
}

TEST (XOstrevinMiniPanelConfig, TableReadFromDeviceIsBounded)
{
    XLogCapture log;
    Config config;
    const OstrevinMiniPanelConfigOstrevinMiniPanelConfigBytes fromDevice (100, 0x42);

    ASSERT_TRUE (config.XloadFromMemoryBuffer (fromDevice.data(), 100));
    EXPECT_EQ (config.XgetWritePosition(), 100u);
    EXPECT_EQ (config.XgetFilledSize(), 100u);
    EXPECT_EQ (config.XgetPaddedSize(), 1024u);
    EXPECT_EQ (head (config, 100), fromDevice);
    EXPECT_EQ (config.XgetData()[100], 0xFF);

    const OstrevinMiniPanelConfigOstrevinMiniPanelConfigBytes tooLong (15361, 0x11);
    EXPECT_FALSE (config.XloadFromMemoryBuffer (tooLong.data(), 15361));
    EXPECT_FALSE (config.XloadFromMemoryBuffer (nullptr, 10));
    EXPECT_EQ (config.XgetFilledSize(), 100u);
    EXPECT_EQ (head (config, 100), fromDevice);
    EXPECT_TRUE (log.contains ("XOstrevinMiniPanelConfig->XloadFromMemoryBuffer"));
}
