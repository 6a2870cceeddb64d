#include "XNetworkTestSupport.h"

#include <network/tcp/XTCPServer.h>

#include <XLoopbackPeer.h>
#include <XThreadCensus.h>

#include <thread>

namespace
{
    constexpr int TcpServerC_port = 41201;
    const juce::String TcpServerC_host ("127.0.0.1");

    /** Holds up the thread that calls hold() until the test lets it go. */
    struct XHoldUp
    {
        void hold()
        {
            held = true;
            released.wait();
        }

        bool waitUntilHeld() const { return XwaitUntil ([this] { return held.load(); }); }
        void release()              { released.signal(); }

        std::atomic<bool> held { false };
        juce::WaitableEvent released { true };
    };

    /** A server listener that answers each message through reply. */
    struct XReplyingListener : public XServerListener
    {
        void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int port) override
        {
            EXPECT_EQ (port, TcpServerC_port);
            processor->XsetConnectionID (++connections);

            if (connections.load() == holdAt)
                holdUp.hold();
        }

        void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override { ++removed; }

        void XtcpMessageHandler (int connectionId, juce::MemoryBlock& message, unsigned int length,
                                 juce::MemoryBlock& replyBlock, unsigned int* replyLength, unsigned char*) override
        {
            received.add (message.getData(), length, connectionId);

            if (reply)
            {
                auto answer = reply (juce::MemoryBlock (message.getData(), length));
                replyBlock.copyFrom (answer.getData(), 0, juce::jmin (answer.getSize(), replyBlock.getSize()));
                *replyLength = (unsigned int) answer.getSize();
            }
        }

        void XudpMessageHandler (juce::MemoryBlock&, unsigned int, unsigned char*) override {}

