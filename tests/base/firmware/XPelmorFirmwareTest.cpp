#include <base/firmware/XPelmorFirmware.h>
#include <base/utilities/XUtility.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    const juce::String pelmorFirmwareTypeText = "Invalid Firmware File Type. (Expected->Actual) : ";

    /** A Pelmor image: CRC-32, length field, boot id, payload. badCRC flips a
        bit of the stored CRC; lengthField replaces the length field. */
    juce::MemoryBlock pelmorImage (juce::uint16 bootID, const juce::String& payload = "firmware payload",
                                   bool badCRC = false, juce::int64 lengthField = -1)
    {
        const auto n = (size_t) (10 + payload.getNumBytesAsUTF8());
        juce::MemoryBlock image (n, true);
        auto* b = static_cast<juce::uint8*> (image.getData());

        const auto field = (juce::uint32) (lengthField >= 0 ? lengthField : (juce::int64) n - 8);
        b[4] = (juce::uint8) (field >> 24); b[5] = (juce::uint8) (field >> 16);
        b[6] = (juce::uint8) (field >> 8);  b[7] = (juce::uint8) field;
        b[8] = (juce::uint8) (bootID >> 8); b[9] = (juce::uint8) bootID;
        std::memcpy (b + 10, payload.toRawUTF8(), n - 10);

        auto crc = ~XUtility::XcalculateCRC32 (0, b + 4, (int) n - 4);
        if (badCRC)
            crc ^= 1;

        b[0] = (juce::uint8) (crc >> 24); b[1] = (juce::uint8) (crc >> 16);
        b[2] = (juce::uint8) (crc >> 8);  b[3] = (juce::uint8) crc;
        return image;
    }

    using Entries = std::vector<std::pair<juce::String, juce::MemoryBlock>>;

    juce::MemoryBlock zipOf (const Entries& entries)
    {
        juce::ZipFile::Builder builder;

        for (auto& entry : entries)
            builder.addEntry (new juce::MemoryInputStream (entry.second, false), 9, entry.first, juce::Time (2024, 0, 15, 12, 0));

        juce::MemoryOutputStream out;
        builder.writeToStream (out, nullptr);
        return out.getMemoryBlock();
    }

    juce::File pelmorFirmwareWriteFile (const XTestFolder& folder, const juce::String& name, const juce::MemoryBlock& bytes)
    {
        auto file = folder.file (name);
        // replaceWithData would delete the file for no bytes.
        if (bytes.isEmpty())
            file.create();
        else
            file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    /** Bytes as a vector: comparing empty MemoryBlocks would pass null to memcmp. */
    std::vector<juce::uint8> pelmorFirmwareBytesOf (const juce::uint8* data, juce::uint32 size)
    {
        return data == nullptr ? std::vector<juce::uint8>() : std::vector<juce::uint8> (data, data + size);
    }

    std::vector<juce::uint8> pelmorFirmwareBytesOf (const juce::MemoryBlock& block)
    {
        return pelmorFirmwareBytesOf (static_cast<const juce::uint8*> (block.getData()), (juce::uint32) block.getSize());
    }

    juce::MemoryBlock textBlock (const char* text) { return juce::MemoryBlock (text, std::strlen (text)); }

    /** A one-entry archive of 80 KiB of noise whose headers claim claimed
        bytes unpacked: no more than deflate could give from its size. */
    juce::MemoryBlock claimingZip (juce::uint32 claimed)
    {
        juce::MemoryBlock noise (80 * 1024);
        juce::Random random (94);
        random.fillBitsRandomly (noise.getData(), noise.getSize());
        auto zip = zipOf ({ { "image.bin", noise } });
        auto* b = static_cast<juce::uint8*> (zip.getData());

        const auto claim = [b, claimed] (size_t offset)
        {
            for (size_t k = 0; k < 4; ++k)
                b[offset + k] = (juce::uint8) (claimed >> (8 * k));
        };

        // The unpacked size stands at 22 in the local header, at 24 in the directory's.
        for (size_t i = 0; i + 46 <= zip.getSize(); ++i)
        {
            if (juce::ByteOrder::littleEndianInt (b + i) == 0x04034b50)
                claim (i + 22);
            else if (juce::ByteOrder::littleEndianInt (b + i) == 0x02014b50)
                claim (i + 24);
        }

        return zip;
    }
}

