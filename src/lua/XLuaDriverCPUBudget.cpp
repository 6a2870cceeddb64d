/*
 * Charges each callback with the thread CPU time used since its start mark and fails the running
 * code once that passes the limit. A failed check sets limitHit, by which XcallEnded tells an
 * overrun from other failures.
 */
#include "XLuaDriverCPUBudget.h"

#include <cstdio>
#include <utility>

XLuaDriverCPUBudget::XLuaDriverCPUBudget (int limitMs, std::function<bool()> stop)
    : cpuMs (limitMs), stopRequested (std::move (stop))
{
}

void XLuaDriverCPUBudget::XbeginCallback() noexcept
{
    meter.XrestartAt (callbackStartMs);
    limitHit = false;
}

bool XLuaDriverCPUBudget::XcallEnded (bool succeeded) noexcept
{
    if (succeeded || ! limitHit)
    {
        overruns = 0;
        return false;
    }

    // Overrun, overrun, success, overrun leaves the count at 1.
    return ++overruns >= C_haltOverruns;
}

XLuaSandbox::XCallLimit XLuaDriverCPUBudget::XbeginCall()
{
    XbeginCallback();
    return { callbackStartMs, (double) cpuMs };
}

const char* XLuaDriverCPUBudget::XcheckBudget (long long, bool ended)
{
    // Tested before limitHit is set, so a stop seen here is not itself counted as an overrun.
    if (stopRequested())
        return "Lua driver stopped";

    // The watchdog reads the clock afresh; the meter may be a moment behind.
    const double used = meter.XgetMilliseconds() - callbackStartMs;

    if (used <= (double) cpuMs && ! ended)
        return nullptr;

    limitHit = true;
    std::snprintf (text, sizeof (text), "callback ran longer than its CPU time limit of %d ms", cpuMs);
    return text;
}