        std::function<juce::MemoryBlock (const juce::MemoryBlock&)> reply;
        XReceivedMessages received;
        std::atomic<int> connections { 0 }, removed { 0 };
        std::atomic<int> holdAt { 0 };  ///< the connection whose announcement holdUp holds up
        XHoldUp holdUp;
    };

    /** A started controller server with its listener; stopped as its owner would. */
    struct XRunningServer
    {
        /** prepare sets the server up before its thread starts. */
        explicit XRunningServer (std::function<void (XTCPServer&)> prepare = {})
        {
            server = std::make_unique<XTCPServer> (TcpServerC_port, XNETWORK_PROTOCOL_CONTROLLER, ok, 10);
            server->XaddServerListener (&listener);

            if (prepare)
                prepare (*server);

            server->startThread();
        }

        ~XRunningServer()
        {
            server->XstopServer();
            server->stopThread (10000);
        }

        void ticks (int n) { for (int i = 0; i < n; ++i) server->XtimerCallback(); }

        /** Waits until count connections are served and their listener has
            been told of all created: the server lists a processor before it
            tells its listeners. */
        bool serves (int count, int created)
        {
            return XwaitUntil ([this, count, created]
            {
                return server->XgetProcessorCount() == count && listener.connections.load() == created;
            });
        }

        bool ok = false;
        XReplyingListener listener;
        std::unique_ptr<XTCPServer> server;
    };

    /** A client socket of the test connected to the server. */
    struct XTestClient
    {
        XTestClient() { connected = socket.connect (TcpServerC_host, TcpServerC_port, 2000); }

        bool send (const juce::MemoryBlock& b) { return socket.write (b.getData(), (int) b.getSize()) == (int) b.getSize(); }

        /** What arrives within timeoutMs; stops early after expected bytes. */
        juce::MemoryBlock read (int expected, int timeoutMs = 2000)
        {
            juce::MemoryBlock got;
            char buffer[2048];
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

            while ((int) got.getSize() < expected && juce::Time::getMillisecondCounter() < end)
            {
                if (socket.waitUntilReady (true, 10) != 1)
                    continue;

                const int n = socket.read (buffer, (int) sizeof (buffer), false);

                if (n <= 0)
                    break;

                got.append (buffer, (size_t) n);
            }

            return got;
        }

        /** True once the server has closed the connection. */
        bool closedByServer (int timeoutMs = 5000)
        {
            return XwaitUntil ([this]
            {
                char byte;
                return socket.waitUntilReady (true, 0) != 0 && socket.read (&byte, 1, false) <= 0;
            }, timeoutMs);
        }

        juce::StreamingSocket socket;
        bool connected = false;
    };

    juce::MemoryBlock tcpServerText (const char* t) { return juce::MemoryBlock (t, std::strlen (t)); }

    /** A Lua listener that lists what it is told. */
    struct XLuaRecorder : public XLuaNetworkListener
    {
        void XtcpLuaConnectionCreatedHandler (int serverId, int connectionId, XTCPProcessor*, int port) override
        {
            const juce::ScopedLock sl (lock);
            events.add ("created " + juce::String (serverId) + " " + juce::String (connectionId) + " " + juce::String (port));
        }

        void XtcpLuaConnectionRemovedHandler (int serverId, int connectionId, XTCPProcessor*, int) override
        {
            const juce::ScopedLock sl (lock);
            events.add ("removed " + juce::String (serverId) + " " + juce::String (connectionId));
        }

        void XtcpLuaMessageHandler (int serverId, int connectionId, juce::MemoryBlock& message, unsigned int length) override
        {
            const juce::ScopedLock sl (lock);
            events.add ("message " + juce::String (serverId) + " " + juce::String (connectionId) + " "
                        + juce::String::fromUTF8 (static_cast<const char*> (message.getData()), (int) length));
        }

        void XtcpLuaClientMessageHandler (int, void*, int) override {}
        void XudpLuaMessageHandler (int, juce::MemoryBlock&, unsigned int) override {}

        juce::StringArray get() const { const juce::ScopedLock sl (lock); return events; }

        int count (const juce::String& kind) const
        {
            const juce::ScopedLock sl (lock);
            int n = 0;

            for (const auto& e : events)
                n += e.startsWith (kind + " ") ? 1 : 0;

            return n;
        }

        juce::CriticalSection lock;
        juce::StringArray events;
    };

    /** A started Lua TCP server on the test's port, whose reports a recorder
        lists; stopped when it goes. */
    struct XRunningLuaServer
    {
        XRunningLuaServer()
        {
            EXPECT_TRUE (ok);
            server.XaddLuaListener (&recorder);
            server.startThread();
        }

        ~XRunningLuaServer()
        {
            server.XstopServer();
            server.stopThread (10000);
        }

        XLuaRecorder recorder;
        bool ok = false;
        XTCPLuaServer server { TcpServerC_port, ok, 10 };
    };

    /** Fills the Lua server recorder listens to with a peer each of as many
        addresses as it serves, from 127.0.0.2 on, in order; false when one
        was not served. */
    bool xfillOnePlaceEach (const XLuaRecorder& recorder, std::vector<std::unique_ptr<XLoopbackPeer>>& peers)
    {
        for (int i = 0; i < XTCPLuaServer::C_connectionLimit; ++i)
        {
            peers.push_back (std::make_unique<XLoopbackPeer> (("127.0.0." + std::to_string (2 + i)).c_str(), TcpServerC_port));

            if (! XwaitUntil ([&] { return recorder.count ("created") == i + 1; }))
                return false;
        }

        return true;
    }
}

TEST_F (XNetworkTest, TCPServerOnABusyPortGivesUpAfterThreeAttempts)
{
    juce::StreamingSocket occupant;
    ASSERT_TRUE (occupant.createListener (TcpServerC_port));

    bool ok = true;
    XTCPServer server (TcpServerC_port, XNETWORK_PROTOCOL_CONTROLLER, ok, 10);
    EXPECT_FALSE (ok);

    const auto failures = XlinesContaining (log.text(), "XTCPServer->XTCPServer: ****** Listen failed on Port : 41201  retry count : ");
    ASSERT_EQ (failures.size(), 3);

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (failures[i].endsWith ("retry count : " + juce::String (3 - i))) << failures[i];

    EXPECT_TRUE (log.contains ("XTCPServer->XTCPServer: Server setup completed on Port : 41201 *** FAILED ***"));

    // The owner does not start it; stopping finds nothing to stop.
    server.XstopServer();
    EXPECT_TRUE (server.XisStopped());
    EXPECT_EQ (server.XgetProcessorCount(), 0);
}

