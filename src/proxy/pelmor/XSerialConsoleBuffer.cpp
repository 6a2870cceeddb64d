#include "XSerialConsoleBuffer.h"

#include <cstring>

int XSerialConsoleBuffer::Xappend (const juce::uint8* data, int count) noexcept
{
    if (data == nullptr || count <= 0)
        return 0;

    const int taken = juce::jmin (count, C_capacity - fill);
    std::memcpy (bytes + fill, data, (size_t) taken);
    fill += taken;
    return taken;
}

void XSerialConsoleBuffer::XcommitAppended (int count) noexcept
{
    fill = juce::jlimit (fill, C_capacity, fill + juce::jmax (0, count));
}

void XSerialConsoleBuffer::xremoveFront (int count) noexcept
{
    count = juce::jlimit (0, fill, count);
    std::memmove (bytes, bytes + count, (size_t) (fill - count));
    fill -= count;
}

bool XSerialConsoleBuffer::Xfind (const juce::uint8* pattern, int length) noexcept
{
    if (pattern == nullptr || length <= 0 || length > C_capacity)
        return false;

    for (int at = 0; at + length <= fill; ++at)
    {
        if (bytes[at] == pattern[0] && std::memcmp (bytes + at, pattern, (size_t) length) == 0)
        {
            xremoveFront (at + length);
            return true;
        }
    }

    // A full buffer would never take the rest of a prompt in: keep only what
    // could still be its beginning.
    if (fill == C_capacity)
        xremoveFront (fill - (length - 1));

    return false;
}

bool XSerialConsoleBuffer::XfindText (const char* prompt) noexcept
{
    return prompt != nullptr && Xfind (reinterpret_cast<const juce::uint8*> (prompt), (int) std::strlen (prompt));
}

XSerialConsoleBuffer::XDecision XSerialConsoleBuffer::XdecidePair (const juce::uint8 (*accepted)[2], int pairCount,
                                                                   bool timedOut) noexcept
{
    if (fill < 2)
        return timedOut ? XREFUSED : XUNDECIDED;

    for (int i = 0; i < pairCount; ++i)
        if (Xfind (accepted[i], 2))
            return XACCEPTED;

    return XREFUSED;
}
