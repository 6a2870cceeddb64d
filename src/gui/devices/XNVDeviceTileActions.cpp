#include "XNVDeviceTileActions.h"

#include <base/core/XLogger.h>
#include <base/core/XOwnedThreads.h>
#include <base/identities/XDeviceFirmwareInfo.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <definitions/devices/XOstrevinDeviceDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <gui/dialogs/common/XAsyncUserSelectionDialog.h>
#include <gui/modal/XMessageBox.h>
#include <gui/modal/XModalDialog.h>
#include <gui/setup/device/XDeviceForceDanteSetupDialog.h>
#include <gui/setup/device/XDeviceSetupDialog.h>
#include <gui/setup/device/XDeviceWithDanteSetupDialog.h>
#include <gui/text/XTextTables.h>
#include <gui/widgets/XFileSelectionBox.h>
#include <proxy/ostrevin/XOstrevinDeviceProxy.h>
#include <proxy/physical/XOstrevinPhysicalDevice.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>


namespace
{
    /** The message row that starts the warning of a recovery file not found. */
    constexpr int C_noRecoveryFileRow = 570;

    XOstrevinDeviceProxy* xNVDeviceTileActionsProxy (XOstrevinPhysicalDevice& device)
    {
        return dynamic_cast<XOstrevinDeviceProxy*> (device.XgetDeviceProxy());
    }

    // Every chooser starts in the shared folder (the home folder at first).
    juce::File xNVDeviceTileActionsStart()
    {
        const auto& folder = XSystemSetting::XgetSettings().lastBrowseFolder;
        return folder.isDirectory() ? folder : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    }

    XNVDeviceTileActions::XRecoveryBootSender& xNVDeviceTileActionsSender()
    {
        static XNVDeviceTileActions::XRecoveryBootSender sender;
        return sender;
    }
}

//==============================================================================
int XNVDeviceTileActions::XgetFirmwareType (XOstrevinDeviceProxy* proxy)
{
    auto* definition = proxy != nullptr ? proxy->XgetDeviceDefinitionCache() : nullptr;

    if (auto* pelmor = dynamic_cast<XPelmorDeviceDefinition*> (definition))
        return (int) pelmor->XgetFirmwareType();

    if (auto* ostrevin = dynamic_cast<XOstrevinDeviceDefinition*> (definition))
        return (int) ostrevin->XgetFirmwareType();

    return 0;
}

bool XNVDeviceTileActions::Xlogin (XOstrevinPhysicalDevice& device)
{
    juce::String password;

    if (! XMessageBox::XgetUserStringInput (XTextTables::XlookupLabel (223), XTextTables::XlookupMessage (40), password, true))
        return false;

    auto* proxy = device.XgetDeviceProxy();

    if (! XOstrevinPhysicalDevice::XloginToDevice (proxy, XOstrevinPhysicalDevice::XpasswordFromEntry (password), false))
    {
        const auto check = XOstrevinPhysicalDevice::XcheckPassword (proxy, password);
        XLogger::Xlog (XLOG_WARNING, juce::String ("XNVDeviceTileActions->Xlogin: login refused: ")
                                         + XOstrevinPhysicalDevice::XdescribePasswordCheck (check));
        XMessageBox::XshowWarningMessage (check == XOstrevinPhysicalDevice::XPASSWORD_NO_DEVICE ? XTextTables::XlookupLabel (255)
                                                                                                 : XTextTables::XlookupMessage (47));
    }

    return true;
}

void XNVDeviceTileActions::Xlogout (XOstrevinPhysicalDevice& device)
{
    if (XMessageBox::XshowOkCancelMessage (XTextTables::XlookupMessage (62)))
        XOstrevinPhysicalDevice::XloginToDevice (device.XgetDeviceProxy(), {}, false);
}

void XNVDeviceTileActions::XclearUserData (XOstrevinPhysicalDevice& device, const juce::String& name)
{
    if (! XMessageBox::XshowOkCancelMessageCancelByDefault (XTextTables::XlookupMessage (73) + name + XTextTables::XlookupMessage (36)))
        return;

    // The box may have outlived the proxy: read it again.
    if (auto* proxy = xNVDeviceTileActionsProxy (device))
        proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_CLEAR_USER_DATA);
}

