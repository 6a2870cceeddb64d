#include "XNVPelmorDSPDeviceGUIComponent.h"

#include "XNVDeviceTileActions.h"

#include <base/core/XLogger.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <proxy/physical/XDSPPhysicalDevice.h>

namespace
{
    const char* const xNVPelmorDSPDeviceGUIComponentActionLog = "XNVPelmorDSPDeviceGUIComponent->XperformPopupAction ";
    const char* const xNVPelmorDSPDeviceGUIComponentResultLog = "XNVPelmorDSPDeviceGUIComponent->XmodalDialogResultCallback ";
}

//==============================================================================
XNVPelmorDSPDeviceGUIComponent::XNVPelmorDSPDeviceGUIComponent (XComponent* m) : XNVPelmorDeviceGUIComponent (m)
{
    if (dynamic_cast<XPelmorDSPPhysicalDevice*> (model) != nullptr)
        xinstallOpenButton();
}

bool XNVPelmorDSPDeviceGUIComponent::xcarriesOut (int id) const
{
    switch (id)
    {
        case XMENU_MUTE: case XMENU_UNMUTE: case XMENU_IO_CARDS_ALL: case XMENU_IO_CARD_SINGLE:
        case XMENU_FRONT_PANEL_FW: case XMENU_RECOVERY_BOOT:
            return true;

        default:
            return XNVPelmorDeviceGUIComponent::xcarriesOut (id);
    }
}

bool XNVPelmorDSPDeviceGUIComponent::xisInRecovery() const
{
    auto* device = XgetPhysicalDevice();
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;
    return identity != nullptr && (identity->deviceStatusFlag & XSTATUS_FW_RECOVERY) != 0;
}

bool XNVPelmorDSPDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu == nullptr)
        return false;

    auto* device = dynamic_cast<XPelmorDSPPhysicalDevice*> (model);

    if (device == nullptr)
        return XNVPelmorDeviceGUIComponent::XpreparePopup (menu);

    auto* proxy = device->XgetDeviceProxy();
    const bool online = proxy != nullptr ? proxy->XisDeviceOnline() : device->XisProxyOnline();

    if (xisInRecovery())
    {
        // Nothing but the recovery works on the recovery firmware.
        menu->addItem (XMENU_FW_RECOVERY, XTextTables::XlookupLabel (753), online);
        return true;
    }

    const bool ready = proxy != nullptr && proxy->XgetReadyStatus() == (int) XDEVICE_READY;
    menu->addItem (XMENU_EXPORT_DESIGN, XTextTables::XlookupLabel (250), online && ready);
    menu->addSeparator();
    return XNVPelmorDeviceGUIComponent::XpreparePopup (menu);
}

void XNVPelmorDSPDeviceGUIComponent::XperformPopupAction (int id)
{
    auto* pelmor = dynamic_cast<XPelmorPhysicalDevice*> (model);

    switch (id)
    {
        case XMENU_FIRMWARE:
            if (pelmor != nullptr && XMessageBox::XshowOkCancelMessageCancelByDefault (XTextTables::XlookupMessage (207)))
                xchooseVersion (XPELMOR_UPGRADE_CPU_MAIN, (short) xgetBootID());
            break;

        case XMENU_IO_CARDS_ALL:
            if (pelmor != nullptr)
                xchooseVersion (XPELMOR_UPGRADE_IO_CARDS_ZIP, 1);
            break;

        case XMENU_IO_CARD_SINGLE:
        case XMENU_FRONT_PANEL_FW:
            // Straight to a file: an emptied list leaves no row that an older
            // key could pick.
            upgradeKind = XPELMOR_UPGRADE_FRONT_PANEL_XFW;
            XNVDeviceTileActions::XforgetFirmwareVersions();
            XmodalDialogResultCallback (1, 0);
            break;

        case XMENU_MUTE:
        case XMENU_UNMUTE:
            if (pelmor != nullptr)
                xmuteDevice (id == XMENU_MUTE);
            break;

        case XMENU_EXPORT_DESIGN:
            xexportDesignOf<XPelmorDSPPhysicalDevice>();
            break;

        case XMENU_FW_RECOVERY:
            if (pelmor != nullptr)
                XNVDeviceTileActions::XrecoverFirmware (*pelmor, XFIRMWARE_PELMOR, xNVPelmorDSPDeviceGUIComponentActionLog);
            break;

        case XMENU_RECOVERY_BOOT:
            // The device drops off the network to boot its recovery firmware:
            // asked first, as the recovery itself is.
            if (pelmor != nullptr
                 && XMessageBox::XshowOkCancelMessageCancelByDefault (XTextTables::XlookupLabel (765) + " : " + xgetDeviceName()
                                                                      + XTextTables::XlookupMessage (36)))
                XNVDeviceTileActions::XrequestRecoveryBoot (*pelmor);
            break;

        default:
            XNVPelmorDeviceGUIComponent::XperformPopupAction (id);
            break;
    }
}

void XNVPelmorDSPDeviceGUIComponent::xchooseVersion (int kind, short key)
{
    upgradeKind = kind;
    versionListKey = key;

    if (! XNVDeviceTileActions::XofferFirmwareVersions (*this, key, 1))
        XmodalDialogResultCallback (1, 0);
}

void XNVPelmorDSPDeviceGUIComponent::XmodalDialogResultCallback (int dialogId, int result)
{
    XModalDialog::C_callbackListener.remove (this);

    // Only Ok goes on: a dismissed window (-1) is a Cancel.
    if (dialogId != 1 || result != 0)
        return;

    const auto type = (KavrelFirmwareType) xgetFirmwareType();
    const bool xfw = upgradeKind == XPELMOR_UPGRADE_XFW || upgradeKind == XPELMOR_UPGRADE_FRONT_PANEL_XFW;
    const short key = upgradeKind == XPELMOR_UPGRADE_FRONT_PANEL_XFW ? (short) 0 : versionListKey;
    juce::File file;

    if (! XNVDeviceTileActions::XchooseFirmwareFile (result, key, xfw ? "*.xfw" : "*.zip", xNVPelmorDSPDeviceGUIComponentResultLog, file))
        return;

    // The chooser may have run a modal loop: read the device again.
    if (auto* device = dynamic_cast<XOstrevinPhysicalDevice*> (model))
        XNVDeviceTileActions::XupgradeFirmware (*device, type, (KavrelPelmorFWUpgradeType) upgradeKind, file);
}

void XNVPelmorDSPDeviceGUIComponent::xupdateUIButtonState()
{
    XNVPelmorDeviceGUIComponent::xupdateUIButtonState();
    xupdateOpenButton();
}

void XNVPelmorDSPDeviceGUIComponent::buttonClicked (juce::Button* button)
{
    if (button == &openButton)
    {
        if (dynamic_cast<XPelmorDSPPhysicalDevice*> (model) != nullptr)
            xrequestControlWindow (false);
    }
    else
    {
        XNVPelmorDeviceGUIComponent::buttonClicked (button);
    }
}
