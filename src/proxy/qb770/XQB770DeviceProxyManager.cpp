#include "XQB770DeviceProxyManager.h"
#include "XQB770DeviceProxy.h"

#include <base/core/XLogger.h>
#include <base/core/XSingletonHolder.h>
#include <base/identities/XQB770DeviceID.h>

namespace
{
    XSingletonHolder<XQB770DeviceProxyManager> xQB770ManagerInstance;
}

XQB770DeviceProxyManager* XQB770DeviceProxyManager::XgetInstance()      { return xQB770ManagerInstance.XgetInstance(); }
XQB770DeviceProxyManager* XQB770DeviceProxyManager::XinstallInstance()  { return xQB770ManagerInstance.XinstallInstance(); }
void XQB770DeviceProxyManager::XdeleteInstance()                        { xQB770ManagerInstance.XdeleteInstance(); }

XQB770DeviceProxyManager::~XQB770DeviceProxyManager()
{
    const juce::ScopedLock sl (XgetLock());
    unindexed.clear();
}

void XQB770DeviceProxyManager::XQB770DeviceInfoReceived (juce::uint64 deviceId, XDeviceID* identity, bool online)
{
    if (identity == nullptr)
        return;

    XDeviceProxy* proxy = nullptr;
    bool announce = false;

    {
        // One holding for lookup and insertion: two replies of a new bridge
        // make one proxy.
        const juce::ScopedLock sl (XgetLock());
        proxy = XgetDeviceProxy (deviceId);

        if (proxy == nullptr)
        {
            auto* copy = new XQB770DeviceID();
            copy->XcopyFromIDObject (identity, false);
            auto created = std::make_unique<XQB770DeviceProxy> (copy);
            created->objectID = (KavrelObjectID) 300010;
            created->XobjectInitialize();
            created->guiObjectID = (KavrelObjectID) 9999999;
            proxy = created.get();

            if ((juce::int64) deviceId >= 0)
            {
                xputDeviceProxy (deviceId, std::move (created));
                announce = true;
            }
            else
            {
                unindexed.push_back (std::move (created));
            }
        }
    }

    if (announce)
        xannounceDeviceProxy (proxy, true);
    else
        proxy->XcheckAndUpdateDeviceID (identity);

    proxy->XsetDeviceOnlineStatus (online);

    const int ready = online ? 1 : 0;

    if (proxy->XgetReadyStatus() != ready)
    {
        proxy->XsetReadyStatus (ready);
        proxy->XsendActionLetter (XPROXY_ACTION_READY_STATUS);
    }
}

bool XQB770DeviceProxyManager::XremoveOfflineProxy (juce::uint64 deviceId)
{
    if (xfindOfflineProxy (deviceId, "XQB770DeviceProxyManager") == nullptr)
        return false;

    xremoveDeviceProxy (deviceId);
    return true;
}

void XQB770DeviceProxyManager::xremoveDeviceProxy (juce::uint64 deviceId)
{
    auto taken = xtakeDeviceProxy (deviceId);

    if (taken == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XQB770DeviceProxyManager::xremoveDeviceProxy: Cannot find QB770 Device Proxy to delete");
        return;
    }

    xannounceDeviceProxy (taken.get(), false);
    xretireDeviceProxy (std::move (taken));
}
