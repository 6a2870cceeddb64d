#pragma once

#include "XNVDeviceGUIComponent.h"

//==============================================================================
/**
    The network-view tile of a Halvercott DSP (object id 410013): the generic
    tile with the "Open Device Configuration" foot button, enabled while the
    device is online and ready (the device has no login and no firmware
    check), asking for the device's control window.

    Message thread only.
*/
class XNVHalvercottDSPDeviceGUIComponent : public XNVDeviceGUIComponent
{
public:
    explicit XNVHalvercottDSPDeviceGUIComponent (XComponent* model);

    void XobtainDataFromModel() override;
    void XsetSelectState (bool state) override;
    void XdeviceOnlineStatusChangedHandler (XPhysicalDevice* device, bool online) override;
    void XdeviceReadyStatusChangedHandler (XPhysicalDevice* device, int status) override;

    /** Online and ready enable the button; the tooltip says which is missing. */
    virtual void xupdateUIButtonState();

protected:
    void buttonClicked (juce::Button* button) override;

    JUCE_DECLARE_NON_COPYABLE (XNVHalvercottDSPDeviceGUIComponent)
};
