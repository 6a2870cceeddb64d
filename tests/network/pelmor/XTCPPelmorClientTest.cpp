#include "XNetworkTestSupport.h"

#include <network/pelmor/XTCPPelmorClient.h>

#include <string>
#include <thread>

namespace
{
    constexpr int TcpPelmorClientC_port = 41150;
    constexpr juce::uint64 C_device = 0x024B56000001ull;

    juce::MemoryBlock bytes (const std::string& tcpPelmorClientText)  { return juce::MemoryBlock (tcpPelmorClientText.data(), tcpPelmorClientText.size()); }

    std::string tcpPelmorClientText (const juce::MemoryBlock& block, int length)
    {
        return length > 0 ? std::string (static_cast<const char*> (block.getData()), (size_t) length) : std::string();
    }

    /** What the device has received so far, in one read or several. */
    std::string tcpPelmorClientAllReceived (const XTestTCPPeer& device)
    {
        std::string all;

        for (int i = 0; i < device.received.count(); ++i)
        {
            const auto chunk = device.received.message (i);
            all += tcpPelmorClientText (chunk, (int) chunk.getSize());
        }

        return all;
    }

    bool tcpPelmorClientReceives (const XTestTCPPeer& device, const std::string& expected)
    {
        return XwaitUntil ([&] { return tcpPelmorClientAllReceived (device) == expected; });
    }

    /** The connection's first keep-alive goes out as soon as its thread runs,
        which a loaded machine may schedule before the caller's own request. */
    bool tcpPelmorClientReceivesRequestAndKeepAlive (const XTestTCPPeer& device, const std::string& request,
                                                    const std::string& keepAlive)
    {
        return XwaitUntil ([&]
        {
            const auto all = tcpPelmorClientAllReceived (device);
            return all == request + keepAlive || all == keepAlive + request;
        });
    }

    /** Collects what an asynchronous pool hands on. */
    struct XFrames : public XPelmorProtocolListener
    {
        void XpelmorMessageHandler (juce::uint64, juce::String&, int port, juce::MemoryBlock& frame, unsigned int length) override
        {
            received.add (frame.getData(), length, port);
        }

        XReceivedMessages received;
    };

    /** A running pool with short pauses, stopped at the end. */
    struct XPool
    {
        explicit XPool (bool asynchronous = false)
        {
            pool.limits.replyTimeoutMs = 400;
            pool.limits.busyPauseMs = 50;
            pool.limits.stopPauseMs = 20;
            pool.limits.strayAnswerWindowMs = 100;
            pool.XaddListener (&frames);
            pool.XsetAsynchronous (asynchronous);
            pool.XsetRunning (true);
        }

        ~XPool()  { pool.XstopClient(); }

        int exchange (const std::string& request, std::string& reply)
        {
            juce::MemoryBlock block (16);
            unsigned int length = 0;
            auto frame = bytes (request);
            const int n = pool.XsendMessageAndGetReply (C_device, ip, TcpPelmorClientC_port, frame.getData(), (unsigned int) frame.getSize(), block, length);
            reply = tcpPelmorClientText (block, n);
            return n;
        }

        bool send (const std::string& frame)
        {
            auto block = bytes (frame);
            return pool.XsendMessage (C_device, ip, TcpPelmorClientC_port, block.getData(), (unsigned int) block.getSize());
        }

        void ticks (int n)  { for (int i = 0; i < n; ++i) pool.XtimerCallback(); }

        juce::String ip { "127.0.0.1" };
        XFrames frames;
        XTCPPelmorClient pool;
    };

    const std::string ok ("\x1bOk \r");
    const std::string busy ("\x1b" "Error /Int/Error:10\r");
}

