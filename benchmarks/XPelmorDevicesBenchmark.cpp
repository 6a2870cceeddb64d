// Found Pelmor devices as the application keeps them: the Pelmor proxy manager
// and the physical device manager over the Pelmor service, in the device rig
// (run build/<dir>/benchmarks/RunPelmorDevicesBenchmark.sh, which starts devsim
// with 200 devices beside it):
//   - discovery: wall time and this process's CPU time from the service's
//     start until N devices are listed (the views were told) and online, and
//     the time the service threads spent in the manager's handlers of new
//     devices and device information (summed over the threads);
//   - heartbeat handling at 1 Hz: with every device online and beating once a
//     second, the time the manager spends on each heartbeat (the quiet
//     take where the heartbeat was read, or the classification plus the
//     online count) p50/p99/max, the information refreshes every 10 s beside
//     it, the process's CPU share (the median window's; goal under 2 % with 200 devices) and the
//     share of that handling alone, and the threads started in three 30 s
//     windows in a row (goal none);
//   - the start-up restore of a "Devices.xml" of 500 processors: wall time and
//     the number of list writes (goal one).
#include <app/network/XDeviceListRestore.h>
#include <app/network/XNetworkStartup.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <dante/XDanteBase.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>
#include <network/pelmor/service/XPelmorService.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>
#include <proxy/pelmor/XPelmorDeviceProxyManager.h>
#include <proxy/physical/XPhysicalDeviceManager.h>
#include <proxy/core/XProxyShutdown.h>

