#include "XDravoDeviceProxy.h"

#include <base/core/XLogger.h>
#include <base/firmware/XPelmorFirmware.h>
#include <base/firmware/XPelmorRecoveryFirmware.h>
#include <network/pelmor/service/XPelmorService.h>

XZNBQuiloDeviceProxy::XZNBQuiloDeviceProxy (XDeviceID* deviceIdentity)
    : XDravoDeviceProxy (deviceIdentity)
{
    xsetDeviceFirmwarePath ("/root/tmp/Firmware.zip");
}

bool XZNBQuiloDeviceProxy::xloadDeviceFirmware (XKavrelFirmware* firmware)
{
    auto* image = dynamic_cast<XPelmorFirmware*> (firmware);

    if (image == nullptr || image->firmwareType != XFIRMWARE_PELMOR)
        return XPelmorDeviceProxy::xloadDeviceFirmware (firmware);

    const juce::String caller ("XZNBQuiloDeviceProxy::xloadDeviceFirmware: ");
    auto load = xstartBoardFirmwareLoad (caller, *image);

    if (load.device == nullptr)
        return false;

    const bool withMainBoard = load.mainVersion != image->mainBoardVersion;

    if (withMainBoard && ! xaddMainBoardImage (caller, *image, load.images))
        return false;

    if (! xloadAndVerifyDeviceImages (load.images, caller + "error loading device firmware!"))
        return false;

    if (! xsendUpgradeType (caller, load.device, withMainBoard ? 2 : 1))
        return false;

    // The plate now runs the upgrade; the flag stays set until it reports back.
    return true;
}

bool XZNBQuiloDeviceProxy::xloadDeviceUSBFirmware (XKavrelFirmware* firmware)
{
    auto* recovery = dynamic_cast<XPelmorRecoveryFirmware*> (firmware);

    if (recovery == nullptr || recovery->serialPortName.isEmpty())
        return xrefuseUSBDialogue ("XZNBQuiloDeviceProxy::xloadDeviceUSBFirmware: Null firmware data or null serial port passed in!", 214);

    return xloadWallPlateUSBFirmware (*recovery, C_quiloBootID, "XZNBQuiloDeviceProxy::xloadDeviceUSBFirmware: ");
}
