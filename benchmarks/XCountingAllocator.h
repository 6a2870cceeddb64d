#pragma once

#include <cstddef>

//==============================================================================
/**
    Counts the bytes the program holds on the heap through operator new, so a
    benchmark can report the peak memory of the work it measures rather than
    the process's resident size (which also holds the framework, the sanitizer
    and everything freed earlier), and counts the allocations, so a benchmark
    can show that its work allocates nothing once warm.

    The replacement operators live in XCountingAllocator.cpp and take effect
    for the whole benchmark program. Any thread.
*/
namespace XCountingAllocator
{
    /** Bytes held now. */
    std::size_t XgetLiveBytes() noexcept;

    /** Starts a new peak at the bytes held now. */
    void XresetPeak() noexcept;

    /** The most bytes held since the last XresetPeak. */
    std::size_t XgetPeakBytes() noexcept;

    /** Allocations made through operator new since the program started. */
    std::size_t XgetAllocationCount() noexcept;
}
