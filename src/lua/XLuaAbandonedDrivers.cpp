/*
 * Holds driver processors until their threads have ended, then deletes them. Xreap does so without
 * waiting, while XwaitForAll polls first and then reaps.
 */
#include "XLuaAbandonedDrivers.h"

#include "XLuaDeviceDriverProcessor.h"

#include <base/core/XLogger.h>

namespace
{
    constexpr int xLuaAbandonedReapSliceMs = 10;
}

// A released processor stays allocated; the vector deletes the others.
XLuaAbandonedDrivers::~XLuaAbandonedDrivers()
{
    // Never freed under a running thread.
    for (auto& processor : processors)
        if (! processor->XhasThreadEnded())
            processor.release();
}

void XLuaAbandonedDrivers::Xadd (std::unique_ptr<XLuaDeviceDriverProcessor> processor)
{
    processors.push_back (std::move (processor));
}

void XLuaAbandonedDrivers::Xreap()
{
    for (auto i = processors.begin(); i != processors.end();)
    {
        if (! (*i)->XhasThreadEnded())
        {
            ++i;
            continue;
        }

        // Logged before the erase, which destroys the processor that supplies the address.
        XLogger::Xlog (XLOG_ERROR, "XLuaDeviceDriverManager->xreapAbandoned: the thread of the Lua driver for "
                                       + (*i)->XgetDeviceAddress() + " has ended; the driver is deleted");
        i = processors.erase (i);
    }
}

bool XLuaAbandonedDrivers::XwaitForAll (int timeoutMs)
{
    // One deadline serves all threads: three stuck drivers and a timeout of 100 ms take about 100
    // ms, not 300.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);

    for (auto& processor : processors)
        while (! processor->XhasThreadEnded() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (xLuaAbandonedReapSliceMs);

    Xreap();
    return processors.empty();
}
