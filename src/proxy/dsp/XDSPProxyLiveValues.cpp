#include "XDSPProxyLiveValues.h"

#include "XDSPProxyManager.h"

bool XDSPProxyLiveValues::XgetLiveValue (juce::uint64 physicalDeviceID, juce::int64 proxyKey, juce::var& value)
{
    return XDSPProxyManager::XgetInstance()->XcopyReceivedProxyValue (physicalDeviceID, proxyKey, value);
}

void XDSPProxyLiveValues::XinstallSource()
{
    static XDSPProxyLiveValues source;
    XDSPLiveValueSource::XsetSource (&source);
}
