#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstddef>
#include <memory>

//==============================================================================
/**
    The bytes that Lua states together may hold: every driver's state and
    every script block's take what they allocate from one pool
    (XgetProcessPool), beside the limit each state has of its own. A state
    whose allocation the pool cannot give meets it as it meets its own limit:
    the allocation fails, and the script sees Lua's "not enough memory".

    The bound: C_mostBytes, or a quarter of the machine's memory when that is
    less. A fixed total rather than a share of the machine, because what a
    site needs does not grow with the computer it runs on: a real driver
    holds well under a megabyte (its replies' texts and a table of the
    device's state), so a gigabyte fits a site of hundreds of drivers and
    script blocks many times over, while sixteen drivers at the 64 MiB each
    may hold fill it, and a hundred drivers that try no longer hold
    gigabytes. The quarter keeps a small machine's memory for the rest of
    the application.

    No one state may hold more than C_shares-th of the pool (XgetShare):
    one state at that limit leaves the others room.

    States take from the pool in steps of C_stepBytes and give back what
    they hold a step or more beyond their need, so the pool is asked once
    per step of growth rather than at every allocation. Any thread.
*/
class XLuaMemoryPool
{
public:
    static constexpr size_t C_mostBytes = size_t (1) << 30;
    static constexpr int C_shares = 8;
    static constexpr size_t C_stepBytes = 64 * 1024;

    /** A pool of bound bytes. */
    static std::shared_ptr<XLuaMemoryPool> Xcreate (size_t bound);

    /** The pool of every Lua state of the process, made on first use. */
    static std::shared_ptr<XLuaMemoryPool> XgetProcessPool();

    /** The process pool's bound on this machine: C_mostBytes, or a quarter
        of memorySizeBytes when that is less. */
    static size_t XprocessBound (unsigned long long memorySizeBytes);

    /** Counts bytes in, unless that would take the pool past its bound. */
    bool XtryTake (size_t bytes) noexcept;

    /** Gives back bytes that XtryTake counted in. */
    void XgiveBack (size_t bytes) noexcept;

    size_t XgetInUse() const noexcept           { return inUse.load(); }
    size_t XgetBound() const noexcept           { return bound; }

    /** The most one state may hold of the pool. */
    size_t XgetShare() const noexcept           { return bound / C_shares; }

private:
    explicit XLuaMemoryPool (size_t most) : bound (most) {}

    const size_t bound;
    std::atomic<size_t> inUse { 0 };

    JUCE_DECLARE_NON_COPYABLE (XLuaMemoryPool)
};
