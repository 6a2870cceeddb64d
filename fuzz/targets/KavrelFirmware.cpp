// Older-line firmware images (kind 1) chosen by the user for a USB recovery:
// the image is held whole and its text trailer names the device.
//
// Input: one byte of kind, two bytes of boot id, then the file.

#include "XFuzzTarget.h"
#include "XFuzzFirmware.h"

#include <base/firmware/XKavrelFirmware.h>

KAVREL_FUZZ_TARGET (KavrelFirmware)
{
    XFuzzScope scope;
    XFuzzInput input (data, size);

    const auto kind = input.takeByte();
    const auto bootID = input.takeUint16();
    auto file = XFuzzScope::writeDataFile ("firmware.img", input.takeRest());

    XKavrelFirmware::Ptr image (new XKavrelFirmware());
    juce::String message;

    if (image->XloadFirmwareFile (XFIRMWARE_OSTREVIN_IMAGE, file, message))
    {
        XfuzzTouchBytes (image->firmwareData, image->firmwareSize);
        image->XvalidateFirmwareData (bootID, kind, message);
        image->XreplaceFirmwareBootID (bootID);
        XfuzzTouchBytes (image->firmwareData, image->firmwareSize);
    }

    return 0;
}
