#pragma once

#include "XDeviceProxy.h"
#include "XProxyListener.h"

#include <base/identities/XDanteDeviceID.h>
#include <base/core/XListenerList.h>
#include <network/services/XHalvercottService.h>
#include <network/services/XServiceListeners.h>

#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <vector>

//==============================================================================
/**
    The proxies of one device family, keyed by 64-bit device ID, under the
    manager's lock.

    The owner of a proxy hands it in, or a family's discovery (the Pelmor
    manager, XPelmorDeviceProxyManager) or the start-up restore fills it
    through the family entry points. The four family managers (Ostrevin,
    Pelmor, Dante, QB770) are singletons of this shape.

    Any thread: every change and every walk takes the manager's lock. A walk
    holds the lock for its whole length, so its callback may take the
    heartbeat lock but must not take another manager's lock. A lookup only
    reads the map under a shared lock that changes take exclusively inside
    the manager's lock: the heartbeats of many devices, handled on as many
    threads at once, look their proxies up without queueing behind each other
    (the manager's lock hands itself over to sleeping waiters one by one).
*/
class XDeviceProxyManager
{
public:
    XDeviceProxyManager() = default;
    virtual ~XDeviceProxyManager();

    /** Keeps proxy under deviceId, replacing (and deleting) one held there.
        The replaced proxy is told to the removed-proxy listeners before it is
        deleted, then the new one to the added-proxy listeners. */
    void XaddDeviceProxy (juce::uint64 deviceId, std::unique_ptr<XDeviceProxy> proxy);

    /** Takes the proxy of deviceId out, tells the removed-proxy listeners,
        then deletes it; false when there is none. */
    bool XremoveDeviceProxy (juce::uint64 deviceId);

    /** Tells every proxy to the removed-proxy listeners, then deletes it. */
    void XclearDeviceProxies();

    /** Calls visit for every proxy in device-ID order, holding the lock. */
    void XforEachDeviceProxy (const std::function<void (XDeviceProxy&)>& visit);

    int XgetNumDeviceProxies() const;

    /** The proxy kept under deviceId, or null. */
    XDeviceProxy* XgetDeviceProxy (juce::uint64 deviceId) const;

    /** The proxy kept under deviceId with XpreppareProxyObjectForAsyncProcessing
        called before any removal can take it out, or null; the caller gives
        the use back with XfinishProxyObjectForAsyncProcessing. */
    XDeviceProxy* XfindAndHoldDeviceProxy (juce::uint64 deviceId) const;

    /** Listeners told of each proxy the manager adds, and of each it removes,
        the last added first; appended unless already listed, not owned. The
        manager's destruction tells nobody: at shut-down its listeners are
        already gone. */
    XListenerList<XProxyListener>& XgetAddedProxyListeners() noexcept     { return addedProxyListeners; }
    XListenerList<XProxyListener>& XgetRemovedProxyListeners() noexcept   { return removedProxyListeners; }

    /** Guards the map; held by every walk. */
    juce::CriticalSection& XgetLock() noexcept { return lock; }

protected:
    /** Keeps proxy under deviceId without telling anyone; returns the proxy
        that was kept there before, if any. */
    std::unique_ptr<XDeviceProxy> xputDeviceProxy (juce::uint64 deviceId, std::unique_ptr<XDeviceProxy> proxy);

    /** Keeps proxy under deviceId unless a proxy is kept there already (two
        replies of one device handled at once both make one): then proxy stays
        with the caller and the one kept is returned; null when proxy went in. */
    XDeviceProxy* xputDeviceProxyIfAbsent (juce::uint64 deviceId, std::unique_ptr<XDeviceProxy>& proxy);

    /** Takes the proxy kept under deviceId out of the map, or null. */
    std::unique_ptr<XDeviceProxy> xtakeDeviceProxy (juce::uint64 deviceId);

    /** Tells proxy to the added (or removed) listeners, last first, on the
        message thread or with it blocked; nobody when the calling thread is
        asked to stop meanwhile. */
    void xannounceDeviceProxy (XDeviceProxy* proxy, bool added);

    /** Keeps a removed proxy alive for C_retireDelayMs, so that an event
        handler that found it just before still holds a valid object. */
    void xretireDeviceProxy (std::unique_ptr<XDeviceProxy> proxy);

