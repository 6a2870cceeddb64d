// Copying one module preset into another (a stored preset recalled into the
// current values, the current values stored into a slot): the time per copy
// of a preset of 1024 and 4096 values.
//
// BM_CopyPresetOverOtherKeys: the target alternates between two sources whose
// keys interleave, so every copy drops each key the target held and adds each
// key it lacked, the most work a copy can have; half the keys of a real recall
// match, which is cheaper.
// BM_CopyPresetOverSameKeys: the target holds the source's keys, so the copy
// only writes values.

#include <model/dsp/XModulePreset.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
    /** A preset of count values, keys first + 2 x n spread over module type,
        channel, aux and parameter as a large matrix module's are. */
    std::unique_ptr<XModulePreset> makeBenchPreset (int count, juce::uint32 first)
    {
        auto preset = std::make_unique<XModulePreset>();
        preset->XobjectInitialize();

        for (int i = 0; i < count; ++i)
        {
            const auto n = first + 2u * (juce::uint32) i;
            const auto key = XModuleValue::XmakeKey (12, (juce::uint8) (n >> 8), (juce::uint8) (n >> 4 & 0x0F), (juce::uint8) n);
            preset->XsetValue (key, (int) i - 600);
        }

        return preset;
    }

    void BM_CopyPresetOverOtherKeys (benchmark::State& state)
    {
        const auto count = (int) state.range (0);
        const auto even = makeBenchPreset (count, 0), odd = makeBenchPreset (count, 1);
        auto target = makeBenchPreset (count, 0);

        for (auto _ : state)
        {
            target->XcopyPreset (odd.get());
            target->XcopyPreset (even.get());
            benchmark::DoNotOptimize (target->XgetNumValues());
        }

        state.SetItemsProcessed (state.iterations() * 2 * count);
        state.counters["copies"] = benchmark::Counter ((double) state.iterations() * 2, benchmark::Counter::kIsRate);
    }

    void BM_CopyPresetOverSameKeys (benchmark::State& state)
    {
        const auto count = (int) state.range (0);
        const auto source = makeBenchPreset (count, 0);
        auto target = makeBenchPreset (count, 0);

        for (auto _ : state)
        {
            target->XcopyPreset (source.get());
            benchmark::DoNotOptimize (target->XgetNumValues());
        }

        state.SetItemsProcessed (state.iterations() * count);
        state.counters["copies"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
    }
}

BENCHMARK (BM_CopyPresetOverOtherKeys)->Arg (1024)->Arg (4096)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_CopyPresetOverSameKeys)->Arg (1024)->Arg (4096)->Unit (benchmark::kMicrosecond);