//==============================================================================
TEST (XPelmorFirmware, NewObjectHoldsKind4AndUpgradeType1)
{
    XPelmorFirmware::Ptr firmware (new XPelmorFirmware());

    EXPECT_EQ (firmware->firmwareType, XFIRMWARE_PELMOR);
    EXPECT_EQ (firmware->upgradeType, XPELMOR_UPGRADE_CPU);
    EXPECT_EQ (firmware->firmwareBootID[0], 0);
    EXPECT_EQ (firmware->firmwareBootID[1], 0);
    EXPECT_EQ (firmware->firmwareImage.getSize(), 0u);
    EXPECT_EQ (firmware->mainBoardSize + firmware->xfwSize + firmware->frontPanelSize, 0u);
}

TEST (XPelmorFirmware, ConstantTexts)
{
    const std::pair<const juce::String&, const char*> cases[] = {
        { XPelmorFirmware::C_cpuFWPrefix, "pelmor_unified_v" },       { XPelmorFirmware::C_braskFWPrefix, "pelmor_brask_main_v" },
        { XPelmorFirmware::C_tolkFWPrefix, "pelmor_tolk1_v" },        { XPelmorFirmware::C_quiloCpuFWPrefix, "quilo_v" },
        { XPelmorFirmware::C_quiloMainFWPrefix, "quilo_mainboard_v" }, { XPelmorFirmware::C_vekCpuFWPrefix, "vek_v" },
        { XPelmorFirmware::C_vekBTMainFWPrefix, "vek_bt_mainboard_v" }, { XPelmorFirmware::C_vekBTFPFWPrefix, "bm83_v" },
        { XPelmorFirmware::C_vekUSBMainFWPrefix, "vek_usb_mainboard_v" }, { XPelmorFirmware::C_vekUSBFPFWPrefix, "vek_usb_lpc_v" },
        { XPelmorFirmware::C_tarpaCpuFWPrefix, "tarpa_v" },           { XPelmorFirmware::C_tarpaFPFWPrefix, "tarpa_amp_v" },
        { XPelmorFirmware::C_zipSubfix, ".zip" }, { XPelmorFirmware::C_xfwSubfix, ".xfw" }, { XPelmorFirmware::C_binSubfix, ".bin" },
        { XPelmorFirmware::C_braskNewMainVersion, "6.0" }, { XPelmorFirmware::C_tolkNewMainVersion, "4.1" },
        { XPelmorFirmware::C_cpuNewUpgradeVersion, "4.1.0" },
    };

    for (auto& c : cases)
        EXPECT_EQ (c.first, juce::String (c.second));
}

//==============================================================================
TEST (XPelmorFirmware, SingleImageGoldenBytesLoad)
{
    // CRC-32 of bytes 4..12 is 0xE4807D38; the length field is 13 - 8.
    const juce::uint8 image[] = { 0xe4, 0x80, 0x7d, 0x38, 0x00, 0x00, 0x00, 0x05, 0x50, 0x20, 'a', 'b', 'c' };
    const juce::MemoryBlock imageBlock (image, sizeof (image));
    const auto zip = zipOf ({ { "image.bin", imageBlock } });

    XTestFolder folder;
    auto file = pelmorFirmwareWriteFile (folder, "single.zip", zip);
    XPelmorFirmware firmware;
    juce::String message ("untouched");

    ASSERT_TRUE (firmware.XloadFirmwareFile (XFIRMWARE_PELMOR, file, message));
    EXPECT_EQ (message, "untouched");
    EXPECT_EQ (firmware.firmwareBootID[0], 0x50);
    EXPECT_EQ (firmware.firmwareBootID[1], 0x20);
    EXPECT_EQ (firmware.firmwareImage, imageBlock);
    EXPECT_EQ (pelmorFirmwareBytesOf (firmware.firmwareData, firmware.firmwareSize), pelmorFirmwareBytesOf (zip));
    EXPECT_EQ (firmware.firmwareType, XFIRMWARE_PELMOR);
}

