#include "XNVOstrevinDeviceGUIComponent.h"

#include <base/core/XLogger.h>
#include <base/core/XObjectFactory.h>
#include <base/identities/XDeviceFirmwareInfo.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <definitions/devices/XOstrevinDeviceDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <gui/dialogs/XAsyncUserSelectionDialog.h>
#include <gui/dialogs/XConsoleDeviceUSBUpgradeDialog.h>
#include <gui/modal/XMessageBox.h>
#include <gui/widgets/XFileSelectionBox.h>
#include <network/serial/XSerialPort.h>
#include <gui/modal/XModalDialog.h>
#include <gui/setup/XDeviceForceDanteSetupDialog.h>
#include <gui/setup/XDeviceSetupDialog.h>
#include <gui/setup/XDeviceWithDanteSetupDialog.h>
#include <gui/text/XTextTables.h>
#include <gui/text/XTooltips.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/XOstrevinDeviceProxy.h>
#include <proxy/XOstrevinPhysicalDevice.h>

namespace
{
    XBaseObject* xNVOstrevinDeviceGUIComponentMake (const void* extra)
    {
        auto* model = static_cast<XBaseObject*> (const_cast<void*> (extra));
        return new XNVOstrevinDeviceGUIComponent (dynamic_cast<XComponent*> (model));
    }

    const char* const xNVOstrevinDeviceGUIComponentActionLog = "XNVOstrevinDeviceGUIComponent->XperformPopupAction ID pressed : ";
}

//==============================================================================
XNVOstrevinDeviceGUIComponent::XNVOstrevinDeviceGUIComponent (XComponent* m) : XNVDeviceGUIComponent (m)
{
}

XNVOstrevinDeviceGUIComponent::~XNVOstrevinDeviceGUIComponent()
{
    XModalDialog::C_callbackListener.remove (this);
}

int XNVOstrevinDeviceGUIComponent::xgetFirmwareType() const
{
    auto* proxy = xgetOstrevinProxy();
    auto* definition = proxy != nullptr ? proxy->XgetDeviceDefinitionCache() : nullptr;

    if (auto* pelmor = dynamic_cast<XPelmorDeviceDefinition*> (definition))
        return (int) pelmor->XgetFirmwareType();

    if (auto* ostrevin = dynamic_cast<XOstrevinDeviceDefinition*> (definition))
        return (int) ostrevin->XgetFirmwareType();

    return 0;
}

juce::uint16 XNVOstrevinDeviceGUIComponent::xgetBootID() const
{
    auto* proxy = xgetOstrevinProxy();
    auto* definition = proxy != nullptr ? proxy->XgetDeviceDefinitionCache() : nullptr;

    if (auto* pelmor = dynamic_cast<XPelmorDeviceDefinition*> (definition))
        return pelmor->XgetBootID();

    if (auto* ostrevin = dynamic_cast<XOstrevinDeviceDefinition*> (definition))
        return ostrevin->XgetBootID();

    return 0;
}

void XNVOstrevinDeviceGUIComponent::XregisterClass()
{
    // The processors of both lines derive their tiles from this one; until
    // their own classes come they get its menu (and the configuration button
    // of their kind).
    for (auto* name : { "XNVOstrevinDeviceGUIComponent", "XNVOstrevinDSPDeviceGUIComponent", "XNVOstrevinMiniDeviceGUIComponent",
                        "XNVOstrevinTouchDeviceGUIComponent", "XNVOstrevinPCDeviceGUIComponent", "XNVOstrevinSMDeviceGUIComponent",
                        "XNVPelmorDSPDeviceGUIComponent" })
        XObjectFactory::XgetInstance().XregisterClass (name, &xNVOstrevinDeviceGUIComponentMake);
}

XOstrevinPhysicalDevice* XNVOstrevinDeviceGUIComponent::xgetOstrevinDevice() const
{
    return dynamic_cast<XOstrevinPhysicalDevice*> (model);
}

