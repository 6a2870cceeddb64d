// Network firmware loads of XPelmorDeviceProxy (upload, byte-exact
// read-back, then the run request) and the wall plates' USB load.

#include "XPelmorDeviceProxy.h"

#include <base/core/XLogger.h>
#include <base/firmware/XPelmorFirmware.h>
#include <base/firmware/XPelmorRecoveryFirmware.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <network/pelmor/service/XPelmorService.h>

const char* const XPelmorDeviceProxy::C_mainBoardFirmwarePath = "/root/tmp/board/mainboard.xfw";

bool XPelmorDeviceProxy::xloadAndVerifyDeviceImages (const std::vector<XDeviceImage>& images, const juce::String& loadFailure)
{
    XsetLocalProgressSteps (2 * (int) images.size());
    progressPlanOwned = true;

    auto fail = [this] (const juce::String& line)
    {
        XLogger::Xlog (XLOG_ERROR, line);
        progressPlanOwned = false;
        return false;
    };

    auto* service = &pelmorService;
    std::vector<juce::HeapBlock<juce::uint8>> readBacks (images.size());

    for (size_t i = 0; i < images.size(); ++i)
    {
        const auto& image = images[i];
        readBacks[i].calloc (juce::jmax<size_t> (1, image.length));

        if (service == nullptr || ! service->XloadDeviceFile (XgetDeviceID(), image.devicePath, image.bytes, image.length)
             || ! service->XreadDeviceFile (XgetDeviceID(), image.devicePath, readBacks[i].get(), image.length))
            return fail (loadFailure);
    }

    for (size_t i = 0; i < images.size(); ++i)
    {
        const auto& image = images[i];

        for (juce::uint32 at = 0; at < image.length; ++at)
        {
            if (image.bytes[at] != readBacks[i][at])
                return fail (image.validationText + juce::String (at) + " value:" + juce::String ((int) image.bytes[at])
                               + " device value:" + juce::String ((int) readBacks[i][at]));
        }
    }

    return true;
}

bool XPelmorDeviceProxy::xsendUpgradeType (const juce::String& caller, XPelmorDeviceID* device, int upgradeType)
{
    auto* service = &pelmorService;

    if (service != nullptr && service->XsendDeviceFirmwareUpgradeSetRequest (device, upgradeType))
        return true;

    XLogger::Xlog (XLOG_ERROR, caller + "error sending upgrade SETSTR command!");
    progressPlanOwned = false;
    return false;
}

XPelmorDeviceProxy::XBoardLoad XPelmorDeviceProxy::xfirmwareLoadIdentity (const juce::String& caller)
{
    XBoardLoad load;
    auto* pelmorID = XgetPelmorDeviceID();
    auto* definition = dynamic_cast<XPelmorDeviceDefinition*> (XgetDeviceDefinitionCache());
    load.bootID = definition != nullptr ? definition->XgetBootID() : (juce::uint16) 0;

    if (pelmorID == nullptr || load.bootID == 0)
    {
        XLogger::Xlog (XLOG_ERROR, caller + "Invalid Device ID object");
        return load;
    }

    const juce::ScopedLock sl (deviceMutex);
    load.version = pelmorID->XgetDeviceVersion();
    load.mainVersion = pelmorID->XextractMainBoardVersionFromVersionString();
    load.frontVersion = pelmorID->XextractFrontPanelVersionFromVersionString();
    load.device = pelmorID;
    return load;
}

XPelmorDeviceProxy::XBoardLoad XPelmorDeviceProxy::xstartBoardFirmwareLoad (const juce::String& caller, XPelmorFirmware& image)
{
    auto load = xfirmwareLoadIdentity (caller);

    if (load.device == nullptr)
        return load;

    XsetLocalProgressSteps (0);

    if (image.firmwareData == nullptr || image.firmwareSize == 0)
    {
        XLogger::Xlog (XLOG_ERROR, caller + "Invalid CPU firmware buffer size!");
        load.device = nullptr;
        return load;
    }

    load.images = { { XgetDeviceFirmwarePath(), image.firmwareData.get(), image.firmwareSize, caller + "CPU FW Validation error at positoin :" } };
    return load;
}