void XNVDeviceTileActions::Xreboot (XOstrevinPhysicalDevice& device, const juce::String& name)
{
    if (! XMessageBox::XshowOkCancelMessageCancelByDefault (XTextTables::XlookupMessage (31) + name + XTextTables::XlookupMessage (477)
                                                            + XTextTables::XlookupMessage (36)))
        return;

    if (auto* proxy = xNVDeviceTileActionsProxy (device))
        proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_RESET_DEVICE);
}

void XNVDeviceTileActions::XopenSetupDialog (XOstrevinPhysicalDevice& device)
{
    // A Dante interface paired as a Dante device gets its tabs in the
    // device's dialog; one the application cannot see gets the forced Dante
    // network setup.
    juce::Component* dialog = nullptr;

    if (device.XgetDanteAuxProxy() != nullptr)
    {
        auto* withDante = XDeviceWithDanteSetupDialog::XgetInstance();
        withDante->XsetupDevice (&device);
        dialog = withDante;
    }
    else if (XOstrevinPhysicalDevice::XisDanteDefined (device.XgetDeviceProxy()))
    {
        auto* forced = XDeviceForceDanteSetupDialog::XgetInstance();
        forced->XsetupDevice (&device);
        dialog = forced;
    }
    else
    {
        auto* plain = XDeviceSetupDialog::XgetInstance();
        plain->XsetupDevice (&device);
        dialog = plain;
    }

    XModalDialog::XdisplayModalDialog (dialog, XTextTables::XlookupLabel (216), true, true, 0);
}

void XNVDeviceTileActions::XexportDesign (const std::function<bool (juce::File&)>& write)
{
    auto& settings = XSystemSetting::XgetSettings();
    juce::File file;

    if (! XFileSelectionBox::XgetFileChooser().XbrowseForFileToSave (XTextTables::XlookupMessage (135), xNVDeviceTileActionsStart(),
                                                                      "*.sxml", file))
        return;

    settings.lastBrowseFolder = file.getParentDirectory();

    if (write (file))
        XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (137));
    else
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (136));
}

//==============================================================================
bool XNVDeviceTileActions::XofferFirmwareVersions (XModalDialogResultListener& listener, short key, int dialogId)
{
    juce::StringArray rows { XTextTables::XlookupLabel (747) };
    auto* dialog = XAsyncUserSelectionDialog::XgetInstance();

    // The list is a copy taken under the settings' lock: a download finishing
    // meanwhile cannot change the rows under the dialog.
    if (auto versions = key != 0 ? XDeviceFirmwareInfo::XgetFirmwareList (key) : nullptr)
    {
        for (const auto& entry : *versions)
            if (entry != nullptr)
                rows.add (XTextTables::XlookupLabel (381) + entry->firmwareVersion
                          + (entry->cached.load() ? juce::String() : XTextTables::XlookupLabel (748)));

        dialog->XsetOptionList (XTextTables::XlookupLabel (750), rows);
        XModalDialog::XaddDialogResultListener (&listener);
        XModalDialog::XdisplayModalDialog (dialog, XTextTables::XlookupLabel (749), true, false, dialogId);
        return true;
    }

    dialog->XsetOptionList (XTextTables::XlookupLabel (750), rows);
    return false;
}

void XNVDeviceTileActions::XforgetFirmwareVersions()
{
    XAsyncUserSelectionDialog::XgetInstance()->XsetOptionList (XTextTables::XlookupLabel (750), {});
}

bool XNVDeviceTileActions::XbrowseForFirmware (const juce::String& pattern, juce::File& file)
{
    auto& settings = XSystemSetting::XgetSettings();

    if (! XFileSelectionBox::XgetFileChooser().XbrowseForFileToOpen (XTextTables::XlookupMessage (215), xNVDeviceTileActionsStart(),
                                                                      pattern, file))
        return false;

    settings.lastBrowseFolder = file.getParentDirectory();
    return true;
}

