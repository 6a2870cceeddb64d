// Discovery of the older line's devices by the Ostrevin service in the device
// rig: 200 devsim devices of the Ostrevin family in the rig's other namespace
// answer the service's discovery broadcast (command 14) with their device
// information; measured is the time and the whole process's CPU from the
// request until the device listener has heard N of them (at most 5 s; answers
// the UDP server's processor pool cannot take at once are dropped there, and
// "heard" counts what came through). Run
// build/<dir>/benchmarks/RunOstrevinDiscoveryBenchmark.sh.

#include <base/identities/XOstrevinDeviceID.h>
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>
#include <network/ostrevin/XOstrevinService.h>

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <sys/resource.h>

namespace
{
    double ostrevinDiscoveryBenchmarkProcessCPUSeconds()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return (double) usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + (double) usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    }

    /** Counts the devices the service brings in. */
    class XCountingListener : public XOstrevinDeviceServiceListener
    {
    public:
        /** Distinct devices: the request goes out twice when no interface is
            selected, and every device answers each copy. */
        void XDeviceInfoReceived (juce::uint64 id, XDeviceID*, bool) override
        {
            const juce::ScopedLock sl (lock);

            if (devices.insert (id).second)
                ++heard;
        }

        void reset()
        {
            const juce::ScopedLock sl (lock);
            devices.clear();
            heard = 0;
        }

        void XDeviceHeartBeatReceived (juce::uint64, unsigned short) override {}
        void XDeviceLocalProgressUpdate (juce::uint64, bool, bool, const juce::String&, double) override {}
        void XDevicePresetRecalled (juce::uint64) override {}
        void XDeviceNetlistRenewed (juce::uint64) override {}
        void XConfigReLoadReceived() override {}
        void XAndroidFirmwareLoadReceived() override {}
        void XDeviceFlashActionReceived (bool) override {}
        void XDeviceUDPTestResultReceived (juce::uint64) override {}

        std::atomic<int> heard { 0 };
        juce::CriticalSection lock;
        std::set<juce::uint64> devices;
    };

    void BM_OstrevinDiscovery (benchmark::State& state)
    {
        if (std::getenv ("KAVREL_DEVSIM_CONTROL") == nullptr)
        {
            state.SkipWithError ("runs only in the device rig (RunOstrevinDiscoveryBenchmark.sh)");
            return;
        }

        const int n = (int) state.range (0);

        auto* service = XOstrevinService::XgetInstance();
        juce::Array<int> unbound;
        service->XstartService (unbound);
        XCountingListener listener;
        service->deviceListeners.XaddListener (&listener);

        double cpu = 0, heard = 0;
        int incomplete = 0;

        for (auto _ : state)
        {
            listener.reset();
            const auto cpuBefore = ostrevinDiscoveryBenchmarkProcessCPUSeconds();
            const auto before = std::chrono::steady_clock::now();

            XOstrevinService::XsendDeviceInfoRequest();
            const auto limit = before + std::chrono::seconds (5);

            while (listener.heard.load() < n && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for (std::chrono::microseconds (200));

            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - before;
            state.SetIterationTime (took.count());
            cpu += ostrevinDiscoveryBenchmarkProcessCPUSeconds() - cpuBefore;

            const int got = listener.heard.load();
            heard += got;

            if (got < n)
                ++incomplete;

            // The stragglers of this round land before the next one starts.
            std::this_thread::sleep_for (std::chrono::milliseconds (300));
        }

        service->deviceListeners.XremoveListener (&listener);
        XOstrevinService::XstopService();
        XOstrevinService::XstopClients();

        state.counters["cpu_ms"] = benchmark::Counter (cpu * 1000.0, benchmark::Counter::kAvgIterations);
        state.counters["heard"] = benchmark::Counter (heard, benchmark::Counter::kAvgIterations);
        state.counters["incomplete_runs"] = incomplete;
        state.counters["unbound_ports"] = unbound.size();
        state.SetItemsProcessed ((int64_t) state.iterations() * n);
    }
}

BENCHMARK (BM_OstrevinDiscovery)->Arg (50)->Arg (200)->Iterations (20)->UseManualTime()->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        XNetworkTimerManager::XdeleteInstance();
        XNetworkThreadCleanupManager::XdeleteInstance();
    }

    return 0;
}
