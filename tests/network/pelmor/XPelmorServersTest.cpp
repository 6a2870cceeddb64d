#include "XNetworkTestSupport.h"

#include <network/pelmor/XPelmor3rdPartyControlService.h>
#include <network/pelmor/XTCPPelmorProcessor.h>
#include <network/pelmor/XUDPPelmorServer.h>
#include <network/tcp/XTCPServer.h>

#include <string>

namespace
{
    constexpr int PelmorServersC_udpPort = 41153;
    constexpr int PelmorServersC_tcpPort = 41170;

    /** A literal's bytes, zero bytes included. */
    template <size_t N>
    std::string bin (const char (&literal)[N])  { return std::string (literal, N - 1); }

    void sendText (XTestUDPPeer& peer, const std::string& bytes)  { peer.send (PelmorServersC_udpPort, bytes.data(), (int) bytes.size()); }

    std::string pelmorServersText (const juce::MemoryBlock& block)  { return std::string (static_cast<const char*> (block.getData()), block.getSize()); }

    /** Records every frame a server hands on, with its sender; answers TCP
        messages with "Ok" and the message's length. */
    struct XRecordingListener : public XServerListener
    {
        void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
        void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}

        void XtcpMessageHandler (int, juce::MemoryBlock& message, unsigned int length, juce::MemoryBlock& reply,
                                 unsigned int* replyLength, unsigned char*) override
        {
            received.add (message.getData(), length);
            const auto answer = "\x1bOk /Length:" + std::to_string (length) + "\r";
            reply.setSize (juce::jmax (reply.getSize(), answer.size()));
            std::memcpy (reply.getData(), answer.data(), answer.size());
            *replyLength = (unsigned int) answer.size();
        }

        void XudpMessageHandler (juce::MemoryBlock& message, unsigned int length, unsigned char*) override
        {
            juce::String ip;
            int port = 0;
            XUDPServer::XgetDatagramSender (ip, port);
            received.add (message.getData(), length, port);
        }

        XReceivedMessages received;
    };

    /** A started Pelmor UDP server on the test port. */
    struct XStartedUDPServer
    {
        /** partsGapMs: the longest gap between the parts of a frame that are
            joined (the server's receiveSliceMs), when not the default. */
        explicit XStartedUDPServer (int partsGapMs = 0)
        {
            bool ok = false;
            server = std::make_unique<XUDPPelmorServer> (PelmorServersC_udpPort, ok);
            EXPECT_TRUE (ok);

            if (partsGapMs > 0)
                server->receiveSliceMs = partsGapMs;

            server->XaddServerListener (&listener);
            server->startThread();
        }

        ~XStartedUDPServer()
        {
            server->XremoveServerListener (&listener);
            server->XstopServer();
            server->stopThread (5000);
        }

        XRecordingListener listener;
        std::unique_ptr<XUDPPelmorServer> server;
    };

    /** A connection to the TCP server under test that reads back what it answers. */
    struct XClient
    {
        XClient()                        { connected = socket.connect ("127.0.0.1", PelmorServersC_tcpPort, 2000); }
        void send (const std::string& s) { socket.write (s.data(), (int) s.size()); }

        std::string read (size_t atLeast, int timeoutMs = 2000)
        {
            std::string result;
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

            while (result.size() < atLeast && juce::Time::getMillisecondCounter() < end)
            {
                if (socket.waitUntilReady (true, 20) != 1)
                    continue;

                char buffer[4096];
                const int n = socket.read (buffer, sizeof (buffer), false);

                if (n <= 0)
                    break;

                result.append (buffer, (size_t) n);
            }

            return result;
        }

        juce::StreamingSocket socket;
        bool connected = false;
    };
}

//==============================================================================
TEST_F (XNetworkTest, PelmorUDPServerSplitsDatagramsIntoFramesAndJoinsQuickParts)
{
    XTestUDPPeer device;

    // The gap between parts that are joined is two seconds here: a loaded
    // machine may hold either end for tens of milliseconds between two
    // parts sent 5 ms apart.
    {
        XStartedUDPServer started (2000);
        auto& received = started.listener.received;

        const auto two = bin ("noise\x1bHeartBeat /A:1\0\r\x1bRun /B:2\0\r");
        sendText (device, two);
        ASSERT_TRUE (received.waitForCount (2));

        // The processor pool delivers the two frames in either order.
        const auto a = pelmorServersText (received.message (0)), b = pelmorServersText (received.message (1));
        EXPECT_TRUE ((a == bin ("\x1bHeartBeat /A:1\0\r") && b == bin ("\x1bRun /B:2\0\r"))
                     || (b == bin ("\x1bHeartBeat /A:1\0\r") && a == bin ("\x1bRun /B:2\0\r"))) << a << " / " << b;
        EXPECT_EQ (received.tag (0), device.port());

        // Parts that follow within the gap are joined.
        sendText (device, bin ("\x1bHeartBeat /A:"));
        juce::Thread::sleep (5);
        sendText (device, bin ("3\0\r"));
        ASSERT_TRUE (received.waitForCount (3));
        EXPECT_EQ (pelmorServersText (received.message (2)), bin ("\x1bHeartBeat /A:3\0\r"));

        // A whole 2048-byte datagram ending with CR is one frame.
        std::string full = "\x1bHeartBeat /A:" + std::string (2048 - 15, 'f') + "\r";
        sendText (device, full);
        ASSERT_TRUE (received.waitForCount (4));
        EXPECT_EQ (received.message (3).getSize(), 2048u);
    }

    // Parts further apart than the server's own gap (20 ms) are both
    // dropped: half a second apart, far beyond what a loaded machine adds.
    XStartedUDPServer started;
    auto& received = started.listener.received;
    sendText (device, bin ("\x1bHeartBeat /A:"));
    juce::Thread::sleep (500);
    sendText (device, bin ("4\0\r"));
    juce::Thread::sleep (150);
    EXPECT_EQ (received.count(), 0);
}