//==============================================================================
TEST_F (XNetworkTest, PelmorClientLeavesARefusingDeviceAloneFor30Ticks)
{
    XPool client;
    const juce::String refused ("Cannot form connection to remote host 127.0.0.1:41150");
    std::string reply;

    EXPECT_EQ (client.exchange ("\x1bSet /A:1\r", reply), -1);
    EXPECT_TRUE (client.pool.XisBackingOff (C_device, client.ip, TcpPelmorClientC_port));

    // Meanwhile every request fails at once, without a connect.
    XTestTCPPeer device (TcpPelmorClientC_port);
    client.ticks (29);
    EXPECT_EQ (client.exchange ("\x1bSet /A:1\r", reply), -1);
    EXPECT_FALSE (client.send ("\x1bSet /A:1\r"));
    EXPECT_EQ (device.connectionCount(), 0);
    EXPECT_EQ (XlinesContaining (log.text(), refused).size(), 1);

    client.ticks (1);
    EXPECT_FALSE (client.pool.XisBackingOff (C_device, client.ip, TcpPelmorClientC_port));
    device.respond = [] (const juce::MemoryBlock&) { return bytes (ok); };
    EXPECT_EQ (client.exchange ("\x1bSet /A:1\r", reply), (int) ok.size());
    EXPECT_EQ (device.connectionCount(), 1);
}

TEST_F (XNetworkTest, PelmorClientGrowsForALongReplyAndShrinksAfterTenFrames)
{
    XTestTCPPeer device (TcpPelmorClientC_port);
    std::string longReply ("\x1bOk /Big:");
    longReply.append (5000 - longReply.size() - 1, 'z');
    longReply += '\r';

    int requests = 0;
    device.respond = [&] (const juce::MemoryBlock&) { return bytes (requests++ == 0 ? longReply : ok); };

    XPool client;
    std::string reply;
    ASSERT_EQ (client.exchange (std::string ("\x1bGetStr /Big:\0\r", 15), reply), 5000);
    EXPECT_EQ (reply, longReply);

    bool created = false;
    auto capacity = [&]
    {
        auto* connection = client.pool.xgetConnection (C_device, client.ip, TcpPelmorClientC_port, false, false, created);
        const auto size = connection != nullptr ? connection->XgetReceiveBufferCapacity() : 0;
        client.pool.XreturnConnection (connection);
        return size;
    };

    EXPECT_EQ (capacity(), 8192u);

    for (int i = 0; i < 8; ++i)
        client.exchange ("\x1bSet /A:1\r", reply);

    EXPECT_EQ (capacity(), 8192u);
    client.exchange ("\x1bSet /A:1\r", reply);
    EXPECT_EQ (capacity(), 1024u);
}

TEST_F (XNetworkTest, PelmorClientTakesTheFrameThatAnswersAndDropsTheOthers)
{
    XTestTCPPeer device (TcpPelmorClientC_port);

    // A status frame and the answer in one write; then a late answer to a
    // command sent without waiting, before the next request's answer.
    device.respond = [] (const juce::MemoryBlock& chunk)
    {
        const auto request = tcpPelmorClientText (chunk, (int) chunk.getSize());

        if (request.rfind ("\x1bSetStr /Dev/FirmwareRun", 0) == 0)
            return bytes (ok);

        if (request.rfind ("\x1bSet ", 0) == 0)
            return bytes ("\x1bKeepAlive /Sys/Status:0\r" + ok);

        return bytes ("\x1bOk /Dsp/B:7\r\x1bOk /Dsp/A:5\r");
    };

    XPool client;
    std::string reply;
    EXPECT_EQ (client.exchange ("\x1bSet /A:1\r", reply), (int) ok.size());
    EXPECT_EQ (reply, ok);

    EXPECT_TRUE (client.send (std::string ("\x1bSetStr /Dev/FirmwareRun:0\0\r", 29)));
    EXPECT_GT (client.exchange ("\x1bGet /Dsp/A:\r", reply), 0);
    EXPECT_EQ (reply, "\x1bOk /Dsp/A:5\r");
}

TEST_F (XNetworkTest, PelmorClientConnectsAgainToADeviceThatClosedAnIdleConnection)
{
    XTestTCPPeer device (TcpPelmorClientC_port);
    device.respond = [] (const juce::MemoryBlock&) { return bytes (ok); };
    XPool client;
    std::string reply;

    // A device that restarts between two requests closes the pooled
    // connection; the next request and the next plain send both go through
    // a fresh one instead of failing on the dead one.
    for (const int round : { 1, 2 })
    {
        ASSERT_EQ (client.exchange ("\x1bSet /A:1\r", reply), (int) ok.size()) << round;
        device.closeConnection();
        juce::Thread::sleep (50);
        EXPECT_TRUE (client.send ("\x1bSet /B:1\r")) << round;
        EXPECT_TRUE (XwaitUntil ([&] { return device.connectionCount() == 2 * round; }, 2000)) << round;
        device.closeConnection();
        juce::Thread::sleep (50);
    }

    EXPECT_EQ (client.exchange ("\x1bSet /A:1\r", reply), (int) ok.size());
    EXPECT_EQ (device.connectionCount(), 5);
    EXPECT_EQ (XlinesContaining (log.text(), "closed the connection while it was idle").size(), 4);
    EXPECT_FALSE (log.contains ("already inactive"));
}

