#include "XLuaTestSupport.h"

#include <XHTTPTestSupport.h>
#include <lua/XLuaDeviceDriverProcessor.h>
#include <lua/XLuaDriverResources.h>
#include <network/tcp/XTCPServer.h>

#include <XLoopbackPeer.h>
#include <XLoopbackSink.h>

#include <map>

// The log at the application's own level. At the debug level of the other
// driver tests every one of the hundreds of threads these drivers hold, and
// every stop of them, appends its lines to the file under the log's one lock:
// on a busy disk a clear then measured those writes (18 s) rather than its
// own waits, and peers waited behind them to be served.
struct XLuaDriverResourcesTest : XLuaDriverTest
{
    XLuaDriverResourcesTest() { XLogger::C_CurrentLogLevel = XLOG_ERROR; }
};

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

    // First four drivers whose servers peers fill, each to its share of
    // connections: they are threads and descriptors like any other, which
    // no script asked for.
    std::vector<std::unique_ptr<XLoopbackPeer>> peers;

    for (int server = 1; server <= 4; ++server)
    {
        addresses.add ("10.30.1." + juce::String (server));
        ASSERT_NE (start (addresses.strings.getLast(), C_prelude + "function LuaDriverInitialization (id) XTCPServerSetup (id, "
                                                           + juce::String (29000 + server) + ", 0) end\n"),
                   nullptr);

        for (int i = 0; i < XTCPLuaServer::C_connectionLimit; ++i)
            peers.push_back (std::make_unique<XLoopbackPeer> (("127.0.0." + std::to_string (2 + i / 8)).c_str(), 29000 + server));
    }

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
    start ("10.30.1.5", C_prelude + "function LuaDriverInitialization (id) XURLClientSetup (id) end\n");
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

