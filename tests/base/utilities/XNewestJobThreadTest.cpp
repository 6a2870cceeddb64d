#include <base/utilities/XNewestJobThread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
    /** A gate jobs wait at until it is opened. */
    struct Gate
    {
        void wait()
        {
            std::unique_lock<std::mutex> l (lock);
            opened.wait (l, [this] { return open; });
        }

        void release()
        {
            const std::lock_guard<std::mutex> l (lock);
            open = true;
            opened.notify_all();
        }

        std::mutex lock;
        std::condition_variable opened;
        bool open = false;
    };
}

TEST (XNewestJobThread, AJobPostedWhileAnotherWaitsReplacesIt)
{
    XNewestJobThread jobs ("Test Jobs");
    Gate gate;
    std::atomic<bool> firstStarted { false };
    std::mutex ranLock;
    std::vector<std::string> ran;
    auto job = [&] (const char* name)
    {
        return [&, name]
        {
            const std::lock_guard<std::mutex> l (ranLock);
            ran.push_back (name);
        };
    };

    jobs.Xpost ([&] { firstStarted = true; gate.wait(); job ("first")(); });

    while (! firstStarted)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    // Both wait behind the running one; only the newer is left to run.
    jobs.Xpost (job ("second"));
    jobs.Xpost (job ("third"));
    gate.release();
    jobs.XwaitUntilIdle();
    EXPECT_EQ (ran, (std::vector<std::string> { "first", "third" }));

    // The thread ended with the work; a later post starts one again.
    jobs.Xpost (job ("fourth"));
    jobs.XwaitUntilIdle();
    EXPECT_EQ (ran.back(), "fourth");
}

TEST (XNewestJobThread, WaitingFromManyThreadsReturnsOnceAllIsDone)
{
    std::atomic<int> done { 0 };

    {
        XNewestJobThread jobs ("Test Jobs");
        std::vector<std::thread> posters;

        for (int t = 0; t < 4; ++t)
            posters.emplace_back ([&]
            {
                for (int i = 0; i < 50; ++i)
                {
                    jobs.Xpost ([&] { ++done; });

                    if (i % 10 == 0)
                        jobs.XwaitUntilIdle();
                }
            });

        for (auto& p : posters)
            p.join();

        jobs.XwaitUntilIdle();
        const int settled = done.load();
        EXPECT_GE (settled, 1);
        EXPECT_LE (settled, 200);
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        EXPECT_EQ (done.load(), settled) << "nothing ran after the wait returned";

        // The destructor waits for a job still running.
        jobs.Xpost ([&] { std::this_thread::sleep_for (std::chrono::milliseconds (50)); done = -1; });
    }

    EXPECT_EQ (done.load(), -1);
}
