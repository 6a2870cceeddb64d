#include <base/firmware/XPelmorRecoveryFirmware.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    /** Appends big-endian words and byte runs. */
    struct PelmorRecoveryFirmwareBytes
    {
        juce::MemoryBlock block;

        PelmorRecoveryFirmwareBytes& word (juce::uint32 value)
        {
            const juce::uint8 b[] = { (juce::uint8) (value >> 24), (juce::uint8) (value >> 16),
                                      (juce::uint8) (value >> 8), (juce::uint8) value };
            block.append (b, 4);
            return *this;
        }

        PelmorRecoveryFirmwareBytes& data (const juce::MemoryBlock& bytes)            { block.append (bytes.getData(), bytes.getSize()); return *this; }
        PelmorRecoveryFirmwareBytes& data (const juce::MemoryBlock& bytes, size_t n)  { block.append (bytes.getData(), n); return *this; }
    };

    juce::MemoryBlock sequence (size_t size, int start)
    {
        juce::MemoryBlock block (size);
        for (size_t i = 0; i < size; ++i)
            block[i] = (char) (start + (int) i);
        return block;
    }

    juce::uint32 pelmorRecoveryFirmwareCrcOf (const void* data, size_t size)
    {
        return ~XUtility::XcalculateCRC32 (0, static_cast<const unsigned char*> (data), (int) size);
    }

    /** A recovery file: CRC-32, boot id, body. badCRC flips a bit of the CRC. */
    juce::MemoryBlock recoveryFile (juce::uint16 bootID, const juce::MemoryBlock& body, bool badCRC = false)
    {
        juce::MemoryBlock rest;
        const juce::uint8 boot[] = { (juce::uint8) (bootID >> 8), (juce::uint8) bootID };
        rest.append (boot, 2);
        rest.append (body.getData(), body.getSize());

        PelmorRecoveryFirmwareBytes file;
        file.word (pelmorRecoveryFirmwareCrcOf (rest.getData(), rest.getSize()) ^ (badCRC ? 1u : 0u)).data (rest);
        return file.block;
    }

    juce::File pelmorRecoveryFirmwareWriteFile (const XTestFolder& folder, const juce::String& name, const juce::MemoryBlock& bytes)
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
    std::vector<juce::uint8> pelmorRecoveryFirmwareBytesOf (const juce::uint8* data, juce::uint32 size)
    {
        return data == nullptr ? std::vector<juce::uint8>() : std::vector<juce::uint8> (data, data + size);
    }

    std::vector<juce::uint8> pelmorRecoveryFirmwareBytesOf (const juce::MemoryBlock& block)
    {
        return pelmorRecoveryFirmwareBytesOf (static_cast<const juce::uint8*> (block.getData()), (juce::uint32) block.getSize());
    }

    const juce::MemoryBlock part1 = sequence (300, 7);
    const juce::MemoryBlock part3 = sequence (5, 1);       // 01 .. 05
    const juce::MemoryBlock part4 = sequence (7, 10);      // 0a .. 10

    /** The network buffer of part3 and part4, CRC-32 0x4FBE9A4F included. */
    const juce::uint8 goldenNetworkBuffer[] = {
        0x4f, 0xbe, 0x9a, 0x4f, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x05, 0x01, 0x02,
        0x03, 0x04, 0x05, 0x00, 0x00, 0x00, 0x07, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0x10
    };
}

//==============================================================================
TEST (XPelmorRecoveryFirmware, NewObjectKeepsItsRecoveryType)
{
    XPelmorRecoveryFirmware::Ptr firmware (new XPelmorRecoveryFirmware (XRECOVERY_VEK_USB_BIOS));

    EXPECT_EQ (firmware->recoveryType, XRECOVERY_VEK_USB_BIOS);
    EXPECT_EQ (firmware->firmwareType, XFIRMWARE_PELMOR);
    EXPECT_EQ (firmware->part1Size + firmware->part2Size + firmware->part3Size + firmware->part4Size, 0u);
    EXPECT_EQ (firmware->recoveryBootID[0] | firmware->recoveryBootID[1], 0);
}