TEST (XPelmorFirmware, SecondLoadReplacesALargerImage)
{
    XTestFolder folder;
    auto large = pelmorFirmwareWriteFile (folder, "large.zip", zipOf ({ { "a", pelmorImage (0x5020, juce::String::repeatedString ("x", 500)) } }));
    auto small = pelmorFirmwareWriteFile (folder, "small.zip", zipOf ({ { "a", pelmorImage (0x5021, "y") } }));

    XPelmorFirmware firmware;
    juce::String message;
    ASSERT_TRUE (firmware.XloadFirmwareFile (XFIRMWARE_PELMOR, large, message)) << message;
    ASSERT_TRUE (firmware.XloadFirmwareFile (XFIRMWARE_PELMOR, small, message)) << message;
    EXPECT_EQ (firmware.firmwareImage, pelmorImage (0x5021, "y"));
    EXPECT_EQ (firmware.firmwareBootID[1], 0x21);
}

TEST (XPelmorFirmware, SingleImageRefusals)
{
    const struct
    {
        const char* what;
        juce::MemoryBlock fileBytes;
        juce::String message;
        const char* logged;         // nullptr: nothing expected
    } cases[] = {
        { "wrong CRC", zipOf ({ { "i", pelmorImage (0x5020, "abc", true) } }), "Invalid CRC32 checksum", "CRC-32 mismatch" },
        { "wrong CRC and length", zipOf ({ { "i", pelmorImage (0x5020, "abc", true, 99) } }), "Invalid CRC32 checksum", "CRC-32 mismatch" },
        { "length field short", zipOf ({ { "i", pelmorImage (0x5020, "abc", false, 4) } }),
          "Detected invalid Pelmor DSP fimware file!", "firmware image length field says 12 bytes, image has 13" },
        { "length field near 2^32", zipOf ({ { "i", pelmorImage (0x5020, "abc", false, 0xfffffffd) } }),
          "Detected invalid Pelmor DSP fimware file!", "firmware image length field says 4294967301 bytes" },
        { "no zip", textBlock ("this is no archive"), "The firmware file is refused: it is no zip archive, or one without entries", nullptr },
        { "empty file", {}, "The firmware file is refused: the file is empty", nullptr },
        { "empty first entry", zipOf ({ { "empty", {} }, { "i", pelmorImage (0x5020) } }), "The firmware file is refused: entry 1 is empty", nullptr },
        { "image of 9 bytes", zipOf ({ { "i", textBlock ("123456789") } }),
          "The firmware file is refused: firmware image of 9 bytes is shorter than its 10-byte header",
          "firmware image of 9 bytes is shorter than its 10-byte header" },
    };

    for (auto& c : cases)
    {
        XLogCapture log;
        XTestFolder folder;
        auto file = pelmorFirmwareWriteFile (folder, "f.zip", c.fileBytes);
        XPelmorFirmware firmware;
        juce::String message ("untouched");

        EXPECT_FALSE (firmware.XloadFirmwareFile (XFIRMWARE_PELMOR, file, message)) << c.what;
        EXPECT_EQ (message, c.message) << c.what;
        EXPECT_EQ (firmware.firmwareBootID[0] | firmware.firmwareBootID[1], 0) << c.what;

        if (c.logged != nullptr)
        {
            EXPECT_TRUE (log.contains (juce::String ("XPelmorFirmware::XloadFirmwareFile: ") + c.logged)) << c.what << "\n" << log.text();
        }
    }
}

