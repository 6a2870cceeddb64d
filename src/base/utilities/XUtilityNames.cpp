#include "XUtility.h"

#include <cstdio>

const juce::String XUtility::C_versionSeparatorChar    (" .-_");
const juce::String XUtility::C_invalid3rdPartyNameChar ("=\" ");
const juce::String XUtility::C_timeFormat              ("%Y-%m-%d %H:%M:%S");

namespace
{
    struct Version
    {
        int major = 0, minor = 0, build = 0;
    };

    Version readVersion (const juce::String& text)
    {
        int fields[3] {};
        int start = 0;

        for (int i = 0; i < 3 && start <= text.length(); ++i)
        {
            const int separator = text.indexOfAnyOf (XUtility::C_versionSeparatorChar, start);
            const int end = separator < 0 ? text.length() : separator;

            fields[i] = XUtility::XatoiText (text.substring (start, end));

            if (separator < 0)
                break;

            start = separator + 1;
        }

        return { fields[0], fields[1], fields[2] };
    }

    constexpr juce::int64 clockToleranceMs = 30000;
}

//==============================================================================
bool XUtility::XisKavrelDanteName (const juce::String& name)
{
    if (name.getNumBytesAsUTF8() != 17)
        return false;

    // Bytes, not characters: the length test is in bytes, and a byte index
    // below 17 can never run past the end.
    const char* bytes = name.toRawUTF8();

    for (int position : { 2, 5, 8, 11, 14 })
        if (bytes[position] != '-')
            return false;

    return true;
}

void XUtility::XbreakDanteConnectionName (const juce::String& connection, juce::String& device, juce::String& channel)
{
    const int at = connection.indexOfChar ('@');

    if (at < 0)
    {
        device = connection;
        channel = C_stringEmpty;
    }
    else if (at == 0)
    {
        device = C_stringEmpty;
        channel = C_stringEmpty;
    }
    else
    {
        device = connection.substring (at + 1);
        channel = connection.substring (0, at);
    }
}

void XUtility::XbreakActionEventString (const juce::String& message, juce::String& action, int& number)
{
    const int at = message.indexOfChar ('@');

    if (at > 0)
    {
        action = message.substring (0, at);
        number = XatoiText (message.substring (at + 1));
    }
    else if (at == 0)
    {
        action = message;
        number = 0;
    }
    else
    {
        action = C_stringEmpty;
        number = XatoiText (message);
    }
}

bool XUtility::XcheckDeviceVersion (const juce::String& required, const juce::String& actual)
{
    if (required.isEmpty())
        return true;

    if (actual.isEmpty())
        return false;

    const auto need = readVersion (required);
    const auto have = readVersion (actual);

    if (have.major != need.major)
        return have.major > need.major;

    if (have.minor != need.minor)
        return have.minor > need.minor;

    return have.build >= need.build;
}

bool XUtility::Xvalidate3rdPartyControlName (const juce::String& name, juce::String& refused)
{
    juce::String found;

    for (auto c : C_invalid3rdPartyNameChar)
        if (name.containsChar (c))
            found += juce::String::charToString (c);

    if (found.isEmpty())
        return true;

    refused = found;
    return false;
}

//==============================================================================
juce::String XUtility::XformatTime (juce::Time time)
{
    // A string of its own for each call (a copy of C_timeFormat would share its buffer).
    return time.formatted (juce::String (C_timeFormat.toRawUTF8()));
}

bool XUtility::XvalidateTimeWithSystemClock (const juce::String& time, bool& ahead)
{
    return XvalidateTimeWithSystemClock (time, ahead, juce::Time::getCurrentTime());
}

bool XUtility::XvalidateTimeWithSystemClock (const juce::String& time, bool& ahead, juce::Time nowTime)
{
    const auto now = nowTime.toMilliseconds();
    const auto upper = XformatTime (juce::Time (now + clockToleranceMs));
    const auto lower = XformatTime (juce::Time (now - clockToleranceMs));

    ahead = time.compare (upper) > 0;
    return time.compare (lower) > 0 && time.compare (upper) < 0;
}

juce::String XUtility::XgetCurrentTimeStampUpToSecond()
{
    const auto now = juce::Time::getCurrentTime();

    char text[64];
    std::snprintf (text, sizeof (text), "%4d-%02d-%02d %02d:%02d:%02d",
                   now.getYear(), now.getMonth() + 1, now.getDayOfMonth(),
                   now.getHours(), now.getMinutes(), now.getSeconds());
    return juce::String (text);
}