TEST_F (XNetworkTest, TCPServerAnswersOnTheSameConnectionAndCapturesTheReply)
{
    XRunningServer running;
    ASSERT_TRUE (running.ok);
    EXPECT_TRUE (log.contains ("XTCPServer->XTCPServer: Server setup completed on Port : 41201  SUCCESSFUL"));
    running.listener.reply = [] (const juce::MemoryBlock&) { return XcountingBytes (10); };

    XLogger::XnetworkCaptureStart (folder.file ("capture.txt"));
    XTestClient client;
    ASSERT_TRUE (client.connected);
    ASSERT_TRUE (client.send (tcpServerText ("ping")));

    EXPECT_EQ (client.read (10), XcountingBytes (10));
    EXPECT_EQ (running.listener.received.message (0), tcpServerText ("ping"));
    EXPECT_EQ (running.listener.received.tag (0), 1) << "the connection ID the listener gave";

    // The processor records its reply once the write is over.
    const auto captured = [this] { return XreadFileText (folder.file ("capture.txt")); };
    EXPECT_TRUE (XwaitUntil ([&] { return captured().contains ("Send       127.0.0.1: 41201 [        10]"); })) << captured();

    XLogger::XnetworkCaptureStop();
    const auto capture = captured();
    EXPECT_TRUE (capture.contains ("Recv       127.0.0.1: 41201: [         4]")) << capture;
}

TEST_F (XNetworkTest, TCPServerDropsAReplyLargerThanItsBlock)
{
    XRunningServer running;
    ASSERT_TRUE (running.ok);
    running.listener.reply = [&] (const juce::MemoryBlock& m) { return m == tcpServerText ("big") ? XcountingBytes (2000) : tcpServerText ("small"); };

    XTestClient client;
    ASSERT_TRUE (client.send (tcpServerText ("big")));
    ASSERT_TRUE (running.listener.received.waitForCount (1));
    EXPECT_TRUE (XwaitUntil ([&] { return log.contains ("XTCPControllerProcessor->run: No reply message generated!"); }));

    // The connection goes on.
    ASSERT_TRUE (client.send (tcpServerText ("next")));
    EXPECT_EQ (client.read (5), tcpServerText ("small"));
}

TEST_F (XNetworkTest, TCPServerClosesASilentConnectionAtTheEleventhTick)
{
    for (int idleLimit : { 10000, 0 })
    {
        XRunningServer running;
        ASSERT_TRUE (running.ok);
        running.server->processorIdleLimit = idleLimit;

        XTestClient client;
        ASSERT_TRUE (XwaitUntil ([&] { return running.server->XgetProcessorCount() == 1; }));

        running.ticks (10);
        EXPECT_EQ (running.server->XgetProcessorCount(), 1) << idleLimit;

        running.ticks (idleLimit > 0 ? 1 : 20);
        EXPECT_EQ (running.server->XgetProcessorCount(), idleLimit > 0 ? 0 : 1) << idleLimit;
        EXPECT_EQ (running.listener.removed.load(), idleLimit > 0 ? 1 : 0) << idleLimit;

        if (idleLimit > 0)
        {
            EXPECT_TRUE (client.closedByServer());
        }
    }
}

TEST_F (XNetworkTest, TCPServerCountsTheTicksThatComeWhileAConnectionIsBeingSetUp)
{
    // The accepting thread is held up setting up a second connection: in its
    // admission (which the server's lock guards), or in telling the listener
    // of it (listed, its thread not started). Two ticks come meanwhile; the
    // two silent connections still go at the third, as ticks that come while
    // nobody is being set up would have them go.
    for (const bool inAdmission : { true, false })
    {
        const auto budget = XResourceBudget::Xcreate ({ 0, 0, 8 });
        XHoldUp admissionHoldUp;
        std::atomic<int> admitted { 0 };
        XRunningServer running ([&] (XTCPServer& server)
        {
            server.processorIdleLimit = 2500;
            server.admitConnection = [&]
            {
                if (++admitted == 2 && inAdmission)
                    admissionHoldUp.hold();

                return budget->XtryTake ({ 0, 0, 1 });
            };
        });
        ASSERT_TRUE (running.ok);
        auto& holdUp = inAdmission ? admissionHoldUp : running.listener.holdUp;
        running.listener.holdAt = inAdmission ? 0 : 2;

        XTestClient first;
        ASSERT_TRUE (running.serves (1, 1));
        XTestClient second;
        ASSERT_TRUE (holdUp.waitUntilHeld()) << inAdmission;

        std::thread ticking ([&running] { running.ticks (2); });
        // Time for ticks that would not wait to pass by; ticks that wait
        // need none.
        juce::Thread::sleep (200);
        holdUp.release();
        ticking.join();
        ASSERT_TRUE (running.serves (2, 2)) << inAdmission;

        running.ticks (1);
        EXPECT_EQ (running.server->XgetProcessorCount(), 0) << inAdmission;
        EXPECT_EQ (running.listener.removed.load(), 2) << inAdmission;
        EXPECT_TRUE (first.closedByServer()) << inAdmission;
        EXPECT_TRUE (second.closedByServer()) << inAdmission;
    }
}

