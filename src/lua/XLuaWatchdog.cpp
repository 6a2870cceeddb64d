#include "XLuaWatchdog.h"

#include "native/XThreadCPUClock.h"

#include <lua.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

namespace
{
    constexpr double xLuaWatchdogLooking = -std::numeric_limits<double>::infinity();

    /** The watchdog's thread and the watches it looks at, for the whole process. */
    struct XLuaWatchdogThread
    {
        std::mutex lock;   // the fields below; held while the thread looks
        std::condition_variable wake;
        std::vector<XLuaWatchdog::XWatch*> watches;
        std::thread thread;
        int generation = 0;
        bool lookNow = false;

        /** The real time of the thread's next look; xLuaWatchdogLooking while it looks. */
        std::atomic<double> nextLookMs { xLuaWatchdogLooking };
    };

    /** Never destroyed: a sandbox that a static object holds may go after
        every static of this file. Its thread runs only while watches exist. */
    XLuaWatchdogThread& xLuaWatchdog()
    {
        static auto* watchdog = new XLuaWatchdogThread();
        return *watchdog;
    }
}

//==============================================================================
XLuaWatchdog::XWatch::XWatch (lua_State* s, std::function<bool()> stop)
    : state (s), stopRequested (std::move (stop))
{
    auto& watchdog = xLuaWatchdog();
    const std::lock_guard<std::mutex> held (watchdog.lock);
    watchdog.watches.push_back (this);

    if (! watchdog.thread.joinable())
    {
        watchdog.nextLookMs = xLuaWatchdogLooking;
        watchdog.thread = std::thread (&XLuaWatchdog::xrun, watchdog.generation);
    }
}

XLuaWatchdog::XWatch::~XWatch()
{
    auto& watchdog = xLuaWatchdog();
    std::thread ending;

    {
        const std::lock_guard<std::mutex> held (watchdog.lock);
        watchdog.watches.erase (std::remove (watchdog.watches.begin(), watchdog.watches.end(), this), watchdog.watches.end());

        // The last watch ends the thread; a watch made meanwhile starts
        // another, and the one ending sees its generation is over.
        if (watchdog.watches.empty())
        {
            ++watchdog.generation;
            ending = std::move (watchdog.thread);
        }
    }

    if (ending.joinable())
    {
        watchdog.wake.notify_all();
        ending.join();
    }
}

void XLuaWatchdog::XWatch::XbeginCall (double callStartMs, double callLimitMs)
{
    {
        const std::lock_guard<std::mutex> held (lock);
        lua_interrupt (state, 0);
        armed = true;
        clock = XThreadCPUClock::XgetThreadClock();
        startMs = callStartMs;
        limitMs = callLimitMs;
    }

    // A call whose limit comes before the thread's next look wakes it. Read
    // after the watch is armed, the next look is either one that sees this
    // call or one planned after it.
    auto& watchdog = xLuaWatchdog();
    const double nextLookMs = watchdog.nextLookMs;

    if (nextLookMs == xLuaWatchdogLooking || XThreadCPUClock::XgetSteadyMilliseconds() + callLimitMs < nextLookMs)
    {
        {
            const std::lock_guard<std::mutex> held (watchdog.lock);
            watchdog.lookNow = true;
        }

        watchdog.wake.notify_all();
    }
}

void XLuaWatchdog::XWatch::XendCall()
{
    const std::lock_guard<std::mutex> held (lock);
    armed = false;
}

double XLuaWatchdog::XWatch::xlook (double nowMs)
{
    const std::lock_guard<std::mutex> held (lock);

    if (! armed)
        return std::numeric_limits<double>::infinity();

    const double usedMs = XThreadCPUClock::XgetMillisecondsOn (clock) - startMs;

    if (usedMs >= limitMs || (stopRequested && stopRequested()))
    {
        // Again at every look while the call runs: an interrupt that meets
        // the thread's own count of its hook at the same moment may be lost.
        lua_interrupt (state, 1);
        return nowMs + C_repeatMs;
    }

    return nowMs + (limitMs - std::max (0.0, usedMs));
}

//==============================================================================
void XLuaWatchdog::XlookNow()
{
    auto& watchdog = xLuaWatchdog();

    {
        const std::lock_guard<std::mutex> held (watchdog.lock);
        watchdog.lookNow = true;
    }

    watchdog.wake.notify_all();
}

void XLuaWatchdog::xrun (int generation)
{
    juce::Thread::setCurrentThreadName ("LuaWatchdog");
    auto& watchdog = xLuaWatchdog();
    std::unique_lock<std::mutex> held (watchdog.lock);

    while (watchdog.generation == generation)
    {
        watchdog.nextLookMs = xLuaWatchdogLooking;
        watchdog.lookNow = false;
        const double nowMs = XThreadCPUClock::XgetSteadyMilliseconds();
        double nextMs = nowMs + C_longestSleepMs;

        for (auto* watch : watchdog.watches)
            nextMs = std::min (nextMs, watch->xlook (nowMs));

        watchdog.nextLookMs = nextMs;
        watchdog.wake.wait_for (held, std::chrono::duration<double, std::milli> (std::max (0.0, nextMs - nowMs)),
                                [&watchdog, generation] { return watchdog.lookNow || watchdog.generation != generation; });
    }
}
