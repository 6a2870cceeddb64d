#include "XPelmorRecoveryFrames.h"

#include <base/utilities/XUtility.h>

#include <algorithm>

juce::uint32 XPelmorRecoveryFrames::XcrcOf (const juce::uint8* bytes, size_t length) noexcept
{
    // The foundation's register runs over an int length; the blocks are far below it.
    jassert (length <= (size_t) std::numeric_limits<int>::max());
    return ~XUtility::XcalculateCRC32 (0, bytes, (int) length);
}

XPelmorRecoveryFrames::XBlockFrame XPelmorRecoveryFrames::XmakeBlockFrame (const juce::uint8* block, size_t length) noexcept
{
    XBlockFrame frame;
    frame.erased = block != nullptr && std::all_of (block, block + length, [] (juce::uint8 b) { return b == 0xFF; });

    if (! frame.erased)
    {
        const auto crc = XcrcOf (block, length);
        frame.check[0] = (juce::uint8) (crc >> 24);
        frame.check[1] = (juce::uint8) (crc >> 16);
        frame.check[2] = (juce::uint8) (crc >> 8);
        frame.check[3] = (juce::uint8) crc;
    }

    return frame;
}

int XPelmorRecoveryFrames::XmainIOBlockCount (juce::uint32 length) noexcept
{
    if (length < C_mainIOHeaderSize)
        return -1;

    const auto count = (length - C_mainIOHeaderSize) / C_mainIOBlockStride;

    // The blocks are 4098 bytes apart while their number counts 4096: a long
    // image's last blocks would lie past its end.
    if ((juce::uint64) count * C_mainIOBlockSize > length)
        return -1;

    return (int) count;
}

bool XPelmorRecoveryFrames::XisRecoveryProgramLength (juce::uint32 length) noexcept
{
    return length >= 4 && length % 4 == 0;
}