XOstrevinDeviceProxy* XNVOstrevinDeviceGUIComponent::xgetOstrevinProxy() const
{
    auto* device = xgetOstrevinDevice();
    return device != nullptr ? dynamic_cast<XOstrevinDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;
}

juce::String XNVOstrevinDeviceGUIComponent::xgetDeviceName() const
{
    auto* device = XgetPhysicalDevice();
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;
    return identity != nullptr ? identity->deviceName : juce::String();
}

//==============================================================================
void XNVOstrevinDeviceGUIComponent::XobtainDataFromModel()
{
    if (xgetOstrevinDevice() != nullptr)
    {
        auto* proxy = xgetOstrevinProxy();
        firmwareUpgrading = proxy != nullptr && proxy->XisFirmwareUpgrading();
    }

    XNVDeviceGUIComponent::XobtainDataFromModel();
}

bool XNVOstrevinDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu == nullptr)
        return false;

    auto* device = XgetPhysicalDevice();
    auto* anyProxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;

    auto tx = [] (int label) { return XTextTables::XlookupLabel (label); };

    if (anyProxy == nullptr)
    {
        menu->addItem (XMENU_SETUP, tx (29), true);
        menu->addSeparator();
        return XNVDeviceGUIComponent::XpreparePopup (menu);
    }

    auto* proxy = xgetOstrevinProxy();
    auto flag = [this] (const char* name) { return XhasModelFlag (name); };

    const bool online = anyProxy->XisDeviceOnline();
    const bool password = proxy != nullptr && proxy->XisDeviceHasPassword();
    const bool loggedIn = proxy != nullptr && proxy->XisDevicePasswordValid();
    auto* identity = anyProxy->XgetDeviceID();
    const juce::uint32 status = identity != nullptr ? identity->deviceStatusFlag : 0;
    const juce::uint32 local = identity != nullptr ? identity->deviceLocalStatusFlag : 0;
    const bool flashing = (status & XSTATUS_FLASHING) != 0;
    const bool muted = (status & XSTATUS_MUTED) != 0;

    if (password)
    {
        menu->addItem (XMENU_LOGIN, tx (27), online && ! loggedIn);
        menu->addItem (XMENU_LOGOUT, tx (28), online && loggedIn);
        menu->addSeparator();
    }

    menu->addItem (XMENU_SETUP, tx (29), true);
    menu->addSeparator();

    if (flag ("MUTE"))
    {
        menu->addItem (XMENU_MUTE, tx (31), online && ! muted);
        menu->addItem (XMENU_UNMUTE, tx (32), online && muted);
        menu->addSeparator();
    }

    if (flag ("FLASH"))
    {
        menu->addItem (XMENU_FLASH, tx (33), online && ! flashing);
        menu->addItem (XMENU_STOP_FLASH, tx (34), online && flashing);
        menu->addSeparator();
    }

    if (flag ("CLEAR_DATA"))
        menu->addItem (XMENU_CLEAR_DATA, tx (36), online);

    if (flag ("CHECK_CLOCK") && (local & 0x2) != 0)
        menu->addItem (XMENU_SYNC_CLOCK, tx (684), online);

    if (flag ("FWUPGRADE"))
    {
        menu->addSeparator();
        menu->addItem (XMENU_FIRMWARE, tx (30), online);
    }

    if (flag ("FPFWUPGRADE"))
        menu->addItem (XMENU_FRONT_PANEL_FW, "Front Panel BIOS Upgrade", online);

    if (flag ("IOFWUPGRADE"))
    {
        menu->addItem (XMENU_IO_CARDS_ALL, tx (985), online);
        menu->addItem (XMENU_IO_CARD_SINGLE, tx (986), online);
    }

    auto* pelmorIdentity = dynamic_cast<XPelmorDeviceID*> (identity);

    if (flag ("QUORV_RECOVERY") && pelmorIdentity != nullptr && pelmorIdentity->deviceQuorvRecovery
         && XSystemSetting::XgetSettings().advanceManagement)
    {
        menu->addSeparator();
        menu->addItem (XMENU_RECOVERY_BOOT, tx (765), online);
    }

    if (flag ("FWUPGRADE") && ! online && xgetFirmwareType() == XFIRMWARE_OSTREVIN_IMAGE)
        menu->addItem (XMENU_USB_RECOVERY, tx (678), true);

    if (flag ("CLEAR_DATA") || flag ("FWUPGRADE"))
        menu->addSeparator();

    if (online && anyProxy->XgetReadyStatus() == 2)
    {
        menu->addItem (XMENU_RESYNC, tx (783), true);
        menu->addSeparator();
    }

    if (anyProxy->XisWanBasedDevice())
    {
        menu->addItem (XMENU_RECONNECT_WAN, tx (931), ! online);
        menu->addSeparator();
    }

    if (flag ("REMOTE_RST"))
    {
        menu->addItem (XMENU_REBOOT, tx (37), online);
        menu->addSeparator();
    }

    return XNVDeviceGUIComponent::XpreparePopup (menu);
}

