#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/images/XDSPOstrevinPreset.h>
#include <base/images/XDSPPelmorPreset.h>
#include <base/settings/XSystemSetting.h>

#include "KavrelTestSupport.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
    using DspPresetImageDspPresetImageBytes = std::vector<juce::uint8>;

    DspPresetImageDspPresetImageBytes filledBytes (XDSPKavrelPreset& preset, juce::uint16 slot)
    {
        juce::uint32 length = 0;
        const auto* data = preset.XgetFilledPresetBuffer (slot, length);
        return data != nullptr ? DspPresetImageDspPresetImageBytes (data, data + length) : DspPresetImageDspPresetImageBytes();
    }

    void dspPresetImagePut (DspPresetImageDspPresetImageBytes& bytes, size_t offset, const std::string& text)
    {
        std::copy (text.begin(), text.end(), bytes.begin() + (std::ptrdiff_t) offset);
    }

    // The hash the device computes: MD5 over the slot with its 32-byte hash field
    // set to 0xFF, as lower-case hex.
    std::string expectedHash (DspPresetImageDspPresetImageBytes bytes, size_t hashOffset)
    {
        std::fill (bytes.begin() + (std::ptrdiff_t) hashOffset, bytes.begin() + (std::ptrdiff_t) hashOffset + 32, 0xFF);
        return juce::MD5 (bytes.data(), bytes.size()).toHexString().toStdString();
    }

    juce::File dspPresetImageCacheFile (juce::uint64 id)
    {
        // The cache folder, made for the files a test writes there itself.
        const juce::File file (XSystemSetting::C_Singleton.dataFolder + "/DeviceCache/" + juce::String (id) + "_Preset.dat");
        file.getParentDirectory().createDirectory();
        return file;
    }

    DspPresetImageDspPresetImageBytes dspPresetImageFileBytes (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        const auto* data = static_cast<const juce::uint8*> (block.getData());
        return DspPresetImageDspPresetImageBytes (data, data + block.getSize());
    }

    void dspPresetImageWriteFile (const juce::File& file, const DspPresetImageDspPresetImageBytes& bytes)
    {
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    }
}

//==============================================================================
TEST (XDSPOstrevinPreset, ConstructionAndInitializationSetCountAndSize)
{
    XLogCapture log;
    XDSPOstrevinPreset preset;

    EXPECT_EQ (preset.XgetPresetCount(), 200u);
    EXPECT_EQ (preset.XgetBufferSize(), 20992u);
    EXPECT_TRUE (preset.XenablePreset (199, "Last", false));
    EXPECT_EQ (preset.XgetPresetName (199), "Last");

    preset.XinitializePresetHeader (7);
    EXPECT_EQ (preset.XgetPresetCount(), 70u);
    EXPECT_EQ (preset.XgetDevicePhysicalID(), 7u);
    EXPECT_FALSE (preset.XenablePreset (70, "Too far", false));
    EXPECT_TRUE (log.contains ("XDSPKavrelPreset->XenablePreset: Invalid preset ID:70"));

    EXPECT_FALSE (preset.XhasBuffer (0));
    EXPECT_FALSE (preset.XhasPreset (0));
    EXPECT_EQ (preset.XgetPresetName (0), "");
}

TEST (XDSPOstrevinPreset, EnabledEmptySlotMatchesLayoutAndCarriesItsHash)
{
    XDSPOstrevinPreset preset;
    preset.XinitializePresetHeader (1);
    ASSERT_TRUE (preset.XenablePreset (5, "Evening", true));

    EXPECT_TRUE (preset.XhasPreset (5));
    EXPECT_EQ (preset.XgetDataSize (5), 0);
    EXPECT_EQ (preset.XgetPresetName (5), "Evening");
    EXPECT_EQ (preset.XgetHash (5), "");

    // 0x00 presence, the name zero-padded in 1..32, no-mute 0xFF at 65; nothing else set.
    DspPresetImageDspPresetImageBytes expected (20992, 0xFF);
    expected[0] = 0x00;
    std::fill (expected.begin() + 1, expected.begin() + 33, 0x00);
    dspPresetImagePut (expected, 1, "Evening");
    expected[65] = 0xFF;

    const auto hash = expectedHash (expected, 33);
    EXPECT_EQ (preset.XgenerateHash (5).toStdString(), hash);
    EXPECT_EQ (preset.XgetHash (5).toStdString(), hash);

    dspPresetImagePut (expected, 33, hash);
    EXPECT_EQ (filledBytes (preset, 5), expected);
    EXPECT_EQ (preset.xgetFilledSize (5), 20992u);

    // The no-mute flag clear is 0x00.
    ASSERT_TRUE (preset.XenablePreset (6, "", false));
    EXPECT_EQ (filledBytes (preset, 6)[65], 0x00);
}

