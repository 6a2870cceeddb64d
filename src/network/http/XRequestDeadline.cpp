#include "XRequestDeadline.h"

#include <chrono>

XRequestDeadline::XRequestDeadline (int limitMs, std::function<void()> onExpiry) : action (std::move (onExpiry))
{
    if (limitMs <= 0 || ! action)
        return;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (limitMs);

    watcher = std::thread ([this, deadline]
    {
        {
            std::unique_lock<std::mutex> lock (mutex);

            if (ended.wait_until (lock, deadline, [this] { return ending; }))
                return;

            expired = true;
        }

        action();
    });
}

XRequestDeadline::~XRequestDeadline()
{
    Xend();
}

bool XRequestDeadline::Xend()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        ending = true;
    }

    ended.notify_all();

    if (watcher.joinable())
        watcher.join();

    const std::lock_guard<std::mutex> lock (mutex);
    return expired;
}
