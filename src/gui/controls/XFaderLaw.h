#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Where a level fader's knob stands for a value, and the value a knob's place
    gives. A level in dB whose range reaches far below its top is laid out as
    on a mixing console: the upper C_upperTravel of the travel holds the top
    C_upperSpanDB dB, linearly, and the rest of the range is pressed into the
    travel below. A straight line over -100 to +12 dB would put -44 dB at the
    middle of a 60 px fader, with every pixel of the useful top a couple of dB.
    Any other range is linear over the whole travel.

    Values are display-raw: a dB is 10^precision of them. Pure functions.
*/
struct XFaderLaw
{
    juce::int64 minimum = 0, maximum = 0;
    /** Display-raw units of one dB. */
    double unitsPerDB = 1.0;
    /** Whether the console layout applies; linear otherwise. */
    bool console = false;

    /** The share of the travel, from the top, that holds the top C_upperSpanDB dB. */
    static constexpr double C_upperTravel = 0.75;
    static constexpr double C_upperSpanDB = 40.0;
    /** A dB range of more than this is laid out as a console's. */
    static constexpr double C_consoleSpanDB = 60.0;

    /** The law of a value of unit and precision over minimum to maximum (display-raw). */
    static XFaderLaw Xof (const juce::String& unit, int precision, juce::int64 minimum, juce::int64 maximum) noexcept;

    /** The share of the travel, 0 at the bottom to 1 at the top, at which v stands. */
    double XfractionOf (juce::int64 v) const noexcept;

    /** The value at fraction (0 bottom, 1 top) of the travel, truncated towards the minimum. */
    juce::int64 XvalueAt (double fraction) const noexcept;

private:
    double xknee() const noexcept   { return (double) maximum - C_upperSpanDB * unitsPerDB; }
};
