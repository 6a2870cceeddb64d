#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Big-endian numbers in byte buffers, whatever the host's order: the device
    images, the firmware files and the wire formats all store their numbers
    this way. The caller keeps p inside its buffer.
*/
namespace XBigEndian
{
    inline juce::uint16 Xread16 (const juce::uint8* p) noexcept
    {
        return (juce::uint16) ((p[0] << 8) | p[1]);
    }

    inline juce::uint32 Xread32 (const juce::uint8* p) noexcept
    {
        return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | (juce::uint32) p[3];
    }

    inline juce::uint64 Xread64 (const juce::uint8* p) noexcept
    {
        return ((juce::uint64) Xread32 (p) << 32) | Xread32 (p + 4);
    }

    inline void Xwrite16 (juce::uint8* p, juce::uint16 value) noexcept
    {
        p[0] = (juce::uint8) (value >> 8);
        p[1] = (juce::uint8) value;
    }

    inline void Xwrite32 (juce::uint8* p, juce::uint32 value) noexcept
    {
        Xwrite16 (p, (juce::uint16) (value >> 16));
        Xwrite16 (p + 2, (juce::uint16) value);
    }

    inline void Xwrite64 (juce::uint8* p, juce::uint64 value) noexcept
    {
        Xwrite32 (p, (juce::uint32) (value >> 32));
        Xwrite32 (p + 4, (juce::uint32) value);
    }
}
