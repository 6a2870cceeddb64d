#include "XLuaTestSupport.h"

#include <lua/XLuaDeviceDriverProcessor.h>
#include <lua/XLuaDriverResources.h>
#include <network/tcp/XTCPServer.h>

#include <XLoopbackPeer.h>
#include <XLoopbackSink.h>

using XLuaDriverResourcesTest = XLuaDriverTest;

namespace
{
    juce::String xOpeningFixture (const char* name)
    {
        return juce::File (KAVREL_LUA_FIXTURE_DIR).getChildFile ("opening").getChildFile (name).loadFileAsString();
    }

    juce::String xHoldingFixture()  { return xOpeningFixture ("hold_every_place.lua"); }

    int xEntriesOf (const char* folder)
    {
        int n = 0;

        for (const auto& entry : juce::RangedDirectoryIterator (juce::File (folder), false, "*", juce::File::findFilesAndDirectories))
        {
            juce::ignoreUnused (entry);
            ++n;
        }

        return n;
    }

    /** The threads and the descriptors of this process now. */
    struct XProcessCounts
    {
        int threads = XgetThreadCount();
        int descriptors = xEntriesOf ("/proc/self/fd");
    };

    /** The cores this process keeps busy over the next milliseconds. */
    double xBusyCores (int milliseconds)
    {
        const auto cpu = XgetProcessCPUMilliseconds();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        juce::Thread::sleep (milliseconds);
        return (XgetProcessCPUMilliseconds() - cpu) / (juce::Time::getMillisecondCounterHiRes() - start);
    }

    constexpr const char* xAllDriversRefusal = " of all Lua drivers, at most : ";
}

//==============================================================================
TEST_F (XLuaDriverResourcesTest, FiftyDriversAtTheirCapsHoldNoMoreThanAllDriversMayAndClearWithinFiveSeconds)
{
    XLoopbackSink sink (23990);
    ASSERT_TRUE (sink.listening);
    const juce::String url ("http://127.0.0.1:23990/hold");
    const XProcessCounts before;
    constexpr int drivers = 50;
    juce::StringArray addresses;
    const auto fillStart = juce::Time::getMillisecondCounterHiRes();

    // First a driver whose four servers peers fill: their connections are
    // threads and descriptors like any other, which no script asked for.
    addresses.add ("10.30.1.1");
    ASSERT_NE (start (addresses[0], C_prelude + "function LuaDriverInitialization (id) for i = 1, 4 do XTCPServerSetup (id, 29000 + i, 0) end end\n"),
               nullptr);
    std::vector<std::unique_ptr<XLoopbackPeer>> peers;

    for (int server = 1; server <= 4; ++server)
        for (int i = 0; i < XTCPLuaServer::C_connectionLimit; ++i)
            peers.push_back (std::make_unique<XLoopbackPeer> (("127.0.0." + std::to_string (2 + i / 8)).c_str(), 29000 + server));

    ASSERT_TRUE (XwaitUntil ([&] { return manager().XgetResources().XgetInUse().connections == (int) peers.size(); }))
        << manager().XgetResources().XgetInUse().connections;

    for (int d = 0; d < drivers; ++d)
    {
        addresses.add ("10.30.0." + juce::String (d + 1));
        const auto script = C_prelude + xHoldingFixture() + "function LuaDriverInitialization (id) PID = id "
                            "local got = holdEvery (id, " + juce::String (30000 + 300 * d) + ", 23990, '" + url + "') "
                            "report ('held', got.tcpServer + got.udpServer + got.tcpClient + got.url + got.http + got.udp) end\n";
        ASSERT_NE (start (addresses.strings.getLast(), script), nullptr);
    }

    ASSERT_NE (recorder.waitForValue ("held", drivers, 60000), "<missing>");

    // What is under way gets there: the requests reach the sink, the datagrams their servers.
    juce::Thread::sleep (2000);
    const XProcessCounts held;
    const int threads = held.threads - before.threads - addresses.size();   // less the drivers' own
    const int descriptors = held.descriptors - before.descriptors - sink.heldCount() - (int) peers.size();   // less the sink's and peers' ends
    const auto inUse = manager().XgetResources().XgetInUse();
    const auto busy = xBusyCores (3000);
    std::printf ("%d drivers at their caps: %d threads and %d descriptors of theirs (bound %d and %d), %d connections "
                 "of %d peers, %d requests, %.2f busy cores\n", drivers, threads, descriptors, XLuaDriverResources::C_maxThreads,
                 XLuaDriverResources::C_maxDescriptors, (int) inUse.connections, (int) peers.size(), (int) inUse.requests, busy);

    EXPECT_LE (threads, XLuaDriverResources::C_maxThreads);
    EXPECT_LE (descriptors, XLuaDriverResources::C_maxDescriptors);
    EXPECT_LE (inUse.threads, XLuaDriverResources::C_maxThreads);
    EXPECT_LE (inUse.descriptors, XLuaDriverResources::C_maxDescriptors);

    // The scripts past the bound were told, and the log says so once a
    // second: the next refusal, a second on, counts those left out.
    int told = 0;

    for (const auto& address : addresses)
        told += consoleOf (address).contains (xAllDriversRefusal) ? 1 : 0;

    EXPECT_GT (told, drivers / 2);
    EXPECT_EQ (manager().XgetResources().XgetInUse().connections, (int) peers.size()) << "the peers keep their places";
    start ("10.30.1.2", C_prelude + "function LuaDriverInitialization (id) XURLClientSetup (id) end\n");
    EXPECT_TRUE (log.contains ("XLuaDriverResources: XURLClientSetup refused: too many ")) << log.text().getLastCharacters (1000);
    EXPECT_TRUE (log.contains (" more since the last of these lines)"));

    int lines = 0;

    for (const auto& line : juce::StringArray::fromLines (log.text()))
        lines += line.contains ("XLuaDriverResources: ") ? 1 : 0;

    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - fillStart) / 1000.0;
    EXPECT_LE (lines, (int) seconds + 1) << "in " << seconds << " s";

    // Every driver waits in a blocking request, every client in one of its own.
    const auto clearStart = juce::Time::getMillisecondCounterHiRes();
    manager().XclearAllLuaDeviceDriverProcessing();
    const auto clearMs = juce::Time::getMillisecondCounterHiRes() - clearStart;
    std::printf ("every driver cleared in %.0f ms\n", clearMs);
    EXPECT_LT (clearMs, 5000.0);

    EXPECT_TRUE (XwaitUntil ([&] { return XProcessCounts().threads <= before.threads + 2; }, 5000))
        << XProcessCounts().threads - before.threads << " threads left";
    const int ends = sink.heldCount() + (int) peers.size();
    EXPECT_TRUE (XwaitUntil ([&] { return XProcessCounts().descriptors <= before.descriptors + ends; }, 5000))
        << XProcessCounts().descriptors - before.descriptors - ends << " descriptors left";
    EXPECT_EQ (manager().XgetResources().XgetInUse(), XLuaDriverResources::XCost());
}

