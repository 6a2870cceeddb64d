// The DSP proxy manager under load: device value updates from four service
// threads into 30 devices of 4094 proxies each (p50 and p99 of one update),
// the clean-up of half of those proxies in one tick, and 50 generic proxies
// written at 60 Hz through the pool (user values taken and device writes per
// second, and the most pool threads alive at once).

#include <base/parameters/XDSPGenericParameterID.h>
#include <proxy/dsp/XDSPProxy.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/core/XProxyProcessorPool.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
    constexpr int xDSPProxyBenchDevices = 30;
    constexpr int xDSPProxyBenchProxies = 4094;

    /** 30 devices x 4094 generic parameters, keyed by a four-byte number. */
    struct XDSPProxyBenchField
    {
        XDSPProxyBenchField()
        {
            for (int d = 0; d < xDSPProxyBenchDevices; ++d)
            {
                for (int p = 0; p < xDSPProxyBenchProxies; ++p)
                {
                    auto parameter = std::make_unique<XDSPGenericParameterID>();
                    parameter->ipAddress = "10.1." + juce::String (d / 200) + "." + juce::String (1 + d % 200);
                    const juce::uint32 key = (juce::uint32) p;
                    parameter->XaddKeyAttr (reinterpret_cast<const unsigned char*> (&key), 4);
                    parameter->XregenerateProxyKey();
                    parameters.push_back (std::move (parameter));
                }
            }

            auto* manager = XDSPProxyManager::XgetInstance();

            for (auto& parameter : parameters)
            {
                auto* proxy = manager->XgetDSPProxyObject ((juce::int64) parameter->XgetDevicePhysicalID(), parameter.get());
                proxy->XpreppareProxyObjectForAsyncProcessing();
                proxies.push_back (proxy);
            }
        }

        ~XDSPProxyBenchField()
        {
            XProxyProcessorPool::XdeleteInstance();
            XDSPProxyManager::XdeleteInstance();
        }

        std::vector<std::unique_ptr<XDSPGenericParameterID>> parameters;
        std::vector<XDSPProxy*> proxies;
    };

    double xDSPProxyBenchPercentile (std::vector<double>& samples, double fraction)
    {
        if (samples.empty())
            return 0.0;

        const auto index = (size_t) juce::jlimit (0.0, (double) samples.size() - 1, fraction * (double) (samples.size() - 1));
        std::nth_element (samples.begin(), samples.begin() + (std::ptrdiff_t) index, samples.end());
        return samples[index];
    }
}

//==============================================================================
static void XDSPProxyManagerValueUpdate (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI messageManager;
    XDSPProxyBenchField field;
    auto* manager = XDSPProxyManager::XgetInstance();
    std::vector<double> samples;

    for (auto _ : state)
    {
        std::vector<std::vector<double>> perThread (4);
        std::vector<std::thread> threads;

        for (int t = 0; t < 4; ++t)
        {
            threads.emplace_back ([&, t]
            {
                auto& mine = perThread[(size_t) t];
                mine.reserve (field.parameters.size() / 4 + 1);

                for (size_t i = (size_t) t; i < field.parameters.size(); i += 4)
                {
                    juce::var value ((int) (i & 0xffff) + (int) state.iterations());
                    const auto start = juce::Time::getHighResolutionTicks();
                    manager->XDSPGenericDataUpdated (field.parameters[i].get(), value, false);
                    mine.push_back (juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1.0e6);
                }
            });
        }

        for (auto& thread : threads)
            thread.join();

        for (auto& mine : perThread)
            samples.insert (samples.end(), mine.begin(), mine.end());
    }

    // Change messages posted meanwhile are not delivered: no message loop runs.
    state.counters["p50_us"] = xDSPProxyBenchPercentile (samples, 0.50);
    state.counters["p99_us"] = xDSPProxyBenchPercentile (samples, 0.99);
    state.counters["updates"] = (double) samples.size();
}
BENCHMARK (XDSPProxyManagerValueUpdate)->Unit (benchmark::kMillisecond)->Iterations (3);

static void XDSPProxyManagerCleanUpHalf (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI messageManager;

    for (auto _ : state)
    {
        state.PauseTiming();
        auto field = std::make_unique<XDSPProxyBenchField>();

        for (size_t i = 0; i < field->proxies.size(); i += 2)
            field->proxies[i]->XfinishProxyObjectForAsyncProcessing();

        state.ResumeTiming();
        XDSPProxyManager::XgetInstance()->XtimerCallback();
        state.PauseTiming();

        // The deletions the tick handed on, message by message: what the
        // message thread still spends, in slices between other messages.
        auto* manager = XDSPProxyManager::XgetInstance();
        state.counters["left"] = (double) manager->XgetNumProxies();
        const auto start = juce::Time::getMillisecondCounterHiRes();

        while (manager->XgetNumRetiredProxies() > 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        state.counters["deferred_delete_ms"] = juce::Time::getMillisecondCounterHiRes() - start;
        field.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (XDSPProxyManagerCleanUpHalf)->Unit (benchmark::kMillisecond)->Iterations (3);

//==============================================================================
namespace
{
    /** A generic proxy whose write is counted rather than sent: the pacing,
        the hand-off and the settling wait are the real ones. */
    class XDSPProxyBenchCountingProxy : public XDSPProxy
    {
    public:
        XDeviceID* XgetDeviceIDCache() override   { return nullptr; }
        void XclearDeviceIDCache() override       {}

        static std::atomic<int> C_writes;

    protected:
        bool xDSPWrite() override
        {
            xpaceWrite();
            juce::var taken;

            if (! xtakeQueuedValue (taken))
                return true;

            ++C_writes;
            xwriteSucceeded();
            return true;
        }

        bool xDSPRead() override  { return true; }
    };

    std::atomic<int> XDSPProxyBenchCountingProxy::C_writes { 0 };
}

static void XDSPProxyFiftyAtSixtyHertz (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI messageManager;
    std::vector<std::unique_ptr<XDSPProxyBenchCountingProxy>> proxies;

    for (int i = 0; i < 50; ++i)
    {
        proxies.push_back (std::make_unique<XDSPProxyBenchCountingProxy>());
        proxies.back()->XobjectInitialize();
    }

    for (auto _ : state)
    {
        XDSPProxyBenchCountingProxy::C_writes = 0;
        int taken = 0;
        const auto start = juce::Time::getMillisecondCounterHiRes();

        // Three seconds of a control dragged on each of 50 devices, each
        // frame due at its own time so that late frames do not slow the rate.
        for (int frame = 0; frame < 180; ++frame)
        {
            const auto due = start + frame * 1000.0 / 60.0;

            while (juce::Time::getMillisecondCounterHiRes() < due)
                juce::Thread::sleep (1);

            for (auto& proxy : proxies)
            {
                juce::var value (frame);

                if (proxy->XupdateNetwork (value, false))
                    ++taken;
            }
        }

        const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        // What the controls hand over and the proxies accept, and what the
        // pacing lets through to the devices: two different rates.
        state.counters["user_values_per_s"] = taken / seconds;
        state.counters["device_writes_per_s"] = XDSPProxyBenchCountingProxy::C_writes.load() / seconds;
        state.counters["peak_pool_threads"] = (double) XProxyProcessorPool::XgetInstance()->XgetPeakWorkers();
    }

    XProxyProcessorPool::XdeleteInstance();
    proxies.clear();
}
BENCHMARK (XDSPProxyFiftyAtSixtyHertz)->Unit (benchmark::kMillisecond)->Iterations (1);

BENCHMARK_MAIN();