TEST_F (XNetworkTest, PelmorClientConnectsAgainForASecondCallerWhileAnotherStillHoldsTheConnectionTheDeviceClosed)
{
    // A device reset closes the pooled connection while one caller holds it
    // (between the tries of a busy request); a second caller then finds the
    // connection dead. It gets a fresh one at once, instead of failing for as
    // long as the first caller holds the dead one.
    XTestTCPPeer device (TcpPelmorClientC_port);
    std::atomic<bool> firstBusy { true };
    device.respond = [&] (const juce::MemoryBlock& request)
    {
        const bool first = tcpPelmorClientText (request, (int) request.getSize()).find ("/First") != std::string::npos;
        return bytes (first && firstBusy.exchange (false) ? busy : ok);
    };

    XPool client;
    client.pool.limits.busyPauseMs = 1500;
    client.pool.limits.busyTries = 1;
    std::string reply;
    ASSERT_EQ (client.exchange ("\x1bSet /A:1\r", reply), (int) ok.size());

    std::thread holder ([&] { std::string answer; client.exchange ("\x1bSet /First:1\r", answer); });
    ASSERT_TRUE (device.received.waitForCount (2));
    juce::Thread::sleep (100);
    device.closeConnection();
    juce::Thread::sleep (100);

    EXPECT_EQ (client.exchange ("\x1bSet /Second:1\r", reply), (int) ok.size());
    EXPECT_FALSE (log.contains ("Failed to get connection"));
    EXPECT_EQ (device.connectionCount(), 2);
    holder.join();

    // The dead connection goes once its holder lets go.
    client.ticks (1);
    EXPECT_EQ (client.pool.XgetConnectionCount(), 1);
}

TEST_F (XNetworkTest, PelmorClientRepeatsARequestWhileTheDeviceIsBusy)
{
    struct Case { const char* name; int busyAnswers; int tries; int sends; bool answeredOk; };

    for (auto c : { Case { "busy once", 1, 12, 2, true },
                    Case { "always busy, three tries", 100, 3, 4, false } })
    {
        SCOPED_TRACE (c.name);
        XLogCapture caseLog (XLOG_DEBUG);
        XTestTCPPeer device (TcpPelmorClientC_port);
        int answered = 0;
        device.respond = [&] (const juce::MemoryBlock&) { return bytes (answered++ < c.busyAnswers ? busy : ok); };

        XPool client;
        client.pool.limits.busyTries = c.tries;
        std::string reply;
        EXPECT_GT (client.exchange ("\x1bSet /A:1\r", reply), 0);
        EXPECT_EQ (reply, c.answeredOk ? ok : busy);
        EXPECT_TRUE (device.received.waitForCount (c.sends));
        juce::Thread::sleep (100);
        EXPECT_EQ (device.received.count(), c.sends);
        EXPECT_EQ (XlinesContaining (caseLog.text(), "Detect device busy and temperory not accepting command. IP:127.0.0.1:41150").size(),
                   (size_t) (c.sends - 1));
    }

    // Another error code is the answer at once.
    XTestTCPPeer device (TcpPelmorClientC_port);
    device.respond = [] (const juce::MemoryBlock&) { return bytes ("\x1b" "Error /Int/Error:3\r"); };
    XPool client;
    std::string reply;
    EXPECT_GT (client.exchange ("\x1bSet /A:1\r", reply), 0);
    EXPECT_EQ (device.received.count(), 1);
}

TEST_F (XNetworkTest, PelmorClientGivesUpASilentDeviceAndTheTickReapsTheConnection)
{
    XTestTCPPeer device (TcpPelmorClientC_port);
    XPool client;
    std::string reply;

    const auto before = juce::Time::getMillisecondCounter();
    EXPECT_EQ (client.exchange ("\x1bSet /A:1\r", reply), -1);
    EXPECT_GE (juce::Time::getMillisecondCounter() - before, 400u);
    EXPECT_TRUE (log.contains ("XTCPPelmorClientConnection->XsendMessageAndGetReply: Timeout on Read. Abort Read!"));

    EXPECT_EQ (client.pool.XgetConnectionCount(), 1);
    client.ticks (1);
    EXPECT_EQ (client.pool.XgetConnectionCount(), 0);
}

