#include "XProxyProcessorPool.h"

#include "XBaseProxy.h"

#include <algorithm>
#include <iterator>

#include <base/core/XThreadName.h>
#include <base/settings/XSystemSetting.h>
#include <network/core/XNetworkTimerManager.h>

namespace
{
    /** Guards the instance; held while work is queued through the static
        submits, which a task queueing more work on its worker may nest. */
    std::recursive_mutex& xProxyProcessorPoolCreateLock()
    {
        static std::recursive_mutex lock;
        return lock;
    }

    std::unique_ptr<XProxyProcessorPool>& xProxyProcessorPoolInstance()
    {
        static std::unique_ptr<XProxyProcessorPool> instance;
        return instance;
    }

    bool& xProxyProcessorPoolClosed()   // guarded by the create lock
    {
        static bool closed = false;
        return closed;
    }

}

//==============================================================================
class XProxyProcessorPool::XProxyProcessor : public juce::Thread
{
public:
    explicit XProxyProcessor (XProxyProcessorPool& owner) : juce::Thread ("Proxy_Processor"), pool (owner) {}
    ~XProxyProcessor() override { stopThread (-1); }

    void run() override
    {
        XThreadName::XnameCurrentThread();
        XJob job;

        while (pool.xnextJob (*this, job))
        {
            if (job.task)
            {
                job.task();
            }
            else if (job.proxy != nullptr)
            {
                job.proxy->XperformRemoteCommandWith (job.command, job.args, job.count);
                job.proxy->XfinishProxyObjectForAsyncProcessing();
            }

            job = XJob();
        }
    }

    // Guarded by the pool's mutex.
    XBaseProxy* running = nullptr;      ///< the proxy whose command it runs
    bool waiting = false;
    bool ended = false;

private:
    XProxyProcessorPool& pool;
};

//==============================================================================
XProxyProcessorPool* XProxyProcessorPool::XgetInstance()
{
    {
        const std::lock_guard<std::recursive_mutex> sl (xProxyProcessorPoolCreateLock());

        if (auto* existing = xProxyProcessorPoolInstance().get())
            return existing;
    }

    // Made without the lock: the pool joins the network timer, whose tick
    // holds the timer's lock while proxies queue work under this one.
    std::unique_ptr<XProxyProcessorPool> made (new XProxyProcessorPool());
    XProxyProcessorPool* result = nullptr;

    {
        const std::lock_guard<std::recursive_mutex> sl (xProxyProcessorPoolCreateLock());
        auto& instance = xProxyProcessorPoolInstance();

        if (instance == nullptr)
        {
            instance = std::move (made);

            if (xProxyProcessorPoolClosed())
            {
                const std::lock_guard<std::mutex> pl (instance->mutex);
                instance->stopping = true;
            }
        }

        result = instance.get();
    }

    // One made by another thread meanwhile stays; this one goes, unused.
    made.reset();
    return result;
}

void XProxyProcessorPool::XsetClosed (bool closed)
{
    const std::lock_guard<std::recursive_mutex> sl (xProxyProcessorPoolCreateLock());
    xProxyProcessorPoolClosed() = closed;
}

XProxyProcessorPool* XProxyProcessorPool::XgetExistingInstance()
{
    const std::lock_guard<std::recursive_mutex> sl (xProxyProcessorPoolCreateLock());
    return xProxyProcessorPoolInstance().get();
}

void XProxyProcessorPool::XdeleteInstance()
{
    std::unique_ptr<XProxyProcessorPool> removed;

    {
        const std::lock_guard<std::recursive_mutex> sl (xProxyProcessorPoolCreateLock());
        removed = std::move (xProxyProcessorPoolInstance());
    }
}

template <typename Submit>
bool XProxyProcessorPool::xsubmitThroughPool (Submit&& submit)
{
    // Found (made, if need be) first, since making it takes the timer's lock;
    // then queued under the lock the deletion takes. None there now means
    // the shut-down deleted it: the work is dropped, as that pool drops all
    // it holds. A task queueing more work as it is dropped nests the lock.
    XgetInstance();
    const std::lock_guard<std::recursive_mutex> sl (xProxyProcessorPoolCreateLock());
    auto* pool = xProxyProcessorPoolInstance().get();
    return pool != nullptr && submit (*pool);
}

