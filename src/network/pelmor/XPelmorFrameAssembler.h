#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Cuts a stream of received bytes into Pelmor frames: each frame runs from an
    ESC (0x1B) to the first CR (0x0D) after it. Bytes before an ESC are
    dropped; bytes after a frame stay for the next call, so two frames that
    arrived in one read come out one after the other without another read.

    The buffer starts at 1024 bytes and doubles whenever it is full without a
    complete frame. After it grew, the tenth frame that leaves it empty
    (counting the one that made it grow) shrinks it back to 1024 bytes. A frame
    that would run past maximumFrameSize is refused: XnextFrame answers
    XOVERFLOW and the owner gives the stream up.

    Writers fill it either with Xappend or, to read a socket straight into it,
    with XgetWriteSpace and XcommitWrite. One thread at a time.
*/
class XPelmorFrameAssembler
{
public:
    explicit XPelmorFrameAssembler (juce::uint32 maximumFrameSize = C_defaultMaximumFrameSize);

    enum XResult
    {
        XFRAME,       ///< a frame was copied out
        XNO_FRAME,    ///< no complete frame yet (a started one is kept)
        XOVERFLOW     ///< the started frame is longer than the limit
    };

    /** Copies bytes in behind those held; false, with nothing copied, when the
        started frame would then exceed the limit by more than a buffer's
        growth. */
    bool Xappend (const void* bytes, size_t count);

    /** Room behind the held bytes, growing the buffer first when it is full:
        at least one byte, and how much through available. */
    unsigned char* XgetWriteSpace (size_t& available);

    /** The caller wrote count bytes at XgetWriteSpace. */
    void XcommitWrite (size_t count) noexcept;

    /** Takes the next complete frame into frame (grown when needed) and its
        length into length. Drops leading bytes that cannot start a frame, and
        everything when no ESC is held. */
    XResult XnextFrame (juce::MemoryBlock& frame, juce::uint32& length);

    /** Forgets everything held (the buffer keeps its size). */
    void Xclear() noexcept;

    /** Bytes held: a started frame, or bytes not looked at yet. */
    juce::uint32 XgetBufferedSize() const noexcept   { return fill; }

    /** The buffer's current size in bytes. */
    size_t XgetCapacity() const noexcept             { return buffer.getSize(); }

    static constexpr juce::uint32 C_initialSize = 1024;
    static constexpr int C_shrinkAfterFrames = 10;
    static constexpr juce::uint32 C_defaultMaximumFrameSize = 8u * 1024u * 1024u;   ///< 8 MiB

private:
    void xgrow();
    void xdropFront (juce::uint32 count) noexcept;

    juce::MemoryBlock buffer;
    juce::uint32 fill = 0;
    juce::uint32 scanned = 0;          ///< bytes already searched for the CR
    int shrinkCountdown = -1;
    const juce::uint32 maximumFrameSize;

    JUCE_DECLARE_NON_COPYABLE (XPelmorFrameAssembler)
};
