#include "XNVOstrevinDeviceGUIComponent.h"

#include "XNVDeviceTileActions.h"
#include "XNVHalvercottDSPDeviceGUIComponent.h"
#include "XNVOstrevinDSPDeviceGUIComponent.h"
#include "XNVPelmorControlDeviceGUIComponent.h"
#include "XNVPelmorZNBIODeviceGUIComponent.h"

#include <base/core/XLogger.h>
#include <base/core/XObjectFactory.h>
#include <base/utilities/XUtility.h>
#include <definitions/devices/XOstrevinDeviceDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <gui/dialogs/common/XAsyncUserSelectionDialog.h>
#include <gui/dialogs/updates/XConsoleDeviceUSBUpgradeDialog.h>
#include <gui/modal/XMessageBox.h>
#include <gui/modal/XModalDialog.h>
#include <gui/text/XTextTables.h>
#include <gui/text/XTooltips.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUITwinMaker.h>
#include <proxy/ostrevin/XOstrevinDeviceProxy.h>
#include <proxy/physical/XOstrevinPhysicalDevice.h>

namespace
{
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
    return XNVDeviceTileActions::XgetFirmwareType (xgetOstrevinProxy());
}

juce::uint16 XNVOstrevinDeviceGUIComponent::xgetBootID() const
{
    auto* proxy = xgetOstrevinProxy();
    return proxy != nullptr ? XOstrevinPhysicalDevice::XgetDeviceBootID (proxy) : (juce::uint16) 0;
}

void XNVOstrevinDeviceGUIComponent::XregisterClass()
{
    const std::pair<const char*, XObjectFactory::Constructor> rows[] =
    {
        { "XNVOstrevinDeviceGUIComponent",      &XmakeGUITwin<XNVOstrevinDeviceGUIComponent> },
        { "XNVOstrevinDSPDeviceGUIComponent",   &XmakeGUITwin<XNVOstrevinDSPDeviceGUIComponent> },
        { "XNVOstrevinMiniDeviceGUIComponent",  &XmakeGUITwin<XNVOstrevinMiniDeviceGUIComponent> },
        { "XNVOstrevinTouchDeviceGUIComponent", &XmakeGUITwin<XNVOstrevinTouchDeviceGUIComponent> },
        { "XNVOstrevinPCDeviceGUIComponent",    &XmakeGUITwin<XNVOstrevinPCDeviceGUIComponent> },
        { "XNVOstrevinSMDeviceGUIComponent",    &XmakeGUITwin<XNVOstrevinSMDeviceGUIComponent> },
        { "XNVPelmorDSPDeviceGUIComponent",     &XmakeGUITwin<XNVPelmorDSPDeviceGUIComponent> },
        { "XNVPelmorControlDeviceGUIComponent", &XmakeGUITwin<XNVPelmorControlDeviceGUIComponent> },
        { "XNVDravoDeviceGUIComponent",         &XmakeGUITwin<XNVDravoDeviceGUIComponent> },
        { "XNVPelmorZNBIODeviceGUIComponent",   &XmakeGUITwin<XNVPelmorZNBIODeviceGUIComponent> },
        { "XNVHalvercottDSPDeviceGUIComponent", &XmakeGUITwin<XNVHalvercottDSPDeviceGUIComponent> },
    };

    for (const auto& row : rows)
        XObjectFactory::XgetInstance().XregisterClass (row.first, row.second);
}

//==============================================================================
void XNVOstrevinDeviceGUIComponent::XobtainDataFromModel()
{
    if (xgetOstrevinDevice() != nullptr)
    {
        firmwareUpgrading = xisFirmwareUpgrading();
    }

    XNVDeviceGUIComponent::XobtainDataFromModel();
    // A new tile shows its foot button's state at once, not at the next event.
    xupdateUIButtonState();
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

    xappendDeviceMenu (*menu, [this] (int id) { return xcarriesOut (id); }, true);
    return XNVDeviceGUIComponent::XpreparePopup (menu);
}

