#include "XPelmorFrameAssembler.h"

#include <cstring>

namespace
{
    constexpr unsigned char pelmorFrameAssemblerFrameStart = 0x1B, pelmorFrameAssemblerFrameEnd = 0x0D;
}

XPelmorFrameAssembler::XPelmorFrameAssembler (juce::uint32 maximum)
    : buffer ((size_t) C_initialSize), maximumFrameSize (juce::jmax (maximum, (juce::uint32) 2))
{
}

void XPelmorFrameAssembler::xgrow()
{
    buffer.setSize (buffer.getSize() * 2);
    shrinkCountdown = C_shrinkAfterFrames;
}

bool XPelmorFrameAssembler::Xappend (const void* bytes, size_t count)
{
    if (count == 0)
        return true;

    if ((juce::uint64) fill + count > (juce::uint64) maximumFrameSize + C_initialSize + buffer.getSize())
        return false;

    while (buffer.getSize() - fill < count)
        xgrow();

    std::memcpy (static_cast<unsigned char*> (buffer.getData()) + fill, bytes, count);
    fill += (juce::uint32) count;
    return true;
}

unsigned char* XPelmorFrameAssembler::XgetWriteSpace (size_t& available)
{
    if (fill >= buffer.getSize())
        xgrow();

    available = buffer.getSize() - fill;
    return static_cast<unsigned char*> (buffer.getData()) + fill;
}

void XPelmorFrameAssembler::XcommitWrite (size_t count) noexcept
{
    fill = (juce::uint32) juce::jmin ((size_t) fill + count, buffer.getSize());
}

void XPelmorFrameAssembler::Xclear() noexcept
{
    fill = 0;
    scanned = 0;
}

void XPelmorFrameAssembler::xdropFront (juce::uint32 count) noexcept
{
    count = juce::jmin (count, fill);
    auto* data = static_cast<unsigned char*> (buffer.getData());

    if (count < fill)
        std::memmove (data, data + count, fill - count);

    fill -= count;
    scanned = scanned > count ? scanned - count : 0;
}

XPelmorFrameAssembler::XResult XPelmorFrameAssembler::XnextFrame (juce::MemoryBlock& frame, juce::uint32& length)
{
    length = 0;
    auto* data = static_cast<const unsigned char*> (buffer.getData());

    if (fill == 0)
        return XNO_FRAME;

    if (data[0] != pelmorFrameAssemblerFrameStart)
    {
        const auto* esc = static_cast<const unsigned char*> (std::memchr (data, pelmorFrameAssemblerFrameStart, fill));

        if (esc == nullptr)
        {
            Xclear();
            return XNO_FRAME;
        }

        xdropFront ((juce::uint32) (esc - data));
        scanned = 0;
    }

    const auto from = juce::jmax ((juce::uint32) 1, scanned);
    const auto* cr = from < fill ? static_cast<const unsigned char*> (std::memchr (data + from, pelmorFrameAssemblerFrameEnd, fill - from)) : nullptr;

    if (cr == nullptr)
    {
        scanned = fill;
        return fill > maximumFrameSize ? XOVERFLOW : XNO_FRAME;
    }

    const auto frameLength = (juce::uint32) (cr - data) + 1;

    if (frameLength > maximumFrameSize)
        return XOVERFLOW;

    if (frame.getSize() < frameLength)
        frame.setSize (frameLength);

    std::memcpy (frame.getData(), data, frameLength);
    length = frameLength;
    xdropFront (frameLength);
    scanned = 0;

    if (fill == 0 && shrinkCountdown > 0 && --shrinkCountdown == 0)
    {
        if (buffer.getSize() > C_initialSize)
            buffer.setSize (C_initialSize);

        shrinkCountdown = -1;
    }

    return XFRAME;
}
