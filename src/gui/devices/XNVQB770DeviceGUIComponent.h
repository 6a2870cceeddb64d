#pragma once

#include "XNVDeviceGUIComponent.h"

//==============================================================================
/**
    The network-view tile of a QB770 network-to-serial bridge (object id
    410010): the generic tile whose menu opens the bridge's setup dialog.

    Message thread only.
*/
class XNVQB770DeviceGUIComponent : public XNVDeviceGUIComponent
{
public:
    using XNVDeviceGUIComponent::XNVDeviceGUIComponent;

    /** "Device Setup...", a separator, then the generic items. */
    bool XpreparePopup (juce::PopupMenu* menu) override;

    /** 3 opens the bridge's setup dialog, bound to the tile's device when it
        is a bridge (unbound otherwise); the rest is the generic tile's. */
    void XperformPopupAction (int id) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Registers the class for the bridge tile's object id; after
        XNVDeviceGUIComponent::XregisterClasses, which it replaces for that id. */
    static void XregisterClass();

private:
    JUCE_DECLARE_NON_COPYABLE (XNVQB770DeviceGUIComponent)
};
