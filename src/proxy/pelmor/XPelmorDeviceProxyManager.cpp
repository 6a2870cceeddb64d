#include "XPelmorDeviceProxyManager.h"

#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/core/XDeviceProxyManager.h>
#include <proxy/core/XProxyProcessorPool.h>
#include <proxy/halvercott/XHalvercottDSPDeviceProxy.h>
#include "XPelmorDeviceProxy.h"
#include "XPelmorDSPDeviceProxy.h"

#include <base/core/XLogger.h>
#include <base/core/XSingletonHolder.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/utilities/XUtility.h>
#include <definitions/devices/XDeviceModelDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <definitions/library/XDefinitionLibraryManager.h>

#include <juce_events/juce_events.h>

namespace
{
    XSingletonHolder<XPelmorDeviceProxyManager> pelmorDeviceProxyManagerHolder;

    /** Holds a proxy's use count while a handler calls it outside the map
        lock, so a removal on another thread waits for the call to end. */
    class XPelmorDeviceProxyManagerUse
    {
    public:
        explicit XPelmorDeviceProxyManagerUse (XDeviceProxy* p) : proxy (p)  { if (proxy != nullptr) proxy->XpreppareProxyObjectForAsyncProcessing(); }

        /** Looks id up and holds the proxy found, before a removal can take it. */
        XPelmorDeviceProxyManagerUse (XDeviceProxyManager& manager, juce::uint64 id)
            : proxy (manager.XfindAndHoldDeviceProxy (id))
        {
        }
        ~XPelmorDeviceProxyManagerUse()                                       { if (proxy != nullptr) proxy->XfinishProxyObjectForAsyncProcessing(); }

        XDeviceProxy* proxy = nullptr;

        JUCE_DECLARE_NON_COPYABLE (XPelmorDeviceProxyManagerUse)
    };

    bool xPelmorDeviceProxyManagerParse (const juce::String& text, juce::uint8* address)
    {
        const auto parts = juce::StringArray::fromTokens (text.trim(), ".", "");

        if (parts.size() != 4)
            return false;

        for (int i = 0; i < 4; ++i)
        {
            if (! parts[i].containsOnly ("0123456789") || parts[i].isEmpty() || parts[i].length() > 3 || parts[i].getIntValue() > 255)
                return false;
        }

        for (int i = 0; i < 4; ++i)
            address[i] = (juce::uint8) parts[i].getIntValue();

        return true;
    }

    juce::String xPelmorDeviceProxyManagerDotted (const juce::uint8* a)
    {
        return juce::String (a[0]) + "." + juce::String (a[1]) + "." + juce::String (a[2]) + "." + juce::String (a[3]);
    }

    void xPelmorDeviceProxyManagerSetBroadcast (XDeviceID& id)
    {
        for (int i = 0; i < 4; ++i)
            id.deviceBroadcast[i] = (juce::uint8) ((id.deviceIP[i] & id.deviceSubnetMask[i]) | (~id.deviceSubnetMask[i] & 0xFF));

        id.deviceBroadcastText = xPelmorDeviceProxyManagerDotted (id.deviceBroadcast);
    }
}

XPelmorDeviceProxyManager* XPelmorDeviceProxyManager::XgetInstance()      { return pelmorDeviceProxyManagerHolder.XgetInstance(); }
XPelmorDeviceProxyManager* XPelmorDeviceProxyManager::XinstallInstance()  { return pelmorDeviceProxyManagerHolder.XinstallInstance(); }
void XPelmorDeviceProxyManager::XdeleteInstance()                         { pelmorDeviceProxyManagerHolder.XdeleteInstance(); }

XPelmorDeviceProxyManager::~XPelmorDeviceProxyManager()
{
    // Nobody is told; commands still queued or running are failed and
    // waited for, so no worker is left running on a freed proxy.
    std::vector<juce::uint64> ids;
    XforEachDeviceProxy ([&ids] (XDeviceProxy& p) { ids.push_back (p.XgetDeviceID() != nullptr ? p.XgetDeviceID()->deviceID : 0); });

    for (auto id : ids)
        xdeleteWhenIdle (xtakeDeviceProxy (id));

    XclearDeviceProxies();
}

juce::int64 XPelmorDeviceProxyManager::XgetMonotonicMs() noexcept
{
    return (juce::int64) juce::Time::getMillisecondCounterHiRes();
}

