// The Pelmor service against simulated devices, in the device rig (run through
// build/<dir>/benchmarks/RunPelmorRigBenchmark.sh, which starts devsim with 200
// devices beside it):
//   - discovery: wall time and this process's CPU time from the service's
//     start until N devices are online with their update connection open;
//   - Set/Ok: the latency of 10,000 numeric writes to one device, p50 and p99.
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>
#include <network/pelmor/service/XPelmorService.h>

#include <base/identities/XPelmorDeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <ctime>
#include <memory>
#include <set>
#include <vector>

namespace
{
    /** The rig's devsim control channel: one command line in, one answer out. */
    class XDevsimControl
    {
    public:
        // Splits the variable at its last colon, so "rig:9000" gives host "rig" and port 9000. An
        // unset variable becomes an empty string and the result is false, which leaves the rig not
        // ready and the benchmarks skipped. The connection attempt gets 3 seconds.
        bool connect()
        {
            const juce::String control (std::getenv ("KAVREL_DEVSIM_CONTROL"));
            return control.isNotEmpty()
                && socket.connect (control.upToLastOccurrenceOf (":", false, false),
                                   control.fromLastOccurrenceOf (":", false, false).getIntValue(), 3000);
        }

        // Blocks until the answer's newline, which is not returned. Failures come back as text
        // too, so callers compare or parse the answer instead of catching anything.
        std::string command (const std::string& line)
        {
            const auto request = line + "\n";

            if (socket.write (request.data(), (int) request.size()) != (int) request.size())
                return "error control channel";

            std::string answer;
            char c = 0;

            // Reading single bytes never takes more than the current answer from the socket. The
            // 20 second limit applies to the wait for each byte, not to the whole answer.
            while (socket.waitUntilReady (true, 20000) == 1 && socket.read (&c, 1, true) == 1)
            {
                if (c == '\n')
                    return answer;

                answer += c;
            }

            return "error control channel";
        }

        // Parses answers such as "ok 200" to 200; rfind from position 0 is a prefix test. Anything
        // else gives -1, which is below any device count wanted here, so a failed query reads as
        // not there yet.
        int number (const std::string& line)
        {
            const auto answer = command (line);
            return answer.rfind ("ok ", 0) == 0 ? std::atoi (answer.c_str() + 3) : -1;
        }

    private:
        juce::StreamingSocket socket;
    };

    /** Wants every device's information until it came. */
    class XDiscoveryListener : public XPelmorDeviceServiceListener,
                               public XPelmorDSPServiceListener
    {
    public:
        // insert reports true just for the first heartbeat of an ID, which makes it new. The
        // information is requested again with each heartbeat until XDeviceInfoReceived has
        // recorded the device, so one lost answer does not stall discovery.
        void XDeviceHeartBeatReceived (juce::uint64 id, bool&, bool& isNew, bool& requestInfo) override
        {
            const juce::ScopedLock sl (lock);
            isNew = heard.insert (id).second;
            requestInfo = informed.count (id) == 0;
        }

        void XDeviceInfoReceived (juce::uint64 id, XDeviceID*, bool, bool) override
        {
            const juce::ScopedLock sl (lock);
            informed.insert (id);
        }

        // The callbacks from here on are required by the two interfaces but play no part in the
        // measurement.
        void XNewDeviceHeartBeatReceived (juce::uint64, const juce::String&, const juce::String&, const juce::String&,
                                          const juce::String&, bool) override {}
        void XUpdateDeviceIPConfigAfterFailed (juce::uint64, const juce::String&, const juce::String&, const juce::String&, bool) override {}
        void XupdateDeviceOnlineCount (juce::uint64, unsigned int) override {}
        void XDeviceLocalProgressUpdate (juce::uint64, bool, bool, const juce::String&, double) override {}
        void XDevicePresetRecalled (juce::uint64) override {}
        void XDeviceNetlistRenewed (juce::uint64) override {}
        void XConfigReLoadReceived() override {}
        void XAndroidFirmwareLoadReceived() override {}
        void XDeviceFlashActionReceived (bool) override {}
        void XDeviceUDPTestResultReceived (juce::uint64) override {}
        void XDeviceCheckDSPAllowUpdate (juce::uint64) override {}
        void XDSPPelmorDataUpdated (juce::int64, juce::int64, juce::String&) override {}
        void XObtainStartupSubscriptionList (juce::int64, juce::Array<juce::String*>&) override {}

        // Forgets the previous round. Otherwise its devices would count as known and informed, and
        // the next discovery would skip the information requests it is meant to time.
        void reset()
        {
            const juce::ScopedLock sl (lock);
            heard.clear();
            informed.clear();
        }

    private:
        // Guards both sets, which the callbacks and reset change.
        juce::CriticalSection lock;
        std::set<juce::uint64> heard, informed;
    };

