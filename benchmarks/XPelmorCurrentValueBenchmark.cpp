// The current values of a Pelmor processor reaching its DSP proxies: a 1 MiB
// blob of "target:value" pairs (2,000 distinct parameters, each met about
// twenty times) applied by the device proxy.
//
// XPelmorCurrentValuesCold: the first read after the device came online, which
// makes (and holds) the 2,000 DSP proxies as it goes.
// XPelmorCurrentValuesWarm: a periodic read, the proxies in place, every value
// changed since the last read.
//
// Each reports the allocations made through operator new per run.

#include "XCountingAllocator.h"

#include <base/identities/XPelmorDeviceID.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/pelmor/XPelmorDSPDeviceProxy.h>

#include <benchmark/benchmark.h>

#include <memory>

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

    std::size_t allocations = 0;
    int round = 0;

    for (auto _ : state)
    {
        const auto& blob = blobs[++round % 2];
        const auto before = XCountingAllocator::XgetAllocationCount();
        benchmark::DoNotOptimize (xPelmorCurrentValueBenchApply (*proxy, blob));
        allocations += XCountingAllocator::XgetAllocationCount() - before;
    }

    state.counters["allocations"] = (double) allocations / (double) state.iterations();
    state.counters["proxies"] = (double) proxy->XgetNumHeldDSPProxies();

    proxy.reset();
    XDSPProxyManager::XdeleteInstance();
}

BENCHMARK (XPelmorCurrentValuesCold)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (XPelmorCurrentValuesWarm)->Unit (benchmark::kMillisecond)->Iterations (20);