TEST_F (XNetworkTest, PelmorClientReplacesAClosedConnectionAtTheNextRequestWithoutWaitingForTheTick)
{
    XTestTCPPeer device (TcpPelmorClientC_port);
    XPool client;
    std::string reply;

    EXPECT_EQ (client.exchange ("\x1bSet /A:1\r", reply), -1);
    EXPECT_EQ (client.pool.XgetConnectionCount(), 1);

    device.respond = [] (const juce::MemoryBlock&) { return bytes (ok); };
    EXPECT_EQ (client.exchange ("\x1bSet /A:1\r", reply), (int) ok.size());
    EXPECT_EQ (device.connectionCount(), 2);
    EXPECT_EQ (client.pool.XgetConnectionCount(), 1);
}

TEST_F (XNetworkTest, PelmorClientKeepsARequestsConnectionThroughIdleTicks)
{
    // A request's connection is not closed for lying idle, whatever the
    // pool's idle limit: a device asked again after a quiet spell (its
    // information refreshed, a value read) is asked on the same connection
    // and thread, and a quiet application starts no thread for it.
    XTestTCPPeer device (TcpPelmorClientC_port);
    device.respond = [] (const juce::MemoryBlock&) { return bytes (ok); };
    XPool client;
    std::string reply;

    ASSERT_EQ (client.exchange ("\x1bGet /A\r", reply), (int) ok.size());
    client.ticks (60);
    EXPECT_EQ (client.pool.XgetConnectionCount(), 1);

    ASSERT_EQ (client.exchange ("\x1bGet /A\r", reply), (int) ok.size());
    EXPECT_EQ (device.connectionCount(), 1);
}

TEST_F (XNetworkTest, PelmorUpdateConnectionDeliversSplitAndPairedFramesAndRefusesRequests)
{
    XTestTCPPeer device (TcpPelmorClientC_port);
    XPool updates (true);
    ASSERT_TRUE (updates.send ("\x1bSubscribe /A:;/B:\r"));
    ASSERT_TRUE (device.waitForConnection());
    ASSERT_TRUE (device.received.waitForCount (1));

    // Two frames in one write, then one in two parts 100 ms apart: the part
    // waits for the rest.
    device.send ("\x1bUpdate /A:1\r\x1bUpdate /B:2\r", 26);
    device.send ("\x1bUpdate /A:", 11);
    juce::Thread::sleep (100);
    device.send ("3\r", 2);

    ASSERT_TRUE (updates.frames.received.waitForCount (3));
    EXPECT_EQ (tcpPelmorClientText (updates.frames.received.message (0), 13), "\x1bUpdate /A:1\r");
    EXPECT_EQ (tcpPelmorClientText (updates.frames.received.message (1), 13), "\x1bUpdate /B:2\r");
    EXPECT_EQ (tcpPelmorClientText (updates.frames.received.message (2), 13), "\x1bUpdate /A:3\r");
    EXPECT_EQ (updates.frames.received.tag (0), TcpPelmorClientC_port);

    std::string reply;
    EXPECT_EQ (updates.exchange ("\x1bGet /A:\r", reply), -1);
    EXPECT_TRUE (log.contains ("Trying to send message and get reply on an async connection. This operation is NOT supported. Abort send!"));
}

TEST_F (XNetworkTest, PelmorUpdateConnectionClosesOnAFrameLongerThanItsLimit)
{
    XTestTCPPeer device (TcpPelmorClientC_port);
    XPool updates (true);
    updates.pool.limits.maximumFrameSize = 1024;
    ASSERT_TRUE (updates.send ("\x1bSubscribe /A:\r"));
    ASSERT_TRUE (device.waitForConnection());

    const std::string endless = "\x1bUpdate /A:" + std::string (3000, 'q');
    device.send (endless.data(), (int) endless.size());

    EXPECT_TRUE (XwaitUntil ([&] { return log.contains ("Frame longer than 1024 bytes from 127.0.0.1:41150. Closing the connection"); }));

    // The reader logs before it has closed the socket; the tick after that removes the connection.
    EXPECT_TRUE (XwaitUntil ([&] { updates.ticks (1); return updates.pool.XgetConnectionCount() == 0; }));
}

