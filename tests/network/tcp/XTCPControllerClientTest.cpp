/*
 * Drives two TCP clients, one that reaches remote ends by host and port and a Lua one bound to a
 * single remote end, against a peer on the loopback address. A test's first send opens the
 * connection, and waiting until the peer has received that byte proves that the peer can talk
 * back. What the peer sends comes out on a reading thread at XChunkListener, which records it for
 * the test thread to wait on. Ticks are made by calling XtimerCallback by hand, so idle limits and
 * back-off are counted in calls and take no real time.
 */
#include "XNetworkTestSupport.h"

#include <network/tcp/XTCPControllerClient.h>

namespace
{
    constexpr int TcpControllerClientC_port = 41101;
    const juce::String TcpControllerClientC_host ("127.0.0.1");

    /** Records every chunk a client hands on; a chunk may be held up until
        released, to let the remote end's next messages pile up. */
    struct XChunkListener : public XGenericProtocolListener,
                            public XLuaNetworkListener
    {
        void XgenericMessageHandler (KavrelControlTransportType transport, juce::String& ip, int port,
                                     void* data, unsigned int length) override
        {
            // Recorded before the hold, so a chunk that is being held up already counts as
            // received. The tag is the remote port here and the client ID in the Lua handler.
            received.add (data, length, port);
            EXPECT_EQ (transport, X_TRANSPORT_TCP);
            EXPECT_EQ (ip, TcpControllerClientC_host);
            holdUp();
        }

        void XtcpLuaClientMessageHandler (int clientId, void* data, int length) override
        {
            received.add (data, (size_t) length, clientId);
            holdUp();
        }

        void holdUp()
        {
            // The exchange clears the flag as it reads it, so one arming holds up one chunk and
            // later ones pass straight through.
            if (holdFirst.exchange (false))
            {
                firstArrived.signal();
                // The time limit lets the reading thread go on even if the test fails before it
                // signals release.
                release.wait (5000);
            }
        }

        void XtcpLuaConnectionCreatedHandler (int, int, XTCPProcessor*, int) override {}
        void XtcpLuaConnectionRemovedHandler (int, int, XTCPProcessor*, int) override {}
        void XtcpLuaMessageHandler (int, int, juce::MemoryBlock&, unsigned int) override {}
        void XudpLuaMessageHandler (int, juce::MemoryBlock&, unsigned int) override {}

        XReceivedMessages received;
        std::atomic<bool> holdFirst { false };
        juce::WaitableEvent firstArrived, release;
    };

    // Called before XstartClient, so that the client starts with the short times.
    void configure (XTCPControllerClientBase& client)
    {
        client.limits.stopPauseMs = 20;
        client.limits.connectTimeoutMs = 1000;
    }
}

TEST_F (XNetworkTest, ControllerClientHandsOnWhatArrivedTogetherAsOneChunk)
{
    XTestTCPPeer peer (TcpControllerClientC_port);
    // Declared before the client that is given its address, and so destroyed after it.
    XChunkListener listener;
    XTCPControllerClient client;
    configure (client);
    client.XaddListener (&listener);
    client.XstartClient();

    // Armed while the peer has sent nothing yet, so the chunk held up is sure to be the peer's
    // first.
    listener.holdFirst = true;
    char hello = 'h';
    ASSERT_TRUE (client.XsendMessage (TcpControllerClientC_host, TcpControllerClientC_port, true, &hello, 1));
    ASSERT_TRUE (peer.received.waitForCount (1));

    // The first chunk holds the reading thread up while two messages arrive.
    char one = '1';
    ASSERT_TRUE (peer.send (&one, 1));
    // Without this wait the '1' could still be unread when the next bytes come, and be joined with
    // them.
    ASSERT_TRUE (listener.firstArrived.wait (5000));

    const auto first = XcountingBytes (10, 0), second = XcountingBytes (10, 10);
    ASSERT_TRUE (peer.send (first.getData(), 10));
    ASSERT_TRUE (peer.send (second.getData(), 10));
    // A send that returns has only handed its bytes to the system; the pause lets both messages
    // reach the client's socket before the reader goes on.
    juce::Thread::sleep (100);
    listener.release.signal();

    // Chunk 0 is the '1' and chunk 1 the joined bytes: 10 and 10 give 20. Handed on separately,
    // chunk 1 would hold only the first 10 and the comparison would fail.
    ASSERT_TRUE (listener.received.waitForCount (2));
    EXPECT_EQ (listener.received.message (1), XcountingBytes (20));
    EXPECT_EQ (listener.received.tag (1), TcpControllerClientC_port);

    client.XstopClient();
}