TEST_F (XNetworkTest, TCPServerAndConnectionThreadsShowTheStartOfTheirNamesToTheSystem)
{
    // The system keeps 15 bytes of a name: "TCP Server Thread :41201" and
    // "TCP Processor Thread" would show only the program's name.
    XRunningServer running;
    ASSERT_TRUE (running.ok);
    XTestClient client;
    ASSERT_TRUE (running.serves (1, 1));

    // An earlier test's threads may still be on their way out for a moment.
    for (const char* name : { "TCP Server Thre", "TCP Processor T" })
        EXPECT_TRUE (XwaitUntil ([name] { return XThreadCensus::Xtake()[name] == 1; })) << name;
}

TEST_F (XNetworkTest, TCPServerRefusesConnectionsBeyondItsLimitAndClosesSilentOnesAtItsCeiling)
{
    XRunningServer running;
    ASSERT_TRUE (running.ok);
    running.server->processorLimit = 2;
    running.server->processorIdleLimit = 0;
    running.server->processorIdleCeiling = 2500;

    XTestClient first, second;
    ASSERT_TRUE (first.connected && second.connected);
    ASSERT_TRUE (running.serves (2, 2));

    // The third gets through the system's backlog and is closed at once.
    XTestClient third;
    EXPECT_TRUE (third.closedByServer());
    EXPECT_EQ (running.server->XgetProcessorCount(), 2);
    EXPECT_EQ (running.listener.connections.load(), 2);
    EXPECT_TRUE (log.contains ("XTCPServer->run: refused a connection on port 41201: 2 connections are served already"));

    // No idle time-out asked for, the ceiling holds: the first speaks and
    // stays, the silent second goes at the third tick.
    running.ticks (2);
    ASSERT_TRUE (first.send (tcpServerText ("here")));
    ASSERT_TRUE (running.listener.received.waitForCount (1));
    running.ticks (1);
    EXPECT_TRUE (second.closedByServer());
    EXPECT_EQ (running.server->XgetProcessorCount(), 1);

    // Room again.
    XTestClient fourth;
    ASSERT_TRUE (fourth.connected);
    EXPECT_TRUE (running.serves (2, 3));
    EXPECT_EQ (running.server->XgetProcessorCount(), 2);
    EXPECT_EQ (running.listener.connections.load(), 3);
}

TEST_F (XNetworkTest, TCPServerRemovesTheProcessorOfAClientThatHungUp)
{
    XRunningServer running;
    ASSERT_TRUE (running.ok);
    running.server->processorIdleLimit = 0;

    {
        XTestClient client;
        ASSERT_TRUE (XwaitUntil ([&] { return running.server->XgetProcessorCount() == 1; }));
    }

    // The processor's thread ends by itself; the next tick takes it out.
    EXPECT_TRUE (XwaitUntil ([&]
    {
        running.ticks (1);
        return running.server->XgetProcessorCount() == 0;
    }));
    EXPECT_EQ (running.listener.removed.load(), 1);
}

TEST_F (XNetworkTest, TCPServerSendsToAConnectionByItsID)
{
    XRunningServer running;
    ASSERT_TRUE (running.ok);

    XTestClient first, second;
    ASSERT_TRUE (running.serves (2, 2));

    auto bytes = tcpServerText ("for two");
    EXPECT_TRUE (running.server->XsendMessageToConnection (2, bytes.getData(), (unsigned int) bytes.getSize()));
    EXPECT_FALSE (running.server->XsendMessageToConnection (3, bytes.getData(), (unsigned int) bytes.getSize()));

    EXPECT_EQ (second.read (7), bytes);
    EXPECT_EQ (first.read (1, 100).getSize(), 0u);
}

