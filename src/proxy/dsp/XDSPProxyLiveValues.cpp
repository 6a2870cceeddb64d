#include "XDSPProxyLiveValues.h"

#include "XDSPProxyManager.h"

bool XDSPProxyLiveValues::XgetLiveValue (juce::uint64 physicalDeviceID, juce::int64 proxyKey, juce::var& value)
{
    return XDSPProxyManager::XgetInstance()->XcopyProxyValue (physicalDeviceID, proxyKey, value);
}
