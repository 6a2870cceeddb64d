/*
 * Answers requests for a live value from the DSP proxy manager, giving none when the manager is
 * missing or the proxy holds no received value.
 */
#include "XDSPProxyLiveValues.h"

#include "XDSPProxyManager.h"

bool XDSPProxyLiveValues::XgetLiveValue (juce::uint64 physicalDeviceID, juce::int64 proxyKey, juce::var& value)
{
    // None once the shut-down removed the manager.
    auto* manager = XDSPProxyManager::XgetInstance();
    return manager != nullptr && manager->XcopyReceivedProxyValue (physicalDeviceID, proxyKey, value);
}

void XDSPProxyLiveValues::XinstallSource()
{
    static XDSPProxyLiveValues source;
    XDSPLiveValueSource::XsetSource (&source);
}
