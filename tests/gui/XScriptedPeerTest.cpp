// The scripted loopback peer's TCP modes, as a client on 127.0.0.1 meets them,
// and its refusal of arguments it does not know.

#include "XScriptedPeer.h"

#include <gtest/gtest.h>

namespace
{
    /** Connects, sends message, and reads until the peer closes, waitMs
        passes, or wanted bytes came. */
    juce::MemoryBlock xScriptedPeerExchange (int port, const juce::MemoryBlock& message, int waitMs, bool& closedByPeer,
                                             size_t wanted = 64)
    {
        juce::StreamingSocket socket;
        juce::MemoryBlock reply;
        // Cleared before connecting, so a failed connection returns an empty reply with the flag
        // false.
        closedByPeer = false;

        if (! socket.connect ("127.0.0.1", port, 2000))
            return reply;

        socket.write (message.getData(), (int) message.getSize());
        // The time limit starts after the connection is made and the message written, so the
        // connection's own limit of 2000 ms is not part of waitMs.
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) waitMs;

        while (juce::Time::getMillisecondCounter() < end && reply.getSize() < wanted)
        {
            // Waits in slices of 50 ms so that the loop's time limit is checked again while the
            // peer says nothing.
            if (socket.waitUntilReady (true, 50) != 1)
                continue;

            juce::uint8 buffer[64];
            // Takes what has arrived without waiting for a full buffer; one read can bring the
            // reply past wanted.
            const int got = socket.read (buffer, sizeof (buffer), false);

            // A socket that is ready but yields no bytes has been closed by the other end; a read
            // error counts as closed too.
            if (got <= 0)
            {
                closedByPeer = true;
                break;
            }

            reply.append (buffer, (size_t) got);
        }

        return reply;
    }

    juce::MemoryBlock xBytesOf (const char* hex)
    {
        juce::MemoryBlock block;
        block.loadFromHexString (hex);
        return block;
    }
}

TEST (XScriptedPeerModes, EachTcpModeAnswersAsNamed)
{
    // Ports follow the order of the peers given: 0 fixed, 1 echo, 2 delayed, 3 silent, 4 closing.
    XScriptedPeer peer ({ "tcp", "fixed", "4f:4b", "tcp", "echo", "tcp", "delayed", "400", "0d0a",
                          "tcp", "silent", "tcp", "closing" }, true);
    ASSERT_TRUE (peer.isReady()) << peer.error();

    const juce::MemoryBlock hello ("hello", 5);
    bool closed = false;

    EXPECT_EQ (xScriptedPeerExchange (peer.port (0), hello, 2000, closed, 2), juce::MemoryBlock ("OK", 2));
    EXPECT_EQ (xScriptedPeerExchange (peer.port (1), hello, 2000, closed, 5), hello);

    const auto start = juce::Time::getMillisecondCounter();
    EXPECT_EQ (xScriptedPeerExchange (peer.port (2), hello, 2000, closed, 2), xBytesOf ("0d0a"));
    EXPECT_GE (juce::Time::getMillisecondCounter() - start, 400u);

    // No reply reaches the default 64 wanted bytes, so this listens for the whole 400 ms.
    EXPECT_EQ (xScriptedPeerExchange (peer.port (3), hello, 400, closed).getSize(), 0u);
    EXPECT_FALSE (closed) << "a silent peer keeps the connection";

    EXPECT_EQ (xScriptedPeerExchange (peer.port (4), hello, 2000, closed).getSize(), 0u);
    EXPECT_TRUE (closed);

    // Everything but the closing peer's share was read and recorded.
    juce::MemoryBlock expected;

    // Peers 0 to 3 were each sent the same 5 bytes, 20 in all.
    for (int i = 0; i < 4; ++i)
        expected.append (hello.getData(), hello.getSize());

    EXPECT_EQ (peer.recorded(), expected);
}

TEST (XScriptedPeerModes, BadArgumentsLeaveItNotReady)
{
    for (auto arguments : { juce::StringArray { "tcp", "shouting" }, juce::StringArray { "tcp", "fixed", "0g" },
                            juce::StringArray { "tcp", "delayed", "-1", "00" }, juce::StringArray {} })
    {
        XScriptedPeer peer (arguments);
        EXPECT_FALSE (peer.isReady()) << arguments.joinIntoString (" ");
    }
}
