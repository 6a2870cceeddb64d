// Network-upgrade firmware of the Pelmor family chosen by the user: a zip of
// one Pelmor image, a package of CPU, main-board and front-panel parts, an
// ".xfw" file or a plain zip.
//
// Input: an option byte, a byte choosing the device's boot id, then the file.
// With option bit 0 the rest is a bare Pelmor image that the target zips
// itself, after repairing its CRC (bit 1) and its length field (bit 2), so
// that the fuzzer reaches the checks behind them.

#include "XFuzzTarget.h"
#include "XFuzzFirmware.h"

#include <base/firmware/XPelmorFirmware.h>

namespace
{
    const juce::uint16 bootIDs[] = { 0x5020, 0x5021, 0x6120, 0x6121, 0x6122, 0x6123, 0x6124, 0x6024, 0x3022, 0x4040 };

    juce::MemoryBlock zipOfOneImage (juce::MemoryBlock image, bool fixCRC, bool fixLength)
    {
        auto* bytes = static_cast<std::uint8_t*> (image.getData());

        if (fixLength && image.getSize() >= 8)
            XfuzzPutBigEndian32 (bytes + 4, (std::uint32_t) (image.getSize() - 8));

        if (fixCRC && image.getSize() >= 4)
            XfuzzPutBigEndian32 (bytes, XfuzzCRC32 (bytes + 4, image.getSize() - 4));

        // The stream reads image in place; image outlives the builder.
        juce::MemoryOutputStream out;

        {
            juce::ZipFile::Builder builder;
            builder.addEntry (new juce::MemoryInputStream (image.getData(), image.getSize(), false), 0,
                              "pelmor_unified_v1.0.bin", juce::Time (2024, 0, 1, 0, 0));
            builder.writeToStream (out, nullptr);
        }

        return out.getMemoryBlock();
    }

    void pelmorFirmwareTouch (const XPelmorFirmware& firmware)
    {
        XfuzzTouchBytes (firmware.firmwareData, firmware.firmwareSize);
        XfuzzTouchBytes (firmware.firmwareImage.getData(), firmware.firmwareImage.getSize());
        XfuzzTouchBytes (firmware.mainBoardData, firmware.mainBoardSize);
        XfuzzTouchBytes (firmware.frontPanelData, firmware.frontPanelSize);
        XfuzzTouchBytes (firmware.xfwData, firmware.xfwSize);
    }
}

KAVREL_FUZZ_TARGET (PelmorFirmware)
{
    XFuzzScope scope;
    XFuzzInput input (data, size);

    const auto options = input.takeByte();
    const auto bootID = bootIDs[input.takeByte() % juce::numElementsInArray (bootIDs)];
    auto bytes = input.takeRest();

    if ((options & 1) != 0)
        bytes = zipOfOneImage (bytes, (options & 2) != 0, (options & 4) != 0);

    auto file = XFuzzScope::writeDataFile ("firmware.zip", bytes);
    juce::String message;

    {
        XPelmorFirmware::Ptr single (new XPelmorFirmware());

        if (single->XloadFirmwareFile (XFIRMWARE_PELMOR, file, message))
            single->XvalidateFirmwareData (bootID, 0, message);

        pelmorFirmwareTouch (*single);
    }

    {
        XPelmorFirmware::Ptr package (new XPelmorFirmware());

        if (package->XisFirmwareIncludeCPUAndMain (bootID, file, message)
             && package->XloadFirmwareIncludeCPUAndMain (bootID, XFIRMWARE_PELMOR, XPELMOR_UPGRADE_CPU_MAIN, file, message))
            package->XvalidateFirmwareData (bootID, 0, message);

        XPelmorFirmware::XsupportNetworkMainBoardUpgrade (bootID, package->mainBoardVersion);
        pelmorFirmwareTouch (*package);
    }

    {
        XPelmorFirmware::Ptr whole (new XPelmorFirmware());
        whole->XloadXFWFirmwareFile (XPELMOR_UPGRADE_XFW, file, message);
        whole->XloadDataFromPlainZipFirmwareFile (XFIRMWARE_PELMOR, file, XPELMOR_UPGRADE_IO_CARDS_ZIP, message);
        pelmorFirmwareTouch (*whole);
    }

    return 0;
}
