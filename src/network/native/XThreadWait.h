#pragma once

//==============================================================================
/**
    What the kernel says another thread of this process is doing, for code
    that may act on a thread's objects only once that thread has gone to
    sleep in a known wait.
*/
struct XThreadWait
{
    /** The calling thread's id in the kernel. */
    static int XcurrentThreadId() noexcept;

    /** True when thread threadId of this process sleeps in the kernel in a
        wait for descriptors or for time (select, poll and their kin,
        nanosleep). False when it runs or is ready to run, sleeps in any
        other call, or the system cannot tell. Any thread; reads /proc. */
    static bool XisWaitingForDescriptors (int threadId) noexcept;
};
