// The compile and the push of a main-family processor: a two-core device
// whose design holds 300 shipped single-channel modules (equalisers, filters
// and dynamics) in chains of six, inside a project of 200 named presets that
// every module holds, bound to a recording box. The box reports what a first
// compile made, so every compile compares the netlist, the design and all
// 200 preset hashes before it answers "same"; the box takes the load command
// and keeps nothing of it.
//
// BM_PelmorDSPDeviceCompile: XcompileDevice (four new images, the preset
// slots, the schematic compile, the design saved and read back with its MD5,
// the role bytes and card block, the comparison with the box).
// BM_PelmorDSPDevicePush: XpushProjectToPhysicalDevice of a compiled device,
// the compile outside the timing (network tables, protocol file clean-up,
// load command, images released).
//
// Each reports the allocations made through operator new per run.

#include "XBenchmarkModel.h"
#include "XCountingAllocator.h"

#include <model/container/XProjectPresetContainer.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>
#include <model/dsp/XDSPCompilableComponent.h>
#include <model/schematic/XSchematicContainer.h>

#include <definitions/library/XDefinitionLibraryManager.h>

#include <base/images/XDSPPelmorPreset.h>
#include <base/settings/XSystemSetting.h>

#include <XFakeDeviceSeam.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
    constexpr int pelmorDSPDeviceBenchmarkNumModules = 300;
    constexpr int pelmorDSPDeviceBenchmarkChainLength = 6;
    constexpr int pelmorDSPDeviceBenchmarkNumPresets = 200;
    constexpr juce::int64 boxID = 7;
    constexpr KavrelObjectID processorModel = 950901;
    const juce::Array<KavrelObjectID> pelmorDSPDeviceBenchmarkModuleKinds { 5, 9, 15, 16, 18, 13, 11 };   // PEQ, HPF, comp, limiter, gate, APF, LPF

    const char* const processorDefinition =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"950901\" NAME=\"BENCH_PROC\" DESC=\"Benchmark processor\" MANUFACTURER=\"Kavrel\""
        " PROCESSOR=\"PELMOR_DSP\" DSP_D_TYPE=\"1\" SCHEDULER=\"TRUE\" CONTROLLER=\"TRUE\" CONF_MAP=\"TRUE\""
        " MAX_HW_CHNL=\"2\" MAX_SYS_CHNL=\"2\" MAX_CPU_CHNL=\"2\"/>"
        "</LIBRARY></KAVREL>";

    struct PelmorDSPDeviceBenchmarkWorld
    {
        PelmorDSPDeviceBenchmarkWorld()
        {
            XBenchmarkModel::XprepareModel();
            XSystemSetting::XgetSettings().dataFolder = scratch.folder.getFullPathName();

            box = &seam.add (boxID);
            box->physicalClass = KavrelPhysicalDeviceClass::pelmorDSP;
            box->proxyClass = KavrelProxyClass::pelmorDSP;
            box->dante = false;

            project = XBenchmarkModel::XmakeProject();

            if (project == nullptr
                || ! XDefinitionLibraryManager::C_Singleton.pelmorDeviceLibrary.XloadLibraryText (processorDefinition))
                return;

            auto made = std::make_unique<XPelmorDSPDevice> (nullptr);
            made->objectID = processorModel;
            made->owner = project.get();
            made->XobjectInitialize();
            made->XreConstructIOPointsFromDefinition();
            made->compName = "Hall";
            made->controllerRole = made->schedulerRole = true;
            device = made.get();
            project->XaddChild (made.release());

            schematic = dynamic_cast<XSchematicContainer*> (
                XBaseObject::XcreateObject (XSchematicContainer::C_objectID, device, nullptr));

            if (schematic == nullptr)
                return;

            schematic->dspType = 1;
            schematic->numCores = 2;
            device->XaddChild (schematic);
            XBenchmarkModel::XaddModuleChains (*schematic, pelmorDSPDeviceBenchmarkNumModules, pelmorDSPDeviceBenchmarkChainLength, pelmorDSPDeviceBenchmarkModuleKinds);
            XBenchmarkModel::XgiveDesignResources (*schematic, 1.0);    // room for the whole design on either core
            addPresets();

            if (! device->XmapPhysicalDevice (boxID))
                schematic = nullptr;
        }

        void addPresets()
        {
            if (project->presetContainer == nullptr)
                return;

            for (int p = 0; p < pelmorDSPDeviceBenchmarkNumPresets; ++p)
            {
                const auto id = (juce::uint16) p;
                project->presetContainer->XaddProjectPresetData (id, "Scene " + juce::String (p + 1), false);

                for (auto* child : schematic->children)
                    if (auto* module = dynamic_cast<XDSPCompilableComponent*> (child))
                        module->XsetCurrentValueToPreset (id);
            }
        }

        /** One compile of the device; false (with the reason) when it fails. */
        bool compile (KavrelDSPNetlistModifiedType& modified, juce::String& message)
        {
            XDeviceIDMap firstMap, dspIds;
            XDeviceParameterMap parameters;
            XDeviceDSPTypeMap types;
            dspIds[device->componentID] = boxID;
            bool selected = false, online = false;
            juce::String target;
            KavrelResultStatus status = XRESULT_OK;
            modified = XNETLIST_NOT_COMPARED;
            return device->XcompileDevice (firstMap, dspIds, parameters, types, selected, target, online, modified,
                                           message, status)
                && selected;
        }

        /** The box reporting what the last compile made. */
        void reportCompiled()
        {
            box->samplingRate = (int) device->XgetSchematicSamplingRate();
            box->netlistHash = device->netlistImage->XgetHash();
            box->schematicHash = device->schematicImage->XgetHash();
            box->presetHashes.clear();
            device->presetImage->XgenerateAllHash();

            for (juce::uint16 n = 0; n < XDSPKavrelPreset::C_maxPresetCount; ++n)
                box->presetHashes.add (device->presetImage->XgetHash (n));
        }

        XBenchmarkModel::XScratchFolder scratch { "KavrelPelmorDSPDeviceBenchmark" };
        XRecordingDeviceSeam seam;
        XFakePhysicalDevice* box = nullptr;
        std::unique_ptr<XProjectContainer> project;
        XPelmorDSPDevice* device = nullptr;         ///< owned by the project
        XSchematicContainer* schematic = nullptr;   ///< owned by the device
    };

    PelmorDSPDeviceBenchmarkWorld& pelmorDSPDeviceBenchmarkWorld()
    {
        static PelmorDSPDeviceBenchmarkWorld instance;
        return instance;
    }

    /** The world, compiled once and reported by the box; null (the state
        skipped with the reason) when it cannot be. */
    PelmorDSPDeviceBenchmarkWorld* preparedWorld (benchmark::State& state)
    {
        auto& w = pelmorDSPDeviceBenchmarkWorld();

        if (w.schematic == nullptr)
        {
            state.SkipWithError ("the processor could not be built");
            return nullptr;
        }

        if (w.box->netlistHash.isEmpty())
        {
            KavrelDSPNetlistModifiedType modified = XNETLIST_NOT_COMPARED;
            juce::String message;

            if (! w.compile (modified, message))
            {
                state.SkipWithError (("the first compile failed: " + message).toRawUTF8());
                return nullptr;
            }

            w.reportCompiled();
        }

        return &w;
    }

    //==============================================================================
    void BM_PelmorDSPDeviceCompile (benchmark::State& state)
    {
        auto* w = preparedWorld (state);

        if (w == nullptr)
            return;

        std::size_t allocations = 0;
        int64_t runs = 0;
        KavrelDSPNetlistModifiedType modified = XNETLIST_NOT_COMPARED;

        for (auto _ : state)
        {
            juce::String message;
            const auto before = XCountingAllocator::XgetAllocationCount();
            const bool compiled = w->compile (modified, message);
            allocations += XCountingAllocator::XgetAllocationCount() - before;
            ++runs;

            if (! compiled)
            {
                state.SkipWithError (("the compile failed: " + message).toRawUTF8());
                return;
            }
        }

        state.counters["allocs_per_run"] = runs > 0 ? (double) allocations / (double) runs : 0.0;
        state.counters["same_as_box"] = modified == XNETLIST_SAME ? 1 : 0;
        state.counters["design_bytes"] = (double) w->device->schematicImage->XgetBufferSize();
    }

    void BM_PelmorDSPDevicePush (benchmark::State& state)
    {
        auto* w = preparedWorld (state);

        if (w == nullptr)
            return;

        std::size_t allocations = 0;
        int64_t runs = 0;

        for (auto _ : state)
        {
            state.PauseTiming();
            w->box->commands.clear();
            KavrelDSPNetlistModifiedType modified = XNETLIST_NOT_COMPARED;
            juce::String message;

            if (! w->compile (modified, message))
            {
                state.SkipWithError (("the compile failed: " + message).toRawUTF8());
                return;
            }

            juce::Array<XPhysicalDevice*> pushed;
            state.ResumeTiming();

            const auto before = XCountingAllocator::XgetAllocationCount();
            const bool sent = w->device->XpushProjectToPhysicalDevice (pushed, true, true, message);
            allocations += XCountingAllocator::XgetAllocationCount() - before;
            ++runs;

            if (! sent)
            {
                state.SkipWithError (("the push failed: " + message).toRawUTF8());
                return;
            }
        }

        state.counters["allocs_per_run"] = runs > 0 ? (double) allocations / (double) runs : 0.0;
    }
}

BENCHMARK (BM_PelmorDSPDeviceCompile)->Unit (benchmark::kMillisecond);
// Each push needs a compile outside the timing: a fixed count keeps the run short.
BENCHMARK (BM_PelmorDSPDevicePush)->Unit (benchmark::kMicrosecond)->Iterations (30);
