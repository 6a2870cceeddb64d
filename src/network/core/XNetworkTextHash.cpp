#include "XNetworkTextHash.h"

#include <base/utilities/XUTF8Text.h>

namespace
{
    constexpr juce::uint64 multiplier = 101;

    /** The length of the well-formed sequence that starts at data, 0 when the
        byte there does not start one. */
    std::size_t sequenceLength (const unsigned char* data, std::size_t left) noexcept
    {
        const auto lead = data[0];
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;

        if (length == 0 || length > left)
            return 0;

        return XUTF8Text::XfindMalformedByte (data, length) == length ? length : 0;
    }

    juce::uint64 decode (const unsigned char* data, std::size_t length) noexcept
    {
        juce::uint64 codePoint = data[0] & (0x7F >> length);

        for (std::size_t i = 1; i < length; ++i)
            codePoint = (codePoint << 6) | (data[i] & 0x3F);

        return codePoint;
    }
}

juce::uint64 XNetworkTextHash::Xhash64 (const juce::String& text) noexcept
{
    juce::uint64 hash = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        hash = hash * multiplier + (juce::uint64) p.getAndAdvance();

    return hash;
}

juce::uint64 XNetworkTextHash::Xhash64 (const unsigned char* data, std::size_t length) noexcept
{
    juce::uint64 hash = 0;

    if (data == nullptr)
        return hash;

    for (std::size_t i = 0; i < length && data[i] != 0;)
    {
        if (data[i] < 0x80)
        {
            hash = hash * multiplier + data[i++];
            continue;
        }

        // Targets are ASCII in practice; anything else is hashed as the text
        // a juce::String would hold, so a path keys the same from both sides.
        const auto n = sequenceLength (data + i, length - i);

        if (n == 0)
        {
            hash = hash * multiplier + data[i++];
            continue;
        }

        hash = hash * multiplier + decode (data + i, n);
        i += n;
    }

    return hash;
}
