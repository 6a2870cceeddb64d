#pragma once

//==============================================================================
/** The processor time the calling thread has used, for the limits of the Lua
    drivers. */
struct XThreadCPUClock
{
    /** Milliseconds of CPU time the calling thread has used since it began;
        0 where the platform cannot tell. */
    static double XgetThreadMilliseconds() noexcept;
};
