// The Dante device layer on its thread against 64 simulated Dante devices of
// 64 transmit and 64 receive channels on 127.0.0.1 (found through the
// in-memory DNS-SD service, status relayed by the stand-in for the local
// Dante services): the time until every record is complete (identity, format,
// clocking, statistics and every channel name read), the Dante thread's CPU
// time, the peak descriptors and threads of the process, and the longest
// wait of the posting thread while 64 subscriptions are posted to the Dante
// thread.

#include "../tests/dantelayer/XDanteLayerRig.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fstream>
#include <sstream>

namespace
{
    int xDanteLayerBenchCount (const char* folder)
    {
        int n = 0;

        if (DIR* d = opendir (folder))
        {
            while (readdir (d) != nullptr)
                ++n;

            closedir (d);
        }

        return n - 2;
    }

    /** CPU seconds of the thread named "Dante Processi" (the kernel keeps 15
        characters of the name). */
    double xDanteLayerBenchThreadCpu()
    {
        const double tick = (double) sysconf (_SC_CLK_TCK);

        if (DIR* d = opendir ("/proc/self/task"))
        {
            while (auto* entry = readdir (d))
            {
                const std::string task = entry->d_name;
                std::ifstream comm ("/proc/self/task/" + task + "/comm");
                std::string name;
                std::getline (comm, name);

                if (name.rfind ("Dante Process", 0) != 0)
                    continue;

                std::ifstream stat ("/proc/self/task/" + task + "/stat");
                std::string line;
                std::getline (stat, line);
                std::istringstream fields (line.substr (line.rfind (')') + 2));
                std::string skip;
                long user = 0, system = 0;

                for (int i = 0; i < 11; ++i)
                    fields >> skip;

                fields >> user >> system;
                closedir (d);
                return (double) (user + system) / tick;
            }

            closedir (d);
        }

        return 0;
    }

    void BM_DanteLayerSixtyFourDevices (benchmark::State& state)
    {
        constexpr int devices = 64, channels = 64;

        for (auto _ : state)
        {
            XDanteLayerRig rig;
            rig.addDevices (devices, channels, true);

            if (! rig.startStandIn())
            {
                state.SkipWithError ("no stand-in");
                return;
            }

            const auto start = std::chrono::steady_clock::now();
            rig.startLayer();
            int peakFds = 0, peakThreads = 0;
            auto sample = [&]
            {
                peakFds = std::max (peakFds, xDanteLayerBenchCount ("/proc/self/fd"));
                peakThreads = std::max (peakThreads, xDanteLayerBenchCount ("/proc/self/task"));
            };

            rig.waitFor ([&] { sample(); return rig.records() == devices; }, 60);

            for (int i = 1; i <= devices; ++i)
                rig.sendStatus (i);

            const bool complete = rig.waitFor ([&]
            {
                sample();
                return rig.recorder.count ("rxname ") >= devices * channels && rig.recorder.count ("txname ") >= devices * channels
                    && rig.recorder.count ("ifstat ") >= devices && rig.recorder.count ("clocking ") >= devices
                    && rig.recorder.count ("online ") >= devices;
            }, 300);

            const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

            // 64 subscriptions posted from this thread, as the message thread
            // would: how long each post holds the poster.
            double longestPostMs = 0;

            for (int i = 1; i <= devices; ++i)
            {
                const auto before = std::chrono::steady_clock::now();
                const auto rx = XDanteLayerRig::deviceName (i), tx = XDanteLayerRig::deviceName (i % devices + 1);
                XDanteBase::XgetInstance()->XpostCommand ([rx, tx]
                {
                    if (auto* r = XDanteProcessDeviceList::XgetInstance()->XfindByName (rx))
                        XDanteRouteProcessor::XgetInstance()->XsubscribeReceiveChannel (*r, 0, r->numTx > 0 ? "01" : "", tx);
                });
                longestPostMs = std::max (longestPostMs, std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - before).count());
            }

            sample();
            state.counters["complete"] = complete ? 1 : 0;
            state.counters["seconds_to_complete"] = seconds;
            state.counters["dante_thread_cpu_s"] = xDanteLayerBenchThreadCpu();
            state.counters["peak_fds"] = peakFds;
            state.counters["peak_threads"] = peakThreads;
            state.counters["longest_post_ms"] = longestPostMs;

            const auto stopMs = rig.stopLayer();
            state.counters["shutdown_ms"] = (double) stopMs;
        }
    }
}

BENCHMARK (BM_DanteLayerSixtyFourDevices)->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