TEST (XPelmorFirmware, AnImageClaimingMoreThanTheLimitIsRefusedUnallocated)
{
    XLogCapture log;
    XTestFolder folder;
    auto file = pelmorFirmwareWriteFile (folder, "bomb.zip", claimingZip ((juce::uint32) XPelmorFirmware::C_maxImageBytes + 1));
    XPelmorFirmware firmware;
    juce::String message;

    EXPECT_FALSE (firmware.XloadFirmwareFile (XFIRMWARE_PELMOR, file, message));
    EXPECT_EQ (firmware.firmwareImage.getSize(), 0u);

    // The file takes its share of what a firmware file may take in memory.
    const auto left = juce::String (XPelmorFirmware::C_maxPackageBytes - file.getSize());
    const auto refusal = "entry 1 unpacks to 67108865 bytes, more than the " + left
                       + " of what is left of the 67108864 bytes a firmware file may take";
    EXPECT_TRUE (log.contains ("XUtility::XunzipMemoryToMemory: the archive is refused: " + refusal)) << log.text();
    EXPECT_EQ (message, "The firmware file is refused: " + refusal);

    // The same entry inside a package, as the CPU part.
    auto package = pelmorFirmwareWriteFile (folder, "package.zip",
                                            zipOf ({ { "vek_v1.zip", claimingZip ((juce::uint32) XPelmorFirmware::C_maxImageBytes + 1) } }));
    XPelmorFirmware packaged;
    ASSERT_TRUE (packaged.XisFirmwareIncludeCPUAndMain (0x6123, package, message)) << message;
    EXPECT_FALSE (packaged.XloadFirmwareIncludeCPUAndMain (0x6123, XFIRMWARE_PELMOR, XPELMOR_UPGRADE_CPU, package, message));
    EXPECT_EQ (packaged.firmwareImage.getSize(), 0u);
    EXPECT_TRUE (message.startsWith ("The firmware file is refused: entry 1 unpacks to 67108865 bytes, more than the ")) << message;
}

TEST (XPelmorFirmware, APackageWhosePartsTogetherExceedItsBoundIsRefusedNamingWhy)
{
    // Each part well under the image limit, a few hundred KiB on disk, yet
    // more than a package may take once unpacked: each part is held twice
    // while it is copied into its place.
    const auto mainBoard = juce::MemoryBlock (20 * 1024 * 1024, true);
    const auto frontPanel = juce::MemoryBlock (20 * 1024 * 1024, true);
    XTestFolder folder;
    auto file = pelmorFirmwareWriteFile (folder, "package.zip",
                                         zipOf ({ { "vek_v1.zip", zipOf ({ { "image", pelmorImage (0x6121) } }) },
                                                  { "vek_bt_mainboard_v2.xfw", mainBoard },
                                                  { "bm83_v3.bin", frontPanel } }));
    ASSERT_LT (file.getSize(), 1024 * 1024);

    XLogCapture log;
    XPelmorFirmware firmware;
    juce::String message;
    ASSERT_TRUE (firmware.XisFirmwareIncludeCPUAndMain (0x6121, file, message)) << message;
    EXPECT_FALSE (firmware.XloadFirmwareIncludeCPUAndMain (0x6121, XFIRMWARE_PELMOR, XPELMOR_UPGRADE_CPU_MAIN, file, message));

    const juce::String refusal ("entry 3 unpacks to 20971520 bytes, more than the ");
    EXPECT_TRUE (message.startsWith ("The firmware file is refused: " + refusal)) << message;
    EXPECT_TRUE (message.endsWith (" of what is left, for a part and its copy, of the 67108864 bytes a firmware file may take")) << message;
    EXPECT_EQ (firmware.frontPanelSize, 0u);
    EXPECT_TRUE (log.contains ("XPelmorFirmware::XloadFirmwareIncludeCPUAndMain: package.zip refused: " + refusal)) << log.text();

    // A firmware file larger than the bound is refused before it is read.
    auto large = folder.file ("large.xfw");
    {
        juce::FileOutputStream out (large);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (out.setPosition (XPelmorFirmware::C_maxPackageBytes));
        ASSERT_TRUE (out.writeByte (1));
    }

    const auto tooLarge = "The firmware file is refused: it has 67108865 bytes, more than the 67108864 a firmware file may take";

    for (int kind = 0; kind < 3; ++kind)
    {
        XPelmorFirmware whole;
        message.clear();
        EXPECT_FALSE (kind == 0 ? whole.XloadXFWFirmwareFile (XPELMOR_UPGRADE_XFW, large, message)
                      : kind == 1 ? whole.XloadDataFromPlainZipFirmwareFile (XFIRMWARE_PELMOR, large, XPELMOR_UPGRADE_IO_CARDS_ZIP, message)
                                  : whole.XloadFirmwareFile (XFIRMWARE_PELMOR, large, message)) << kind;
        EXPECT_EQ (message, tooLarge) << kind;
        EXPECT_EQ (whole.xfwData.get(), nullptr) << kind;
        EXPECT_EQ (whole.firmwareData.get(), nullptr) << kind;
    }
}

