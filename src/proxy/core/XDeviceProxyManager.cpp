/*
 * Keeps the proxies of a device family in a map and carries each change through the same stages:
 * alter the map under both locks, let the locks go, tell the listeners, then delete what was taken
 * out. Locks are taken in the order lock, then mapAccess; plain lookups share mapAccess alone.
 * Deletion goes through xdeleteDeviceProxy, which first clears the proxy from the processor pool.
 * A removed proxy may instead be retired, which postpones that deletion. Discovery reports enter
 * through xdeviceInfoReceived, which makes or updates a proxy and announces new ones with the
 * message thread blocked.
 */
#include "XDeviceProxyManager.h"

#include <base/identities/XOstrevinDeviceID.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/core/XLogger.h>
#include <base/core/XSingletonHolder.h>
#include "XProxyProcessorPool.h"

#include <cstring>

namespace
{
    // Listeners are told outside the map lock: the physical-device manager
    // takes its own device lock in its handlers, and the start-up restore
    // holds that lock while it calls in here, so holding both would invert
    // their order. A removed proxy is told while it still exists.
    void tellListeners (XListenerList<XProxyListener>& list, XDeviceProxy* proxy,
                        void (XProxyListener::*handler) (XDeviceProxy*))
    {
        if (proxy == nullptr)
            return;

        // A local copy, so a handler that adds or removes listeners does not shift the indices of
        // this walk.
        auto listeners = list.XgetListeners();

        for (int i = listeners.size(); --i >= 0;)
            (listeners.getUnchecked (i)->*handler) (proxy);
    }
}

XDeviceProxyManager::~XDeviceProxyManager()
{
    // Neither lock is taken, so no other thread may still be using the manager. Retired proxies go
    // too, whatever their age.
    for (auto& entry : proxies)
        xdeleteDeviceProxy (std::move (entry.second));

    for (auto& entry : retired)
        xdeleteDeviceProxy (std::move (entry.second));
}

void XDeviceProxyManager::xdeleteDeviceProxy (std::unique_ptr<XDeviceProxy> proxy)
{
    if (proxy == nullptr)
        return;

    // Asks for an existing pool so that a deletion never creates one. XforgetProxy blocks until
    // other workers finish this proxy's command, so call this with the manager's lock released: a
    // command needing that lock could otherwise never end. The proxy itself is destroyed when the
    // parameter goes, after the wait.
    if (auto* pool = XProxyProcessorPool::XgetExistingInstance())
        pool->XforgetProxy (proxy.get());
}

void XDeviceProxyManager::XaddDeviceProxy (juce::uint64 deviceId, std::unique_ptr<XDeviceProxy> proxy)
{
    std::unique_ptr<XDeviceProxy> replaced;
    // Read before the move below empties proxy; the listeners need the pointer afterwards.
    auto* added = proxy.get();

    {
        const juce::ScopedLock sl (lock);
        const std::unique_lock<std::shared_mutex> wl (mapAccess);
        // For a new ID, operator[] makes an empty slot, so replaced stays null and the telling and
        // deleting below both skip it.
        replaced = std::move (proxies[deviceId]);
        proxies[deviceId] = std::move (proxy);
    }

    tellListeners (removedProxyListeners, replaced.get(), &XProxyListener::XproxyRemovedHandler);
    tellListeners (addedProxyListeners, added, &XProxyListener::XproxyAddedHandler);
    xdeleteDeviceProxy (std::move (replaced));
}

bool XDeviceProxyManager::XremoveDeviceProxy (juce::uint64 deviceId)
{
    auto removed = xtakeDeviceProxy (deviceId);
    tellListeners (removedProxyListeners, removed.get(), &XProxyListener::XproxyRemovedHandler);
    // Must be read before the next line moves removed away and leaves it null.
    const bool found = removed != nullptr;
    xdeleteDeviceProxy (std::move (removed));
    return found;
}

