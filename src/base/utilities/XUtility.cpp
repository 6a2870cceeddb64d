#include "XUtility.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <limits>
#include <cstdio>

namespace
{
    std::atomic<XUtility::XMessageLookup> messageLookup { nullptr };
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
    struct ParsedDecimal
    {
        bool negative = false;
        bool overflow = false;
        juce::uint64 magnitude = 0;
    };

    /** White space, an optional sign, then digits up to the first other character. */
    ParsedDecimal parseDecimal (const juce::String& text) noexcept
    {
        ParsedDecimal result;
        auto p = text.getCharPointer();

        while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
            ++p;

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
}

int XUtility::XatoiText (const juce::String& text) noexcept
{
    return (int) juce::jlimit ((juce::int64) INT_MIN, (juce::int64) INT_MAX, XparseInteger64 (text));
}

juce::int64 XUtility::XparseInteger64 (const juce::String& text) noexcept
{
    const auto parsed = parseDecimal (text);
    constexpr auto largest = (juce::uint64) std::numeric_limits<juce::int64>::max();

    if (parsed.negative)
        return (parsed.overflow || parsed.magnitude > largest) ? std::numeric_limits<juce::int64>::min()
                                                                : -(juce::int64) parsed.magnitude;

    return (parsed.overflow || parsed.magnitude > largest) ? std::numeric_limits<juce::int64>::max()
                                                            : (juce::int64) parsed.magnitude;
}

juce::uint64 XUtility::XparseUnsigned64 (const juce::String& text) noexcept
{
    const auto parsed = parseDecimal (text);

    if (parsed.overflow)
        return std::numeric_limits<juce::uint64>::max();

    return parsed.negative ? (juce::uint64) 0 - parsed.magnitude : parsed.magnitude;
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

juce::String XUtility::XgetMessage (int row, const juce::String& english)
{
    if (auto lookup = messageLookup.load())
    {
        auto text = lookup (row);

        if (text.isNotEmpty())
            return text;
    }

    return english;
}
