#include "XLuaTestSupport.h"

#include <XHTTPTestSupport.h>
#include <lua/XLuaDeviceDriverProcessor.h>
#include <network/tcp/XTCPServer.h>

#include <XLoopbackPeer.h>

#include <memory>
#include <vector>

using XLuaTCPTest = XLuaDriverTest;

namespace
{
    const juce::String xTCPHex =
        "function hex (data) return (data:gsub ('.', function (c) return string.format ('%02x', c:byte ()) end)) end\n";

    /** Reads from socket until size bytes came or timeoutMs passed. */
    juce::MemoryBlock xTCPRead (juce::StreamingSocket& socket, size_t size, int timeoutMs = 3000)
    {
        juce::MemoryBlock received;
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        char buffer[2048];

        while (received.getSize() < size && juce::Time::getMillisecondCounter() < end)
        {
            if (socket.waitUntilReady (true, 20) != 1)
                continue;

            const int n = socket.read (buffer, (int) sizeof (buffer), false);

            if (n <= 0)
                break;

            received.append (buffer, (size_t) n);
        }

        return received;
    }
}

//==============================================================================
TEST_F (XLuaTCPTest, AServerTellsConnectionsAndMessagesAndDropsASilentOneAtTheThirdTick)
{
    const int port = XclosedLoopbackPort();
    const auto script = C_prelude + xTCPHex + R"lua(
        function LuaDriverInitialization (id)
            PID = id
            report ('zero', XTCPServerSetup (id, 0, 2500))
            report ('server', XTCPServerSetup (id, )lua" + juce::String (port) + R"lua(, 2500))
        end
        function LuaTCPServerConnectionCreatedCallback (server, connection)
            report ('created', server .. ':' .. connection)
        end
        function LuaTCPServerMessageReceivedCallback (server, connection, data)
            report ('message', hex (data))
            report ('echo', XTCPServerReplyMessage (PID, server, connection, data))
            report ('empty', XTCPServerReplyMessage (PID, server, connection, ''))
            report ('nobody', XTCPServerReplyMessage (PID, server, connection + 2, 'x'))
            report ('noServer', XTCPServerReplyMessage (PID, server + 1, connection, 'x'))
        end
        function LuaTCPServerConnectionClosedCallback (server, connection)
            report ('closed', server .. ':' .. connection)
        end
    )lua";

    auto* processor = start ("10.50.0.1", script);
    EXPECT_EQ (recorder.waitForValue ("zero"), "0");
    ASSERT_EQ (recorder.waitForValue ("server"), "1");

    juce::StreamingSocket device, silent;
    ASSERT_TRUE (device.connect ("127.0.0.1", port, 3000));
    EXPECT_EQ (recorder.waitForValue ("created"), "1:1");
    ASSERT_TRUE (silent.connect ("127.0.0.1", port, 3000));
    EXPECT_EQ (recorder.waitForValue ("created", 2), "1:2");

    const unsigned char bytes[] = { 0x01, 0x00, 0x02, 0x00 };
    ASSERT_EQ (device.write (bytes, 4), 4);
    EXPECT_EQ (recorder.waitForValue ("message"), "01000200");
    EXPECT_EQ (recorder.waitForValue ("echo"), "true");
    EXPECT_EQ (recorder.waitForValue ("empty"), "true");
    EXPECT_EQ (recorder.waitForValue ("nobody"), "false");
    EXPECT_EQ (recorder.waitForValue ("noServer"), "false");
    EXPECT_EQ (xTCPRead (device, 4), juce::MemoryBlock (bytes, 4));

    const auto console = processor->XgetConsoleText();
    EXPECT_TRUE (console.contains ("XTCPServerSetup: Error setup TCP server at Port : 0")) << console;
    EXPECT_TRUE (console.contains ("XTCPServerReplyMessage: Error cannot find server ID : 2")) << console;

    // Idle 2500 ms: 1000 ms a tick, so the third one drops a connection
    // that has said nothing since it came.
    auto closed = [this] (const char* connection, int timeoutMs)
    {
        return XwaitUntil ([this, connection] { return recorder.values ("closed").contains (connection); }, timeoutMs);
    };
    tick();
    tick();
    ASSERT_TRUE (processor->XwaitUntilIdle (2000));
    EXPECT_TRUE (recorder.values ("closed").isEmpty());
    tick();
    EXPECT_TRUE (closed ("1:2", 10000)) << recorder.values ("closed").joinIntoString (", ");

    // The one that spoke goes at the third tick after its thread has handed
    // the message to the driver; a tick that comes while it still does
    // counts no silence, and on a loaded machine the echo can reach us
    // before that: then it goes a tick or more later, never before.
    for (int extra = 0; extra < 3 && ! closed ("1:1", 2000); ++extra)
        tick();

    EXPECT_TRUE (closed ("1:1", 10000)) << recorder.values ("closed").joinIntoString (", ");
    EXPECT_EQ (recorder.values ("closed").size(), 2);
}

