/*
 * Reads processor-time and steady clocks through clock_gettime and turns the readings into
 * milliseconds by one shared conversion. A failed read gives 0, except in XgetMillisecondsOn,
 * where -1 keeps failure apart from a clock still at zero.
 */
#include "XThreadCPUClock.h"

#include <pthread.h>
#include <time.h>

namespace
{
    double xThreadCPUClockMilliseconds (const timespec& time)
    {
        // 2 s and 500000 ns give 2000.5 ms.
        return (double) time.tv_sec * 1000.0 + (double) time.tv_nsec / 1.0e6;
    }
}

double XThreadCPUClock::XgetThreadMilliseconds() noexcept
{
    timespec now {};

    if (clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now) != 0)
        return 0.0;

    return xThreadCPUClockMilliseconds (now);
}

int XThreadCPUClock::XgetThreadClock() noexcept
{
    clockid_t clock {};
    return pthread_getcpuclockid (pthread_self(), &clock) == 0 ? (int) clock : C_noClock;
}

double XThreadCPUClock::XgetMillisecondsOn (int clock) noexcept
{
    timespec now {};

    if (clock == C_noClock || clock_gettime ((clockid_t) clock, &now) != 0)
        return -1.0;

    return xThreadCPUClockMilliseconds (now);
}

double XThreadCPUClock::XgetSteadyMilliseconds() noexcept
{
    timespec now {};

    if (clock_gettime (CLOCK_MONOTONIC, &now) != 0)
        return 0.0;

    return xThreadCPUClockMilliseconds (now);
}