TEST (XPelmorFirmware, FileTestsNameTheMissingFile)
{
    XTestFolder folder;
    folder.file ("dir").createDirectory();

    for (auto file : { folder.file ("missing.zip"), folder.file ("dir"), juce::File() })
    {
        XPelmorFirmware firmware;
        const auto notFound = "File not found : " + file.getFullPathName();
        juce::String message;

        EXPECT_FALSE (firmware.XloadFirmwareFile (XFIRMWARE_PELMOR, file, message));
        EXPECT_EQ (message, notFound);

        message.clear();
        EXPECT_FALSE (firmware.XisFirmwareIncludeCPUAndMain (0x5020, file, message));
        EXPECT_EQ (message, notFound);

        message.clear();
        EXPECT_FALSE (firmware.XloadDataFromPlainZipFirmwareFile (XFIRMWARE_PELMOR, file, XPELMOR_UPGRADE_IO_CARDS_ZIP, message));
        EXPECT_EQ (message, notFound);

        // These two leave the upgrade type alone.
        message.clear();
        EXPECT_FALSE (firmware.XloadXFWFirmwareFile (XPELMOR_UPGRADE_XFW, file, message));
        EXPECT_EQ (message, notFound);

        message.clear();
        EXPECT_FALSE (firmware.XloadFirmwareIncludeCPUAndMain (0x5020, XFIRMWARE_PELMOR, XPELMOR_UPGRADE_CPU_MAIN, file, message));
        EXPECT_EQ (message, notFound);
        EXPECT_EQ (firmware.upgradeType, XPELMOR_UPGRADE_CPU);
    }
}

//==============================================================================
TEST (XPelmorFirmware, BootIDCheckAcceptsTheFamilyOfTheDevice)
{
    const struct { juce::uint16 device, image; bool passes; juce::String message; } cases[] = {
        { 0x5021, 0x5020, true, "untouched" },
        { 0x5020, 0x5021, true, "untouched" },
        { 0x6123, 0x6120, true, "untouched" },
        { 0x6120, 0x6124, true, "untouched" },
        { 0x6024, 0x3022, true, "untouched" },
        { 0x3022, 0x6024, true, "untouched" },
        { 0x1234, 0x1234, true, "untouched" },
        { 0x5020, 0x6120, false, pelmorFirmwareTypeText + "5020->6120" },
        { 0x6124, 0x6125, false, pelmorFirmwareTypeText + "6124->6125" },
        { 0x6024, 0x5020, false, pelmorFirmwareTypeText + "6024->5020" },
        { 0x1234, 0x0a05, false, pelmorFirmwareTypeText + "1234-> a 5" },
    };

    for (auto& c : cases)
    {
        XPelmorFirmware firmware;
        firmware.firmwareBootID[0] = (juce::uint8) (c.image >> 8);
        firmware.firmwareBootID[1] = (juce::uint8) c.image;
        juce::String message ("untouched");

        EXPECT_EQ (firmware.XvalidateFirmwareData (c.device, 7, message), c.passes) << c.message;
        EXPECT_EQ (message, c.message);
    }
}

