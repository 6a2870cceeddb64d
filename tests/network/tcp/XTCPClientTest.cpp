#include "XNetworkTestSupport.h"

#include <network/tcp/XTCPClient.h>

#include <atomic>

namespace
{
    constexpr int TcpClientC_port = 41001;
    const juce::String TcpClientC_host ("127.0.0.1");

    /** A started client with short reply polls, stopped at the end. */
    struct XStartedClient
    {
        XStartedClient()
        {
            client.limits.replyPolls = 25;      // half a second of polls
            client.limits.stopPauseMs = 20;
            client.XstartClient();
        }

        ~XStartedClient() { client.XstopClient(); }

        unsigned int exchange (const juce::String& request, void* reply, unsigned int replyLength,
                               bool untilTerminator = false, unsigned char terminator = 0, bool closeWhenIdle = true)
        {
            juce::MemoryBlock bytes (request.toRawUTF8(), request.getNumBytesAsUTF8());
            return client.XsendMessageAndGetReply (TcpClientC_host, TcpClientC_port, closeWhenIdle, bytes.getData(), (unsigned int) bytes.getSize(),
                                                   reply, replyLength, false, untilTerminator, terminator);
        }

        void ticks (int n) { for (int i = 0; i < n; ++i) client.XtimerCallback(); }

        XTCPClient client;
    };

    juce::MemoryBlock tcpClientText (const char* t) { return juce::MemoryBlock (t, std::strlen (t)); }
}

TEST_F (XNetworkTest, TCPClientRefusesRequestsWhileNotRunning)
{
    XTCPClient client;
    EXPECT_EQ (client.xgetConnection (TcpClientC_host, TcpClientC_port, true), nullptr);

    client.XstartClient();
    client.XstopClient();
    char byte = 0;
    EXPECT_FALSE (client.XsendMessage (TcpClientC_host, TcpClientC_port, true, &byte, 1));

    EXPECT_EQ (XlinesContaining (log.text(), "*WARNING* XTCPClient->xgetConnection: TCP client service NOT running or exiting!").size(), 2);
    EXPECT_TRUE (log.contains ("XTCPClient->XsendMessage: Failed to get connection! Aborted!"));
}

TEST_F (XNetworkTest, TCPClientLeavesARefusingPeerAloneFor30Ticks)
{
    XStartedClient started;
    auto& client = started.client;
    const juce::String refused ("XTCPClientConnection->XTCPClientConnection: Cannot form connection to remote host 127.0.0.1:41001");

    EXPECT_EQ (client.xgetConnection (TcpClientC_host, TcpClientC_port, true), nullptr);
    EXPECT_TRUE (client.XisBackingOff (TcpClientC_host, TcpClientC_port));

    // A peer listening now is still not tried during the back-off.
    XTestTCPPeer peer (TcpClientC_port);
    ASSERT_TRUE (peer.isListening());

    for (int tick = 1; tick <= 30; ++tick)
    {
        EXPECT_EQ (client.xgetConnection (TcpClientC_host, TcpClientC_port, true), nullptr) << tick;
        EXPECT_TRUE (client.XisBackingOff (TcpClientC_host, TcpClientC_port)) << tick;
        started.ticks (1);
    }

    EXPECT_FALSE (client.XisBackingOff (TcpClientC_host, TcpClientC_port));
    EXPECT_EQ (XlinesContaining (log.text(), refused).size(), 1);
    EXPECT_EQ (peer.connectionCount(), 0);

    auto* connection = client.xgetConnection (TcpClientC_host, TcpClientC_port, true);
    ASSERT_NE (connection, nullptr);
    client.XreleaseConnection (connection);
    EXPECT_TRUE (peer.waitForConnection());
}

TEST_F (XNetworkTest, TCPClientReadsTheReplyItWasAskedFor)
{
    XTestTCPPeer peer (TcpClientC_port);
    peer.respond = [] (const juce::MemoryBlock&) { return tcpClientText ("abc\r"); };

    XStartedClient started;
    XLogger::XnetworkCaptureStart (folder.file ("capture.txt"));

    struct Case { const char* what; unsigned int replyLength; bool untilTerminator; unsigned int expected; const char* bytes; };

    const Case cases[] = {
        { "terminator mode stops after the terminator", 100, true, 4, "abc\r" },
        { "a fixed length stops at that length", 2, false, 2, "ab" },
    };

    for (auto& c : cases)
    {
        char reply[128] = {};
        EXPECT_EQ (started.exchange ("ask", reply, c.replyLength, c.untilTerminator, '\r'), c.expected) << c.what;
        EXPECT_EQ (juce::String (reply, (size_t) c.expected), juce::String (c.bytes)) << c.what;

        // What the case left unread must not answer the next request.
        char stale[16];
        started.client.XsendMessageAndGetReply (TcpClientC_host, TcpClientC_port, true, stale, 0, stale, 0, true, false, 0);
    }

    XLogger::XnetworkCaptureStop();
    const auto capture = XreadFileText (folder.file ("capture.txt"));
    EXPECT_TRUE (capture.contains ("Recv       127.0.0.1: 41001: [         4]")) << capture;
    EXPECT_TRUE (capture.contains ("Send       127.0.0.1: 41001 [         3]")) << capture;
}

