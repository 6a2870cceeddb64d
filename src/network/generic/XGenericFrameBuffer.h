#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The receive buffer of a generic TCP connection or UDP server and the
    framings that cut messages out of it: start and stop bytes, stop bytes
    only, or the whole buffer (one read, one message).

    A start or stop sequence is found only whole; a message found takes the
    whole stop sequence, and everything up to its end leaves the buffer
    (bytes before a start sequence with it), the rest moving to the front for
    the next cut. A framing without its sequences never finds a message.

    Bytes in, messages out: no socket, no thread, no lock. The owner keeps
    one thread at a time on it.
*/
class XGenericFrameBuffer
{
public:
    static constexpr int C_size = 1024;

    /** Where the next bytes go and how many fit. */
    unsigned char* XgetFreeSpace() noexcept             { return bytes + fill; }
    int XgetFreeCount() const noexcept                  { return C_size - fill; }

    /** Counts count bytes written at XgetFreeSpace as received. */
    void XcommitReceived (int count) noexcept           { fill = juce::jlimit (0, C_size, fill + juce::jmax (0, count)); }

    int XgetFill() const noexcept                       { return fill; }
    const unsigned char* XgetData() const noexcept      { return bytes; }
    void Xclear() noexcept                              { fill = 0; }

    //==============================================================================
    /** Frame type 1: from the first start sequence to the first whole stop
        sequence after it. The message's length copied to destination (room
        for C_size bytes), or -1 when none is complete. */
    int XtakeStartStopFrame (const juce::MemoryBlock& start, const juce::MemoryBlock& stop, unsigned char* destination) noexcept;

    /** Frame type 2: from the front to the first whole stop sequence. */
    int XtakeStopFrame (const juce::MemoryBlock& stop, unsigned char* destination) noexcept;

    /** Frame type 4: everything held, or -1 when empty. */
    int XtakeAll (unsigned char* destination) noexcept;

    /** The first place at or after from where the whole sequence stands, or -1. */
    int XfindSequence (const juce::MemoryBlock& sequence, int from) const noexcept;

private:
    int xtake (int first, int end, unsigned char* destination) noexcept;

    unsigned char bytes[C_size] {};
    int fill = 0;
};