template <typename Fn>
bool XPelmorDeviceProxyManager::xunderMessageManagerLock (Fn&& fn)
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();

    if (mm == nullptr)
        return false;

    if (mm->currentThreadHasLockedMessageManager())
    {
        fn();
        return true;
    }

    const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());

    if (! mml.lockWasGained())
        return false;

    fn();
    return true;
}

//==============================================================================
void XPelmorDeviceProxyManager::XDeviceHeartBeatReceived (juce::uint64 id, bool& tooSoon, bool& unknownDevice, bool& refreshDue)
{
    XDeviceHeartBeatReceivedAt (id, XgetMonotonicMs(), tooSoon, unknownDevice, refreshDue);
}

bool XPelmorDeviceProxyManager::xacceptHeartBeatAt (juce::uint64 id, juce::int64 now)
{
    auto acceptAgainst = [now] (std::atomic<juce::int64>& last)
    {
        // Two copies of one heartbeat handled at once: only one of them moves
        // the time on, the other finds itself too soon.
        auto seen = last.load();

        for (;;)
        {
            if (now - seen >= -4999 && now - seen <= 99)
                return false;

            if (last.compare_exchange_weak (seen, now))
                return true;
        }
    };

    {
        const std::shared_lock<std::shared_mutex> rl (heartBeatAccess);
        auto found = heartBeatTimes.find (id);

        // Entries are never removed, so the one found outlives the lock.
        if (found != heartBeatTimes.end())
            return acceptAgainst (found->second);
    }

    std::atomic<juce::int64>* last = nullptr;

    {
        const std::unique_lock<std::shared_mutex> wl (heartBeatAccess);
        const auto made = heartBeatTimes.try_emplace (id, now);

        if (made.second)
            return true;

        last = &made.first->second;
    }

    return acceptAgainst (*last);
}

void XPelmorDeviceProxyManager::XDeviceHeartBeatReceivedAt (juce::uint64 id, juce::int64 now, bool& tooSoon,
                                                            bool& unknownDevice, bool& refreshDue)
{
    // Every device beats once a second, all of them on the service's threads
    // at once: nothing here waits for a lock another heartbeat holds.
    if (! xacceptHeartBeatAt (id, now))
    {
        tooSoon = true;
        unknownDevice = false;
        refreshDue = false;
        return;
    }

    tooSoon = false;
    XPelmorDeviceProxyManagerUse use (*this, id);
    auto* proxy = dynamic_cast<XOstrevinDeviceProxy*> (use.proxy);

    if (proxy == nullptr && use.proxy == nullptr && xisHalvercott (id))
    {
        // A Halvercott DSP answers this line's discovery while its own
        // manager keeps its proxy: it is known, and its information is asked
        // for as seldom as a known device's of this line.
        unknownDevice = false;
        refreshDue = xtakeRefreshAt (xhalvercottRefreshTime (id), now);
        return;
    }

    if (proxy == nullptr)
    {
        unknownDevice = use.proxy == nullptr;
        refreshDue = unknownDevice;
        return;
    }

    unknownDevice = false;
    refreshDue = xtakeRefreshAt (proxy->XgetLastRefreshTime(), now);
}

bool XPelmorDeviceProxyManager::xtakeRefreshAt (std::atomic<juce::int64>& lastRefreshTime, juce::int64 now)
{
    auto lastRefresh = lastRefreshTime.load();

    for (;;)
    {
        const bool due = xisRefreshDue (lastRefresh, now);

        if (! due || lastRefreshTime.compare_exchange_weak (lastRefresh, now))
            return due;
    }
}

bool XPelmorDeviceProxyManager::xisHalvercott (juce::uint64 id)
{
    XPelmorDeviceProxyManagerUse halvercott (*XHalvercottDeviceProxyManager::XgetInstance(), id);
    return halvercott.proxy != nullptr;
}

std::atomic<juce::int64>& XPelmorDeviceProxyManager::xhalvercottRefreshTime (juce::uint64 id)
{
    {
        const std::shared_lock<std::shared_mutex> rl (heartBeatAccess);
        auto found = halvercottRefreshTimes.find (id);

        // Entries are never removed, so the one found outlives the lock.
        if (found != halvercottRefreshTimes.end())
            return found->second;
    }

    const std::unique_lock<std::shared_mutex> wl (heartBeatAccess);
    return halvercottRefreshTimes.try_emplace (id, 0).first->second;
}