TEST_F (XNetworkTest, PelmorClientKeepAliveAnswersReachTheListenersAndIdleRulesReap)
{
    XTestTCPPeer device (TcpPelmorClientC_port);
    device.respond = [] (const juce::MemoryBlock&) { return bytes ("\x1bKeepAlive /Sys/UpdatePort:19151;/Sys/Status:32\r"); };

    const std::string keepAlive ("\x1bKeepAlive \r");
    XPool client;
    client.pool.XsetKeepAlive (reinterpret_cast<const unsigned char*> (keepAlive.data()), (juce::uint32) keepAlive.size());
    client.pool.XsetIdleTimeout (-1);

    ASSERT_TRUE (client.send ("\x1bSet /A:1\r"));
    ASSERT_TRUE (client.frames.received.waitForCount (1));
    const std::string status ("\x1bKeepAlive /Sys/UpdatePort:19151;/Sys/Status:32\r");
    EXPECT_EQ (tcpPelmorClientText (client.frames.received.message (0), (int) status.size()), status);
    EXPECT_EQ (keepAlive.size(), 12u);

    // Idle time-out -1: reaped at the first tick nobody uses it.
    EXPECT_TRUE (XwaitUntil ([&] { client.ticks (1); return client.pool.XgetConnectionCount() == 0; }));
}

TEST_F (XNetworkTest, PelmorClientRefusesEverythingOnceStopped)
{
    XTestTCPPeer device (TcpPelmorClientC_port);
    XPool client;
    std::string reply;
    ASSERT_TRUE (client.send ("\x1bSet /A:1\r"));
    EXPECT_TRUE (client.pool.XcheckTCPConnectionExists (C_device, client.ip, TcpPelmorClientC_port));

    client.pool.XstopClient();
    EXPECT_FALSE (client.pool.XcheckTCPConnectionExists (C_device, client.ip, TcpPelmorClientC_port));
    EXPECT_EQ (client.exchange ("\x1bSet /A:1\r", reply), -1);
    EXPECT_TRUE (log.contains ("XTCPPelmorClient->xgetConnection: TCP client service NOT running or exiting!"));
}

//==============================================================================
// A device that accepts and then never answers (or answers "busy" forever)
// holds an exchange for up to 55 s; a stop must not wait that long. The
// bound is generous: it proves the wait is cut, not how fast.
TEST_F (XNetworkTest, PelmorClientStopCutsShortAnExchangeWaitingOnAWorker)
{
    constexpr juce::int64 boundMs = 3000;

    struct XCase { const char* name; bool busy; bool stopPool; };
    const XCase cases[] = {
        { "silent device, pool stopped",    false, true  },
        { "silent device, worker stopped",  false, false },
        { "busy device, pool stopped",      true,  true  },
        { "busy device, worker stopped",    true,  false },
    };

    for (const auto& c : cases)
    {
        XTestTCPPeer device (TcpPelmorClientC_port);

        if (c.busy)
            device.respond = [] (const juce::MemoryBlock&) { return bytes (busy); };

        XPool client;
        client.pool.limits.replyTimeoutMs = 55000;
        client.pool.limits.busyPauseMs = 5000;
        client.pool.limits.stopPauseMs = 1000;
        std::atomic<int> result { 0 };

        XStoppableCaller worker ([&]
        {
            std::string reply;
            result = client.exchange ("\x1bGet /Sys/RTClock:0\r", reply);
        });

        ASSERT_TRUE (device.received.waitForCount (1)) << c.name;
        juce::Thread::sleep (100);
        ASSERT_FALSE (worker.hasEnded()) << c.name;

        const auto taken = XmillisecondsTaken ([&]
        {
            if (c.stopPool)
                client.pool.XstopClient();
            else
                worker.stopThread (boundMs);

            worker.stopThread (boundMs);
        });

        EXPECT_LT (taken, boundMs) << c.name;
        EXPECT_TRUE (worker.hasEnded()) << c.name;
        EXPECT_EQ (result.load(), c.busy ? (int) busy.size() : -1) << c.name;

        if (! c.busy)
            EXPECT_TRUE (log.contains ("XTCPPelmorClientConnection->XsendMessageAndGetReply: Stopping. Abort Read!")) << c.name;

        // Nothing connects anew on behalf of a caller being stopped.
        EXPECT_EQ (device.connectionCount(), 1) << c.name;
    }
}