TEST (XPelmorRecoveryFirmware, BootIDOfASoundFile)
{
    XTestFolder folder;
    const juce::uint8 golden[] = { 0xa2, 0x2e, 0x56, 0x85, 0x61, 0x22, 'a', 'b', 'c' };   // CRC-32 of 61 22 61 62 63
    auto file = pelmorRecoveryFirmwareWriteFile (folder, "golden.xfw", juce::MemoryBlock (golden, sizeof (golden)));

    EXPECT_EQ (XPelmorRecoveryFirmware::XValidategetFWFileBootID (file), 0x6122);
    EXPECT_EQ (XPelmorRecoveryFirmware::XValidategetFWFileBootID (pelmorRecoveryFirmwareWriteFile (folder, "six.xfw", recoveryFile (0x5021, {}))), 0x5021);
}

TEST (XPelmorRecoveryFirmware, UnsoundFilesGiveBootIDZeroAndAreNotLoaded)
{
    XTestFolder folder;
    folder.file ("dir").createDirectory();

    const struct { const char* what; juce::File file; const char* logged; } cases[] = {
        { "wrong CRC", pelmorRecoveryFirmwareWriteFile (folder, "bad.xfw", recoveryFile (0x5020, part1, true)), "CRC-32 mismatch in bad.xfw" },
        { "five bytes", pelmorRecoveryFirmwareWriteFile (folder, "five.xfw", juce::MemoryBlock ("\0\0\0\0\x50", 5)),
          "recovery file of 5 bytes is shorter than its 6-byte header: five.xfw" },
        { "too large", XwriteSparseFile (folder.file ("large.xfw"), XKavrelFirmware::C_maxFileBytes + 1),
          "large.xfw refused: it has 67108865 bytes, more than the 67108864 a firmware file may take" },
        { "missing", folder.file ("missing.xfw"), nullptr },
        { "folder", folder.file ("dir"), nullptr },
        { "empty path", juce::File(), nullptr },
    };

    for (auto& c : cases)
    {
        XLogCapture log;
        EXPECT_EQ (XPelmorRecoveryFirmware::XValidategetFWFileBootID (c.file), 0) << c.what;

        // The USB path hands the parts straight to the device, so a load checks the CRC too.
        XPelmorRecoveryFirmware firmware (XRECOVERY_PELMOR_MAIN_BOARD);
        EXPECT_FALSE (firmware.XloadDataFromFirmwareFile (XFIRMWARE_PELMOR, c.file)) << c.what;
        EXPECT_EQ (firmware.part1Size, 0u) << c.what;

        if (c.logged != nullptr)
        {
            EXPECT_TRUE (log.contains (juce::String ("XPelmorRecoveryFirmware::XValidategetFWFileBootID: ") + c.logged)) << log.text();
            EXPECT_TRUE (log.contains (juce::String ("XPelmorRecoveryFirmware::XloadDataFromFirmwareFile: ") + c.logged)) << log.text();
        }
    }
}

TEST (XPelmorRecoveryFirmware, AnyOtherBodyIsPartOne)
{
    const struct { KavrelPelmorRecoveryType type; KavrelFirmwareType kind; } cases[] = {
        { XRECOVERY_PELMOR_MAIN_BOARD, XFIRMWARE_PELMOR },
        { XRECOVERY_PELMOR_IO_BOARD, XFIRMWARE_PELMOR },
        { XRECOVERY_PELMOR_CPU_BOARD, XFIRMWARE_QUORV_RECOVERY },   // a Quorv module takes its file whole
    };

    for (auto& c : cases)
    {
        XTestFolder folder;
        auto file = pelmorRecoveryFirmwareWriteFile (folder, "board.xfw", recoveryFile (0x6024, part1));
        XPelmorRecoveryFirmware firmware (c.type);

        ASSERT_TRUE (firmware.XloadDataFromFirmwareFile (c.kind, file));
        EXPECT_EQ (firmware.recoveryBootID[0], 0x60);
        EXPECT_EQ (firmware.recoveryBootID[1], 0x24);
        EXPECT_EQ (pelmorRecoveryFirmwareBytesOf (firmware.part1Data, firmware.part1Size), pelmorRecoveryFirmwareBytesOf (part1));
        EXPECT_EQ (firmware.part2Size + firmware.part3Size + firmware.part4Size, 0u);

        ASSERT_TRUE (firmware.XprepareQuorvNetworkRecoveryBuffer());
        EXPECT_EQ (pelmorRecoveryFirmwareBytesOf (firmware.firmwareData, firmware.firmwareSize), pelmorRecoveryFirmwareBytesOf (part1));
    }
}

