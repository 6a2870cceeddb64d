#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The receive buffer of a boot-loader console dialogue: the console output not
    yet consumed, searched for the prompts and replies the dialogue waits for.

    Bytes only; no port, thread or proxy in reach, so the search rules can be
    tested and fuzzed on their own. One thread (the dialogue's) uses it.
*/
class XSerialConsoleBuffer
{
public:
    static constexpr int C_capacity = 32768;

    /** Appends at most the free room's worth of bytes; returns how many were taken. */
    int Xappend (const juce::uint8* bytes, int count) noexcept;

    /** The free room behind the filled part, for a direct read into it. */
    juce::uint8* XgetFreeSpace() noexcept         { return bytes + fill; }
    int XgetFreeRoom() const noexcept              { return C_capacity - fill; }

    /** Records that count bytes were written into XgetFreeSpace. */
    void XcommitAppended (int count) noexcept;

    /** Searches the filled part from its start for pattern. When found, the
        bytes before it and the pattern itself are removed and true is returned.
        When not found and the buffer is full, only its last length - 1 bytes are
        kept, so a prompt arriving across the boundary is still recognised and
        the console's further output is not shut out for good. */
    bool Xfind (const juce::uint8* pattern, int length) noexcept;

    /** The ASCII text prompt as its bytes. */
    bool XfindText (const char* prompt) noexcept;

    /** Decides a two-byte reply such as a boot ID: one of the accepted pairs
        found (and consumed) is XACCEPTED; two or more bytes without any of
        them is XREFUSED; fewer than two bytes stay XUNDECIDED until timedOut,
        which refuses. A lone first byte never decides. */
    enum XDecision { XUNDECIDED, XACCEPTED, XREFUSED };
    XDecision XdecidePair (const juce::uint8 (*accepted)[2], int pairCount, bool timedOut) noexcept;

    void Xclear() noexcept                         { fill = 0; }
    int XgetFill() const noexcept                  { return fill; }
    const juce::uint8* XgetData() const noexcept   { return bytes; }

private:
    void xremoveFront (int count) noexcept;

    juce::uint8 bytes[C_capacity];
    int fill = 0;
};