TEST_F (XNetworkTest, TCPServerRefusesDatagramsAndProtocolsItHasNoProcessorFor)
{
    bool ok = false;
    XTCPServer server (TcpServerC_port, XNETWORK_PROTOCOL_QB770, ok, 10);
    ASSERT_TRUE (ok);
    server.startThread();

    juce::MemoryBlock block (4);
    unsigned char status = 0;
    server.XincomingUDPMessageHandler (block, 4, &status);
    EXPECT_TRUE (log.contains ("*ERROR  * XTCPServer->XincomingUDPMessageHandler: Unexpected UDP message"));

    XTestClient client;
    EXPECT_TRUE (client.closedByServer());
    EXPECT_TRUE (log.contains ("XTCPServer->xcreateProcessor: No connection processor for protocol 2 on port 41201"));
    EXPECT_EQ (server.XgetProcessorCount(), 0);

    server.XstopServer();
    server.stopThread (10000);
}

TEST_F (XNetworkTest, LuaTCPServerNumbersItsConnectionsAndLeavesRepliesToTheDriver)
{
    XLuaRecorder recorder;

    bool ok = false;
    XTCPLuaServer server (TcpServerC_port, ok, 10);
    ASSERT_TRUE (ok);
    server.XsetServerID (5);
    server.XaddLuaListener (&recorder);
    server.startThread();

    {
        XTestClient first;
        ASSERT_TRUE (XwaitUntil ([&] { return recorder.get().size() == 1; }));
        XTestClient second;
        ASSERT_TRUE (XwaitUntil ([&] { return recorder.get().size() == 2; }));

        ASSERT_TRUE (second.send (tcpServerText ("hi")));
        ASSERT_TRUE (XwaitUntil ([&] { return recorder.get().size() == 3; }));
        EXPECT_EQ (second.read (1, 200).getSize(), 0u) << "no reply through the message handler";

        auto answer = tcpServerText ("back");
        EXPECT_TRUE (server.XsendMessageToConnection (2, answer.getData(), 4));
        EXPECT_EQ (second.read (4), answer);
    }

    EXPECT_TRUE (XwaitUntil ([&]
    {
        server.XtimerCallback();
        return server.XgetProcessorCount() == 0;
    }));

    auto events = recorder.get();
    EXPECT_EQ (events.size(), 5) << events.joinIntoString ("|");
    EXPECT_EQ (events[0], "created 5 1 41201");
    EXPECT_EQ (events[1], "created 5 2 41201");
    EXPECT_EQ (events[2], "message 5 2 hi");
    events.removeRange (0, 3);
    events.sort (false);
    EXPECT_EQ (events, juce::StringArray ({ "removed 5 1", "removed 5 2" }));

    server.XstopServer();
    server.stopThread (10000);
}

TEST_F (XNetworkTest, LuaTCPServerGivesANewcomerTheQuietPlaceHeldLongestByTheAddressHoldingTheMost)
{
    XRunningLuaServer lua;
    ASSERT_TRUE (lua.ok);
    auto& recorder = lua.recorder;
    auto& server = lua.server;

    std::vector<std::unique_ptr<XLoopbackPeer>> peers;
    const auto open = [&] (const char* source)
    {
        const int served = recorder.count ("created") + 1;
        peers.push_back (std::make_unique<XLoopbackPeer> (source, TcpServerC_port));
        return peers.back()->connected && XwaitUntil ([&] { return recorder.count ("created") == served; });
    };

    // One address gets its share and no more.
    for (int i = 0; i < XTCPLuaServer::C_connectionsPerAddress; ++i)
        ASSERT_TRUE (open ("127.0.0.2")) << i;

    XLoopbackPeer beyondShare ("127.0.0.2", TcpServerC_port);
    EXPECT_TRUE (beyondShare.closedByServer());
    EXPECT_TRUE (log.contains ("XTCPServer->run: refused a connection on port 41201: 8 connections from 127.0.0.2 are served already"));

    // The server full: 8, 8, 8, 7 and 1 places of five addresses.
    for (const auto& [source, count] : std::vector<std::pair<const char*, int>> { { "127.0.0.3", 8 }, { "127.0.0.4", 8 },
                                                                                 { "127.0.0.5", 7 }, { "127.0.0.6", 1 } })
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE (open (source)) << source << " " << i;

    ASSERT_EQ (server.XgetProcessorCount(), XTCPLuaServer::C_connectionLimit);

    // A client of an address of its own takes the place held longest of the
    // addresses that hold the most (8): that of 127.0.0.2, held since before the others.
    ASSERT_TRUE (open ("127.0.0.7"));
    const auto& client = *peers.back();
    EXPECT_TRUE (peers[0]->closedByServer());
    EXPECT_TRUE (log.contains ("XTCPServer->run: closed the connection from 127.0.0.2 on port 41201 (silent for "));
    EXPECT_TRUE (log.contains (" ms) for a new one from 127.0.0.7 (32 connections are served already)"));

    // One of 127.0.0.6, which holds one: 8 is still the most, now of 127.0.0.3 and .4.
    ASSERT_TRUE (open ("127.0.0.6"));
    EXPECT_TRUE (peers[8]->closedByServer());
    EXPECT_FALSE (peers[16]->closedNow());

    // The client keeps its place meanwhile.
    EXPECT_FALSE (client.closedByServer (200));
    ASSERT_TRUE (client.send ("still here"));
    EXPECT_TRUE (XwaitUntil ([&] { return recorder.count ("message") == 1; }));
}