bool XProxyProcessorPool::XsubmitToPool (XBaseProxy* proxy, XProxyCommandType command, const juce::var* args, int count)
{
    return xsubmitThroughPool ([&] (XProxyProcessorPool& pool) { return pool.Xsubmit (proxy, command, args, count); });
}

bool XProxyProcessorPool::XsubmitTaskToPool (std::function<void()> task, XBaseProxy* owner)
{
    return xsubmitThroughPool ([&] (XProxyProcessorPool& pool) { return pool.XsubmitTask (std::move (task), owner); });
}

XProxyProcessorPool::XProxyProcessorPool()
{
    workerLimit = juce::jmax (1, XSystemSetting::XgetSettings().proxyProcessorLimit);

    if (auto* timer = XNetworkTimerManager::XgetExistingInstance())
        timer->XaddTimerListener (this);
}

XProxyProcessorPool::~XProxyProcessorPool()
{
    if (auto* timer = XNetworkTimerManager::XgetExistingInstance())
        timer->XremoveTimerListener (this);

    std::deque<XJob> dropped;

    {
        const std::lock_guard<std::mutex> sl (mutex);
        stopping = true;
        dropped.swap (queue);
    }

    wake.notify_all();

    // Running commands end first; their workers then leave their loops.
    for (auto& worker : workers)
        worker->stopThread (-1);

    workers.clear();

    for (auto& job : dropped)
        if (job.proxy != nullptr)
            job.proxy->XfinishProxyObjectForAsyncProcessing();
}

bool XProxyProcessorPool::XpauseUnlessEnding (int ms)
{
    auto* thread = juce::Thread::getCurrentThread();

    if (thread == nullptr)
    {
        juce::Thread::sleep (ms);
        return true;
    }

    if (thread->threadShouldExit())
        return false;

    // stopThread wakes the wait.
    thread->wait (ms);
    return ! thread->threadShouldExit();
}

//==============================================================================
bool XProxyProcessorPool::Xsubmit (XBaseProxy* proxy, XProxyCommandType command, const juce::var* args, int count)
{
    if (count < 0 || count > 8 || (count > 0 && args == nullptr))
        return false;

    XJob job;
    job.proxy = proxy;
    job.owner = proxy;
    job.command = command;
    job.count = count;

    for (int i = 0; i < count; ++i)
        job.args[i] = args[i];

    if (proxy != nullptr)
        proxy->XpreppareProxyObjectForAsyncProcessing();

    return xqueue (std::move (job));
}

bool XProxyProcessorPool::XsubmitTask (std::function<void()> task, XBaseProxy* owner)
{
    XJob job;
    job.task = std::move (task);
    job.owner = owner;
    return xqueue (std::move (job));
}

bool XProxyProcessorPool::xqueue (XJob&& job)
{
    bool started = false;
    auto* proxy = job.proxy;

    {
        const std::lock_guard<std::mutex> sl (mutex);

        if (stopping)
        {
            if (proxy != nullptr)
                proxy->XfinishProxyObjectForAsyncProcessing();

            return false;
        }

        queue.push_back (std::move (job));

        // A waiting worker takes it; otherwise a new one, while the limit allows.
        if (waitingWorkers < (int) queue.size() && aliveWorkers < workerLimit)
        {
            // Started under the lock: the destructor and the idle tick delete
            // workers under it, and must not find one made but not yet running.
            workers.push_back (std::make_unique<XProxyProcessor> (*this));
            workers.back()->startThread();
            started = true;
            ++aliveWorkers;
            peakWorkers = juce::jmax (peakWorkers, aliveWorkers);
        }
    }

    if (! started)
        wake.notify_one();

    return true;
}

bool XProxyProcessorPool::xnextJob (XProxyProcessor& worker, XJob& job)
{
    std::unique_lock<std::mutex> sl (mutex);

    if (worker.running != nullptr)
    {
        worker.running = nullptr;
        jobDone.notify_all();
    }

    worker.waiting = true;
    ++waitingWorkers;

    wake.wait (sl, [&] { return stopping || ! queue.empty() || worker.threadShouldExit(); });

    --waitingWorkers;
    worker.waiting = false;

    if (stopping || worker.threadShouldExit() || queue.empty())
    {
        // Counted out here, under the same lock, so that a command queued
        // from now on makes a new worker instead of waiting for this one.
        worker.ended = true;
        --aliveWorkers;
        return false;
    }

    job = std::move (queue.front());
    queue.pop_front();
    worker.running = job.owner;
    return true;
}

