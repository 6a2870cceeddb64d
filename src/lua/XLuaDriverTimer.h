#pragma once

//==============================================================================
/**
    The Lua timer of one driver: whether LuaTimerCallback is due, and when.

    The next tick comes one whole interval after the previous callback
    returned, so a slow callback delays the ticks rather than piling them up.
    Times are milliseconds on one monotonic clock the caller reads.

    The driver's thread, or with that thread ended.
*/
class XLuaDriverTimer
{
public:
    /** Runs the timer every interval milliseconds from nowMs on. */
    void Xstart (int interval, double nowMs) noexcept;

    /** Stops the timer and forgets its interval (XStopTimer). */
    void Xstop() noexcept;

    /** Stops the ticks but keeps the interval (a start, a halt, a stop of the
        driver). */
    void Xpause() noexcept                       { running = false; }

    bool XisRunning() const noexcept              { return running; }

    /** True when the timer runs and its tick is due at nowMs. */
    bool XisDue (double nowMs) const noexcept     { return running && nowMs >= nextTickMs; }

    /** How long the driver's thread may wait for work at nowMs: idleMs, or
        less when a tick comes sooner, but at least 1. */
    double XwaitMs (double nowMs, double idleMs) const noexcept;

    /** After a tick's callback returned at nowMs: the next one an interval
        later, when the timer still has an interval (the callback may have set
        a new one, which applies at once) and mayGoOn says the driver still
        runs; otherwise the ticks stop. */
    void XafterTick (double nowMs, bool mayGoOn) noexcept;

private:
    int interval = 0;
    bool running = false;
    double nextTickMs = 0.0;
};