TEST_F (XLuaTCPTest, ClosingAServerDropsItsConnectionsWithoutTellingTheScript)
{
    const int port = XclosedLoopbackPort();
    const auto script = C_prelude + R"lua(
        function LuaDriverInitialization (id) PID = id report ('server', XTCPServerSetup (id, )lua" + juce::String (port) + R"lua(, 0)) end
        function LuaTCPServerConnectionCreatedCallback (server, connection) report ('created', connection) end
        function LuaTCPServerConnectionClosedCallback () report ('closed', 1) end
        function LuaUIUpdatedCallback ()
            report ('close', XTCPServerClose (PID, 1))
            report ('again', XTCPServerClose (PID, 1))
            report ('next', XTCPServerSetup (PID, )lua" + juce::String (port) + R"lua(, 0))
        end
    )lua";

    auto* processor = start ("10.50.0.2", script);
    ASSERT_EQ (recorder.waitForValue ("server"), "1");

    juce::StreamingSocket device;
    ASSERT_TRUE (device.connect ("127.0.0.1", port, 3000));
    ASSERT_EQ (recorder.waitForValue ("created"), "1");

    processor->XUIUpdatedHandler ("close", {});
    EXPECT_EQ (recorder.waitForValue ("close"), "true");
    EXPECT_EQ (recorder.waitForValue ("again"), "false");
    EXPECT_EQ (recorder.waitForValue ("next"), "1");
    EXPECT_TRUE (processor->XgetConsoleText().contains ("XTCPServerClose: Error cannot find server ID : 1"));

    tick();
    ASSERT_TRUE (processor->XwaitUntilIdle (2000));
    EXPECT_TRUE (recorder.values ("closed").isEmpty());
}

//==============================================================================
TEST_F (XLuaTCPTest, AClientConnectsOnItsFirstSendAndReceivesWhatTheDeviceSends)
{
    const int port = XclosedLoopbackPort();
    XTestTCPPeer device (port);
    ASSERT_TRUE (device.isListening());

    const auto script = C_prelude + xTCPHex + R"lua(
        function LuaDriverInitialization (id)
            PID = id
            report ('invalid', XTCPClientSetup (id, '127.0.0.1', 0, 1000))
            report ('noAddress', XTCPClientSetup (id, '', 5, 1000))
            C = XTCPClientSetup (id, '127.0.0.1', )lua" + juce::String (port) + R"lua(, 0)
            report ('client', C)
            report ('before', XTCPClientIsConnected (id, C))
        end
        function LuaUIUpdatedCallback (name)
            if name == 'send' then
                report ('sent', XTCPClientSendMessage (PID, C, 'a\0b'))
                report ('number', XTCPClientSendMessage (PID, C, 7))
                report ('after', XTCPClientIsConnected (PID, C))
            else
                report ('close', XTCPClientClose (PID, C))
                report ('again', XTCPClientClose (PID, C))
                report ('reused', XTCPClientSetup (PID, '127.0.0.1', 1, 0))
            end
        end
        function LuaTCPClientMessageReceivedCallback (client, data) report ('received', client .. ':' .. hex (data)) end
    )lua";

    auto* processor = start ("10.50.1.1", script);
    EXPECT_EQ (recorder.waitForValue ("invalid"), "0");
    EXPECT_EQ (recorder.waitForValue ("noAddress"), "0");
    EXPECT_EQ (recorder.waitForValue ("client"), "1");
    EXPECT_EQ (recorder.waitForValue ("before"), "false");
    EXPECT_TRUE (processor->XgetConsoleText().contains ("XTCPClientSetup: Invalid TCP IP and Port : 127.0.0.1:0"
                                                        "XTCPClientSetup: Invalid TCP IP and Port : :5"));

    processor->XUIUpdatedHandler ("send", {});
    EXPECT_EQ (recorder.waitForValue ("sent"), "true");
    EXPECT_EQ (recorder.waitForValue ("number"), "true");
    EXPECT_EQ (recorder.waitForValue ("after"), "true");
    ASSERT_TRUE (XwaitUntil ([&device] { juce::MemoryBlock all;
                                          for (int i = 0; i < device.received.count(); ++i) all.append (device.received.message (i).getData(), device.received.message (i).getSize());
                                          return all == juce::MemoryBlock ("a\0b7", 4); }));

    const unsigned char reply[] = { 0xff, 0x00, 0x10 };
    ASSERT_TRUE (device.send (reply, 3));
    EXPECT_EQ (recorder.waitForValue ("received"), "1:ff0010");

    processor->XUIUpdatedHandler ("close", {});
    EXPECT_EQ (recorder.waitForValue ("close"), "true");
    EXPECT_EQ (recorder.waitForValue ("again"), "false");
    EXPECT_EQ (recorder.waitForValue ("reused"), "1");
    EXPECT_TRUE (processor->XgetConsoleText().contains ("XTCPClientClose: Error cannot find client ID : 1"));
}