void XNVOstrevinDeviceGUIComponent::XperformPopupAction (int id)
{
    if (id == XMENU_EXPORT_DESIGN || id == XMENU_REBOOT)
        XLogger::Xlog (XLOG_DEBUG, xNVOstrevinDeviceGUIComponentActionLog + juce::String (id));

    if (id == XMENU_EXPORT_DESIGN || id == XMENU_DELETE || id == 0)
    {
        XNVDeviceGUIComponent::XperformPopupAction (id);
        return;
    }

    auto* device = xgetOstrevinDevice();

    if (device == nullptr)
        return;

    auto* proxy = xgetOstrevinProxy();
    const auto name = xgetDeviceName();

    switch (id)
    {
        case XMENU_LOGIN:
        {
            juce::String password;

            if (! XMessageBox::XgetUserStringInput (XTextTables::XlookupLabel (223), XTextTables::XlookupMessage (40), password, true))
                break;

            // Devices keep and compare their passwords in upper case.
            if (! XOstrevinPhysicalDevice::XloginToDevice (device->XgetDeviceProxy(), password.toUpperCase(), false))
                XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (47));

            xupdateUIButtonState();
            repaint();
            break;
        }

        case XMENU_LOGOUT:
            if (XMessageBox::XshowOkCancelMessage (XTextTables::XlookupMessage (62)))
                XOstrevinPhysicalDevice::XloginToDevice (device->XgetDeviceProxy(), {}, false);

            xupdateUIButtonState();
            repaint();
            break;

        case XMENU_SETUP:
        {
            // A Dante interface paired as a Dante device gets its tabs in the
            // device's dialog; one the application cannot see gets the forced
            // Dante network setup.
            juce::Component* dialog = nullptr;

            if (device->XgetDanteAuxProxy() != nullptr)
            {
                auto* withDante = XDeviceWithDanteSetupDialog::XgetInstance();
                withDante->XsetupDevice (device);
                dialog = withDante;
            }
            else if (XOstrevinPhysicalDevice::XisDanteDefined (device->XgetDeviceProxy()))
            {
                auto* forced = XDeviceForceDanteSetupDialog::XgetInstance();
                forced->XsetupDevice (device);
                dialog = forced;
            }
            else
            {
                auto* plain = XDeviceSetupDialog::XgetInstance();
                plain->XsetupDevice (device);
                dialog = plain;
            }

            XModalDialog::XdisplayModalDialog (dialog, XTextTables::XlookupLabel (216), true, true, 0);
            break;
        }

        case XMENU_FIRMWARE:
            xstartFirmwareUpdate();
            break;

        case XMENU_USB_RECOVERY:
            xstartUSBRecovery();
            break;

        case XMENU_FLASH:
        case XMENU_STOP_FLASH:
            if (proxy != nullptr)
                proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_FLASH_PANEL, juce::var (id == XMENU_FLASH));
            break;

        case XMENU_CLEAR_DATA:
            if (XMessageBox::XshowOkCancelMessage (XTextTables::XlookupMessage (73) + name + XTextTables::XlookupMessage (36))
                 && proxy != nullptr)
                proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_CLEAR_USER_DATA);
            break;

        case XMENU_REBOOT:
            if (XMessageBox::XshowOkCancelMessage (XTextTables::XlookupMessage (31) + name + XTextTables::XlookupMessage (477)
                                                   + XTextTables::XlookupMessage (36))
                 && proxy != nullptr)
                proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_RESET_DEVICE);
            break;

        case XMENU_SYNC_CLOCK:
        {
            auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;

            if (identity == nullptr || (identity->deviceLocalStatusFlag & 0x2) == 0)
                break;

            if (! XMessageBox::XshowOkCancelMessage (XTextTables::XlookupMessage (397) + name + " -> "
                                                     + XUtility::XformatTime (juce::Time::getCurrentTime())
                                                     + XTextTables::XlookupMessage (398)))
                break;

            // The box may have outlived the proxy; read it again.
            if (auto* again = xgetOstrevinProxy())
                XOstrevinPhysicalDevice::XsynchroniseDeviceClockAndReset (again);
            break;
        }

        case XMENU_RESYNC:
            if (auto* any = device->XgetDeviceProxy())
                any->XsetProxyOnlineStatus (false);
            break;

        case XMENU_RECONNECT_WAN:
            device->XreconnectWanDevice();
            break;

        default:
            XNVDeviceGUIComponent::XperformPopupAction (id);
            break;
    }
}

