#pragma once

#include "XLuaDriverEvent.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

class XLuaDriverTimer;

//==============================================================================
/**
    The work of one Lua driver's thread and the gate every other thread goes
    through to hand it work: the start, the queued events, the Lua timer's
    ticks, and the stop.

    Senders (the transports' threads, the URL and HTTP clients' threads, the
    DSP proxies, the message thread) only queue and return; data events wait
    for room only while more than C_limit are queued, and give up when their
    source closes or the driver stops. An event is taken only while its
    source is open: closing a source drops what it had queued.

    A stop request empties the queue, refuses every later event until the
    next start, and cancels the one blocking operation (a URL or HTTP request)
    the driver's thread may be waiting in; the driver's Lua code sees it at
    its next budget check (XisStopRequested).

    The driver's own thread calls XwaitForWork and XworkDone; everything else
    may be called from any thread. One mutex guards it all.
*/
class XLuaDriverEventQueue
{
public:
    /** Events waiting beyond this make data events wait for room (control
        events never wait). */
    static constexpr int C_limit = 1024;

    /** The longest the driver's thread waits for work before it looks
        whether it should end, in milliseconds. */
    static constexpr int C_idleSliceMs = 50;

    //==============================================================================
    /** Asks the driver's thread for a start: stop requests are forgotten. */
    void XrequestStart();

    /** Requests the stop: nothing more is queued, what is queued goes, and a
        blocking operation is cancelled (waited for outside the lock, since
        cancelling waits for the client's own thread). */
    void XrequestStop();

    /** True from a stop request to the next start. Any thread, lock-free. */
    bool XisStopRequested() const noexcept       { return stopRequested.load(); }

    /** Waits until nothing is queued or running, up to timeoutMs; true when
        idle. The Lua timer's ticks do not count. */
    bool XwaitUntilIdle (int timeoutMs) const;

    //==============================================================================
    /** Enters object under (source, id): its events are taken from now on. */
    void XopenSource (XLuaDriverSource source, int id, void* object);

    /** Forgets the source: nothing more of it is queued, and what is queued goes. */
    void XcloseSource (XLuaDriverSource source, int id);

    /** Calls body with the object of an open source, or null, under the lock:
        the source cannot close meanwhile. */
    void XwithSource (XLuaDriverSource source, int id, const std::function<void (void*)>& body) const;

    /** Queues event unless the driver stops or its source is not open; a data
        event (mayWait) waits for room first. False when it was not queued. */
    bool Xpost (XLuaDriverEvent&& event, bool mayWait);

    //==============================================================================
    /** Marks a blocking operation that a stop cuts short with cancel; false
        (nothing marked) when the driver is stopping already. */
    bool XbeginBlocking (std::function<void()> cancel);

    /** Ends the mark; waits for a cancel running on another thread, so the
        object cancel works on outlives it. */
    void XendBlocking();

    //==============================================================================
    /** What the driver's thread does next. */
    enum class XWork { start, event, timerTick };

    /** The driver's thread: waits for the next work, a start first, then the
        queued events, then a due tick of timer. False when the thread should
        end (stop requested or the thread asked to exit). With XWork::event,
        event holds the event taken. */
    bool XwaitForWork (const XLuaDriverTimer& timer, XWork& work, XLuaDriverEvent& event);

    /** The driver's thread: the work XwaitForWork gave is done. */
    void XworkDone();

private:
    /** The object of an open source, or null; under the lock. */
    void* xfindSource (XLuaDriverSource source, int id) const;

    mutable std::mutex mutex;
    mutable std::condition_variable workChanged;
    std::condition_variable roomAvailable;
    std::deque<XLuaDriverEvent> queue;
    std::map<std::pair<int, int>, void*> openSources;
    bool stopping = false;
    bool startPending = false;
    bool running = false;
    std::function<void()> cancelBlocking;
    bool cancelInProgress = false;
    std::atomic<bool> stopRequested { false };
};