bool XNVOstrevinDeviceGUIComponent::xcarriesOut (int id) const
{
    // Mute, the main family's firmware kinds and the recovery boot belong to
    // the tiles that carry them out; a menu offers only what acts.
    switch (id)
    {
        case XMENU_MUTE: case XMENU_UNMUTE: case XMENU_IO_CARDS_ALL: case XMENU_IO_CARD_SINGLE:
        case XMENU_FRONT_PANEL_FW: case XMENU_RECOVERY_BOOT:
            return false;

        default:
            return true;
    }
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
            if (XNVDeviceTileActions::Xlogin (*device))
            {
                xupdateUIButtonState();
                repaint();
            }
            break;

        case XMENU_LOGOUT:
            XNVDeviceTileActions::Xlogout (*device);
            xupdateUIButtonState();
            repaint();
            break;

        case XMENU_FIRMWARE:
            xstartFirmwareUpdate();
            break;

        case XMENU_USB_RECOVERY:
            xstartUSBRecovery();
            break;

        case XMENU_SYNC_CLOCK:
        {
            auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;

            if (identity == nullptr || (XDeviceID::XreadShared (identity->deviceLocalStatusFlag) & 0x2) == 0)
                break;

            if (! XMessageBox::XshowOkCancelMessageCancelByDefault (XTextTables::XlookupMessage (397) + name + " -> "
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

        default:
            if (! xperformSharedDeviceItem (*device, id))
                XNVDeviceGUIComponent::XperformPopupAction (id);
            break;
    }
}

void XNVOstrevinDeviceGUIComponent::XsetSelectState (bool state)
{
    XNVDeviceGUIComponent::XsetSelectState (state);
    xupdateUIButtonState();
}

void XNVOstrevinDeviceGUIComponent::XdeviceOnlineStatusChangedHandler (XPhysicalDevice* device, bool online)
{
    XNVDeviceGUIComponent::XdeviceOnlineStatusChangedHandler (device, online);
    xupdateUIButtonState();
}

void XNVOstrevinDeviceGUIComponent::XdeviceReadyStatusChangedHandler (XPhysicalDevice* device, int status)
{
    XNVDeviceGUIComponent::XdeviceReadyStatusChangedHandler (device, status);
    xupdateUIButtonState();
}

void XNVOstrevinDeviceGUIComponent::xupdateOpenButton()
{
    if (openButton.getParentComponent() != this)
        return;

    auto* device = XgetPhysicalDevice();
    auto* anyProxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    auto* proxy = xgetOstrevinProxy();
    auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;

    // Without a proxy the device is offline; a proxy of another line
    // supports nothing of ours and cannot be logged into.
    const bool online = anyProxy != nullptr && anyProxy->XisDeviceOnline();
    const bool ready = anyProxy != nullptr && anyProxy->XgetReadyStatus() == (int) XDEVICE_READY;
    const bool supported = proxy != nullptr && (identity == nullptr || (XDeviceID::XreadShared (identity->deviceLocalStatusFlag) & 0x8) == 0);
    const bool loggedIn = proxy != nullptr && XgetPhysicalDevice()->XisDevicePasswordValid();

    const int tooltip = ! (online && ready) ? (online ? 1 : 0) : ! supported ? 2 : ! loggedIn ? 3 : 4;
    xsetOpenButtonState (online && ready && supported && loggedIn, XTooltips::XgetText (tooltip));
}

void XNVOstrevinDeviceGUIComponent::xmuteDevice (bool mute)
{
    if (xgetOstrevinDevice() == nullptr)
        return;

    if (! XMessageBox::XshowOkCancelMessage (XTextTables::XlookupMessage (mute ? 32 : 33) + xgetDeviceName()
                                             + XTextTables::XlookupMessage (36)))
        return;

    // The box may have outlived the proxy: read it again.
    if (auto* proxy = xgetOstrevinProxy())
        proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_MUTE, juce::var (mute));
}

void XNVOstrevinDeviceGUIComponent::xupdateUIButtonState()
{
    xupdateProtectionTooltip();
}

void XNVOstrevinDeviceGUIComponent::paint (juce::Graphics& g)
{
    XNVDeviceGUIComponent::paint (g);
    xpaintProtection (g);

    if (firmwareUpgrading)
        xpaintFirmwareUpdateVeil (g);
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
    // The foot button depends on the firmware-compatibility bit too.
    xupdateUIButtonState();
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
    if (xgetOstrevinDevice() == nullptr || ! XMessageBox::XshowOkCancelMessageCancelByDefault (XTextTables::XlookupMessage (207)))
        return;

    firmwareListKey = (short) xgetBootID();

    if (! XNVDeviceTileActions::XofferFirmwareVersions (*this, firmwareListKey, 3))
        XmodalDialogResultCallback (3, 0);
}

void XNVOstrevinDeviceGUIComponent::xcontinueFirmwareUpdate (int result)
{
    // This line's own images only: a main-family image is refused here.
    xupdateFirmwareFromChoice (result, firmwareListKey, false, "XNVOstrevinDeviceGUIComponent->XmodalDialogResultCallback ");
}

void XNVOstrevinDeviceGUIComponent::xstartUSBRecovery()
{
    if (xgetOstrevinDevice() == nullptr || xgetOstrevinProxy() == nullptr || xgetFirmwareType() != XFIRMWARE_OSTREVIN_IMAGE)
        return;

    if (! XMessageBox::XshowOkCancelMessageCancelByDefault (XTextTables::XlookupMessage (244))
         || ! XMessageBox::XshowOkCancelMessage (XTextTables::XlookupMessage (215)))
        return;

    juce::File file;

    if (! XNVDeviceTileActions::XbrowseForFirmware ("*.img", file))
        return;

    recoveryFirmwarePath = file.getFullPathName();

    const auto ports = XOstrevinPhysicalDevice::XgetSerialPorts();

    if (ports.size() == 0)
    {
        // Nothing to choose from: say so rather than offer an empty list.
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (C_noSerialPortRow));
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
    const auto ports = XOstrevinPhysicalDevice::XgetSerialPorts();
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
