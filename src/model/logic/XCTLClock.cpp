#include "XCTLClock.h"

#include <chrono>

juce::int64 XCTLClock::XgetMilliseconds()
{
    if (auto* clock = XInstalledSeam<XCTLClock>::Xget())
        return clock->XnowMilliseconds();

    // Monotonic: a wall-clock step must not fire or stall a timer block.
    using namespace std::chrono;
    return (juce::int64) duration_cast<milliseconds> (steady_clock::now().time_since_epoch()).count();
}
