#include "XNetworkTestSupport.h"

#include <network/core/XNetworkTimerManager.h>
#include <network/native/XUDPSocket.h>
#include <network/udp/XUDPClient.h>
#include <network/udp/XUDPControllerServer.h>

#include <atomic>
#include <thread>

namespace
{
    constexpr int UdpServerC_port = 41401;

    /** Records datagrams; while blocked, each call waits until released. */
    struct XDatagramListener : public XServerListener
    {
        void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
        void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
        void XtcpMessageHandler (int, juce::MemoryBlock&, unsigned int, juce::MemoryBlock&, unsigned int*, unsigned char*) override {}

        void XudpMessageHandler (juce::MemoryBlock& message, unsigned int length, unsigned char*) override
        {
            juce::String ip;
            int port = 0;
            XUDPServer::XgetDatagramSender (ip, port);
            received.add (message.getData(), length, port);
            lastThread = juce::Thread::getCurrentThread() != nullptr ? juce::Thread::getCurrentThread()->getThreadName() : "";

            ++inside;

            while (blocked)
                juce::Thread::sleep (2);

            --inside;
        }

        XReceivedMessages received;
        juce::String lastThread;   ///< written by the delivering thread, read once it is idle
        std::atomic<bool> blocked { false };
        std::atomic<int> inside { 0 };
    };

    /** A running controller server with its listener, shut down as its owner would. */
    struct XRunningUDPServer
    {
        explicit XRunningUDPServer (int port = UdpServerC_port, int busyWaitLimitMs = 2000, int processorLimit = 32)
        {
            server = std::make_unique<XUDPControllerServer> (port, ok);
            server->busyWaitLimitMs = busyWaitLimitMs;
            server->processorLimit = processorLimit;

            if (ok)
            {
                server->XaddServerListener (&listener);
                server->startThread();
            }
        }

        ~XRunningUDPServer()
        {
            listener.blocked = false;
            server->XremoveServerListener (&listener);

            if (ok)
                server->XstopServer();

            server->stopThread (10000);
            server.reset();
        }

        void ticks (int n) { for (int i = 0; i < n; ++i) server->XtimerCallback(); }

        bool ok = false;
        XDatagramListener listener;
        std::unique_ptr<XUDPControllerServer> server;
    };
}

TEST_F (XNetworkTest, UDPServerKeepsItsProcessorsThroughIdleSpellsAndReusesThem)
{
    XRunningUDPServer running;
    ASSERT_TRUE (running.ok);
    XTestUDPPeer peer;

    // A burst held by the listener needs three processors at once.
    running.listener.blocked = true;

    for (int i = 1; i <= 3; ++i)
    {
        ASSERT_TRUE (peer.send (UdpServerC_port, XcountingBytes (i).getData(), i));
        ASSERT_TRUE (XwaitUntil ([&] { return running.listener.inside.load() == i; }));
    }

    running.listener.blocked = false;
    ASSERT_TRUE (XwaitUntil ([&] { return running.listener.inside.load() == 0; }));

    // Ten minutes of quiet ticks retire none of them.
    running.ticks (600);
    EXPECT_EQ (running.server->XgetProcessorCount(), 3);

    // The next burst finds them waiting: no thread is started.
    running.listener.blocked = true;

    for (int i = 1; i <= 3; ++i)
    {
        ASSERT_TRUE (peer.send (UdpServerC_port, XcountingBytes (i).getData(), i));
        ASSERT_TRUE (XwaitUntil ([&] { return running.listener.inside.load() == i; }));
    }

    EXPECT_EQ (running.server->XgetProcessorCount(), 3);
    running.listener.blocked = false;
    ASSERT_TRUE (running.listener.received.waitForCount (6));
}

TEST_F (XNetworkTest, UDPServerPoolGrowsWhileBusyAndRetiresIdleProcessorsFromTheEleventhTick)
{
    XRunningUDPServer running;
    ASSERT_TRUE (running.ok);
    running.server->processorIdleLimit = 10000;
    XTestUDPPeer peer;

    running.listener.blocked = true;

    for (int i = 1; i <= 3; ++i)
    {
        ASSERT_TRUE (peer.send (UdpServerC_port, XcountingBytes (i).getData(), i));
        ASSERT_TRUE (XwaitUntil ([&] { return running.listener.inside.load() == i; }));
    }

    EXPECT_EQ (running.server->XgetProcessorCount(), 3);

    // Busy processors are never retired.
    running.ticks (15);
    EXPECT_EQ (running.server->XgetProcessorCount(), 3);

    running.listener.blocked = false;
    ASSERT_TRUE (XwaitUntil ([&] { return running.listener.inside.load() == 0; }));
    juce::Thread::sleep (20);

    running.ticks (10);
    EXPECT_EQ (running.server->XgetProcessorCount(), 3);

    // The eleventh tick retires the first and the third: the second moves
    // into the freed slot and waits for the next tick.
    running.ticks (1);
    EXPECT_EQ (running.server->XgetProcessorCount(), 1);
    running.ticks (1);
    EXPECT_EQ (running.server->XgetProcessorCount(), 0);

    // A later datagram gets a fresh processor.
    ASSERT_TRUE (peer.send (UdpServerC_port, "x", 1));
    ASSERT_TRUE (running.listener.received.waitForCount (4));
    EXPECT_EQ (running.listener.received.tag (3), peer.port()) << "the sender reaches the listener";
}