void XNVOstrevinDeviceGUIComponent::xupdateUIButtonState()
{
    if (xgetOstrevinDevice() == nullptr)
        return;

    auto* proxy = xgetOstrevinProxy();

    if (proxy == nullptr || ! proxy->XisDeviceHasPassword())
        setTooltip ({});
    else
        setTooltip (XTooltips::XgetText (proxy->XisDevicePasswordValid() ? 32 : 26));
}

void XNVOstrevinDeviceGUIComponent::paint (juce::Graphics& g)
{
    XNVDeviceGUIComponent::paint (g);

    const int w = getWidth(), h = getHeight();
    auto* proxy = xgetOstrevinProxy();

    if (proxy != nullptr && proxy->XisDeviceHasPassword())
    {
        if (proxy->XisDevicePasswordValid())
        {
            if (XGUIConstant::C_unlockImageData.isValid())
                g.drawImageAt (XGUIConstant::C_unlockImageData, w - XGUIConstant::C_unlockImageWidth - 5,
                               h - XGUIConstant::C_unlockImageHeight - 30);
        }
        else if (XGUIConstant::C_lockImageData.isValid())
        {
            g.drawImageAt (XGUIConstant::C_lockImageData, w - XGUIConstant::C_lockImageWidth - 5,
                           h - XGUIConstant::C_lockImageHeight - 35);
        }
    }

    if (firmwareUpgrading)
    {
        g.fillAll (juce::Colours::white.withAlpha ((juce::uint8) 0xB2));
        g.setColour (juce::Colours::red);
        g.setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));
        g.drawFittedText (XTextTables::XlookupLabel (624), getLocalBounds(), juce::Justification::centred, 10);
    }
}

//==============================================================================
void XNVOstrevinDeviceGUIComponent::xupdateDeviceLocalStatusFlag (unsigned int word)
{
    if (word == lastLocalStatusWord)
        return;

    XNVDeviceGUIComponent::xupdateDeviceLocalStatusFlag (word);
    auto* device = xgetOstrevinDevice();

    if (device == nullptr)
        return;

    using C = XGUIConstant;

    if (xgetOstrevinProxy() != nullptr && device->XgetModelFlag ("CHECK_CLOCK"))
    {
        const bool clockError = (word & 0x2) != 0;
        xshowIcon (XICON_CLOCK_ERROR, clockError, C::C_deviceClockErrorImageData, XTooltips::XgetText (31));
        xshowIcon (XICON_CLOCK_OK, ! clockError, C::C_deviceClockOKImageData, XTooltips::XgetText (30));
    }

    xshowIcon (XICON_FW_OUTDATED, (word & 0x4) != 0, C::C_warningIconImageData, XTooltips::XgetText (24));
    xshowIcon (XICON_FW_INCOMPATIBLE, (word & 0x8) != 0, C::C_errorIconImageData, XTooltips::XgetText (25));
    resized();
}

