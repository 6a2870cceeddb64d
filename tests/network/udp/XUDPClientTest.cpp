#include "XNetworkTestSupport.h"

#include <network/udp/XUDPClient.h>

namespace
{
    /** A started client, stopped at the end. */
    struct XStartedUDPClient
    {
        XStartedUDPClient()
        {
            client.stopPauseMs = 20;
            client.XstartClient();
        }

        ~XStartedUDPClient() { client.XstopClient(); }

        bool send (int port, const juce::MemoryBlock& bytes, int localPort = 0)
        {
            juce::String ip ("127.0.0.1");
            return client.XsendMessage (ip, port, localPort, const_cast<void*> (bytes.getData()), (unsigned int) bytes.getSize());
        }

        void ticks (int n) { for (int i = 0; i < n; ++i) client.XtimerCallback(); }

        XUDPClient client;
    };
}

TEST_F (XNetworkTest, UDPClientKeepsOneConnectionPerDestinationInterfaceAndPorts)
{
    XTestUDPPeer peer;
    XStartedUDPClient started;
    auto& client = started.client;
    const auto bytes = XcountingBytes (8);

    struct Case { const char* what; std::function<bool()> send; int connections; };

    const Case cases[] = {
        { "first send",                [&] { return started.send (peer.port(), bytes); }, 1 },
        { "same key",                  [&] { return started.send (peer.port(), bytes); }, 1 },
        { "another local port",        [&] { return started.send (peer.port(), bytes, 41301); }, 2 },
        { "an interface",              [&] { return client.XsendMessageToInterface ("127.0.0.1", "127.0.0.1", peer.port(),
                                                                                   const_cast<void*> (bytes.getData()), 8); }, 3 },
    };

    int senderPort = 0;
    juce::String senderIP;

    for (auto& c : cases)
    {
        EXPECT_TRUE (c.send()) << c.what;
        EXPECT_EQ (client.XgetConnectionCount(), c.connections) << c.what;
        EXPECT_EQ (peer.receive (2000, &senderPort, &senderIP), bytes) << c.what;
        EXPECT_EQ (senderIP, juce::String ("127.0.0.1")) << c.what;
    }

    // The same key sends from the same socket.
    started.send (peer.port(), bytes, 41301);
    peer.receive (2000, &senderPort);
    EXPECT_EQ (senderPort, 41301);
}

TEST_F (XNetworkTest, UDPClientSendsAtMost2048Bytes)
{
    XTestUDPPeer peer;
    XStartedUDPClient started;

    EXPECT_TRUE (started.send (peer.port(), XcountingBytes (2048)));
    EXPECT_EQ (peer.receive (2000).getSize(), 2048u);

    EXPECT_FALSE (started.send (peer.port(), XcountingBytes (2049)));
    EXPECT_TRUE (log.contains ("*ERROR  * XUDPClientConnection->XsendMessage: Message size \"2049\" exceed system maximum of \"2048\""));

    // The refusal leaves the connection usable; an empty send succeeds.
    EXPECT_TRUE (started.send (peer.port(), {}));
    EXPECT_TRUE (started.send (peer.port(), XcountingBytes (3)));
    EXPECT_EQ (peer.receive (2000).getSize(), 3u);
    EXPECT_EQ (started.client.XgetConnectionCount(), 1);
}

TEST_F (XNetworkTest, UDPClientRetriesAFailedBindOnlyAfterATick)
{
    XTestUDPPeer peer;
    XStartedUDPClient started;

    auto occupant = std::make_unique<XTestUDPPeer> (41302);
    EXPECT_FALSE (started.send (peer.port(), XcountingBytes (4), 41302));
    EXPECT_TRUE (log.contains ("XUDPClientConnection::XUDPClientConnection: Error binding to local port : 41302"));
    EXPECT_TRUE (log.contains ("XUDPClient->XsendMessage: Failed to get connection! Aborted!"));

    // Freed now, but the failed connection answers until the tick removes it.
    occupant.reset();
    EXPECT_FALSE (started.send (peer.port(), XcountingBytes (4), 41302));
    EXPECT_EQ (XlinesContaining (log.text(), "Error binding to local port").size(), 1);

    started.ticks (1);
    EXPECT_TRUE (started.send (peer.port(), XcountingBytes (4), 41302));
    EXPECT_EQ (peer.receive (2000).getSize(), 4u);
}

TEST_F (XNetworkTest, UDPClientRefusesAnInterfaceNoInterfaceHolds)
{
    XStartedUDPClient started;
    char byte = 0;

    // A documentation address: nothing is sent, the connection fails to set up.
    EXPECT_FALSE (started.client.XsendMessageToInterface ("127.0.0.1", "192.0.2.1", 41303, &byte, 1));
    EXPECT_TRUE (log.contains ("XUDPClientConnection::XUDPClientConnection: Error binding to local port : 0"));
    EXPECT_TRUE (log.contains ("XUDPClient->XsendMessageToInterface: Failed to get connection! Aborted!"));
}

TEST_F (XNetworkTest, UDPClientClosesAConnectionAtTheThirdTickWithoutUse)
{
    XTestUDPPeer peer;
    XStartedUDPClient started;

    ASSERT_TRUE (started.send (peer.port(), XcountingBytes (1), 41304));
    started.ticks (2);
    EXPECT_EQ (started.client.XgetConnectionCount(), 1);

    // A send restarts the count.
    ASSERT_TRUE (started.send (peer.port(), XcountingBytes (1), 41304));
    started.ticks (2);
    EXPECT_EQ (started.client.XgetConnectionCount(), 1);

    started.ticks (1);
    EXPECT_EQ (started.client.XgetConnectionCount(), 0);

    // The port is free again at once.
    XTestUDPPeer taker (41304);
    EXPECT_EQ (taker.port(), 41304);
}

TEST_F (XNetworkTest, UDPClientStopWaitsForAConnectionInUse)
{
    XTestUDPPeer peer;
    XUDPClient client;
    client.stopPauseMs = 50;
    client.XstartClient();

    auto* held = client.xgetConnection ("127.0.0.1", "", peer.port(), 0);
    ASSERT_NE (held, nullptr);

    std::atomic<bool> stopped { false };
    std::thread stopper ([&] { client.XstopClient(); stopped = true; });

    juce::Thread::sleep (200);
    EXPECT_FALSE (stopped.load());

    client.XreleaseConnection (held);
    stopper.join();

    EXPECT_EQ (client.XgetConnectionCount(), 0);
    juce::String ip ("127.0.0.1");
    char byte = 0;
    EXPECT_FALSE (client.XsendMessage (ip, peer.port(), 0, &byte, 1));
    EXPECT_TRUE (log.contains ("*WARNING* XUDPClient->xgetConnection: UDP client service NOT running or exiting!"));
}