TEST_F (XNetworkTest, ControllerClientConnectsOnlyWhenAskedTo)
{
    XTCPControllerClient client;
    configure (client);
    client.XstartClient();

    // Starts as true, so that finding it false shows that the call wrote to it.
    bool created = true;
    EXPECT_EQ (client.xgetConnection (TcpControllerClientC_host, TcpControllerClientC_port, true, false, created), nullptr);
    EXPECT_FALSE (created);
    EXPECT_FALSE (client.XisConnected (TcpControllerClientC_host, TcpControllerClientC_port));

    // Nobody listens: the refusal blocks the remote end for 30 ticks.
    EXPECT_EQ (client.xgetConnection (TcpControllerClientC_host, TcpControllerClientC_port, true, true, created), nullptr);
    // Set although no connection came back: it tells that one was attempted, not that it
    // succeeded.
    EXPECT_TRUE (created);
    EXPECT_TRUE (client.XisBackingOff (TcpControllerClientC_host, TcpControllerClientC_port));
    EXPECT_TRUE (log.contains ("XTCPControllerClientConnection->XTCPClientConnection: Cannot form connection to remote host 127.0.0.1:41101"));

    char byte = 0;
    EXPECT_FALSE (client.XsendMessage (TcpControllerClientC_host, TcpControllerClientC_port, true, &byte, 1));
    EXPECT_TRUE (log.contains ("XTCPControllerClient->XsendMessage: Failed to get connection! Aborted!"));

    for (int i = 0; i < 30; ++i)
        client.XtimerCallback();

    EXPECT_FALSE (client.XisBackingOff (TcpControllerClientC_host, TcpControllerClientC_port));
    client.XstopClient();
}

TEST_F (XNetworkTest, LuaClientIdleCloseFollowsItsIdleLimitAndTheTrafficBothWays)
{
    XTestTCPPeer peer (TcpControllerClientC_port);

    // ticksOpen is the number of ticks after which the connection must still be there.
    struct Case { int idleLimit; bool peerTalks; int ticksOpen; };

    // With a limit of 2000 the connection goes at the third tick without a
    // send or a received chunk; received data keeps it open; 0 never closes it.
    for (auto c : { Case { 2000, false, 2 }, Case { 2000, true, 6 }, Case { 0, false, 20 } })
    {
        XChunkListener listener;
        XTCPLuaClient client (TcpControllerClientC_host, TcpControllerClientC_port, c.idleLimit);
        configure (client);
        client.XsetClientID (7);
        client.XaddListener (&listener);
        client.XstartClient();

        char hello = 'h';
        // The peer outlives the three clients and its count goes on from case to case, so the wait
        // is for one more than before.
        const int peerReceived = peer.received.count();
        ASSERT_TRUE (client.XsendMessage (&hello, 1));
        ASSERT_TRUE (client.XisConnected());
        ASSERT_TRUE (peer.received.waitForCount (peerReceived + 1));

        for (int tick = 1; tick <= c.ticksOpen; ++tick)
        {
            if (c.peerTalks)
            {
                // Waiting until the byte has been handed on puts the traffic before the tick that
                // follows; otherwise the tick might count as a quiet one.
                const int before = listener.received.count();
                ASSERT_TRUE (peer.send (&hello, 1));
                ASSERT_TRUE (listener.received.waitForCount (before + 1));
            }

            client.XtimerCallback();
            EXPECT_EQ (client.XgetConnectionCount(), 1) << c.idleLimit << " tick " << tick;
        }

        if (c.idleLimit > 0)
        {
            // Without traffic the first of these is the third quiet tick and closes the
            // connection; after a talking peer the quiet ticks have to add up anew.
            for (int quietTick = 1; quietTick <= 3; ++quietTick)
                client.XtimerCallback();

            EXPECT_EQ (client.XgetConnectionCount(), 0) << c.idleLimit;
        }

        if (c.peerTalks)
        {
            // Only a talking peer leaves a chunk to look at; its tag is the ID set above.
            EXPECT_EQ (listener.received.tag (0), 7);
        }

        client.XstopClient();
        XwaitForReaper();
    }
}

