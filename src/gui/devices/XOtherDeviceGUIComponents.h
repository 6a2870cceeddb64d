#pragma once

#include "XOstrevinDeviceGUIComponent.h"

//==============================================================================
/**
    The blocks of third-party, generic-protocol, bridge and Halvercott
    devices. All but the Halvercott block show only what the device block
    shows; the Halvercott block maps to a discovered device of its model.

    Message thread only.
*/
class X3rdPartyDeviceGUIComponent : public XDeviceGUIComponent
{
public:
    using XDeviceGUIComponent::XDeviceGUIComponent;
};

class XGenericDeviceGUIComponent : public XDeviceGUIComponent
{
public:
    using XDeviceGUIComponent::XDeviceGUIComponent;
};

class XQB770DeviceGUIComponent : public XDeviceGUIComponent
{
public:
    using XDeviceGUIComponent::XDeviceGUIComponent;
};

class XHalvercottDSPDeviceGUIComponent : public XOstrevinDeviceGUIComponent
{
public:
    using XOstrevinDeviceGUIComponent::XOstrevinDeviceGUIComponent;

    bool XpreparePopup (juce::PopupMenu* menu) override;
    void XperformPopupAction (int id) override;
};
