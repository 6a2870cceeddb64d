// Firmware loads of the wall-plate I/O devices: network package and USB recovery.

#include "XPelmorZNBIODeviceProxy.h"

#include <base/core/XLogger.h>
#include <base/firmware/XPelmorFirmware.h>
#include <base/firmware/XPelmorRecoveryFirmware.h>
#include <network/pelmor/service/XPelmorService.h>

const char* const XPelmorZNBIODeviceProxy::C_frontPanelFirmwarePath = "/root/tmp/board/frontpanel.bin";

bool XPelmorZNBIODeviceProxy::xloadDeviceFirmware (XKavrelFirmware* firmware)
{
    auto* image = dynamic_cast<XPelmorFirmware*> (firmware);

    if (image == nullptr || image->firmwareType != XFIRMWARE_PELMOR)
        return false;

    const juce::String caller ("XPelmorZNBIODeviceProxy::xloadDeviceFirmware: ");
    auto load = xstartBoardFirmwareLoad (caller, *image);

    if (load.device == nullptr)
        return false;

    bool withMain = false, withFront = false;

    if (image->mainBoardVersion.isNotEmpty() && load.mainVersion.isNotEmpty() && image->mainBoardVersion != load.mainVersion)
    {
        if (! xaddMainBoardImage (caller, *image, load.images))
            return false;

        withMain = true;
    }

    if (image->frontPanelVersion.isNotEmpty() && load.frontVersion.isNotEmpty() && image->frontPanelVersion != load.frontVersion)
    {
        if (image->frontPanelData == nullptr || image->frontPanelSize == 0)
        {
            XLogger::Xlog (XLOG_ERROR, caller + "Detected new version of FW but no FW file found! Skipping FP upgrade");
        }
        else
        {
            load.images.push_back ({ C_frontPanelFirmwarePath, image->frontPanelData.get(), image->frontPanelSize,
                                     caller + "Front Panel FW Validation error at positoin :" });
            withFront = true;
        }
    }

    // The device's upgrade types: 1 CPU, 2 with the main board, 4 with the
    // front panel, 6 with both.
    const int upgradeType = withFront ? (withMain ? 6 : 4) : (withMain ? 2 : 1);

    // On success the device runs the upgrade; the flag stays set until it reports back.
    return xloadAndVerifyDeviceImages (load.images, caller + "error loading device firmware!")
        && xsendUpgradeType (caller, load.device, upgradeType);
}

bool XPelmorZNBIODeviceProxy::xloadDeviceUSBFirmware (XKavrelFirmware* firmware)
{
    const juce::String caller ("XPelmorZNBIODeviceProxy::xloadDeviceUSBFirmware: ");
    auto* recovery = dynamic_cast<XPelmorRecoveryFirmware*> (firmware);

    if (recovery == nullptr || recovery->serialPortName.isEmpty())
        return xrefuseUSBDialogue (caller + "Null firmware data or null serial port passed in!", 214);

    const int kind = (int) recovery->recoveryType;

    if (kind < XRECOVERY_VEK_BT_BIOS || kind > XRECOVERY_TARPA_BIOS)
        return xrefuseUSBDialogue (caller + "Invalid recovery type! Operation aborted", 214);

    return xloadWallPlateUSBFirmware (*recovery, (juce::uint16) (0x6117 + kind), caller);
}