TEST_F (XNetworkTest, ControllerClientConnectionEndsWhenThePeerHangsUp)
{
    XTestTCPPeer peer (TcpControllerClientC_port);
    XTCPControllerClient client;
    configure (client);
    client.XstartClient();

    char hello = 'h';
    ASSERT_TRUE (client.XsendMessage (TcpControllerClientC_host, TcpControllerClientC_port, false, &hello, 1));
    ASSERT_TRUE (peer.received.waitForCount (1));
    peer.closeConnection();

    // The client notices the hang-up in its own time, hence the polling; the count is looked at
    // only after a tick.
    EXPECT_TRUE (XwaitUntil ([&] { return ! client.XisConnected (TcpControllerClientC_host, TcpControllerClientC_port); }));
    client.XtimerCallback();
    EXPECT_EQ (client.XgetConnectionCount(), 0);

    client.XstopClient();
}

TEST_F (XNetworkTest, ControllerClientStopEndsEveryReadingThread)
{
    XTestTCPPeer peer (TcpControllerClientC_port);
    XChunkListener listener;
    XTCPControllerClient client;
    configure (client);
    client.XaddListener (&listener);
    client.XstartClient();

    char hello = 'h';
    ASSERT_TRUE (client.XsendMessage (TcpControllerClientC_host, TcpControllerClientC_port, false, &hello, 1));
    ASSERT_TRUE (peer.received.waitForCount (1));

    client.XstopClient();
    EXPECT_EQ (client.XgetConnectionCount(), 0);

    // The remote end talks on, to nobody.
    peer.send (&hello, 1);
    // That nothing arrives can only be shown by giving a reading thread still alive the time to
    // deliver the byte.
    juce::Thread::sleep (150);
    EXPECT_EQ (listener.received.count(), 0);

    bool created = false;
    // The peer still listens, so the null comes from the stopped client and not from a refused
    // connection.
    EXPECT_EQ (client.xgetConnection (TcpControllerClientC_host, TcpControllerClientC_port, true, true, created), nullptr);
    EXPECT_TRUE (log.contains ("*WARNING* XTCPControllerClient->xgetConnection: TCP client service NOT running or exiting!"));
}

// A connection the tick closed as idle, or its owner let go, before its
// thread was first scheduled has nothing to read: a loaded machine runs the
// thread late, and that is no fault to log.
TEST_F (XNetworkTest, ControllerConnectionClosedBeforeItsThreadRanEndsWithoutAnError)
{
    XTestTCPPeer peer (TcpControllerClientC_port);
    ASSERT_TRUE (peer.isListening());

    XTCPClientLimits limits;
    // The constructor itself connects: the connection is active before its thread is started.
    XTCPControllerClientConnection connection (TcpControllerClientC_host, TcpControllerClientC_port, limits,
                                               std::make_shared<XCallGate>());
    ASSERT_TRUE (connection.XisActive());
    // Closing before startThread brings about on every run the order that otherwise depends on the
    // machine's load.
    connection.XcloseConnection();

    connection.startThread();
    EXPECT_TRUE (connection.waitForThreadToExit (5000));
    EXPECT_FALSE (log.contains ("ERROR")) << log.text();
}
