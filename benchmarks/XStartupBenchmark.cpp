// Time to the main window's map: from starting the program to the X server's
// MapNotify of its first managed top-level window, for the application and
// for a bare JUCE window (bench_bare_window) in the same run, alternately, on
// an X server of its own (RunStartupBenchmark.sh starts Xvfb when there is no
// DISPLAY).
//
// Each start gets a fresh home folder, as on a new machine, and a network of
// its own (loopback only), so the application finds and broadcasts nothing;
// the program is killed once its window is mapped.
//
// BM_MainWindowMap reports the mean of each (app_ms, bare_ms) and their ratio
// (ratio = app_ms / bare_ms); the iteration time is the application's.

#include <benchmark/benchmark.h>

#include <juce_core/juce_core.h>

#include <X11/Xlib.h>

#include <csignal>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    struct XStartupDisplayCloser { void operator() (Display* d) const { XCloseDisplay (d); } };

    /** Starts program with HOME set to home, in a network of its own when
        the system allows one; -1 on failure. */
    pid_t xStartupSpawn (const char* program, const std::string& home)
    {
        const pid_t child = fork();

        if (child != 0)
            return child;

        // Without the rights for a namespace the start-up still runs: the
        // first start stops at its region question, long before any network.
        [[maybe_unused]] const int isolated = unshare (CLONE_NEWNET);

        setenv ("HOME", home.c_str(), 1);
        execl (program, program, (char*) nullptr);
        _exit (127);
    }

    /** Milliseconds from the start of program to its first managed
        top-level window's map; a negative value on failure. */
    double xStartupTimeToMap (Display* display, const char* program)
    {
        const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("KavrelStartupBenchmark_" + juce::String ((int) getpid()), {}, false);
        home.createDirectory();

        // Events of earlier starts are gone before this one begins.
        XSync (display, True);

        const auto started = juce::Time::getMillisecondCounterHiRes();
        const pid_t child = xStartupSpawn (program, home.getFullPathName().toStdString());
        double result = -1.0;

        if (child > 0)
        {
            const int connection = ConnectionNumber (display);

            while (result < 0.0 && juce::Time::getMillisecondCounterHiRes() - started < 60000.0)
            {
                while (XPending (display) > 0)
                {
                    XEvent event {};
                    XNextEvent (display, &event);

                    if (event.type == MapNotify && ! event.xmap.override_redirect)
                    {
                        result = juce::Time::getMillisecondCounterHiRes() - started;
                        break;
                    }
                }

                if (result >= 0.0)
                    break;

                if (waitpid (child, nullptr, WNOHANG) == child)
                    break;

                fd_set readable;
                FD_ZERO (&readable);
                FD_SET (connection, &readable);
                timeval wait { 0, 20000 };
                select (connection + 1, &readable, nullptr, nullptr, &wait);
            }

            kill (child, SIGKILL);
            waitpid (child, nullptr, 0);
        }

        home.deleteRecursively();
        return result;
    }

    void BM_MainWindowMap (benchmark::State& state)
    {
        std::unique_ptr<Display, XStartupDisplayCloser> display (XOpenDisplay (nullptr));

        if (display == nullptr)
        {
            state.SkipWithError ("no X display: run RunStartupBenchmark.sh");
            return;
        }

        XSelectInput (display.get(), DefaultRootWindow (display.get()), SubstructureNotifyMask);

        double appTotal = 0.0, bareTotal = 0.0;
        int runs = 0;

        for (auto _ : state)
        {
            // Alternate which goes first, so neither always meets a warmer cache.
            const bool appFirst = (runs % 2) == 0;
            double app = 0.0, bare = 0.0;

            if (appFirst)
                app = xStartupTimeToMap (display.get(), KAVREL_APP_PROGRAM);

            bare = xStartupTimeToMap (display.get(), KAVREL_BARE_WINDOW_PROGRAM);

            if (! appFirst)
                app = xStartupTimeToMap (display.get(), KAVREL_APP_PROGRAM);

            if (app < 0.0 || bare < 0.0)
            {
                state.SkipWithError ("a program did not map its window");
                return;
            }

            state.SetIterationTime (app / 1000.0);
            appTotal += app;
            bareTotal += bare;
            ++runs;
        }

        if (runs > 0)
        {
            state.counters["app_ms"] = appTotal / runs;
            state.counters["bare_ms"] = bareTotal / runs;
            state.counters["ratio"] = appTotal / bareTotal;
        }
    }
}

BENCHMARK (BM_MainWindowMap)->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (20);
BENCHMARK_MAIN();