TEST (XDSPOstrevinPreset, ValuesGoToTheirMarkAndValueOffsets)
{
    XLogCapture log;
    XDSPOstrevinPreset preset;
    preset.XinitializePresetHeader (1);
    ASSERT_TRUE (preset.XenablePreset (0, "A", false));

    ASSERT_TRUE (preset.XwriteNextPresetValue (0, 0x12345678));
    ASSERT_TRUE (preset.XwriteNextDisabledPresetValue (0));
    ASSERT_TRUE (preset.XwriteNextPresetValue (0, -2));

    for (int i = 3; i < 4093; ++i)
        ASSERT_TRUE (preset.XwriteNextDisabledPresetValue (0));

    ASSERT_TRUE (preset.XwriteNextPresetValue (0, 0x01020304));    // the 4094th, index 4093
    EXPECT_FALSE (preset.XwriteNextPresetValue (0, 9));
    EXPECT_FALSE (preset.XwriteNextDisabledPresetValue (0));
    EXPECT_TRUE (log.contains ("XDSPOstrevinPreset->XwriteNextPresetValue: Preset full, value refused for preset ID:0"));
    EXPECT_EQ (preset.XgetDataSize (0), 4094);

    DspPresetImageDspPresetImageBytes expected (20992, 0xFF);
    expected[0] = 0x00;
    std::fill (expected.begin() + 1, expected.begin() + 33, 0x00);
    dspPresetImagePut (expected, 1, "A");
    expected[65] = 0x00;

    struct Field { size_t offset; DspPresetImageDspPresetImageBytes bytes; };
    const Field fields[] = {
        { 512,   { 0x00 } },                        // mark of index 0
        { 4608,  { 0x12, 0x34, 0x56, 0x78 } },      // value 0
        { 514,   { 0x00 } },                        // mark of index 2
        { 4616,  { 0xFF, 0xFF, 0xFF, 0xFE } },      // value 2 = -2
        { 4605,  { 0x00 } },                        // mark of index 4093
        { 20980, { 0x01, 0x02, 0x03, 0x04 } },      // value 4093
    };

    for (const auto& f : fields)
        std::copy (f.bytes.begin(), f.bytes.end(), expected.begin() + (std::ptrdiff_t) f.offset);

    const auto hash = expectedHash (expected, 33);
    EXPECT_EQ (preset.XgenerateHash (0).toStdString(), hash);
    dspPresetImagePut (expected, 33, hash);

    const auto actual = filledBytes (preset, 0);
    ASSERT_EQ (actual.size(), expected.size());

    for (const auto& f : fields)
        for (size_t i = 0; i < f.bytes.size(); ++i)
            EXPECT_EQ (actual[f.offset + i], f.bytes[i]) << "offset " << f.offset + i;

    EXPECT_EQ (actual, expected);

    juce::int32 value = 0;
    EXPECT_TRUE (preset.XgetPresetDataValue (0, 0, value));
    EXPECT_EQ (value, 0x12345678);
    EXPECT_TRUE (preset.XgetPresetDataValue (0, 2, value));
    EXPECT_EQ (value, -2);
    EXPECT_FALSE (preset.XgetPresetDataValue (0, 1, value));   // disabled: mark and value stay 0xFF
    EXPECT_FALSE (preset.XgetPresetDataValue (0, 4094, value));
    EXPECT_TRUE (log.contains ("XDSPOstrevinPreset->XgetPresetDataValue: Invalid data index:4094"));
}

