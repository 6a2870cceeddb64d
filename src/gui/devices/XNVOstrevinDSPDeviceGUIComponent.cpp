#include "XNVOstrevinDSPDeviceGUIComponent.h"

#include "XNVDeviceTileActions.h"

#include <gui/text/XTextTables.h>
#include <proxy/physical/XDSPPhysicalDevice.h>

//==============================================================================
XNVOstrevinDSPDeviceGUIComponent::XNVOstrevinDSPDeviceGUIComponent (XComponent* m) : XNVOstrevinDeviceGUIComponent (m)
{
    if (dynamic_cast<XOstrevinDSPPhysicalDevice*> (model) != nullptr)
        xinstallOpenButton();
}

bool XNVOstrevinDSPDeviceGUIComponent::xcarriesOut (int id) const
{
    return id == XMENU_MUTE || id == XMENU_UNMUTE || XNVOstrevinDeviceGUIComponent::xcarriesOut (id);
}

bool XNVOstrevinDSPDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu == nullptr)
        return false;

    if (dynamic_cast<XOstrevinDSPPhysicalDevice*> (model) != nullptr)
    {
        auto* proxy = XgetPhysicalDevice()->XgetDeviceProxy();
        const bool online = proxy != nullptr && proxy->XisDeviceOnline();
        const bool ready = proxy != nullptr && proxy->XgetReadyStatus() == (int) XDEVICE_READY;
        menu->addItem (XMENU_EXPORT_DESIGN, XTextTables::XlookupLabel (250), online && ready);
        menu->addSeparator();
    }

    return XNVOstrevinDeviceGUIComponent::XpreparePopup (menu);
}

void XNVOstrevinDSPDeviceGUIComponent::XperformPopupAction (int id)
{
    switch (id)
    {
        case XMENU_MUTE:
        case XMENU_UNMUTE:
            xmuteDevice (id == XMENU_MUTE);
            break;

        case XMENU_EXPORT_DESIGN:
            xexportDesignOf<XOstrevinDSPPhysicalDevice>();
            break;

        default:
            XNVOstrevinDeviceGUIComponent::XperformPopupAction (id);
            break;
    }
}

void XNVOstrevinDSPDeviceGUIComponent::xupdateUIButtonState()
{
    XNVOstrevinDeviceGUIComponent::xupdateUIButtonState();
    xupdateOpenButton();
}

void XNVOstrevinDSPDeviceGUIComponent::buttonClicked (juce::Button* button)
{
    if (button == &openButton)
    {
        if (dynamic_cast<XOstrevinDSPPhysicalDevice*> (model) != nullptr)
            xrequestControlWindow (false);
    }
    else
    {
        XNVOstrevinDeviceGUIComponent::buttonClicked (button);
    }
}