bool XPelmorDeviceProxyManager::XDeviceHeartBeatQuiet (juce::uint64 id, unsigned int statusWord)
{
    return XDeviceHeartBeatQuietAt (id, XgetMonotonicMs(), statusWord);
}

bool XPelmorDeviceProxyManager::XDeviceHeartBeatQuietAt (juce::uint64 id, juce::int64 now, unsigned int statusWord)
{
    XPelmorDeviceProxyManagerUse use (*this, id);
    auto* proxy = dynamic_cast<XOstrevinDeviceProxy*> (use.proxy);
    const auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;

    if (identity == nullptr || identity->deviceStatusFlag != statusWord)
        return false;

    if (xisRefreshDue (proxy->XgetLastRefreshTime().load(), now))
        return false;

    // The countdown before the time: a device found offline leaves both
    // untouched for the full handling, which brings it online.
    if (! proxy->XrenewOnlineCountdown())
        return false;

    // A repeat within the window is passed over, as the full handling would.
    xacceptHeartBeatAt (id, now);
    return true;
}

void XPelmorDeviceProxyManager::XNewDeviceHeartBeatReceived (juce::uint64 id, const juce::String& model, const juce::String& ip,
                                                             const juce::String& gateway, const juce::String& subnetMask, bool dhcp)
{
    if (model.isEmpty())
        return;

    XPelmorDeviceID identity;
    identity.deviceID = id;
    identity.deviceModelName = model;

    for (int i = 0; i < 6; ++i)
        identity.deviceMAC[i] = (juce::uint8) (id >> (8 * (5 - i)));

    juce::uint8 address[4];

    if (xPelmorDeviceProxyManagerParse (ip, address))
        identity.XsetDeviceIP (address);

    if (xPelmorDeviceProxyManagerParse (gateway, address))
        std::memcpy (identity.deviceGateway, address, 4);

    if (xPelmorDeviceProxyManagerParse (subnetMask, address))
    {
        std::memcpy (identity.deviceSubnetMask, address, 4);
        xPelmorDeviceProxyManagerSetBroadcast (identity);
    }

    identity.deviceDHCP = dhcp;
    xtakeDeviceInfo (id, &identity, false, false, true);
}

void XPelmorDeviceProxyManager::XUpdateDeviceIPConfigAfterFailed (juce::uint64 id, const juce::String& ip, const juce::String& gateway,
                                                                  const juce::String& subnetMask, bool dhcp)
{
    XPelmorDeviceProxyManagerUse use (*this, id);
    auto* proxy = use.proxy;

    if (proxy == nullptr)
        return;

    if (auto* identity = dynamic_cast<XPelmorDeviceID*> (proxy->XgetDeviceID()))
    {
        if (identity->XgetIPText() != ip || xPelmorDeviceProxyManagerDotted (identity->deviceGateway) != gateway
             || xPelmorDeviceProxyManagerDotted (identity->deviceSubnetMask) != subnetMask || identity->deviceDHCP != dhcp)
        {
            juce::uint8 address[4];

            if (xPelmorDeviceProxyManagerParse (ip, address))
                identity->XsetDeviceIP (address);

            if (xPelmorDeviceProxyManagerParse (gateway, address))
                std::memcpy (identity->deviceGateway, address, 4);

            if (xPelmorDeviceProxyManagerParse (subnetMask, address))
                std::memcpy (identity->deviceSubnetMask, address, 4);

            xPelmorDeviceProxyManagerSetBroadcast (*identity);
            identity->deviceDHCP = dhcp;
            proxy->XsendActionLetter (XPROXY_ACTION_DEVICE_ID_CHANGED);
        }
    }

    if (proxy->XgetReadyStatus() != XDEVICE_LOAD_FAILED)
    {
        proxy->XsetReadyStatus (XDEVICE_LOAD_FAILED);
        proxy->XsendActionLetter (XPROXY_ACTION_READY_STATUS);
    }
}

