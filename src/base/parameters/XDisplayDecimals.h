#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    How a whole raw value stands for a decimal one: with 1 to 4 decimals the
    raw value counts that many decimal places (raw 1234 with 2 decimals shows
    "12.34"); any other count means the raw value is shown as it is.

    Static functions only, no state; any thread.
*/
struct XDisplayDecimals
{
    /** True for the counts that scale the raw value: 1 to 4. */
    static bool XscalesBy (int decimals) noexcept           { return decimals >= 1 && decimals <= 4; }

    /** Ten to the power exponent, by repeated multiplication (1 for 0 or
        less), so the scale of every count is exact. */
    static double XpowerOfTen (int exponent) noexcept;

    /** raw as the screens show it: printf's "%.*f" in the C locale with
        decimals places, or the plain integer for a count that does not scale. */
    static juce::String XformatRaw (int decimals, int raw);

    /** The raw value of a shown one: scaled up by the count when it scales,
        rounded half up, saturated at the int range. */
    static int XrawOf (int decimals, double displayValue);

    XDisplayDecimals() = delete;
};