TEST_F (XNetworkTest, LuaTCPServerRefusesANewcomerWhoseAddressHoldsAsManyPlacesAsAny)
{
    XRunningLuaServer lua;
    ASSERT_TRUE (lua.ok);
    auto& recorder = lua.recorder;

    // A place each for as many addresses as the server serves.
    std::vector<std::unique_ptr<XLoopbackPeer>> peers;
    ASSERT_TRUE (xfillOnePlaceEach (recorder, peers));

    // A second of one of them would only move a place between equals.
    XLoopbackPeer second ("127.0.0.2", TcpServerC_port);
    EXPECT_TRUE (second.closedByServer());
    EXPECT_TRUE (log.contains ("XTCPServer->run: refused a connection on port 41201: 32 connections are served already"));

    // One of an address that holds none takes the place held longest.
    XLoopbackPeer newcomer ("127.0.0.100", TcpServerC_port);
    ASSERT_TRUE (XwaitUntil ([&] { return recorder.count ("created") == XTCPLuaServer::C_connectionLimit + 1; }));
    EXPECT_TRUE (peers[0]->closedByServer());
    EXPECT_FALSE (peers[1]->closedNow());
    EXPECT_FALSE (newcomer.closedByServer (100));
}

TEST_F (XNetworkTest, LuaTCPServerGivesAwayThePlaceQuietLongestBeforeThatOfAConnectionHeldLongerThatSpoke)
{
    XRunningLuaServer lua;
    ASSERT_TRUE (lua.ok);
    auto& recorder = lua.recorder;

    std::vector<std::unique_ptr<XLoopbackPeer>> peers;
    ASSERT_TRUE (xfillOnePlaceEach (recorder, peers));

    // The first two, the first held longest, speak; the others never do.
    ASSERT_TRUE (peers[0]->send ("GET STATUS\r\n"));
    ASSERT_TRUE (peers[1]->send ("GET STATUS\r\n"));
    ASSERT_TRUE (XwaitUntil ([&] { return recorder.count ("message") == 2; }));

    // Each newcomer takes the place quiet longest, of those that never spoke.
    // The first stays: had it gone, the second would find a free place.
    std::vector<std::unique_ptr<XLoopbackPeer>> newcomers;

    for (int n = 0; n < 2; ++n)
    {
        newcomers.push_back (std::make_unique<XLoopbackPeer> (("127.0.0." + std::to_string (100 + n)).c_str(), TcpServerC_port));
        ASSERT_TRUE (XwaitUntil ([&] { return recorder.count ("created") == XTCPLuaServer::C_connectionLimit + 1 + n; }));
        EXPECT_TRUE (peers[(size_t) (2 + n)]->closedByServer()) << n;
        EXPECT_FALSE (newcomers.back()->closedByServer (100)) << n;
    }

    EXPECT_FALSE (newcomers[0]->closedNow());

    EXPECT_FALSE (peers[0]->closedNow());
    EXPECT_FALSE (peers[1]->closedNow());
    EXPECT_FALSE (peers[4]->closedNow());
}

