#include "XPelmorAddressing.h"

#include <base/utilities/XUTF8Text.h>
#include <base/utilities/XUtility.h>

#include <cstring>
#include <limits>

namespace
{
    juce::uint32 lengthToZero (const unsigned char* data, juce::uint32 length) noexcept
    {
        if (data == nullptr)
            return 0;

        const auto* zero = static_cast<const unsigned char*> (std::memchr (data, 0, length));
        return zero != nullptr ? (juce::uint32) (zero - data) : length;
    }

    const char broadcastMac[] = "00-00-00-00-00-00";
}

bool XPelmorAddressing::XsourceDeviceID (const unsigned char* data, juce::uint32 length,
                                         const juce::MemoryBlock& localMac, juce::uint64& deviceID)
{
    deviceID = 0;

    if (data == nullptr || length == 0)
        return false;

    if (localMac.getSize() > 0 && localMac.getSize() == length && std::memcmp (localMac.getData(), data, length) == 0)
        return false;

    juce::uint8 mac[6] = {};

    if (! XUtility::XconvertStringToMacAddress (Xtext (data, length), mac))
        return false;

    deviceID = XdeviceIDFromMac (mac);
    return true;
}

bool XPelmorAddressing::XdestinationMatches (const unsigned char* data, juce::uint32 length, const juce::MemoryBlock& localMac)
{
    if (data == nullptr)
        return false;

    if (localMac.getSize() > 0 && localMac.getSize() == length && std::memcmp (localMac.getData(), data, length) == 0)
        return true;

    return Xequals (data, length, broadcastMac);
}

juce::uint64 XPelmorAddressing::XdeviceIDFromMac (const juce::uint8* mac) noexcept
{
    juce::uint64 id = 0;

    for (int i = 0; i < 6; ++i)
        id = (id << 8) | mac[i];

    return id;
}

juce::String XPelmorAddressing::Xtext (const unsigned char* data, juce::uint32 length)
{
    const auto n = lengthToZero (data, length);
    return n == 0 ? juce::String() : XUTF8Text::XrepairedText (data, n);
}

int XPelmorAddressing::Xdecimal (const unsigned char* data, juce::uint32 length) noexcept
{
    if (data == nullptr)
        return 0;

    juce::uint32 i = 0;

    while (i < length && (data[i] == ' ' || (data[i] >= '\t' && data[i] <= '\r')))
        ++i;

    bool negative = false;

    if (i < length && (data[i] == '-' || data[i] == '+'))
        negative = data[i++] == '-';

    juce::int64 value = 0;
    constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;

    for (; i < length && data[i] >= '0' && data[i] <= '9'; ++i)
        value = juce::jmin (limit, value * 10 + (data[i] - '0'));

    if (negative)
        return (int) -value;

    return (int) juce::jmin (value, (juce::int64) std::numeric_limits<int>::max());
}

bool XPelmorAddressing::Xequals (const unsigned char* data, juce::uint32 length, const char* text) noexcept
{
    const auto n = std::strlen (text);
    return data != nullptr && length == n && std::memcmp (data, text, n) == 0;
}
