#pragma once

#include "XNVDeviceGUIComponent.h"

//==============================================================================
/**
    The network-view tile of a Dante device of any maker (object id 410007):
    the generic tile (picture, identity, lamp, status) whose menu opens the
    Dante device setup dialog. A device of another maker describes itself
    only through Dante, so its model, maker and version lines fall back on
    what Dante reports.

    Message thread only.
*/
class XNVDanteDeviceGUIComponent : public XNVDeviceGUIComponent
{
public:
    using XNVDeviceGUIComponent::XNVDeviceGUIComponent;

    /** "Device Setup...", a separator, then the generic items. */
    bool XpreparePopup (juce::PopupMenu* menu) override;

    /** 3 opens the Dante device setup dialog for the tile's device (null
        when the device is no Dante device); the rest is the generic tile's. */
    void XperformPopupAction (int id) override;

    /** The generic line, with Dante's model, maker and version where the
        device's identity leaves them empty. */
    juce::StringArray XgetIdentityLine (int index) const override;

    void resized() override;

    /** Registers the class for the Dante tile's object id; after
        XNVDeviceGUIComponent::XregisterClasses, which it replaces for that id. */
    static void XregisterClass();

private:
    JUCE_DECLARE_NON_COPYABLE (XNVDanteDeviceGUIComponent)
};
