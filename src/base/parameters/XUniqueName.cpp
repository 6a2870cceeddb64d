#include "XUniqueName.h"

#include <base/core/XLogger.h>

namespace
{
    bool isDecimalDigit (juce::juce_wchar c) noexcept   { return c >= '0' && c <= '9'; }

    /** Adds one to a run of decimal digits without leading zeros ("" is 0). Done
        on the text so that names with very long numbers never overflow. */
    juce::String incrementDecimal (const juce::String& digits)
    {
        juce::String result;
        bool carry = true;

        for (int i = digits.length(); --i >= 0;)
        {
            auto c = digits[i];

            if (carry)
            {
                carry = (c == '9');
                c = carry ? '0' : (juce::juce_wchar) (c + 1);
            }

            result = juce::String::charToString (c) + result;
        }

        return carry ? "1" + result : result;
    }
}

//==============================================================================
juce::int64 XUniqueName::XnameKey (const juce::String& name)
{
    // hashCode64 of the upper-case form, without making that form: every
    // module a design's file adds asks twice.
    juce::uint64 key = 0;

    for (auto p = name.getCharPointer(); ! p.isEmpty();)
        key = (juce::uint64) juce::CharacterFunctions::toUpperCase (p.getAndAdvance()) + 101 * key;

    return (juce::int64) key;
}

void XUniqueName::XaddName (const juce::String& name)
{
    const auto key = XnameKey (name);

    if (names.contains (key))
    {
        XLogger::Xlog (XLOG_ERROR, "XUniqueName::XaddName: Duplicate name already exists Name=\"" + name + "\"");
        return;
    }

    names.set (key, key);
}

bool XUniqueName::XisNameUsed (const juce::String& name) const
{
    return names.contains (XnameKey (name));
}

void XUniqueName::XreleaseName (const juce::String& name)
{
    names.remove (XnameKey (name));

    if (walkEnds.size() > 0)
        walkEnds.clear();
}

juce::String XUniqueName::XfirstFreeName (const juce::String& name) const
{
    if (! XisNameUsed (name))
        return name;

    auto candidate = walkEnds.contains (name) ? walkEnds[name] : XgenerateName (name);

    while (XisNameUsed (candidate))
        candidate = XgenerateName (candidate);

    walkEnds.set (name, candidate);
    return candidate;
}

juce::String XUniqueName::XgenerateName (const juce::String& name) const
{
    if (! XisNameUsed (name))
        return name;

    int digitStart = name.length();

    while (digitStart > 0 && isDecimalDigit (name[digitStart - 1]))
        --digitStart;

    if (digitStart == name.length())
        return name + "-1";

    // Only the value of the number counts, so a leading minus sign and leading
    // zeros drop out: "Gain_007" has a one-digit number and keeps its zeros.
    const auto number = name.substring (digitStart).trimCharactersAtStart ("0");
    const int numberLength = juce::jmax (1, number.length());
    const auto prefix = name.dropLastCharacters (numberLength);
    const auto separator = prefix.getLastCharacter();

    if (separator == '_' || separator == '-' || separator == ' ')
        return prefix + incrementDecimal (number);

    return name + "-1";
}
