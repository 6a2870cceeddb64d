#include "XThreadCPUClock.h"

#include <time.h>

double XThreadCPUClock::XgetThreadMilliseconds() noexcept
{
    timespec now {};

    if (clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now) != 0)
        return 0.0;

    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
}

double XThreadCPUClock::XgetSteadyMilliseconds() noexcept
{
    timespec now {};

    if (clock_gettime (CLOCK_MONOTONIC, &now) != 0)
        return 0.0;

    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
}
