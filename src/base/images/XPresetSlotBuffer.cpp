#include "XPresetSlotBuffer.h"
#include "XCompiledImage.h"

#include <algorithm>
#include <cstring>

XPresetSlotBuffer::XPresetSlotBuffer (size_t logicalSize)
    : size (logicalSize)
{
}

juce::uint8* XPresetSlotBuffer::XmaterialiseBytes (size_t numBytes)
{
    if (numBytes > size)
        return nullptr;

    // A compile appends to many slots in turn, a little to each, so a slot
    // that grows grows four times over: doubling copied each slot's text about
    // once more in all and took as many large blocks from the heap.
    if (bytes.size() < numBytes)
    {
        if (bytes.capacity() < numBytes)
            bytes.reserve (std::min (size, std::max (numBytes, 4 * bytes.capacity())));

        bytes.resize (numBytes, XCompiledImage::C_fillByte);
    }

    // A zero-sized request on an empty prefix still needs a usable pointer.
    if (bytes.empty())
        bytes.reserve (1);

    return bytes.data();
}

juce::uint8 XPresetSlotBuffer::XgetByte (size_t offset) const noexcept
{
    return offset < bytes.size() ? bytes[offset] : XCompiledImage::C_fillByte;
}

bool XPresetSlotBuffer::XwriteBytes (size_t offset, const void* source, size_t numBytes)
{
    if (offset > size || numBytes > size - offset || (source == nullptr && numBytes > 0))
        return false;

    if (numBytes > 0)
        std::memcpy (XmaterialiseBytes (offset + numBytes) + offset, source, numBytes);

    return true;
}

bool XPresetSlotBuffer::XfillBytes (size_t offset, juce::uint8 value, size_t numBytes)
{
    if (offset > size || numBytes > size - offset)
        return false;

    // Bytes beyond the held prefix already read 0xFF.
    if (value == XCompiledImage::C_fillByte && offset >= bytes.size())
        return true;

    if (numBytes > 0)
        std::memset (XmaterialiseBytes (offset + numBytes) + offset, value, numBytes);

    return true;
}
