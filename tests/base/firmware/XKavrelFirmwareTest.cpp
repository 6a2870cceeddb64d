#include <base/firmware/XKavrelFirmware.h>
#include <base/utilities/XUtility.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    const juce::String kavrelFirmwareTypeText = "Invalid Firmware File Type. (Expected->Actual) : ";

    /** An older-line image: opaque bytes, then the 14-character trailer of two
        four-digit values, the boot-id text and the kind text. */
    juce::MemoryBlock olderLineImage (const char* bootText, const char* kindText, int opaqueBytes = 32)
    {
        juce::MemoryBlock image;

        for (int i = 0; i < opaqueBytes; ++i)
            image.append ("\x5a", 1);

        image.append ("00A1002C", 8);
        image.append (bootText, 4);
        image.append (kindText, 2);
        return image;
    }

    juce::File kavrelFirmwareWriteFile (const XTestFolder& folder, const juce::String& name, const juce::MemoryBlock& bytes)
    {
        auto file = folder.file (name);
        // replaceWithData would delete the file for no bytes.
        if (bytes.isEmpty())
            file.create();
        else
            file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    /** A firmware object holding bytes, as a load leaves it. */
    void hold (XKavrelFirmware& firmware, const juce::MemoryBlock& bytes)
    {
        firmware.firmwareSize = (juce::uint32) bytes.getSize();
        firmware.firmwareData.allocate (bytes.getSize(), false);
        std::memcpy (firmware.firmwareData, bytes.getData(), bytes.getSize());
    }

    juce::String trailerOf (const XKavrelFirmware& firmware, int count)
    {
        return juce::String::fromUTF8 ((const char*) firmware.firmwareData.get() + firmware.firmwareSize - count, count);
    }
}

TEST (XKavrelFirmware, NewObjectIsEmpty)
{
    XKavrelFirmware::Ptr firmware (new XKavrelFirmware());

    EXPECT_EQ (firmware->firmwareType, XFIRMWARE_NONE);
    EXPECT_EQ (firmware->firmwareSize, 0u);
    EXPECT_EQ (firmware->firmwareData.get(), nullptr);
    EXPECT_TRUE (firmware->serialPortName.isEmpty());

    firmware->XsetSerialPortName ("/dev/ttyUSB0");
    EXPECT_EQ (firmware->serialPortName, "/dev/ttyUSB0");
}

TEST (XKavrelFirmware, LoadReadsTheWholeFileAndRecordsItsKind)
{
    XTestFolder folder;
    const auto first = olderLineImage ("5020", "00", 1000);
    const auto second = olderLineImage ("4040", "00", 3);
    auto firstFile = kavrelFirmwareWriteFile (folder, "first.img", first);
    auto secondFile = kavrelFirmwareWriteFile (folder, "second.zip", second);

    XKavrelFirmware firmware;
    juce::String message ("untouched");

    ASSERT_TRUE (firmware.XloadFirmwareFile (XFIRMWARE_OSTREVIN_IMAGE, firstFile, message));
    EXPECT_EQ (firmware.firmwareType, XFIRMWARE_OSTREVIN_IMAGE);
    ASSERT_EQ (firmware.firmwareSize, (juce::uint32) first.getSize());
    EXPECT_EQ (juce::MemoryBlock (firmware.firmwareData, firmware.firmwareSize), first);

    // A second load replaces the bytes.
    ASSERT_TRUE (firmware.XloadFirmwareFile (XFIRMWARE_OSTREVIN_ZIP, secondFile, message));
    EXPECT_EQ (firmware.firmwareType, XFIRMWARE_OSTREVIN_ZIP);
    EXPECT_EQ (juce::MemoryBlock (firmware.firmwareData, firmware.firmwareSize), second);
    EXPECT_EQ (message, "untouched");
}

