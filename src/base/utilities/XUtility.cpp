#include "XUtility.h"
#include "XUTF8Text.h"
#include "XUtilityUTF8.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <limits>
#include <cstdio>
#include <string>

namespace
{
    std::atomic<XUtility::XMessageLookup> messageLookup { nullptr };
    std::atomic<XUtility::XMessageLookup> labelLookup { nullptr };

    /** The row from the table behind seam, or english without a table or text. */
    juce::String lookUp (const std::atomic<XUtility::XMessageLookup>& seam, int row, const juce::String& english)
    {
        if (auto lookup = seam.load())
        {
            auto text = lookup (row);

            if (text.isNotEmpty())
                return text;
        }

        return english;
    }
}

const juce::String XUtility::C_stringEmpty;

juce::String XUtility::XgetCurrentTimeStamp()
{
    const auto now = juce::Time::getCurrentTime();

    char text[64];
    std::snprintf (text, sizeof (text), "%4d-%02d-%02d %02d:%02d:%02d.%03d",
                   now.getYear(), now.getMonth() + 1, now.getDayOfMonth(),
                   now.getHours(), now.getMinutes(), now.getSeconds(), now.getMilliseconds());
    return juce::String (text);
}

namespace
{
    constexpr size_t xUtilitySignificantDigits = 40;

    struct ParsedDecimal
    {
        bool negative = false;
        bool overflow = false;
        juce::uint64 magnitude = 0;
    };

    /** White space, an optional sign, then digits up to the first other character. */
    ParsedDecimal parseDecimal (juce::CharPointer_UTF8 p) noexcept
    {
        ParsedDecimal result;

        // A digit or a sign is never white space: most numbers start with one,
        // and the wide-character test costs more than the rest of the parse.
        for (;;)
        {
            const auto c = *p;

            if (c == 0 || (c >= '0' && c <= '9') || c == '-' || c == '+' || ! juce::CharacterFunctions::isWhitespace (c))
                break;

            ++p;
        }

        if (*p == '-' || *p == '+')
            result.negative = (p.getAndAdvance() == '-');

        constexpr auto maximum = std::numeric_limits<juce::uint64>::max();

        for (; *p >= '0' && *p <= '9'; ++p)
        {
            const auto digit = (juce::uint64) (*p - '0');

            if (result.magnitude > (maximum - digit) / 10)
                result.overflow = true;
            else
                result.magnitude = result.magnitude * 10 + digit;
        }

        return result;
    }

    juce::int64 xUtilitySignedValue (const ParsedDecimal& parsed) noexcept
    {
        constexpr auto largest = (juce::uint64) std::numeric_limits<juce::int64>::max();

        if (parsed.negative)
            return (parsed.overflow || parsed.magnitude > largest) ? std::numeric_limits<juce::int64>::min()
                                                                    : -(juce::int64) parsed.magnitude;

        return (parsed.overflow || parsed.magnitude > largest) ? std::numeric_limits<juce::int64>::max()
                                                                : (juce::int64) parsed.magnitude;
    }
}

int XUtility::XatoiText (const juce::String& text) noexcept
{
    return XUtilityUTF8::XatoiUTF8 (text.getCharPointer());
}

int XUtilityUTF8::XatoiUTF8 (juce::CharPointer_UTF8 text) noexcept
{
    return (int) juce::jlimit ((juce::int64) INT_MIN, (juce::int64) INT_MAX, xUtilitySignedValue (parseDecimal (text)));
}

juce::int64 XUtility::XparseInteger64 (const juce::String& text) noexcept
{
    return xUtilitySignedValue (parseDecimal (text.getCharPointer()));
}

juce::uint64 XUtility::XparseUnsigned64 (const juce::String& text) noexcept
{
    const auto parsed = parseDecimal (text.getCharPointer());

    if (parsed.overflow)
        return std::numeric_limits<juce::uint64>::max();

    return parsed.negative ? (juce::uint64) 0 - parsed.magnitude : parsed.magnitude;
}