void XDeviceProxyManager::XclearDeviceProxies()
{
    std::map<juce::uint64, std::unique_ptr<XDeviceProxy>> removed;

    {
        const juce::ScopedLock sl (lock);
        const std::unique_lock<std::shared_mutex> wl (mapAccess);
        // The swap empties the map in one step, so lookups are held up only briefly and find
        // nothing while the listeners are being told.
        removed.swap (proxies);
    }

    for (auto& entry : removed)
        tellListeners (removedProxyListeners, entry.second.get(), &XProxyListener::XproxyRemovedHandler);

    // A second loop, so that every removed proxy still exists until the listeners have heard of
    // all of them.
    for (auto& entry : removed)
        xdeleteDeviceProxy (std::move (entry.second));
}

void XDeviceProxyManager::XforEachDeviceProxy (const std::function<void (XDeviceProxy&)>& visit)
{
    // This lock alone keeps the map still, because changes need it as well as mapAccess, and it
    // leaves visit free to call the lookups. visit must not add or remove proxies here: the lock
    // is re-entrant and would not stop it, and erasing the current entry would break the loop.
    const juce::ScopedLock sl (lock);

    for (auto& entry : proxies)
        if (entry.second != nullptr)
            visit (*entry.second);
}

XDeviceProxy* XDeviceProxyManager::XgetDeviceProxy (juce::uint64 deviceId) const
{
    const std::shared_lock<std::shared_mutex> rl (mapAccess);
    auto found = proxies.find (deviceId);
    return found != proxies.end() ? found->second.get() : nullptr;
}

XDeviceProxy* XDeviceProxyManager::XfindAndHoldDeviceProxy (juce::uint64 deviceId) const
{
    const std::shared_lock<std::shared_mutex> rl (mapAccess);
    auto found = proxies.find (deviceId);

    if (found == proxies.end() || found->second == nullptr)
        return nullptr;

    // Called with mapAccess still shared: a removal needs it exclusively, so it cannot slip in
    // between the find and this call.
    found->second->XpreppareProxyObjectForAsyncProcessing();
    return found->second.get();
}

void XDeviceProxyManager::xdeviceInfoReceived (juce::uint64 deviceId, const XDeviceID& identity, bool online,
                                               const std::function<XDeviceID*()>& makeIdentity)
{
    XDeviceProxy* added = nullptr;

    {
        // Held from the search to the insertion, so two reports of one new device cannot both make
        // a proxy.
        const juce::ScopedLock sl (lock);
        XDeviceProxy* held = nullptr;

        {
            // Scoped to end before the exclusive lock below; a shared_mutex cannot be upgraded,
            // and a thread asking for both would block itself.
            const std::shared_lock<std::shared_mutex> rl (mapAccess);
            auto found = proxies.find (deviceId);
            held = found != proxies.end() ? found->second.get() : nullptr;
        }

        if (held == nullptr)
        {
            auto* copy = makeIdentity();
            copy->XcopyFromIDObject (&identity, false);
            auto made = std::make_unique<XDeviceProxy> (copy);
            held = added = made.get();

            // Taken only once the proxy is built, so lookups for other devices do not wait for its
            // construction.
            const std::unique_lock<std::shared_mutex> wl (mapAccess);
            proxies[deviceId] = std::move (made);
        }
        else if (auto* heldIdentity = held->XgetDeviceID())
        {
            heldIdentity->XcopyFromIDObject (&identity, true);
        }

        // Set for new and known proxies alike, and before the announcement, so added-proxy
        // listeners already see the state.
        held->XsetDeviceOnlineStatus (online);
    }

    // Reports come from the network threads (the Dante thread among them);
    // the listeners build and wire views' objects, on the message thread.
    if (added != nullptr)
        xannounceDeviceProxy (added, true);
}

std::unique_ptr<XDeviceProxy> XDeviceProxyManager::xputDeviceProxy (juce::uint64 deviceId, std::unique_ptr<XDeviceProxy> proxy)
{
    const juce::ScopedLock sl (lock);
    const std::unique_lock<std::shared_mutex> wl (mapAccess);
    auto replaced = std::move (proxies[deviceId]);
    proxies[deviceId] = std::move (proxy);
    return replaced;
}

XDeviceProxy* XDeviceProxyManager::xputDeviceProxyIfAbsent (juce::uint64 deviceId, std::unique_ptr<XDeviceProxy>& proxy)
{
    const juce::ScopedLock sl (lock);
    const std::unique_lock<std::shared_mutex> wl (mapAccess);
    // A slot that exists but holds null counts as absent and is filled.
    auto& slot = proxies[deviceId];

    if (slot != nullptr)
        return slot.get();

    slot = std::move (proxy);
    return nullptr;
}

