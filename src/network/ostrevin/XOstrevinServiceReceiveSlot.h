#pragma once

#include "XOstrevinService.h"

//==============================================================================
/**
    One kind's receive in the device role: idle, or receiving into its file
    with the next expected chunk. Firmware is written beside its final name
    and moved there only once its size and content hash check out.

    Each slot has its own lock, held for one begin, chunk or end.
*/
struct XOstrevinService::XReceiveSlot
{
    juce::CriticalSection lock;
    bool receiving = false;
    std::unique_ptr<juce::FileOutputStream> stream;
    juce::uint16 expectedSequence = 0;

    juce::File file;               ///< written now
    juce::File keptAs;             ///< the name it ends under; file itself unless checked first
    juce::uint64 bytesReceived = 0;
    juce::uint64 contentHash = C_hashSeed;

    /** FNV-1a, 64 bits, over every byte received: compared with the written
        file's before firmware is kept. */
    static constexpr juce::uint64 C_hashSeed = 14695981039346656037ull;

    static juce::uint64 Xhash (juce::uint64 hash, const juce::uint8* data, size_t size) noexcept
    {
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ data[i]) * 1099511628211ull;

        return hash;
    }
};