    // Sums the CPU time of all threads in the process, so a difference of two readings can exceed
    // the wall time between them.
    double pelmorRigBenchmarkProcessCPUSeconds()
    {
        timespec t {};
        clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
        return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
    }

    /** The process-wide set-up: JUCE, this station's identity, devsim's
        control channel. */
    struct XRig
    {
        XRig()
        {
            // A write to a connection the other side has closed then fails with an error instead
            // of ending the process.
            std::signal (SIGPIPE, SIG_IGN);
            // A missing devsim is not fatal here: ready stays false, devices becomes 0, and each
            // benchmark checks them and skips itself with a message.
            ready = devsim.connect() && devsim.command ("ping") == "ok pong";
            devices = ready ? devsim.number ("pelmor count") : 0;

            auto* identity = new XPelmorDeviceID();
            XUtility::XconvertStringToMacAddress ("02-AA-00-00-00-01", identity->deviceMAC);
            juce::uint8 address[4] = { 198, 18, 0, 1 }, mask[4] = { 255, 255, 255, 0 };
            std::memcpy (identity->deviceSubnetMask, mask, 4);
            identity->XsetDeviceIP (address);
            identity->deviceModelName = "Console";
            identity->deviceName = "Design computer";
            XSystemSetting::C_Singleton.systemDevice.reset (identity);
        }

        // Clears the listener while it is not registered, then brings the service up. Pair each
        // call with stop, which takes the listeners off again.
        void start()
        {
            auto* service = XPelmorService::XgetInstance();
            listener.reset();
            service->XstartClient();
            service->XstartService();
            service->deviceListeners.XaddListener (&listener);
            service->dspListeners.XaddListener (&listener);
        }

        // Takes the listeners off before the service stops, then waits up to 30 seconds for
        // network threads to finish, so that a following start does not overlap with the old
        // round.
        void stop()
        {
            auto* service = XPelmorService::XgetInstance();
            service->deviceListeners.XremoveAllListeners();
            service->dspListeners.XremoveAllListeners();
            service->XstopService();
            service->XstopClient();
            XNetworkThreadCleanupManager::XgetInstance()->XwaitUntilIdle (30000);
        }

        // Declared first, so JUCE is initialised before the other members and shut down after
        // them.
        juce::ScopedJuceInitialiser_GUI juce;
        XDevsimControl devsim;
        XDiscoveryListener listener;
        bool ready = false;
        int devices = 0;
    };

    // Made and ended by main, so that JUCE comes down before its statics do.
    std::unique_ptr<XRig> theRig;

    // Valid only between the creation of theRig in main and its reset there.
    XRig& rig()  { return *theRig; }

