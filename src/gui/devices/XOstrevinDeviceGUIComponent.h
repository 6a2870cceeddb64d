#pragma once

#include "XDeviceGUIComponent.h"

//==============================================================================
/**
    The block of a device of the second processor family or of the console
    device, and the base of the main family's blocks. Its menu adds the
    "Map Physical Device ..." submenu: the discovered devices of the same
    physical model, the bound one ticked (choosing it drops the binding).

    The editors tell these blocks apart for the preset and third-party
    highlights and the preset values.

    Message thread only.
*/
class XOstrevinDeviceGUIComponent : public XDeviceGUIComponent
{
public:
    explicit XOstrevinDeviceGUIComponent (XComponent* model);
    ~XOstrevinDeviceGUIComponent() override;

    /** The map group, then the common entries. True. */
    bool XpreparePopup (juce::PopupMenu* menu) override;

    /** 1000 and the candidates here; every other id to the device block. */
    void XperformPopupAction (int id) override;

    /** Adds the "Map Physical Device ..." submenu of the discovered devices
        whose model is the device's physical model, and a separator; nothing
        when the device does not map. */
    void xaddModelMapGroup (juce::PopupMenu& menu, const char* logName);

    /** The action of the map group's ids (1000 and up); false for other ids. */
    bool xperformModelMapAction (int id, const char* logName);

private:
    JUCE_DECLARE_NON_COPYABLE (XOstrevinDeviceGUIComponent)
};

/** A processor of the second family: the third-party marker while its
    device holds third-party control configurations. */
class XOstrevinDSPDeviceGUIComponent : public XOstrevinDeviceGUIComponent
{
public:
    using XOstrevinDeviceGUIComponent::XOstrevinDeviceGUIComponent;
    void paint (juce::Graphics& g) override;
};

class XOstrevinMiniDeviceGUIComponent : public XOstrevinDeviceGUIComponent
{
public:
    using XOstrevinDeviceGUIComponent::XOstrevinDeviceGUIComponent;
};

class XOstrevinTouchDeviceGUIComponent : public XOstrevinDeviceGUIComponent
{
public:
    using XOstrevinDeviceGUIComponent::XOstrevinDeviceGUIComponent;
};

class XOstrevinPCDeviceGUIComponent : public XOstrevinDeviceGUIComponent
{
public:
    using XOstrevinDeviceGUIComponent::XOstrevinDeviceGUIComponent;
};

class XOstrevinSMDeviceGUIComponent : public XOstrevinDeviceGUIComponent
{
public:
    using XOstrevinDeviceGUIComponent::XOstrevinDeviceGUIComponent;
};
