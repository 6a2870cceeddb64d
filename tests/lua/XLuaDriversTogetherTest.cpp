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
        start (address, transportDriver (server.base(), XclosedLoopbackPort(), XclosedLoopbackPort()));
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
