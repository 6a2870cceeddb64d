#pragma once

#include <juce_core/juce_core.h>

#include <cstring>

/**
    Compare and copy of byte blocks that never hand JUCE's MemoryBlock
    operators the null data of an empty block (they pass it to memcmp and
    memcpy, which is undefined even for zero bytes).
*/
namespace XByteBlocks
{
    /** Same length and bytes; two empty blocks are equal. */
    inline bool XsameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b) noexcept
    {
        return a.getSize() == b.getSize() && (a.getSize() == 0 || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
    }

    /** destination = source; an empty source empties destination. */
    inline void XcopyBytes (juce::MemoryBlock& destination, const juce::MemoryBlock& source)
    {
        if (source.isEmpty())
            destination.reset();
        else
            destination = source;
    }
}
