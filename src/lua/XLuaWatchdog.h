#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <mutex>

struct lua_State;

//==============================================================================
/**
    Ends a Lua call that runs past its processor time by the clock, where a
    count hook alone cannot: the hook comes between instructions, and one
    instruction (a library function's loop over a long string, the parse of
    a chunk) runs for as long as its operands make it.

    Each sandbox with a budget keeps an XWatch. XbeginCall arms it with the
    calling thread's processor-time clock and the call's limit. One thread
    for the whole process ("LuaWatchdog") reads the clocks of the calls in
    progress and interrupts the state of a call past its limit, or of one
    whose stop was asked for (lua_interrupt): the count hook of the Lua
    thread running comes before its next instruction, and the parser runs
    it as it goes, so the call ends within the instruction running.

    The thread sleeps until the soonest that any call in progress could
    reach its limit (a thread cannot use more processor time than real time
    passes), at most C_longestSleepMs, and looks again every C_repeatMs at a
    call it has interrupted that still runs. Arming a call wakes it only
    when that call's limit comes sooner than its sleep ends.

    The thread runs while any watch exists: the first starts it, the last
    to go stops and joins it.
*/
class XLuaWatchdog
{
public:
    static constexpr double C_longestSleepMs = 100.0;
    static constexpr double C_repeatMs = 10.0;

    /** The watch of one Lua state. */
    class XWatch
    {
    public:
        /** state: the state it interrupts, which must outlive the watch.
            stopRequested: true once the call in progress is to end whatever
            its time; read on the watchdog's thread, so it must be safe to
            call from any thread; may be empty. */
        XWatch (lua_State* state, std::function<bool()> stopRequested);

        /** No interrupt comes once this returns. */
        ~XWatch();

        /** Arms the watch for a call beginning now on the calling thread,
            which may use limitMs of its processor time from startMs on its
            clock (XThreadCPUClock::XgetThreadMilliseconds); lifts the
            interrupt of the call before. The state's own thread. */
        void XbeginCall (double startMs, double limitMs);

        /** The call is over: no interrupt comes for it any more. The
            state's own thread. */
        void XendCall();

    private:
        friend class XLuaWatchdog;

        /** The watchdog's look at the watch at nowMs (real time): the call
            interrupted when it is past its limit or to stop. The real time
            of the next look it needs. */
        double xlook (double nowMs);

        lua_State* const state;
        const std::function<bool()> stopRequested;

        std::mutex lock;   // the call's fields; held while the watchdog interrupts
        bool armed = false;
        int clock = 0;
        double startMs = 0.0, limitMs = 0.0;

        JUCE_DECLARE_NON_COPYABLE (XWatch)
    };

    /** Makes the watchdog look at every call in progress now: a stop was
        asked for. Any thread. */
    static void XlookNow();

private:
    /** The watchdog's thread, until the generation it was started for is
        over. */
    static void xrun (int generation);
};
