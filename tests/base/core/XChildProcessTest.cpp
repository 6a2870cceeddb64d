// The tests' child processes: output, exit status, and a pipe closed once,
// so that a descriptor another thread opens meanwhile stays its own.

#include <XChildProcess.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace
{
    // The listing holds a descriptor of its own while it reads the directory, so the count is one
    // higher than what the process held before. That cancels out when two counts taken this way
    // are compared.
    int xopenDescriptors()
    {
        return juce::File ("/proc/self/fd").getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles);
    }

    struct XStreamCase
    {
        int flags;
        const char* output;
    };
}

TEST (XChildProcess, ReadsTheStreamsAskedForAndTheExitStatus)
{
    const XStreamCase cases[] = {
        { XChildProcess::wantStdOut | XChildProcess::wantStdErr, "outerr" },
        { XChildProcess::wantStdOut,                             "out" },
        { XChildProcess::wantStdErr,                             "err" },
        { 0,                                                     "" },
    };

    for (const auto& c : cases)
    {
        XChildProcess process;
        // The shell writes to both streams whatever is asked for, so a stream left out of the
        // flags must be missing from the output, and flags of 0 must read as an empty string.
        ASSERT_TRUE (process.start ({ "sh", "-c", "printf out; printf err >&2; exit 3" }, c.flags));
        EXPECT_EQ (process.readAllProcessOutput(), c.output) << c.flags;
        EXPECT_TRUE (process.waitForProcessToFinish (10000));
        EXPECT_EQ (process.getExitCode(), 3u) << c.flags;
        EXPECT_FALSE (process.isRunning());
    }
}

TEST (XChildProcess, AMissingProgramDoesNotStartAndAKilledOneEnds)
{
    XChildProcess missing;
    EXPECT_FALSE (missing.start ({ "/nonexistent/program" }));
    EXPECT_FALSE (missing.isRunning());

    XChildProcess sleeper;
    ASSERT_TRUE (sleeper.start ({ "sleep", "30" }));
    EXPECT_TRUE (sleeper.isRunning());
    // The program sleeps for 30 seconds, so a wait of 50 ms has to time out and report false.
    EXPECT_FALSE (sleeper.waitForProcessToFinish (50));
    EXPECT_TRUE (sleeper.kill());
    EXPECT_TRUE (sleeper.waitForProcessToFinish (10000));
    // A process ended by a signal is reported as the shell does it: 128 plus the signal number,
    // here 128 + 9 for SIGKILL.
    EXPECT_EQ (sleeper.getExitCode(), 137u);
    EXPECT_FALSE (sleeper.kill());
}

TEST (XChildProcess, ClosesItsPipeOnceAndLeavesOtherThreadsDescriptorsAlone)
{
    const int before = xopenDescriptors();
    std::atomic<bool> done { false };
    std::atomic<int> broken { 0 };

    // Another thread keeps taking the lowest free descriptor, as any open
    // does, and holding it a moment: a pipe closed twice closes it under it.
    std::thread other ([&]
    {
        const int keeper = ::dup (STDERR_FILENO);

        while (! done)
        {
            const int held = ::dup (keeper);

            for (int spin = 0; spin < 200; ++spin)
                std::atomic_signal_fence (std::memory_order_seq_cst);

            // F_GETFD fails on a number that is no longer open, which means someone else closed
            // it. It is then counted and not closed again.
            if (held >= 0 && ::fcntl (held, F_GETFD) == -1)
                ++broken;
            else if (held >= 0)
                ::close (held);
        }

        ::close (keeper);
    });

    for (int i = 0; i < 1000; ++i)
    {
        XChildProcess process;
        ASSERT_TRUE (process.start ({ "true" }));
        process.readAllProcessOutput();
        process.waitForProcessToFinish (10000);
    }

    done = true;
    // The thread has to end before the last count, as its two duplicates would otherwise be
    // counted too.
    other.join();

    EXPECT_EQ (broken.load(), 0);
    EXPECT_EQ (xopenDescriptors(), before);
}