std::unique_ptr<XDeviceProxy> XDeviceProxyManager::xtakeDeviceProxy (juce::uint64 deviceId)
{
    const juce::ScopedLock sl (lock);
    const std::unique_lock<std::shared_mutex> wl (mapAccess);
    auto found = proxies.find (deviceId);

    if (found == proxies.end())
        return {};

    // Moved out before the erase, which would otherwise destroy the proxy while both locks are
    // held.
    auto taken = std::move (found->second);
    proxies.erase (found);
    return taken;
}

void XDeviceProxyManager::xannounceDeviceProxy (XDeviceProxy* proxy, bool added)
{
    auto& list = added ? addedProxyListeners : removedProxyListeners;

    auto tell = [&]
    {
        // The list is read again before each call: a listener may leave it.
        for (int i = list.XgetListeners().size(); --i >= 0;)
        {
            auto listeners = list.XgetListeners();
            // Clamps the index to the list as it is now. With three listeners, if the call at 2
            // makes two leave, the next index 1 becomes 0; if all leave, it becomes -1 and the
            // loop ends.
            i = juce::jmin (i, listeners.size() - 1);

            if (i < 0)
                break;

            if (added)
                listeners.getUnchecked (i)->XproxyAddedHandler (proxy);
            else
                listeners.getUnchecked (i)->XproxyRemovedHandler (proxy);
        }
    };

    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
    {
        tell();
        return;
    }

    // Waits for the message thread, so the caller must not hold the manager's lock, which that
    // thread may want. Passing the current thread lets the wait be given up when it is told to
    // exit.
    const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());

    if (mml.lockWasGained())
        tell();
}

void XDeviceProxyManager::xretireDeviceProxy (std::unique_ptr<XDeviceProxy> proxy)
{
    if (proxy == nullptr)
        return;

    const auto now = juce::Time::currentTimeMillis();
    std::vector<std::pair<juce::int64, std::unique_ptr<XDeviceProxy>>> expired;

    {
        const juce::ScopedLock sl (lock);

        for (auto it = retired.begin(); it != retired.end();)
        {
            // Retired at 10000, a proxy stays at 39999 and expires at 40000. No timer runs this
            // check: it happens when another proxy is retired, so one may stay longer than the
            // delay.
            if (now - it->first >= C_retireDelayMs)
            {
                // Collected here and deleted after the lock is released, since the deletion may
                // wait for a running command.
                expired.push_back (std::move (*it));
                it = retired.erase (it);
            }
            else
            {
                ++it;
            }
        }

        retired.emplace_back (now, std::move (proxy));
    }

    for (auto& entry : expired)
        xdeleteDeviceProxy (std::move (entry.second));
}

XDeviceProxy* XDeviceProxyManager::xfindOfflineProxy (juce::uint64 deviceId, const char* managerName) const
{
    auto* proxy = XgetDeviceProxy (deviceId);
    const juce::String prefix = juce::String (managerName) + "::XremoveOfflineProxy: ";

    if (proxy == nullptr)
        XLogger::Xlog (XLOG_WARNING, prefix + "Device Not found! Device ID:" + juce::String (deviceId));
    else if (proxy->XisOnline())
        XLogger::Xlog (XLOG_WARNING, prefix + "Device is ONLINE! Device ID:" + juce::String (deviceId));
    else
        return proxy;

    return nullptr;
}

int XDeviceProxyManager::XgetNumDeviceProxies() const
{
    const std::shared_lock<std::shared_mutex> rl (mapAccess);
    return (int) proxies.size();
}

//==============================================================================
namespace
{
    XSingletonHolder<XHalvercottDeviceProxyManager> halvercottManager;
}

XHalvercottDeviceProxyManager* XHalvercottDeviceProxyManager::XgetInstance()      { return halvercottManager.XgetInstance(); }
XHalvercottDeviceProxyManager* XHalvercottDeviceProxyManager::XinstallInstance()  { return halvercottManager.XinstallInstance(); }
void XHalvercottDeviceProxyManager::XdeleteInstance()                             { halvercottManager.XdeleteInstance(); }

