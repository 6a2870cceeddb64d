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

/** The CPU time the calling thread has used so far, in seconds: the time of
    a single-threaded step that a loaded machine does not stretch by the
    spells the thread waits for a core. */
inline double XgetThreadCPUSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}
