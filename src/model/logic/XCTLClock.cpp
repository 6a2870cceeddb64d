#include "XCTLClock.h"

#include <atomic>
#include <chrono>

namespace
{
    std::atomic<XCTLClock*> installedClock { nullptr };
}

juce::int64 XCTLClock::XgetMilliseconds()
{
    if (auto* clock = installedClock.load())
        return clock->XnowMilliseconds();

    // Monotonic: a wall-clock step must not fire or stall a timer block.
    using namespace std::chrono;
    return (juce::int64) duration_cast<milliseconds> (steady_clock::now().time_since_epoch()).count();
}

void XCTLClock::XsetClock (XCTLClock* clock) noexcept
{
    installedClock.store (clock);
}
