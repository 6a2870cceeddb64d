#pragma once

#include "XNVDeviceGUIComponent.h"

//==============================================================================
/**
    The network-view tile of a Dante device of any maker (object id 410007):
    the online lamp and the device's name along the top, then its network
    identity, model, maker and version, and the number of channels it
    receives and transmits on the Dante network.

    Message thread only.
*/
class XNVDanteDeviceGUIComponent : public XNVDeviceGUIComponent
{
public:
    using XNVDeviceGUIComponent::XNVDeviceGUIComponent;

    /** One identity line: caption and value as painted. */
    struct XLine
    {
        juce::String caption, value;
    };

    /** The lines the tile paints, top to bottom; empty without a device. */
    juce::Array<XLine> XgetIdentityLines() const;

    void paint (juce::Graphics& g) override;

    /** Registers the class for the Dante tile's object id; after
        XNVDeviceGUIComponent::XregisterClasses, which it replaces for that id. */
    static void XregisterClass();

    static constexpr int C_nameBarHeight = 19;
    static constexpr int C_lineHeight = 15;

private:
    JUCE_DECLARE_NON_COPYABLE (XNVDanteDeviceGUIComponent)
};
