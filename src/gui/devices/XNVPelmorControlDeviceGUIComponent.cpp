#include "XNVPelmorControlDeviceGUIComponent.h"

#include "XNVDeviceTileActions.h"

#include <base/core/XLogger.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <proxy/XOstrevinDeviceProxy.h>
#include <proxy/XPelmorPhysicalDevice.h>

namespace
{
    const char* const xNVPelmorControlDeviceGUIComponentActionLog = "XNVPelmorControlDeviceGUIComponent->XperformPopupAction ID pressed : ";
    const char* const xNVPelmorControlDeviceGUIComponentResultLog = "XNVPelmorControlDeviceGUIComponent->XmodalDialogResultCallback ";
}

//==============================================================================
XNVPelmorControlDeviceGUIComponent::~XNVPelmorControlDeviceGUIComponent()
{
    XModalDialog::C_callbackListener.remove (this);
}

XOstrevinPhysicalDevice* XNVPelmorControlDeviceGUIComponent::xgetDevice() const
{
    return dynamic_cast<XOstrevinPhysicalDevice*> (model);
}

XOstrevinDeviceProxy* XNVPelmorControlDeviceGUIComponent::xgetProxy() const
{
    auto* device = xgetDevice();
    return device != nullptr ? dynamic_cast<XOstrevinDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;
}

juce::String XNVPelmorControlDeviceGUIComponent::xgetDeviceName() const
{
    auto* device = xgetDevice();
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;
    return identity != nullptr ? identity->deviceName : juce::String();
}

bool XNVPelmorControlDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu == nullptr)
        return false;

    auto* device = xgetDevice();
    auto* anyProxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    auto* proxy = xgetProxy();
    auto tx = [] (int label) { return XTextTables::XlookupLabel (label); };
    auto flag = [this] (const char* name) { return XhasModelFlag (name); };

    const bool online = proxy != nullptr && proxy->XisDeviceOnline();
    const bool password = proxy != nullptr && XgetPhysicalDevice()->XisDeviceHasPassword();
    const bool loggedIn = proxy != nullptr && XgetPhysicalDevice()->XisDevicePasswordValid();
    auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;
    const juce::uint32 status = identity != nullptr ? identity->deviceStatusFlag : 0;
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

    if (flag ("MUTE") && xcarriesOut (XMENU_MUTE))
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

    if (flag ("FWUPGRADE"))
        menu->addItem (XMENU_FIRMWARE, tx (30), online);

    auto* pelmorIdentity = dynamic_cast<XPelmorDeviceID*> (identity);

    if (flag ("QUORV_RECOVERY") && xcarriesOut (XMENU_RECOVERY_BOOT) && pelmorIdentity != nullptr
         && pelmorIdentity->deviceQuorvRecovery && XSystemSetting::XgetSettings().advanceManagement)
    {
        menu->addSeparator();
        menu->addItem (XMENU_RECOVERY_BOOT, tx (765), online);
    }

    if (flag ("CLEAR_DATA") || flag ("FWUPGRADE"))
        menu->addSeparator();

    if (anyProxy != nullptr && anyProxy->XisWanBasedDevice())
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

void XNVPelmorControlDeviceGUIComponent::XperformPopupAction (int id)
{
    auto* device = xgetDevice();

    if (device == nullptr)
        return;

    switch (id)
    {
        case XMENU_LOGIN:
            XLogger::Xlog (XLOG_DEBUG, xNVPelmorControlDeviceGUIComponentActionLog + juce::String (id));

            if (XNVDeviceTileActions::Xlogin (*device))
                repaint();
            break;

        case XMENU_LOGOUT:
            XLogger::Xlog (XLOG_DEBUG, xNVPelmorControlDeviceGUIComponentActionLog + juce::String (id));
            XNVDeviceTileActions::Xlogout (*device);
            repaint();
            break;

        case XMENU_SETUP:
            XNVDeviceTileActions::XopenSetupDialog (*device);
            break;

        case XMENU_FIRMWARE:
            xstartFirmwareUpdate (*device);
            break;

        case XMENU_FLASH:
        case XMENU_STOP_FLASH:
            if (auto* proxy = xgetProxy())
                proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_FLASH_PANEL, juce::var (id == XMENU_FLASH));
            break;

        case XMENU_CLEAR_DATA:
            XNVDeviceTileActions::XclearUserData (*device, xgetDeviceName());
            break;

        case XMENU_REBOOT:
            XLogger::Xlog (XLOG_DEBUG, xNVPelmorControlDeviceGUIComponentActionLog + juce::String (id));
            XNVDeviceTileActions::Xreboot (*device, xgetDeviceName());
            break;

        case XMENU_RECONNECT_WAN:
            device->XreconnectWanDevice();
            break;

        default:
            XNVDeviceGUIComponent::XperformPopupAction (id);
            break;
    }
}