TEST_F (XLuaDriverResourcesTest, RequestsOfOneDriverStopAtItsShareAndOfAllDriversAtTheirCountAndTheirBytes)
{
    // Small figures: 64 requests of 64 KiB in all, 8 of 8 KiB for each driver.
    XLuaDriverResources::XBounds bounds;
    bounds.process.requests = 64;
    bounds.process.requestBytes = 64 * 1024;
    useBounds (bounds);
    const auto share = XLuaDriverResources::XshareOf (bounds.process);
    ASSERT_EQ (share.requests, 8);

    XLoopbackSink sink (23991);
    ASSERT_TRUE (sink.listening);
    const juce::String url ("http://127.0.0.1:23991/hold");
    const auto queueing = [&] (int count, int bodyBytes)
    {
        return C_prelude + xOpeningFixture ("queue_requests.lua") + "function LuaDriverInitialization (id) PID = id queueRequests (id, '"
             + url + "', " + juce::String (count) + ", " + juce::String (bodyBytes) + ", " + juce::String (count) + ") end\n";
    };

    // One after another, so that each meets what those before it left.
    int started = 0;
    const auto queueOn = [&] (const juce::String& address, int count, int bodyBytes)
    {
        start (address, queueing (count, bodyBytes));
        return recorder.waitForValue ("queued", ++started, 30000);
    };

    // Each of eight drivers gets its share of twenty; the ninth meets the count of all.
    const int drivers = XLuaDriverResources::C_shares + 1;

    for (int d = 1; d <= drivers; ++d)
        EXPECT_EQ (queueOn ("10.31.0." + juce::String (d), 20, 16), d < drivers ? "8" : "0") << d;

    EXPECT_TRUE (consoleOf ("10.31.0.1").contains ("XLuaDeviceDriverProcessor::XURLSendBackgroundRequest: Error too many "
                                                   "requests of one Lua driver, at most : 8"))
        << consoleOf ("10.31.0.1").getLastCharacters (300);
    EXPECT_TRUE (consoleOf ("10.31.0.9").contains ("XLuaDeviceDriverProcessor::XURLSendBackgroundRequest: Error too many "
                                                   "requests of all Lua drivers, at most : 64"))
        << consoleOf ("10.31.0.9").getLastCharacters (300);
    EXPECT_EQ (manager().XgetResources().XgetInUse().requests, 64);
    manager().XclearAllLuaDeviceDriverProcessing();

    // Requests of a kilobyte each: a driver's 8 KiB hold seven of them and
    // their URLs of some 30 bytes; the ninth driver finds less than that
    // left of the 64 KiB of all.
    for (int d = 1; d < drivers; ++d)
        EXPECT_EQ (queueOn ("10.31.1." + juce::String (d), 20, 1024), "7") << d;

    EXPECT_LT (queueOn ("10.31.1.9", 20, 1024).getIntValue(), 7);
    EXPECT_TRUE (consoleOf ("10.31.1.1").contains ("Error too many bytes of requests of one Lua driver, at most : 8192"))
        << consoleOf ("10.31.1.1").getLastCharacters (600);
    EXPECT_TRUE (consoleOf ("10.31.1.9").contains ("Error too many bytes of requests of all Lua drivers, at most : 65536"))
        << consoleOf ("10.31.1.9").getLastCharacters (600);
    EXPECT_LE (manager().XgetResources().XgetInUse().requestBytes, bounds.process.requestBytes);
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

TEST_F (XLuaDriverResourcesTest, ADriverHoldsAtMostAnEighthOfEachBoundAndIsToldWhichBoundItMet)
{
    EXPECT_EQ (XLuaDriverResources::XshareOf (XLuaDriverResources::C_bound), (XLuaDriverResources::XCost { 128, 64, 32, 128, 8 * 1024 * 1024 }));

    juce::StringArray lines;
    const XLuaDriverConsoleLog console = [&lines] (const juce::String& text) { lines.add (text); };

    // Shipped figures: a driver's URL clients meet its 64 descriptors, and the next driver still opens its own.
    XLuaDriverResources allDrivers;
    XLuaDriverResources first (XLuaDriverResources::XShareOf(), allDrivers), second (XLuaDriverResources::XShareOf(), allDrivers);
    std::vector<XLuaDriverResources::XHold> held;

    while (held.size() < 100)
    {
        auto hold = first.Xtake (XLuaDriverResources::C_urlClient, "XURLClientSetup", console);

        if (! hold.XisHeld())
            break;

        held.push_back (std::move (hold));
    }

    EXPECT_EQ (held.size(), 12u);
    EXPECT_EQ (lines.joinIntoString ("|"), "XURLClientSetup: Error too many descriptors of one Lua driver, at most : 64");
    EXPECT_EQ (allDrivers.XgetInUse(), first.XgetInUse());
    EXPECT_TRUE (second.Xtake (XLuaDriverResources::C_urlClient, "XURLClientSetup", console).XisHeld());

    // A peer's connection takes what is left; only the log may tell of its refusal.
    for (int i = 0; i < 40; ++i)
        if (auto hold = first.XtakeFor (XLuaDriverResources::C_tcpConnection, "a connection to a Lua driver's TCP server"); hold.XisHeld())
            held.push_back (std::move (hold));

    EXPECT_EQ (first.XgetInUse().descriptors, 64);
    EXPECT_EQ (lines.size(), 1);
    EXPECT_TRUE (log.contains ("XLuaDriverResources: XURLClientSetup refused: too many descriptors of one Lua driver, at most : 64"))
        << log.text().getLastCharacters (500);
    held.clear();
    EXPECT_EQ (allDrivers.XgetInUse(), XLuaDriverResources::XCost());

    // Small figures: eight drivers at their shares take all; the ninth is told of the bound of all.
    XLuaDriverResources::XBounds bounds;
    bounds.process = { 16, 16, 16, 16, 16 };
    XLuaDriverResources small (bounds);
    std::vector<std::unique_ptr<XLuaDriverResources>> shares;

    for (int d = 0; d <= XLuaDriverResources::C_shares; ++d)
    {
        shares.push_back (std::make_unique<XLuaDriverResources> (XLuaDriverResources::XShareOf(), small));
        auto hold = shares.back()->Xtake ({ 2, 2 }, "XTCPServerSetup", console);
        EXPECT_EQ (hold.XisHeld(), d < XLuaDriverResources::C_shares) << d;
        EXPECT_FALSE (shares.back()->Xtake ({ 1 }, "XTCPServerSetup", console).XisHeld());
        held.push_back (std::move (hold));
    }

    EXPECT_TRUE (lines[1].startsWith ("XTCPServerSetup: Error too many threads of one Lua driver, at most : 2")) << lines[1];
    EXPECT_EQ (lines[lines.size() - 2], "XTCPServerSetup: Error too many threads of all Lua drivers, at most : 16");
    EXPECT_EQ (small.XgetInUse(), (XLuaDriverResources::XCost { 16, 16 }));
    EXPECT_EQ (small.XgetMemoryPool(), XLuaMemoryPool::XgetProcessPool()) << "drivers and script blocks share one pool";
}

TEST_F (XLuaDriverResourcesTest, WhileOneDriverSitsAtItsCapsTheNextOneStartedOpensEveryKindAndRunsItsRequests)
{
    XLoopbackSink sink (23992);
    ASSERT_TRUE (sink.listening);
    XLoopbackHTTPServer server;
    server.answer ("/status", XtextAnswer (R"({"power": ["on"]})", "application/json"));
    const juce::String stalled ("http://127.0.0.1:23992/hold");

    // The first takes every request it may wait on, then every place its caps
    // allow, and peers fill its first two TCP servers.
    ASSERT_NE (start ("10.32.0.1", C_prelude + xHoldingFixture() + "function LuaDriverInitialization (id) PID = id "
                                   "local queued = queueOnEvery (id, '" + stalled + "') holdEvery (id, 31000, 23992, '" + stalled + "') "
                                   "report ('first', queued) end\n"),
               nullptr);
    const int queued = recorder.waitForValue ("first", 1, 60000).getIntValue();
    std::vector<std::unique_ptr<XLoopbackPeer>> peers;

    for (int server = 1; server <= 2; ++server)
        for (int i = 0; i < XTCPLuaServer::C_connectionLimit; ++i)
            peers.push_back (std::make_unique<XLoopbackPeer> (("127.0.0." + std::to_string (2 + i / 8)).c_str(), 31000 + server));

    // Every peer is served or sent away.
    const auto settled = [&]
    {
        int closed = 0;

        for (const auto& peer : peers)
            closed += peer->closedNow() ? 1 : 0;

        return manager().XgetResources().XgetInUse().connections + closed == (int) peers.size();
    };

    EXPECT_TRUE (XwaitUntil (settled, 10000));
    juce::Thread::sleep (500);
    const auto first = manager().XgetDeviceDriverProcessor ("10.32.0.1")->XgetResources().XgetInUse();

    // The next: one of every kind, each used on every tick.
    start ("10.32.0.2", transportDriver (server.base(), XclosedLoopbackPort(), XclosedLoopbackPort()));
    std::map<juce::String, bool> answered;

    for (const char* kind : { "udp", "tcp", "client", "url", "http" })
        answered[kind] = XwaitUntil ([this, kind] { return recorder.values (kind).size() >= 3; }, 20000);

    const auto second = manager().XgetDeviceDriverProcessor ("10.32.0.2")->XgetResources().XgetInUse();
    std::printf ("the first driver at its caps: %d threads, %d descriptors, %d connections, %d requests (%d queued)\n"
                 "the next holds: %d threads, %d descriptors, %d connections, %d requests; answers: udp %d, tcp %d, client %d, url %d, http %d\n",
                 (int) first.threads, (int) first.descriptors, (int) first.connections, (int) first.requests, queued,
                 (int) second.threads, (int) second.descriptors, (int) second.connections, (int) second.requests,
                 recorder.values ("udp").size(), recorder.values ("tcp").size(), recorder.values ("client").size(),
                 recorder.values ("url").size(), recorder.values ("http").size());

    for (const auto& [kind, got] : answered)
        EXPECT_TRUE (got) << kind << " never answered the next driver";

    EXPECT_FALSE (consoleOf ("10.32.0.2").contains ("Error")) << consoleOf ("10.32.0.2");

    // The first held no more than its share.
    EXPECT_LE (first.threads, XLuaDriverResources::C_maxThreads / 8);
    EXPECT_LE (first.descriptors, XLuaDriverResources::C_maxDescriptors / 8);
    EXPECT_LE (first.connections, XLuaDriverResources::C_maxConnections / 8);
    EXPECT_LE (first.requests, XLuaDriverResources::C_maxRequests / 8);
    EXPECT_TRUE (consoleOf ("10.32.0.1").contains (" of one Lua driver, at most : ")) << consoleOf ("10.32.0.1").getLastCharacters (500);
}
