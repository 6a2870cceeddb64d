// Opening a large project in the application, beside the model's own read of
// the same file: BM_ApplicationOpen times Console::xopenProject (the file's
// type check, the read off the message thread with its progress window, the
// drivers' renumbering and the project's views) and closes the project
// untimed; BM_ModelOpen times a new project through the factory and
// XProjectContainer::XloadProjectXML, as bench_model's BM_ProjectOpen does.
// The gap between the two is what the application adds to the model's read.
// BM_BareParse times JUCE's XmlDocument parse of the same file, the yardstick
// of the application's open, in the same process; BM_OpenAgainstParse takes
// the open and the parse in turn, 40 pairs, and reports the ratio of their
// sums, the median and lowest pair ratio and the pairs at or under 1.2 (goal:
// the median pair at or under 1.0), the open's peak heap beyond what was
// held before it against the file's size (goal: at or under 3), and the
// longest a message posted during an open waited for the message thread
// (goal: under 100 ms; the window cannot change while it is away).
//
// The file is the one bench_model builds: run it with KAVREL_BENCH_KEEP=1,
// which prints the kept file's path, and pass that path in
// KAVREL_BENCH_PROJECT. The settings have no data folder, so an open saves
// no settings file; KAVREL_BENCH_DATA_FOLDER (an absolute path, made when
// missing) gives them one, and each open then saves the recent-project list
// there as a user's open does. Run build/<dir>/benchmarks/RunProjectOpenBenchmark.sh
// (under Xvfb when there is no DISPLAY, with a home folder of its own).

#include "XCountingAllocator.h"

#include <app/console/Console.h>
#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <model/container/XProjectContainer.h>

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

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

            const auto dataFolder = juce::SystemStats::getEnvironmentVariable ("KAVREL_BENCH_DATA_FOLDER", {});

            if (juce::File::isAbsolutePath (dataFolder) && juce::File (dataFolder).createDirectory())
                XSystemSetting::XgetSettings().dataFolder = dataFolder;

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

    /** Sorts out, untimed, the blocks the tree or project just freed. The
        allocator leaves millions of small freed blocks unmerged until the
        next large request on the same heap, which then merges them all at
        once: a parse's tree, freed on the message thread, made the open's
        first read of the file on that thread wait 200-400 ms for the parse's
        clean-up. Each side is settled after itself, so neither pays for the
        other. */
    void xProjectOpenAppSettleFreedMemory()
    {
        malloc_trim (0);
    }

    /** The longest the message thread left a message waiting: a thread of
        its own posts one every 5 ms, stamped, and the message thread takes
        the time it waited. Only messages posted since the last XrestartGaps
        count. (The framework's timers are a poor probe: their thread waits
        out a late callback for up to 300 ms before it posts again.) */
    class XMessageThreadGaps
    {
    public:
        XMessageThreadGaps() : poster ([this] { xpost(); }) {}

        ~XMessageThreadGaps()
        {
            stop = true;
            poster.join();
        }

        void XrestartGaps()             { state->since = xnow(); state->longest = 0; }
        double XgetLongestGap() const   { return state->longest; }

    private:
        struct XState
        {
            double since = 0, longest = 0;  ///< message thread only
        };

        static double xnow()            { return juce::Time::getMillisecondCounterHiRes(); }

        void xpost()
        {
            while (! stop)
            {
                juce::MessageManager::callAsync ([state = state, posted = xnow()]
                {
                    if (posted >= state->since)
                        state->longest = juce::jmax (state->longest, xnow() - posted);
                });

                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            }
        }

        std::shared_ptr<XState> state = std::make_shared<XState>();
        std::atomic<bool> stop { false };
        std::thread poster;
    };

    /** The application's open and the bare parse taken in turn, one after
        the other: on a loaded machine two figures measured minutes apart, or
        in two processes, pair a quiet run with a busy one. The ratio is of
        the two sums, beside the median and the lowest of each pair's own. */
    void BM_OpenAgainstParse (benchmark::State& state)
    {
        juce::File file;

        if (! xProjectOpenAppReady (state, file))
            return;

        auto& console = *xProjectOpenAppWorld().console;
        double opening = 0, parsing = 0, longestGap = 0;
        std::size_t peak = 0;
        std::vector<double> ratios;
        XMessageThreadGaps gaps;

        for (auto _ : state)
        {
            const auto t0 = juce::Time::getMillisecondCounterHiRes();
            auto element = xProjectOpenAppBareParse (file);
            const auto t1 = juce::Time::getMillisecondCounterHiRes();
            element.reset();
            xProjectOpenAppSettleFreedMemory();

            // The messages the parse kept waiting go first, untimed.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (30);

            const auto before = XCountingAllocator::XgetLiveBytes();
            XCountingAllocator::XresetPeak();
            gaps.XrestartGaps();
            const auto t2 = juce::Time::getMillisecondCounterHiRes();
            console.xopenProject (file.getFullPathName());
            const auto t3 = juce::Time::getMillisecondCounterHiRes();

            // Messages posted while the open's last steps kept the thread are
            // taken now, untimed.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
            longestGap = juce::jmax (longestGap, gaps.XgetLongestGap());
            peak = juce::jmax (peak, XCountingAllocator::XgetPeakBytes() - before);

            const bool opened = console.project != nullptr;
            const bool closed = ! opened || console.xcloseProject();
            xProjectOpenAppSettleFreedMemory();

            if (! opened || ! closed)
            {
                state.SkipWithError (! opened ? "the project did not open" : "the project did not close");
                break;
            }

            parsing += t1 - t0;
            opening += t3 - t2;
            ratios.push_back ((t3 - t2) / juce::jmax (1.0e-3, t1 - t0));
        }

        const double runs = (double) juce::jmax ((benchmark::IterationCount) 1, state.iterations());
        std::sort (ratios.begin(), ratios.end());
        const auto fileBytes = (double) file.getSize();

        state.counters["open_ms"] = opening / runs;
        state.counters["parse_ms"] = parsing / runs;
        state.counters["ratio"] = parsing > 0 ? opening / parsing : 0.0;

        if (! ratios.empty())
        {
            const auto n = ratios.size();
            state.counters["median_ratio"] = n % 2 != 0 ? ratios[n / 2] : 0.5 * (ratios[n / 2 - 1] + ratios[n / 2]);
            state.counters["lowest_ratio"] = ratios.front();
            state.counters["pairs_le_1.2"] = (double) std::count_if (ratios.begin(), ratios.end(), [] (double r) { return r <= 1.2; });
        }

        state.counters["peak_x_file"] = fileBytes > 0 ? (double) peak / fileBytes : 0.0;
        state.counters["longest_gap_ms"] = longestGap;
    }
}

BENCHMARK (BM_ApplicationOpen)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);
BENCHMARK (BM_ModelOpen)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);
BENCHMARK (BM_BareParse)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);
BENCHMARK (BM_OpenAgainstParse)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (40);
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
