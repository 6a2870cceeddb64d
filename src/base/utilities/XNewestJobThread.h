#pragma once

#include <functional>
#include <mutex>
#include <thread>

//==============================================================================
/**
    Runs jobs on a thread of its own, one at a time, keeping only the newest
    job not yet started: a job posted while another still waits replaces it.
    The thread starts with a post and ends once nothing waits, so an idle
    object holds no thread.

    For work of which only the latest matters, such as writing the current
    settings to disk: the poster never waits for the work itself.

    Any thread may post and wait. The destructor waits for the thread, so a
    job may use whatever outlives this object.
*/
class XNewestJobThread
{
public:
    /** name: the thread's name, as thread lists show it; not copied. */
    explicit XNewestJobThread (const char* name) : threadName (name) {}
    ~XNewestJobThread()   { XwaitUntilIdle(); }

    XNewestJobThread (const XNewestJobThread&) = delete;
    XNewestJobThread& operator= (const XNewestJobThread&) = delete;

    /** Queues job in place of any job still waiting; starts the thread when
        none runs. Does not wait for the job. */
    void Xpost (std::function<void()> job);

    /** Returns once no job waits or runs, jobs posted meanwhile included. */
    void XwaitUntilIdle();

private:
    void xrun();

    const char* threadName;
    std::mutex lock;
    std::function<void()> waiting;   ///< guarded by lock
    bool running = false;            ///< guarded by lock: the thread takes jobs
    std::thread thread;              ///< guarded by lock; joined outside it
};