bool XPelmorDeviceProxy::xaddMainBoardImage (const juce::String& caller, XPelmorFirmware& image,
                                             std::vector<XDeviceImage>& images)
{
    if (image.mainBoardData == nullptr || image.mainBoardSize == 0)
    {
        XLogger::Xlog (XLOG_ERROR, caller + "Invalid main board firmware buffer size!");
        return false;
    }

    images.push_back ({ C_mainBoardFirmwarePath, image.mainBoardData.get(), image.mainBoardSize,
                        caller + "Main board Validation error at positoin :" });
    return true;
}

bool XPelmorDeviceProxy::xloadDeviceFirmware (XKavrelFirmware* firmware)
{
    const juce::String caller ("XPelmorDeviceProxy::xloadDeviceFirmware: ");

    auto refuse = [&] (const char* text)
    {
        XLogger::Xlog (XLOG_ERROR, caller + text);
        return false;
    };

    if (firmware == nullptr)
        return refuse ("Null firmware data passed in!");

    if (firmware->firmwareType != XFIRMWARE_ANDROID_ZIP && firmware->firmwareType != XFIRMWARE_PELMOR)
        return refuse ("Invalid firmware type.");

    if (XgetPelmorDeviceID() == nullptr)
        return refuse ("Invalid Device ID object");

    if (firmware->firmwareSize == 0 || firmware->firmwareData == nullptr)
        return refuse ("Invalid buffer size!");

    if (! xloadAndVerifyDeviceImages ({ { XgetDeviceFirmwarePath(), firmware->firmwareData.get(), firmware->firmwareSize,
                                          caller + "Validation error at positoin :" } },
                                      caller + "error loading device firmware!"))
        return false;

    auto* service = &pelmorService;

    if (service == nullptr || ! service->XsendDeviceFirmwareUpgradeRunRequest (XgetDeviceID()))
    {
        progressPlanOwned = false;
        return refuse ("error sending upgrade run command!");
    }

    progressPlanOwned = false;
    XsendActionLetter (XPROXY_ACTION_VERSION_CHANGED);
    return true;
}

//==============================================================================
bool XPelmorDeviceProxy::xloadWallPlateUSBFirmware (XPelmorRecoveryFirmware& recovery, juce::uint16 bootID, const juce::String& caller)
{
    if (recovery.part1Data == nullptr || recovery.part1Size < XPelmorRecoveryFirmware::C_quiloBootIDOffset + 2)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorRecoveryFirmware::XreplaceQuiloFirmwareInfo: Invalid data buffer : BootID segment not exists");
        return xrefuseUSBDialogue (caller + "Error replacing data to FW file!", 298);
    }

    // Only an image made for no model in particular takes this board's boot
    // ID; one made for another model would be written into the wrong board.
    const auto* field = recovery.part1Data.get() + XPelmorRecoveryFirmware::C_quiloBootIDOffset;
    const auto carried = (juce::uint16) (field[0] | (field[1] << 8));

    if (carried != C_genericRecoveryBootID && carried != bootID)
        return xrefuseUSBDialogue (caller + "the image carries boot ID 0x" + juce::String::toHexString ((int) carried)
                                     + ", not 0x" + juce::String::toHexString ((int) bootID), 298);

    if (! recovery.XreplaceQuiloFirmwareInfo (bootID))
        return xrefuseUSBDialogue (caller + "Error replacing data to FW file!", 298);

    // The load that runs keeps its status, flags and letters.
    if (! xclaimUSBUpgrade())
    {
        XLogger::Xlog (XLOG_ERROR, caller + "Loading already in progress! Abort!");
        return false;
    }

    bool result = false;

    if (XgetPelmorDeviceID() == nullptr)
    {
        xrefuseUSBDialogue (caller + "Invalid Device ID object", 214);
    }
    else
    {
        xsetUpgradingFlag (true);
        XsendActionLetter (XPROXY_ACTION_VERSION_CHANGED);
        result = xprocessQuiloUSBFirmwareUpgrade (recovery.serialPortName, recovery.part1Data.get(), recovery.part1Size, false, false);
        xsetUpgradingFlag (false);
    }

    XsetUSBUpgradeRunning (false);
    XsendActionLetter (XPROXY_ACTION_VERSION_CHANGED);
    return result;
}