TEST (XPelmorRecoveryFirmware, QuorvBufferOfAnEmptyBodyIsRefused)
{
    XLogCapture log;
    XTestFolder folder;
    auto file = pelmorRecoveryFirmwareWriteFile (folder, "six.xfw", recoveryFile (0x6024, {}));
    XPelmorRecoveryFirmware firmware (XRECOVERY_PELMOR_CPU_BOARD);

    ASSERT_TRUE (firmware.XloadDataFromFirmwareFile (XFIRMWARE_QUORV_RECOVERY, file));
    EXPECT_EQ (firmware.part1Size, 0u);
    EXPECT_FALSE (firmware.XprepareQuorvNetworkRecoveryBuffer());
    EXPECT_TRUE (log.contains ("XPelmorRecoveryFirmware::XprepareQuorvNetworkRecoveryBuffer: Invalid data buffer"));
    EXPECT_EQ (firmware.firmwareSize, 0u);
}

TEST (XPelmorRecoveryFirmware, WallPlateBootIDGoesLowByteFirst)
{
    const struct { size_t size; bool written; } cases[] = { { 270337, false }, { 270338, true }, { 0, false } };

    for (auto& c : cases)
    {
        XLogCapture log;
        XTestFolder folder;
        const auto body = sequence (c.size, 0);
        auto file = pelmorRecoveryFirmwareWriteFile (folder, "plate.xfw", recoveryFile (0x6122, body));
        XPelmorRecoveryFirmware firmware (XRECOVERY_VEK_USB_BIOS);
        ASSERT_TRUE (firmware.XloadDataFromFirmwareFile (XFIRMWARE_PELMOR, file));

        EXPECT_EQ (firmware.XreplaceQuiloFirmwareInfo (0x6122), c.written) << c.size;

        auto expected = body;
        if (c.written)
        {
            expected[270336] = 0x22;
            expected[270337] = 0x61;
        }

        EXPECT_EQ (pelmorRecoveryFirmwareBytesOf (firmware.part1Data, firmware.part1Size), pelmorRecoveryFirmwareBytesOf (expected));
        EXPECT_EQ (log.contains ("XPelmorRecoveryFirmware::XreplaceQuiloFirmwareInfo: Invalid data buffer : BootID segment not exists"),
                   ! c.written);
    }
}

TEST (XPelmorRecoveryFirmware, CPUBoardLengthThatWouldWrapIsRefused)
{
    XLogCapture log;
    XTestFolder folder;
    PelmorRecoveryFirmwareBytes body;
    body.word (0xfffffff0).data (part1);
    auto file = pelmorRecoveryFirmwareWriteFile (folder, "wrap.xfw", recoveryFile (0x5020, body.block));

    XPelmorRecoveryFirmware firmware (XRECOVERY_PELMOR_CPU_BOARD);
    EXPECT_FALSE (firmware.XloadDataFromFirmwareFile (XFIRMWARE_PELMOR, file));
    EXPECT_EQ (firmware.part1Size, 0u);
    EXPECT_EQ (firmware.part2Size, 0u);
    EXPECT_TRUE (log.contains ("XPelmorRecoveryFirmware::XloadDataFromFirmwareFile: CPU-board file of 310 bytes is cut off "
                               "before the end of part 2 (needs 4328521726)")) << log.text();

    // Nine bytes hold no part 1 length at all.
    auto nine = pelmorRecoveryFirmwareWriteFile (folder, "nine.xfw", recoveryFile (0x5020, juce::MemoryBlock (3, true)));
    EXPECT_FALSE (firmware.XloadDataFromFirmwareFile (XFIRMWARE_PELMOR, nine));
    EXPECT_TRUE (log.contains ("CPU-board file of 9 bytes has no part 1 length"));
}

//==============================================================================
/** CPU-board files carry a 32 MiB part 2. Its bytes, and the CRC register over
    everything before the variable tail, are made once per run; each test then
    writes its file in one pass. */
