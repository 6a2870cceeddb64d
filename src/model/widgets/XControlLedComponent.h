#pragma once

#include <model/controls/XControlBaseComponent.h>

//==============================================================================
/**
    A signal lamp on a control panel: lit while the control's displayRawValue
    is at or above threshold (below it when reversed). The view draws it
    from these fields and the base's current value.

    Message thread only.
*/
class XControlLedComponent : public XControlBaseComponent
{
public:
    XControlLedComponent() = default;
    ~XControlLedComponent() override = default;

    XCONTROL_DECLARE_WIDGET_PERSISTENCE
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    /** The lamp's state for the current value. */
    bool XisLit() const noexcept    { return reverse ? displayRawValue < threshold : displayRawValue >= threshold; }

    //==============================================================================
    int threshold = 0;          ///< THRESHOLD, display-raw units
    juce::String ledColour;     ///< LED_COLOR, empty: not set
    bool reverse = false;       ///< REVERSE

    /** The HTML block the LED and the text box share, under the comment words given. */
    static void XwriteLedWebBlock (juce::OutputStream& html, const XControlBaseComponent& widget, const juce::String& comment);

    static const juce::String C_ledThresholdTag;
    static const juce::String C_ledledColorTag;
    static const juce::String C_ledReverseTag;

private:
    JUCE_DECLARE_NON_COPYABLE (XControlLedComponent)
};