TEST (XDSPOstrevinPreset, CacheFileRoundTripsWholeRecords)
{
    XLogCapture log;
    XDSPOstrevinPreset preset;
    preset.XinitializePresetHeader (42);
    ASSERT_TRUE (preset.XenablePreset (3, "Three", true));
    ASSERT_TRUE (preset.XwriteNextPresetValue (3, 77));
    preset.XgenerateAllHash();
    const auto slot3 = filledBytes (preset, 3);

    ASSERT_TRUE (preset.XwriteToCacheFile());
    const auto file = dspPresetImageCacheFile (42);
    EXPECT_EQ (file.getFileName(), "42_Preset.dat");

    const auto written = dspPresetImageFileBytes (file);
    ASSERT_EQ (written.size(), 70u * 20992u);
    EXPECT_EQ (DspPresetImageDspPresetImageBytes (written.begin() + 3 * 20992, written.begin() + 4 * 20992), slot3);
    EXPECT_EQ (std::count (written.begin(), written.begin() + 3 * 20992, 0xFF), 3 * 20992);

    XDSPOstrevinPreset loaded;
    loaded.XinitializePresetHeader (42);
    ASSERT_TRUE (loaded.XenablePreset (0, "Replaced", false));
    ASSERT_TRUE (loaded.XloadFromCacheFile());
    EXPECT_FALSE (loaded.XhasBuffer (0));
    EXPECT_TRUE (loaded.XhasPreset (3));
    EXPECT_EQ (filledBytes (loaded, 3), slot3);
    EXPECT_EQ (loaded.XgetPresetName (3), "Three");

    // A constructed image still counts 200 slots.
    XDSPOstrevinPreset constructed;
    constructed.XsetDevicePhysicalID (43);
    ASSERT_TRUE (constructed.XwriteToCacheFile());
    EXPECT_EQ (dspPresetImageCacheFile (43).getSize(), 200 * 20992);
}

TEST (XDSPOstrevinPreset, BadCacheFilesAreRefusedAndLeaveTheImage)
{
    XLogCapture log;
    XDSPOstrevinPreset preset;
    preset.XinitializePresetHeader (42);
    ASSERT_TRUE (preset.XenablePreset (1, "Kept", false));

    EXPECT_FALSE (preset.XloadFromCacheFile());
    EXPECT_TRUE (log.contains ("XDSPOstrevinPreset->XloadFromCacheFile: File Not Found"));

    DspPresetImageDspPresetImageBytes record (20992, 0xFF);
    record[0] = 0x00;

    for (const auto size : { (size_t) 70 * 20992 - 1, (size_t) 20991, (size_t) 0 })
    {
        DspPresetImageDspPresetImageBytes content (size, 0x00);
        dspPresetImageWriteFile (dspPresetImageCacheFile (42), content);
        EXPECT_FALSE (preset.XloadFromCacheFile()) << size;
        EXPECT_EQ (preset.XgetPresetName (1), "Kept") << size;
    }

    EXPECT_TRUE (log.contains ("XDSPOstrevinPreset->XloadFromCacheFile: File size is not a whole number of presets. Invalid preset file"));

    XDSPOstrevinPreset noDevice;
    EXPECT_FALSE (noDevice.XloadFromCacheFile());
    EXPECT_FALSE (noDevice.XwriteToCacheFile());
    EXPECT_TRUE (log.contains ("XDSPOstrevinPreset->XloadFromCacheFile: Cannot load, device ID 0"));
    EXPECT_TRUE (log.contains ("XDSPOstrevinPreset->XwriteToCacheFile: Cannot read, device ID 0"));
}