    void BM_PelmorDiscoveryUntilOnline (benchmark::State& state)
    {
        auto& r = rig();
        // The number of devices to wait for, from the Arg values at the registration: 50 or 200.
        const int n = (int) state.range (0);

        if (! r.ready || r.devices < n)
        {
            state.SkipWithError ("needs the device rig with enough simulated devices (RunPelmorRigBenchmark.sh)");
            return;
        }

        double cpu = 0;

        for (auto _ : state)
        {
            // Only the first n devices send heartbeats.
            r.devsim.command ("pelmor reset");
            r.devsim.command ("pelmor knob all heartbeat off");

            // Switches heartbeats back on for devices 0 to n - 1, so a rig of 200 can also serve
            // the run with 50.
            for (int i = 0; i < n; ++i)
                r.devsim.command ("pelmor knob " + std::to_string (i) + " heartbeat normal");

            // Both clocks are read after the devsim commands and before the start, so the
            // service's own start-up counts and the rig's preparation does not.
            const auto cpuBefore = pelmorRigBenchmarkProcessCPUSeconds();
            const auto wallBefore = std::chrono::steady_clock::now();
            r.start();

            const auto deadline = wallBefore + std::chrono::seconds (60);

            // Asks devsim, so a device counts once its side sees the connection. The 5 ms sleep
            // limits the resolution of the wall time, and the polling itself adds a little to the
            // CPU time.
            while (r.devsim.number ("pelmor connected") < n && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for (std::chrono::milliseconds (5));

            const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
            cpu += pelmorRigBenchmarkProcessCPUSeconds() - cpuBefore;
            // With UseManualTime this is the time reported for the iteration, so the knob commands
            // before it and the stop after it cost nothing in the result.
            state.SetIterationTime (wall.count());

            // Asked again because the loop also ends at the deadline, and asked before stop, which
            // shuts the service down.
            const bool complete = r.devsim.number ("pelmor connected") >= n;
            r.stop();

            if (! complete)
            {
                state.SkipWithError ("not every device came online within 60 s");
                return;
            }
        }

        // Averaged per iteration: 0.6 s of CPU time over three iterations shows as 200 ms.
        state.counters["cpu_ms"] = benchmark::Counter (cpu * 1000.0, benchmark::Counter::kAvgIterations);
        state.counters["devices"] = n;
    }

    void BM_PelmorSetOkLatency (benchmark::State& state)
    {
        auto& r = rig();

        if (! r.ready || r.devices < 1)
        {
            state.SkipWithError ("needs the device rig (RunPelmorRigBenchmark.sh)");
            return;
        }

        r.devsim.command ("pelmor reset");
        // With heartbeats off, discovery does not run beside the writes. The device is therefore
        // described by hand below instead of being learnt by the service.
        r.devsim.command ("pelmor knob all heartbeat off");
        r.start();

        XPelmorDeviceID device;
        // substr (3) drops the leading "ok " of the answer.
        XUtility::XconvertStringToMacAddress (juce::String (r.devsim.command ("pelmor mac 0").substr (3)), device.deviceMAC);
        device.deviceID = 0;

        // Folds the MAC into the ID with its first byte highest: bytes 0x01 and 0x02 give 0x0102.
        for (auto b : device.deviceMAC)
            device.deviceID = (device.deviceID << 8) | b;

        const auto ip = juce::StringArray::fromTokens (juce::String (r.devsim.command ("pelmor ip 0").substr (3)), ".", {});
        juce::uint8 address[4] = { (juce::uint8) ip[0].getIntValue(), (juce::uint8) ip[1].getIntValue(),
                                   (juce::uint8) ip[2].getIntValue(), (juce::uint8) ip[3].getIntValue() };
        device.XsetDeviceIP (address);
        device.deviceControlPort = 19150;
        device.deviceUpdatePort = 19151;

        auto* service = XPelmorService::XgetInstance();
        constexpr int exchanges = 10000;
        std::vector<double> micros;
        // Reserved up front so that push_back does not reallocate between measurements; the clear
        // in the loop keeps the capacity.
        micros.reserve (exchanges);
        int failures = 0;

        // The first write opens the connection; it is not counted.
        service->XsendDSPWrite (&device, "/Dsp/Gain/1", 0);

        for (auto _ : state)
        {
            micros.clear();

            for (int i = 0; i < exchanges; ++i)
            {
                // The clock is read around each write, so storing the sample is not part of it.
                // The value runs from -5000 to 4999 and differs from one write to the next. A
                // failed write is counted, and its duration stays among the samples.
                const auto before = std::chrono::steady_clock::now();
                failures += service->XsendDSPWrite (&device, "/Dsp/Gain/1", i - 5000) ? 0 : 1;
                const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - before;
                micros.push_back (took.count());
            }
        }

        r.stop();
        // The percentiles are read by position and need sorted samples: with 10,000 of them, index
        // 5000 is p50 and index 9900 is p99.
        std::sort (micros.begin(), micros.end());
        state.counters["p50_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
        state.counters["failures"] = failures;
        state.SetItemsProcessed ((int64_t) state.iterations() * exchanges);
    }
}

// Three iterations per device count, each a complete discovery from a reset rig.
BENCHMARK (BM_PelmorDiscoveryUntilOnline)->Arg (50)->Arg (200)->Iterations (3)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PelmorSetOkLatency)->Iterations (1)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    // Built after the arguments are checked, so a mistyped option ends the program before devsim
    // is contacted.
    theRig = std::make_unique<XRig>();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Both managers are deleted while theRig still keeps JUCE initialised; resetting the rig first
    // would reverse that order.
    XNetworkTimerManager::XdeleteInstance();
    XNetworkThreadCleanupManager::XdeleteInstance();
    theRig.reset();
    return 0;
}
