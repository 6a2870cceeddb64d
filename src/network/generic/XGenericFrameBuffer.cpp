#include "XGenericFrameBuffer.h"

#include <cstring>

int XGenericFrameBuffer::XfindSequence (const juce::MemoryBlock& sequence, int from) const noexcept
{
    const auto size = (int) sequence.getSize();

    if (size == 0 || from < 0)
        return -1;

    const auto* wanted = static_cast<const unsigned char*> (sequence.getData());

    for (int i = from; i + size <= fill; ++i)
        if (bytes[i] == wanted[0] && std::memcmp (bytes + i, wanted, (size_t) size) == 0)
            return i;

    return -1;
}

int XGenericFrameBuffer::xtake (int first, int end, unsigned char* destination) noexcept
{
    const int length = end - first;
    std::memcpy (destination, bytes + first, (size_t) length);
    std::memmove (bytes, bytes + end, (size_t) (fill - end));
    fill -= end;
    return length;
}

int XGenericFrameBuffer::XtakeStartStopFrame (const juce::MemoryBlock& start, const juce::MemoryBlock& stop,
                                              unsigned char* destination) noexcept
{
    const int s = XfindSequence (start, 0);

    if (s < 0)
        return -1;

    const int e = XfindSequence (stop, s + (int) start.getSize());

    if (e < 0)
        return -1;

    return xtake (s, e + (int) stop.getSize(), destination);
}

int XGenericFrameBuffer::XtakeStopFrame (const juce::MemoryBlock& stop, unsigned char* destination) noexcept
{
    const int e = XfindSequence (stop, 0);
    return e < 0 ? -1 : xtake (0, e + (int) stop.getSize(), destination);
}

int XGenericFrameBuffer::XtakeAll (unsigned char* destination) noexcept
{
    return fill == 0 ? -1 : xtake (0, fill, destination);
}
