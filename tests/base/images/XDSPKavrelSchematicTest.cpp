/*
 * Tests an image that carries a schematic's bytes together with a device ID, project ID, power-on
 * preset and group IDs. filledSchematic lets the image create its buffer and fills it from
 * outside; the tests then hash it, write it to the cache file named by the device ID and load it
 * into another image. The hash is a step of its own: XgetHash returns what XgenerateHash has
 * stored, and loading into a new image does not fill it.
 */
#include <base/images/XDSPKavrelSchematic.h>
#include <base/settings/XSystemSetting.h>

#include "KavrelTestSupport.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    using DspKavrelSchematicBytes = std::vector<juce::uint8>;

    juce::File schematicFile (juce::uint64 id)
    {
        // The cache folder, made for the files a test writes there itself.
        const juce::File file (XSystemSetting::C_Singleton.dataFolder + "/DeviceCache/" + juce::String (id) + "_Schematic.xml");
        file.getParentDirectory().createDirectory();
        return file;
    }

    DspKavrelSchematicBytes dspKavrelSchematicFileBytes (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        const auto* data = static_cast<const juce::uint8*> (block.getData());
        return DspKavrelSchematicBytes (data, data + block.getSize());
    }

    DspKavrelSchematicBytes bufferBytes (const XDSPKavrelSchematic& schematic)
    {
        const auto* b = schematic.XgetBuffer();
        // A new image has a null buffer, which is turned into an empty vector here.
        return b == nullptr ? DspKavrelSchematicBytes() : DspKavrelSchematicBytes (b, b + schematic.XgetBufferSize());
    }

    XDSPKavrelSchematic::Ptr filledSchematic (juce::uint64 id, const char* text)
    {
        XDSPKavrelSchematic::Ptr schematic (new XDSPKavrelSchematic());
        schematic->XsetDeviceID (id, "PRJ-1", 3);
        // The terminator is not counted, so the buffer holds exactly the characters of the text.
        const auto size = (juce::uint32) std::strlen (text);
        std::memcpy (schematic->XcreateSchematicBuffer (size), text, size);
        return schematic;
    }
}