//==============================================================================
TEST (XPelmorFirmware, PackageTestFindsThePartsByPrefix)
{
    const auto cpu = zipOf ({ { "image", pelmorImage (0x5020) } });
    const auto part = textBlock ("opaque part");

    const struct
    {
        const char* what;
        juce::uint16 bootID;
        Entries entries;
        bool passes;
        juce::String message;
        juce::String cpuVersion, mainBoardVersion, frontPanelVersion;
    } cases[] = {
        { "brask", 0x5020, { { "pelmor_unified_v1.2.3.zip", cpu }, { "pelmor_brask_main_v6.1.xfw", part } },
          true, "untouched", "1.2.3", "6.1", "" },
        { "tolk1, other order", 0x5021, { { "pelmor_tolk1_v4.1.xfw", part }, { "pelmor_unified_v2.zip", cpu } },
          true, "untouched", "2", "4.1", "" },
        { "version up to the last suffix", 0x6120, { { "quilo_v1.zip.zip", cpu }, { "quilo_mainboard_v3", part } },
          true, "untouched", "1.zip", "3", "" },
        { "first of two cpu entries wins", 0x6123, { { "vek_v7.zip", cpu }, { "vek_v8.zip", cpu } },
          true, "untouched", "7", "", "" },
        { "vek bt", 0x6121, { { "vek_v1.zip", cpu }, { "vek_bt_mainboard_v2.xfw", part }, { "bm83_v3.bin", part } },
          true, "untouched", "1", "2", "3" },
        { "vek bt without front panel", 0x6121, { { "vek_v1.zip", cpu }, { "vek_bt_mainboard_v2.xfw", part } },
          false, "Firmware file does not contain Front Panel firmware data.", "1", "2", "" },
        { "vek usb without front panel", 0x6122, { { "vek_v1.zip", cpu }, { "vek_usb_mainboard_v2.xfw", part } },
          true, "untouched", "1", "2", "" },
        { "vek usb", 0x6122, { { "vek_v1.zip", cpu }, { "vek_usb_mainboard_v2.xfw", part }, { "vek_usb_lpc_v5.xfw", part } },
          true, "untouched", "1", "2", "5" },
        { "tarpa", 0x6124, { { "tarpa_amp_v9.bin", part }, { "tarpa_v8.zip", cpu } },
          true, "untouched", "8", "", "9" },
        { "entry inside a folder", 0x5020, { { "fw/pelmor_unified_v1.zip", cpu }, { "pelmor_brask_main_v6.1.xfw", part } },
          false, "Firmware file does not contain CPU firmware data.", "", "6.1", "" },
        { "no main board", 0x5020, { { "pelmor_unified_v1.zip", cpu } },
          false, "Firmware file does not contain Main board firmware data.", "1", "", "" },
        { "neither part", 0x5020, { { "readme.txt", part } },
          false, "Firmware file does not contain CPU firmware data.", "", "", "" },
        { "prefix case differs", 0x5020, { { "Pelmor_unified_v1.zip", cpu }, { "pelmor_brask_main_v6.1.xfw", part } },
          false, "Firmware file does not contain CPU firmware data.", "", "6.1", "" },
        { "unsupported boot id", 0x1234, { { "pelmor_unified_v1.zip", cpu } },
          false, "Unsupported device bootID : 0x1234", "", "", "" },
    };

    for (auto& c : cases)
    {
        XTestFolder folder;
        auto file = pelmorFirmwareWriteFile (folder, "package.zip", zipOf (c.entries));
        XPelmorFirmware firmware;
        firmware.cpuVersion = firmware.mainBoardVersion = firmware.frontPanelVersion = "stale";
        juce::String message ("untouched");

        EXPECT_EQ (firmware.XisFirmwareIncludeCPUAndMain (c.bootID, file, message), c.passes) << c.what;
        EXPECT_EQ (message, c.message) << c.what;
        EXPECT_EQ (firmware.cpuVersion, c.cpuVersion) << c.what;
        EXPECT_EQ (firmware.mainBoardVersion, c.mainBoardVersion) << c.what;
        EXPECT_EQ (firmware.frontPanelVersion, c.frontPanelVersion) << c.what;
    }
}

TEST (XPelmorFirmware, PackageTestOfAFileThatIsNoArchiveFindsNoCPUPart)
{
    XTestFolder folder;
    auto file = pelmorFirmwareWriteFile (folder, "text.zip", textBlock ("plain text"));
    XPelmorFirmware firmware;
    juce::String message;

    EXPECT_FALSE (firmware.XisFirmwareIncludeCPUAndMain (0x6123, file, message));
    EXPECT_EQ (message, "Firmware file does not contain CPU firmware data.");
}