void XPelmorDeviceProxyManager::XupdateDeviceOnlineCount (juce::uint64 id, unsigned int statusWord)
{
    XPelmorDeviceProxyManagerUse use (*this, id);

    // A Halvercott DSP's heartbeat on this line keeps its proxy online in
    // its own manager, now that its information is not asked for each time.
    if (use.proxy == nullptr && xisHalvercott (id))
        XHalvercottDeviceProxyManager::XgetInstance()->XupdateDeviceOnlineCount (id, statusWord);

    if (use.proxy == nullptr)
        return;

    use.proxy->XsetDeviceOnlineStatus (true);
    use.proxy->XsetDeviceIDStatusFlag (statusWord);
}

void XPelmorDeviceProxyManager::XDeviceLocalProgressUpdate (juce::uint64 id, bool started, bool finished,
                                                            const juce::String& text, double progress)
{
    XPelmorDeviceProxyManagerUse use (*this, id);

    if (use.proxy == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorDeviceProxyManager::XDeviceLocalProgressUpdate: Error locating device proxy object");
        return;
    }

    use.proxy->XupdateDeviceIDLocalProgress (started, finished, text, progress);
}

void XPelmorDeviceProxyManager::XDeviceUDPTestResultReceived (juce::uint64 id)
{
    XDeviceUDPTestResultReceivedAt (id, juce::Time::currentTimeMillis());
}

void XPelmorDeviceProxyManager::XDeviceUDPTestResultReceivedAt (juce::uint64 id, juce::int64 now)
{
    XPelmorDeviceProxyManagerUse use (*this, id);
    auto* proxy = dynamic_cast<XPelmorDeviceProxy*> (use.proxy);

    if (proxy == nullptr)
        return;

    if (! proxy->XtakeUDPProbeReply (now))
        return;

    proxy->XsendActionLetter (XPROXY_ACTION_UDP_TEST);
}

//==============================================================================
void XPelmorDeviceProxyManager::XDeviceInfoReceived (juce::uint64 id, XDeviceID* info, bool online, bool remote)
{
    xtakeDeviceInfo (id, info, online, remote, false);
}

