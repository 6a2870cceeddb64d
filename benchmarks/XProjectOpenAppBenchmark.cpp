// Opening a large project in the application, beside the model's own read of
// the same file: BM_ApplicationOpen times Console::xopenProject (the file's
// type check, the read off the message thread with its progress window, the
// drivers' renumbering and the project's views) and closes the project
// untimed; BM_ModelOpen times a new project through the factory and
// XProjectContainer::XloadProjectXML, as bench_model's BM_ProjectOpen does.
// The gap between the two is what the application adds to the model's read.
// BM_BareParse times JUCE's XmlDocument parse of the same file, the yardstick
// of the application's open, in the same process; BM_OpenAgainstParse takes
// the open and the parse in turn and reports their ratio.
//
// The file is the one bench_model builds: run it with KAVREL_BENCH_KEEP=1,
// which prints the kept file's path, and pass that path in
// KAVREL_BENCH_PROJECT. Run build/<dir>/benchmarks/RunProjectOpenBenchmark.sh
// (under Xvfb when there is no DISPLAY, with a home folder of its own).

#include <app/console/Console.h>
#include <base/core/XLogger.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <model/container/XProjectContainer.h>

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
    juce::File xProjectOpenAppFile()
    {
        const auto path = juce::SystemStats::getEnvironmentVariable ("KAVREL_BENCH_PROJECT", {});
        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    }

    /** Without a window manager the server refuses some window properties;
        the framework ignores such errors only in a standalone application,
        so the benchmark passes for one (Xlib would end it otherwise). */
    bool xProjectOpenAppPassForApplication()
    {
        if (juce::JUCEApplicationBase::createInstance == nullptr)
            juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

        return true;
    }

    /** The framework and the application's console, made once; the console
        registers the model's classes and the libraries are loaded as the
        start-up loads them. */
    struct XProjectOpenAppWorld
    {
        XProjectOpenAppWorld()
        {
            environment.requestQuit = [] {};
            // The project opens unmodified, so this is only asked if an open
            // went wrong; "No" closes without saving.
            environment.askYesNoCancel = [] (const juce::String&, const juce::String&) { return 2; };
            console = std::make_unique<Console> (environment);

            juce::String driverErrors;
            XDefinitionLibraryManager::XloadLibraries (driverErrors);
        }

        bool standalone = xProjectOpenAppPassForApplication();
        juce::ScopedJuceInitialiser_GUI juce;
        XConsoleEnvironment environment;
        std::unique_ptr<Console> console;
    };

    // Made on first use and removed by main before the program's statics
    // go, which the framework's shut-down still needs.
    std::unique_ptr<XProjectOpenAppWorld> xProjectOpenAppHeldWorld;

    XProjectOpenAppWorld& xProjectOpenAppWorld()
    {
        if (xProjectOpenAppHeldWorld == nullptr)
            xProjectOpenAppHeldWorld = std::make_unique<XProjectOpenAppWorld>();

        return *xProjectOpenAppHeldWorld;
    }

    bool xProjectOpenAppReady (benchmark::State& state, juce::File& file)
    {
        file = xProjectOpenAppFile();

        if (file.existsAsFile())
            return true;

        state.SkipWithError ("set KAVREL_BENCH_PROJECT to the file bench_model keeps with KAVREL_BENCH_KEEP=1");
        return false;
    }

    void BM_ApplicationOpen (benchmark::State& state)
    {
        juce::File file;

        if (! xProjectOpenAppReady (state, file))
            return;

        auto& console = *xProjectOpenAppWorld().console;

        for (auto _ : state)
        {
            console.xopenProject (file.getFullPathName());

            state.PauseTiming();
            const bool opened = console.project != nullptr;
            const bool unmodified = opened && ! console.project->modified;
            const bool closed = ! opened || console.xcloseProject();
            state.ResumeTiming();

            if (! opened || ! unmodified || ! closed)
            {
                state.SkipWithError (! opened ? "the project did not open"
                                              : ! unmodified ? "the project opened modified" : "the project did not close");
                break;
            }
        }

        state.counters["file_MB"] = (double) file.getSize() / (1024.0 * 1024.0);
    }

    void BM_ModelOpen (benchmark::State& state)
    {
        juce::File file;

        if (! xProjectOpenAppReady (state, file))
            return;

        xProjectOpenAppWorld();

        for (auto _ : state)
        {
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (XProjectContainer::C_objectID, nullptr, nullptr));
            auto* project = dynamic_cast<XProjectContainer*> (object.get());

            if (project == nullptr || ! project->XloadProjectXML (file))
            {
                state.SkipWithError ("the model did not read the project");
                break;
            }

            state.PauseTiming();
            object.reset();
            state.ResumeTiming();
        }

        state.counters["file_MB"] = (double) file.getSize() / (1024.0 * 1024.0);
    }

    /** JUCE's bare parse of the file, the reference of the application's
        open, in the same process. */
    std::unique_ptr<juce::XmlElement> xProjectOpenAppBareParse (const juce::File& file)
    {
        return juce::XmlDocument (file).getDocumentElement();
    }

    void BM_BareParse (benchmark::State& state)
    {
        juce::File file;

        if (! xProjectOpenAppReady (state, file))
            return;

        xProjectOpenAppWorld();

        for (auto _ : state)
        {
            auto element = xProjectOpenAppBareParse (file);

            state.PauseTiming();
            const bool parsed = element != nullptr;
            element.reset();
            state.ResumeTiming();

            if (! parsed)
            {
                state.SkipWithError ("the file did not parse");
                break;
            }
        }

        state.counters["file_MB"] = (double) file.getSize() / (1024.0 * 1024.0);
    }

    /** The application's open and the bare parse taken in turn, one after
        the other: on a loaded machine two figures measured minutes apart, or
        in two processes, pair a quiet run with a busy one. The ratio is of
        the two sums, and the lowest of each iteration's own ratio. */
    void BM_OpenAgainstParse (benchmark::State& state)
    {
        juce::File file;

        if (! xProjectOpenAppReady (state, file))
            return;

        auto& console = *xProjectOpenAppWorld().console;
        double opening = 0, parsing = 0, lowest = 0;

        for (auto _ : state)
        {
            const auto t0 = juce::Time::getMillisecondCounterHiRes();
            auto element = xProjectOpenAppBareParse (file);
            const auto t1 = juce::Time::getMillisecondCounterHiRes();
            element.reset();

            const auto t2 = juce::Time::getMillisecondCounterHiRes();
            console.xopenProject (file.getFullPathName());
            const auto t3 = juce::Time::getMillisecondCounterHiRes();

            const bool opened = console.project != nullptr;
            const bool closed = ! opened || console.xcloseProject();

            if (! opened || ! closed)
            {
                state.SkipWithError (! opened ? "the project did not open" : "the project did not close");
                break;
            }

            parsing += t1 - t0;
            opening += t3 - t2;
            const double ratio = (t3 - t2) / juce::jmax (1.0e-3, t1 - t0);
            lowest = lowest > 0 ? juce::jmin (lowest, ratio) : ratio;
        }

        const double runs = (double) juce::jmax ((benchmark::IterationCount) 1, state.iterations());
        state.counters["open_ms"] = opening / runs;
        state.counters["parse_ms"] = parsing / runs;
        state.counters["ratio"] = parsing > 0 ? opening / parsing : 0.0;
        state.counters["lowest_ratio"] = lowest;
    }
}

BENCHMARK (BM_ApplicationOpen)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);
BENCHMARK (BM_ModelOpen)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);
BENCHMARK (BM_BareParse)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);
BENCHMARK (BM_OpenAgainstParse)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (4);
int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    xProjectOpenAppHeldWorld.reset();
    benchmark::Shutdown();
    return 0;
}
