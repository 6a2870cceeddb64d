#pragma once

#include <ctime>

//==============================================================================
/** The CPU time this process has used so far, all its threads together, in
    seconds: the benchmarks' measure of what a spell of waiting cost. */
inline double XgetProcessCPUSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}
