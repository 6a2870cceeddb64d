/*
 * Converts delay sample counts to and from display units through one factor, the unit's amount per
 * sample: XtoUnit multiplies by it and XtoSamples divides. Unknown units count as samples.
 */
#include "XDelayUnitRules.h"
#include "XControlValueRules.h"

namespace
{
    // The order must follow the Unit enum, since positions are cast to units and back.
    const char* const delayUnitNames[] = { "samples", "ms", "ft", "m" };
}

bool XDelayUnitRules::XunitOfName (const juce::String& name, Unit& unit)
{
    const auto trimmed = name.trim();

    for (int i = 0; i < (int) juce::numElementsInArray (delayUnitNames); ++i)
    {
        // Case matters: "MS" names no unit, and unit is then left untouched.
        if (trimmed == delayUnitNames[i])
        {
            unit = (Unit) i;
            return true;
        }
    }

    return false;
}

juce::String XDelayUnitRules::XunitName (Unit unit)
{
    return juce::isPositiveAndBelow ((int) unit, (int) juce::numElementsInArray (delayUnitNames)) ? delayUnitNames[(int) unit] : "";
}

int XDelayUnitRules::Xdecimals (Unit unit) noexcept
{
    switch (unit)
    {
        case C_milliseconds: return 2;
        case C_feet:         return 2;
        case C_metres:       return 3;
        case C_samples:
        default:             return 0;
    }
}

double XDelayUnitRules::XperSample (Unit unit) noexcept
{
    switch (unit)
    {
        case C_milliseconds: return 1000.0 / C_sampleRate;
        // 343 / 48000 is about 0.00715 m per sample; dividing by 0.3048 gives about 0.0234 ft.
        case C_feet:         return C_speedOfSound / C_sampleRate / C_metresPerFoot;
        case C_metres:       return C_speedOfSound / C_sampleRate;
        case C_samples:
        default:             return 1.0;
    }
}

double XDelayUnitRules::XtoUnit (juce::int64 samples, Unit unit) noexcept
{
    return (double) samples * XperSample (unit);
}

int XDelayUnitRules::XtoSamples (double amount, Unit unit) noexcept
{
    // 1 m is about 139.94 samples and becomes 140.
    return XControlValueRules::XroundHalfUp (amount / XperSample (unit));
}

juce::String XDelayUnitRules::Xtext (juce::int64 samples, Unit unit)
{
    const int decimals = Xdecimals (unit);
    return decimals > 0 ? juce::String (XtoUnit (samples, unit), decimals) : juce::String (samples);
}