//==============================================================================
TEST (XDSPPelmorPreset, EnabledSlotWithoutValuesIsNotPresent)
{
    XLogCapture log;
    XDSPPelmorPreset preset;
    preset.XinitializePresetHeader (9);
    EXPECT_EQ (preset.XgetPresetCount(), 200u);
    EXPECT_EQ (preset.XgetBufferSize(), 1048656u);
    ASSERT_TRUE (preset.XenablePreset (199, "Stage", true));

    EXPECT_FALSE (preset.XhasPreset (199));
    EXPECT_EQ (preset.XgenerateHash (199), "");
    EXPECT_EQ (preset.XgetPresetName (199), "Stage");
    EXPECT_EQ (preset.xgetFilledSize (199), 80u);

    DspPresetImageDspPresetImageBytes expected (80, 0xFF);
    const DspPresetImageDspPresetImageBytes header = { 0x00, 0xC7, 0x00, 0x00, 0x00, 0x00, 0xFF };
    std::copy (header.begin(), header.end(), expected.begin());
    std::fill (expected.begin() + 7, expected.begin() + 39, 0x00);
    dspPresetImagePut (expected, 7, "Stage");
    EXPECT_EQ (filledBytes (preset, 199), expected);

    EXPECT_FALSE (preset.XenablePreset (200, "", false));
    EXPECT_TRUE (log.contains ("XDSPKavrelPreset->XenablePreset: Invalid preset ID:200"));
}

TEST (XDSPPelmorPreset, ValueTextMatchesLayoutAndCarriesItsHash)
{
    XDSPPelmorPreset preset;
    preset.XinitializePresetHeader (9);
    ASSERT_TRUE (preset.XenablePreset (4, "Show", false));
    ASSERT_TRUE (preset.XwriteNextPresetValue (4, "/DSP/A/1", 5));
    ASSERT_TRUE (preset.XwriteNextPresetValue (4, "/DSP/B/2", -3));

    EXPECT_TRUE (preset.XhasPreset (4));
    EXPECT_EQ (preset.XgetDataSize (4), 23);
    EXPECT_EQ (preset.xgetFilledSize (4), 103u);

    DspPresetImageDspPresetImageBytes expected (80, 0xFF);
    const DspPresetImageDspPresetImageBytes header = { 0x00, 0x04, 0x00, 0x00, 0x00, 0x17, 0x00 };
    std::copy (header.begin(), header.end(), expected.begin());
    std::fill (expected.begin() + 7, expected.begin() + 39, 0x00);
    dspPresetImagePut (expected, 7, "Show");
    const std::string text = "/DSP/A/1:5;/DSP/B/2:-3\r";
    expected.insert (expected.end(), text.begin(), text.end());

    const auto hash = expectedHash (expected, 39);
    EXPECT_EQ (preset.XgenerateHash (4).toStdString(), hash);
    dspPresetImagePut (expected, 39, hash);
    EXPECT_EQ (filledBytes (preset, 4), expected);
}

TEST (XDSPPelmorPreset, PushesHashingOneImageAtOnceLeaveItsBytesAndHashAlone)
{
    // One compiled image goes to many devices, each push on a thread of its
    // own: each makes the hashes while another sends the bytes.
    XDSPPelmorPreset preset;
    preset.XinitializePresetHeader (9);
    ASSERT_TRUE (preset.XenablePreset (4, "Show", false));
    ASSERT_TRUE (preset.XwriteNextPresetValue (4, "/DSP/A/1", 5));
    const auto hash = preset.XgenerateHash (4);
    const auto sent = filledBytes (preset, 4);

    std::atomic<bool> done { false };
    std::atomic<int> changed { 0 };
    std::thread sender ([&]
    {
        while (! done)
            if (filledBytes (preset, 4) != sent)
                ++changed;
    });

    std::vector<std::thread> pushes;

    for (int i = 0; i < 4; ++i)
        pushes.emplace_back ([&]
        {
            for (int n = 0; n < 300; ++n)
            {
                preset.XgenerateAllHash();

                if (preset.XgetHash (4) != hash)
                    ++changed;
            }
        });

    for (auto& push : pushes)
        push.join();

    done = true;
    sender.join();
    EXPECT_EQ (changed.load(), 0);
}