bool XNVDeviceTileActions::XchooseFirmwareFile (int result, short key, const juce::String& pattern,
                                                const juce::String& logPrefix, juce::File& file)
{
    const int row = XAsyncUserSelectionDialog::XgetInstance()->selectedIndex;
    bool fromList = false;

    if (result == 0 && key != 0 && row >= 1)
    {
        if (auto versions = XDeviceFirmwareInfo::XgetFirmwareList (key); versions != nullptr && row <= (int) versions->size())
        {
            if (const auto& entry = (*versions)[(size_t) row - 1])
            {
                if (! entry->cached.load())
                {
                    XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (296));
                    return false;
                }

                file = juce::File::isAbsolutePath (entry->cacheFile) ? juce::File (entry->cacheFile) : juce::File();
                fromList = true;
            }
        }
    }

    if (! fromList && ! XbrowseForFirmware (pattern, file))
        return false;

    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
    {
        XLogger::Xlog (XLOG_DEBUG, logPrefix + "Cannot locate firmware file: " + file.getFileName());
        XMessageBox::XshowWarningMessage ("Cannot locate firmware file: " + file.getFullPathName());
        return false;
    }

    return true;
}

void XNVDeviceTileActions::XupgradeFirmware (XOstrevinPhysicalDevice& device, KavrelFirmwareType type,
                                             KavrelPelmorFWUpgradeType kind, juce::File& file)
{
    juce::String error;

    if (! device.XperformDeviceFirmwareUpgrade (type, kind, file, error))
        XMessageBox::XshowWarningMessage (error);
    else if (type == XFIRMWARE_ANDROID_ZIP)
        XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (209));
}

void XNVDeviceTileActions::XrecoverFirmware (XOstrevinPhysicalDevice& device, KavrelFirmwareType kind, const juce::String& logPrefix)
{
    juce::File file;

    if (! XMessageBox::XshowOkCancelMessageCancelByDefault (XTextTables::XlookupMessage (328)) || ! XbrowseForFirmware ("*.xfw", file))
        return;

    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
    {
        XLogger::Xlog (XLOG_DEBUG, logPrefix + "Cannot locate firmware recovery file: " + file.getFileName());
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (C_noRecoveryFileRow) + file.getFullPathName());
        return;
    }

    juce::String error;

    if (! device.XperformDeviceNetworkRecovery (kind, file, error))
        XMessageBox::XshowWarningMessage (error);
}

//==============================================================================
bool XNVDeviceTileActions::XrequestRecoveryBoot (XOstrevinPhysicalDevice& device)
{
    auto* proxy = dynamic_cast<XPelmorDeviceProxy*> (device.XgetDeviceProxy());
    auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;

    if (identity == nullptr)
        return false;

    // The worker owns its copy: the device may go while the exchange waits.
    // Copied under the proxy's lock: its online check writes the identity's
    // hashes on a pool thread.
    auto copy = std::make_shared<XPelmorDeviceID>();
    {
        const juce::ScopedLock sl (proxy->XgetDeviceMutex());
        copy->XcopyFromIDObject (identity, false);
    }

    auto send = xNVDeviceTileActionsSender() ? xNVDeviceTileActionsSender()
                                             : XRecoveryBootSender (proxy->XgetRecoveryBootRequest());

    XOwnedThreads::XbackgroundJobs().Xstart ([copy, send]
    {
        if (! send (*copy))
            XLogger::Xlog (XLOG_DEBUG, "XNVDeviceTileActions::XrequestRecoveryBoot the device did not take the request");
    });

    return true;
}

void XNVDeviceTileActions::XwaitForRecoveryBootRequests()
{
    XOwnedThreads::XbackgroundJobs().XjoinAll();
}

void XNVDeviceTileActions::XsetRecoveryBootSender (XRecoveryBootSender sender)
{
    xNVDeviceTileActionsSender() = std::move (sender);
}
