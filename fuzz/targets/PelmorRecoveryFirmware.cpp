// Recovery firmware of the Pelmor family chosen by the user, sent over USB or
// to a device's recovery module.
//
// Input: an option byte, then the file. Option bit 0 repairs the file's CRC so
// that the fuzzer reaches the body; bits 1 to 4 choose the recovery type and
// bits 5 to 7 the firmware kind.
//
// A CPU-board file holds a part 2 of 32 MiB before its parts 3 and 4, so a
// fuzzer's inputs never reach them; their reading is left to the unit tests,
// which build such files whole.

#include "XFuzzTarget.h"
#include "XFuzzFirmware.h"

#include <base/firmware/XPelmorRecoveryFirmware.h>

namespace
{
    void pelmorRecoveryFirmwareTouch (const XPelmorRecoveryFirmware& firmware)
    {
        XfuzzTouchBytes (firmware.part1Data, firmware.part1Size);
        XfuzzTouchBytes (firmware.part2Data, firmware.part2Size);
        XfuzzTouchBytes (firmware.part3Data, firmware.part3Size);
        XfuzzTouchBytes (firmware.part4Data, firmware.part4Size);
        XfuzzTouchBytes (firmware.firmwareData, firmware.firmwareSize);
    }
}

KAVREL_FUZZ_TARGET (PelmorRecoveryFirmware)
{
    XFuzzScope scope;
    XFuzzInput input (data, size);

    const auto options = input.takeByte();
    auto bytes = input.takeRest();

    const auto recoveryType = (KavrelPelmorRecoveryType) ((options >> 1) & 0x0F);
    const auto kind = (KavrelFirmwareType) ((options >> 5) % 6);

    if ((options & 1) != 0 && bytes.getSize() >= 4)
    {
        auto* b = static_cast<std::uint8_t*> (bytes.getData());
        XfuzzPutBigEndian32 (b, XfuzzCRC32 (b + 4, bytes.getSize() - 4));
    }

    const auto file = XFuzzScope::writeDataFile ("recovery.bin", bytes);
    const auto bootID = XPelmorRecoveryFirmware::XValidategetFWFileBootID (file);

    XPelmorRecoveryFirmware::Ptr firmware (new XPelmorRecoveryFirmware (recoveryType));

    if (firmware->XloadDataFromFirmwareFile (kind, file))
    {
        pelmorRecoveryFirmwareTouch (*firmware);
        firmware->XreplaceQuiloFirmwareInfo (bootID);

        if (firmware->XprepareQuorvNetworkRecoveryBuffer())
            pelmorRecoveryFirmwareTouch (*firmware);
    }

    return 0;
}