TEST_F (XNetworkTest, PelmorUDPServerKeepsTheFramesOfTwoSendersApart)
{
    XStartedUDPServer started;
    XTestUDPPeer first, second;
    auto& received = started.listener.received;

    sendText (first, bin ("\x1bHeartBeat /A:"));
    sendText (second, bin ("\x1bRun /B:9\0\r"));
    sendText (first, bin ("1\0\r"));

    ASSERT_TRUE (received.waitForCount (2));
    const auto a = pelmorServersText (received.message (0)), b = pelmorServersText (received.message (1));
    EXPECT_TRUE ((a == bin ("\x1bRun /B:9\0\r") && b == bin ("\x1bHeartBeat /A:1\0\r"))
                 || (b == bin ("\x1bRun /B:9\0\r") && a == bin ("\x1bHeartBeat /A:1\0\r")));
}

TEST_F (XNetworkTest, PelmorUDPServerOffersEveryFrameToItsTakerAndHandsOnOnlyWhatItLeaves)
{
    // Takes the frames that name "Take", on whichever thread offers them,
    // and records every offer with the sender it saw.
    struct XTaker : public XDatagramTaker
    {
        bool XtakeDatagramAtOnce (const unsigned char* data, unsigned int size, const juce::String& ip, int port) override
        {
            juce::String seenIP;
            int seenPort = 0;
            const bool visible = XUDPServer::XgetDatagramSender (seenIP, seenPort) && seenIP == ip && seenPort == port;
            const std::string frame (reinterpret_cast<const char*> (data), size);
            const bool onProcessor = juce::Thread::getCurrentThread() != nullptr
                                     && juce::Thread::getCurrentThread()->getThreadName() == "UDP Processor Thread";
            offers.add (data, size, visible && ! onProcessor ? port : -1);
            return frame.find ("Take") != std::string::npos;
        }

        XReceivedMessages offers;
    } taker;

    XStartedUDPServer started;
    started.server->XsetDatagramTaker (&taker);
    XTestUDPPeer device;
    auto& received = started.listener.received;

    // One whole frame (the port's thread), then frames the receive loop
    // cuts out: behind stray bytes, and two in one datagram.
    sendText (device, bin ("\x1bHeartBeat /Take:1\0\r"));
    ASSERT_TRUE (taker.offers.waitForCount (1));
    sendText (device, bin ("\x1bHeartBeat /Leave:2\0\r"));
    ASSERT_TRUE (received.waitForCount (1));
    sendText (device, bin ("noise\x1bHeartBeat /Take:3\0\r"));
    ASSERT_TRUE (taker.offers.waitForCount (3));
    sendText (device, bin ("\x1bRun /Take:4\0\r\x1bRun /Leave:5\0\r"));
    ASSERT_TRUE (received.waitForCount (2));
    ASSERT_TRUE (taker.offers.waitForCount (5));

    EXPECT_EQ (pelmorServersText (received.message (0)), bin ("\x1bHeartBeat /Leave:2\0\r"));
    EXPECT_EQ (pelmorServersText (received.message (1)), bin ("\x1bRun /Leave:5\0\r"));
    EXPECT_EQ (received.tag (1), device.port());

    const std::string offered[] = { bin ("\x1bHeartBeat /Take:1\0\r"), bin ("\x1bHeartBeat /Leave:2\0\r"),
                                    bin ("\x1bHeartBeat /Take:3\0\r"), bin ("\x1bRun /Take:4\0\r"), bin ("\x1bRun /Leave:5\0\r") };

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (pelmorServersText (taker.offers.message (i)), offered[i]) << i;
        EXPECT_EQ (taker.offers.tag (i), device.port()) << "offer " << i << " on a processor or without its sender";
    }

    // Once the taker is replaced no offer reaches it: everything goes on.
    started.server->XsetDatagramTaker (nullptr);
    sendText (device, bin ("\x1bHeartBeat /Take:6\0\r"));
    ASSERT_TRUE (received.waitForCount (3));
    EXPECT_EQ (pelmorServersText (received.message (2)), bin ("\x1bHeartBeat /Take:6\0\r"));
    EXPECT_EQ (taker.offers.count(), 5);
}