    static constexpr int C_retireDelayMs = 30000;

    /** Deletes proxy once no worker runs a command of it, its queued commands
        dropped. A running command reads members of the proxy's own class,
        which are gone before the base class's destructor could wait. */
    static void xdeleteDeviceProxy (std::unique_ptr<XDeviceProxy> proxy);

    /** The proxy of deviceId when it is offline, for a removal the user
        asked for; null, logged at WARNING as managerName's, when there is
        none or the device is online. */
    XDeviceProxy* xfindOfflineProxy (juce::uint64 deviceId, const char* managerName) const;

    /** What the discovery of a device comes down to in this build: keep a
        proxy holding a copy of identity (made by copyIdentity) with the online
        state. A new proxy is told to the added-proxy listeners, the last added
        first; a known one takes the identity and the state over silently,
        since no family protocol exists yet to say what changed. */
    void xdeviceInfoReceived (juce::uint64 deviceId, const XDeviceID& identity, bool online,
                              const std::function<XDeviceID*()>& makeIdentity);

private:
    XListenerList<XProxyListener> addedProxyListeners;
    XListenerList<XProxyListener> removedProxyListeners;

    mutable juce::CriticalSection lock;
    mutable std::shared_mutex mapAccess;   // changes: exclusive, inside lock; lookups: shared
    std::map<juce::uint64, std::unique_ptr<XDeviceProxy>> proxies;   // guarded by lock and mapAccess
    std::vector<std::pair<juce::int64, std::unique_ptr<XDeviceProxy>>> retired;   // guarded by lock

    JUCE_DECLARE_NON_COPYABLE (XDeviceProxyManager)
};

//==============================================================================
/** The family singletons; each is made on first use and lives until
    XdeleteInstance. The Pelmor, Ostrevin and QB770 managers have headers of
    their own, included at the end. */
/** The Halvercott DSP's device proxies, looked up by the Halvercott DSP
    proxies. It makes them from what the Halvercott service reports and from
    the Halvercott devices that answer the Pelmor line's discovery, which the
    Pelmor manager hands over (XtakeDiscoveredDevice). */
class XHalvercottDeviceProxyManager : public XDeviceProxyManager,
                                      public XHalvercottDeviceServiceListener
{
public:
    static XHalvercottDeviceProxyManager* XgetInstance();

    /** Builds the environment's instance and installs it behind XgetInstance
        (see XSingletonHolder). Message thread. */
    static XHalvercottDeviceProxyManager* XinstallInstance();

    static void XdeleteInstance();

    void XDeviceHeartBeatReceived (juce::uint64 deviceId, bool& unknownDevice) override;
    void XNewDeviceHeartBeatReceived (juce::uint64 deviceId, const juce::String& model, const juce::String& ip,
                                      const juce::String& gateway, const juce::String& subnetMask, bool dhcp) override;
    void XupdateDeviceOnlineCount (juce::uint64 deviceId, juce::uint32 statusWord) override;

    /** A known proxy of the same model takes the identity over; otherwise a
        proxy of the model's PROXY_ID class is made (logged and refused when the
        model is unknown or names no Halvercott proxy), kept and announced.
        Then the proxy's online state becomes online. */
    void XDeviceInfoReceived (juce::uint64 deviceId, XHalvercottDeviceID* info, bool online) override;

    /** A Halvercott device heard by another line's discovery: as a heartbeat
        of the Halvercott service, the proxy is made from info when none is
        kept, then the device counts as online (which starts the proxy's
        online check when it was offline). informed: info is the device's own
        answer to the information request, which alone carries its name and
        version; it updates a proxy already kept, where a heartbeat's guess
        does not. Any thread. */
    void XtakeDiscoveredDevice (juce::uint64 deviceId, const XDeviceID& info, juce::uint32 statusWord, bool informed);
};

#include <proxy/dante/XDanteDeviceProxyManager.h>
#include <proxy/ostrevin/XOstrevinDeviceProxyManager.h>
#include <proxy/pelmor/XPelmorDeviceProxyManager.h>
#include <proxy/qb770/XQB770DeviceProxyManager.h>
