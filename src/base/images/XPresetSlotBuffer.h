#pragma once

#include <juce_core/juce_core.h>

#include <vector>

//==============================================================================
/**
    The bytes of one preset slot: an area of a fixed logical size that reads as
    0xFF wherever nothing was written.

    A newer-family slot may take about 1 MiB while its value text usually fills a
    few kilobytes, and an image holds 200 slots. Only a prefix of the area is
    kept in memory; XmaterialiseBytes extends that prefix (with 0xFF) before a
    caller reads or writes bytes through a pointer, so what is hashed, sent and
    cached is exactly the logical layout.

    Pointers from XmaterialiseBytes stay valid until the next call that extends
    the prefix or resets the buffer.

    Not thread-safe; owned by one preset image.
*/
class XPresetSlotBuffer
{
public:
    /** An area of logicalSize bytes, all 0xFF. */
    explicit XPresetSlotBuffer (size_t logicalSize);

    /** The logical size fixed at construction. */
    size_t XgetSize() const noexcept { return size; }

    /** Bytes held in memory; every byte beyond them reads 0xFF. */
    size_t XgetMaterialisedSize() const noexcept { return bytes.size(); }

    /** Makes sure the first numBytes bytes are held in memory and returns the
        start of the area. Null when numBytes exceeds the logical size. */
    juce::uint8* XmaterialiseBytes (size_t numBytes);

    /** The byte at offset; 0xFF beyond the held prefix and beyond the area. */
    juce::uint8 XgetByte (size_t offset) const noexcept;

    /** Copies numBytes from source to offset; false, with nothing written, when
        they do not fit in the area. */
    bool XwriteBytes (size_t offset, const void* source, size_t numBytes);

    /** Sets numBytes bytes from offset to value; false, with nothing written,
        when they do not fit in the area. */
    bool XfillBytes (size_t offset, juce::uint8 value, size_t numBytes);

    /** Makes the whole area read 0xFF again. The memory stays reserved, so a
        slot reused by the next compile does not allocate again. */
    void Xreset() noexcept { bytes.clear(); }

private:
    size_t size;
    std::vector<juce::uint8> bytes;

    JUCE_DECLARE_NON_COPYABLE (XPresetSlotBuffer)
};
