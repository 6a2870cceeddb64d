#include "XLuaDriverTimer.h"

#include <juce_core/juce_core.h>

void XLuaDriverTimer::Xstart (int newInterval, double nowMs) noexcept
{
    interval = newInterval;
    running = true;
    nextTickMs = nowMs + newInterval;
}

void XLuaDriverTimer::Xstop() noexcept
{
    interval = 0;
    running = false;
}

double XLuaDriverTimer::XwaitMs (double nowMs, double idleMs) const noexcept
{
    return running ? juce::jlimit (1.0, idleMs, nextTickMs - nowMs) : idleMs;
}

void XLuaDriverTimer::XafterTick (double nowMs, bool mayGoOn) noexcept
{
    running = interval > 0 && mayGoOn;

    if (running)
        nextTickMs = nowMs + interval;
}