// Two callers share a device's connection. While one waits for a device that
// stopped answering, a second one that is asked to end (a worker stopped at
// shut-down) must not wait for the socket the first one holds.
TEST_F (XNetworkTest, PelmorClientCallerAskedToEndDoesNotWaitForAnotherCallersExchange)
{
    constexpr juce::int64 boundMs = 3000;
    XTestTCPPeer device (TcpPelmorClientC_port);
    XPool client;
    client.pool.limits.replyTimeoutMs = 8000;
    std::atomic<int> first { 0 }, second { 0 };

    XStoppableCaller holder ([&]
    {
        std::string reply;
        first = client.exchange ("\x1bGet /Sys/RTClock:0\r", reply);
    });

    ASSERT_TRUE (device.received.waitForCount (1));
    juce::Thread::sleep (100);

    XStoppableCaller waiter ([&]
    {
        std::string reply;
        second = client.exchange ("\x1bGet /Sys/Status:0\r", reply);
    });

    juce::Thread::sleep (200);
    ASSERT_FALSE (waiter.hasEnded());

    const auto taken = XmillisecondsTaken ([&]
    {
        waiter.signalThreadShouldExit();
        waiter.waitForThreadToExit ((int) boundMs);
    });

    EXPECT_LT (taken, boundMs);
    EXPECT_TRUE (waiter.hasEnded());
    EXPECT_EQ (second.load(), -1);
    EXPECT_FALSE (holder.hasEnded()) << "the other caller's exchange goes on";
    EXPECT_EQ (device.connectionCount(), 1) << "nothing connects anew for a caller being stopped";
    holder.signalThreadShouldExit();
}

// 200 devices each keep a connection; a connection with nothing to do must lie
// still until the device sends, its keep-alive is due or it is stopped, not
// wake every few milliseconds to look.
TEST_F (XNetworkTest, PelmorIdleConnectionSleepsUntilDataKeepAliveOrStop)
{
    constexpr juce::int64 boundMs = 3000;
    const std::string keepAlive ("\x1bKeepAlive \r");

    for (const bool asynchronous : { true, false })
    {
        const char* name = asynchronous ? "update connection" : "request connection";
        XTestTCPPeer device (TcpPelmorClientC_port);
        // The request connection's keep-alive waits for its answer; the update
        // connection's frames are only what the device sends below.
        if (! asynchronous)
            device.respond = [] (const juce::MemoryBlock&) { return bytes (ok); };

        const auto before = XthreadIds();

        auto updates = std::make_unique<XPool> (asynchronous);
        updates->pool.limits.keepAliveIntervalMs = 60000;
        updates->pool.XsetKeepAlive (reinterpret_cast<const unsigned char*> (keepAlive.data()), (juce::uint32) keepAlive.size());
        ASSERT_TRUE (updates->send ("\x1bSubscribe /A:\r")) << name;
        ASSERT_TRUE (device.waitForConnection()) << name;
        ASSERT_TRUE (tcpPelmorClientReceivesRequestAndKeepAlive (device, "\x1bSubscribe /A:\r", keepAlive)) << name << ": the request and the first keep-alive, received " << juce::String (tcpPelmorClientAllReceived (device)).quoted();

        const auto connection = XnewThreadIds (before);

        ASSERT_FALSE (connection.empty()) << name;

        // Half a second of silence: a reader looking every 20 ms sleeps and
        // wakes some 25 times.
        const auto sleeps = XvoluntarySleeps (connection);
        juce::Thread::sleep (500);
        EXPECT_LE (XvoluntarySleeps (connection) - sleeps, 3) << name;

        if (asynchronous)
        {
            device.send ("\x1bUpdate /A:7\r", 13);
            ASSERT_TRUE (updates->frames.received.waitForCount (1)) << name;
            EXPECT_EQ (tcpPelmorClientText (updates->frames.received.message (0), 13), "\x1bUpdate /A:7\r") << name;
        }

        const auto taken = XmillisecondsTaken ([&] { updates.reset(); });
        EXPECT_LT (taken, boundMs) << name << ": the stop does not wait for the keep-alive";
    }
}

