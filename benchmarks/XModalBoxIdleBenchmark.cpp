// What an open message box costs an application that is otherwise idle: the
// process's CPU as a share of one core while a main window waits with nothing
// to do (the anchor), while the application's message box waits for its
// answer, and while the framework's own modal loop waits for the same box
// (the way every box waited before); beside them the anchor without the
// desktop watcher, whose share it gives. They are measured in turns, round
// after round, so that the machine's load falls on each alike; the figures
// are the medians of the rounds, each box beside the anchor (goal: the box
// costs nothing over it). Needs an X server: xvfb-run -a bench_modal_box.
#include <gui/modal/XMessageBox.h>
#include <gui/windows/XDesktopWatcher.h>

#include "XProcessCPUTime.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace juce
{
    // The framework's own message loop step (MessageManager::runDispatchLoop):
    // waits for the next message without a time limit and dispatches it.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    double modalBoxBenchmarkMedian (std::vector<double> values)
    {
        if (values.empty())
            return 0;

        std::sort (values.begin(), values.end());
        return values[values.size() / 2];
    }

    /** Answers the front box once the time is up, or ends the idle wait; a
        timer that fires a little early is set again for what is left. */
    struct XModalBoxDeadline : public juce::Timer
    {
        explicit XModalBoxDeadline (std::chrono::steady_clock::time_point t) : at (t)  { timerCallback(); }

        void timerCallback() override
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (at - std::chrono::steady_clock::now()).count();

            if (left >= 0)
                return startTimer ((int) left + 1);

            stopTimer();
            passed = true;

            if (auto* box = juce::ModalComponentManager::getInstance()->getModalComponent (0))
                box->exitModalState (1);
        }

        const std::chrono::steady_clock::time_point at;
        bool passed = false;
    };

    /** CPU share of one core while wait runs for the given seconds. */
    double modalBoxBenchmarkShare (int seconds, const std::function<void (XModalBoxDeadline&)>& wait)
    {
        const auto cpuBefore = XgetProcessCPUSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        XModalBoxDeadline deadline (wallBefore + std::chrono::seconds (seconds));
        wait (deadline);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
        return (XgetProcessCPUSeconds() - cpuBefore) / wall.count() * 100.0;
    }

    void BM_OpenMessageBoxIdleCost (benchmark::State& state)
    {
        const int rounds = (int) state.range (0);
        const int seconds = (int) state.range (1);

        juce::ScopedJuceInitialiser_GUI gui;

        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        {
            state.SkipWithError ("needs an X server (xvfb-run -a)");
            return;
        }

        // As in the application: a main window, and the desktop watcher that
        // the first box starts, running through every turn alike.
        juce::DocumentWindow window ("Kavrel Designer", juce::Colours::lightgrey, juce::DocumentWindow::allButtons);
        window.setUsingNativeTitleBar (true);
        window.setSize (1200, 800);
        window.setVisible (true);
        XDesktopWatcher::XstartWatching();

        std::vector<double> idle, unwatched, box, frameworkBox;
        const auto waitIdle = [] (XModalBoxDeadline& d)
        {
            while (! d.passed)
                juce::dispatchNextMessageOnSystemQueue (false);
        };

        for (auto _ : state)
        {
            for (int round = 0; round < rounds; ++round)
            {
                idle.push_back (modalBoxBenchmarkShare (seconds, waitIdle));

                // The same without the desktop watcher: its share of the anchor.
                XDesktopWatcher::deleteInstance();
                unwatched.push_back (modalBoxBenchmarkShare (seconds, waitIdle));
                XDesktopWatcher::XstartWatching();

                box.push_back (modalBoxBenchmarkShare (seconds, [] (XModalBoxDeadline&)
                {
                    XMessageBox::XshowWarningMessage ("The Dante service could not be reached.");
                }));

                frameworkBox.push_back (modalBoxBenchmarkShare (seconds, [] (XModalBoxDeadline&)
                {
                    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, "Warning Detected.",
                                                        "The Dante service could not be reached.", "Ok", "Cancel",
                                                        nullptr, nullptr);
                }));
            }

            state.SetIterationTime ((double) (4 * rounds * seconds));
        }

        const auto anchor = modalBoxBenchmarkMedian (idle);
        state.counters["idle_cpu_percent"] = anchor;
        state.counters["watcher_percent"] = anchor - modalBoxBenchmarkMedian (unwatched);
        state.counters["box_cpu_percent"] = modalBoxBenchmarkMedian (box);
        state.counters["framework_box_cpu_percent"] = modalBoxBenchmarkMedian (frameworkBox);
        state.counters["box_over_idle_percent"] = modalBoxBenchmarkMedian (box) - anchor;   // goal about 0
        state.counters["framework_box_over_idle_percent"] = modalBoxBenchmarkMedian (frameworkBox) - anchor;
        state.counters["rounds"] = rounds;
    }
}

BENCHMARK (BM_OpenMessageBoxIdleCost)->Args ({ 5, 6 })->Iterations (1)->UseManualTime()->Unit (benchmark::kSecond);

int main (int argc, char** argv)
{
    // Without a window manager some window properties are refused; the
    // framework ignores such X errors only in a standalone application.
    if (juce::JUCEApplicationBase::createInstance == nullptr)
        juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
