/*
 * Hands work from many threads to one driver thread, through state under a single mutex and two
 * conditions: workChanged for the driver thread and those waiting for it, roomAvailable for
 * senders held back by a full queue. XwaitForWork takes one piece of work and sets running, which
 * XworkDone must clear before XwaitUntilIdle can succeed. After a stop, Xpost, XbeginBlocking and
 * XwaitForWork return false until XrequestStart, and the sources have to be opened again.
 */
#include "XLuaDriverEventQueue.h"

#include "XLuaDriverTimer.h"

#include <juce_core/juce_core.h>

namespace
{
    constexpr int xLuaQueueRoomSliceMs = 20;
}

//==============================================================================
void XLuaDriverEventQueue::XrequestStart()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        stopping = false;
        stopRequested = false;
        startPending = true;
    }

    workChanged.notify_all();
}

void XLuaDriverEventQueue::XrequestStop()
{
    std::function<void()> cancel;

    {
        const std::lock_guard<std::mutex> lock (mutex);
        stopping = true;
        // The lock-free twin of stopping, so that a poll from running Lua code never waits for the
        // mutex.
        stopRequested = true;
        startPending = false;
        openSources.clear();
        queue.clear();
        cancel = cancelBlocking;
        // Raised under the lock that copies the cancel function, so XendBlocking cannot slip
        // through between the copy and the call.
        cancelInProgress = cancel != nullptr;
    }

    // Cancelling waits for the client's own thread, which may be queueing an
    // event: never under the lock.
    if (cancel)
        cancel();

    {
        const std::lock_guard<std::mutex> lock (mutex);
        cancelInProgress = false;
    }

    // Also wakes XendBlocking, which waits on this condition for cancelInProgress to fall.
    workChanged.notify_all();
    roomAvailable.notify_all();
}

bool XLuaDriverEventQueue::XwaitUntilIdle (int timeoutMs) const
{
    std::unique_lock<std::mutex> lock (mutex);
    return workChanged.wait_for (lock, std::chrono::milliseconds (timeoutMs),
                                 [this] { return ! startPending && ! running && queue.empty(); });
}

//==============================================================================
void XLuaDriverEventQueue::XopenSource (XLuaDriverSource source, int id, void* object)
{
    const std::lock_guard<std::mutex> lock (mutex);
    openSources[{ (int) source, id }] = object;
}

void XLuaDriverEventQueue::XcloseSource (XLuaDriverSource source, int id)
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        openSources.erase ({ (int) source, id });

        // Erasing from a deque invalidates its iterators, so the walk goes on from the one erase
        // returns.
        for (auto i = queue.begin(); i != queue.end();)
            i = (i->source == source && i->sourceId == id) ? queue.erase (i) : i + 1;
    }

    roomAvailable.notify_all();
    workChanged.notify_all();
}

void XLuaDriverEventQueue::XwithSource (XLuaDriverSource source, int id, const std::function<void (void*)>& body) const
{
    const std::lock_guard<std::mutex> lock (mutex);
    // The mutex is not recursive: a body that calls another locking method of this queue would
    // deadlock.
    body (xfindSource (source, id));
}

void* XLuaDriverEventQueue::xfindSource (XLuaDriverSource source, int id) const
{
    const auto found = openSources.find ({ (int) source, id });
    return found != openSources.end() ? found->second : nullptr;
}

bool XLuaDriverEventQueue::Xpost (XLuaDriverEvent&& event, bool mayWait)
{
    std::unique_lock<std::mutex> lock (mutex);

    auto accepted = [this, &event]
    {
        return ! stopping && (event.source == XLuaDriverSource::none || xfindSource (event.source, event.sourceId) != nullptr);
    };

    if (! accepted())
        return false;

    // A busy driver slows its senders down; a sender that is asked to stop,
    // or whose source closes, gives up.
    while (mayWait && (int) queue.size() >= C_limit)
    {
        if (juce::Thread::currentThreadShouldExit())
            return false;

        // The wait is sliced because a thread's exit request does not signal this condition; the
        // loop looks for one after each slice.
        roomAvailable.wait_for (lock, std::chrono::milliseconds (xLuaQueueRoomSliceMs));

        // The wait released the lock, so a stop or a close may have come in between; without this
        // second test an event of a closed source could be queued.
        if (! accepted())
            return false;
    }

    queue.push_back (std::move (event));
    lock.unlock();
    workChanged.notify_all();
    return true;
}

//==============================================================================
bool XLuaDriverEventQueue::XbeginBlocking (std::function<void()> cancel)
{
    const std::lock_guard<std::mutex> lock (mutex);

    // Stop and mark share the mutex: either the stop came first and the operation is refused, or
    // the mark is in place and the stop finds it to cancel.
    if (stopping)
        return false;

    cancelBlocking = std::move (cancel);
    return true;
}

void XLuaDriverEventQueue::XendBlocking()
{
    std::unique_lock<std::mutex> lock (mutex);

    // A stop may be cancelling the operation right now, through the object it
    // ran on: that object must outlive the cancel.
    workChanged.wait (lock, [this] { return ! cancelInProgress; });
    cancelBlocking = nullptr;
}

//==============================================================================
bool XLuaDriverEventQueue::XwaitForWork (const XLuaDriverTimer& timer, XWork& work, XLuaDriverEvent& event)
{
    std::unique_lock<std::mutex> lock (mutex);

    while (! juce::Thread::currentThreadShouldExit() && ! stopping)
    {
        if (startPending)
        {
            startPending = false;
            running = true;
            work = XWork::start;
            return true;
        }

        if (! queue.empty())
        {
            event = std::move (queue.front());
            queue.pop_front();
            // Set under the same lock that takes the event, so XwaitUntilIdle cannot see an empty
            // queue and report idle while the event has yet to run.
            running = true;
            work = XWork::event;
            roomAvailable.notify_all();
            return true;
        }

        const double now = juce::Time::getMillisecondCounterHiRes();

        if (timer.XisDue (now))
        {
            running = true;
            work = XWork::timerTick;
            return true;
        }

        const double slice = timer.XwaitMs (now, (double) C_idleSliceMs);
        // Counted in microseconds to keep fractions: a slice of 12.5 ms waits 12500 microseconds.
        workChanged.wait_for (lock, std::chrono::microseconds ((juce::int64) (slice * 1000.0)));
    }

    return false;
}

void XLuaDriverEventQueue::XworkDone()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        running = false;
    }

    workChanged.notify_all();
}
