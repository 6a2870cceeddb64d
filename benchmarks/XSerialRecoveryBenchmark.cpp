// A 32 MiB wall-plate image with 10 % of its blocks holding data through the
// USB recovery's wall-plate procedure, against devsim's boot loader on a
// pseudo-terminal at a 1 ms console poll: wall time, the process's CPU time
// (the simulated boot loader's thread included, so an upper bound) and the
// dialogue thread's own CPU time. Goal: CPU under 10 % of the wall time.

#include <proxy/pelmor/XPelmorDeviceProxy.h>
#include <proxy/pelmor/XPelmorRecoveryFrames.h>
#include <base/identities/XPelmorDeviceID.h>
#include <serial/XDevsimPelmorBootLoader.h>

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <sys/resource.h>
#include <time.h>

#include <thread>

namespace
{
    double xSerialBenchProcessCPU()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return (double) usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + (double) usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    }

    double xSerialBenchThreadCPU()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec + t.tv_nsec / 1e9;
    }

    void XSerialRecoveryWallPlate (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI gui;
        std::vector<juce::uint8> image (XPelmorRecoveryFrames::C_flashImageSize, 0xFF);
        const auto block = XPelmorRecoveryFrames::C_wallPlateBlockSize;

        for (size_t b = 0; b < image.size() / block; b += 10)
            for (size_t i = 0; i < block; ++i)
                image[b * block + i] = (juce::uint8) (b + i * 3);

        for (auto _ : state)
        {
            XDevsimPelmorBootLoader loader;
            XDevsimPelmorBootLoader::Options o;
            o.procedure = XDevsimPelmorBootLoader::Procedure::wallPlate;
            loader.start (o);

            XPelmorDeviceProxy proxy (new XPelmorDeviceID());
            proxy.XsetSerialPollPauseMs (1);

            bool ok = false;
            double dialogueCPU = 0;
            const double cpu0 = xSerialBenchProcessCPU();
            const auto t0 = std::chrono::steady_clock::now();

            std::thread runner ([&]
            {
                const double c0 = xSerialBenchThreadCPU();
                ok = proxy.xprocessQuiloUSBFirmwareUpgrade (loader.path(), image.data(), (unsigned) image.size(), false, false);
                dialogueCPU = xSerialBenchThreadCPU() - c0;
            });

            runner.join();
            const double wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - t0).count();
            const double cpu = xSerialBenchProcessCPU() - cpu0;
            loader.stop();

            if (! ok)
                state.SkipWithError ("the procedure failed");

            state.SetIterationTime (wall);
            state.counters["wall_s"] = wall;
            state.counters["process_cpu_s"] = cpu;
            state.counters["process_cpu_pct"] = 100.0 * cpu / wall;
            state.counters["dialogue_cpu_s"] = dialogueCPU;
            state.counters["blocks_erased"] = loader.erasedBlocks();
        }
    }
}

BENCHMARK (XSerialRecoveryWallPlate)->UseManualTime()->Iterations (1)->Unit (benchmark::kSecond);

BENCHMARK_MAIN();
