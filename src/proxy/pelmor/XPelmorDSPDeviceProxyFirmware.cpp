// Network firmware load of the Pelmor DSP processors: the parts of a package,
// each uploaded and read back, then the upgrade type or the run request.

#include "XPelmorDSPDeviceProxy.h"

#include <base/core/XLogger.h>
#include <base/firmware/XPelmorFirmware.h>
#include <base/utilities/XUtility.h>
#include <network/pelmor/service/XPelmorService.h>

// Turns a firmware package into a list of uploads, each with a device path, bytes, a length and
// its own error text, then hands the list to the shared upload and read-back step. A package that
// is not of the Pelmor kind goes to the base class. The upgrade kind picks the parts, and two
// flags record whether the CPU and main-board parts really joined the list, because the closing
// request to the device depends on them. The buffer checks come before the upload.
const char* const XPelmorDSPDeviceProxy::C_ioFrontPanelFirmwarePath = "/root/tmp/board/io-fp.xfw";
const char* const XPelmorDSPDeviceProxy::C_allIOCardsFirmwarePath = "/root/tmp/board/io.zip";

bool XPelmorDSPDeviceProxy::xloadDeviceFirmware (XKavrelFirmware* firmware)
{
    // The cast yields null for a null pointer as well as for another package class, so the pointer
    // has to be tested before the type field is read.
    auto* image = dynamic_cast<XPelmorFirmware*> (firmware);

    if (image == nullptr || image->firmwareType != XFIRMWARE_PELMOR)
        return XPelmorDeviceProxy::xloadDeviceFirmware (firmware);

    const juce::String caller ("XPelmorDSPDeviceProxy::xloadDeviceFirmware: ");
    auto load = xfirmwareLoadIdentity (caller);
    auto* pelmorID = load.device;

    if (pelmorID == nullptr)
        return false;

    const bool newRequest = XUtility::XcheckDeviceVersion (XPelmorFirmware::C_cpuNewUpgradeVersion, load.version);
    const bool mainAllowed = XPelmorFirmware::XsupportNetworkMainBoardUpgrade (load.bootID, load.mainVersion);
    const int kind = (int) image->upgradeType;
    auto& images = load.images;
    bool withCPU = false, withMain = false;

    auto refuse = [&] (const char* text)
    {
        XLogger::Xlog (XLOG_ERROR, caller + text);
        return false;
    };

    XsetLocalProgressSteps (0);

    if (kind == XPELMOR_UPGRADE_CPU || kind == XPELMOR_UPGRADE_CPU_MAIN)
    {
        if (image->firmwareData == nullptr || image->firmwareSize == 0)
            return refuse ("Invalid CPU firmware buffer size!");

        // The entry is given a raw pointer into the package's buffer, so the package has to stay
        // alive and unchanged until the read-back is done.
        images.push_back ({ XgetDeviceFirmwarePath(), image->firmwareData.get(), image->firmwareSize, caller + "CPU FW Validation error at positoin :" });
        withCPU = true;
    }

    if ((kind == XPELMOR_UPGRADE_XFW || kind == XPELMOR_UPGRADE_CPU_MAIN) && mainAllowed && load.mainVersion != image->mainBoardVersion)
    {
        if (! xaddMainBoardImage (caller, *image, images))
            return false;

        withMain = true;
    }

    if (kind == XPELMOR_UPGRADE_IO_CARDS_ZIP)
    {
        if (image->firmwareData == nullptr || image->firmwareSize == 0)
            return refuse ("Invalid All IO card firmware buffer size!");

        images.push_back ({ C_allIOCardsFirmwarePath, image->firmwareData.get(), image->firmwareSize,
                            caller + "All IO card FW Validation error at positoin :" });
    }

    if (kind == XPELMOR_UPGRADE_FRONT_PANEL_XFW)
    {
        // The front-panel or card ".xfw" is read whole into the package's file buffer.
        const bool whole = image->xfwData != nullptr && image->xfwSize > 0;
        // Pointer and length are picked by the same flag, so the bytes of one buffer are never
        // paired with the size of the other.
        const auto* bytes = whole ? image->xfwData.get() : image->frontPanelData.get();
        const auto length = whole ? image->xfwSize : image->frontPanelSize;

        if (bytes == nullptr || length == 0)
            return refuse ("Invalid Front Panel or IO card firmware buffer size!");

        images.push_back ({ C_ioFrontPanelFirmwarePath, bytes, length, caller + "Front Panel or IO card FW Validation error at positoin :" });
    }

    if (! xloadAndVerifyDeviceImages (images, caller + "error loading device firmware!"))
        return false;

    // The type sent names what was uploaded, not what the package offered: a CPU_MAIN package
    // whose main-board version already matches the device leaves withMain false and is sent as
    // CPU.
    if (newRequest)
        return xsendUpgradeType (caller, pelmorID, withCPU && withMain ? XPELMOR_UPGRADE_CPU_MAIN : withCPU ? XPELMOR_UPGRADE_CPU : kind);

    auto* service = &pelmorService;

    // Devices below the new upgrade version get a plain run request instead of a type, and only
    // when a CPU image went over.
    if (withCPU && (service == nullptr || ! service->XsendDeviceFirmwareUpgradeRunRequest (pelmorID)))
    {
        // Giving up the plan lets the next value read set up its own single step.
        progressPlanOwned = false;
        return refuse ("error sending upgrade Upgrade Run command!");
    }

    // The device installs and restarts; the next current-value read ends the plan.
    return true;
}
