/*
 * Keeps a set of watched device ids and reads their values once when watching begins and again on
 * each timer tick. The timer starts with the first id and stops when the set empties. The set
 * holds ids rather than proxy pointers, so each read looks its proxy up afresh.
 */
#include "XHalvercottValuePoll.h"

#include <proxy/core/XDeviceProxyManager.h>
#include <proxy/halvercott/XHalvercottDSPDeviceProxy.h>

XHalvercottValuePoll::XHalvercottValuePoll (int interval) : intervalMs (juce::jmax (1, interval)) {}

XHalvercottValuePoll::~XHalvercottValuePoll()
{
    stopTimer();
}

void XHalvercottValuePoll::XwatchDevice (juce::uint64 deviceId)
{
    devices.insert (deviceId);
    xreadValues (deviceId);

    if (! isTimerRunning())
        startTimer (intervalMs);
}

void XHalvercottValuePoll::XforgetDevice (juce::uint64 deviceId)
{
    devices.erase (deviceId);

    if (devices.empty())
        stopTimer();
}

void XHalvercottValuePoll::XforgetAllDevices()
{
    devices.clear();
    stopTimer();
}

void XHalvercottValuePoll::timerCallback()
{
    for (auto id : devices)
        xreadValues (id);
}

void XHalvercottValuePoll::xreadValues (juce::uint64 deviceId)
{
    auto* manager = XHalvercottDeviceProxyManager::XgetInstance();
    // Every path past the null check ends in XfinishProxyObjectForAsyncProcessing, whether or not
    // a read was queued; a new early return must keep that.
    auto* proxy = manager != nullptr ? manager->XfindAndHoldDeviceProxy (deviceId) : nullptr;

    if (proxy == nullptr)
        return;

    // The proxy's refresh lets a read that comes while one runs return at
    // once, so a slow device is not asked twice over.
    if (auto* halvercott = dynamic_cast<XHalvercottDSPDeviceProxy*> (proxy); halvercott != nullptr && halvercott->XisDeviceOnline())
        halvercott->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_READ_ALL_DSP);

    proxy->XfinishProxyObjectForAsyncProcessing();
}
