/*
 * Keeps one atomic count of the bytes held against a fixed bound: XtryTake raises it only while
 * the sum stays within the bound, and XgiveBack lowers it.
 */
#include "XLuaMemoryPool.h"

std::shared_ptr<XLuaMemoryPool> XLuaMemoryPool::Xcreate (size_t bound)
{
    return std::shared_ptr<XLuaMemoryPool> (new XLuaMemoryPool (bound));
}

size_t XLuaMemoryPool::XprocessBound (unsigned long long memorySizeBytes)
{
    // A machine that does not tell its size gets the fixed total.
    if (memorySizeBytes == 0)
        return C_mostBytes;

    // Compared before the cast, so a large size is not cut short where size_t is narrower; 2 GiB
    // gives 512 MiB.
    return (size_t) std::min ((unsigned long long) C_mostBytes, memorySizeBytes / 4);
}

std::shared_ptr<XLuaMemoryPool> XLuaMemoryPool::XgetProcessPool()
{
    static const auto pool = Xcreate (XprocessBound ((unsigned long long) juce::jmax (0, juce::SystemStats::getMemorySizeInMegabytes())
                                                     * 1024ull * 1024ull));
    return pool;
}

bool XLuaMemoryPool::XtryTake (size_t bytes) noexcept
{
    auto held = inUse.load();

    do
    {
        // Subtracts instead of testing held + bytes, which could wrap round for a huge request.
        if (bytes > bound - std::min (held, bound))
            return false;
    }
    while (! inUse.compare_exchange_weak (held, held + bytes));

    return true;
}

void XLuaMemoryPool::XgiveBack (size_t bytes) noexcept
{
    inUse.fetch_sub (bytes);
}
