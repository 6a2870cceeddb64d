#pragma once

#include <proxy/core/XDeviceProxyManager.h>

#include <network/services/XServiceListeners.h>

#include <memory>
#include <vector>

class XQB770DeviceProxy;

//==============================================================================
/**
    The one owner of the QB770 bridge proxies: a new bridge gets a proxy,
    announced under the message-manager lock; a known one (the same id) takes
    the reply's identity in place and is refreshed; the ready status follows
    the online state. Removal of an offline bridge is the user's; a removed
    proxy is retired (XDeviceProxyManager::xretireDeviceProxy).

    Threads: the UDP server's processing threads deliver replies (several at
    once; lookup and insertion of a new bridge happen under one holding of
    the lock); the message thread restores and removes.
*/
class XQB770DeviceProxyManager : public XDeviceProxyManager,
                                 public XQB770DeviceServiceListener
{
public:
    XQB770DeviceProxyManager() = default;
    ~XQB770DeviceProxyManager() override;

    static XQB770DeviceProxyManager* XgetInstance();

    /** Builds the environment's instance and installs it behind XgetInstance
        (see XSingletonHolder). Message thread. */
    static XQB770DeviceProxyManager* XinstallInstance();

    static void XdeleteInstance();

    /** Creates or updates the bridge's proxy; identity is copied, not kept. */
    void XQB770DeviceInfoReceived (juce::uint64 deviceId, XDeviceID* identity, bool online) override;

    /** Removes the proxy of an offline bridge; false (logged) otherwise. */
    bool XremoveOfflineProxy (juce::uint64 deviceId);
    void xremoveDeviceProxy (juce::uint64 deviceId);

private:
    std::vector<std::unique_ptr<XDeviceProxy>> unindexed;   // guarded by XgetLock()
};
