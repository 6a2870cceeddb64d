// Saving and opening a large project: 16 devices, each holding a DSP
// schematic of 1000 shipped DSP modules (equalisers, filters and dynamics of
// three to five channels) wired in a chain, built in code once and saved to a
// temporary file of some 30-50 MB.
//
// BM_ProjectSave: XsaveProjectXML onto a target that does not exist yet (so
// the backup rotation copies nothing), with the devices' and the control
// logic's validation. BM_JuceWrite: the same file, parsed once by JUCE's
// XmlDocument outside the timing, written back by XmlElement::writeTo, the
// serialiser counterpart of the bare parse. BM_WriteSameBytes: the same bytes
// written through a file stream of the same buffer size, the raw floor.
// BM_ProjectOpen: a new project through the factory and XloadProjectXML of
// the file (parse, children, wires), then, once, a count of the modules it
// built. BM_BareParse: JUCE's XmlDocument parse of the same file.
//
// Each reports the file size and the peak heap its work held beyond what was
// held before (operator new is counted), in MB and as a multiple of the file;
// BM_ProjectOpen also the heap the opened project itself keeps (model_MB), the
// floor no reader can go below.

#include "XBenchmarkModel.h"
#include "XCountingAllocator.h"

#include <model/dsp/XDSPCompilableComponent.h>
#include <model/schematic/XSchematicContainer.h>

