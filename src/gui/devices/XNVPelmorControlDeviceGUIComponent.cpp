#include "XNVPelmorControlDeviceGUIComponent.h"

#include "XNVDeviceTileActions.h"

#include <base/core/XLogger.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <proxy/ostrevin/XOstrevinDeviceProxy.h>
#include <proxy/physical/XPelmorPhysicalDevice.h>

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

bool XNVPelmorControlDeviceGUIComponent::xcarriesOut (int id) const
{
    // Mute, the processors' firmware kinds, the USB recovery, the clock and
    // re-synchronisation belong to other tiles; the recovery boot to the
    // wall controller's.
    switch (id)
    {
        case XMENU_MUTE: case XMENU_UNMUTE: case XMENU_IO_CARDS_ALL: case XMENU_IO_CARD_SINGLE:
        case XMENU_FRONT_PANEL_FW: case XMENU_RECOVERY_BOOT: case XMENU_USB_RECOVERY: case XMENU_SYNC_CLOCK:
        case XMENU_RESYNC:
            return false;

        default:
            return true;
    }
}

void XNVPelmorControlDeviceGUIComponent::XobtainDataFromModel()
{
    XNVDeviceGUIComponent::XobtainDataFromModel();
    xupdateProtectionTooltip();
}

void XNVPelmorControlDeviceGUIComponent::XdeviceOnlineStatusChangedHandler (XPhysicalDevice* device, bool online)
{
    XNVDeviceGUIComponent::XdeviceOnlineStatusChangedHandler (device, online);
    xupdateProtectionTooltip();
}

void XNVPelmorControlDeviceGUIComponent::paint (juce::Graphics& g)
{
    // Protected as a processor is: the lock tells whether a push needs a login first.
    XNVDeviceGUIComponent::paint (g);
    xpaintProtection (g);
}

bool XNVPelmorControlDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu == nullptr)
        return false;

    xappendDeviceMenu (*menu, [this] (int id) { return xcarriesOut (id); }, false);
    return XNVDeviceGUIComponent::XpreparePopup (menu);
}

void XNVPelmorControlDeviceGUIComponent::XperformPopupAction (int id)
{
    auto* device = xgetOstrevinDevice();

    if (device == nullptr)
        return;

    if (id == XMENU_LOGIN || id == XMENU_LOGOUT || id == XMENU_REBOOT)
        XLogger::Xlog (XLOG_DEBUG, xNVPelmorControlDeviceGUIComponentActionLog + juce::String (id));

    switch (id)
    {
        case XMENU_LOGIN:
            if (XNVDeviceTileActions::Xlogin (*device))
            {
                xupdateProtectionTooltip();
                repaint();
            }
            break;

        case XMENU_LOGOUT:
            XNVDeviceTileActions::Xlogout (*device);
            xupdateProtectionTooltip();
            repaint();
            break;

        case XMENU_FIRMWARE:
            xstartFirmwareUpdate (*device);
            break;

        default:
            if (! xperformSharedDeviceItem (*device, id))
                XNVDeviceGUIComponent::XperformPopupAction (id);
            break;
    }
}

void XNVPelmorControlDeviceGUIComponent::xstartFirmwareUpdate (XOstrevinPhysicalDevice& device)
{
    if (! XMessageBox::XshowOkCancelMessageCancelByDefault (XTextTables::XlookupMessage (207)))
        return;

    firmwareListKey = (short) XOstrevinPhysicalDevice::XgetDeviceBootID (device.XgetDeviceProxy());

    if (! XNVDeviceTileActions::XofferFirmwareVersions (*this, firmwareListKey, 3))
        XmodalDialogResultCallback (3, 0);
}

void XNVPelmorControlDeviceGUIComponent::XmodalDialogResultCallback (int dialogId, int result)
{
    XModalDialog::C_callbackListener.remove (this);

    // Only Ok goes on: a dismissed window (-1) is a Cancel.
    if (dialogId != 3 || result != 0 || xgetOstrevinDevice() == nullptr)
        return;

    xupdateFirmwareFromChoice (result, firmwareListKey, true, xNVPelmorControlDeviceGUIComponentResultLog);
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
        if (XMessageBox::XshowOkCancelMessageCancelByDefault (XTextTables::XlookupLabel (765) + " : " + xgetDeviceName()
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
        firmwareUpgrading = xisFirmwareUpgrading();
    }

    XNVPelmorControlDeviceGUIComponent::XobtainDataFromModel();
}

void XNVDravoDeviceGUIComponent::paint (juce::Graphics& g)
{
    XNVPelmorControlDeviceGUIComponent::paint (g);

    if (firmwareUpgrading && dynamic_cast<XDravoPhysicalDevice*> (model) != nullptr)
        xpaintFirmwareUpdateVeil (g);
}