TEST_F (XNetworkTest, TCPClientExchangeWithoutReplyTimesOutAndTheTickRemovesTheConnection)
{
    XTestTCPPeer peer (TcpClientC_port);
    XStartedClient started;
    char reply[8];

    EXPECT_EQ (started.exchange ("ask", reply, 8), 0u);
    EXPECT_TRUE (log.contains ("*ERROR  * XTCPClientConnection->XsendMessageAndGetReply: Timeout on waiting for remote reply. Only 0 bytes read"));
    EXPECT_EQ (started.client.XgetConnectionCount(), 1);

    started.ticks (1);
    EXPECT_EQ (started.client.XgetConnectionCount(), 0);
}

TEST_F (XNetworkTest, TCPClientReconnectsForTheNextExchangeAfterATimeOut)
{
    XTestTCPPeer peer (TcpClientC_port);
    std::atomic<int> asked { 0 };
    peer.respond = [&asked] (const juce::MemoryBlock&) { return ++asked == 1 ? juce::MemoryBlock() : tcpClientText ("abc\r"); };

    XStartedClient started;
    char reply[8] = {};
    EXPECT_EQ (started.exchange ("ask", reply, 4), 0u);

    // No timer tick in between: the failed connection gives way at once.
    EXPECT_EQ (started.exchange ("ask", reply, 4), 4u) << log.text();
    EXPECT_EQ (juce::String (reply, 4), juce::String ("abc\r"));
    EXPECT_FALSE (log.contains ("Failed to get connection"));
    EXPECT_EQ (started.client.XgetConnectionCount(), 1);
}

TEST_F (XNetworkTest, TCPClientConnectsAnewWhenThePeerClosedAnIdleConnection)
{
    XTestTCPPeer peer (TcpClientC_port);
    peer.respond = [] (const juce::MemoryBlock&) { return tcpClientText ("abc\r"); };

    XStartedClient started;
    char reply[8] = {};
    ASSERT_EQ (started.exchange ("ask", reply, 4), 4u);

    // The peer restarts while the connection lies in the pool.
    peer.closeConnection();
    juce::Thread::sleep (50);
    EXPECT_EQ (started.exchange ("ask", reply, 4), 4u) << log.text();
    EXPECT_EQ (peer.connectionCount(), 2);
    EXPECT_FALSE (log.contains ("Timeout on waiting for remote reply"));
}

TEST_F (XNetworkTest, TCPClientEndsTheExchangeWhenThePeerHangsUp)
{
    XTestTCPPeer peer (TcpClientC_port);
    peer.respond = [&peer] (const juce::MemoryBlock&) { peer.closeConnection(); return juce::MemoryBlock(); };

    XStartedClient started;
    started.client.limits.replyPolls = 2750;
    char reply[8];

    const auto start = juce::Time::getMillisecondCounter();
    EXPECT_EQ (started.exchange ("ask", reply, 8), 0u);
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 5000u) << "a dead peer does not hold the caller for 55 s";
}

TEST_F (XNetworkTest, TCPClientWithoutReplyLengthReturnsRightAfterTheSend)
{
    XTestTCPPeer peer (TcpClientC_port);
    XStartedClient started;

    EXPECT_EQ (started.exchange ("hello", nullptr, 0), 0u);
    ASSERT_TRUE (peer.received.waitForCount (1));
    EXPECT_EQ (peer.received.message (0), tcpClientText ("hello"));
}

TEST_F (XNetworkTest, TCPClientClosesAnIdleConnectionAtTheThirdTick)
{
    XTestTCPPeer peer (TcpClientC_port);
    peer.respond = [] (const juce::MemoryBlock&) { return tcpClientText ("ok"); };

    for (bool closeWhenIdle : { true, false })
    {
        XStartedClient started;
        char reply[2];
        ASSERT_EQ (started.exchange ("ask", reply, 2, false, 0, closeWhenIdle), 2u);

        started.ticks (2);
        EXPECT_EQ (started.client.XgetConnectionCount(), 1) << closeWhenIdle;

        started.ticks (1);
        EXPECT_EQ (started.client.XgetConnectionCount(), closeWhenIdle ? 0 : 1) << closeWhenIdle;

        started.ticks (10);
        EXPECT_EQ (started.client.XgetConnectionCount(), closeWhenIdle ? 0 : 1) << closeWhenIdle;
    }
}

// A silent peer holds an exchange for its whole 2750 polls (55 s); the stop
// ends it at once and still waits for the caller to give the connection back.
TEST_F (XNetworkTest, TCPClientStopCutsShortAnExchangeWaitingForASilentPeer)
{
    constexpr juce::int64 boundMs = 3000;

    for (const bool stopClient : { true, false })
    {
        XTestTCPPeer peer (TcpClientC_port);
        XStartedClient started;
        started.client.limits.replyPolls = 2750;
        started.client.limits.stopPauseMs = 1000;
        std::atomic<unsigned int> result { 1 };

        XStoppableCaller caller ([&]
        {
            char reply[4];
            result = started.exchange ("ask", reply, 4);
        });

        ASSERT_TRUE (peer.received.waitForCount (1)) << stopClient;
        ASSERT_FALSE (caller.hasEnded()) << stopClient;

        const auto taken = XmillisecondsTaken ([&]
        {
            if (stopClient)
                started.client.XstopClient();

            caller.stopThread (boundMs);
        });

        EXPECT_LT (taken, boundMs) << stopClient;
        EXPECT_TRUE (caller.hasEnded()) << stopClient;
        EXPECT_EQ (result.load(), 0u) << stopClient;
        EXPECT_EQ (started.client.XgetConnectionCount(), stopClient ? 0 : 1) << stopClient;
    }
}