TEST (XDSPPelmorPreset, ValueTextIsBoundedByItsCapacity)
{
    XLogCapture log;
    XDSPPelmorPreset preset;
    ASSERT_TRUE (preset.XenablePreset (0, "Big", false));
    ASSERT_TRUE (preset.XenablePreset (1, "Big", false));

    // target + ":" + "0" + CR: 1048573 target bytes end exactly at 1048576.
    const juce::String exact ("/" + juce::String::repeatedString ("x", 1048572));
    EXPECT_TRUE (preset.XwriteNextPresetValue (0, exact, 0));
    EXPECT_EQ (preset.XgetDataSize (0), 1048576);

    EXPECT_FALSE (preset.XwriteNextPresetValue (1, exact + "x", 0));
    EXPECT_EQ (preset.XgetDataSize (1), 0);
    EXPECT_TRUE (log.contains ("XDSPPelmorPreset->XwriteNextPresetValue: Preset full, value refused for preset ID:1"));

    EXPECT_FALSE (preset.XwriteNextPresetValue (0, "/DSP/A", 1));
    EXPECT_EQ (preset.XgetDataSize (0), 1048576);
}

TEST (XDSPPelmorPreset, EntriesDecodeIntoParameterIDs)
{
    XLogCapture log;
    XDSPPelmorPreset preset;
    preset.XinitializePresetHeader (77);
    ASSERT_TRUE (preset.XenablePreset (2, "P", false));
    ASSERT_TRUE (preset.XwriteNextPresetValue (2, "/DSP/ABC/12/3/0/1/5", -7));
    ASSERT_TRUE (preset.XwriteNextPresetValue (2, "/XYZ/1", 4));

    XDSPKavrelParameterID id;
    id.dspType = 1;
    juce::uint32 position = 0;
    juce::int32 value = 0;

    ASSERT_TRUE (preset.XobtainParamIDAndDateFromBuffer (2, position, id, value));
    EXPECT_EQ (value, -7);
    EXPECT_EQ (id.XgetDevicePhysicalID(), 77u);
    EXPECT_EQ (id.XgetModuleDefinitionName(), "ABC");
    EXPECT_EQ (id.XgetModulePermID(), 12);
    EXPECT_EQ (id.XgetDSPModType(), 3);
    EXPECT_EQ (id.XgetDSPParamID(), 5);
    EXPECT_EQ (position, 23u);

    EXPECT_FALSE (preset.XobtainParamIDAndDateFromBuffer (2, position, id, value));
    EXPECT_TRUE (log.contains ("XDSPPelmorPreset->XobtainParamIDAndDateFromBuffer: Cannot decode target : /XYZ/1"));

    position = 1048576;
    EXPECT_FALSE (preset.XobtainParamIDAndDateFromBuffer (2, position, id, value));
    EXPECT_TRUE (log.contains ("XDSPPelmorPreset->XobtainParamIDAndDateFromBuffer: BufferIndex out of range. Max size of buffer:1048656"));
}

TEST (XDSPPelmorPreset, CacheFileHoldsFilledSlotsBackToBack)
{
    XLogCapture log;
    XDSPPelmorPreset preset;
    preset.XinitializePresetHeader (5);
    ASSERT_TRUE (preset.XenablePreset (7, "Seven", true));
    ASSERT_TRUE (preset.XwriteNextPresetValue (7, "/DSP/A/1", 1));
    ASSERT_TRUE (preset.XenablePreset (3, "Empty", false));
    ASSERT_TRUE (preset.XenablePreset (0, "Zero", false));
    ASSERT_TRUE (preset.XwriteNextPresetValue (0, "/DSP/B/2", 22));
    preset.XgenerateAllHash();

    ASSERT_TRUE (preset.XwriteToCacheFile());
    const auto file = dspPresetImageCacheFile (5);
    EXPECT_EQ (file.getFileName(), "5_Preset.dat");

    auto expected = filledBytes (preset, 0);
    const auto seven = filledBytes (preset, 7);
    expected.insert (expected.end(), seven.begin(), seven.end());
    EXPECT_EQ (expected.size(), 80u + 12u + 80u + 11u);
    EXPECT_EQ (dspPresetImageFileBytes (file), expected);

    XDSPPelmorPreset loaded;
    loaded.XinitializePresetHeader (5);
    ASSERT_TRUE (loaded.XenablePreset (3, "Untouched", false));
    ASSERT_TRUE (loaded.XloadFromCacheFile());

    for (const juce::uint16 slot : { 0, 7 })
    {
        EXPECT_TRUE (loaded.XhasPreset (slot));
        EXPECT_EQ (loaded.XgetHash (slot), preset.XgetHash (slot));
        EXPECT_EQ (filledBytes (loaded, slot), filledBytes (preset, slot));
    }

    EXPECT_EQ (loaded.XgetPresetName (3), "Untouched");
}