TEST (XPelmorFirmware, PackageLoadTakesEveryPart)
{
    const auto cpuImage = pelmorImage (0x6122, "vek cpu");
    const auto cpu = zipOf ({ { "image", cpuImage } });
    const auto mainBoard = textBlock ("main board bytes");
    const auto frontPanel = textBlock ("front panel bytes");

    const struct
    {
        const char* what;
        juce::uint16 bootID;
        Entries entries;
        juce::MemoryBlock mainBoard, frontPanel;
    } cases[] = {
        { "vek usb", 0x6122, { { "vek_v1.zip", cpu }, { "vek_usb_mainboard_v2.xfw", mainBoard }, { "vek_usb_lpc_v5.xfw", frontPanel } },
          mainBoard, frontPanel },
        { "vek usb without front panel", 0x6122, { { "vek_v1.zip", cpu }, { "vek_usb_mainboard_v2.xfw", mainBoard } },
          mainBoard, {} },
        { "tarpa", 0x6124, { { "tarpa_v1.zip", cpu }, { "tarpa_amp_v2.bin", frontPanel } }, {}, frontPanel },
        { "vek xlr", 0x6123, { { "vek_v1.zip", cpu } }, {}, {} },
    };

    for (auto& c : cases)
    {
        XTestFolder folder;
        auto file = pelmorFirmwareWriteFile (folder, "package.zip", zipOf (c.entries));
        XPelmorFirmware firmware;
        juce::String message ("untouched");

        ASSERT_TRUE (firmware.XisFirmwareIncludeCPUAndMain (c.bootID, file, message)) << c.what << message;
        ASSERT_TRUE (firmware.XloadFirmwareIncludeCPUAndMain (c.bootID, XFIRMWARE_PELMOR, XPELMOR_UPGRADE_CPU_MAIN, file, message)) << c.what;

        EXPECT_EQ (firmware.upgradeType, XPELMOR_UPGRADE_CPU_MAIN);
        EXPECT_EQ (firmware.firmwareType, XFIRMWARE_PELMOR);
        EXPECT_EQ (pelmorFirmwareBytesOf (firmware.firmwareData, firmware.firmwareSize), pelmorFirmwareBytesOf (cpu)) << c.what;     // still zipped
        EXPECT_EQ (firmware.firmwareImage, cpuImage) << c.what;
        EXPECT_EQ (pelmorFirmwareBytesOf (firmware.mainBoardData, firmware.mainBoardSize), pelmorFirmwareBytesOf (c.mainBoard)) << c.what;
        EXPECT_EQ (pelmorFirmwareBytesOf (firmware.frontPanelData, firmware.frontPanelSize), pelmorFirmwareBytesOf (c.frontPanel)) << c.what;
        EXPECT_TRUE (firmware.XvalidateFirmwareData (c.bootID, 0, message)) << c.what;
        EXPECT_EQ (message, "untouched");
    }
}

TEST (XPelmorFirmware, PackageLoadRefusesABadCPUImageNamingWhy)
{
    const struct { const char* what; juce::MemoryBlock cpuEntry; const char* message; const char* logged; } cases[] = {
        { "wrong CRC", zipOf ({ { "image", pelmorImage (0x5020, "cpu", true) } }), "Invalid CRC32 checksum", "CRC-32 mismatch" },
        { "wrong length", zipOf ({ { "image", pelmorImage (0x5020, "cpu", false, 1) } }), "Detected invalid Pelmor DSP fimware file!",
          "firmware image length field says 9 bytes" },
        { "inner entry is no zip", textBlock ("not zipped"), "The firmware file is refused: it is no zip archive, or one without entries",
          "package.zip refused: it is no zip archive, or one without entries" },
    };

    for (auto& c : cases)
    {
        XLogCapture log;
        XTestFolder folder;
        auto file = pelmorFirmwareWriteFile (folder, "package.zip", zipOf ({ { "pelmor_unified_v1.zip", c.cpuEntry },
                                                               { "pelmor_brask_main_v6.xfw", textBlock ("main") } }));
        XPelmorFirmware firmware;
        juce::String message ("untouched");

        ASSERT_TRUE (firmware.XisFirmwareIncludeCPUAndMain (0x5020, file, message)) << c.what;
        EXPECT_FALSE (firmware.XloadFirmwareIncludeCPUAndMain (0x5020, XFIRMWARE_PELMOR, XPELMOR_UPGRADE_CPU_MAIN, file, message)) << c.what;
        EXPECT_EQ (message, c.message);
        EXPECT_EQ (firmware.mainBoardSize, 0u) << c.what;

        if (c.logged != nullptr)
        {
            EXPECT_TRUE (log.contains (juce::String ("XPelmorFirmware::XloadFirmwareIncludeCPUAndMain: ") + c.logged)) << log.text();
        }
    }
}