TEST_F (XLuaDriverResourcesTest, RequestsOfAllDriversStopAtTheirCountAndAtTheirBytes)
{
    XLoopbackSink sink (23991);
    ASSERT_TRUE (sink.listening);
    const juce::String url ("http://127.0.0.1:23991/hold");
    const auto queueing = [&] (int count, int bodyBytes, int perTick)
    {
        return C_prelude + xOpeningFixture ("queue_requests.lua") + "function LuaDriverInitialization (id) PID = id queueRequests (id, '"
             + url + "', " + juce::String (count) + ", " + juce::String (bodyBytes) + ", " + juce::String (perTick) + ") end\n";
    };

    // Two drivers of 600 requests each: the second meets the count of all.
    start ("10.31.0.1", queueing (600, 16, 50));
    ASSERT_EQ (recorder.waitForValue ("queued", 1, 30000), "600");
    start ("10.31.0.2", queueing (600, 16, 50));
    const int second = recorder.waitForValue ("queued", 2, 30000).getIntValue();
    EXPECT_EQ (second, XLuaDriverResources::C_maxRequests - 600);
    EXPECT_TRUE (consoleOf ("10.31.0.2").contains ("XLuaDeviceDriverProcessor::XURLSendBackgroundRequest: Error too many "
                                                   "requests of all Lua drivers, at most : 1024"))
        << consoleOf ("10.31.0.2").getLastCharacters (300);

    juce::String errorText;
    ASSERT_TRUE (manager().XunregisterLuaDeviceDriverProcessing ("10.31.0.1", errorText));
    ASSERT_TRUE (manager().XunregisterLuaDeviceDriverProcessing ("10.31.0.2", errorText));

    // Requests of a megabyte each: at most 64 MiB of them wait.
    start ("10.31.0.3", queueing (80, 1024 * 1024, 4));
    const int big = recorder.waitForValue ("queued", 3, 30000).getIntValue();
    // Each a megabyte and its URL of some 30 bytes: 63 fit.
    EXPECT_EQ (big, 63);
    EXPECT_TRUE (consoleOf ("10.31.0.3").contains ("Error too many bytes of requests of all Lua drivers, at most : 67108864"))
        << consoleOf ("10.31.0.3").getLastCharacters (600);
    EXPECT_LE (manager().XgetResources().XgetInUse().requestBytes, XLuaDriverResources::C_maxRequestBytes);
}

TEST_F (XLuaDriverResourcesTest, ADriverSendsToAtMostItsShareOfUDPDestinationsAtOnce)
{
    const XProcessCounts before;
    start ("10.31.1.1", C_prelude + xHoldingFixture()
                            + "function LuaDriverInitialization (id) PID = id report ('sent', sendToMany (id, 27000, 500)) end\n"
                              "function LuaUIUpdatedCallback () report ('sent', sendToMany (PID, 28000, 500)) end\n");
    EXPECT_EQ (recorder.waitForValue ("sent", 1, 30000), "32");
    EXPECT_TRUE (consoleOf ("10.31.1.1").contains ("XUDPClientSendMessage: Error too many UDP destinations, at most : 32"));
    EXPECT_LE (XProcessCounts().descriptors - before.descriptors, 32 + 2);

    // Three ticks without sends close them; new destinations may come.
    for (int i = 0; i < 3; ++i)
        tick();

    manager().XUIUpdated ("10.31.1.1", "again", "1");
    EXPECT_EQ (recorder.waitForValue ("sent", 2, 30000), "32");
    EXPECT_LE (XProcessCounts().descriptors - before.descriptors, 32 + 2);
}