class XPelmorRecoveryFirmwareCPUBoard : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        PelmorRecoveryFirmwareBytes head;
        const juce::uint8 boot[] = { 0x50, 0x21 };
        head.block.append (boot, 2);
        head.word ((juce::uint32) part1.getSize()).data (part1);
        sharedHead = std::make_unique<juce::MemoryBlock> (head.block);

        part2 = std::make_unique<juce::MemoryBlock> (XPelmorRecoveryFirmware::C_part2Size);
        auto* b = static_cast<juce::uint8*> (part2->getData());

        for (juce::uint32 i = 0; i < XPelmorRecoveryFirmware::C_part2Size; ++i)
            b[i] = (juce::uint8) ((i * 131u) >> 3);

        headRegister = continueCRC (continueCRC (0xffffffff, *sharedHead, sharedHead->getSize()), *part2, part2->getSize());
    }

    static void TearDownTestSuite()
    {
        part2.reset();
        sharedHead.reset();
    }

    /** The CRC register carried on over more bytes. */
    static juce::uint32 continueCRC (juce::uint32 reg, const juce::MemoryBlock& bytes, size_t count)
    {
        XUtility::XinitializeCRC32Table();
        const auto* b = static_cast<const juce::uint8*> (bytes.getData());

        for (size_t i = 0; i < count; ++i)
            reg = (reg >> 8) ^ XUtility::C_crcLookupTable[(reg ^ b[i]) & 0xffu];

        return reg;
    }

    /** CRC, boot id 0x5021, s1, part 1, the first part2Bytes of part 2, tail. */
    juce::File write (const PelmorRecoveryFirmwareBytes& tail, size_t part2Bytes = XPelmorRecoveryFirmware::C_part2Size)
    {
        auto reg = part2Bytes == part2->getSize()
                     ? headRegister
                     : continueCRC (continueCRC (0xffffffff, *sharedHead, sharedHead->getSize()), *part2, part2Bytes);
        PelmorRecoveryFirmwareBytes crc;
        crc.word (~continueCRC (reg, tail.block, tail.block.getSize()));

        auto file = folder.file ("cpu.xfw");
        file.deleteFile();   // the stream would append to an earlier case's file
        juce::FileOutputStream out (file);
        out.write (crc.block.getData(), 4);
        out.write (sharedHead->getData(), sharedHead->getSize());
        out.write (part2->getData(), part2Bytes);

        if (! tail.block.isEmpty())
            out.write (tail.block.getData(), tail.block.getSize());

        out.flush();
        EXPECT_TRUE (out.getStatus().wasOk());
        return file;
    }

    static std::unique_ptr<juce::MemoryBlock> sharedHead, part2;
    static juce::uint32 headRegister;

    XLogCapture log;       // also the data folder of the network buffer files
    XTestFolder folder;
};

std::unique_ptr<juce::MemoryBlock> XPelmorRecoveryFirmwareCPUBoard::sharedHead;
std::unique_ptr<juce::MemoryBlock> XPelmorRecoveryFirmwareCPUBoard::part2;
juce::uint32 XPelmorRecoveryFirmwareCPUBoard::headRegister = 0;

TEST_F (XPelmorRecoveryFirmwareCPUBoard, CompleteFileBuildsTheNetworkBuffer)
{
    auto file = write (PelmorRecoveryFirmwareBytes().word (5).data (part3).word (7).data (part4));

    // Files left from an earlier recovery are replaced, not appended to.
    const auto xfwFile = XSystemSetting::C_Singleton.XgetDataFile ("recovery.xfw");
    const auto zipFile = XSystemSetting::C_Singleton.XgetDataFile ("recovery.zip");
    xfwFile.replaceWithText ("stale bytes of an earlier recovery");
    zipFile.replaceWithText ("stale");

    XPelmorRecoveryFirmware firmware (XRECOVERY_PELMOR_CPU_BOARD);
    ASSERT_TRUE (firmware.XloadDataFromFirmwareFile (XFIRMWARE_PELMOR, file));
    EXPECT_EQ (firmware.recoveryBootID[0], 0x50);
    EXPECT_EQ (firmware.recoveryBootID[1], 0x21);
    EXPECT_EQ (pelmorRecoveryFirmwareBytesOf (firmware.part1Data, firmware.part1Size), pelmorRecoveryFirmwareBytesOf (part1));
    ASSERT_EQ (firmware.part2Size, XPelmorRecoveryFirmware::C_part2Size);
    EXPECT_EQ (std::memcmp (firmware.part2Data, part2->getData(), part2->getSize()), 0);
    EXPECT_EQ (pelmorRecoveryFirmwareBytesOf (firmware.part3Data, firmware.part3Size), pelmorRecoveryFirmwareBytesOf (part3));
    EXPECT_EQ (pelmorRecoveryFirmwareBytesOf (firmware.part4Data, firmware.part4Size), pelmorRecoveryFirmwareBytesOf (part4));

    ASSERT_TRUE (firmware.XpreparePelmorNetworkRecoveryBuffer());

    const juce::MemoryBlock golden (goldenNetworkBuffer, sizeof (goldenNetworkBuffer));
    juce::MemoryBlock written;
    ASSERT_TRUE (xfwFile.loadFileAsData (written));
    EXPECT_EQ (written, golden);

    juce::MemoryBlock zipped;
    ASSERT_TRUE (zipFile.loadFileAsData (zipped));
    EXPECT_EQ (pelmorRecoveryFirmwareBytesOf (firmware.firmwareData, firmware.firmwareSize), pelmorRecoveryFirmwareBytesOf (zipped));

    juce::ZipFile zip (new juce::MemoryInputStream (zipped, false), true);
    ASSERT_EQ (zip.getNumEntries(), 1);
    EXPECT_EQ (zip.getEntry (0)->filename, "recovery.xfw");
    std::unique_ptr<juce::InputStream> entry (zip.createStreamForEntry (0));
    ASSERT_NE (entry, nullptr);
    juce::MemoryBlock unzipped;
    entry->readIntoMemoryBlock (unzipped);
    EXPECT_EQ (unzipped, golden);
}

