#include "XDSPProxyLiveValues.h"

#include "XDSPProxy.h"
#include "XDSPProxyManager.h"

bool XDSPProxyLiveValues::XgetLiveValue (juce::uint64 physicalDeviceID, juce::int64 proxyKey, juce::var& value)
{
    auto* manager = XDSPProxyManager::XgetInstance();
    const juce::ScopedLock managerLock (manager->proxyLock);
    auto* proxy = manager->XfindProxy (physicalDeviceID, proxyKey);

    if (proxy == nullptr)
        return false;

    const juce::ScopedLock proxyLock (proxy->lock);
    value = proxy->currentValue;
    return true;
}
