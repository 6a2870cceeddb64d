#pragma once

//==============================================================================
/** The processor time the calling thread has used, for the limits of the Lua
    drivers. */
struct XThreadCPUClock
{
    /** Milliseconds of CPU time the calling thread has used since it began;
        0 where the platform cannot tell. */
    static double XgetThreadMilliseconds() noexcept;

    /** Milliseconds of a clock that only goes forward, for spacing reads of
        the first. */
    static double XgetSteadyMilliseconds() noexcept;

    /** The clock of the calling thread's processor time, which another
        thread may read (XgetMillisecondsOn) for as long as this one lives;
        C_noClock where the platform has none. */
    static int XgetThreadClock() noexcept;

    /** Milliseconds of processor time a thread's clock (XgetThreadClock)
        shows, on the scale of XgetThreadMilliseconds; negative when it
        cannot be read. Any thread. */
    static double XgetMillisecondsOn (int clock) noexcept;

    static constexpr int C_noClock = -1;
};

//==============================================================================
/** A thread's processor time for checks made many times a millisecond.
    Reading the thread's clock is a system call, dearer than the one
    instruction between two checks once every instruction is checked; so the
    meter reads it again only once C_readSpacingMs of real time has passed,
    and the time it gives is never more than that behind, since a thread
    cannot use more processor time than real time passes. The calling
    thread only. */
class XThreadCPUMeter
{
public:
    static constexpr double C_readSpacingMs = 1.0;

    /** Reads the clock now and starts counting from there. */
    void XrestartAt (double& startMs) noexcept
    {
        lastReadMs = XThreadCPUClock::XgetThreadMilliseconds();
        lastReadAtMs = XThreadCPUClock::XgetSteadyMilliseconds();
        startMs = lastReadMs;
    }

    /** The thread's processor time, at most C_readSpacingMs old. */
    double XgetMilliseconds() noexcept
    {
        const double now = XThreadCPUClock::XgetSteadyMilliseconds();

        if (now - lastReadAtMs >= C_readSpacingMs || now < lastReadAtMs)
        {
            lastReadMs = XThreadCPUClock::XgetThreadMilliseconds();
            lastReadAtMs = now;
        }

        return lastReadMs;
    }

private:
    double lastReadMs = 0.0;
    double lastReadAtMs = -1.0e300;
};
