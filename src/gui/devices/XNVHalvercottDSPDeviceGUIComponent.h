#pragma once

#include "XNVDeviceGUIComponent.h"

//==============================================================================
/**
    The network-view tile of a Halvercott DSP (object id 410013): the generic
    tile with the "Open Device Configuration" foot button, enabled while the
    device is online and ready (the device has no login and no firmware
    check), asking for the device's control window. Its menu offers the same
    request as its first item, so the window is reached from the tile's menu
    as well as from the button.

    Message thread only.
*/
class XNVHalvercottDSPDeviceGUIComponent : public XNVDeviceGUIComponent
{
public:
    explicit XNVHalvercottDSPDeviceGUIComponent (XComponent* model);

    /** "Open Device Configuration" (enabled as the button is), then the
        base tile's items. */
    bool XpreparePopup (juce::PopupMenu* menu) override;

    void XobtainDataFromModel() override;
    void XsetSelectState (bool state) override;
    void XdeviceOnlineStatusChangedHandler (XPhysicalDevice* device, bool online) override;
    void XdeviceReadyStatusChangedHandler (XPhysicalDevice* device, int status) override;

    /** Online and ready enable the button; the tooltip says which is missing. */
    virtual void xupdateUIButtonState();

protected:
    /** True while the device is online and ready: what the request needs. */
    bool xcanOpenControl() const;

    void buttonClicked (juce::Button* button) override;

    JUCE_DECLARE_NON_COPYABLE (XNVHalvercottDSPDeviceGUIComponent)
};