TEST_F (XLuaTCPTest, AClientBacksOffForThirtyTicksAfterAFailedConnect)
{
    const int port = XclosedLoopbackPort();
    const auto script = C_prelude + R"lua(
        N = 0
        function LuaDriverInitialization (id) PID = id C = XTCPClientSetup (id, '127.0.0.1', )lua" + juce::String (port) + R"lua(, 0) end
        function LuaUIUpdatedCallback () N = N + 1 report ('send', N .. ':' .. tostring (XTCPClientSendMessage (PID, C, 'x'))) end
    )lua";

    auto* processor = start ("10.50.1.2", script);
    auto send = [processor, this] (int n)
    {
        processor->XUIUpdatedHandler ("send", {});
        return recorder.waitForValue ("send", n);
    };

    EXPECT_EQ (send (1), "1:false");

    // The device comes up, but the client leaves it alone for 30 ticks.
    XTestTCPPeer device (port);
    ASSERT_TRUE (device.isListening());

    for (int i = 0; i < 29; ++i)
        tick();

    EXPECT_EQ (send (2), "2:false");
    EXPECT_EQ (device.connectionCount(), 0);
    EXPECT_GE (XlinesContaining (log.text(), "XTCPLuaClient->XsendMessage: Failed to get connection! Aborted!").size(), 2);

    tick();
    EXPECT_EQ (send (3), "3:true");
    EXPECT_TRUE (device.waitForConnection());
}

TEST_F (XLuaTCPTest, AServerServesAtMostItsLimitOfConnectionsAndANewcomerTakesThePlaceHeldLongest)
{
    const int port = XclosedLoopbackPort();
    start ("10.50.0.9", C_prelude + R"lua(
        N = 0
        function LuaDriverInitialization (id)
            PID = id
            report ('server', XTCPServerSetup (id, )lua" + juce::String (port) + R"lua(, 0))
        end
        function LuaTCPServerConnectionCreatedCallback (server, connection)
            N = N + 1
            report ('created', N)
        end
    )lua");
    ASSERT_EQ (recorder.waitForValue ("server"), "1");

    // Idle peers, as many as the server takes and two more, from as many
    // addresses as it takes that many of.
    std::vector<std::unique_ptr<XLoopbackPeer>> peers;

    for (int i = 0; i < XTCPLuaServer::C_connectionLimit + 2; ++i)
    {
        const auto source = "127.0.0." + std::to_string (2 + i / XTCPLuaServer::C_connectionsPerAddress);
        peers.push_back (std::make_unique<XLoopbackPeer> (source.c_str(), port));
        ASSERT_TRUE (peers.back()->connected) << i;
        ASSERT_EQ (recorder.waitForValue ("created", i + 1), juce::String (i + 1));
    }

    // Each of the two beyond the limit took the place held longest of the
    // addresses holding the most (8 each): the first of 127.0.0.2, then,
    // with that address at 7, the first of 127.0.0.3.
    const size_t displaced[] = { 0, XTCPLuaServer::C_connectionsPerAddress };

    for (auto i : displaced)
        EXPECT_TRUE (peers[i]->closedByServer()) << i;

    for (size_t i = 0; i < peers.size(); ++i)
        if (i != displaced[0] && i != displaced[1])
            EXPECT_FALSE (peers[i]->closedNow()) << i;

    EXPECT_TRUE (log.contains ("XTCPServer->run: closed the connection from 127.0.0.2 on port " + juce::String (port) + " (silent for "));
    EXPECT_TRUE (log.contains (" ms) for a new one from 127.0.0.6 (32 connections are served already)"));
}
