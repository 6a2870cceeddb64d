#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

//==============================================================================
/**
    The threads of short jobs an object starts off the message thread (a TCP
    exchange a view waits on, a request a tile sends), owned by that object:
    every job ends on its own (within its exchange's time-out), is joined once
    it has ended (at the next start) and, at the latest, when XjoinAll is
    called or the owner goes. A job keeps what it reports to in shared state of
    its own, so it never reaches into an owner that is being destroyed.

    Any thread may start jobs; XjoinAll and the destructor must not run on one
    of the jobs' own threads.
*/
class XOwnedThreads
{
public:
    XOwnedThreads() = default;
    ~XOwnedThreads()  { XjoinAll(); }

    /** Runs job on a thread of its own. */
    void Xstart (std::function<void()> job);

    /** Waits until every job started so far has ended, and joins them. */
    void XjoinAll();

    /** Jobs started and not yet ended. */
    int XgetRunningCount() const;

    /** The jobs that may outlive the view that started them (a wall plate's
        command, which its service may take a minute to answer; a recovery
        boot request): the application's shut-down joins them once its
        services have stopped, which cuts their exchanges short. */
    static XOwnedThreads& XbackgroundJobs();

private:
    struct XRunning
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };

    mutable std::mutex lock;
    std::vector<XRunning> threads;     // under lock

    XOwnedThreads (const XOwnedThreads&) = delete;
    XOwnedThreads& operator= (const XOwnedThreads&) = delete;
};
