#pragma once

#include "XProxyTypes.h"

#include <network/core/XNetworkListeners.h>

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class XBaseProxy;

//==============================================================================
/**
    The one pool of "Proxy_Processor" threads that carry out pooled remote
    commands and every DSP read and write; each blocks on the network for a
    whole exchange, so the thread that asks never waits.

    Commands go into one queue in order of submission; each worker takes the
    head of the queue, runs it, and takes the next, so a command is never
    handed to a thread that is still running another. A new worker is made
    when no worker waits, up to a limit (the setting proxyProcessorLimit, 32
    by default); beyond it commands wait in the queue until a worker is free.
    Workers stay for the life of the pool, idle or not: the bursts that come
    back every few seconds or minutes (a periodic read, a refresh, a device
    going online again) find the workers of the last burst waiting, and an
    idle application starts no thread. The limit bounds what they cost while
    they wait: a sleeping thread each. Only a worker told to end (its proxy
    dropped while it ran a command of it) ends, and the next tick deletes it.

    Why a limit: going online reads every parameter of every device through
    the pool, hundreds of commands within a second, and each worker only
    blocks on a device's connection, which carries one exchange at a time;
    a thread per command would add hundreds of threads waiting on the same
    few sockets. A command beyond the limit (the 33rd at once by default) is
    queued, never refused: Xsubmit still returns true and the command runs,
    in its turn, on the first worker that comes free.

    @code
    const juce::var args[] { juce::var ("Lobby") };
    XProxyProcessorPool::XsubmitToPool (proxy, XPROXY_CMD_SET_NAME, args, 1);
    @endcode

    The proxy's XpreppareProxyObjectForAsyncProcessing runs when the command
    is queued (on the submitting thread) and its XfinishProxyObjectForAsync-
    Processing after the run (on the worker), so a queued command keeps a DSP
    proxy from being collected.

    Threads: Xsubmit from any thread; XtimerCallback on the message thread,
    never blocking. The destructor waits for every running command to end and
    drops the ones still queued (their finish hook runs). A proxy's
    destructor takes its own commands out of the queue (XforgetProxy), so
    none is run or finished on a proxy that is gone.
*/
class XProxyProcessorPool : public XNetworkTimerListener
{
public:
    /** Made on first use (registering with the network timer when it exists,
        without the instance's lock held), deleted by the console's shut-down. */
    static XProxyProcessorPool* XgetInstance();
    static XProxyProcessorPool* XgetExistingInstance();
    static void XdeleteInstance();

    /** Xsubmit and XsubmitTask on the pool, made on demand. The work is
        queued under the lock XdeleteInstance takes, so that a network
        thread's reply cannot queue into a pool the shut-down deletes under
        it: work that comes after the deletion is dropped (false), as the
        deleted pool dropped all it held. From any thread; the way to queue
        work from any but the one that deletes the pool. */
    static bool XsubmitToPool (XBaseProxy* proxy, XProxyCommandType command, const juce::var* args, int count);
    static bool XsubmitTaskToPool (std::function<void()> task, XBaseProxy* owner = nullptr);

    /** While closed, a pool made on demand refuses every command and task, as
        a pool being deleted does: the shut-down closes it while it deletes
        the proxies, so that a proxy's timer firing meanwhile starts nothing
        that the deletion of a proxy would then wait for. */
    static void XsetClosed (bool closed);

    ~XProxyProcessorPool() override;

    /** Pauses the calling command for ms; false, at once or on waking, when
        its worker is told to end (the pool is being deleted, or the command's
        proxy dropped), so that retries give up instead of holding up the
        shut-down or the drop. Off a worker it just sleeps and gives true. */
    static bool XpauseUnlessEnding (int ms);

    /** Asks attempt() up to attempts times, pausing pauseMs between tries
        (XpauseUnlessEnding: an ending worker stops retrying); true as soon as
        one try succeeds. */
    template <typename Attempt>
    static bool XretryWithPause (int attempts, int pauseMs, Attempt&& attempt)
    {
        for (int i = 0; i < attempts; ++i)
        {
            if (attempt())
                return true;

            if (! XpauseUnlessEnding (pauseMs))
                break;
        }

        return false;
    }

    /** Queues one command with the first count (0 to 8) of args; false when
        the count is invalid or the pool is shutting down. */
    bool Xsubmit (XBaseProxy* proxy, XProxyCommandType command, const juce::var* args, int count);

    /** A proxy is going: its queued commands are dropped (their finish hook
        does not run) and a command of it that a worker is running is waited
        for, unless the caller is that worker. From any thread. */
    void XforgetProxy (XBaseProxy* proxy);

    /** A proxy is being dropped (its device gone, its project closed) and is
        deleted once no command holds it: its queued commands are taken out
        (each one's finish hook runs) and its queued tasks destroyed unrun, and
        every worker running one of its commands or tasks, but the caller, is
        told to end. The command then fails at once wherever it waits (a reply
        that never comes, a pause before a retry, another exchange's socket)
        and its worker ends after it. Does not wait. From any thread. */
    void XcancelProxy (XBaseProxy* proxy);

    /** Queues a task that is no proxy's command (the DSP proxy manager's
        unsubscriptions, a chain of one proxy's commands); false when the pool
        is shutting down. A task working on owner is forgotten with it, as its
        commands are: dropped unrun (the task destroyed), or waited for. */
    bool XsubmitTask (std::function<void()> task, XBaseProxy* owner = nullptr);

    /** One network tick: workers that have ended (told to with their
        proxy's drop) are deleted; waiting workers stay. */
    void XtimerCallback() override;

    //==============================================================================
    int XgetNumWorkers() const;           ///< threads not yet ended
    int XgetNumIdleWorkers() const;       ///< of them, waiting for work
    int XgetNumQueued() const;            ///< commands not yet taken
    int XgetPeakWorkers() const;          ///< most workers alive at once since the pool was made

    /** The most workers alive at once; at least 1. */
    void XsetWorkerLimit (int limit);
    int XgetWorkerLimit() const;

private:
    XProxyProcessorPool();

    template <typename Submit>
    static bool xsubmitThroughPool (Submit&& submit);

    struct XJob
    {
        XBaseProxy* proxy = nullptr;    ///< a command's, whose finish hook runs after it
        XBaseProxy* owner = nullptr;    ///< the proxy it works on, a task's too
        XProxyCommandType command = XPROXY_CMD_RESET_DEVICE;
        juce::var args[8];
        int count = 0;
        std::function<void()> task;
    };

    bool xqueue (XJob&& job);

    /** Takes owner's jobs out of the queue, in their order; under the lock. */
    std::vector<XJob> xtakeQueuedJobsOf (const XBaseProxy* owner);

    class XProxyProcessor;

    /** The worker's wait for its next job; false when it should end. */
    bool xnextJob (XProxyProcessor& worker, XJob& job);

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable jobDone;      ///< a worker finished a command
    std::deque<XJob> queue;
    std::vector<std::unique_ptr<XProxyProcessor>> workers;
    int aliveWorkers = 0;
    int waitingWorkers = 0;
    int peakWorkers = 0;
    int workerLimit = 32;
    bool stopping = false;

    JUCE_DECLARE_NON_COPYABLE (XProxyProcessorPool)
};
