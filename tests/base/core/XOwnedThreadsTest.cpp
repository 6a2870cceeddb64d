#include <base/core/XOwnedThreads.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace
{
    /** A gate jobs wait at until the test opens it. */
    struct XGate
    {
        void wait()
        {
            std::unique_lock<std::mutex> hold (lock);
            opened.wait (hold, [this] { return open; });
        }

        void release()
        {
            { const std::lock_guard<std::mutex> hold (lock); open = true; }
            opened.notify_all();
        }

        std::mutex lock;
        std::condition_variable opened;
        bool open = false;
    };
}

TEST (XOwnedThreads, JoinAllWaitsForEveryJobAndTheJobsTheyStarted)
{
    XOwnedThreads threads;
    XGate gate;
    std::atomic<int> finished { 0 };

    for (int i = 0; i < 3; ++i)
        threads.Xstart ([&]
        {
            gate.wait();

            // A job that hands on part of its work (a queue's worker started
            // again) is owned, and joined, the same way.
            threads.Xstart ([&] { ++finished; });
            ++finished;
        });

    EXPECT_EQ (threads.XgetRunningCount(), 3);
    gate.release();
    threads.XjoinAll();

    EXPECT_EQ (finished.load(), 6);
    EXPECT_EQ (threads.XgetRunningCount(), 0);
}

TEST (XOwnedThreads, TheOwnerGoingWaitsForAJobStillRunning)
{
    std::atomic<bool> finished { false };
    XGate gate;

    {
        XOwnedThreads threads;
        threads.Xstart ([&]
        {
            gate.wait();
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
            finished = true;
        });
        gate.release();
    }

    EXPECT_TRUE (finished.load());
}