void XNVPelmorControlDeviceGUIComponent::xstartFirmwareUpdate (XOstrevinPhysicalDevice& device)
{
    if (! XMessageBox::XshowOkCancelMessage (XTextTables::XlookupMessage (207)))
        return;

    firmwareListKey = (short) XOstrevinPhysicalDevice::XgetDeviceBootID (device.XgetDeviceProxy());

    if (! XNVDeviceTileActions::XofferFirmwareVersions (*this, firmwareListKey, 3))
        XmodalDialogResultCallback (3, 0);
}

void XNVPelmorControlDeviceGUIComponent::XmodalDialogResultCallback (int dialogId, int result)
{
    XModalDialog::C_callbackListener.remove (this);

    // Only Ok goes on: a dismissed window (-1) is a Cancel.
    if (dialogId != 3 || result != 0 || xgetDevice() == nullptr)
        return;

    auto* proxy = xgetProxy();
    const int type = XNVDeviceTileActions::XgetFirmwareType (proxy);
    const juce::String prefix (xNVPelmorControlDeviceGUIComponentResultLog);

    if (type == XFIRMWARE_NONE || type > XFIRMWARE_PELMOR)
    {
        XLogger::Xlog (XLOG_DEBUG, prefix + (type == XFIRMWARE_NONE ? juce::String ("FW Type NONE. Skip operation")
                                                                    : "Unknow fw type : " + juce::String (type)));
        return;
    }

    juce::File file;

    if (! XNVDeviceTileActions::XchooseFirmwareFile (result, firmwareListKey, type == XFIRMWARE_OSTREVIN_IMAGE ? "*.img" : "*.zip",
                                                     prefix, file))
        return;

    // The chooser may have run a modal loop: read the device again.
    if (auto* device = xgetDevice())
        XNVDeviceTileActions::XupgradeFirmware (*device, (KavrelFirmwareType) type, XPELMOR_UPGRADE_CPU, file);
}

//==============================================================================
bool XNVDravoDeviceGUIComponent::xisInRecovery() const
{
    auto* device = dynamic_cast<XDravoPhysicalDevice*> (model);
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;
    return identity != nullptr && (identity->deviceStatusFlag & XSTATUS_FW_RECOVERY) != 0;
}

bool XNVDravoDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu == nullptr)
        return false;

    if (xisInRecovery())
    {
        // Nothing but the recovery works on the recovery firmware.
        auto* proxy = XgetPhysicalDevice()->XgetDeviceProxy();
        menu->addItem (XMENU_FW_RECOVERY, XTextTables::XlookupLabel (753), proxy->XisDeviceOnline());
        return true;
    }

    return XNVPelmorControlDeviceGUIComponent::XpreparePopup (menu);
}

void XNVDravoDeviceGUIComponent::XperformPopupAction (int id)
{
    auto* device = dynamic_cast<XDravoPhysicalDevice*> (model);

    if (device == nullptr)
        return;

    if (id == XMENU_FW_RECOVERY)
    {
        XNVDeviceTileActions::XrecoverFirmware (*device, XFIRMWARE_QUORV_RECOVERY, "XNVDravoDeviceGUIComponent::XperformPopupAction ");
    }
    else if (id == XMENU_RECOVERY_BOOT)
    {
        // The device drops off the network to boot its recovery firmware:
        // asked first, as the recovery itself is.
        if (XMessageBox::XshowOkCancelMessage (XTextTables::XlookupLabel (765) + " : " + xgetDeviceName()
                                               + XTextTables::XlookupMessage (36)))
            XNVDeviceTileActions::XrequestRecoveryBoot (*device);
    }
    else
    {
        XNVPelmorControlDeviceGUIComponent::XperformPopupAction (id);
    }
}

void XNVDravoDeviceGUIComponent::XobtainDataFromModel()
{
    if (dynamic_cast<XDravoPhysicalDevice*> (model) != nullptr)
    {
        auto* proxy = xgetProxy();
        firmwareUpgrading = proxy != nullptr && proxy->XisFirmwareUpgrading();
    }

    XNVPelmorControlDeviceGUIComponent::XobtainDataFromModel();
}

void XNVDravoDeviceGUIComponent::paint (juce::Graphics& g)
{
    XNVPelmorControlDeviceGUIComponent::paint (g);

    if (firmwareUpgrading && dynamic_cast<XDravoPhysicalDevice*> (model) != nullptr)
        xpaintFirmwareUpdateVeil (g);
}