//==============================================================================
TEST (XDSPKavrelSchematic, NewImageIsEmptyWithPresetThousand)
{
    XDSPKavrelSchematic schematic;

    EXPECT_EQ (schematic.XgetDeviceID(), 0u);
    EXPECT_EQ (schematic.XgetPowerOnPreset(), 1000);
    EXPECT_TRUE (schematic.XgetProjectID().isEmpty());
    EXPECT_EQ (schematic.XgetBuffer(), nullptr);
    EXPECT_EQ (schematic.XgetBufferSize(), 0u);
    EXPECT_TRUE (schematic.XgetProjectGroupID().isEmpty());
    // Hashing works without a buffer and gives the MD5 of empty input.
    EXPECT_EQ (schematic.XgenerateHash(), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST (XDSPKavrelSchematic, StoresIdentityAndGroupIds)
{
    XDSPKavrelSchematic schematic;
    schematic.XsetDeviceID (0x1122334455ull, "{ABC}", 7);
    EXPECT_EQ (schematic.XgetDeviceID(), 0x1122334455ull);
    EXPECT_EQ (schematic.XgetProjectID(), "{ABC}");
    EXPECT_EQ (schematic.XgetPowerOnPreset(), 7);

    juce::Array<juce::int64> groups { 1, -2, 0x7FFFFFFFFFFFFFFFll };
    schematic.XsetProjectGroupID (groups);
    // Changing the caller's array after the call must not reach the stored list.
    groups.add (9);
    EXPECT_EQ (schematic.XgetProjectGroupID(), (juce::Array<juce::int64> { 1, -2, 0x7FFFFFFFFFFFFFFFll }));

    // The list is set from its own getter; a setter that cleared its list before copying could
    // lose the three entries.
    schematic.XsetProjectGroupID (schematic.XgetProjectGroupID());
    EXPECT_EQ (schematic.XgetProjectGroupID().size(), 3);

    schematic.XsetProjectGroupID ({});
    EXPECT_TRUE (schematic.XgetProjectGroupID().isEmpty());
}

TEST (XDSPKavrelSchematic, HashIsMD5OfTheBuffer)
{
    auto schematic = filledSchematic (1, "<KAVREL/>");
    // 9 is the length of the text without its terminator.
    EXPECT_EQ (schematic->XgenerateHash(), juce::MD5 ("<KAVREL/>", 9).toHexString());
    EXPECT_EQ (schematic->XgetHash(), juce::MD5 ("<KAVREL/>", 9).toHexString());
    EXPECT_EQ (schematic->XgetBufferSize(), 9u);
}

TEST (XDSPKavrelSchematic, CacheFileRoundTrips)
{
    XLogCapture log;
    // The line end and the two-byte UTF-8 character would change under any text conversion, so the
    // file must be written as raw bytes.
    auto schematic = filledSchematic (987654321ull, "<KAVREL>\r\n\xC3\xA9</KAVREL>");
    schematic->XgenerateHash();

    ASSERT_TRUE (schematic->XwriteToCacheFile());
    EXPECT_EQ (schematicFile (987654321ull).getFileName(), "987654321_Schematic.xml");
    EXPECT_EQ (dspKavrelSchematicFileBytes (schematicFile (987654321ull)), bufferBytes (*schematic));

    XDSPKavrelSchematic loaded;
    // The device ID has to be set before loading, since it selects the file. The project ID and
    // preset differ from those of the writer and play no part in finding it.
    loaded.XsetDeviceID (987654321ull, {}, 1000);
    ASSERT_TRUE (loaded.XloadFromCacheFile());
    EXPECT_EQ (bufferBytes (loaded), bufferBytes (*schematic));
    EXPECT_TRUE (loaded.XgetHash().isEmpty());
    EXPECT_EQ (loaded.XgenerateHash(), schematic->XgetHash());

    // An empty cache file gives an empty buffer.
    ASSERT_TRUE (schematicFile (987654321ull).replaceWithText (""));
    // An existing file is left as it is by create, so whatever the replacement did, an empty file
    // stands here now.
    schematicFile (987654321ull).create();
    ASSERT_TRUE (loaded.XloadFromCacheFile());
    // The load must drop the earlier content, not merely leave it when there is nothing to read.
    EXPECT_EQ (loaded.XgetBufferSize(), 0u);
    EXPECT_EQ (loaded.XgenerateHash(), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST (XDSPKavrelSchematic, CacheOperationsRefuseAndLog)
{
    XLogCapture log;
    // The buffer is filled, so the refusals below come from the ID alone.
    auto unset = filledSchematic (0, "x");

    EXPECT_FALSE (unset->XwriteToCacheFile());
    EXPECT_TRUE (log.contains ("XDSPKavrelSchematic->XwriteToCacheFile: Cannot read, device ID 0"));
    EXPECT_FALSE (unset->XloadFromCacheFile());
    EXPECT_TRUE (log.contains ("XDSPKavrelSchematic->XloadFromCacheFile: Cannot load, device ID 0"));

    auto missing = filledSchematic (3, "kept");
    EXPECT_FALSE (missing->XloadFromCacheFile());
    EXPECT_TRUE (log.contains ("XDSPKavrelSchematic->XloadFromCacheFile: File Not Found" + schematicFile (3).getFullPathName()));
    // A load that fails leaves the previous buffer in place.
    EXPECT_EQ (bufferBytes (*missing), (DspKavrelSchematicBytes { 'k', 'e', 'p', 't' }));

    // A folder standing where the file belongs cannot be replaced.
    ASSERT_TRUE (schematicFile (3).createDirectory());
    EXPECT_FALSE (missing->XwriteToCacheFile());
    EXPECT_TRUE (log.contains ("XDSPKavrelSchematic->XwriteToCacheFile: error removing old netlist File:"
                               + schematicFile (3).getFullPathName()));
}

TEST (XDSPKavrelSchematic, ModuleListKeyNames)
{
    // The literals fix the exact spelling of the keys, capitals and underscores included, so a
    // changed constant fails here.
    EXPECT_EQ (XDSPKavrelSchematic::C_modNameTag, "mod_name");
    EXPECT_EQ (XDSPKavrelSchematic::C_classIDTag, "classID");
    EXPECT_EQ (XDSPKavrelSchematic::C_IDTag, "ID");
    EXPECT_EQ (XDSPKavrelSchematic::C_ctrlListTag, "ctrlList");
    EXPECT_EQ (XDSPKavrelSchematic::C_ctrlNameTag, "ctrl_name");
    EXPECT_EQ (XDSPKavrelSchematic::C_ctrlHandleTag, "handle");
    EXPECT_EQ (XDSPKavrelSchematic::C_ctrlMaskTag, "mask");
    EXPECT_EQ (XDSPKavrelSchematic::C_ctrlSizeTag, "size");
}
