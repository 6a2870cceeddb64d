#pragma once

#include <juce_events/juce_events.h>

#include <set>

//==============================================================================
/**
    Keeps the values of the Halvercott DSPs whose control windows are open
    current. The device tells no one of a change made at it (its HTTP
    service answers requests only), so while a window on it is open its
    values are read again every interval: each tick queues one read of all
    its values on a proxy pool thread, and the parameter proxies hand what
    is read to the window's controls. A read still running when the next
    tick comes lets that tick pass.

    Devices are watched by their 64-bit id and found through the Halvercott
    device proxy manager at each tick, so a device gone meanwhile is passed
    over. The timer runs only while a device is watched.

    Message thread only.
*/
class XHalvercottValuePoll : private juce::Timer
{
public:
    explicit XHalvercottValuePoll (int intervalMs = C_defaultIntervalMs);
    ~XHalvercottValuePoll() override;

    /** Reads the device's values now and again at every interval from now on. */
    void XwatchDevice (juce::uint64 deviceId);

    /** Stops reading the device's values; the timer stops with the last one. */
    void XforgetDevice (juce::uint64 deviceId);
    void XforgetAllDevices();

    bool XisWatching (juce::uint64 deviceId) const   { return devices.count (deviceId) != 0; }
    bool XisRunning() const                          { return isTimerRunning(); }

    /** Milliseconds between two reads of a watched device's values. */
    static constexpr int C_defaultIntervalMs = 2000;

private:
    void timerCallback() override;

    /** Queues a read of all the values of the device, when it is an online Halvercott DSP. */
    static void xreadValues (juce::uint64 deviceId);

    const int intervalMs;
    std::set<juce::uint64> devices;

    JUCE_DECLARE_NON_COPYABLE (XHalvercottValuePoll)
};
