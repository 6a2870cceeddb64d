// A Lua driver on the loopback: datagrams echoed by its script per second
// (each one callback into the driver), and the cost of one host-function
// call made from a script; the memory of the process while many drivers
// each hold all the Lua memory they may.

#include <base/settings/XSystemSetting.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>
#include <lua/XLuaDeviceDriverManager.h>
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <csignal>

namespace
{
    /** Reports what the benchmark waits for: the driver's "done" values. */
    class XBenchmarkDriverListener : public XLuaDeviceDriverListener
    {
    public:
        // Counts an update whichever parameter it names, so a timed script must send exactly one
        // per batch.
        void XLuaDeviceDriverDataUpdated (XDSPGenericParameterID*, juce::var&, bool) override
        {
            // The count goes up before the signal, so a thread woken by the event already sees the
            // new value.
            ++done;
            doneEvent.signal();
        }

        void XLuaDeviceDriverDataGetState (XDSPGenericParameterID*, juce::var& value) override  { value = 1; }
        void XLuaDeviceDriverConsoleLogUpdated (juce::String&) override {}

        std::atomic<int> done { 0 };
        juce::WaitableEvent doneEvent;
    };

    /** One driver of script at 127.0.0.1 for the length of a benchmark. */
    struct XBenchmarkDriver
    {
        // Registers the script and waits for its processor to go idle, so that what the script
        // sets up at its start, such as PID or a bound port, is there before measuring begins. The
        // listener is added first so that no update is missed.
        explicit XBenchmarkDriver (const juce::String& script)
        {
            definition.XsetDefinitionID (4500001);
            definition.XsetName ("BenchmarkDriver");
            definition.XsetScript (script);
            auto* manager = XLuaDeviceDriverManager::XgetInstance();
            manager->XaddLuaDeviceDriverListener (&listener);
            juce::String errorText;
            manager->XregisterLuaDeviceDriverProcessing ("127.0.0.1", &definition, nullptr, errorText);
            processor = manager->XgetDeviceDriverProcessor ("127.0.0.1");
            processor->XwaitUntilIdle (10000);
        }

        // Clears the processors while definition and listener still exist, since members are
        // destroyed only after this body. The clearing covers the manager's drivers all together,
        // so two of these objects must not overlap.
        ~XBenchmarkDriver()
        {
            auto* manager = XLuaDeviceDriverManager::XgetInstance();
            manager->XclearAllLuaDeviceDriverProcessing();
            manager->XremoveLuaDeviceDriverListener (&listener);
        }

        XLuaDeviceDriverDefinition definition;
        XBenchmarkDriverListener listener;
        XLuaDeviceDriverProcessor* processor = nullptr;
    };

    //==============================================================================
    void XLuaDriverUDPEcho (benchmark::State& state)
    {
        juce::DatagramSocket peer (false);
        peer.bindToPort (0, "127.0.0.1");
        // Borrows a free port number for the driver; the probe has to be shut down again before
        // the script binds that port in XUDPServerSetup.
        juce::DatagramSocket probe (false);
        probe.bindToPort (0, "127.0.0.1");
        const int driverPort = probe.getBoundPort();
        probe.shutdown();

        // The port numbers go in front of the script as Lua globals, for example PEER = 40001 PORT
        // = 40002, where both functions can read them.
        XBenchmarkDriver driver ("PEER = " + juce::String (peer.getBoundPort()) + " PORT = " + juce::String (driverPort) + R"lua(
            function LuaDriverInitialization (id) PID = id XUDPServerSetup (id, PORT) end
            function LuaUDPServerMessageReceivedCallback (server, data)
                XUDPClientSendMessage (PID, '127.0.0.1', PEER, 0, data)
            end
        )lua");

        // With 1, each echo is awaited before the next datagram goes out; with 32, the driver has
        // a queue to work on. A window above perIteration would leave echoes unread at the end of
        // an iteration.
        const int window = (int) state.range (0);
        char datagram[64] = "ping";
        char reply[1024];
        juce::int64 echoed = 0;

        for (auto _ : state)
        {
            // A window of datagrams in flight; each echo sends the next.
            constexpr int perIteration = 1000;
            int sent = 0, received = 0;

            for (; sent < window; ++sent)
                peer.write ("127.0.0.1", driverPort, datagram, 8);

            // With a window of 32, the first 968 echoes each send one more datagram and the last
            // 32 send none: 1000 go out, 1000 come back, and nothing is in flight when the next
            // iteration starts.
            while (received < perIteration)
            {
                // A datagram can be lost, so a full second without an echo ends the run instead of
                // waiting for ever.
                if (peer.waitUntilReady (true, 1000) != 1)
                {
                    state.SkipWithError ("an echo did not come back");
                    return;
                }

                if (peer.read (reply, (int) sizeof (reply), false) > 0)
                {
                    ++received;

                    if (sent < perIteration)
                    {
                        peer.write ("127.0.0.1", driverPort, datagram, 8);
                        ++sent;
                    }
                }
            }

            echoed += received;
        }

        state.SetItemsProcessed (echoed);
        state.counters["callbacks_per_second"] = benchmark::Counter ((double) echoed, benchmark::Counter::kIsRate);
    }

