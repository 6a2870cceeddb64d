#include "XPhysicalDeviceManager.h"

#include "XDeviceProxy.h"

#include <base/core/XSingletonHolder.h>

namespace
{
    XSingletonHolder<XPhysicalDeviceManager> physicalDeviceManagerManager;
}

XPhysicalDeviceManager* XPhysicalDeviceManager::XgetInstance()  { return physicalDeviceManagerManager.XgetInstance(); }
void XPhysicalDeviceManager::XdeleteInstance()                   { physicalDeviceManagerManager.XdeleteInstance(); }

void XPhysicalDeviceManager::XproxyAddedHandler (XDeviceProxy* proxy)
{
    if (proxy == nullptr || proxy->XgetDeviceID() == nullptr)
        return;

    const juce::ScopedLock sl (deviceLock);
    devices[proxy->XgetDeviceID()->deviceID] = proxy;
}

void XPhysicalDeviceManager::XproxyRemovedHandler (XDeviceProxy* proxy)
{
    const juce::ScopedLock sl (deviceLock);

    for (auto it = devices.begin(); it != devices.end(); ++it)
    {
        if (it->second == proxy)
        {
            devices.erase (it);
            return;
        }
    }
}

void XPhysicalDeviceManager::XproxyUpdatedHandler (XDeviceProxy* proxy)
{
    XproxyAddedHandler (proxy);
}

XDeviceProxy* XPhysicalDeviceManager::XgetDevice (juce::uint64 deviceId) const
{
    const juce::ScopedLock sl (deviceLock);
    auto found = devices.find (deviceId);
    return found != devices.end() ? found->second : nullptr;
}

int XPhysicalDeviceManager::XgetNumDevices() const
{
    const juce::ScopedLock sl (deviceLock);
    return (int) devices.size();
}