void XNVOstrevinDeviceGUIComponent::XmodalDialogResultCallback (int dialogId, int result)
{
    XModalDialog::C_callbackListener.remove (this);

    // Only Ok goes on: a dismissed window (-1) is a Cancel.
    if (dialogId == 1 && result == 0)
        xcontinueUSBRecovery();
    else if (dialogId == 3 && result == 0)
        xcontinueFirmwareUpdate (result);
}

void XNVOstrevinDeviceGUIComponent::xstartFirmwareUpdate()
{
    if (xgetOstrevinDevice() == nullptr || ! XMessageBox::XshowOkCancelMessage (XTextTables::XlookupMessage (207)))
        return;

    juce::StringArray rows { XTextTables::XlookupLabel (747) };
    firmwareListKey = (short) xgetBootID();
    auto* dialog = XAsyncUserSelectionDialog::XgetInstance();

    if (firmwareListKey != 0)
    {
        if (auto versions = XDeviceFirmwareInfo::XgetFirmwareList (firmwareListKey))
        {
            for (const auto& entry : *versions)
                rows.add (XTextTables::XlookupLabel (381) + entry->firmwareVersion
                          + (entry->cached.load() ? juce::String() : XTextTables::XlookupLabel (748)));

            dialog->XsetOptionList (XTextTables::XlookupLabel (750), rows);
            XModalDialog::XaddDialogResultListener (this);
            XModalDialog::XdisplayModalDialog (dialog, XTextTables::XlookupLabel (749), true, false, 3);
            return;
        }
    }

    dialog->XsetOptionList (XTextTables::XlookupLabel (750), rows);
    XmodalDialogResultCallback (3, 0);
}

void XNVOstrevinDeviceGUIComponent::xcontinueFirmwareUpdate (int result)
{
    auto* device = xgetOstrevinDevice();

    if (device == nullptr)
        return;

    const int type = xgetFirmwareType();
    const char* const prefix = "XNVOstrevinDeviceGUIComponent->XmodalDialogResultCallback ";

    if (type == XFIRMWARE_NONE || type == XFIRMWARE_PELMOR || type > XFIRMWARE_PELMOR)
    {
        XLogger::Xlog (XLOG_DEBUG, juce::String (prefix) + (type == XFIRMWARE_NONE ? "FW Type NONE. Skip operation"
                                                            : type == XFIRMWARE_PELMOR ? "Invalid firmware type. Skip operation"
                                                            : "Unknow fw type : " + juce::String (type)));
        return;
    }

    const juce::String pattern = type == XFIRMWARE_OSTREVIN_IMAGE ? "*.img" : "*.zip";
    const int row = XAsyncUserSelectionDialog::XgetInstance()->selectedIndex;
    juce::File file;
    bool fromList = false;

    if (result == 0 && firmwareListKey != 0 && row >= 1)
    {
        if (auto versions = XDeviceFirmwareInfo::XgetFirmwareList (firmwareListKey); versions != nullptr && row <= (int) versions->size())
        {
            const auto& entry = (*versions)[(size_t) row - 1];

            if (! entry->cached.load())
            {
                XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (296));
                return;
            }

            file = juce::File (entry->cacheFile);
            fromList = true;
        }
    }

    if (! fromList)
    {
        auto& settings = XSystemSetting::XgetSettings();
        const auto start = settings.lastBrowseFolder.isDirectory() ? settings.lastBrowseFolder
                                                                   : juce::File::getSpecialLocation (juce::File::userHomeDirectory);

        if (! XFileSelectionBox::XgetFileChooser().XbrowseForFileToOpen (XTextTables::XlookupMessage (215), start, pattern, file))
            return;

        settings.lastBrowseFolder = file.getParentDirectory();
    }

    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
    {
        XLogger::Xlog (XLOG_DEBUG, juce::String (prefix) + "Cannot locate firmware file: " + file.getFileName());
        XMessageBox::XshowWarningMessage ("Cannot locate firmware file: " + file.getFullPathName());
        return;
    }

    // The chooser may have run a modal loop: read the device again.
    device = xgetOstrevinDevice();
    juce::String error;

    if (device == nullptr)
        return;

    if (device->XperformDeviceFirmwareUpgrade ((KavrelFirmwareType) type, XPELMOR_UPGRADE_CPU, file, error))
    {
        if (type == XFIRMWARE_ANDROID_ZIP)
            XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (209));
    }
    else
    {
        XMessageBox::XshowWarningMessage (error);
    }
}

