/*
 * Converts between numbers and the texts of message fields without trusting either side: formats
 * are checked before printf sees them, and reading decimals saturates instead of overflowing. The
 * two format methods share one template, which refuses a format that XisSafeFormat rejects.
 */
#include "XGenericNumberText.h"

#include <base/utilities/XUtility.h>

#include <cstdio>
#include <limits>

namespace
{
    bool xGenericNumberTextIsDigit (juce::juce_wchar c) noexcept  { return c >= '0' && c <= '9'; }

    template <typename Value>
    int xGenericNumberTextFormat (const juce::String& format, bool real, Value value, char* out, int capacity)
    {
        // The flag real has to agree with Value, double for true and int for false, because
        // snprintf cannot check the type of its argument.
        if (capacity <= 0 || ! XGenericNumberText::XisSafeFormat (format, real))
            return -1;

        // The format was checked above: one conversion of this argument's
        // kind and nothing else.
       #if JUCE_CLANG || JUCE_GCC
        #pragma GCC diagnostic push
        #pragma GCC diagnostic ignored "-Wformat-nonliteral"
       #endif
        const int n = std::snprintf (out, (size_t) capacity, format.toRawUTF8(), value);
       #if JUCE_CLANG || JUCE_GCC
        #pragma GCC diagnostic pop
       #endif
        // snprintf returns the length the full text would have had, so a cut text is reported as
        // the capacity - 1 bytes really written.
        return n < 0 ? -1 : juce::jmin (n, capacity - 1);
    }
}

bool XGenericNumberText::XisSafeFormat (const juce::String& format, bool real)
{
    int conversions = 0;

    for (auto c = format.getCharPointer(); ! c.isEmpty();)
    {
        if (c.getAndAdvance() != '%')
            continue;

        if (*c == '%')
        {
            ++c;
            continue;
        }

        while (*c == '-' || *c == '+' || *c == ' ' || *c == '#' || *c == '0')
            ++c;

        for (int digits = 0; xGenericNumberTextIsDigit (*c); ++c)
            if (++digits > 3)
                return false;

        if (*c == '.')
        {
            ++c;

            for (int digits = 0; xGenericNumberTextIsDigit (*c); ++c)
                if (++digits > 3)
                    return false;
        }

        const auto conversion = *c;
        const char* allowed = real ? "fFeEgGaA" : "di";

        // A '%' at the very end gives a conversion of 0 and is refused. For a real number "%05.1f
        // dB" passes, while "%ld" fails at the 'l' for either kind.
        if (conversion == 0 || juce::CharPointer_ASCII (allowed).indexOf (conversion) < 0 || ++conversions > 1)
            return false;

        ++c;
    }

    return conversions == 1;
}

int XGenericNumberText::XformatReal (const juce::String& format, double value, char* out, int capacity)
{
    return xGenericNumberTextFormat (format, true, value, out, capacity);
}

int XGenericNumberText::XformatInteger (const juce::String& format, int value, char* out, int capacity)
{
    return xGenericNumberTextFormat (format, false, value, out, capacity);
}

int XGenericNumberText::XwriteDecimal (juce::int64 value, char* out) noexcept
{
    char digits[24];
    int count = 0;
    // Negated as unsigned, since the lowest 64-bit value has no positive counterpart in the signed
    // type.
    auto magnitude = value < 0 ? (juce::uint64) 0 - (juce::uint64) value : (juce::uint64) value;

    do
    {
        // Digits come out last first: 120 is stored as 0, 2, 1 and turned round below. The do loop
        // makes 0 yield one digit.
        digits[count++] = (char) ('0' + (int) (magnitude % 10));
        magnitude /= 10;
    }
    while (magnitude != 0);

    int written = 0;

    if (value < 0)
        out[written++] = '-';

    while (count > 0)
        out[written++] = digits[--count];

    return written;
}

int XGenericNumberText::XreadDecimal (const unsigned char* bytes, size_t length) noexcept
{
    size_t i = 0;

    while (i < length && (bytes[i] == ' ' || (bytes[i] >= '\t' && bytes[i] <= '\r')))
        ++i;

    bool negative = false;

    if (i < length && (bytes[i] == '+' || bytes[i] == '-'))
        negative = bytes[i++] == '-';

    juce::int64 value = 0;

    for (; i < length && bytes[i] >= '0' && bytes[i] <= '9'; ++i)
    {
        value = value * 10 + (bytes[i] - '0');

        // Holding the value at 2147483648 after every digit keeps any length of input from
        // overflowing. That is one above the largest int, so that -2147483648 can still be read
        // exactly; the final limit brings a positive one down to 2147483647.
        if (value > (juce::int64) std::numeric_limits<int>::max() + 1)
            value = (juce::int64) std::numeric_limits<int>::max() + 1;
    }

    if (negative)
        value = -value;

    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(), (juce::int64) std::numeric_limits<int>::max(), value);
}

int XGenericNumberText::XtoInt (const juce::var& value)
{
    if (value.isString())
        return XUtility::XatoiText (value.toString());

    if (value.isDouble())
        return XUtility::XsaturateToInt ((double) value);

    // A 64-bit integer is narrowed by the cast and, unlike a real number, not saturated.
    return value.isInt64() ? (int) (juce::int64) value : (int) value;
}
