#include "XLuaTestSupport.h"

#include <XHTTPTestSupport.h>
#include <lua/XLuaDeviceDriverProcessor.h>
#include <lua/XLuaDriverSockets.h>
#include <lua/XLuaDriverWebClients.h>
#include <network/tcp/XTCPServer.h>

#include <XLoopbackPeer.h>

using XLuaDriverObjectMapTest = XLuaDriverTest;

namespace
{
    juce::String xOpeningFixture()
    {
        return juce::File (KAVREL_LUA_FIXTURE_DIR).getChildFile ("opening/open_without_bound.lua").loadFileAsString();
    }

    /** The threads of servers, their connections and web clients left in the process. */
    juce::StringArray xSocketThreads()
    {
        juce::StringArray left;

        for (const auto& name : XgetThreadNames())
            if (name.startsWith ("TCP") || name.startsWith ("UDP") || name.startsWith ("URL"))
                left.add (name);

        return left;
    }
}

//==============================================================================
TEST_F (XLuaDriverObjectMapTest, ADriverOpensAtMostItsShareOfEachKindAndStopsAtOnce)
{
    const struct { const char* kind; int cap; const char* refusal; } rows[] = {
        { "TCP server", XLuaDriverSockets::C_maxServers, "XTCPServerSetup: Error too many TCP servers, at most : 16" },
        { "UDP server", XLuaDriverSockets::C_maxServers, "XUDPServerSetup: Error too many UDP servers, at most : 16" },
        { "TCP client", XLuaDriverSockets::C_maxClients, "XTCPClientSetup: Error too many TCP clients, at most : 32" },
        { "URL client", XLuaDriverWebClients::C_maxClients, "XURLClientSetup: Error too many URL clients, at most : 32" },
        { "HTTP client", XLuaDriverWebClients::C_maxClients, "XHTTPClientSetup: Error too many HTTP clients, at most : 32" },
    };

    // A web client costs so many descriptors that a driver's share of the
    // shipped bound holds fewer than their cap: these caps are met under a
    // bound whose share is the shipped bound.
    XLuaDriverResources::XBounds bounds;
    const auto& shipped = XLuaDriverResources::C_bound;
    constexpr int shares = XLuaDriverResources::C_shares;
    bounds.process = { shipped.threads * shares, shipped.descriptors * shares, shipped.connections * shares,
                       shipped.requests * shares, shipped.requestBytes * shares };
    useBounds (bounds);
    int n = 0;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.kind);
        const auto address = "10.27.0." + juce::String (++n);
        const auto script = C_prelude + xOpeningFixture() + "function LuaDriverInitialization (id) PID = id report ('opened', openMany (id, '"
                          + row.kind + "', 400, " + juce::String (20000 + 1000 * n) + ")) end\n";
        ASSERT_NE (start (address, script), nullptr);
        EXPECT_EQ (recorder.waitForValue ("opened", n, 60000), juce::String (row.cap));
        EXPECT_TRUE (consoleOf (address).contains (row.refusal)) << consoleOf (address).substring (0, 400);

        const auto before = juce::Time::getMillisecondCounterHiRes();
        juce::String errorText;
        EXPECT_TRUE (manager().XunregisterLuaDeviceDriverProcessing (address, errorText));
        const auto stopMs = juce::Time::getMillisecondCounterHiRes() - before;
        std::printf ("a driver with %d %ss stopped in %.1f ms\n", row.cap, row.kind, stopMs);
        EXPECT_LT (stopMs, 2000.0);
        EXPECT_TRUE (XwaitUntil ([] { return xSocketThreads().isEmpty(); }, 5000)) << xSocketThreads().joinIntoString (", ");
    }
}

TEST_F (XLuaDriverObjectMapTest, AURLClientHoldsAtMostItsShareOfWaitingRequests)
{
    XLoopbackHTTPServer server;
    server.answer ("/stall", XtextAnswer ("partial", "text/plain", XLoopbackHTTPServer::XMode::stall));
    const auto script = C_prelude + xOpeningFixture() + "function LuaDriverInitialization (id) PID = id report ('queued', queueMany (id, '"
                      + server.url ("/stall") + "', '" + server.url ("/other") + "', 400)) end\n";
    ASSERT_NE (start ("10.27.1.1", script), nullptr);

    // The first may have left the queue for the worker when the rest come.
    const auto queued = recorder.waitForValue ("queued", 1, 30000).getIntValue();
    EXPECT_GE (queued, XLuaDriverWebClients::C_maxWaitingRequests);
    EXPECT_LE (queued, XLuaDriverWebClients::C_maxWaitingRequests + 1);
    EXPECT_TRUE (consoleOf ("10.27.1.1").contains ("XLuaDeviceDriverProcessor::XURLSendBackgroundGetRequest: Error too many requests "
                                                   "waiting, at most 32 for client ID : 1"));

    const auto before = juce::Time::getMillisecondCounterHiRes();
    juce::String errorText;
    EXPECT_TRUE (manager().XunregisterLuaDeviceDriverProcessing ("10.27.1.1", errorText));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, 2000.0);
}

TEST_F (XLuaDriverObjectMapTest, ADriverWithEveryPlaceInUseStopsWithinTwoSeconds)
{
    XLoopbackHTTPServer server;
    server.answer ("/stall", XtextAnswer ("partial", "text/plain", XLoopbackHTTPServer::XMode::stall));
    const int threadsBefore = XgetThreadNames().size();
    constexpr int port = 24000;
    const auto script = C_prelude + xOpeningFixture() + "function LuaDriverInitialization (id) PID = id fillEvery (id, "
                      + juce::String (port) + ", '" + server.url ("/stall") + "') report ('filled', 1) end\n";
    ASSERT_NE (start ("10.27.2.1", script), nullptr);
    ASSERT_EQ (recorder.waitForValue ("filled", 1, 30000), "1");

    // Each TCP server serves as many peers as it takes, from four addresses.
    std::vector<std::unique_ptr<XLoopbackPeer>> peers;

    for (int i = 1; i <= XLuaDriverSockets::C_maxServers; ++i)
        for (const char* source : { "127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5" })
            for (int n = 0; n < XTCPLuaServer::C_connectionsPerAddress; ++n)
                peers.push_back (std::make_unique<XLoopbackPeer> (source, port + i));

    // They take what is left of the driver's share.
    const auto& share = manager().XgetDeviceDriverProcessor ("10.27.2.1")->XgetResources();
    ASSERT_TRUE (XwaitUntil ([&] { return share.XgetInUse().descriptors == share.XgetBound().descriptors; }, 10000))
        << share.XgetInUse().descriptors;
    const int driverThreads = XgetThreadNames().size() - threadsBefore;

    const auto before = juce::Time::getMillisecondCounterHiRes();
    juce::String errorText;
    EXPECT_TRUE (manager().XunregisterLuaDeviceDriverProcessing ("10.27.2.1", errorText));
    const auto stopMs = juce::Time::getMillisecondCounterHiRes() - before;
    std::printf ("a driver with every place in use (%d threads) stopped in %.1f ms\n", driverThreads, stopMs);
    EXPECT_LT (stopMs, 2000.0);
    EXPECT_FALSE (XgetThreadNames().contains ("LuaDriverProces"));
    EXPECT_TRUE (XwaitUntil ([] { return xSocketThreads().isEmpty(); }, 5000)) << xSocketThreads().joinIntoString (", ");
}