#include "XDevsimControl.h"
#include "XProcessCPUTime.h"
#include "XThreadStartCounter.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace juce
{
    // The framework's own message loop step (MessageManager::runDispatchLoop):
    // waits for the next message without a time limit and dispatches it.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    /** Microseconds between two steady-clock points. */
    double pelmorDevicesBenchmarkMicros (std::chrono::steady_clock::time_point from)
    {
        return std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - from).count();
    }

    /** Stands between the service and the Pelmor proxy manager and times the
        manager's handlers; the service's threads call it. */
    class XTimedPelmorListener : public XPelmorDeviceServiceListener
    {
    public:
        void XDeviceHeartBeatReceived (juce::uint64 id, bool& tooSoon, bool& unknown, bool& refresh) override
        {
            const auto start = std::chrono::steady_clock::now();
            manager().XDeviceHeartBeatReceived (id, tooSoon, unknown, refresh);
            record (classify, pelmorDevicesBenchmarkMicros (start));
        }

        bool XDeviceHeartBeatQuiet (juce::uint64 id, unsigned int status) override
        {
            const auto start = std::chrono::steady_clock::now();
            const bool taken = manager().XDeviceHeartBeatQuiet (id, status);
            record (taken ? quiet : declined, pelmorDevicesBenchmarkMicros (start));
            return taken;
        }

        void XupdateDeviceOnlineCount (juce::uint64 id, unsigned int status) override
        {
            const auto start = std::chrono::steady_clock::now();
            manager().XupdateDeviceOnlineCount (id, status);
            record (onlineCount, pelmorDevicesBenchmarkMicros (start));
        }

        void XDeviceInfoReceived (juce::uint64 id, XDeviceID* info, bool online, bool remote) override
        {
            const auto start = std::chrono::steady_clock::now();
            manager().XDeviceInfoReceived (id, info, online, remote);
            record (information, pelmorDevicesBenchmarkMicros (start));
        }

        void XNewDeviceHeartBeatReceived (juce::uint64 id, const juce::String& model, const juce::String& ip,
                                          const juce::String& gateway, const juce::String& mask, bool dhcp) override
        {
            const auto start = std::chrono::steady_clock::now();
            manager().XNewDeviceHeartBeatReceived (id, model, ip, gateway, mask, dhcp);
            record (newDevice, pelmorDevicesBenchmarkMicros (start));
        }

        void XUpdateDeviceIPConfigAfterFailed (juce::uint64 id, const juce::String& ip, const juce::String& gateway,
                                               const juce::String& mask, bool dhcp) override
        {
            manager().XUpdateDeviceIPConfigAfterFailed (id, ip, gateway, mask, dhcp);
        }

        void XDeviceLocalProgressUpdate (juce::uint64 id, bool started, bool finished, const juce::String& text, double progress) override
        {
            manager().XDeviceLocalProgressUpdate (id, started, finished, text, progress);
        }

        void XDevicePresetRecalled (juce::uint64 id) override          { manager().XDevicePresetRecalled (id); }
        void XDeviceNetlistRenewed (juce::uint64 id) override          { manager().XDeviceNetlistRenewed (id); }
        void XConfigReLoadReceived() override                          { manager().XConfigReLoadReceived(); }
        void XAndroidFirmwareLoadReceived() override                   { manager().XAndroidFirmwareLoadReceived(); }
        void XDeviceFlashActionReceived (bool on) override             { manager().XDeviceFlashActionReceived (on); }
        void XDeviceUDPTestResultReceived (juce::uint64 id) override   { manager().XDeviceUDPTestResultReceived (id); }
        void XDeviceCheckDSPAllowUpdate (juce::uint64 id) override     { manager().XDeviceCheckDSPAllowUpdate (id); }

        /** Forgets the times taken so far. */
        void clear()
        {
            const juce::ScopedLock sl (lock);
            classify.clear();
            onlineCount.clear();
            information.clear();
            quiet.clear();
            declined.clear();
            newDevice.clear();
        }

        /** Milliseconds the service threads spent in the manager's handlers of
            new devices and of device information together: the proxies made
            and refreshed, and the views told of them. */
        double discoveryHandlingMs()
        {
            const juce::ScopedLock sl (lock);
            double micros = 0;

            for (auto* series : { &newDevice, &information })
                for (auto m : *series)
                    micros += m;

            return micros / 1000.0;
        }

        /** Copies of the series, in microseconds: heartbeats handled in full
            (classification, online count), information refreshes, heartbeats
            taken quietly, and quiet takes declined (handled in full after). */
        void take (std::vector<double>& heartBeats, std::vector<double>& counts, std::vector<double>& infos,
                   std::vector<double>& quietTakes, std::vector<double>& declinedTakes)
        {
            const juce::ScopedLock sl (lock);
            heartBeats = classify;
            counts = onlineCount;
            infos = information;
            quietTakes = quiet;
            declinedTakes = declined;
        }

    private:
        static XPelmorDeviceProxyManager& manager()  { return *XPelmorDeviceProxyManager::XgetInstance(); }

        void record (std::vector<double>& series, double micros)
        {
            const juce::ScopedLock sl (lock);
            series.push_back (micros);
        }

        juce::CriticalSection lock;
        std::vector<double> classify, onlineCount, information, quiet, declined, newDevice;
    };

    /** Counts the devices the views were told of. */
    struct XCountingViews : public XPhysicalDeviceListener
    {
        void XdeviceAddedHandler (XProxyPhysicalDevice*) override       { ++added; }
        void XdeviceRemovedHandler (XProxyPhysicalDevice*) override {}
        void XdeviceDanteAddedHandler (XProxyPhysicalDevice*) override {}
        int added = 0;
    };

    /** The process-wide set-up: JUCE (this thread is the message thread), the
        shipped models, this station's identity and a data folder of its own. */
    struct XPelmorDevicesRig
    {
        XPelmorDevicesRig()
        {
            std::signal (SIGPIPE, SIG_IGN);
            inRig = XsendDevsimControl ("ping");

            auto* identity = new XPelmorDeviceID();
            XUtility::XconvertStringToMacAddress ("02-AA-00-00-00-01", identity->deviceMAC);
            juce::uint8 address[4] = { 198, 18, 0, 1 }, mask[4] = { 255, 255, 255, 0 };
            std::memcpy (identity->deviceSubnetMask, mask, 4);
            identity->XsetDeviceIP (address);
            identity->deviceModelName = "Console";
            identity->deviceName = "Design computer";
            XSystemSetting::C_Singleton.systemDevice.reset (identity);
            XSystemSetting::C_Singleton.dataFolder = folder.getFullPathName();
            XSystemSetting::C_Singleton.offlineTolerance = 3;

            XDefinitionLibraryManager::XloadLibraryResources (XDefinitionLibraryManager::C_libraryResources, 19);
            XPelmorProxyRegistration::XregisterClasses();
            XPelmorDeviceProxy::C_pelmorDeviceProxyMode = 1;
        }

        ~XPelmorDevicesRig()
        {
            folder.deleteRecursively();
        }

        /** The managers joined as at start-up, then the service started. */
        void start()
        {
            auto* physical = XPhysicalDeviceManager::XgetInstance();
            physical->XlistenToProxyManagers (true);
            physical->XgetAddedListeners().XaddListener (&views);
            views.added = 0;
            timed.clear();

            auto* service = XPelmorService::XgetInstance();
            service->deviceListeners.XaddListener (&timed);
            service->XstartClient();
            service->XstartService();
        }

        void stop()
        {
            auto* service = XPelmorService::XgetInstance();
            service->deviceListeners.XremoveAllListeners();
            service->XstopService();
            service->XstopClient();
            XPhysicalDeviceManager::XgetInstance()->XgetAddedListeners().XremoveListener (&views);
            XProxyShutdown::XdeleteManagers();
            XNetworkThreadCleanupManager::XgetInstance()->XwaitUntilIdle (30000);
        }

        /** The number of listed devices that are online. */
        static int online()
        {
            auto* physical = XPhysicalDeviceManager::XgetInstance();
            int count = 0;

            for (auto id : physical->XgetDeviceIds())
                if (auto* device = physical->XgetDevice (id))
                    count += device->XisDeviceOnline() ? 1 : 0;

            return count;
        }

        /** Runs the message loop until condition holds or the deadline passed. */
        static bool pumpUntil (const std::function<bool()>& condition, std::chrono::steady_clock::time_point deadline)
        {
            while (! condition())
            {
                if (std::chrono::steady_clock::now() > deadline)
                    return false;

                juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
            }

            return true;
        }

        /** Runs the message loop as the application's does, asleep until a
            message comes, for the given time: runDispatchLoopUntil looks for
            messages every millisecond and would be measured instead of the
            managers. */
        static void runAsTheApplicationUntil (std::chrono::steady_clock::time_point deadline)
        {
            // The timer's message ends the last wait; a timer that fires a
            // little early is set again for what is left.
            struct XDeadline : public juce::Timer
            {
                explicit XDeadline (std::chrono::steady_clock::time_point t) : at (t)  { timerCallback(); }

                void timerCallback() override
                {
                    const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (at - std::chrono::steady_clock::now()).count();

                    if (left < 0)
                        stopTimer();
                    else
                        startTimer ((int) left + 1);
                }

                const std::chrono::steady_clock::time_point at;
            } wake (deadline);

            while (std::chrono::steady_clock::now() < deadline)
                juce::dispatchNextMessageOnSystemQueue (false);
        }

        juce::ScopedJuceInitialiser_GUI juce;
        juce::File folder { juce::File::createTempFile ("pelmor-devices-bench") };
        XTimedPelmorListener timed;
        XCountingViews views;
        bool inRig = false;
        bool created = folder.createDirectory().wasOk();
    };

    std::unique_ptr<XPelmorDevicesRig> thePelmorDevicesRig;

    XPelmorDevicesRig& pelmorDevicesRig()  { return *thePelmorDevicesRig; }

    double pelmorDevicesPercentile (std::vector<double>& values, int percent)
    {
        if (values.empty())
            return 0;

        std::sort (values.begin(), values.end());
        return values[std::min (values.size() - 1, values.size() * (size_t) percent / 100)];
    }

    void BM_PelmorDevicesListedAndOnline (benchmark::State& state)
    {
        auto& r = pelmorDevicesRig();
        const int n = (int) state.range (0);

        if (! r.inRig)
        {
            state.SkipWithError ("needs the device rig (RunPelmorDevicesBenchmark.sh)");
            return;
        }

        double cpu = 0, handling = 0;
        int writes = 0;

        for (auto _ : state)
        {
            XsendDevsimControl ("pelmor reset");
            XsendDevsimControl ("pelmor knob all heartbeat off");

            for (int i = 0; i < n; ++i)
                XsendDevsimControl ("pelmor knob " + std::to_string (i) + " heartbeat normal");

            const auto cpuBefore = XgetProcessCPUSeconds();
            const auto wallBefore = std::chrono::steady_clock::now();
            r.start();

            const bool complete = XPelmorDevicesRig::pumpUntil ([&] { return r.views.added >= n && XPelmorDevicesRig::online() >= n; },
                                                                wallBefore + std::chrono::seconds (60));

            const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
            cpu += XgetProcessCPUSeconds() - cpuBefore;
            writes += XPhysicalDeviceManager::XgetInstance()->XgetDeviceListWrites();
            handling += r.timed.discoveryHandlingMs();
            state.SetIterationTime (wall.count());
            r.stop();

            if (! complete)
            {
                state.SkipWithError ("not every device was listed online within 60 s");
                return;
            }
        }

        state.counters["cpu_ms"] = benchmark::Counter (cpu * 1000.0, benchmark::Counter::kAvgIterations);
        state.counters["list_writes"] = benchmark::Counter (writes, benchmark::Counter::kAvgIterations);
        state.counters["handler_ms"] = benchmark::Counter (handling, benchmark::Counter::kAvgIterations);
        state.counters["devices"] = n;
    }

    void BM_PelmorHeartBeatHandlingAt1Hz (benchmark::State& state)
    {
        auto& r = pelmorDevicesRig();
        const int n = (int) state.range (0);
        const int seconds = (int) state.range (1);
        const int windows = (int) state.range (2);

        if (! r.inRig)
        {
            state.SkipWithError ("needs the device rig (RunPelmorDevicesBenchmark.sh)");
            return;
        }

        std::vector<double> heartBeats, counts, infos, quietTakes, declinedTakes;
        double cpuShare = 0, wallSeconds = 0, threadsStarted = 0;

        for (auto _ : state)
        {
            XsendDevsimControl ("pelmor reset");
            XsendDevsimControl ("pelmor knob all heartbeat normal");
            r.start();

            const bool online = XPelmorDevicesRig::pumpUntil ([&] { return XPelmorDevicesRig::online() >= n; },
                                                              std::chrono::steady_clock::now() + std::chrono::seconds (60));

            // The steady state only: every device known and online. Several
            // windows in a row: work that comes back less often than one
            // window (a pool's worker ending after a quiet spell and started
            // again for the next burst) shows in a later one.
            r.timed.clear();
            const auto wallBefore = std::chrono::steady_clock::now();
            std::vector<double> shares;

            for (int w = 0; w < windows; ++w)
            {
                const auto startedBefore = XThreadStartCounter::XgetStarted();
                const auto endedBefore = XThreadStartCounter::XgetEndedByName();
                const auto cpuBefore = XgetProcessCPUSeconds();
                const auto windowBefore = std::chrono::steady_clock::now();
                XPelmorDevicesRig::runAsTheApplicationUntil (windowBefore + std::chrono::seconds (seconds));
                const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - windowBefore;
                shares.push_back ((XgetProcessCPUSeconds() - cpuBefore) / wall.count());
                const auto started = XThreadStartCounter::XgetStarted() - startedBefore;
                threadsStarted += (double) started;
                std::fprintf (stderr, "window %d: %.2f %% of a core, %ld threads started\n", w + 1, shares.back() * 100.0, started);

                for (const auto& [name, count] : XThreadStartCounter::XgetEndedByName())
                {
                    const auto before = endedBefore.find (name);
                    const long ended = count - (before != endedBefore.end() ? before->second : 0);

                    if (ended > 0)
                        std::fprintf (stderr, "  ended in the window: %ld x \"%s\"\n", ended, name.c_str());
                }
            }

            const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
            std::sort (shares.begin(), shares.end());
            cpuShare = shares[shares.size() / 2];
            wallSeconds = wall.count();
            state.SetIterationTime (wall.count());
            r.timed.take (heartBeats, counts, infos, quietTakes, declinedTakes);
            r.stop();

            if (! online)
            {
                state.SkipWithError ("not every device came online within 60 s");
                return;
            }
        }

        std::vector<double> perHeartBeat;

        for (size_t i = 0; i < std::min (heartBeats.size(), counts.size()); ++i)
            perHeartBeat.push_back (heartBeats[i] + counts[i]);

        perHeartBeat.insert (perHeartBeat.end(), quietTakes.begin(), quietTakes.end());

        state.counters["heartbeats"] = (double) (heartBeats.size() + quietTakes.size());
        state.counters["quiet"] = (double) quietTakes.size();
        state.counters["classify_p99_us"] = pelmorDevicesPercentile (heartBeats, 99);
        state.counters["count_p99_us"] = pelmorDevicesPercentile (counts, 99);
        state.counters["p50_us"] = pelmorDevicesPercentile (perHeartBeat, 50);
        state.counters["p99_us"] = pelmorDevicesPercentile (perHeartBeat, 99);
        state.counters["max_us"] = perHeartBeat.empty() ? 0 : *std::max_element (perHeartBeat.begin(), perHeartBeat.end());
        state.counters["refreshes"] = (double) infos.size();
        state.counters["refresh_p99_us"] = pelmorDevicesPercentile (infos, 99);
        state.counters["cpu_percent"] = cpuShare * 100.0;                // the median window's; goal under 2
        state.counters["threads_started"] = threadsStarted;   // in all windows; goal 0: nothing is started while idle
        state.counters["windows"] = windows;

        // The managers' own handling of the heartbeats as a share of a core,
        // beside the process's: the rest is the connections' keep-alives, the
        // port and timer threads and, in the rig, the simulated devices'
        // receiving of what this process sends, which the kernel charges to it.
        double handling = 0;

        for (auto micros : perHeartBeat)
            handling += micros;

        state.counters["handling_percent"] = wallSeconds > 0 ? handling * 1.0e-6 / wallSeconds * 100.0 : 0.0;
    }

    void BM_DeviceListRestore (benchmark::State& state)
    {
        auto& r = pelmorDevicesRig();
        const int n = (int) state.range (0);
        const auto list = r.folder.getChildFile (XPhysicalDeviceManager::C_deviceListFileName);

        juce::MemoryOutputStream text;
        text << "<KAVREL>\n<DEVICES>";

        for (int i = 0; i < n; ++i)
        {
            XPelmorDeviceID identity;
            identity.deviceID = 0x024B56100000ull + (juce::uint64) i;
            identity.deviceName = "Brask " + juce::String (i);
            identity.deviceModelName = "PELMOR_BRASK";

            for (int b = 0; b < 6; ++b)
                identity.deviceMAC[b] = (juce::uint8) (identity.deviceID >> (8 * (5 - b)));

            const juce::uint8 address[4] = { 198, 18, (juce::uint8) (1 + i / 250), (juce::uint8) (1 + i % 250) };
            identity.XsetDeviceIP (address);
            identity.XupdateDeviceIDXML (text);
        }

        text << "\n</DEVICES>\n</KAVREL>\n";
        int writes = 0, devices = 0;

        for (auto _ : state)
        {
            list.replaceWithData (text.getData(), text.getDataSize());

            const auto before = std::chrono::steady_clock::now();
            XNetworkStartup::XconnectDeviceManagers();
            XNetworkStartup::XrestoreDevices();
            const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - before;
            state.SetIterationTime (wall.count());

            auto* physical = XPhysicalDeviceManager::XgetInstance();
            writes = physical->XgetDeviceListWrites();
            devices = physical->XgetNumDevices();

            // The console's shut-down: the services leave their managers first.
            XPelmorDevicesRig::pumpUntil ([] { return false; }, std::chrono::steady_clock::now() + std::chrono::milliseconds (50));
            XNetworkStartup::XstopNetworkServices();
            XDanteBase::XdeleteInstance();
            XProxyShutdown::XdeleteManagers();
        }

        state.counters["devices"] = devices;
        state.counters["list_writes"] = writes;
        state.counters["file_kb"] = (double) text.getDataSize() / 1024.0;
    }
}

BENCHMARK (BM_PelmorDevicesListedAndOnline)->Arg (200)->Iterations (3)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PelmorHeartBeatHandlingAt1Hz)->Args ({ 200, 30, 3 })->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DeviceListRestore)->Arg (500)->Iterations (5)->UseManualTime()->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    thePelmorDevicesRig = std::make_unique<XPelmorDevicesRig>();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    XNetworkTimerManager::XdeleteInstance();
    XNetworkThreadCleanupManager::XdeleteInstance();
    XDefinitionLibraryManager::XcleanupLibraries();
    thePelmorDevicesRig.reset();
    return 0;
}
