/*
 * Feeds bytes given as hex text into an XGenericFrameBuffer and checks how they are cut into
 * frames. Each table case fills a fresh buffer through receive, then takeAll calls one of the take
 * methods until it yields nothing and adds what the buffer still holds. The expected lists
 * therefore show both the frames and the remainder.
 */
#include "XGenericTestSupport.h"

#include <network/generic/XGenericFrameBuffer.h>

#include <cstring>

namespace
{
    juce::MemoryBlock block (const std::string& hex)
    {
        const auto bytes = XgenericBytes (hex);
        return juce::MemoryBlock (bytes.data(), bytes.size());
    }

    // Copies first and commits the count afterwards, as a socket read would. The copy does not
    // look at the free count, so the bytes have to fit.
    void receive (XGenericFrameBuffer& buffer, const std::string& hex)
    {
        const auto bytes = XgenericBytes (hex);
        std::memcpy (buffer.XgetFreeSpace(), bytes.data(), bytes.size());
        buffer.XcommitReceived ((int) bytes.size());
    }

    /** The frames taken one after the other, then what is left. */
    template <typename Take>
    std::vector<std::string> takeAll (XGenericFrameBuffer& buffer, Take&& take)
    {
        // The closing "left" entry is added even when no frame came out, so each expected list
        // ends with one.
        std::vector<std::string> frames;
        unsigned char message[XGenericFrameBuffer::C_size];

        for (int length; (length = take (message)) > 0;)
            frames.push_back (XgenericHex (message, (size_t) length));

        frames.push_back ("left " + XgenericHex (buffer.XgetData(), (size_t) buffer.XgetFill()));
        return frames;
    }
}

TEST (XGenericFrameBuffer, StartAndStopBytesCutFramesAndKeepTheRest)
{
    struct Case { const char* start; const char* stop; const char* received; std::vector<std::string> frames; };
    // Bytes ahead of a start are dropped, a stray stop among them, and a start without its stop
    // stays buffered. A second 7E inside a frame is content: 7E 7E 0A is one frame. With two-byte
    // marks, a lone 02 or 0D does not count.
    const Case cases[] = {
        { "7E", "0A", "78 78 7E 41 42 0A 7E 43", { "7E 41 42 0A", "left 7E 43" } },
        { "7E", "0A", "0A 7E 41 0A",             { "7E 41 0A", "left " } },
        { "7E", "0A", "7E 41",                   { "left 7E 41" } },
        { "7E", "0A", "7E 0A 7E 7E 0A",          { "7E 0A", "7E 7E 0A", "left " } },
        { "02 02", "0D 0A", "02 41 02 02 42 0D 43 0D 0A 44", { "02 02 42 0D 43 0D 0A", "left 44" } },
        { "",   "0A", "7E 41 0A",                { "left 7E 41 0A" } },
        { "7E", "",   "7E 41 0A",                { "left 7E 41 0A" } },
    };

    for (const auto& c : cases)
    {
        XGenericFrameBuffer buffer;
        receive (buffer, c.received);
        const auto start = block (c.start), stop = block (c.stop);
        EXPECT_EQ (takeAll (buffer, [&] (unsigned char* d) { return buffer.XtakeStartStopFrame (start, stop, d); }), c.frames)
            << c.received;
    }
}

TEST (XGenericFrameBuffer, StopBytesAndWholeReads)
{
    XGenericFrameBuffer buffer;
    receive (buffer, "41 42 0D 43 44 0D 45");
    const auto stop = block ("0D");
    EXPECT_EQ (takeAll (buffer, [&] (unsigned char* d) { return buffer.XtakeStopFrame (stop, d); }),
               (std::vector<std::string> { "41 42 0D", "43 44 0D", "left 45" }));

    XGenericFrameBuffer whole;
    receive (whole, "01 02 03 04 05");
    EXPECT_EQ (takeAll (whole, [&] (unsigned char* d) { return whole.XtakeAll (d); }),
               (std::vector<std::string> { "01 02 03 04 05", "left " }));

    // A full buffer takes no more.
    XGenericFrameBuffer full;
    // Only the count is committed, no bytes are written; the fill stops at C_size however large
    // the count.
    full.XcommitReceived (5000);
    EXPECT_EQ (full.XgetFill(), XGenericFrameBuffer::C_size);
    EXPECT_EQ (full.XgetFreeCount(), 0);
}
