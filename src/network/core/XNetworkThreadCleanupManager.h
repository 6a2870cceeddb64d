#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The thread reaper: takes the connection and processor threads that their
    owners have retired, stops each one in turn and deletes it on its own thread
    ("XNetworkCleanupThrad"), so that no owner waits for a thread to end while
    it holds its own lock or runs on the message thread.

    Made and started by the first retired thread of the run; removed by the
    shut-down, which also stops and deletes whatever is still queued.
*/
class XNetworkThreadCleanupManager : private juce::Thread
{
public:
    /** The reaper, made and started on first use. Any thread. */
    static XNetworkThreadCleanupManager* XgetInstance();

    /** The reaper or null; never makes it. */
    static XNetworkThreadCleanupManager* XgetExistingInstance() noexcept;

    /** The shut-down: ends the reaper (10000 ms limit), then stops (same limit)
        and deletes every thread still queued, and deletes the reaper. */
    static void XdeleteInstance();

    //==============================================================================
    /** Queues thread (owned from now on) and wakes the reaper. The caller has
        dropped every reference to it and hands each thread over once. Any
        thread, also under the caller's own locks. */
    void XaddThreadToCleanup (juce::Thread* thread);

    /** Threads queued or being stopped now. */
    int XgetPendingCount() const;

    /** Waits until nothing is queued or being stopped, at most timeoutMs;
        true when the queue ran empty. */
    bool XwaitUntilIdle (int timeoutMs) const;

    /** The limit for each stop; a thread still running after it is deleted anyway. */
    static constexpr int C_stopLimitMs = 10000;

    /** Stops slower than this are logged. */
    static constexpr int C_slowStopMs = 200;

    ~XNetworkThreadCleanupManager() override;

private:
    XNetworkThreadCleanupManager();
    void run() override;

    juce::CriticalSection queueLock;
    juce::Array<juce::Thread*> queue;
    int stopping = 0;   ///< guarded by queueLock

    static XNetworkThreadCleanupManager* C_Singleton;
    static juce::CriticalSection C_createLock;

    JUCE_DECLARE_NON_COPYABLE (XNetworkThreadCleanupManager)
};
