/*
 * Replaces the global operator new and delete so that blocks taken through them are added to
 * shared atomic counters and their bytes subtracted again when freed. The new forms get memory
 * from malloc or posix_memalign and pass it through counted; the delete forms all end in release,
 * since free takes back both kinds. Both sides measure a block with malloc_usable_size, so no size
 * has to be stored beside it. The functions in XCountingAllocator read these counters, and
 * XresetPeak also overwrites the peak.
 */
#include "XCountingAllocator.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
    std::atomic<std::size_t> liveBytes { 0 };
    std::atomic<std::size_t> peakBytes { 0 };
    std::atomic<std::size_t> allocations { 0 };

    // Null passes through uncounted, so the nothrow forms can hand a failed malloc straight back
    // to their caller.
    void* counted (void* p) noexcept
    {
        if (p != nullptr)
        {
            allocations.fetch_add (1, std::memory_order_relaxed);

            // The usable size is what free() later gives back, so the sums match.
            const auto now = liveBytes.fetch_add (malloc_usable_size (p)) + malloc_usable_size (p);
            auto peak = peakBytes.load();

            // A failed exchange reloads peak. If this thread reached 150 while another has just
            // stored 180, the retry sees 150 > 180 is false and leaves the higher value.
            while (now > peak && ! peakBytes.compare_exchange_weak (peak, now)) {}
        }

        return p;
    }

    void release (void* p) noexcept
    {
        if (p != nullptr)
        {
            // The size must be read before free, as the block may not be touched afterwards.
            liveBytes.fetch_sub (malloc_usable_size (p));
            std::free (p);
        }
    }

    void* allocate (std::size_t size)
    {
        // malloc (0) may return null, so asking for one byte keeps null as a sign of failure
        // alone.
        if (auto* p = counted (std::malloc (size == 0 ? 1 : size)))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        void* p = nullptr;
        // posix_memalign wants at least the alignment of a pointer.
        const auto align = std::max (static_cast<std::size_t> (alignment), sizeof (void*));

        // Failure comes back as the return value, not through p.
        if (posix_memalign (&p, align, size == 0 ? 1 : size) != 0)
            throw std::bad_alloc();

        return counted (p);
    }
}

namespace XCountingAllocator
{
    std::size_t XgetLiveBytes() noexcept   { return liveBytes.load(); }
    void XresetPeak() noexcept             { peakBytes.store (liveBytes.load()); }
    std::size_t XgetPeakBytes() noexcept   { return peakBytes.load(); }
    // Frees do not lower this count, so the allocations of one stretch of work are the difference
    // of two readings.
    std::size_t XgetAllocationCount() noexcept   { return allocations.load(); }
}

void* operator new (std::size_t size)                                          { return allocate (size); }
void* operator new[] (std::size_t size)                                        { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept          { return counted (std::malloc (size == 0 ? 1 : size)); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept        { return counted (std::malloc (size == 0 ? 1 : size)); }
void* operator new (std::size_t size, std::align_val_t a)                      { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a)                    { return allocateAligned (size, a); }

void operator delete (void* p) noexcept                                        { release (p); }
void operator delete[] (void* p) noexcept                                      { release (p); }
// The size passed in is ignored, because release asks the heap for it.
void operator delete (void* p, std::size_t) noexcept                           { release (p); }
void operator delete[] (void* p, std::size_t) noexcept                         { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept                 { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept               { release (p); }
void operator delete (void* p, std::align_val_t) noexcept                      { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept                    { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept         { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept       { release (p); }