TEST (XKavrelFirmware, LoadRefusesMissingFilesFoldersAndEmptyPaths)
{
    XTestFolder folder;
    folder.file ("sub").createDirectory();

    for (auto file : { folder.file ("missing.img"), folder.file ("sub"), juce::File() })
    {
        XKavrelFirmware firmware;
        juce::String message;

        EXPECT_FALSE (firmware.XloadFirmwareFile (XFIRMWARE_OSTREVIN_IMAGE, file, message));
        EXPECT_EQ (message, "File not found : " + file.getFullPathName());
        EXPECT_EQ (firmware.firmwareType, XFIRMWARE_NONE);
    }
}

TEST (XKavrelFirmware, LoadRefusesAFileLargerThanTheBoundUnreadNamingWhy)
{
    XLogCapture log;
    XTestFolder folder;
    auto file = XwriteSparseFile (folder.file ("large.img"), XKavrelFirmware::C_maxFileBytes + 1);

    XKavrelFirmware firmware;
    juce::String message;

    EXPECT_FALSE (firmware.XloadFirmwareFile (XFIRMWARE_OSTREVIN_IMAGE, file, message));
    EXPECT_EQ (message, "The firmware file is refused: it has 67108865 bytes, more than the 67108864 a firmware file may take");
    EXPECT_EQ (firmware.firmwareData.get(), nullptr);
    EXPECT_EQ (firmware.firmwareType, XFIRMWARE_NONE);
    EXPECT_TRUE (log.contains ("XKavrelFirmware::XloadFirmwareFile: large.img refused: it has 67108865 bytes, more than the 67108864 "
                               "a firmware file may take")) << log.text();
}

TEST (XKavrelFirmware, LoadRefusesAnEmptyFileWithOneLogLine)
{
    XLogCapture log;
    XTestFolder folder;
    auto file = kavrelFirmwareWriteFile (folder, "empty.img", {});

    XKavrelFirmware firmware;
    juce::String message;

    EXPECT_FALSE (firmware.XloadFirmwareFile (XFIRMWARE_OSTREVIN_IMAGE, file, message));
    EXPECT_EQ (message, "Invalid Firmware File Size. Operation Abort.");
    EXPECT_EQ (firmware.firmwareType, XFIRMWARE_NONE);

    const auto lines = juce::StringArray::fromLines (log.text().trimEnd());
    ASSERT_EQ (lines.size(), 1) << log.text();
    EXPECT_TRUE (lines[0].endsWith (" *ERROR  * XKavrelFirmware::XloadFirmwareFile: invalid firmware size for file:empty.img"))
        << lines[0];
}

TEST (XKavrelFirmware, TrailerCheckComparesKindThenBootID)
{
    const struct
    {
        const char* bootText;
        const char* kindText;
        juce::uint16 bootID;
        juce::uint8 kind;
        bool passes;
        juce::String message;
    } cases[] = {
        { "5020", "00",     0x5020, 0, true,  "untouched" },
        { "5020", "00",     0x5021, 0, false, kavrelFirmwareTypeText + "5021->0x5020" },
        { "5020", "01",     0x5020, 0, false, kavrelFirmwareTypeText + "0->0x01" },
        { "5020", "\0\0",   0x5020, 0, true,  "untouched" },
        { "5020", "\0\0",   0x6120, 0, false, kavrelFirmwareTypeText + "6120->0x5020" },
        { "abCD", "00",     0xabcd, 0, true,  "untouched" },
        { "40\0" "0", "00", 0x0040, 0, true,  "untouched" },      // a zero byte ends the text
        { "40\0" "0", "00", 0x4000, 0, false, kavrelFirmwareTypeText + "4000->0x40" },
        { "5020", "1f",     0x5020, 0x1f, true, "untouched" },
    };

    for (auto& c : cases)
    {
        XKavrelFirmware firmware;
        hold (firmware, olderLineImage (c.bootText, c.kindText));
        juce::String message ("untouched");

        EXPECT_EQ (firmware.XvalidateFirmwareData (c.bootID, c.kind, message), c.passes) << c.message;
        EXPECT_EQ (message, c.message);
    }
}