void XNVOstrevinDeviceGUIComponent::xstartUSBRecovery()
{
    if (xgetOstrevinDevice() == nullptr || xgetOstrevinProxy() == nullptr || xgetFirmwareType() != XFIRMWARE_OSTREVIN_IMAGE)
        return;

    if (! XMessageBox::XshowOkCancelMessage (XTextTables::XlookupMessage (244))
         || ! XMessageBox::XshowOkCancelMessage (XTextTables::XlookupMessage (215)))
        return;

    auto& settings = XSystemSetting::XgetSettings();
    const auto start = settings.lastBrowseFolder.isDirectory() ? settings.lastBrowseFolder
                                                               : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    juce::File file;

    if (! XFileSelectionBox::XgetFileChooser().XbrowseForFileToOpen (XTextTables::XlookupMessage (215), start, "*.img", file))
        return;

    settings.lastBrowseFolder = file.getParentDirectory();
    recoveryFirmwarePath = file.getFullPathName();

    const auto ports = XSerialPort::getSerialPortPaths();

    if (ports.size() == 0)
    {
        // Nothing to choose from: say so rather than offer an empty list.
        XMessageBox::XshowWarningMessage ("No serial port found. Connect the device to this computer's USB port and retry.");
        return;
    }

    XAsyncUserSelectionDialog::XgetInstance()->XsetOptionList (XTextTables::XlookupMessage (245), ports.getAllKeys());
    XModalDialog::XaddDialogResultListener (this);
    XModalDialog::XdisplayModalDialog (XAsyncUserSelectionDialog::XgetInstance(), XTextTables::XlookupLabel (679), true, false, 1);
}

void XNVOstrevinDeviceGUIComponent::xcontinueUSBRecovery()
{
    auto* device = xgetOstrevinDevice();

    if (device == nullptr)
        return;

    const int row = XAsyncUserSelectionDialog::XgetInstance()->selectedIndex;
    const auto ports = XSerialPort::getSerialPortPaths();
    const auto port = row >= 0 && row < ports.size() ? ports.getAllValues()[row] : juce::String();
    juce::File file (recoveryFirmwarePath.isNotEmpty() && juce::File::isAbsolutePath (recoveryFirmwarePath)
                         ? juce::File (recoveryFirmwarePath) : juce::File());

    if (recoveryFirmwarePath.isEmpty() || ! file.existsAsFile())
    {
        XLogger::Xlog (XLOG_DEBUG, "XNVOstrevinDeviceGUIComponent->XmodalDialogResultCallback Cannot locate firmware file: "
                                       + recoveryFirmwarePath);
        XMessageBox::XshowWarningMessage ("Cannot locate firmware file: " + recoveryFirmwarePath);
        return;
    }

    juce::String error;

    if (device->XperformDeviceUSBFirmwareRecovery (XRECOVERY_OSTREVIN_FIRMWARE, port, file, error))
    {
        auto* progress = XConsoleDeviceUSBUpgradeDialog::XgetInstance();
        progress->XsetupDialog (device, XRECOVERY_OSTREVIN_FIRMWARE);
        XModalDialog::XdisplayModalDialog (progress, XTextTables::XlookupLabel (681), true, false, 2);
    }
    else
    {
        XMessageBox::XshowWarningMessage (error);
    }
}
