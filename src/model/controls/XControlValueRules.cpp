/*
 * Does the integer and rounding arithmetic behind a control's value conversions, plus the
 * splitting of option strings. The table conversions try a lookup first and hand everything else
 * to XmapLinear, which the two directions call with the ranges swapped. No function keeps state,
 * so calls need no order.
 */
#include "XControlValueRules.h"

#include <base/parameters/XDisplayDecimals.h>
#include <base/parameters/XGenericValueLookup.h>

#include <cmath>

namespace
{
    // The compilers we build with give 128 bits; the product of two 64-bit
    // spans needs them.
    __extension__ typedef __int128 Int128;

    // The sum of a rule-L map is kept as a signed 32-bit value: wrap, as the
    // device firmware does, rather than rely on an implementation-defined cast.
    int wrapTo32 (Int128 value) noexcept
    {
        // The narrowing casts keep the low 32 bits, and the next line gives them their sign:
        // 2147483648 becomes -2147483648.
        const auto low = (juce::uint32) (juce::uint64) value;
        return low >= 0x80000000u ? (int) ((juce::int64) low - 0x100000000ll) : (int) low;
    }
}

//==============================================================================
double XControlValueRules::XscaleToDisplay (double raw, int decimals) noexcept
{
    return XDisplayDecimals::XscalesBy (decimals) ? raw / XDisplayDecimals::XpowerOfTen (decimals) : raw;
}

double XControlValueRules::XscaleFromDisplay (double display, int decimals) noexcept
{
    return XDisplayDecimals::XscalesBy (decimals) ? display * XDisplayDecimals::XpowerOfTen (decimals) : display;
}

int XControlValueRules::XroundHalfUp (double x) noexcept
{
    // Tested first because NaN fails both range comparisons below and would reach the cast.
    if (std::isnan (x))
        return 0;

    const double r = std::floor (x + 0.5);

    // The limits are applied while the value is still a double, since converting an out-of-range
    // double to int is undefined.
    if (r >= 2147483647.0)
        return 2147483647;

    if (r <= -2147483648.0)
        return (int) -2147483647 - 1;

    return (int) r;
}

//==============================================================================
int XControlValueRules::XmapLinear (int value, int fromMin, int fromMax, int toMin, int toMax) noexcept
{
    const juce::int64 fromSpan = (juce::int64) fromMax - fromMin;

    // Guards the division below.
    if (fromSpan == 0)
        return toMin;

    // Both factors reach 2^32, so the product needs more than 64 bits.
    const Int128 product = (Int128) ((juce::int64) toMax - toMin) * (Int128) ((juce::int64) value - fromMin);
    // The quotient is truncated before toMin is added, so results lean toward toMin. Mapping 128
    // from 0..255 onto 0..100 gives 12800 / 255 = 50. Values outside the source range are not
    // clamped but continue the line.
    return wrapTo32 ((Int128) toMin + product / fromSpan);
}

int XControlValueRules::XdisplayRawToDSP (const XGenericValueLookup* table, int raw, int uiMin, int uiMax,
                                          int dspMin, int dspMax)
{
    int mapped = 0;

    // The lookup's result counts only when it returns true; a null table means a purely linear
    // map.
    if (table != nullptr && table->XlookupDSPValue (raw, mapped))
        return mapped;

    return XmapLinear (raw, uiMin, uiMax, dspMin, dspMax);
}

int XControlValueRules::XdspToDisplayRaw (const XGenericValueLookup* table, int dsp, int uiMin, int uiMax,
                                          int dspMin, int dspMax)
{
    int mapped = 0;

    if (table != nullptr && table->XlookupUIValue (dsp, mapped))
        return mapped;

    return XmapLinear (dsp, dspMin, dspMax, uiMin, uiMax);
}

//==============================================================================
int XControlValueRules::XsnapToStep (int v, juce::int64 lower, juce::int64 upper, juce::int64 step) noexcept
{
    // Both limits are excluded, so the upper one stays reachable when it is off the grid: with 0
    // to 10 in steps of 4, 9 becomes 8 but 10 stays 10. Testing step first also keeps zero away
    // from the modulo.
    if (step <= 0 || ! (lower < v && v < upper))
        return v;

    return (int) ((juce::int64) v - (((juce::int64) v - lower) % step));
}

int XControlValueRules::XeffectiveStep (int uiStep, int definitionStep) noexcept
{
    // A widget can coarsen the definition's step but not refine it: 5 over 2 gives 5, 1 over 2
    // gives 2.
    return XhasOwnStep (uiStep) ? juce::jmax (uiStep, definitionStep) : definitionStep;
}

//==============================================================================
juce::StringArray XControlValueRules::XsplitOptionString (const juce::String& text, const juce::String& tokens,
                                                          const juce::String& quotes)
{
    juce::StringArray entries;

    if (text.isEmpty())
        return entries;

    juce::String current;
    juce::juce_wchar openQuote = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (openQuote != 0)
        {
            // Inside a quoted part other quote characters and separators are plain text. A quote
            // that is not closed runs to the end of the string.
            if (c == openQuote)
                openQuote = 0;
        }
        else if (quotes.containsChar (c))
        {
            openQuote = c;
        }
        else if (tokens.containsChar (c))
        {
            entries.add (current);
            current.clear();
            // Skips the append below, so the separator itself is dropped while quote characters
            // are kept.
            continue;
        }

        current += juce::String::charToString (c);
    }

    // Adds the last entry even when it is empty, so "a,b," split at commas gives three entries.
    entries.add (current);
    return entries;
}