// Heartbeats of 200 devices keep a dozen such threads; between datagrams they
// must lie still rather than wake every few milliseconds to look, and still
// take the next datagram and the stop at once.
TEST_F (XNetworkTest, UDPServerThreadsSleepBetweenDatagramsAndEndAtOnce)
{
    constexpr juce::int64 boundMs = 3000;
    XNetworkTimerManager::XgetInstance();
    XTestUDPPeer peer;
    const auto before = XthreadIds();

    auto running = std::make_unique<XRunningUDPServer>();
    ASSERT_TRUE (running->ok);
    ASSERT_TRUE (peer.send (UdpServerC_port, "a", 1));
    ASSERT_TRUE (running->listener.received.waitForCount (1));
    ASSERT_EQ (running->server->XgetProcessorCount(), 1);

    // The port's reader, the receive loop and the processor.
    const auto threads = XnewThreadIds (before);
    ASSERT_GE (threads.size(), 3u);

    const auto sleeps = XvoluntarySleeps (threads);
    juce::Thread::sleep (500);
    EXPECT_LE (XvoluntarySleeps (threads) - sleeps, 4);

    ASSERT_TRUE (peer.send (UdpServerC_port, "b", 1));
    ASSERT_TRUE (running->listener.received.waitForCount (2));

    const auto taken = XmillisecondsTaken ([&] { running.reset(); });
    EXPECT_LT (taken, boundMs);
}

TEST_F (XNetworkTest, UDPServerPoolStopsAt32ThreadsAndABurstWaitsForThem)
{
    // A burst beyond the pool waits in the port's queue and is delivered as
    // processors come free; nothing is dropped and the pool stays at 32.
    {
        XRunningUDPServer running;
        ASSERT_TRUE (running.ok);
        XTestUDPPeer peer;
        running.listener.blocked = true;

        for (int i = 0; i < 40; ++i)
            ASSERT_TRUE (peer.send (UdpServerC_port, "d", 1));

        ASSERT_TRUE (XwaitUntil ([&] { return running.listener.inside.load() == 32; }));
        running.listener.blocked = false;

        EXPECT_TRUE (running.listener.received.waitForCount (40));
        EXPECT_EQ (running.server->XgetDroppedCount(), 0);
        EXPECT_EQ (running.server->XgetProcessorCount(), 32);
    }

    // Processors that stay busy beyond the wait: the rest is dropped and
    // counted. Another port: the first server's is released by the reaper.
    const int port = UdpServerC_port + 1;
    XRunningUDPServer running (port, 100);
    ASSERT_TRUE (running.ok);
    XTestUDPPeer peer;
    running.listener.blocked = true;

    for (int i = 0; i < 40; ++i)
    {
        ASSERT_TRUE (peer.send (port, "d", 1));

        if (i < 32)
        {
            ASSERT_TRUE (XwaitUntil ([&] { return running.listener.inside.load() == i + 1; }));
        }
    }

    EXPECT_TRUE (XwaitUntil ([&] { return running.server->XgetDroppedCount() == 8; }));
    EXPECT_EQ (running.server->XgetProcessorCount(), 32);
}

TEST_F (XNetworkTest, UDPServerWithoutAPoolDeliversOnItsReceiveThreadInTheOrderDatagramsCame)
{
    XRunningUDPServer running (UdpServerC_port, 100, 0);
    ASSERT_TRUE (running.ok);
    XTestUDPPeer peer;

    // While the listener waits, the rest stays in the port's queue: nothing
    // is dropped, however long it waits, and no thread is made.
    running.listener.blocked = true;

    for (int i = 1; i <= 40; ++i)
        ASSERT_TRUE (peer.send (UdpServerC_port, XcountingBytes (i).getData(), i));

    ASSERT_TRUE (XwaitUntil ([&] { return running.listener.inside.load() == 1; }));
    juce::Thread::sleep (300);
    EXPECT_EQ (running.listener.received.count(), 1);
    running.listener.blocked = false;

    ASSERT_TRUE (running.listener.received.waitForCount (40));
    EXPECT_TRUE (XwaitUntil ([&] { return running.listener.inside.load() == 0; }));

    for (int i = 0; i < 40; ++i)
    {
        EXPECT_EQ (running.listener.received.message (i), XcountingBytes (i + 1)) << i;
        EXPECT_EQ (running.listener.received.tag (i), peer.port()) << i;
    }

    EXPECT_EQ (running.server->XgetDroppedCount(), 0);
    EXPECT_EQ (running.server->XgetProcessorCount(), 0);
    EXPECT_TRUE (running.listener.lastThread.startsWith ("UDP Server Thread")) << running.listener.lastThread;
}