double XUtility::XparseDouble (const juce::String& text)
{
    const auto safe = XUTF8Text::XrepairedText (text);
    return XUtilityUTF8::XparseDoubleUTF8 (safe.getCharPointer());
}

double XUtilityUTF8::XparseDoubleUTF8 (juce::CharPointer_UTF8 text)
{
    // The framework's reader gathers the exponent's digits in an int, which a
    // long exponent overflows; so the number is looked at here first.
    auto p = text.findEndOfWhitespace();
    bool negative = false;

    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');

    // The mantissa as 0.D times 10 to the scale, D its significant digits
    // (kept in place: the current-value reads parse every value they meet).
    char significant[xUtilitySignificantDigits];
    size_t significantCount = 0;
    juce::int64 scale = 0;
    bool digits = false, point = false;

    for (;; ++p)
    {
        const auto c = *p;

        if (c >= '0' && c <= '9')
        {
            digits = true;

            if (significantCount == 0 && c == '0')
            {
                if (point)
                    --scale;

                continue;
            }

            if (significantCount < xUtilitySignificantDigits)
                significant[significantCount++] = (char) c;

            if (! point)
                ++scale;
        }
        else if (c == '.' && ! point)
        {
            point = true;
        }
        else
        {
            break;
        }
    }

    // Without a mantissa the framework reads no exponent either ("inf", "nan").
    if (! digits)
        return text.getDoubleValue();

    const double zero = negative ? -0.0 : 0.0;

    // Its reader turns "0e400" into infinity.
    if (significantCount == 0)
        return zero;

    juce::int64 exponent = 0;
    int exponentDigits = 0;

    if (*p == 'e' || *p == 'E')
    {
        auto q = p + 1;
        bool negativeExponent = false;

        if (*q == '-' || *q == '+')
            negativeExponent = (q.getAndAdvance() == '-');

        for (; *q >= '0' && *q <= '9'; ++q)
        {
            if (exponent != 0 || *q != '0')
                ++exponentDigits;

            if (exponent < 1000000000000000LL)
                exponent = exponent * 10 + (*q - '0');
        }

        if (negativeExponent)
            exponent = -exponent;
    }

    if (exponentDigits <= XUtility::C_maximumExponentDigits)
        return text.getDoubleValue();

    const auto decimalExponent = scale + exponent;

    if (decimalExponent > 400)
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    if (decimalExponent < -400)
        return zero;

    // A long exponent that a long mantissa brings back into range: handed over
    // normalised, with a short exponent.
    return juce::String ((negative ? "-0." : "0.") + std::string (significant, significantCount) + "e"
                         + std::to_string (decimalExponent)).getDoubleValue();
}

juce::uint16 XUtility::XparseHexBootID (const juce::String& text) noexcept
{
    // Only the low 16 bits survive, so masking as we go keeps long texts defined.
    juce::uint32 value = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const int digit = juce::CharacterFunctions::getHexDigitValue (*p);

        if (digit >= 0)
            value = ((value << 4) | (juce::uint32) digit) & 0xFFFFu;
    }

    return (juce::uint16) value;
}

int XUtility::XsaturateToInt (double value) noexcept
{
    if (std::isnan (value))
        return 0;

    if (value >= (double) std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();

    if (value <= (double) std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();

    return (int) value;
}

void XUtility::XsetMessageLookup (XMessageLookup lookup) noexcept
{
    messageLookup.store (lookup);
}

void XUtility::XsetLabelLookup (XMessageLookup lookup) noexcept
{
    labelLookup.store (lookup);
}

juce::String XUtility::XgetLabel (int row, const juce::String& english)
{
    return lookUp (labelLookup, row, english);
}

juce::String XUtility::XgetMessage (int row, const juce::String& english)
{
    return lookUp (messageLookup, row, english);
}
