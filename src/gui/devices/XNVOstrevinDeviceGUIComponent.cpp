#include "XNVOstrevinDeviceGUIComponent.h"

#include <base/core/XLogger.h>
#include <base/core/XObjectFactory.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/modal/XModalDialog.h>
#include <gui/setup/XDeviceSetupDialog.h>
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

void XNVOstrevinDeviceGUIComponent::XregisterClass()
{
    XObjectFactory::XgetInstance().XregisterClass ("XNVOstrevinDeviceGUIComponent", &xNVOstrevinDeviceGUIComponentMake);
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
            auto* dialog = XDeviceSetupDialog::XgetInstance();
            dialog->XsetupDevice (device);
            XModalDialog::XdisplayModalDialog (dialog, XTextTables::XlookupLabel (216), true, true, 0);
            break;
        }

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
