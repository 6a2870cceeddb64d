#include "XOwnedThreads.h"

#include <algorithm>

void XOwnedThreads::Xstart (std::function<void()> job)
{
    auto ended = std::make_shared<std::atomic<bool>> (false);
    std::vector<XRunning> finished;

    {
        const std::lock_guard<std::mutex> hold (lock);

        // Ended jobs are joined here, so a long-lived owner holds no more
        // threads than it has jobs running.
        auto firstEnded = std::stable_partition (threads.begin(), threads.end(),
                                                 [] (const XRunning& t) { return ! t.ended->load(); });
        std::move (firstEnded, threads.end(), std::back_inserter (finished));
        threads.erase (firstEnded, threads.end());

        threads.push_back ({ std::thread ([job = std::move (job), ended]
                                          {
                                              job();
                                              ended->store (true);
                                          }),
                             ended });
    }

    for (auto& t : finished)
        t.thread.join();
}

void XOwnedThreads::XjoinAll()
{
    for (;;)
    {
        std::vector<XRunning> all;

        {
            const std::lock_guard<std::mutex> hold (lock);

            if (threads.empty())
                return;

            all.swap (threads);
        }

        // Joined outside the lock: a job may start another one meanwhile,
        // which the next round joins.
        for (auto& t : all)
            t.thread.join();
    }
}

int XOwnedThreads::XgetRunningCount() const
{
    const std::lock_guard<std::mutex> hold (lock);
    return (int) std::count_if (threads.begin(), threads.end(), [] (const XRunning& t) { return ! t.ended->load(); });
}

XOwnedThreads& XOwnedThreads::XbackgroundJobs()
{
    static XOwnedThreads jobs;
    return jobs;
}
