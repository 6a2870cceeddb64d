#pragma once

#include <juce_core/juce_core.h>

class XGenericValueLookup;

//==============================================================================
/**
    The arithmetic that links a control widget's display-raw values with
    device values and display numbers, as pure functions.

    Display-raw values are signed 32-bit; every difference and product is
    taken wide enough that the widget's open limits (±2147483647) cannot
    overflow. Any thread.
*/
struct XControlValueRules
{
    /** The widget's step meaning "the parameter's own step". */
    static constexpr int C_noLimitMax = 2147483647;
    static constexpr int C_noLimitMin = -2147483647;

    //==============================================================================
    /** Decimal scale: raw ÷ 10^decimals when decimals lies from 1 to 4, else
        raw unchanged. */
    static double XscaleToDisplay (double raw, int decimals) noexcept;

    /** The inverse: display × 10^decimals under the same condition. */
    static double XscaleFromDisplay (double display, int decimals) noexcept;

    /** floor (x + 0.5) held in the signed 32-bit range (NaN gives 0). */
    static int XroundHalfUp (double x) noexcept;

    //==============================================================================
    /** Linear map of value from [fromMin, fromMax] onto [toMin, toMax]:
        toMin + (toMax − toMin) × (value − fromMin) ÷ (fromMax − fromMin),
        the division truncating toward zero, the sum kept as signed 32-bit.
        An empty source range (fromMax equal to fromMin) gives toMin. */
    static int XmapLinear (int value, int fromMin, int fromMax, int toMin, int toMax) noexcept;

    /** Display-raw to device value over the value table when it holds the
        value, else by XmapLinear from [uiMin, uiMax] onto [dspMin, dspMax]. */
    static int XdisplayRawToDSP (const XGenericValueLookup* table, int raw, int uiMin, int uiMax,
                                 int dspMin, int dspMax);

    /** Device value to display-raw over the value table when it holds the
        value, else by XmapLinear back. */
    static int XdspToDisplayRaw (const XGenericValueLookup* table, int dsp, int uiMin, int uiMax,
                                 int dspMin, int dspMax);

    //==============================================================================
    /** A user value snapped down onto the step grid that starts at lower:
        v − ((v − lower) mod step), only when lower < v < upper and step > 0;
        otherwise v unchanged. Computed in 64 bits. */
    static int XsnapToStep (int v, juce::int64 lower, juce::int64 upper, juce::int64 step) noexcept;

    /** The step a widget uses over a definition's step: the definition's when
        the widget has no step of its own (2147483647, or 0 or less), else the
        larger of the two. */
    static int XeffectiveStep (int uiStep, int definitionStep) noexcept;

    /** True when uiStep is a step of the widget's own. */
    static bool XhasOwnStep (int uiStep) noexcept     { return uiStep > 0 && uiStep != C_noLimitMax; }

    //==============================================================================
    /** The entries of an option string: split at every character of tokens
        met outside a quoted part; a character of quotes opens a quoted part
        and the same character closes it. The quote characters stay in the
        entries; an empty string gives no entry. */
    static juce::StringArray XsplitOptionString (const juce::String& text, const juce::String& tokens,
                                                 const juce::String& quotes);

    XControlValueRules() = delete;
};
