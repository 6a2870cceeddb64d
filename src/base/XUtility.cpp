/*
 * Formats time stamps, parses integers and fetches message texts through a replaceable lookup, the
 * only state here that changes.
 */
#include "XUtility.h"

#include <atomic>
#include <climits>
#include <cstdio>

namespace
{
    std::atomic<XUtility::XMessageLookup> messageLookup { nullptr };
}

const juce::String XUtility::C_stringEmpty;

juce::String XUtility::XgetCurrentTimeStamp()
{
    // All fields come from this one reading, so they agree; getMonth counts from 0, hence the + 1
    // below.
    const auto now = juce::Time::getCurrentTime();

    char text[64];
    std::snprintf (text, sizeof (text), "%4d-%02d-%02d %02d:%02d:%02d.%03d",
                   now.getYear(), now.getMonth() + 1, now.getDayOfMonth(),
                   now.getHours(), now.getMinutes(), now.getSeconds(), now.getMilliseconds());
    return juce::String (text);
}

int XUtility::XatoiText (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();

    while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    bool negative = false;

    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    long long value = 0;

    for (; juce::CharacterFunctions::isDigit (*p); ++p)
    {
        value = value * 10 + (*p - '0');

        // Stopping at INT_MAX + 1 keeps long digit runs from overflowing, yet lets "-2147483648"
        // reach INT_MIN; the final jlimit turns "2147483648" into INT_MAX.
        if (value > (long long) INT_MAX + 1)
            value = (long long) INT_MAX + 1;
    }

    if (negative)
        value = -value;

    return (int) juce::jlimit ((long long) INT_MIN, (long long) INT_MAX, value);
}

void XUtility::XsetMessageLookup (XMessageLookup lookup) noexcept
{
    messageLookup.store (lookup);
}

juce::String XUtility::XgetMessage (int row, const juce::String& english)
{
    // The pointer is loaded once, so the one tested is the one called. Without a lookup, or when
    // it returns an empty text, the English text is used.
    if (auto lookup = messageLookup.load())
    {
        auto text = lookup (row);

        if (text.isNotEmpty())
            return text;
    }

    return english;
}