TEST (XPelmorFirmware, PackageLoadNeedsTheVersionsOfThePackageTest)
{
    XTestFolder folder;
    auto file = pelmorFirmwareWriteFile (folder, "package.zip", zipOf ({ { "pelmor_unified_v1.zip", zipOf ({ { "i", pelmorImage (0x5020) } }) },
                                                           { "pelmor_brask_main_v6.xfw", textBlock ("main") } }));
    XPelmorFirmware firmware;
    juce::String message;

    EXPECT_FALSE (firmware.XloadFirmwareIncludeCPUAndMain (0x5020, XFIRMWARE_PELMOR, XPELMOR_UPGRADE_CPU_MAIN, file, message));
    EXPECT_EQ (message, "The firmware file is refused: it holds no entry pelmor_unified_v.zip");
    EXPECT_FALSE (firmware.XloadFirmwareIncludeCPUAndMain (0x1234, XFIRMWARE_PELMOR, XPELMOR_UPGRADE_CPU_MAIN, file, message));
    EXPECT_EQ (message, "Unsupported device bootID : 0x1234");
}

//==============================================================================
TEST (XPelmorFirmware, XfwAndPlainZipFilesAreHeldWhole)
{
    XTestFolder folder;
    const auto bytes = textBlock ("\x01\x02 any bytes at all");
    auto file = pelmorFirmwareWriteFile (folder, "front.xfw", bytes);

    XPelmorFirmware xfw;
    juce::String message ("untouched");
    ASSERT_TRUE (xfw.XloadXFWFirmwareFile (XPELMOR_UPGRADE_FRONT_PANEL_XFW, file, message));
    EXPECT_EQ (pelmorFirmwareBytesOf (xfw.xfwData, xfw.xfwSize), pelmorFirmwareBytesOf (bytes));
    EXPECT_EQ (xfw.upgradeType, XPELMOR_UPGRADE_FRONT_PANEL_XFW);
    EXPECT_EQ (message, "untouched");

    XPelmorFirmware plain;
    ASSERT_TRUE (plain.XloadDataFromPlainZipFirmwareFile (XFIRMWARE_OSTREVIN_ZIP, file, XPELMOR_UPGRADE_IO_CARDS_ZIP, message));
    EXPECT_EQ (pelmorFirmwareBytesOf (plain.firmwareData, plain.firmwareSize), pelmorFirmwareBytesOf (bytes));
    EXPECT_EQ (plain.upgradeType, XPELMOR_UPGRADE_IO_CARDS_ZIP);
    EXPECT_EQ (plain.firmwareType, XFIRMWARE_PELMOR);   // the kind named by the caller is not stored
    EXPECT_EQ (message, "untouched");
}

TEST (XPelmorFirmware, MainBoardUpgradeNeedsANewEnoughMainBoard)
{
    const struct { juce::uint16 bootID; const char* version; bool supported; } cases[] = {
        { 0x5020, "6.0", true },  { 0x5020, "6.1", true },  { 0x5020, "5.9", false }, { 0x5020, "", false },
        { 0x5021, "4.1", true },  { 0x5021, "4.0.9", false }, { 0x5021, "10.0", true },
        { 0x6120, "9.9", false }, { 0x6120, "", false },
    };

    for (auto& c : cases)
        EXPECT_EQ (XPelmorFirmware::XsupportNetworkMainBoardUpgrade (c.bootID, c.version), c.supported)
            << std::hex << c.bootID << " " << c.version;
}