TEST_F (XNetworkTest, PelmorUpdateConnectionGoesBackToSleepOnceItHasDeliveredWhatArrived)
{
    XTestTCPPeer device (TcpPelmorClientC_port);
    XPool updates (true);
    const std::string keepAlive ("\x1bKeepAlive \r");
    updates.pool.limits.keepAliveIntervalMs = 60000;
    updates.pool.XsetKeepAlive (reinterpret_cast<const unsigned char*> (keepAlive.data()), (juce::uint32) keepAlive.size());
    const auto before = XthreadIds();
    ASSERT_TRUE (updates.send ("\x1bSubscribe /A:\r"));
    ASSERT_TRUE (device.waitForConnection());
    ASSERT_TRUE (tcpPelmorClientReceivesRequestAndKeepAlive (device, "\x1bSubscribe /A:\r", keepAlive)) << "the request and the first keep-alive, received " << juce::String (tcpPelmorClientAllReceived (device)).quoted();
    const auto connection = XnewThreadIds (before);
    ASSERT_FALSE (connection.empty());

    // Frames one at a time, each sent once the one before was delivered: the
    // connection wakes for each and sleeps again at once. A reader that
    // lingered for a next frame slept and woke twice for each.
    constexpr int frames = 12;
    const auto sleeps = XvoluntarySleeps (connection);

    for (int i = 0; i < frames; ++i)
    {
        const std::string frame = "\x1bUpdate /A:" + std::to_string (i % 10) + "\r";
        device.send (frame.data(), (int) frame.size());
        ASSERT_TRUE (updates.frames.received.waitForCount (i + 1));
        EXPECT_EQ (tcpPelmorClientText (updates.frames.received.message (i), (int) frame.size()), frame);
    }

    EXPECT_LE (XvoluntarySleeps (connection) - sleeps, frames + 4);
    EXPECT_EQ (updates.frames.received.count(), frames);
}

TEST_F (XNetworkTest, PelmorClientCallerWhoseConnectRacedAnotherCallersDeadConnectionConnectsAfresh)
{
    // Two callers find no connection and both connect. The second to finish
    // keeps the first one's connection (one per device) and drops its own;
    // but that one died while it was connecting (the device closed it, its
    // holder met the close). The caller must not come away with nothing
    // ("Failed to get connection" on a push round's first requests).
    struct XRacingPool : public XTCPPelmorClient
    {
        XTCPPelmorClientConnection* xmakeConnection (juce::uint64 deviceID, const juce::String& address, int port,
                                                     const unsigned char* keepAlive, juce::uint32 keepAliveSize,
                                                     bool async) override
        {
            auto* made = XTCPPelmorClient::xmakeConnection (deviceID, address, port, keepAlive, keepAliveSize, async);

            if (std::exchange (raceNext, false))
            {
                // Another caller connects meanwhile, holds that connection,
                // and it dies under its hold.
                bool otherCreated = false;
                other = xgetConnection (deviceID, ip, port, false, true, otherCreated);
                XreleaseConnection (deviceID, ip, port);
            }

            return made;
        }

        juce::String ip { "127.0.0.1" };
        bool raceNext = true;
        XTCPPelmorClientConnection* other = nullptr;
    };

    XTestTCPPeer device (TcpPelmorClientC_port);
    device.respond = [] (const juce::MemoryBlock&) { return bytes (ok); };
    XRacingPool pool;
    pool.limits.replyTimeoutMs = 400;
    pool.XsetRunning (true);

    juce::MemoryBlock reply (16);
    unsigned int replyLength = 0;
    auto frame = bytes ("\x1bSet /A:1\r");
    const int n = pool.XsendMessageAndGetReply (C_device, pool.ip, TcpPelmorClientC_port, frame.getData(),
                                                (unsigned int) frame.getSize(), reply, replyLength);

    // The other caller's hold goes back first, so that a failure below cannot keep the stop waiting.
    pool.XreturnConnection (pool.other);

    EXPECT_NE (pool.other, nullptr);
    EXPECT_EQ (tcpPelmorClientText (reply, n), ok);
    EXPECT_FALSE (log.contains ("Failed to get connection"));
    EXPECT_TRUE (XwaitUntil ([&] { return device.connectionCount() == 3; }));
    pool.XstopClient();
}