TEST (XDSPPelmorPreset, CacheReaderSkipsForeignHeadersAndRefusesCutFiles)
{
    XLogCapture log;
    XDSPPelmorPreset source;
    source.XinitializePresetHeader (6);
    ASSERT_TRUE (source.XenablePreset (1, "One", false));
    ASSERT_TRUE (source.XwriteNextPresetValue (1, "/DSP/A/1", 9));
    source.XgenerateAllHash();
    const auto record = filledBytes (source, 1);

    // A header for slot 250 is skipped alone: the next 80 bytes are read as a header.
    DspPresetImageDspPresetImageBytes foreign (80, 0xFF);
    foreign[0] = 0x00;
    foreign[1] = 250;
    auto content = foreign;
    content.insert (content.end(), record.begin(), record.end());
    dspPresetImageWriteFile (dspPresetImageCacheFile (6), content);

    XDSPPelmorPreset loaded;
    loaded.XinitializePresetHeader (6);
    ASSERT_TRUE (loaded.XloadFromCacheFile());
    EXPECT_EQ (filledBytes (loaded, 1), record);

    struct Cut { size_t size; const char* message; };
    const Cut cuts[] = {
        { record.size() - 1, "Cannot read in full data segment of size :11" },
        { 79, "XDSPPelmorPreset->XloadFromCacheFile: Cannot read in full preset header. Invalid preset file" },
        { record.size() + 40, "XDSPPelmorPreset->XloadFromCacheFile: Cannot read in full preset header. Invalid preset file" },
    };

    for (const auto& cut : cuts)
    {
        auto cutContent = record;
        cutContent.resize (cut.size, 0x00);
        dspPresetImageWriteFile (dspPresetImageCacheFile (6), cutContent);

        XDSPPelmorPreset target;
        target.XinitializePresetHeader (6);
        EXPECT_FALSE (target.XloadFromCacheFile()) << cut.size;
        EXPECT_FALSE (target.XhasBuffer (1)) << cut.size;
        EXPECT_TRUE (log.contains (cut.message)) << cut.message;
    }
}

TEST (XDSPPelmorPreset, PlacedBuffersAreSizedAndBounded)
{
    XLogCapture log;
    XDSPPelmorPreset preset;
    preset.XinitializePresetHeader (1);

    juce::uint32 length = 0;
    auto* bytes = preset.XgetEntirePresetBuffer (9, length);
    ASSERT_NE (bytes, nullptr);
    EXPECT_EQ (length, 1048656u);
    EXPECT_EQ (bytes[length - 1], 0xFF);

    const std::string text = "/DSP/Q/1:3\r";
    bytes[0] = 0x00;
    bytes[1] = 9;
    std::fill (bytes + 2, bytes + 6, 0x00);
    bytes[5] = (juce::uint8) text.size();
    std::copy (text.begin(), text.end(), bytes + 80);

    preset.XupdatePresetDataSize (9, (juce::int32) text.size());
    EXPECT_EQ (preset.XgenerateHash (9).length(), 32);
    EXPECT_TRUE (preset.XhasPreset (9));

    for (const auto size : { -1, 1048577 })
    {
        preset.XupdatePresetDataSize (9, size);
        EXPECT_EQ (preset.XgetDataSize (9), (juce::int32) text.size());
    }

    EXPECT_TRUE (log.contains ("XDSPKavrelPreset->XupdatePresetDataSize: Invalid preset data size:1048577"));
}

TEST (XDSPPelmorPreset, MemoryFollowsTheSlotsInUse)
{
    XDSPPelmorPreset preset;
    preset.XinitializePresetHeader (1);

    for (juce::uint16 slot = 0; slot < 200; slot += 10)
    {
        ASSERT_TRUE (preset.XenablePreset (slot, "S", false));
        ASSERT_TRUE (preset.XwriteNextPresetValue (slot, "/DSP/A/1/1/0/0/0", 1));
    }

    preset.XgenerateAllHash();

    // 20 slots of 80 header bytes and 19 text bytes, not 20 x 1 MiB.
    EXPECT_LT (preset.XgetMaterialisedSize(), (size_t) 20 * 4096);
    EXPECT_EQ (preset.XgetHash (10).length(), 32);
}

