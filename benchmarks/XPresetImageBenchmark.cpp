/*
 * Times building one preset image in memory and measures the heap it takes. Each iteration makes a
 * new image, writes its header, enables or clears every slot, fills the enabled slots with values
 * and hashes the result. Allocation counts read around that work become the reported counters,
 * beside the process's resident peak.
 */
#include "XCountingAllocator.h"

#include <base/images/XDSPPelmorPreset.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>

namespace
{
    constexpr int slotsInUse = 20;
    // With 200 slots this is 200 / 20 = 10, so slots 0, 10, ... 190 are enabled.
    constexpr int slotStep = XDSPKavrelPreset::C_maxPresetCount / slotsInUse;

    // Targets as the module components write them: one per parameter.
    juce::StringArray makeTargets (int count)
    {
        juce::StringArray targets;

        // For example, i = 37 gives /DSP/MODULE2/102/4/1/0/5.
        for (int i = 0; i < count; ++i)
            targets.add ("/DSP/MODULE" + juce::String (i / 16) + "/" + juce::String (100 + i / 16)
                         + "/4/" + juce::String (i % 4) + "/0/" + juce::String (i % 16));

        return targets;
    }

    /** One compile of a newer-family preset image: 200 slots, every tenth one
        defined by the project and given one value per parameter, then hashed. */
    void BM_PelmorPresetImage200Slots20InUse (benchmark::State& state)
    {
        const auto targets = makeTargets ((int) state.range (0));
        std::size_t peak = 0, held = 0;

        for (auto _ : state)
        {
            XCountingAllocator::XresetPeak();
            // Heap already live, the target strings included, is subtracted from the peak below.
            const auto before = XCountingAllocator::XgetLiveBytes();

            XDSPKavrelPreset::Ptr image (new XDSPPelmorPreset());
            image->XinitializePresetHeader (0x1234);

            for (int slot = 0; slot < XDSPKavrelPreset::C_maxPresetCount; ++slot)
            {
                if (slot % slotStep == 0)
                    image->XenablePreset ((juce::uint16) slot, "Preset " + juce::String (slot), false);
                else
                    image->XclearPreset ((juce::uint16) slot);
            }

            // Steps through the same slots as were enabled above; 100 targets give the values -500
            // to -401.
            for (int slot = 0; slot < XDSPKavrelPreset::C_maxPresetCount; slot += slotStep)
                for (int i = 0; i < targets.size(); ++i)
                    image->XwriteNextPresetValue ((juce::uint16) slot, targets[i], i - 500);

            image->XgenerateAllHash();
            benchmark::DoNotOptimize (image->XgetHash (0));

            held = image->XgetMaterialisedSize();
            peak = std::max (peak, XCountingAllocator::XgetPeakBytes() - before);
        }

        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);

        state.counters["peak_heap_bytes"] = (double) peak;
        state.counters["slot_bytes_held"] = (double) held;
        // Linux gives ru_maxrss in kilobytes. It is the whole process's high-water mark and never
        // falls, so a later run's figure includes earlier ones.
        state.counters["max_rss_bytes"] = (double) usage.ru_maxrss * 1024.0;
    }
}

BENCHMARK (BM_PelmorPresetImage200Slots20InUse)->Arg (100)->Arg (2000)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
