#pragma once

#include <network/tcp/XTCPProcessor.h>

//==============================================================================
/**
    The connection processor of a TCP server opened for the Ostrevin protocol
    (the device role): reassembles frames from the byte stream, hands each to
    the server's listeners with its length value (L, or L32 of an extended
    frame) and writes the reply they produce.

    Held bytes that do not start with 0x04, a frame whose end byte is not 0x05
    and a frame whose stated length is below a header or beyond
    C_maxFrameSize are discarded with what else is held, and reading goes on.
    The receive and reply blocks start at 2048 bytes, grow for a frame or reply
    that needs it, and are cut back to 1024 bytes ten frames later.
*/
class XTCPOstrevinProcessor : public XTCPProcessor
{
public:
    using XTCPProcessor::XTCPProcessor;
    ~XTCPOstrevinProcessor() override;

    /** Milliseconds: the read wait and the pause between empty reads; the
        wait for the socket to take the reply. */
    int readSliceMs = 20;
    int writeWaitMs = 3000;

    /** The largest frame taken: an extended frame's L32 may claim up to 4 GB,
        which is never allocated. A larger claim drops the connection. */
    static constexpr juce::uint32 C_maxFrameSize = 128u * 1024u * 1024u;

    /** What the bytes held at the front of the stream make. */
    enum class XStreamStep
    {
        needMore,   ///< hold needed bytes, then look again
        noStart,    ///< the first byte starts no frame: discard what is held
        tooShort,   ///< a stated length below a header: discard
        tooLarge,   ///< a stated length beyond C_maxFrameSize: drop the connection
        badEnd,     ///< the frame held does not end in 0x05: discard
        frame       ///< a whole frame of needed bytes, length its L or L32
    };

    /** The step for the held bytes at the front of the stream; needed and
        length as the step says. Bytes and sockets play no part: run() and
        the fuzz target of the cutter both take their frames from it. */
    static XStreamStep XnextStep (const juce::uint8* bytes, size_t held, size_t& needed, juce::uint32& length) noexcept;

    static constexpr size_t C_initialBlockSize = 2048;
    static constexpr size_t C_shrunkBlockSize = 1024;
    static constexpr int C_shrinkAfterFrames = 10;

private:
    void run() override;
};