//==============================================================================
TEST (XDSPKavrelPreset, InvalidSlotsAndForeignWritersAreLogged)
{
    XLogCapture log;
    XDSPOstrevinPreset ostrevin;
    XDSPPelmorPreset pelmor;
    ostrevin.XinitializePresetHeader (1);
    juce::uint32 length = 0;

    EXPECT_FALSE (ostrevin.XhasPreset (70));
    ostrevin.XclearPreset (70);
    ostrevin.XupdatePresetDataSize (70, 1);
    EXPECT_EQ (ostrevin.XgetFilledPresetBuffer (70, length), nullptr);
    EXPECT_EQ (ostrevin.XgetFilledPresetBuffer (1, length), nullptr);
    EXPECT_EQ (ostrevin.XgetEntirePresetBuffer (70, length), nullptr);
    EXPECT_EQ (ostrevin.XgetHash (70), "");
    EXPECT_EQ (ostrevin.XgenerateHash (70), "");
    EXPECT_EQ (ostrevin.XgetPresetName (70), "");
    EXPECT_EQ (pelmor.XgenerateHash (200), "");
    EXPECT_EQ (pelmor.XgetPresetName (200), "");
    EXPECT_FALSE (pelmor.XwriteNextPresetValue (200, "/DSP/A", 1));
    EXPECT_EQ (length, 0u);

    EXPECT_FALSE (ostrevin.XwriteNextPresetValue (0, "/DSP/A", 1));
    EXPECT_FALSE (pelmor.XwriteNextPresetValue (0, 1));
    EXPECT_FALSE (pelmor.XwriteNextDisabledPresetValue (0));

    for (const auto* line : { "XDSPKavrelPreset->XhasPreset: Invalid preset ID:70",
                              "XDSPKavrelPreset->XclearPreset: Invalid preset ID:70",
                              "XDSPKavrelPreset->XupdatePresetDataSize: Invalid preset ID:70",
                              "XDSPKavrelPreset->XgetFilledPresetBuffer: Invalid preset ID:70",
                              "XDSPKavrelPreset->XgetFilledPresetBuffer: Null buffer detected",
                              "XDSPKavrelPreset->XgetEntirePresetBuffer: Invalid preset ID:70",
                              "XDSPKavrelPreset->XgetHash: Invalid preset ID:70",
                              "XDSPOstrevinPreset->XgenerateHash: Invalid preset ID:70",
                              "XDSPOstrevinPreset->XgetPresetName: Invalid preset ID:70",
                              "XDSPPelmorPreset->XgenerateHash: Invalid preset ID:200",
                              "XDSPPelmorPreset->XgetPresetName: Invalid preset ID:200",
                              "XDSPPelmorPreset->XwriteNextPresetValue: Invalid preset ID:200",
                              "XDSPKavrelPreset::XwriteNextPresetValue: Program error, should not be called",
                              "XDSPKavrelPreset::XwriteNextDisabledPresetValue: Program error, should not be called" })
        EXPECT_TRUE (log.contains (line)) << line;
}

TEST (XDSPKavrelPreset, ClearAndReinitializeResetSlots)
{
    XDSPPelmorPreset preset;
    preset.XinitializePresetHeader (1);
    ASSERT_TRUE (preset.XenablePreset (0, "A", false));
    ASSERT_TRUE (preset.XwriteNextPresetValue (0, "/DSP/A/1", 1));
    preset.XgenerateAllHash();

    preset.XinitializePresetHeader (2);
    EXPECT_TRUE (preset.XhasBuffer (0));             // kept for reuse
    EXPECT_EQ (preset.XgetHash (0), "");
    EXPECT_EQ (preset.XgetDataSize (0), 0);
    EXPECT_EQ (preset.XgetPresetName (0), "");       // reads 0xFF again

    preset.XclearPreset (0);
    EXPECT_FALSE (preset.XhasBuffer (0));
    EXPECT_EQ (preset.XgetPresetName (0), "");
}