void XPelmorDeviceProxyManager::xtakeDeviceInfo (juce::uint64 id, XDeviceID* info, bool online, bool remote, bool heartBeatOnly)
{
    if (info == nullptr)
        return;

    if (auto* pelmorInfo = dynamic_cast<XPelmorDeviceID*> (info))
        pelmorInfo->deviceWanBased = remote;

    // The Halvercott DSP answers this line's discovery, but its proxy speaks
    // HTTP and is kept by a manager of its own.
    {
        auto* definition = dynamic_cast<XPelmorDeviceDefinition*> (XDefinitionLibraryManager::XgetDefinition (info->deviceModelName));
        auto* model = definition != nullptr ? definition->XgetDeviceModelDefinition() : nullptr;

        if (model != nullptr && (KavrelObjectID) model->XgetProxyID() == XHalvercottDSPDeviceProxy::C_objectID)
        {
            XHalvercottDeviceProxyManager::XgetInstance()->XtakeDiscoveredDevice (id, *info, 0, online);
            return;
        }
    }

    XDeviceProxy* proxy = nullptr;
    bool replaceOffline = false;

    {
        const juce::ScopedLock ml (XgetLock());
        proxy = XgetDeviceProxy (id);

        // A heartbeat carries no ports, name or password: it only makes the
        // proxy of a device not known yet. Heartbeats of one device handled
        // at once may each have found none; the proxy another one made, or
        // that the device's information has filled in since, stays as it is
        // (and online), or the device's requests would go to no port.
        if (proxy != nullptr && heartBeatOnly)
            return;

        if (proxy != nullptr && ! proxy->XisDeviceOnline()
             && (proxy->XgetDeviceID() == nullptr || proxy->XgetDeviceID()->deviceModelName != info->deviceModelName))
            replaceOffline = true;
    }

    // An offline device that now reports another model gets a proxy of the
    // class of its new model.
    if (replaceOffline)
    {
        if (! xunderMessageManagerLock ([this, id] { xremoveDeviceProxy ((juce::int64) id); }))
            return;

        proxy = nullptr;
    }

    bool added = false;
    XPelmorDeviceProxyManagerUse use (nullptr);

    if (proxy == nullptr)
    {
        auto* definition = dynamic_cast<XPelmorDeviceDefinition*> (XDefinitionLibraryManager::XgetDefinition (info->deviceModelName));
        auto* model = definition != nullptr ? definition->XgetDeviceModelDefinition() : nullptr;

        if (definition == nullptr || model == nullptr || model->XgetProxyID() == 0)
        {
            XLogger::Xlog (XLOG_ERROR, "XPelmorDeviceProxyManager::XDeviceInfoReceived: Unknown device model proxy object NOT created! Device Name=\""
                                         + info->deviceName + "\" device Model \"" + info->deviceModelName + "\"");
            return;
        }

        auto identity = std::make_unique<XPelmorDeviceID>();
        identity->XcopyFromIDObject (info, false);
        XPelmorDeviceProxy::XworkOutCardIDs (*identity);

        auto* made = XBaseObject::XcreateObject ((KavrelObjectID) model->XgetProxyID(), nullptr, identity.get());

        // The family's models run on proxies of the newer line, except the
        // control device, whose proxy speaks the older line's protocol on this
        // line's identity: both are proxies of the maker's own devices.
        auto* lineProxy = dynamic_cast<XOstrevinDeviceProxy*> (made);

        if (lineProxy == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XPelmorDeviceProxyManager::XDeviceInfoReceived: proxy class " + juce::String (model->XgetProxyID())
                                         + " NOT created for device model \"" + info->deviceModelName + "\"");

            // A proxy of another line took the identity over: it goes with it.
            if (dynamic_cast<XDeviceProxy*> (made) != nullptr)
                identity.release();

            delete made;
            return;
        }

        identity.release();   // the proxy owns it now
        lineProxy->XsetDeviceDefinitionCache (static_cast<XObjectDefinition*> (definition));
        std::unique_ptr<XDeviceProxy> owned (lineProxy);
        XDeviceProxy* there = nullptr;

        {
            // Two replies of one device handled at once both get here with a
            // proxy of their own: the first one in stays and is the one used.
            const juce::ScopedLock ml (XgetLock());
            there = xputDeviceProxyIfAbsent (id, owned);
            proxy = there != nullptr ? there : lineProxy;
            use.proxy = proxy;
            proxy->XpreppareProxyObjectForAsyncProcessing();
        }

        owned.reset();
        added = there == nullptr;

        if (! added && heartBeatOnly)
            return;

        if (added && info->deviceName.isNotEmpty())
        {
            const juce::ScopedLock sl (pelmorLock);
            auto& slot = proxiesByNameHash[info->deviceName.hashCode()];

            if (slot != nullptr && slot != proxy)
                XLogger::Xlog (XLOG_ERROR, "XPelmorDeviceProxyManager::xaddDeviceProxy: try to add in duplicate device Name for ID \""
                                             + juce::String (id) + "\" device Name \"" + info->deviceName + "\"");

            slot = proxy;
        }
    }
    else
    {
        const juce::ScopedLock ml (XgetLock());
        use.proxy = XgetDeviceProxy (id);

        if (use.proxy == nullptr)
            return;

        proxy = use.proxy;
        proxy->XpreppareProxyObjectForAsyncProcessing();
    }

    if (remote)
        proxy->XsetOnlineToleranceExtra (10);

    if (! added)
        proxy->XcheckAndUpdateDeviceID (info);

    xtellProxyListeners (proxy, added);

    if (online && proxy->XisDeviceOnline() && proxy->XgetReadyStatus() == XDEVICE_LOAD_FAILED)
        proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_DEVICE_ONLINE);

    proxy->XsetDeviceOnlineStatus (online);
}

void XPelmorDeviceProxyManager::XDeviceCheckDSPAllowUpdate (juce::uint64 id)
{
    // The proxy is held by its use count, not by the manager's lock, while
    // the service thread waits.
    XPelmorDeviceProxyManagerUse use (*this, id);
    auto* dsp = dynamic_cast<XPelmorDSPDeviceProxy*> (use.proxy);

    if (dsp != nullptr && ! dsp->XwaitForValueRead (XPelmorDSPDeviceProxy::C_valueReadWaitLimitMs.load()))
        XLogger::Xlog (XLOG_WARNING, "XPelmorDeviceProxyManager::XDeviceCheckDSPAllowUpdate: current value read of device "
                                       + juce::String (id) + " still running; its updates go ahead");
}

