#include "XLuaTestSupport.h"

#include <XHTTPTestSupport.h>
#include <lua/XLuaDeviceDriverProcessor.h>
#include <network/core/XNetworkThreadCleanupManager.h>

using XLuaDriversTogetherTest = XLuaDriverTest;

namespace
{
    /** The threads the driver host and its transports start, by the first
        15 characters of their names. */
    int xCountHostThreads()
    {
        int count = 0;

        for (const auto& name : XgetThreadNames())
            for (const char* prefix : { "LuaDriverProces", "URL Connection ", "URL Curl Connec", "TCP Server Thre",
                                        "UDP Server Thre", "TCP_Controller_", "TCP Processor T", "UDP Processor T", "UDP Port Thread" })
                if (name.startsWith (prefix))
                    ++count;

        return count;
    }

    /** A driver that, on every tick of its 50 ms timer, sends to its own UDP
        and TCP servers and asks the HTTP server in the background, through
        URL and HTTP clients, and counts what comes back per transport. */
    juce::String xBusyDriver (const juce::String& base, int udpPort, int tcpPort)
    {
        return "BASE = '" + base + "' UDP = " + juce::String (udpPort) + " TCP = " + juce::String (tcpPort) + "\n"
            + XLuaDriverTest::C_prelude + R"lua(
            COUNT = { udp = 0, tcp = 0, client = 0, url = 0, http = 0 }
            function got (kind) COUNT[kind] = COUNT[kind] + 1 report (kind, COUNT[kind]) end
            function LuaDriverInitialization (id)
                PID = id
                XUDPServerSetup (id, UDP)
                XTCPServerSetup (id, TCP, 0)
                CLIENT = XTCPClientSetup (id, '127.0.0.1', TCP, 0)
                URL = XURLClientSetup (id)
                HTTP = XHTTPClientSetup (id)
                XStartTimer (id, 50)
            end
            function LuaTimerCallback ()
                XUDPClientSendMessage (PID, '127.0.0.1', UDP, 0, 'ping')
                XTCPClientSendMessage (PID, CLIENT, 'ping')
                XURLSendBackgroundGetRequest (PID, URL, BASE .. '/status')
                XHTTPSendBackgroundRequest (PID, HTTP, BASE .. '/status', 'GET', '', '')
            end
            function LuaUDPServerMessageReceivedCallback () got ('udp') end
            function LuaTCPServerMessageReceivedCallback (server, connection, data)
                got ('tcp')
                XTCPServerReplyMessage (PID, server, connection, data)
            end
            function LuaTCPClientMessageReceivedCallback () got ('client') end
            function LuaURLReplyCallback (client, reply, status, isJson)
                if isJson and XURLJsonGetString (PID, client, 'power') then got ('url') end
            end
            function LuaHTTPReplyCallback () got ('http') end
        )lua";
    }
}

TEST_F (XLuaDriversTogetherTest, FourDriversSendOnEveryTransportAndLeaveNoThreadBehind)
{
    XLoopbackHTTPServer server;
    server.answer ("/status", XtextAnswer (R"({"power": ["on"]})", "application/json"));

    const int threadsBefore = xCountHostThreads();
    juce::StringArray addresses;

    for (int i = 0; i < 4; ++i)
    {
        const juce::String address ("10.80.0." + juce::String (i + 1));
        addresses.add (address);
        start (address, xBusyDriver (server.base(), XclosedLoopbackPort(), XclosedLoopbackPort()));
    }

    // Every kind of event reaches every driver, several times.
    for (const char* kind : { "udp", "tcp", "client", "url", "http" })
        EXPECT_TRUE (XwaitUntil ([this, kind] { return recorder.values (kind).size() >= 4 * 5; }, 20000)) << kind;

    for (const auto& address : addresses)
    {
        const auto console = consoleOf (address);
        EXPECT_FALSE (console.contains ("Error")) << console;
    }

    juce::String errorText;
    EXPECT_TRUE (manager().XunregisterLuaDeviceDriverProcessing (addresses[0], errorText));
    manager().XclearAllLuaDeviceDriverProcessing();
    XwaitForReaper();

    // A thread the reaper has let go may still be on its way out on a loaded
    // machine; one that stays is left behind.
    EXPECT_TRUE (XwaitUntil ([threadsBefore] { return xCountHostThreads() == threadsBefore; }, 5000))
        << XgetThreadNames().joinIntoString (", ");
}
