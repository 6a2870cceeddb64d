#include "XNewestJobThread.h"

#include <juce_core/juce_core.h>

#include <chrono>

void XNewestJobThread::Xpost (std::function<void()> job)
{
    std::thread ended;

    {
        const std::lock_guard<std::mutex> sl (lock);
        waiting = std::move (job);

        if (running)
            return;

        // The last thread left its loop, so joining it below is at once.
        running = true;
        ended = std::move (thread);
        thread = std::thread ([this] { xrun(); });
    }

    if (ended.joinable())
        ended.join();
}

void XNewestJobThread::XwaitUntilIdle()
{
    for (;;)
    {
        std::thread current;

        {
            const std::lock_guard<std::mutex> sl (lock);

            if (! running && ! thread.joinable())
                return;

            current = std::move (thread);
        }

        if (current.joinable())
            current.join();
        else
            // Another waiter joins the running thread.
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

void XNewestJobThread::xrun()
{
    juce::Thread::setCurrentThreadName (threadName);

    for (;;)
    {
        std::function<void()> job;

        {
            const std::lock_guard<std::mutex> sl (lock);

            if (waiting == nullptr)
            {
                running = false;
                return;
            }

            job = std::move (waiting);
            waiting = nullptr;
        }

        job();
    }
}
