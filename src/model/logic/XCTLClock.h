#pragma once

#include <base/core/XInstalledSeam.h>

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The one clock the control-logic blocks read their time from, once per
    evaluation pass, in milliseconds.

    Without an installed clock it is the system's monotonic millisecond
    counter; tests install a clock they step themselves, so that timed blocks
    run the same way on every machine.

    @code
    struct SteppedClock : XCTLClock { juce::int64 now = 0; juce::int64 XnowMilliseconds() override { return now; } };
    SteppedClock clock;
    XCTLClock::XsetClock (&clock);
    ...passes...
    XCTLClock::XsetClock (nullptr);
    @endcode
*/
class XCTLClock
{
public:
    virtual ~XCTLClock() = default;

    /** The time of this clock in milliseconds. Any thread. */
    virtual juce::int64 XnowMilliseconds() = 0;

    //==============================================================================
    /** The time of the installed clock, or of the monotonic counter. Any thread. */
    static juce::int64 XgetMilliseconds();

    /** Installs clock (not owned; it must outlive its use); null goes back to
        the monotonic counter. Call while no pass runs. */
    static void XsetClock (XCTLClock* clock) noexcept   { XInstalledSeam<XCTLClock>::Xinstall (clock); }
};
