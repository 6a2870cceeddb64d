/*
 * Turns the physical-device manager's list into display rows, reading the whole list again at each
 * refresh. Every refresh re-arms the 500 ms timer, and a removal shortens the wait to 1 ms.
 */
#include "XNetworkViewFeed.h"

#include <proxy/XPhysicalDeviceManager.h>

XNetworkViewFeed::XNetworkViewFeed (XNetworkViewDisplay& d) : display (d)
{
    auto* manager = XPhysicalDeviceManager::XgetInstance();
    manager->addedListeners.XaddListener (this);
    manager->removedListeners.XaddListener (this);
    XrefreshRows();
}

XNetworkViewFeed::~XNetworkViewFeed()
{
    stopTimer();

    // The manager may be gone already, and then there is no list to leave.
    if (auto* manager = XPhysicalDeviceManager::XgetExistingInstance())
    {
        manager->addedListeners.XremoveListener (this);
        manager->removedListeners.XremoveListener (this);
    }
}

juce::Array<XNetworkViewDisplay::XDeviceRow> XNetworkViewFeed::XcollectRows()
{
    auto* manager = XPhysicalDeviceManager::XgetInstance();
    juce::Array<XNetworkViewDisplay::XDeviceRow> rows;
    // Covers the id list and the lookups together, so both see the same set of devices.
    const juce::ScopedLock sl (manager->deviceLock);

    for (auto id : manager->XgetDeviceIds())
    {
        // An id without a device gives no row.
        if (auto* device = manager->XgetDevice (id))
        {
            XNetworkViewDisplay::XDeviceRow row;
            row.id = (juce::int64) id;
            row.name = device->XgetIdentityName();
            row.model = device->XgetIdentityModelName();
            row.online = device->XisProxyOnline();

            if (auto* proxy = device->XgetDeviceProxy())
                row.ip = proxy->XgetDeviceIPAddressString();

            rows.add (row);
        }
    }

    return rows;
}

void XNetworkViewFeed::XrefreshRows()
{
    display.XsetDeviceRows (XcollectRows());
    startTimer (500);
}
