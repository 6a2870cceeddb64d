#include "XNVHalvercottDSPDeviceGUIComponent.h"

#include <gui/text/XTextTables.h>
#include <gui/text/XTooltips.h>
#include <proxy/physical/XHalvercottDSPPhysicalDevice.h>

//==============================================================================
XNVHalvercottDSPDeviceGUIComponent::XNVHalvercottDSPDeviceGUIComponent (XComponent* m) : XNVDeviceGUIComponent (m)
{
    if (dynamic_cast<XHalvercottDSPPhysicalDevice*> (model) != nullptr)
        xinstallOpenButton();
}

bool XNVHalvercottDSPDeviceGUIComponent::XpreparePopup (juce::PopupMenu* menu)
{
    if (menu == nullptr)
        return false;

    if (dynamic_cast<XHalvercottDSPPhysicalDevice*> (model) != nullptr)
        menu->addItem (XMENU_OPEN_CONTROL, XTextTables::XlookupLabel (570), xcanOpenControl());

    return XNVDeviceGUIComponent::XpreparePopup (menu);
}

void XNVHalvercottDSPDeviceGUIComponent::XobtainDataFromModel()
{
    XNVDeviceGUIComponent::XobtainDataFromModel();
    // A new tile shows its button's state at once, not at the next event.
    xupdateUIButtonState();
}

void XNVHalvercottDSPDeviceGUIComponent::XsetSelectState (bool state)
{
    XNVDeviceGUIComponent::XsetSelectState (state);
    xupdateUIButtonState();
}

void XNVHalvercottDSPDeviceGUIComponent::XdeviceOnlineStatusChangedHandler (XPhysicalDevice* device, bool online)
{
    XNVDeviceGUIComponent::XdeviceOnlineStatusChangedHandler (device, online);
    xupdateUIButtonState();
}

void XNVHalvercottDSPDeviceGUIComponent::XdeviceReadyStatusChangedHandler (XPhysicalDevice* device, int status)
{
    XNVDeviceGUIComponent::XdeviceReadyStatusChangedHandler (device, status);
    xupdateUIButtonState();
}

bool XNVHalvercottDSPDeviceGUIComponent::xcanOpenControl() const
{
    auto* device = dynamic_cast<XHalvercottDSPPhysicalDevice*> (model);
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    return proxy != nullptr && proxy->XisDeviceOnline() && proxy->XgetReadyStatus() == (int) XDEVICE_READY;
}

void XNVHalvercottDSPDeviceGUIComponent::xupdateUIButtonState()
{
    auto* device = dynamic_cast<XHalvercottDSPPhysicalDevice*> (model);

    if (device == nullptr)
        return;

    auto* proxy = device->XgetDeviceProxy();
    const bool online = proxy != nullptr && proxy->XisDeviceOnline();
    xsetOpenButtonState (xcanOpenControl(), XTooltips::XgetText (! online ? 0 : ! xcanOpenControl() ? 1 : 4));
}

void XNVHalvercottDSPDeviceGUIComponent::buttonClicked (juce::Button* button)
{
    if (button == &openButton)
    {
        if (dynamic_cast<XHalvercottDSPPhysicalDevice*> (model) != nullptr)
            xrequestControlWindow (false);
    }
    else
    {
        XNVDeviceGUIComponent::buttonClicked (button);
    }
}