//==============================================================================
TEST_F (XNetworkTest, PelmorProcessorAnswersEachFrameOfOneWriteInOrder)
{
    bool ok = false;
    XTCPServer server (PelmorServersC_tcpPort, XNETWORK_PROTOCOL_PELMOR, ok, 10);
    ASSERT_TRUE (ok);
    XRecordingListener listener;
    server.XaddServerListener (&listener);
    server.startThread();

    XClient client;
    ASSERT_TRUE (client.connected);
    client.send ("garbage\x1bKeepAlive \r\x1bSet /A:1\r");
    EXPECT_EQ (client.read (30), "\x1bOk /Length:12\r\x1bOk /Length:10\r");

    // A 3000-byte frame is one message.
    client.send ("\x1bSet /Big:" + std::string (2989, 'b') + "\r");
    EXPECT_EQ (client.read (17), "\x1bOk /Length:3000\r");

    server.XstopServer();
    server.stopThread (5000);
}

namespace
{
    /** A 3rd-party listener that answers each line with its text and a mark. */
    struct PelmorServersXLineAnswerer : public XPelmor3rdPartyControlServiceListener
    {
        explicit PelmorServersXLineAnswerer (std::string m, size_t r = 1) : mark (std::move (m)), repeat (r) {}

        void XthirdPartyConnectionCreated (unsigned int id) override  { created.add (&id, sizeof (id)); }
        void XthirdPartyConnectionRemoved (unsigned int id) override  { removed.add (&id, sizeof (id)); }

        void XthirdPartyMessageHandler (unsigned int, const unsigned char* message, unsigned int length,
                                        unsigned char* reply, unsigned int capacity, unsigned int& replyLength) override
        {
            std::string answer;

            for (size_t i = 0; i < repeat; ++i)
                answer += mark + std::string (reinterpret_cast<const char*> (message), length);

            if (replyLength + answer.size() <= capacity)
                std::memcpy (reply + replyLength, answer.data(), answer.size());

            replyLength += (unsigned int) answer.size();
        }

        std::string mark;
        size_t repeat;
        XReceivedMessages created, removed;
    };
}

TEST_F (XNetworkTest, PelmorThirdPartyLinesReachTheServiceListenersWithoutLeadingCRs)
{
    bool ok = false;
    XTCPServer server (PelmorServersC_tcpPort, XNETWORK_PROTOCOL_PELMOR_3RD_PARTY, ok, 10);
    ASSERT_TRUE (ok);

    auto* service = XPelmor3rdPartyControlService::XgetInstance();
    const int connectionsBefore = service->XgetConnectionCount();
    PelmorServersXLineAnswerer first ("1:"), second ("2:");
    service->XaddListener (&first);
    service->XaddListener (&second);
    server.XaddServerListener (service);
    server.startThread();

    XClient client;
    ASSERT_TRUE (client.connected);
    client.send ("\r\r\rPOWER ON\r\nNEXT\r");

    // Listeners are called the last first and share the answer.
    EXPECT_EQ (client.read (44), "2:POWER ON\r1:POWER ON\r2:\nNEXT\r1:\nNEXT\r");
    EXPECT_TRUE (first.created.waitForCount (1));
    EXPECT_EQ (service->XgetConnectionCount(), connectionsBefore + 1);

    // Together longer than the buffer: nothing goes back.
    PelmorServersXLineAnswerer wordy ("3:", 200);
    service->XaddListener (&wordy);
    client.send ("LOUD\r");
    EXPECT_EQ (client.read (1, 300), "");
    EXPECT_TRUE (log.contains ("XPelmor3rdPartyControlService::XtcpMessageHandler: reply message larger than provided buffer"));

    server.XstopServer();
    server.stopThread (5000);

    for (auto* l : { &first, &second, &wordy })
        service->XremoveListener (l);
}

TEST_F (XNetworkTest, PelmorThirdPartyServiceForgetsTheConnectionsOfAStoppedServer)
{
    auto* service = XPelmor3rdPartyControlService::XgetInstance();
    const int connectionsBefore = service->XgetConnectionCount();
    PelmorServersXLineAnswerer answerer ("A:");
    service->XaddListener (&answerer);

    // Two runs of a server, as when the service is stopped and started again:
    // each ends with the service counting none of its connections.
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE (run);
        bool ok = false;
        XTCPServer server (PelmorServersC_tcpPort, XNETWORK_PROTOCOL_PELMOR_3RD_PARTY, ok, 10);
        ASSERT_TRUE (ok);
        server.XaddServerListener (service);
        server.startThread();

        XClient one, two;
        ASSERT_TRUE (one.connected && two.connected);
        one.send ("PING\r");
        two.send ("PING\r");
        EXPECT_EQ (one.read (7), "A:PING\r");
        EXPECT_EQ (two.read (7), "A:PING\r");
        EXPECT_EQ (service->XgetConnectionCount(), connectionsBefore + 2);

        server.XstopServer();
        server.stopThread (5000);
        server.XremoveServerListener (service);

        EXPECT_EQ (service->XgetConnectionCount(), connectionsBefore);
        EXPECT_EQ (answerer.removed.count(), 2 * (run + 1));
    }

    EXPECT_EQ (answerer.created.count(), 4);
    service->XremoveListener (&answerer);
}