TEST_F (XPelmorRecoveryFirmwareCPUBoard, PartsThreeAndFourMayBeCutOff)
{
    // Both lengths point far past the end; summed in 32 bits they would wrap below the file length.
    const struct { const char* what; PelmorRecoveryFirmwareBytes tail; bool part3Held; } cases[] = {
        { "file ends right after s3", PelmorRecoveryFirmwareBytes().word (0xfffffff0), false },
        { "s4 past the end", PelmorRecoveryFirmwareBytes().word (5).data (part3).word (0xffffffff).data (part4), true },
    };

    for (auto& c : cases)
    {
        XPelmorRecoveryFirmware firmware (XRECOVERY_PELMOR_CPU_BOARD);
        ASSERT_TRUE (firmware.XloadDataFromFirmwareFile (XFIRMWARE_PELMOR, write (c.tail))) << c.what;
        EXPECT_EQ (pelmorRecoveryFirmwareBytesOf (firmware.part1Data, firmware.part1Size), pelmorRecoveryFirmwareBytesOf (part1)) << c.what;
        EXPECT_EQ (firmware.part2Size, XPelmorRecoveryFirmware::C_part2Size) << c.what;
        EXPECT_EQ (pelmorRecoveryFirmwareBytesOf (firmware.part3Data, firmware.part3Size), pelmorRecoveryFirmwareBytesOf (c.part3Held ? part3 : juce::MemoryBlock())) << c.what;
        EXPECT_EQ (firmware.part4Size, 0u) << c.what;
        EXPECT_EQ (firmware.part4Data.get(), nullptr) << c.what;

        EXPECT_FALSE (firmware.XpreparePelmorNetworkRecoveryBuffer()) << c.what;
        EXPECT_TRUE (log.contains ("XPelmorRecoveryFirmware::XpreparePelmorNetworkRecoveryBuffer: Invalid data buffer"));
        EXPECT_FALSE (XSystemSetting::C_Singleton.XgetDataFile ("recovery.zip").exists());
    }
}

TEST_F (XPelmorRecoveryFirmwareCPUBoard, FileCutInsidePartTwoIsRefusedUnlessTakenWhole)
{
    auto file = write ({}, 1000);

    XPelmorRecoveryFirmware cpuBoard (XRECOVERY_PELMOR_CPU_BOARD);
    EXPECT_FALSE (cpuBoard.XloadDataFromFirmwareFile (XFIRMWARE_PELMOR, file));
    EXPECT_EQ (cpuBoard.part1Size, 0u);
    EXPECT_EQ (cpuBoard.part2Size, 0u);
    EXPECT_TRUE (log.contains ("XPelmorRecoveryFirmware::XloadDataFromFirmwareFile: CPU-board file of 1310 bytes is cut off "
                               "before the end of part 2 (needs 33554746)")) << log.text();

    // Any other recovery type takes the same file's body as part 1.
    XPelmorRecoveryFirmware mainBoard (XRECOVERY_PELMOR_MAIN_BOARD);
    ASSERT_TRUE (mainBoard.XloadDataFromFirmwareFile (XFIRMWARE_PELMOR, file));
    juce::MemoryBlock body;
    ASSERT_TRUE (file.loadFileAsData (body));
    body.removeSection (0, 6);
    EXPECT_EQ (pelmorRecoveryFirmwareBytesOf (mainBoard.part1Data, mainBoard.part1Size), pelmorRecoveryFirmwareBytesOf (body));
    EXPECT_EQ (mainBoard.part2Size, 0u);
}
