#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

class XLuaDeviceDriverProcessor;

//==============================================================================
/**
    The drivers whose stop gave up on their threads: a thread stuck outside
    the driver (in a listener that does not return) keeps its processor alive
    here until it ends by itself, and is never freed under it.

    Xreap deletes those whose threads have ended; XwaitForAll waits for the
    rest a bounded time. Those still running when this goes are left to their
    threads, not deleted.

    The caller's lock (the manager lock) guards it.
*/
class XLuaAbandonedDrivers
{
public:
    XLuaAbandonedDrivers() = default;
    ~XLuaAbandonedDrivers();

    /** Keeps processor, whose thread still runs, until that thread has ended. */
    void Xadd (std::unique_ptr<XLuaDeviceDriverProcessor> processor);

    /** Deletes the processors whose threads have ended, each logged. */
    void Xreap();

    /** Waits up to timeoutMs for every thread kept here to end, reaps them;
        true when none is left. */
    bool XwaitForAll (int timeoutMs);

    bool XisEmpty() const noexcept                  { return processors.empty(); }

private:
    std::vector<std::unique_ptr<XLuaDeviceDriverProcessor>> processors;

    JUCE_DECLARE_NON_COPYABLE (XLuaAbandonedDrivers)
};
