/*
 * Decodes one reference at a time straight from the bytes, bounded by end, and reports its length
 * so the caller can step past it.
 */
#include "XXMLReferences.h"

char XXMLReferences::XreadPredefined (const char* p, const char* end, size_t& length) noexcept
{
    static const struct { const char* name; size_t length; char value; } entities[] = {
        { "amp;", 4, '&' }, { "lt;", 3, '<' }, { "gt;", 3, '>' }, { "quot;", 5, '"' }, { "apos;", 5, '\'' }
    };

    for (const auto& entity : entities)
    {
        // Checked first, so that p[i] below stays before end. For "lt;b" the second entry matches:
        // length becomes 3 and "<" is returned.
        if ((size_t) (end - p) < entity.length)
            continue;

        size_t i = 0;

        while (i < entity.length
               && juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) p[i]) == (juce::juce_wchar) entity.name[i])
            ++i;

        if (i == entity.length)
        {
            length = entity.length;
            return entity.value;
        }
    }

    return 0;
}

bool XXMLReferences::XreadCharacter (const char* p, const char* end, size_t& length, juce::uint64& value) noexcept
{
    // The caller guarantees the "&#" at p. "&#x41;" gives 4, then 4 * 16 + 1 = 65, with length 6.
    const char* q = p + 2;
    const bool hex = q < end && (*q == 'x' || *q == 'X');
    const int maximumDigits = hex ? 8 : 12;
    int digits = 0;
    value = 0;

    if (hex)
        ++q;

    for (; q < end && *q != ';'; ++q)
    {
        const int digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *q)
                              : (*q >= '0' && *q <= '9' ? *q - '0' : -1);

        // Leading zeros count as digits too. The limits keep value below 2^40, so it cannot
        // overflow.
        if (digit < 0 || ++digits > maximumDigits)
            return false;

        value = value * (hex ? 16u : 10u) + (juce::uint64) digit;
    }

    if (q >= end || digits == 0)
        return false;

    length = (size_t) (q + 1 - p);
    return true;
}
