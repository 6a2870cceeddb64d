// Compiling a large main-family DSP schematic against loading it: a
// two-core processor whose schematic holds 960 shipped single-channel
// modules (equalisers, filters and dynamics, about ten parameters each) in
// chains of eight, inside a project with 20 named presets that every module
// holds, built in code once and saved as a schematic file.
//
// BM_SchematicCompile: XcompileSchematic into fresh netlist, preset and
// third-party images (pools, ordering, core assignment, program and parameter
// records, presets, hash). BM_SchematicLoad: a new schematic through the
// factory and XloadSchematicXML of the saved file (parse, modules, wires).
// Goal: the compile takes under a tenth of the time of the load. The compile
// reports its anchor beside its own figure: the fastest of three loads of the
// same file in the same run (load_ms), and its ratio to it (x_load).
//
// Each reports the allocations made through operator new per run and per
// module, and the compile its modules per core and the netlist's used bytes.

#include "XBenchmarkModel.h"
#include "XCountingAllocator.h"

#include <model/devices/XBaseDevice.h>
#include <model/dsp/XDSPCompilableComponent.h>
#include <model/schematic/XSchematicContainer.h>

#include <base/images/XDSPKavrel3rdPartyControlConfig.h>
#include <base/images/XDSPPelmorNetlist.h>
#include <base/images/XDSPPelmorPreset.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace
{
    constexpr int schematicCompileBenchmarkNumModules = 960;
    constexpr int schematicCompileBenchmarkChainLength = 8;
    constexpr int schematicCompileBenchmarkNumPresets = 20;
    constexpr KavrelObjectID schematicCompileBenchmarkDeviceModel = 701004;                 // GENERIC_DEVICE
    const juce::Array<KavrelObjectID> schematicCompileBenchmarkModuleKinds { 5, 9, 15, 16, 18, 13, 11, 5 };   // PEQ, HPF, comp, limiter, gate, APF, LPF

    struct SchematicCompileBenchmarkWorld
    {
        SchematicCompileBenchmarkWorld()
        {
            XBenchmarkModel::XprepareModel();
            file = folder.getChildFile ("Schematic.xml");
            project = XBenchmarkModel::XmakeProject();

            if (project == nullptr)
                return;

            const auto made = XBenchmarkModel::XaddDeviceWithSchematic (*project, schematicCompileBenchmarkDeviceModel, 2);
            device = made.device;
            schematic = made.schematic;

            if (schematic == nullptr)
                return;

            XBenchmarkModel::XaddModuleChains (*schematic, schematicCompileBenchmarkNumModules, schematicCompileBenchmarkChainLength, schematicCompileBenchmarkModuleKinds);

            // Each core takes a little over half the load: both cores fill
            // and neither passes 100 percent, so nothing is asked. Memory
            // has room for the whole design on either core (a kind without
            // a capacity would keep every module on core 0), and Data Mem A
            // for the IO buffers as well. Each chain starting one kind
            // further on splits the modules about evenly between the cores
            // (each core holds at most 1536 IO pins, 512 of these modules).
            XBenchmarkModel::XgiveDesignResources (*schematic, 1.3);

            if (project->presetContainer != nullptr)
            {
                for (int p = 0; p < schematicCompileBenchmarkNumPresets; ++p)
                {
                    const auto id = (juce::uint16) (p * 10);
                    project->presetContainer->XaddProjectPresetData (id, "Scene " + juce::String (p + 1), false);

                    for (auto* child : schematic->children)
                        if (auto* module = dynamic_cast<XDSPCompilableComponent*> (child))
                            module->XsetCurrentValueToPreset (id);
                }
            }

            file.deleteFile();
            saved = schematic->XsaveSchematicXML (file, true);
        }

        std::unique_ptr<XProjectContainer> project;
        XBaseDevice* device = nullptr;              ///< owned by the project
        XSchematicContainer* schematic = nullptr;   ///< owned by the device
        XBenchmarkModel::XScratchFolder scratch { "KavrelSchematicCompileBenchmark" };
        const juce::File& folder = scratch.folder;
        juce::File file;
        bool saved = false;
    };

    SchematicCompileBenchmarkWorld& schematicCompileBenchmarkWorld()
    {
        static SchematicCompileBenchmarkWorld instance;
        return instance;
    }

    void reportAllocations (benchmark::State& state, std::size_t allocations, int64_t runs)
    {
        state.counters["allocs_per_run"] = runs > 0 ? (double) allocations / (double) runs : 0.0;
        state.counters["allocs_per_module"] = runs > 0 ? (double) allocations / ((double) runs * schematicCompileBenchmarkNumModules) : 0.0;
    }

    /** A new schematic through the factory and the saved file loaded into it. */
    bool loadSchematicFile (const juce::File& file)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (XSchematicContainer::C_objectID, nullptr, nullptr));
        auto* schematic = dynamic_cast<XSchematicContainer*> (object.get());

        if (schematic == nullptr || ! schematic->XloadSchematicXML (file))
            return false;

        benchmark::DoNotOptimize (schematic->children.size());
        return true;
    }

    //==============================================================================
    void BM_SchematicCompile (benchmark::State& state)
    {
        auto& w = schematicCompileBenchmarkWorld();

        if (w.schematic == nullptr)
        {
            state.SkipWithError ("the design could not be built");
            return;
        }

        double loadSeconds = 0;

        for (int i = 0; i < 3 && w.saved; ++i)
        {
            const auto start = std::chrono::steady_clock::now();

            if (! loadSchematicFile (w.file))
                break;

            const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            loadSeconds = i == 0 ? seconds : std::min (loadSeconds, seconds);
        }

        std::size_t allocations = 0;
        int64_t runs = 0;
        juce::uint32 usedBytes = 0;
        double compileSeconds = 0;

        for (auto _ : state)
        {
            state.PauseTiming();
            XDSPPelmorNetlist::Ptr netlist (new XDSPPelmorNetlist());
            netlist->XinitializeNetlistHeader (1, 2);
            XDSPPelmorPreset::Ptr preset (new XDSPPelmorPreset());
            preset->XinitializePresetHeader (1);

            // As the device compile does: a slot for every named preset.
            for (int p = 0; p < schematicCompileBenchmarkNumPresets; ++p)
                preset->XenablePreset ((juce::uint16) (p * 10), "Scene " + juce::String (p + 1), false);

            XDSPPelmor3rdPartyControlConfig::Ptr config (new XDSPPelmor3rdPartyControlConfig());
            config->XinitializeBuffer();
            KavrelResultStatus status = XRESULT_OK;
            juce::String message;
            state.ResumeTiming();

            const auto before = XCountingAllocator::XgetAllocationCount();
            const auto start = std::chrono::steady_clock::now();
            const bool compiled = w.schematic->XcompileSchematic (w.device, netlist.get(), preset.get(), config.get(),
                                                                  status, message);
            compileSeconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            allocations += XCountingAllocator::XgetAllocationCount() - before;
            ++runs;

            if (! compiled)
            {
                state.SkipWithError (("the compile failed: " + message + " (MIPS per core: "
                                      + juce::String (w.schematic->mipsPercentage[0]) + " %, "
                                      + juce::String (w.schematic->mipsPercentage[1]) + " %)").toRawUTF8());
                return;
            }

            usedBytes = netlist->XgetUsedSize();
        }

        int onSecondCore = 0;

        for (auto* child : w.schematic->children)
            if (auto* module = dynamic_cast<XDSPCompilableComponent*> (child); module != nullptr && module->coreNumber == 1)
                ++onSecondCore;

        reportAllocations (state, allocations, runs);
        state.counters["load_ms"] = 1000.0 * loadSeconds;
        state.counters["x_load"] = loadSeconds > 0 && runs > 0 ? compileSeconds / (double) runs / loadSeconds : 0.0;
        state.counters["modules_core_2"] = onSecondCore;
        state.counters["netlist_bytes"] = usedBytes;
    }

    void BM_SchematicLoad (benchmark::State& state)
    {
        auto& w = schematicCompileBenchmarkWorld();

        if (! w.saved)
        {
            state.SkipWithError ("the schematic file could not be written");
            return;
        }

        std::size_t allocations = 0;
        int64_t runs = 0;

        for (auto _ : state)
        {
            const auto before = XCountingAllocator::XgetAllocationCount();

            if (! loadSchematicFile (w.file))
            {
                state.SkipWithError ("the schematic file could not be loaded");
                return;
            }

            allocations += XCountingAllocator::XgetAllocationCount() - before;
            ++runs;
        }

        reportAllocations (state, allocations, runs);
        state.counters["file_bytes"] = (double) w.file.getSize();
    }
}

BENCHMARK (BM_SchematicCompile)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SchematicLoad)->Unit (benchmark::kMillisecond);