TEST_F (XNetworkTest, UDPServerSendsFromItsPortAtMost2048Bytes)
{
    XRunningUDPServer running;
    ASSERT_TRUE (running.ok);
    XTestUDPPeer peer;
    juce::String ip ("127.0.0.1");

    struct Case { unsigned int size; bool sent; };

    for (auto c : { Case { 2048, true }, Case { 2049, false }, Case { 0, true } })
    {
        auto bytes = XcountingBytes ((int) c.size);
        EXPECT_EQ (running.server->XsendMessage (ip, peer.port(), bytes.getData(), c.size), c.sent) << c.size;

        if (c.size > 0 && c.sent)
        {
            int from = 0;
            EXPECT_EQ (peer.receive (2000, &from), bytes);
            EXPECT_EQ (from, UdpServerC_port);
        }
    }

    EXPECT_TRUE (log.contains ("*ERROR  * XUDPControllerServer->XsendMessage: Message size \"2049\" exceed system maximum of \"2048\""));
}

TEST_F (XNetworkTest, UDPServersOfOnePortEachGetEveryDatagram)
{
    XRunningUDPServer first;
    XRunningUDPServer second;
    ASSERT_TRUE (first.ok);
    ASSERT_TRUE (second.ok);
    EXPECT_TRUE (log.contains ("*WARNING* XUDPPortTable->XopenPort: Another UDP server on port 41401"));

    XTestUDPPeer peer;
    ASSERT_TRUE (peer.send (UdpServerC_port, "both", 4));

    EXPECT_TRUE (first.listener.received.waitForCount (1));
    EXPECT_TRUE (second.listener.received.waitForCount (1));
}

TEST_F (XNetworkTest, UDPServerThatCouldNotBindOnlyLogs)
{
    XTestUDPPeer occupant (UdpServerC_port);

    bool ok = true;
    XUDPControllerServer server (UdpServerC_port, ok);
    EXPECT_FALSE (ok);
    EXPECT_TRUE (log.contains ("*ERROR  * XUDPServer->XUDPServer: Cannot create datagram and bind to port 41401. Abort!"));

    server.XstopServer();
    EXPECT_TRUE (log.contains ("XUDPServer->XstopServer: No socket to stop on port 41401"));

    juce::MemoryBlock block (4);
    unsigned int length = 0;
    unsigned char status = 0;
    server.XincomingTCPMessageHandler (0, block, 4, block, &length, &status);
    EXPECT_TRUE (log.contains ("XUDPServer->XincomingTCPMessageHandler: Unexpected TCP message"));
}

TEST_F (XNetworkTest, RepliesToAPortAClientSendsFromAllReachItsServer)
{
    XRunningUDPServer running;
    ASSERT_TRUE (running.ok);

    XTestUDPPeer device;
    XUDPClient client;
    client.stopPauseMs = 20;
    client.XstartClient();

    // The client sends from the server's port; the device answers the port
    // each request came from, in windows of 50 so no buffer overflows.
    constexpr int total = 1000, window = 50;
    juce::String ip ("127.0.0.1");
    int answered = 0;

    for (int sent = 0; sent < total; sent += window)
    {
        for (int i = 0; i < window; ++i)
        {
            char request = 'q';
            ASSERT_TRUE (client.XsendMessage (ip, device.port(), UdpServerC_port, &request, 1));

            int from = 0;
            ASSERT_EQ (device.receive (2000, &from).getSize(), 1u);
            ASSERT_EQ (from, UdpServerC_port);
            ASSERT_TRUE (device.send (from, "r", 1));
        }

        answered += window;
        ASSERT_TRUE (running.listener.received.waitForCount (answered)) << "after " << answered << " replies";
    }

    juce::Thread::sleep (50);
    EXPECT_EQ (running.listener.received.count(), total);
    client.XstopClient();
}

TEST (XUDPSocketClose, ThePortIsFreeWhenCloseReturnsThoughAThreadWasWaitingOnIt)
{
    // A service stopped and started again binds its ports anew at once; the
    // port's reader may still sit in its wait when the close comes.
    for (int round = 0; round < 50; ++round)
    {
        SCOPED_TRACE (round);
        XUDPSocket first;
        ASSERT_TRUE (first.Xbind (0));
        const int port = first.XgetBoundPort();
        std::atomic<bool> started { false };
        std::thread reader ([&]
        {
            started = true;
            first.XwaitUntilReady (true, 5000);
        });

        while (! started)
            std::this_thread::yield();

        juce::Thread::sleep (2);
        first.Xclose();

        XUDPSocket second;
        EXPECT_TRUE (second.Xbind (port));
        reader.join();
    }
}
