/*
 * Converts a fader's raw value to its place on the travel and back, both ways splitting at the
 * same knee so that they undo each other up to rounding.
 */
#include "XFaderLaw.h"

#include <cmath>

XFaderLaw XFaderLaw::Xof (const juce::String& unit, int precision, juce::int64 minimum, juce::int64 maximum) noexcept
{
    XFaderLaw law;
    law.minimum = minimum;
    law.maximum = maximum;
    law.unitsPerDB = std::pow (10.0, juce::jlimit (0, 9, precision));
    // -100 to +12 dB spans 112 dB and gets the console layout; a span of exactly 60 stays linear.
    law.console = unit.trim().equalsIgnoreCase ("dB")
                  && (double) (maximum - minimum) > C_consoleSpanDB * law.unitsPerDB;
    return law;
}

double XFaderLaw::XfractionOf (juce::int64 v) const noexcept
{
    const double r = (double) (maximum - minimum);

    // An empty or reversed range would divide by zero or break the limits of jlimit.
    if (r <= 0.0)
        return 0.0;

    v = juce::jlimit (minimum, maximum, v);

    if (! console)
        return (double) (v - minimum) / r;

    const double knee = xknee();

    // With precision 2 and a range of -10000 to 1200 the knee is -2800; a value of -800 gives 1 -
    // 0.75 x 2000 / 4000 = 0.625, and XvalueAt turns 0.625 back into -800.
    if ((double) v >= knee)
        return 1.0 - C_upperTravel * ((double) maximum - (double) v) / (C_upperSpanDB * unitsPerDB);

    // The divisor is above zero, since a console range is wider than 60 dB and the knee lies 40
    // below the top.
    return (1.0 - C_upperTravel) * ((double) v - (double) minimum) / (knee - (double) minimum);
}

juce::int64 XFaderLaw::XvalueAt (double fraction) const noexcept
{
    const double r = (double) (maximum - minimum);

    if (r <= 0.0)
        return minimum;

    fraction = juce::jlimit (0.0, 1.0, fraction);

    if (! console)
        return (juce::int64) ((double) minimum + r * fraction);

    const double knee = xknee();
    const double lower = 1.0 - C_upperTravel;
    const double v = fraction >= lower
                         ? (double) maximum - (1.0 - fraction) / C_upperTravel * C_upperSpanDB * unitsPerDB
                         : (double) minimum + fraction / lower * (knee - (double) minimum);
    // A hair of rounding must not drop a place one unit short of its value.
    return juce::jlimit (minimum, maximum, (juce::int64) std::floor (v + 1.0e-6));
}