TEST_F (XNetworkTest, LuaTCPServerHandsWhatAConnectionHoldsToTheOneThatTakesItsPlace)
{
    // What may be held: two connections.
    const auto budget = XResourceBudget::Xcreate ({ 0, 0, 2 });
    XLuaRecorder recorder;
    bool ok = false;
    XTCPLuaServer server (TcpServerC_port, ok, 10);
    ASSERT_TRUE (ok);
    server.XaddLuaListener (&recorder);
    server.admitConnection = [budget] { return budget->XtryTake ({ 0, 0, 1 }); };
    server.startThread();

    XLoopbackPeer first ("127.0.0.2", TcpServerC_port), second ("127.0.0.3", TcpServerC_port);
    ASSERT_TRUE (XwaitUntil ([&] { return recorder.count ("created") == 2; }));
    EXPECT_EQ (budget->XgetInUse().connections, 2);

    // No more may be held, and the server has room: the newcomer still takes
    // the place held longest, with what it held.
    XLoopbackPeer third ("127.0.0.4", TcpServerC_port);
    ASSERT_TRUE (XwaitUntil ([&] { return recorder.count ("created") == 3; }));
    EXPECT_TRUE (first.closedByServer());
    EXPECT_FALSE (second.closedByServer (100));
    EXPECT_EQ (budget->XgetInUse().connections, 2);
    EXPECT_TRUE (log.contains ("(no more connections may be held)"));

    server.XstopServer();
    server.stopThread (10000);
    EXPECT_TRUE (XwaitUntil ([&] { return budget->XgetInUse().connections == 0; }));
}

TEST_F (XNetworkTest, TCPServerRefusesAConnectionThatMayNotBeHeld)
{
    const auto budget = XResourceBudget::Xcreate ({ 0, 0, 1 });
    bool ok = false;
    XTCPServer server (TcpServerC_port, XNETWORK_PROTOCOL_CONTROLLER, ok, 10);
    ASSERT_TRUE (ok);
    server.admitConnection = [budget] { return budget->XtryTake ({ 0, 0, 1 }); };
    server.startThread();

    {
        XTestClient first;
        ASSERT_TRUE (XwaitUntil ([&] { return server.XgetProcessorCount() == 1; }));

        // Without newcomerTakesPlace nobody gives up a place.
        XTestClient second;
        EXPECT_TRUE (second.closedByServer());
        EXPECT_FALSE (first.closedByServer (100));
        EXPECT_TRUE (log.contains ("XTCPServer->run: refused a connection on port 41201: no more connections may be held"));
    }

    server.XstopServer();
    server.stopThread (10000);
    EXPECT_EQ (budget->XgetInUse().connections, 0);
}

TEST_F (XNetworkTest, LuaTCPServerServesAClientPastPeersThatTrickleAByteEveryThreeSeconds)
{
    XRunningLuaServer lua;
    ASSERT_TRUE (lua.ok);
    auto& recorder = lua.recorder;
    auto& server = lua.server;

    // Four addresses fill the server with their shares; each peer sends a
    // byte every three seconds (ticks) and connects again when closed.
    struct XTrickler
    {
        const char* source;
        std::unique_ptr<XLoopbackPeer> peer;
    };

    std::vector<XTrickler> tricklers;

    for (const char* source : { "127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5" })
    {
        for (int i = 0; i < XTCPLuaServer::C_connectionsPerAddress; ++i)
        {
            const int served = recorder.count ("created") + 1;
            tricklers.push_back ({ source, std::make_unique<XLoopbackPeer> (source, TcpServerC_port) });
            ASSERT_TRUE (XwaitUntil ([&] { return recorder.count ("created") == served; })) << source << " " << i;
            ASSERT_TRUE (tricklers.back().peer->send ("x"));
        }
    }

    // A real client from a fifth address tries once a second, for ten.
    const auto servedRequests = [&recorder]
    {
        int n = 0;

        for (const auto& event : recorder.get())
            n += event.endsWith ("GET STATUS\r\n") ? 1 : 0;

        return n;
    };

    int servedAtSecond = 0;

    for (int second = 1; second <= 10 && servedAtSecond == 0; ++second)
    {
        server.XtimerCallback();

        if (second % 3 == 0)
            for (auto& trickler : tricklers)
                if (trickler.peer->closedByServer (1) || ! trickler.peer->send ("x"))
                    trickler.peer = std::make_unique<XLoopbackPeer> (trickler.source, TcpServerC_port);

        XLoopbackPeer client ("127.0.0.6", TcpServerC_port);

        if (client.send ("GET STATUS\r\n") && XwaitUntil ([&] { return servedRequests() == 1; }, 1000))
            servedAtSecond = second;
    }

    std::printf ("a client past 32 trickling peers was served at second %d\n", servedAtSecond);
    EXPECT_EQ (servedAtSecond, 1) << "not served at once";
    EXPECT_TRUE (log.contains (" ms) for a new one from 127.0.0.6 (32 connections are served already)"))
        << log.text().getLastCharacters (2000);
}
