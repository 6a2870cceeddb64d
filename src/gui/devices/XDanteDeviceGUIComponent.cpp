#include "XDanteDeviceGUIComponent.h"

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>
#include <gui/dialogs/devices/XConsoleDeviceIPMappingDialog.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <model/devices/XBaseDevice.h>
#include <model/devices/XPelmorBaseDevice.h>
#include <proxy/physical/XPhysicalDeviceManager.h>
#include <proxy/physical/XProxyPhysicalDevice.h>

XDanteDeviceGUIComponent::XDanteDeviceGUIComponent (XComponent* m)
    : XDeviceGUIComponent (m)
{
}

XDanteDeviceGUIComponent::~XDanteDeviceGUIComponent()
{
    XModalDialog::C_callbackListener.remove (this);
}

//==============================================================================
juce::Array<juce::int64> XDanteDeviceGUIComponent::XfindDanteCandidates (int inputs, int outputs)
{
    juce::Array<juce::int64> found;
    auto* manager = XPhysicalDeviceManager::XgetExistingInstance();

    if (manager == nullptr)
        return found;

    const juce::ScopedLock sl (manager->XgetDeviceLock());

    for (auto id : manager->XgetDeviceIds())
    {
        auto* device = manager->XgetDevice (id);

        if (device != nullptr && device->XisDantePhysicalDevice()
            && device->XgetDanteNumOfInput() == inputs && device->XgetDanteNumOfOutput() == outputs)
            found.add (device->XgetIdentityID());
    }

    return found;
}

bool XDanteDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    auto* device = XgetDevice();

    if (menu != nullptr && device != nullptr && operatingMode != XGUI_MODE_OPERATE)
    {
        const bool configMapping = device->XisSupportConfigMapping();
        const bool controlMapping = device->XisSupportControlMapping();

        if (configMapping || controlMapping)
        {
            juce::PopupMenu map;

            if (configMapping)
            {
                mapCandidates = XfindDanteCandidates (device->XgetNumIOPoints (XIOTYPE_NETWORK_AUDIO, XIO_INPUT),
                                                      device->XgetNumIOPoints (XIOTYPE_NETWORK_AUDIO, XIO_OUTPUT));
                cardMatchFlags.clearQuick();
                juce::PopupMenu devices;
                xfillMapSubmenu (devices, *device, false);
                map.addSubMenu (XTextTables::XlookupLabel (C_danteMappingLabel), devices);
            }

            if (controlMapping)
            {
                juce::PopupMenu ip;
                const auto& address = device->controlDeviceIP;

                if (address.isNotEmpty())
                    ip.addItem (C_controlIPMenuID, "(" + address + ") - Change IP setting ...", true, true);
                else
                    ip.addItem (C_controlIPMenuID, XTextTables::XlookupLabel (C_setupIPLabel), true, false);

                map.addSubMenu (XTextTables::XlookupLabel (C_controlIPLabel), ip);
            }

            menu->addSubMenu (XTextTables::XlookupLabel (C_mapMenuLabel), map);
            menu->addSeparator();
        }
    }

    return XDeviceGUIComponent::XpreparePopup (menu);
}

void XDanteDeviceGUIComponent::XperformPopupAction (int id)
{
    if (id == C_controlIPMenuID)
    {
        if (XgetDevice() != nullptr)
            xshowControlIPDialog();

        return;
    }

    if (id == C_noDeviceMenuID)
    {
        XLogger::Xlog (XLOG_DEBUG, "XDanteDeviceGUIComponent->XperformPopupAction ID pressed : " + juce::String (id));
        return;
    }

    if (id <= C_noDeviceMenuID)
        return XDeviceGUIComponent::XperformPopupAction (id);

    if (XgetDevice() != nullptr && ! xmapCandidate (id, false))
        XLogger::Xlog (XLOG_DEBUG, "XDanteDeviceGUIComponent->XperformPopupAction Unable to map device : ");
}

//==============================================================================
void XDanteDeviceGUIComponent::xshowControlIPDialog()
{
    auto* device = XgetDevice();

    if (device == nullptr)
        return;

    const auto descriptions = XDeviceIPMappingParameter::XfromDeviceParameters (device->XgetGenericControlDeviceParamDescription(),
                                                                                device->XgetGenericControlDeviceSecretIndex());

    XModalDialog::XaddDialogResultListener (this);
    auto* dialog = XConsoleDeviceIPMappingDialog::XgetInstance();
    dialog->XsetupDialog (device->controlDeviceIP, device->XgetGenericControlDeviceParameter(), &descriptions);
    const auto size = XConsoleDeviceIPMappingDialog::XgetContentSize (descriptions.size());
    dialog->setSize (size.x, size.y);
    XModalDialog::XdisplayModalDialog (dialog, XTextTables::XlookupLabel (C_dialogTitleLabel), true, true, C_ipDialogID);
}

void XDanteDeviceGUIComponent::XmodalDialogResultCallback (int dialogId, int result)
{
    XModalDialog::C_callbackListener.remove (this);

    // A close of the window is a Cancel: nothing of it is applied.
    if (dialogId != C_ipDialogID || result == 1 || result == XModalDialog::C_dismissedResult)
        return;

    auto* screen = XConsoleDeviceIPMappingDialog::C_genericScreen;
    auto address = screen != nullptr ? screen->workingIP : juce::String();
    auto* device = dynamic_cast<XPelmorBaseDevice*> (model);

    if (device != nullptr)
    {
        auto warning = XTextTables::XlookupMessage (C_invalidIPMessage);
        juce::uint8 bytes[4] {};

        if (address.isEmpty())
        {
            device->XclearControlDeviceID();
            device->XpropagateParentModifiedState (true);
        }
        else if (address == device->controlDeviceIP)
        {
            device->XpropagateParentModifiedState (true);
        }
        else if (XUtility::XconvertStringToIPAddress (address, bytes)
                 && ! device->XpropagateParentCheckConfigIPUsedRequest (address, warning))
        {
            device->XsetControlDeviceID (address);
            device->XpropagateParentModifiedState (true);
        }
        else
        {
            XMessageBox::XshowOkCancelMessage (warning);
            xshowControlIPDialog();
        }
    }

    repaint();
}