#include <base/core/XLogger.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
    constexpr int projectFileBenchmarkNumDevices = 16;
    constexpr int projectFileBenchmarkNumModules = 1000;
    constexpr KavrelObjectID projectFileBenchmarkDeviceModel = 701004;                 // GENERIC_DEVICE
    constexpr KavrelObjectID projectFileBenchmarkModuleKinds[] = { 5, 6, 9, 15, 16, 18, 13, 11 };   // PEQ, GEQ, HPF, comp, limiter, gate, APF, LPF

    struct ProjectFileBenchmarkWorld
    {
        ProjectFileBenchmarkWorld()
        {
            XBenchmarkModel::XprepareModel();
            file = folder.getChildFile ("Large.pjxml");

            auto project = makeProject();
            buildDesign (*project);
            file.deleteFile();
            saved = project->XsaveProjectXML (file);
            file.loadFileAsData (bytes);
        }

        static std::unique_ptr<XProjectContainer> makeProject()
        {
            return XBenchmarkModel::XmakeProject();
        }

        static void buildDesign (XProjectContainer& project)
        {
            for (int d = 0; d < projectFileBenchmarkNumDevices; ++d)
            {
                auto* schematic = XBenchmarkModel::XaddDeviceWithSchematic (project, projectFileBenchmarkDeviceModel, 1).schematic;

                if (schematic == nullptr)
                    continue;

                XDSPCompilableComponent* previous = nullptr;

                for (int m = 0; m < projectFileBenchmarkNumModules; ++m)
                {
                    const auto kind = projectFileBenchmarkModuleKinds[(size_t) m % std::size (projectFileBenchmarkModuleKinds)];
                    auto* module = XBenchmarkModel::XaddModule (*schematic, kind, 3 + m % 3, m);

                    if (module == nullptr)
                        continue;

                    if (previous != nullptr)
                        XBenchmarkModel::XchainModules (*previous, *module);

                    previous = module;
                }
            }
        }

        XBenchmarkModel::XScratchFolder scratch { "KavrelProjectFileBenchmark" };
        const juce::File& folder = scratch.folder;
        juce::File file;
        juce::MemoryBlock bytes;
        bool saved = false;
    };

    ProjectFileBenchmarkWorld& projectFileBenchmarkWorld()
    {
        static ProjectFileBenchmarkWorld w;
        return w;
    }

    /** The modules of the schematics of a project's devices. */
    int countModules (const XProjectContainer& project)
    {
        int count = 0;

        for (auto* device : project.children)
            if (auto* container = dynamic_cast<XBaseContainer*> (device))
                for (auto* child : container->children)
                    if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
                        for (auto* module : schematic->children)
                            count += dynamic_cast<XDSPCompilableComponent*> (module) != nullptr ? 1 : 0;

        return count;
    }

    /** Peak heap of one run beyond what was held before it. */
    struct PeakMeter
    {
        void start()    { before = XCountingAllocator::XgetLiveBytes(); XCountingAllocator::XresetPeak(); }
        void stop()     { peak = juce::jmax (peak, XCountingAllocator::XgetPeakBytes() - before); }

        std::size_t before = 0, peak = 0;
    };

    void projectFileBenchmarkReport (benchmark::State& state, const PeakMeter& meter)
    {
        const auto size = (double) projectFileBenchmarkWorld().bytes.getSize();
        state.counters["file_MB"] = size / 1.0e6;
        state.counters["peak_MB"] = (double) meter.peak / 1.0e6;
        state.counters["peak_x_file"] = size > 0 ? (double) meter.peak / size : 0.0;
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) size);
    }

    bool ready (benchmark::State& state)
    {
        if (! projectFileBenchmarkWorld().saved || projectFileBenchmarkWorld().bytes.isEmpty())
        {
            state.SkipWithError ("the benchmark project could not be saved");
            return false;
        }

        return true;
    }

    //==============================================================================
    void BM_ProjectSave (benchmark::State& state)
    {
        if (! ready (state))
            return;

        auto project = ProjectFileBenchmarkWorld::makeProject();
        ProjectFileBenchmarkWorld::buildDesign (*project);
        const auto target = projectFileBenchmarkWorld().folder.getChildFile ("Saved.pjxml");
        PeakMeter meter;

        for (auto _ : state)
        {
            state.PauseTiming();
            target.deleteFile();
            state.ResumeTiming();

            meter.start();

            if (! project->XsaveProjectXML (target))
                state.SkipWithError ("saving failed");

            meter.stop();
        }

        if (target.getSize() != (juce::int64) projectFileBenchmarkWorld().bytes.getSize())
            state.SkipWithError ("the saved file differs in size from the benchmark file");

        projectFileBenchmarkReport (state, meter);
    }

    void BM_WriteSameBytes (benchmark::State& state)
    {
        if (! ready (state))
            return;

        const auto target = projectFileBenchmarkWorld().folder.getChildFile ("Bytes.pjxml");
        PeakMeter meter;

        for (auto _ : state)
        {
            state.PauseTiming();
            target.deleteFile();
            state.ResumeTiming();

            meter.start();
            {
                juce::FileOutputStream out (target, 32768);

                if (! out.openedOk() || ! out.write (projectFileBenchmarkWorld().bytes.getData(), projectFileBenchmarkWorld().bytes.getSize()))
                    state.SkipWithError ("writing failed");
            }
            meter.stop();
        }

        projectFileBenchmarkReport (state, meter);
    }

    void BM_JuceWrite (benchmark::State& state)
    {
        if (! ready (state))
            return;

        const auto document = juce::XmlDocument (projectFileBenchmarkWorld().file).getDocumentElement();

        if (document == nullptr)
        {
            state.SkipWithError ("the file did not parse");
            return;
        }

        const auto target = projectFileBenchmarkWorld().folder.getChildFile ("Juce.pjxml");
        PeakMeter meter;

        for (auto _ : state)
        {
            state.PauseTiming();
            target.deleteFile();
            state.ResumeTiming();

            meter.start();

            if (! document->writeTo (target))
                state.SkipWithError ("writing failed");

            meter.stop();
        }

        projectFileBenchmarkReport (state, meter);
    }

    void BM_ProjectOpen (benchmark::State& state)
    {
        if (! ready (state))
            return;

        PeakMeter meter;
        std::size_t held = 0;

        for (auto _ : state)
        {
            meter.start();
            auto project = ProjectFileBenchmarkWorld::makeProject();

            if (project == nullptr || ! project->XloadProjectXML (projectFileBenchmarkWorld().file) || project->children.size() != projectFileBenchmarkNumDevices)
                state.SkipWithError ("opening failed");

            meter.stop();
            held = XCountingAllocator::XgetLiveBytes() - meter.before;

            state.PauseTiming();
            project.reset();
            state.ResumeTiming();
        }

        projectFileBenchmarkReport (state, meter);
        state.counters["model_MB"] = (double) held / 1.0e6;

        // Every module of the file was built.
        auto project = ProjectFileBenchmarkWorld::makeProject();

        if (project == nullptr || ! project->XloadProjectXML (projectFileBenchmarkWorld().file) || countModules (*project) != projectFileBenchmarkNumDevices * projectFileBenchmarkNumModules)
            state.SkipWithError ("the opened project lacks modules");
    }

    void BM_BareParse (benchmark::State& state)
    {
        if (! ready (state))
            return;

        PeakMeter meter;

        for (auto _ : state)
        {
            meter.start();
            auto element = juce::XmlDocument (projectFileBenchmarkWorld().file).getDocumentElement();

            if (element == nullptr)
                state.SkipWithError ("the file did not parse");

            meter.stop();

            state.PauseTiming();
            element.reset();
            state.ResumeTiming();
        }

        projectFileBenchmarkReport (state, meter);
    }
}

BENCHMARK (BM_ProjectSave)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_JuceWrite)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_WriteSameBytes)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_ProjectOpen)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_BareParse)->Unit (benchmark::kMillisecond)->UseRealTime();