void XProxyProcessorPool::XtimerCallback()
{
    std::vector<std::unique_ptr<XProxyProcessor>> finished;

    {
        const std::lock_guard<std::mutex> sl (mutex);

        // A worker whose loop has ended is leaving run(); it is joined below.
        const auto kept = std::stable_partition (workers.begin(), workers.end(),
                                                 [] (const std::unique_ptr<XProxyProcessor>& w) { return ! w->ended; });
        std::move (kept, workers.end(), std::back_inserter (finished));
        workers.erase (kept, workers.end());
    }

    // Their loops have ended, so each join only waits for run() to return.
    finished.clear();
}

std::vector<XProxyProcessorPool::XJob> XProxyProcessorPool::xtakeQueuedJobsOf (const XBaseProxy* owner)
{
    const auto kept = std::stable_partition (queue.begin(), queue.end(), [owner] (const XJob& job) { return job.owner != owner; });
    std::vector<XJob> taken (std::make_move_iterator (kept), std::make_move_iterator (queue.end()));
    queue.erase (kept, queue.end());
    return taken;
}

void XProxyProcessorPool::XforgetProxy (XBaseProxy* proxy)
{
    if (proxy == nullptr)
        return;

    std::unique_lock<std::mutex> sl (mutex);

    // Dropped tasks are destroyed outside the lock and before the wait: what
    // they captured may hand the proxy's turn on to a command that is running.
    for (auto dropped = xtakeQueuedJobsOf (proxy); ! dropped.empty(); dropped = xtakeQueuedJobsOf (proxy))
    {
        sl.unlock();
        dropped.clear();
        sl.lock();
    }

    auto* self = juce::Thread::getCurrentThread();
    jobDone.wait (sl, [&]
    {
        for (auto& worker : workers)
            if (worker->running == proxy && worker.get() != self)
                return false;

        return true;
    });
}

void XProxyProcessorPool::XcancelProxy (XBaseProxy* proxy)
{
    if (proxy == nullptr)
        return;

    std::vector<XJob> dropped;

    {
        const std::lock_guard<std::mutex> sl (mutex);
        dropped = xtakeQueuedJobsOf (proxy);

        // Told under the lock, while the worker still runs the proxy's job: a
        // worker that has moved on to another proxy's command is never told.
        // It takes no further job once it is told.
        auto* self = juce::Thread::getCurrentThread();

        for (auto& worker : workers)
        {
            if (worker->running == proxy && worker.get() != self)
            {
                worker->signalThreadShouldExit();
                worker->notify();
            }
        }
    }

    // Outside the lock: a task's destruction may hand the proxy's turn on,
    // and the hooks are the proxy's own.
    for (auto& job : dropped)
        if (job.proxy != nullptr)
            job.proxy->XfinishProxyObjectForAsyncProcessing();
}

//==============================================================================
int XProxyProcessorPool::XgetNumWorkers() const
{
    const std::lock_guard<std::mutex> sl (mutex);
    return aliveWorkers;
}

int XProxyProcessorPool::XgetNumIdleWorkers() const
{
    const std::lock_guard<std::mutex> sl (mutex);
    return waitingWorkers;
}

int XProxyProcessorPool::XgetNumQueued() const
{
    const std::lock_guard<std::mutex> sl (mutex);
    return (int) queue.size();
}

int XProxyProcessorPool::XgetPeakWorkers() const
{
    const std::lock_guard<std::mutex> sl (mutex);
    return peakWorkers;
}

void XProxyProcessorPool::XsetWorkerLimit (int limit)
{
    const std::lock_guard<std::mutex> sl (mutex);
    workerLimit = juce::jmax (1, limit);
}

int XProxyProcessorPool::XgetWorkerLimit() const
{
    const std::lock_guard<std::mutex> sl (mutex);
    return workerLimit;
}
