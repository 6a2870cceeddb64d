#pragma once

#include <model/controls/XControlBaseComponent.h>

//==============================================================================
/**
    Every panel control that sets a parameter to one value of a range: round
    dials, sliders, text and up/down dials, option boxes and radio buttons
    (DIAL_TYPE, 0 to 12; 12 a radio button that sends its actionValue).

    With remap on (CTL_REMAP, set only by a file or a template) the value is
    shown and typed on [remapMinimum, remapMaximum] with remapDecimals
    decimals and remapUnit, mapped linearly onto the parameter's own DSP
    range; the parameter keeps its range. The maps compute in double.

    Message thread only.
*/
class XControlDialComponent : public XControlBaseComponent
{
public:
    XControlDialComponent() = default;
    ~XControlDialComponent() override = default;

    //==============================================================================
    XCONTROL_DECLARE_WIDGET_PERSISTENCE
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    //==============================================================================
    /** Remap on: the current value on the remap range, kept as remappedText. */
    juce::String XgetDisplayString() override;
    juce::String XgetDSPDisplayStringFromDSPValue (int dspRaw) override;
    juce::var& XconvertDisplayDoubleToDSPRawValue (double display) override;
    int XconvertDisplayDoubleToDisplayRawValue (double display) override;
    int XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (double display) override;
    /** Remap on: the parameter's DSP value of the UI raw value carried onto
        the remap range, so range rows show remapped bounds. */
    double XconvertDisplayRawValueToDisplayDouble (int displayRaw) override;

    //==============================================================================
    /** The radio choices: each step value from the highest down, its text
        "<display text> (<value>)" and its choice value + 1. Empty when the
        range is empty or the step is 0 or less. */
    void XgetRadioChoices (juce::StringArray& names, juce::Array<int>& values);

    /** The parameter's DSP range: the definition's raw range, else the
        third-party or generic binding's DSP range, else uiMin and uiMax. */
    void XgetDSPRange (int& lo, int& hi) const;

    /** A remap bound in the form of the remapped text ("%.<decimals>f"). */
    juce::String XformatRemapValue (double value) const;

    //==============================================================================
    int dialType = 2;                   ///< DIAL_TYPE
    juce::String maxLabel;              ///< MAX_LABEL
    juce::String minLabel;              ///< MIN_LABEL
    juce::String optionLabel;           ///< OPTION_LABEL
    juce::String radioLabel;            ///< RADIO_LABEL
    juce::String knobColour;            ///< KNOB_COLOR
    juce::String railColour;            ///< RAIL_COLOR
    bool noTextInput = false;           ///< NO_TEXT_INPUT
    juce::String consoleKindName;       ///< DEF_NAME; not reset, not cloned
    bool remap = false;                 ///< CTL_REMAP
    double remapMaximum = 0.0;          ///< CTL_REMAP_MAX (1.0 when an element lacks it)
    double remapMinimum = 0.0;          ///< CTL_REMAP_MIN
    int remapDecimals = 0;              ///< CTL_REMAP_DEC
    juce::String remapUnit;             ///< CTL_REMAP_UNIT
    juce::String remappedText;          ///< not saved

    //==============================================================================
    static const juce::String C_dialTypeTag;
    static const juce::String C_maxLabelTag;
    static const juce::String C_minLabelTag;
    static const juce::String C_optionLabelTag;
    static const juce::String C_radioLabelTag;
    static const juce::String C_knobColorNameTag;
    static const juce::String C_railColorNameTag;
    static const juce::String C_ctlRemapTag;
    static const juce::String C_ctlRemapMaxTag;
    static const juce::String C_ctlRemapMinTag;
    static const juce::String C_ctlRemapDecTag;
    static const juce::String C_ctlRemapUnitTag;
    static const juce::String C_optionNotextInputTag;
    static const juce::String C_qevconsoleDialTypeTag;

    static constexpr int C_radioButtonKind = 12;
    static constexpr int C_optionBoxKind = 7;

    /** Beyond this many radio choices the typed row 26 is shown instead. */
    static constexpr juce::int64 C_maximumRadioChoices = 256;

private:
    juce::String xremappedTextOf (int dspRaw);
    int xremapToDSP (double display) const;
    /** The radio range; false when it offers no choice. */
    bool xradioRange (juce::int64& low, juce::int64& high, juce::int64& step, juce::int64& count);

    juce::var convertedValue;

    JUCE_DECLARE_NON_COPYABLE (XControlDialComponent)
};
