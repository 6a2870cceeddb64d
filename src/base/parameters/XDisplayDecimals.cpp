/*
 * Converts between raw integers and the decimal numbers that stand for them, XrawOf multiplying by
 * the same power of ten that XformatRaw divides by.
 */
#include "XDisplayDecimals.h"

#include <base/utilities/XUtility.h>

#include <cmath>
#include <cstdio>

double XDisplayDecimals::XpowerOfTen (int exponent) noexcept
{
    double result = 1.0;

    for (int i = 0; i < exponent; ++i)
        result *= 10.0;

    return result;
}

juce::String XDisplayDecimals::XformatRaw (int decimals, int raw)
{
    if (! XscalesBy (decimals))
        return juce::String (raw);

    // printf's notation in the C locale, which the screens and devices expect.
    char text[64];
    std::snprintf (text, sizeof (text), "%.*f", decimals, (double) raw / XpowerOfTen (decimals));
    return juce::String (text);
}

int XDisplayDecimals::XrawOf (int decimals, double displayValue)
{
    if (XscalesBy (decimals))
        displayValue *= XpowerOfTen (decimals);

    // Adding 0.5 before the floor sends ties upwards below zero too: 2.5 gives 3 and -2.5 gives
    // -2.
    return XUtility::XsaturateToInt (std::floor (displayValue + 0.5));
}