// A site's connections are opened over minutes; kept alive each on its own
// clock they woke the computer one after another all the time. They share
// one grid, so connections opened apart send their later keep-alives
// together.
TEST_F (XNetworkTest, PelmorConnectionsOpenedApartSendTheirLaterKeepAlivesTogether)
{
    constexpr int intervalMs = 1500;
    constexpr int apartMs = 700;
    const std::string keepAlive ("\x1bKeepAlive \r");

    struct XTimedPeer
    {
        explicit XTimedPeer (int port) : device (port)
        {
            device.respond = [this] (const juce::MemoryBlock&)
            {
                const juce::ScopedLock sl (lock);
                arrivals.push_back (juce::Time::getMillisecondCounter());
                return juce::MemoryBlock();
            };
        }

        std::vector<juce::uint32> taken() const  { const juce::ScopedLock sl (lock); return arrivals; }

        XTestTCPPeer device;
        juce::CriticalSection lock;
        std::vector<juce::uint32> arrivals;
    };

    XTimedPeer first (TcpPelmorClientC_port), second (TcpPelmorClientC_port + 1);
    XTCPPelmorClient pool;
    pool.limits.stopPauseMs = 20;
    pool.limits.keepAliveIntervalMs = intervalMs;
    pool.XsetAsynchronous (true);
    pool.XsetKeepAlive (reinterpret_cast<const unsigned char*> (keepAlive.data()), (juce::uint32) keepAlive.size());
    pool.XsetRunning (true);

    juce::String ip ("127.0.0.1");
    auto open = [&] (XTimedPeer& peer, juce::uint64 device, int port)
    {
        bool created = false;
        auto* connection = pool.xgetConnection (device, ip, port, false, true, created);
        ASSERT_NE (connection, nullptr);
        pool.XreturnConnection (connection);
        ASSERT_TRUE (peer.device.waitForConnection());
    };

    open (first, C_device, TcpPelmorClientC_port);
    juce::Thread::sleep (apartMs);
    open (second, C_device + 1, TcpPelmorClientC_port + 1);

    ASSERT_TRUE (XwaitUntil ([&] { return first.taken().size() >= 3 && second.taken().size() >= 3; }, 15000));
    const auto a = first.taken(), b = second.taken();
    EXPECT_GE ((juce::int32) (b[0] - a[0]), apartMs - 100) << "the first keep-alives went out as each connection opened";

    // Each connection's later keep-alives arrive just after a point of the
    // grid (late at most by the machine's scheduling, never early). On clocks
    // of their own, two connections opened 700 ms apart cannot both be that
    // close to it. A loaded machine may hold one arrival back, so one of the
    // later ones has to be on time.
    constexpr juce::uint32 onTimeMs = 350;
    auto onTheGrid = [] (const std::vector<juce::uint32>& times)
    {
        for (size_t i = 1; i < times.size(); ++i)
            if (times[i] % (juce::uint32) intervalMs < onTimeMs)
                return true;

        return false;
    };

    EXPECT_TRUE (onTheGrid (a)) << "the connection opened first";
    EXPECT_TRUE (onTheGrid (b)) << "the connection opened second";
    pool.XstopClient();
}

TEST (PelmorKeepAliveGrid, TheNextKeepAliveIsTheNextPointOfTheGridAcrossTheCountersWrap)
{
    struct { juce::uint32 now; int interval; juce::uint32 next; } const cases[] = {
        { 0u,          5000, 5000u },
        { 12345u,      5000, 15000u },
        { 14999u,      5000, 15000u },
        { 15000u,      5000, 20000u },
        { 4294967000u, 5000, 2704u },   // the grid point beyond the wrap
    };

    for (const auto& c : cases)
        EXPECT_EQ (XTCPPelmorClientConnection::XnextKeepAliveTime (c.now, c.interval), c.next) << c.now;

    EXPECT_FALSE (XTCPPelmorClientConnection::XkeepAliveIsDue (4294967000u, 2704u)) << "a time beyond the wrap is not due before it";
    EXPECT_TRUE (XTCPPelmorClientConnection::XkeepAliveIsDue (2704u, 2704u));
    EXPECT_TRUE (XTCPPelmorClientConnection::XkeepAliveIsDue (10u, 4294967000u)) << "a time before the wrap is due after it";
    EXPECT_FALSE (XTCPPelmorClientConnection::XkeepAliveIsDue (14999u, 15000u));
}
