// The current values of a Pelmor processor reaching its DSP proxies: a 1 MiB
// blob of "target:value" pairs (2,000 distinct parameters, each met about
// twenty times) applied by the device proxy.
//
// XPelmorCurrentValuesCold: the first read after the device came online, which
// makes (and holds) the 2,000 DSP proxies as it goes.
// XPelmorCurrentValuesWarm: a periodic read, the proxies in place, every value
// changed since the last read. Its anchor, timed in the same run before the
// reads: the same pairs split by memchr and stored by the standard library (a
// std::unordered_map of the target's bytes to a long from std::strtol), the
// least a program could do with them (anchor_ms, and the read's ratio to it).
//
// Each reports the allocations made through operator new per run.

#include "XCountingAllocator.h"

#include <base/identities/XPelmorDeviceID.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/pelmor/XPelmorDSPDeviceProxy.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace
{
    constexpr int xPelmorCurrentValueBenchParameters = 2000;
    constexpr juce::uint64 xPelmorCurrentValueBenchDevice = 0x024B56000001ull;

    /** About 1 MiB of pairs, ended by a carriage return; round shifts every value. */
    juce::MemoryBlock xPelmorCurrentValueBenchBlob (int round)
    {
        juce::MemoryOutputStream out;

        for (int i = 0; out.getDataSize() < 1048576 - 64; ++i)
        {
            const int p = i % xPelmorCurrentValueBenchParameters;
            out << "/DSP/Gain/" << (1 + p / 2) << "/" << (1 + p % 2) << "/0/0/1:" << ((i + round) % 181 - 90) << ";";
        }

        out << "\r";
        return out.getMemoryBlock();
    }

    std::unique_ptr<XPelmorDSPDeviceProxy> xPelmorCurrentValueBenchProxy()
    {
        auto* identity = new XPelmorDeviceID();
        identity->deviceID = xPelmorCurrentValueBenchDevice;
        return std::make_unique<XPelmorDSPDeviceProxy> (identity);
    }

    /** The anchor's pass: every pair's value parsed and stored under its target. */
    size_t xPelmorCurrentValueBenchAnchor (const juce::MemoryBlock& blob, std::unordered_map<std::string_view, long>& values)
    {
        const auto* p = static_cast<const char*> (blob.getData());
        const auto* end = p + blob.getSize();
        char text[32];

        while (p < end && *p == '/')
        {
            const auto* colon = static_cast<const char*> (std::memchr (p, ':', (size_t) (end - p)));

            if (colon == nullptr)
                break;

            const auto* close = colon + 1;

            while (close < end && *close != ';' && *close != '\r')
                ++close;

            const auto length = juce::jmin ((size_t) (close - colon - 1), sizeof (text) - 1);
            std::memcpy (text, colon + 1, length);
            text[length] = 0;
            values[std::string_view (p, (size_t) (colon - p))] = std::strtol (text, nullptr, 10);

            if (close >= end || *close == '\r')
                break;

            p = close + 1;
        }

        return values.size();
    }

    bool xPelmorCurrentValueBenchApply (XPelmorDSPDeviceProxy& proxy, const juce::MemoryBlock& blob)
    {
        return proxy.xapplyDeviceCurrentValueToDSPProxy (static_cast<const juce::uint8*> (blob.getData()), (juce::uint32) blob.getSize());
    }
}

static void XPelmorCurrentValuesCold (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI messageManager;
    const auto blob = xPelmorCurrentValueBenchBlob (0);
    std::size_t allocations = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        auto proxy = xPelmorCurrentValueBenchProxy();
        state.ResumeTiming();

        const auto before = XCountingAllocator::XgetAllocationCount();
        benchmark::DoNotOptimize (xPelmorCurrentValueBenchApply (*proxy, blob));
        allocations += XCountingAllocator::XgetAllocationCount() - before;

        state.PauseTiming();

        if (proxy->XgetNumHeldDSPProxies() != xPelmorCurrentValueBenchParameters)
            state.SkipWithError ("not every parameter got its DSP proxy");

        proxy.reset();
        XDSPProxyManager::XdeleteInstance();
        state.ResumeTiming();
    }

    state.counters["allocations"] = (double) allocations / (double) state.iterations();
    state.counters["bytes"] = (double) blob.getSize();
}

static void XPelmorCurrentValuesWarm (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI messageManager;
    const juce::MemoryBlock blobs[] = { xPelmorCurrentValueBenchBlob (1), xPelmorCurrentValueBenchBlob (2) };
    auto proxy = xPelmorCurrentValueBenchProxy();
    xPelmorCurrentValueBenchApply (*proxy, blobs[0]);

    // The anchor's keys point into the first blob, which lives as long as the
    // map. Its passes (as many as the reads) run first, and one read after
    // them, so that the timed reads find the caches as one read leaves them.
    std::unordered_map<std::string_view, long> anchorValues;
    xPelmorCurrentValueBenchAnchor (blobs[0], anchorValues);
    double anchorSeconds = 0;
    const auto anchorRuns = state.max_iterations;

    for (benchmark::IterationCount i = 0; i < anchorRuns; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize (xPelmorCurrentValueBenchAnchor (blobs[(i + 1) % 2], anchorValues));
        anchorSeconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    xPelmorCurrentValueBenchApply (*proxy, blobs[0]);

    std::size_t allocations = 0;
    double readSeconds = 0;
    int round = 0;

    for (auto _ : state)
    {
        const auto& blob = blobs[++round % 2];
        const auto before = XCountingAllocator::XgetAllocationCount();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize (xPelmorCurrentValueBenchApply (*proxy, blob));
        readSeconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        allocations += XCountingAllocator::XgetAllocationCount() - before;
    }

    state.counters["allocations"] = (double) allocations / (double) state.iterations();
    state.counters["proxies"] = (double) proxy->XgetNumHeldDSPProxies();
    state.counters["anchor_ms"] = 1000.0 * anchorSeconds / (double) anchorRuns;
    state.counters["x_anchor"] = anchorSeconds > 0 ? (readSeconds / (double) state.iterations()) / (anchorSeconds / (double) anchorRuns) : 0.0;

    proxy.reset();
    XDSPProxyManager::XdeleteInstance();
}

BENCHMARK (XPelmorCurrentValuesCold)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (XPelmorCurrentValuesWarm)->Unit (benchmark::kMillisecond)->Iterations (20);
