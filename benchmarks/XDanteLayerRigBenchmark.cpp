// The Dante device layer on its thread against 64 simulated Dante devices of
// 64 transmit and 64 receive channels on 127.0.0.1 (found through the
// in-memory DNS-SD service, status relayed by the stand-in for the local
// Dante services): the time until every record is complete (identity, format,
// clocking, statistics and every channel name read; counts of what arrived
// when it is not), the Dante thread's CPU
// time, the peak descriptors and threads of the process, and the longest
// wait of the posting thread while 64 subscriptions are posted to the Dante
// thread.

#include "../tests/proxy/dante/XDanteLayerRig.h"
#include "XDanteBenchRegistration.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/resource.h>
#include <thread>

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

    void BM_DanteLayerSixtyFourDevices (benchmark::State& state)
    {
        constexpr int devices = 64, channels = 64;

        for (auto _ : state)
        {
            XDanteBenchRegistration registration;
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

            // Looked for meanwhile, so the layer logs its debug lines no
            // longer than until its registration.
            rig.waitFor ([&] { sample(); registration.XisRegistered(); return rig.records() == devices; }, 60);
            const double recordsSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            double namesSeconds = 0;

            // Looked for often: this wait is inside the time taken.
            const auto registrationEnd = std::chrono::steady_clock::now() + std::chrono::seconds (20);

            while (! registration.XisRegistered() && std::chrono::steady_clock::now() < registrationEnd)
                juce::Thread::sleep (1);

            if (! registration.XisRegistered())
            {
                state.SkipWithError ("the layer did not register for remote statuses");
                return;
            }

            // Devices send their status spread out over about a second, not
            // all in one burst that would overrun the client socket's buffer,
            // while the layer reads their channels: the two go on side by
            // side, as at a site.
            std::thread status ([&rig]
            {
                for (int i = 1; i <= devices; ++i)
                {
                    rig.sendStatus (i);
                    juce::Thread::sleep (15);
                }
            });

            const bool complete = rig.waitFor ([&]
            {
                sample();
                const bool names = rig.recorder.count ("rxname ") >= devices * channels && rig.recorder.count ("txname ") >= devices * channels;

                if (names && namesSeconds == 0)
                    namesSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

                return names && rig.recorder.count ("ifstat ") >= devices && rig.recorder.count ("clocking ") >= devices
                    && rig.recorder.count ("online ") >= devices;
            }, 240);

            const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            status.join();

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
            state.counters["seconds_to_records"] = recordsSeconds;
            state.counters["seconds_to_channel_names"] = namesSeconds;
            double danteCpu = 0;
            rig.onDante ([&]
            {
                rusage usage {};
                getrusage (RUSAGE_THREAD, &usage);
                danteCpu = (double) usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6
                         + (double) usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
            });
            state.counters["dante_thread_cpu_s"] = danteCpu;
            state.counters["records"] = rig.records();
            state.counters["online"] = rig.recorder.count ("online ");
            state.counters["rx_names"] = rig.recorder.count ("rxname ");
            state.counters["tx_names"] = rig.recorder.count ("txname ");
            state.counters["identities"] = rig.recorder.count ("identity ");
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
