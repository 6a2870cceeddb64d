#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The units a delay's sample count can be shown and typed in: samples,
    milliseconds, or the distance sound travels in that time, in feet or
    metres. The processors run at 48 kHz; sound travels 343 m/s (air at
    20 °C), the figure loudspeaker alignment is done with.

    A unit is named by the texts of the delay modules' unit selector ("ms",
    "samples", "ft", "m"). Pure functions; any thread.
*/
struct XDelayUnitRules
{
    enum Unit { C_samples, C_milliseconds, C_feet, C_metres };

    static constexpr double C_sampleRate = 48000.0;
    static constexpr double C_speedOfSound = 343.0;     ///< metres per second
    static constexpr double C_metresPerFoot = 0.3048;

    /** The unit a selector text names; false for any other text. */
    static bool XunitOfName (const juce::String& name, Unit& unit);

    /** The unit's own text, as the selector names it. */
    static juce::String XunitName (Unit unit);

    /** The decimals the unit is shown with: enough that one sample shows as
        a change (0.02 ms, 0.02 ft, 0.007 m). */
    static int Xdecimals (Unit unit) noexcept;

    /** The unit's amount of one sample. */
    static double XperSample (Unit unit) noexcept;

    /** A sample count in the unit. */
    static double XtoUnit (juce::int64 samples, Unit unit) noexcept;

    /** An amount in the unit as the nearest sample count (halves up), held in
        the signed 32-bit range. */
    static int XtoSamples (double amount, Unit unit) noexcept;

    /** The number a sample count reads in the unit, with the unit's decimals. */
    static juce::String Xtext (juce::int64 samples, Unit unit);
};
