#include "XNetworkTestSupport.h"

#include <network/udp/XUDPControllerServer.h>
#include <network/udp/XUDPQB770Server.h>

namespace
{
    struct XDatagramRecorder : public XServerListener,
                               public XLuaNetworkListener
    {
        void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
        void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
        void XtcpMessageHandler (int, juce::MemoryBlock&, unsigned int, juce::MemoryBlock&, unsigned int*, unsigned char*) override {}
        void XudpMessageHandler (juce::MemoryBlock& message, unsigned int length, unsigned char*) override { received.add (message.getData(), length); }

        void XtcpLuaConnectionCreatedHandler (int, int, XTCPProcessor*, int) override {}
        void XtcpLuaConnectionRemovedHandler (int, int, XTCPProcessor*, int) override {}
        void XtcpLuaMessageHandler (int, int, juce::MemoryBlock&, unsigned int) override {}
        void XtcpLuaClientMessageHandler (int, void*, int) override {}
        void XudpLuaMessageHandler (int serverId, juce::MemoryBlock& message, unsigned int length) override { received.add (message.getData(), length, serverId); }

        XReceivedMessages received;
    };

    /** Starts server with listener added the way its owner adds it, and shuts
        it down the same way. */
    template <typename Server>
    struct XStarted
    {
        template <typename... Args>
        XStarted (XDatagramRecorder& recorder, int port, Args... setUp)
        {
            server = std::make_unique<Server> (port, ok);

            if constexpr (std::is_same_v<Server, XUDPLuaServer>)
            {
                server->XsetServerID (setUp...);
                server->XaddLuaListener (&recorder);
            }
            else
            {
                server->XaddServerListener (&recorder);
            }

            if (ok)
                server->startThread();
        }

        ~XStarted()
        {
            if (ok)
                server->XstopServer();

            server->stopThread (10000);
        }

        bool ok = false;
        std::unique_ptr<Server> server;
    };
}

TEST_F (XNetworkTest, QB770ServerPassesOnlyAnswersOf35Bytes)
{
    XDatagramRecorder recorder;
    XStarted<XUDPQB770Server> started (recorder, 1500);
    ASSERT_TRUE (started.ok);

    XLogger::XnetworkCaptureStart (folder.file ("capture.txt"));
    XTestUDPPeer bridge;

    for (int size : { 34, 36, 120, 35 })
        ASSERT_TRUE (bridge.send (1500, XcountingBytes (size).getData(), size)) << size;

    ASSERT_TRUE (recorder.received.waitForCount (1));
    juce::Thread::sleep (50);
    EXPECT_EQ (recorder.received.count(), 1);
    EXPECT_EQ (recorder.received.message (0), XcountingBytes (35));

    XLogger::XnetworkCaptureStop();
    const auto capture = XreadFileText (folder.file ("capture.txt"));
    EXPECT_TRUE (capture.contains ("Recv       QB770_UDP:  1500: [        35]")) << capture;
    EXPECT_EQ (XlinesContaining (capture, "Recv").size(), 1);
}

TEST_F (XNetworkTest, ControllerServerReadsAtMost1024BytesOfADatagram)
{
    XDatagramRecorder recorder;
    XStarted<XUDPControllerServer> started (recorder, 41501);
    ASSERT_TRUE (started.ok);
    XTestUDPPeer peer;

    struct Case { int sent; int delivered; };

    // An empty datagram is dropped without a word; the cases after it arrive.
    for (auto c : { Case { 0, 0 }, Case { 1024, 1024 }, Case { 1500, 1024 }, Case { 1, 1 } })
    {
        const int before = recorder.received.count();
        ASSERT_TRUE (peer.send (41501, XcountingBytes (c.sent).getData(), c.sent));

        if (c.delivered == 0)
            continue;

        ASSERT_TRUE (recorder.received.waitForCount (before + 1)) << c.sent;
        EXPECT_EQ (recorder.received.message (before), XcountingBytes (c.delivered)) << c.sent;
    }

    EXPECT_EQ (recorder.received.count(), 3);
    EXPECT_FALSE (log.contains ("XUDPControllerServer->run"));
}

TEST_F (XNetworkTest, LuaServersHandOnEachDatagramWithTheirOwnID)
{
    XDatagramRecorder recorder;
    XStarted<XUDPLuaServer> first (recorder, 41502, 11);
    XStarted<XUDPLuaServer> second (recorder, 41503, 12);
    ASSERT_TRUE (first.ok && second.ok);

    XTestUDPPeer script;
    ASSERT_TRUE (script.send (41503, "two", 3));
    ASSERT_TRUE (recorder.received.waitForCount (1));
    ASSERT_TRUE (script.send (41502, "one", 3));
    ASSERT_TRUE (recorder.received.waitForCount (2));

    EXPECT_EQ (recorder.received.tag (0), 12);
    EXPECT_EQ (recorder.received.message (0), juce::MemoryBlock ("two", 3));
    EXPECT_EQ (recorder.received.tag (1), 11);
    EXPECT_EQ (recorder.received.message (1), juce::MemoryBlock ("one", 3));
}