void XPelmorDeviceProxyManager::xtellProxyListeners (XDeviceProxy* proxy, bool added)
{
    xunderMessageManagerLock ([this, proxy, added]
    {
        auto listeners = XgetAddedProxyListeners().XgetListeners();

        for (int i = listeners.size(); --i >= 0;)
        {
            if (added)
                listeners.getUnchecked (i)->XproxyAddedHandler (proxy);
            else
                listeners.getUnchecked (i)->XproxyUpdatedHandler (proxy);
        }
    });
}

//==============================================================================
void XPelmorDeviceProxyManager::xremoveDeviceProxy (juce::int64 id)
{
    auto proxy = xtakeDeviceProxy ((juce::uint64) id);

    if (proxy == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorDeviceProxyManager::xremoveDeviceProxy: Cannot find device proxy to delete. Device ID:"
                                     + juce::String ((juce::uint64) id));
        return;
    }

    xdropProxy (id, std::move (proxy));
}

void XPelmorDeviceProxyManager::xdropProxy (juce::int64 id, std::unique_ptr<XDeviceProxy> proxy)
{
    {
        const juce::ScopedLock sl (pelmorLock);

        for (auto it = proxiesByNameHash.begin(); it != proxiesByNameHash.end();)
            it = it->second == proxy.get() ? proxiesByNameHash.erase (it) : std::next (it);
    }

    auto listeners = XgetRemovedProxyListeners().XgetListeners();

    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->XproxyRemovedHandler (proxy.get());

    XDSPProxyManager::XgetInstance()->XclearAllProxyObjectDeviceIDCache (id);
    xdeleteWhenIdle (std::move (proxy));
}

void XPelmorDeviceProxyManager::xdeleteWhenIdle (std::unique_ptr<XDeviceProxy> proxy)
{
    if (proxy == nullptr)
        return;

    // A command of a device that is gone may wait the whole reply time-out
    // for an answer that never comes, or pause before a retry: it is failed
    // now rather than waited for. Asked again on every look, as a service
    // thread still holding the proxy may queue one more.
    auto cancel = [&proxy]
    {
        if (auto* pool = XProxyProcessorPool::XgetExistingInstance())
            pool->XcancelProxy (proxy.get());
    };

    cancel();

    // Every proxy of the line counts its holders: the control device's too.
    auto* pelmor = dynamic_cast<XOstrevinDeviceProxy*> (proxy.get());

    if (pelmor == nullptr)
        return;

    const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) removalWaitLimitMs;

    while (pelmor->XgetUseCount() > 0 && juce::Time::getMillisecondCounter() < until)
    {
        juce::Thread::sleep (2);
        cancel();
    }

    if (pelmor->XgetUseCount() > 0)
    {
        // A command still blocked on the device: leaking the proxy is the
        // lesser harm than freeing it under the command.
        XLogger::Xlog (XLOG_ERROR, "XPelmorDeviceProxyManager::xremoveDeviceProxy: proxy still in use; left undeleted");
        proxy.release();
    }
}

bool XPelmorDeviceProxyManager::XremoveOfflineProxy (juce::uint64 id)
{
    bool online = false;

    {
        const juce::ScopedLock ml (XgetLock());
        auto* proxy = XgetDeviceProxy (id);

        if (proxy == nullptr)
        {
            XLogger::Xlog (XLOG_WARNING, "XPelmorDeviceProxyManager::XremoveOfflineProxy: Device Not found! Device ID:" + juce::String (id));
            return false;
        }

        online = proxy->XisDeviceOnline();
    }

    if (online)
    {
        XLogger::Xlog (XLOG_WARNING, "XPelmorDeviceProxyManager::XremoveOfflineProxy: Device is ONLINE! Device ID:" + juce::String (id));
        return false;
    }

    xremoveDeviceProxy ((juce::int64) id);
    return true;
}

XPelmorDeviceProxy* XPelmorDeviceProxyManager::XgetPelmorDeviceProxy (juce::uint64 id) const
{
    return dynamic_cast<XPelmorDeviceProxy*> (XgetDeviceProxy (id));
}

bool XPelmorDeviceProxyManager::XisRemoteDevice (juce::uint64 id) const
{
    const juce::ScopedLock ml (const_cast<XPelmorDeviceProxyManager*> (this)->XgetLock());
    auto* proxy = XgetDeviceProxy (id);
    return proxy != nullptr && proxy->XisWanBasedDevice();
}
