#include "XLuaTestSupport.h"

#include <lua/XLuaDeviceDriverProcessor.h>

using XLuaUDPTest = XLuaDriverTest;

namespace
{
    /** Reports what arrives: the server id, the length and the bytes in hex. */
    juce::String xUDPReceiver()
    {
        return XLuaDriverTest::C_prelude + R"lua(
        function hex (data) return (data:gsub ('.', function (c) return string.format ('%02x', c:byte ()) end)) end
        function LuaUDPServerMessageReceivedCallback (server, data)
            report ('datagram', server .. ':' .. #data .. ':' .. hex (data:sub (1, 8)))
        end
    )lua";
    }

    /** A loopback port no test uses, for a driver's server. */
    int xFreeUDPPort()
    {
        juce::DatagramSocket probe (false);
        probe.bindToPort (0, "127.0.0.1");
        return probe.getBoundPort();
    }
}

//==============================================================================
TEST_F (XLuaUDPTest, ServersGetIdsFromOneReceiveUpTo1024BytesAndClose)
{
    const int port = xFreeUDPPort();
    const auto script = xUDPReceiver() + R"lua(
        function LuaDriverInitialization (id, address)
            PID = id
            report ('zero', XUDPServerSetup (id, 0))
            report ('negative', XUDPServerSetup (id, -5))
            S1 = XUDPServerSetup (id, )lua" + juce::String (port) + R"lua()
            report ('first', S1)
            report ('second', XUDPServerSetup (id, )lua" + juce::String (port) + R"lua())
            report ('closed', XUDPServerClose (id, 2))
            report ('again', XUDPServerClose (id, 2))
            report ('never', XUDPServerClose (id, 7))
            report ('reused', XUDPServerSetup (id, )lua" + juce::String (port) + R"lua())
            XUDPServerClose (id, 2)
        end
    )lua";

    auto* processor = start ("127.0.0.1", script);
    EXPECT_EQ (recorder.waitForValue ("zero"), "0");
    EXPECT_EQ (recorder.waitForValue ("negative"), "0");
    EXPECT_EQ (recorder.waitForValue ("first"), "1");
    EXPECT_EQ (recorder.waitForValue ("second"), "2");
    EXPECT_EQ (recorder.waitForValue ("closed"), "true");
    EXPECT_EQ (recorder.waitForValue ("again"), "false");
    EXPECT_EQ (recorder.waitForValue ("never"), "false");
    EXPECT_EQ (recorder.waitForValue ("reused"), "2");

    const auto console = processor->XgetConsoleText();
    EXPECT_TRUE (console.contains ("XUDPServerSetup: Invalid UDP Server Port : 0"
                                   "XUDPServerSetup: Invalid UDP Server Port : -5"
                                   "XUDPServerClose: Error cannot find server ID : 2"
                                   "XUDPServerClose: Error cannot find server ID : 7")) << console;

    // A datagram of 1500 bytes arrives cut to 1024, zero bytes and all.
    XTestUDPPeer peer;
    auto data = XcountingBytes (1500);
    ASSERT_TRUE (peer.send (port, data.getData(), (int) data.getSize()));
    EXPECT_EQ (recorder.waitForValue ("datagram"), "1:1024:0001020304050607");
}

TEST_F (XLuaUDPTest, SendsUpTo2048BytesWholeAndEmptyDataAsNothing)
{
    XTestUDPPeer peer;
    const auto script = C_prelude + R"lua(
        function LuaDriverInitialization (id) PID = id end
        function LuaUIUpdatedCallback (name, value)
            local port = )lua" + juce::String (peer.port()) + R"lua(
            local data = ({ full = string.rep ('a', 2048), over = string.rep ('b', 2049), empty = '',
                            zeros = 'x\0y\0', number = 12 })[name]
            report (name, XUDPClientSendMessage (PID, '127.0.0.1', port, 0, data))
        end
    )lua";

    auto* processor = start ("10.40.0.2", script);

    for (const char* name : { "full", "over", "empty", "zeros", "number" })
        processor->XUIUpdatedHandler (name, {});

    EXPECT_EQ (recorder.waitForValue ("full"), "true");
    EXPECT_EQ (recorder.waitForValue ("over"), "false");
    EXPECT_EQ (recorder.waitForValue ("empty"), "true");
    EXPECT_EQ (recorder.waitForValue ("zeros"), "true");
    EXPECT_EQ (recorder.waitForValue ("number"), "true");
    EXPECT_TRUE (processor->XgetConsoleText().contains ("XUDPClientSendMessage: Error sending UDP message to remote 127.0.0.1:"
                                                        + juce::String (peer.port())));

    EXPECT_EQ (peer.receive (2000).getSize(), 2048u);
    EXPECT_EQ (peer.receive (2000), juce::MemoryBlock ("x\0y\0", 4));
    EXPECT_EQ (peer.receive (2000), juce::MemoryBlock ("12", 2));
    EXPECT_EQ (peer.receive (300).getSize(), 0u);
}

TEST_F (XLuaUDPTest, AProcessorIdOfNoDriverMakesNoClient)
{
    XTestUDPPeer peer;
    const auto script = C_prelude + "function LuaDriverInitialization (id) PID = id report ('sent', XUDPClientSendMessage (id + 1, '127.0.0.1', "
                        + juce::String (peer.port()) + ", 0, 'x')) end\n";
    auto* processor = start ("10.40.0.3", script);
    EXPECT_EQ (recorder.waitForValue ("sent"), "false");
    EXPECT_FALSE (processor->XgetConsoleText().contains ("XUDPClientSendMessage"));
    EXPECT_EQ (peer.receive (300).getSize(), 0u);
}
