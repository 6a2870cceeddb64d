#pragma once

#include "XNVOstrevinDeviceGUIComponent.h"

//==============================================================================
/**
    The network-view tile of an older-line processor (object id 410002): the
    family tile with the "Open Device Configuration" foot button asking for
    the device's control window, mute and unmute, and the export of the
    design running in the device to a "*.sxml" file (the first menu item).

    The foot button is enabled for an online, ready, logged-in device whose
    firmware this application supports; its tooltip names the first of those
    that fails.

    Message thread only.
*/
class XNVOstrevinDSPDeviceGUIComponent : public XNVOstrevinDeviceGUIComponent
{
public:
    explicit XNVOstrevinDSPDeviceGUIComponent (XComponent* model);

    /** 12 "Export Device Design to File ..." (online and ready), then the
        family menu. */
    bool XpreparePopup (juce::PopupMenu* menu) override;

    /** 8 and 9 (confirmed mute and unmute) and 12 (export); the rest as the
        family tile. */
    void XperformPopupAction (int id) override;

    void xupdateUIButtonState() override;

protected:
    void buttonClicked (juce::Button* button) override;
    bool xcarriesOut (int id) const override;

    JUCE_DECLARE_NON_COPYABLE (XNVOstrevinDSPDeviceGUIComponent)
};

//==============================================================================
/** The older line's mini panel (410003), touch panel (410004), PC
    application (410005) and site manager (410006): each kind its own class
    and object id, drawn, laid out and offering the menu of the family tile. */
class XNVOstrevinMiniDeviceGUIComponent : public XNVOstrevinDeviceGUIComponent
{
public:
    using XNVOstrevinDeviceGUIComponent::XNVOstrevinDeviceGUIComponent;
};

class XNVOstrevinTouchDeviceGUIComponent : public XNVOstrevinDeviceGUIComponent
{
public:
    using XNVOstrevinDeviceGUIComponent::XNVOstrevinDeviceGUIComponent;
};

class XNVOstrevinPCDeviceGUIComponent : public XNVOstrevinDeviceGUIComponent
{
public:
    using XNVOstrevinDeviceGUIComponent::XNVOstrevinDeviceGUIComponent;
};

class XNVOstrevinSMDeviceGUIComponent : public XNVOstrevinDeviceGUIComponent
{
public:
    using XNVOstrevinDeviceGUIComponent::XNVOstrevinDeviceGUIComponent;
};
