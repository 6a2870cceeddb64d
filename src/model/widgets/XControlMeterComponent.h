#pragma once

#include <model/controls/XControlBaseComponent.h>

//==============================================================================
/**
    A level meter on a control panel: a bar of numLED segments lit up to the
    bound parameter's current value. meterType 1 vertical, 2 horizontal,
    3 vertical peak, 4 horizontal peak (0 not set); older files name the
    kind in DEF_NAME instead. The kind changes nothing in the model.

    Message thread only.
*/
class XControlMeterComponent : public XControlBaseComponent
{
public:
    XControlMeterComponent() = default;
    ~XControlMeterComponent() override = default;

    /** Loading holds NUM_LED to 1 to 32. */
    XCONTROL_DECLARE_WIDGET_PERSISTENCE
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    //==============================================================================
    int meterType = 1;              ///< METER_TYPE
    int numLED = 16;                ///< NUM_LED
    juce::String ledColour;         ///< LED_COLOR, empty: the view's default
    juce::String ledOffColour;      ///< LED_OFF_COLOR
    juce::String maxLabel;          ///< MAX_LABEL
    juce::String minLabel;          ///< MIN_LABEL
    juce::String consoleKindName;   ///< DEF_NAME; not reset, not cloned

    static const juce::String C_numLEDTag;
    static const juce::String C_meterTypeTag;
    static const juce::String C_ledColorTag;
    static const juce::String C_ledOffColorTag;
    static const juce::String C_maxLabelTag;
    static const juce::String C_minLabelTag;
    static const juce::String C_qevconsoleMeterTypeTag;

    static constexpr int C_defaultNumLED = 16;
    static constexpr int C_maximumNumLED = 32;

private:
    JUCE_DECLARE_NON_COPYABLE (XControlMeterComponent)
};
