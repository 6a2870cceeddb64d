#pragma once

#include "XLuaSandbox.h"
#include "native/XThreadCPUClock.h"

#include <functional>

//==============================================================================
/**
    The CPU limit of one Lua driver's callbacks, as the sandbox's budget.

    Each callback starts its count with XbeginCallback (the sandbox's
    XbeginCall); the sandbox's checks then fail the running code once the
    callback has used more than the limit of the thread's CPU time, or at
    once when stopRequested says the driver is asked to stop, and the
    watchdog holds it to both inside a single operation. Three callbacks in
    a row that failed over the limit call for a halt (XcallEnded).

    The driver's thread only; stopRequested may be read from any thread.
*/
class XLuaDriverCPUBudget : public XLuaSandbox::XBudget
{
public:
    /** The failures in a row over the limit that halt the driver. */
    static constexpr int C_haltOverruns = 3;

    /** cpuMs: the CPU time one callback may use. stopRequested: true while
        the driver is asked to stop; must outlive the budget. */
    XLuaDriverCPUBudget (int cpuMs, std::function<bool()> stopRequested);

    /** Starts counting a callback's CPU time from now. */
    void XbeginCallback() noexcept;

    /** A callback returned: true when it failed over the CPU limit for the
        C_haltOverruns-th time in a row, and the driver is to halt. A success,
        or a failure of another kind, starts the count anew. */
    bool XcallEnded (bool succeeded) noexcept;

    /** Forgets the failures counted (a new start). */
    void XresetOverruns() noexcept                { overruns = 0; }

    /** True when the current callback ran over the limit. */
    bool XisLimitHit() const noexcept             { return limitHit; }

    XLuaSandbox::XCallLimit XbeginCall() override;
    const char* XcheckBudget (long long instructions, bool ended) override;
    bool XisStopRequested() const override            { return stopRequested(); }

private:
    const int cpuMs;
    const std::function<bool()> stopRequested;
    XThreadCPUMeter meter;
    double callbackStartMs = 0.0;
    bool limitHit = false;
    int overruns = 0;
    char text[160] = {};
};