TEST (XKavrelFirmware, ImageTooShortForATrailerIsRefusedAndLogged)
{
    for (auto size : { 0, 3, 5 })
    {
        XLogCapture log;
        XKavrelFirmware firmware;

        if (size > 0)
            hold (firmware, juce::MemoryBlock ("502000", (size_t) size));

        juce::String message;
        EXPECT_FALSE (firmware.XvalidateFirmwareData (0x5020, 0, message));
        EXPECT_EQ (message, kavrelFirmwareTypeText + "5020->0x");
        EXPECT_TRUE (log.contains ("XKavrelFirmware::XvalidateFirmwareData: image of " + juce::String (size)
                                   + " bytes is too short for its trailer"));
    }
}

TEST (XKavrelFirmware, ReplaceBootIDRewritesOnlyTheBootText)
{
    const struct { juce::uint16 bootID; const char* trailer; juce::uint32 high, low; } cases[] = {
        { 0x6121, "612100", 0x61, 0x21 },
        { 0x123,  " 12300", 0x01, 0x23 },
        { 0x7,    "   700", 0x00, 0x07 },
    };

    for (auto& c : cases)
    {
        XKavrelFirmware firmware;
        hold (firmware, olderLineImage ("4040", "00"));
        juce::String message ("untouched");
        ASSERT_TRUE (firmware.XvalidateFirmwareData (0x4040, 0, message));

        firmware.XreplaceFirmwareBootID (c.bootID);

        EXPECT_EQ (trailerOf (firmware, 14), "00A1002C" + juce::String (c.trailer));
        EXPECT_TRUE (firmware.XvalidateFirmwareData (c.bootID, 0, message)) << message;
        EXPECT_EQ (message, "untouched");

        // The USB maintenance commands read the same trailer with their own reader.
        juce::uint32 first = 0, second = 0, high = 0xff, low = 0xff;
        ASSERT_TRUE (XUtility::XgetOstrevinFirmwareInfo (firmware.firmwareData, firmware.firmwareSize, first, second, high, low));
        EXPECT_EQ (first, 0xA1u);
        EXPECT_EQ (second, 0x2Cu);
        EXPECT_EQ (high, c.high);
        EXPECT_EQ (low, c.low);
    }
}

TEST (XKavrelFirmware, ReplaceBootIDLeavesShortImagesAlone)
{
    XKavrelFirmware empty;
    empty.XreplaceFirmwareBootID (0x6121);
    EXPECT_EQ (empty.firmwareData.get(), nullptr);

    XKavrelFirmware firmware;
    const juce::MemoryBlock five ("40400", 5);
    hold (firmware, five);

    firmware.XreplaceFirmwareBootID (0x6121);
    EXPECT_EQ (juce::MemoryBlock (firmware.firmwareData, firmware.firmwareSize), five);
}

TEST (XKavrelFirmware, UserTextsComeFromTheInstalledTextTable)
{
    struct Restore { ~Restore() { XUtility::XsetMessageLookup (nullptr); } } restore;

    XUtility::XsetMessageLookup ([] (int row) -> juce::String
    {
        return row == 450 ? "Datei nicht gefunden : " : juce::String();
    });

    XKavrelFirmware firmware;
    juce::File missing ("/nonexistent/firmware.img");
    juce::String message;

    EXPECT_FALSE (firmware.XloadFirmwareFile (XFIRMWARE_OSTREVIN_IMAGE, missing, message));
    EXPECT_EQ (message, "Datei nicht gefunden : /nonexistent/firmware.img");

    // A row the table leaves empty falls back to English.
    hold (firmware, olderLineImage ("5020", "00"));
    EXPECT_FALSE (firmware.XvalidateFirmwareData (0x5021, 0, message));
    EXPECT_EQ (message, kavrelFirmwareTypeText + "5021->0x5020");
}