    //==============================================================================
    void XLuaDriverHostFunctionCall (benchmark::State& state)
    {
        // The benchmark's argument is the index here, so the registered range 0 to 2 has to follow
        // the entries. The text is pasted into the Lua loop as source, which is why PID is a
        // global.
        static const char* const calls[] = {
            "XStopTimer (PID)",
            "XUIGetStatus (PID, 'level')",
            "XConsoleLog (PID, 'text')",
        };

        const auto call = juce::String (calls[state.range (0)]);
        XBenchmarkDriver driver (R"lua(
            function LuaDriverInitialization (id) PID = id end
            function LuaUIUpdatedCallback (name, value)
                local n = tonumber (value)
                if name == 'empty' then for i = 1, n do end
                else for i = 1, n do )lua" + call + R"lua( end end
                XUIUpdateRequest (PID, 'done', 1)
            end
        )lua");

        constexpr int perBatch = 20000;
        auto runBatch = [&driver] (const char* name)
        {
            // Read before the batch is handed over: if the script finished first, the loop below
            // would wait for a change that had already happened.
            const int before = driver.listener.done.load();
            const auto start = juce::Time::getHighResolutionTicks();
            driver.processor->XUIUpdatedHandler (name, juce::String (perBatch));

            // The count decides, not the event: a timeout or a signal left from an earlier batch
            // only leads to another look.
            while (driver.listener.done.load() == before)
                driver.listener.doneEvent.wait (1000);

            return juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
        };

        // The same round trip with an empty loop; taking it off a batch leaves the cost of the
        // calls themselves.
        const double emptyLoop = runBatch ("empty");
        double callSeconds = 0.0;

        // An iteration is one whole batch: reporting the time of one call as
        // the iteration's would make the library run a batch for every call
        // it thinks it needs, thousands of times longer than asked.
        for (auto _ : state)
        {
            // Noise can make a batch shorter than the single empty run, and the time reported must
            // not be negative.
            const double seconds = juce::jmax (0.0, runBatch ("calls") - emptyLoop);
            state.SetIterationTime (seconds);
            callSeconds += seconds;
        }

        // kAvgIterations divides by the iterations: three batches of 0.04 s make 120000 us, over
        // 20000 calls that is 6, and a third of it is 2 us per call.
        state.counters["us_per_call"] = benchmark::Counter (callSeconds * 1.0e6 / perBatch, benchmark::Counter::kAvgIterations);
        state.SetLabel (call.toStdString());
    }

    //==============================================================================
    /** The resident memory of this process, in MiB. */
    double xResidentMiB()
    {
        // The kernel gives kB and the number parser stops at the unit, so "VmRSS: 2048 kB" becomes
        // 2048 and then 2.0.
        for (const auto& line : juce::StringArray::fromLines (juce::File ("/proc/self/status").loadFileAsString()))
            if (line.startsWith ("VmRSS:"))
                return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue() / 1024.0;

        return 0.0;
    }

    void XLuaDriversHoldingTheirMemory (benchmark::State& state)
    {
        const int drivers = (int) state.range (0);
        XLuaDeviceDriverDefinition definition;
        definition.XsetDefinitionID (4500002);
        definition.XsetName ("HoldingDriver");
        // HELD is a global, so its strings stay reachable after pcall has caught the memory error.
        // Letting go of spare then gives the state a little room again.
        definition.XsetScript (R"lua(
            function LuaDriverInitialization (id)
                local spare = string.rep ('s', 65536)
                HELD = {}
                pcall (function () for i = 1, 1e9 do HELD[i] = string.rep ('x', 4000) .. i end end)
                spare = nil
                collectgarbage ()
            end
        )lua");
        auto* manager = XLuaDeviceDriverManager::XgetInstance();
        const double before = xResidentMiB();
        double held = 0.0, seconds = 0.0;

        for (auto _ : state)
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            juce::StringArray addresses;

            for (int d = 0; d < drivers; ++d)
            {
                // The last part stays within 1 to 250: d = 249 ends in 0.250 and d = 250 in 1.1,
                // so no two drivers share an address.
                addresses.add ("10.40." + juce::String (d / 250) + "." + juce::String (d % 250 + 1));
                juce::String errorText;
                manager->XregisterLuaDeviceDriverProcessing (addresses[d], &definition, nullptr, errorText);
            }

            for (const auto& address : addresses)
                if (auto* processor = manager->XgetDeviceDriverProcessor (address))
                    processor->XwaitUntilIdle (60000);

            seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
            // Has to be read before the clearing below, which gives up the states being measured.
            held = xResidentMiB();
            manager->XclearAllLuaDeviceDriverProcessing();
        }

        state.counters["resident_MiB"] = held;
        state.counters["resident_MiB_before"] = before;
        state.counters["seconds_to_hold"] = seconds;
    }
}

// Wall-clock time, since the benchmark thread mostly waits for echoes and its own processor time
// would miss the driver's work.
BENCHMARK (XLuaDriverUDPEcho)->Arg (1)->Arg (32)->UseRealTime()->Unit (benchmark::kMillisecond);
BENCHMARK (XLuaDriverHostFunctionCall)->DenseRange (0, 2)->UseManualTime()->Unit (benchmark::kMillisecond);
// Each driver at the shipped 64 MiB of its own: some gigabytes without a bound of all.
BENCHMARK (XLuaDriversHoldingTheirMemory)->Arg (20)->Arg (100)->Arg (219)->Iterations (1)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    std::signal (SIGPIPE, SIG_IGN);
    juce::ScopedJuceInitialiser_GUI juce;
    auto& settings = XSystemSetting::XgetSettings();
    settings.allowAllLuaDriverScripts = true;
    // A batch of calls is one callback: the CPU limit of a callback must not end it.
    settings.luaDriverCPULimitMs = 600000;
    XNetworkTimerManager::XgetInstance();

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The managers go while the JUCE initialiser above is still alive; it is destroyed only on
    // return.
    XLuaDeviceDriverManager::XdeleteInstance();
    XNetworkTimerManager::XdeleteInstance();
    XNetworkThreadCleanupManager::XdeleteInstance();
    return 0;
}
