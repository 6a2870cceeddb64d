#include "XDanteDeviceProxyManager.h"

#include <proxy/dsp/XDSPProxyManager.h>

#include <base/core/XLogger.h>
#include <base/core/XSingletonHolder.h>
#include <base/utilities/XStoreIfChanged.h>
#include <dante/XDanteProcessDevice.h>
#include <dante/kit/conmon/conmon_audinate.h>

#include <cstring>

namespace
{
    XSingletonHolder<XDanteDeviceProxyManager> xDanteDeviceProxyManagerInstance;

    // Compares before it writes, and sets changed without ever clearing it, so that one flag can
    // gather the result of several addresses.
    void xDanteDeviceProxyManagerAddress (juce::uint8* bytes, juce::uint32 value, bool& changed)
    {
        // The first octet comes from the most significant byte: 0xC0A80105 gives 192, 168, 1, 5.
        const juce::uint8 wanted[4] = { (juce::uint8) (value >> 24), (juce::uint8) (value >> 16),
                                        (juce::uint8) (value >> 8), (juce::uint8) value };

        if (std::memcmp (bytes, wanted, 4) != 0)
        {
            std::memcpy (bytes, wanted, 4);
            changed = true;
        }
    }

    /** A new Dante name: the device's name and its Dante identity both
        changed, and the Dante views, which follow the identity, read it anew
        (a subscription naming the old name no longer resolves). */
    void xDanteDeviceProxyManagerRenamed (XDanteDeviceProxy& proxy)
    {
        proxy.XsendActionLetter (XPROXY_ACTION_NAME_CHANGED);
        proxy.XsendActionLetter (XPROXY_ACTION_DANTE_IDENTITY);
    }
}

// Two online states are kept: the proxy's own flag, which sends its own letter and joins or leaves
// the network timer, and deviceOnlineStatus, whose change is told with the ready letter. Setting
// both here keeps them in step.
void XDanteDeviceProxyManager::xsetOnline (XDanteDeviceProxy& proxy, bool online)
{
    proxy.XsetProxyOnlineStatus (online);

    if (XstoreIfChanged (proxy.deviceOnlineStatus, online ? 1 : 0))
        proxy.XsendActionLetter (XPROXY_ACTION_READY_STATUS);
}

void XDanteDeviceProxyManager::xtakeName (XDanteDeviceProxy& proxy, const juce::String& name)
{
    auto* identity = proxy.XgetDeviceID();
    // The old entry goes before the new one is written: if both names give the same key, the
    // reverse order would erase the entry just made and the device could no longer be found by
    // name.
    byName.erase (xkey (identity->deviceName));
    byName[xkey (name)] = identity->deviceID;

    if (identity->deviceName != name)
    {
        // The letters go out last, so a listener that looks the device up by its new name already
        // finds it.
        identity->deviceName = name;
        xDanteDeviceProxyManagerRenamed (proxy);
    }
}

// Stores one reported channel value and picks the letter. A value that differs sends change; an
// equal value is news only when a command is waiting for it. For example, a mute command has
// stored true and set 0x08: the report true differs in nothing, clears 0x08 and sends confirmed.
// An equal report with no pending bit sends nothing.
template <typename Field, typename Value>
void XDanteDeviceProxyManager::xstoreChannel (XDanteDeviceProxy& proxy, int channel, Field& field, const Value& value,
                                              XProxyActionType change, juce::uint16 bit, XProxyActionType confirmed)
{
    if (XstoreIfChanged (field, value))
    {
        proxy.XsendActionMessage (change, channel);
        return;
    }

    // The channel indexes the table unchecked here; the handlers get it through xchannelTarget,
    // which limits it to 0 to 127.
    auto& flags = proxy.pending[(size_t) channel];

    // A bit of 0 marks a value that no command sets, such as the sampling rate, so there is
    // nothing to confirm.
    if (bit != 0 && (flags & bit) != 0)
    {
        flags = (juce::uint16) (flags & ~bit);
        proxy.XsendActionMessage (confirmed, channel);
    }
}

// Milliseconds a renamed device may take to be heard under its new name. It is read when the wait
// starts and once more for the log text when the wait runs out.
std::atomic<int> XDanteDeviceProxyManager::C_renamedFoundWithinMs { 10000 };

XDanteDeviceProxyManager* XDanteDeviceProxyManager::XgetInstance()      { return xDanteDeviceProxyManagerInstance.XgetInstance(); }
XDanteDeviceProxyManager* XDanteDeviceProxyManager::XinstallInstance()  { return xDanteDeviceProxyManagerInstance.XinstallInstance(); }
void XDanteDeviceProxyManager::XdeleteInstance()                        { xDanteDeviceProxyManagerInstance.XdeleteInstance(); }

// self is a shared cell holding the manager's address. Queued calls keep only a weak pointer to
// it, so they can tell whether the manager still exists when they run.
XDanteDeviceProxyManager::XDanteDeviceProxyManager()
    : self (std::make_shared<XDanteDeviceProxyManager*> (this))
{
}

// Empties the cell so that a call still queued finds null and does nothing, instead of running on
// a destroyed manager.
XDanteDeviceProxyManager::~XDanteDeviceProxyManager()
{
    renameWatch.stopTimer();
    *self = nullptr;
}

// Runs fn at once when already on the message thread or when there is no message manager, as in a
// program without an event loop; otherwise it queues fn. Callers must therefore not count on fn
// having run, nor on it running later, when this returns.
void XDanteDeviceProxyManager::xonMessageThread (std::function<void (XDanteDeviceProxyManager&)> fn)
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();

    if (mm == nullptr || mm->isThisTheMessageThread())
    {
        fn (*this);
        return;
    }

    // The queued call holds no raw this: it may run after the manager is gone, and then both the
    // lock and the stored address are checked before use.
    std::weak_ptr<XDanteDeviceProxyManager*> weak (self);
    juce::MessageManager::callAsync ([weak, fn = std::move (fn)]
    {
        if (auto held = weak.lock(); held != nullptr && *held != nullptr)
            fn (**held);
    });
}

//==============================================================================
XDanteDeviceProxy* XDanteDeviceProxyManager::xfindById (juce::uint64 id) const
{
    // The id alone tells which store holds the proxy: ids from C_firstProvisionalID up are in
    // provisional, those below it in the base class's store. The cast gives null for a proxy of
    // another type there.
    if (id >= C_firstProvisionalID)
    {
        auto found = provisional.find (id);
        return found != provisional.end() ? found->second.get() : nullptr;
    }

    return dynamic_cast<XDanteDeviceProxy*> (XgetDeviceProxy (id));
}

// Looks up in two steps, name to id and id to proxy. Every change of an id must therefore also
// update byName, or the name leads to nothing and the next report makes a second proxy.
XDanteDeviceProxy* XDanteDeviceProxyManager::XfindDeviceProxy (const juce::String& name) const
{
    if (name.isEmpty())
        return nullptr;

    auto found = byName.find (xkey (name));
    return found != byName.end() ? xfindById (found->second) : nullptr;
}

int XDanteDeviceProxyManager::XgetNumProvisionalProxies() const
{
    return (int) provisional.size();
}

// Makes a proxy for a device known by name alone. It gets a provisional id and is not announced:
// that waits for xannounceIfDue. The caller gets a plain pointer, while provisional owns the
// proxy.
XDanteDeviceProxy* XDanteDeviceProxyManager::xcreate (const juce::String& name)
{
    const auto id = provisionalIds.XnextID (this);
    auto* identity = new XDanteDeviceID();
    identity->deviceID = id;
    identity->deviceName = name;

    auto proxy = std::make_unique<XDanteDeviceProxy> (identity);
    proxy->objectID = 300006;
    proxy->XobjectInitialize();

    // Taken before the move, which leaves the unique pointer empty.
    auto* made = proxy.get();
    provisional[id] = std::move (proxy);

    // A proxy without a name gets no entry, since an empty name is never looked up.
    if (name.isNotEmpty())
        byName[xkey (name)] = id;

    // Gives the new proxy what the device told before it existed; the layer will not repeat those
    // values by itself.
    xtakeEarlyReport (name, *made);
    XLogger::Xlog (XLOG_DEBUG, "XDanteDeviceProxyManager->xaddDeviceProxy: Add in Name list device ID \"" + juce::String (id)
                                 + "\" device Name \"" + XdanteEscapeForLog (name) + "\"");
    return made;
}

// Returns the record that keeps an unknown device's reports, making it on first use. Null means
// the report cannot be kept: the name gives no key, or the table is full.
XDanteDeviceProxyManager::XEarlyClockReport* XDanteDeviceProxyManager::xearlyReportFor (const juce::String& name)
{
    const auto key = xkey (name);

    if (key.isEmpty())
        return nullptr;

    // The limit stops only new names. A device that already has a record can still add to it when
    // the table is full.
    if (earlyClockReports.count (key) == 0 && earlyClockReports.size() >= C_maxEarlyReports)
    {
        XLogger::Xlog (XLOG_WARNING, "XDanteDeviceProxyManager: too many unknown devices reporting their clock format; \""
                                       + XdanteEscapeForLog (name) + "\" not kept");
        return nullptr;
    }

    return &earlyClockReports[key];
}

// Moves the kept clock and format reports into a new proxy. It sends no letters, since the values
// are part of the proxy's starting state.
void XDanteDeviceProxyManager::xtakeEarlyReport (const juce::String& name, XDanteDeviceProxy& proxy)
{
    auto found = earlyClockReports.find (xkey (name));
    auto* dante = proxy.XgetDanteIdentity();

    // Without a Dante identity there is nowhere to store the formats, so the record stays as it
    // is.
    if (found == earlyClockReports.end() || dante == nullptr)
        return;

    const auto& early = found->second;

    for (const auto* fields : { &C_rateFields, &C_encodingFields })
    {
        const auto& format = early.*(fields->early);

        // The flag tells a kept report from an untouched record, so that defaults are not written
        // as if the device had sent them.
        if (format.has)
        {
            (dante->*(fields->setOffered)) (format.offered);
            dante->*(fields->inUse) = format.value;
        }
    }

    if (early.hasClocking)
    {
        proxy.clockServoState = (juce::int32) early.servo;
        proxy.clockServoStateName = conmon_audinate_servo_state_string ((std::uint16_t) early.servo);
        dante->danteClockPreferredMaster = early.preferred;
        proxy.clockDrift = early.drift;
        proxy.clockMaxDrift = early.maxDrift;
        proxy.clockCapabilityFlag = early.capabilities;
    }

    // The ports are reported one by one, so each has its own flag; one may be known while the
    // other is not.
    for (int port = 0; port < 2; ++port)
    {
        if (early.hasPortState[port])
        {
            proxy.clockState[port] = (juce::int32) early.portState[port];
            proxy.clockStateName[port] = conmon_audinate_port_state_string ((std::uint16_t) early.portState[port]);
        }
    }

    // Comes last because early refers into this entry. It also frees the place for another unknown
    // device.
    earlyClockReports.erase (found);
}

// Moves a proxy from provisional to the base class's store under the id the device reported. The
// caller's pointer stays valid, because only the ownership moves, not the object.
void XDanteDeviceProxyManager::xadoptRealId (XDanteDeviceProxy& proxy, juce::uint64 id)
{
    auto* identity = proxy.XgetDeviceID();
    const auto old = identity->deviceID;
    // The index makes an empty entry when old is not provisional. The erase removes it again, and
    // the null pointer then ends the call before anything is changed.
    auto owned = std::move (provisional[old]);
    provisional.erase (old);

    if (owned == nullptr)
        return;

    if (old >= C_firstProvisionalID)
        provisionalIds.XreleaseID (old);

    proxy.XsetDeviceID ((long long) id);

    if (auto* other = XgetDeviceProxy (id))
    {
        // Two names claim one id: the newer report wins, the older proxy goes.
        XLogger::Xlog (XLOG_WARNING, "XDanteDeviceProxyManager->xaddDeviceProxy: try to add in duplicate device ID \"" + juce::String (id)
                                       + "\" device Name \"" + XdanteEscapeForLog (identity->deviceName) + "\"");

        // Drops the names of the proxy being replaced. The adopted proxy's own name still points
        // to old at this moment, so it survives; running this sweep after the next loop would
        // erase it too.
        for (auto it = byName.begin(); it != byName.end();)
            it = it->second == id ? byName.erase (it) : std::next (it);

        // The replaced proxy is held in replaced while its removal is announced, so that listeners
        // can still read it, and is retired only afterwards.
        auto replaced = xtakeDeviceProxy (id);
        xannounceDeviceProxy (other, false);
        xretireDeviceProxy (std::move (replaced));
    }

    // Leads the names from the provisional id to the real one; without this the lookup by name
    // would search provisional for an entry that is gone.
    for (auto& entry : byName)
        if (entry.second == old)
            entry.second = id;

    // The slot is free by now: a proxy that held this id was taken out above.
    xputDeviceProxy (id, std::move (owned));
}

// Joins two proxies of one device: known has the real id and the old name, standIn was made for
// the new name. known stays, so pointers and views that use it remain good, and takes over the
// name, the reports and the online state; standIn is retired.
XDanteDeviceProxy* XDanteDeviceProxyManager::xmoveToNewName (XDanteDeviceProxy& known, XDanteDeviceProxy& standIn,
                                                             const juce::String& name)
{
    auto* identity = known.XgetDeviceID();
    const auto provisionalId = standIn.XgetDeviceID()->deviceID;
    // Copied now because standIn is retired before the online state is set on known.
    const bool online = standIn.XisOnline();
    const auto onlineStatus = standIn.deviceOnlineStatus;

    auto owned = std::move (provisional[provisionalId]);
    provisional.erase (provisionalId);
    provisionalIds.XreleaseID (provisionalId);

    XLogger::Xlog (XLOG_INFO, "XDanteDeviceProxyManager: device \"" + XdanteEscapeForLog (identity->deviceName)
                                + "\" found again as \"" + XdanteEscapeForLog (name) + "\"");
    // Also turns the new name's entry from the released provisional id to the real one, so it must
    // run before anything looks the device up by name.
    xtakeName (known, name);

    xtakeReportsOf (known, *owned);
    xretireDeviceProxy (std::move (owned));
    // Set last, so that a view told of the device coming online reads the values already taken
    // over.
    known.XsetProxyOnlineStatus (online);

    if (XstoreIfChanged (known.deviceOnlineStatus, onlineStatus))
        known.XsendActionLetter (XPROXY_ACTION_READY_STATUS);

    return &known;
}

namespace
{
    /** Stores a device's version report; true when any of it changed. */
    bool xstoreVersions (XDanteDeviceID& dante, const juce::String& model, const juce::String& software,
                         const juce::String& firmware, juce::uint32 capabilityFlags)
    {
        // Each store is a statement of its own joined with |=, which always evaluates its right
        // side. Joining the calls with || would stop at the first change and leave the later
        // values old.
        bool changed = XstoreIfChanged (dante.danteModelName, model);
        changed |= XstoreIfChanged (dante.danteSWVersion, software);
        changed |= XstoreIfChanged (dante.danteFWVersion, firmware);
        changed |= XstoreIfChanged (dante.danteCapability, capabilityFlags);
        return changed;
    }
}

// Stores all three values and leaves the letter to the caller, so a report that changes several of
// them is told once.
bool XDanteDeviceProxyManager::xstoreLatency (XDanteDeviceProxy& proxy, juce::uint64 txLatency, juce::uint64 txFpp,
                                              juce::uint64 rxLatency)
{
    bool changed = XstoreIfChanged (proxy.unicastLatency, txLatency);
    changed |= XstoreIfChanged (proxy.latencyFramesPerPacket, txFpp);
    changed |= XstoreIfChanged (proxy.latencyMinimum, rxLatency);
    return changed;
}

void XDanteDeviceProxyManager::xtakeReportsOf (XDanteDeviceProxy& known, const XDanteDeviceProxy& standIn)
{
    // The device answers the identity, version, format and clock queries of
    // its new name before the interface query that tells who it is: the
    // layer does not report an unchanged value again, so what the stand-in
    // heard would otherwise never reach the proxy (its versions were kept
    // empty after a restart, when the device list gives none).
    auto* to = known.XgetDanteIdentity();
    auto* from = standIn.XgetDanteIdentity();

    if (to == nullptr || from == nullptr)
        return;

    if (standIn.identityReceived)
    {
        // Passes the name known already has, so that this update brings maker and model data but
        // no second renaming.
        known.XdeviceIdentityUpdate (to->deviceName, from->danteVendor, from->danteManufacturerID, from->danteProductType,
                                     from->danteModelID, from->danteProductVersion);
        known.identityReceived = true;
    }

    bool detail = false;

    if (from->danteModelName.isNotEmpty() || from->danteSWVersion.isNotEmpty() || from->danteFWVersion.isNotEmpty())
    {
        detail |= xstoreVersions (*to, from->danteModelName, from->danteSWVersion, from->danteFWVersion, from->danteCapability);
    }

    for (const auto* fields : { &C_rateFields, &C_encodingFields })
    {
        const auto& offered = from->*(fields->offered);

        // No value in use and no list means that no report of this format came; known keeps its
        // own.
        if (from->*(fields->inUse) == 0 && offered.isEmpty())
            continue;

        // The comparison has to come before the setter: afterwards the two lists would be the same
        // and the change would go untold.
        detail |= to->*(fields->offered) != offered;
        (to->*(fields->setOffered)) (offered);
        detail |= XstoreIfChanged (to->*(fields->inUse), from->*(fields->inUse));
    }

    if (detail)
        known.XsendActionLetter (XPROXY_ACTION_DANTE_DETAIL);

    if (standIn.ioCountsReceived)
    {
        bool counts = XstoreIfChanged (to->danteNumOfInput, from->danteNumOfInput);
        counts |= XstoreIfChanged (to->danteNumOfOutput, from->danteNumOfOutput);
        known.ioCountsReceived = true;

        if (counts)
            known.XsendActionLetter (XPROXY_ACTION_DANTE_IO_COUNT);
    }

    bool clocking = false;

    // The text serves as the sign of a clock report, because the number cannot: clockServoState
    // starts at 6, not at 0, while the text starts empty.
    if (standIn.clockServoStateName.isNotEmpty())
    {
        clocking |= XstoreIfChanged (known.clockServoState, standIn.clockServoState);
        clocking |= XstoreIfChanged (known.clockServoStateName, standIn.clockServoStateName);
        clocking |= XstoreIfChanged (to->danteClockPreferredMaster, from->danteClockPreferredMaster);
        clocking |= XstoreIfChanged (known.clockDrift, standIn.clockDrift);
        clocking |= XstoreIfChanged (known.clockMaxDrift, standIn.clockMaxDrift);
        clocking |= XstoreIfChanged (known.clockCapabilityFlag, standIn.clockCapabilityFlag);
    }

    for (int port = 0; port < XDanteDeviceProxy::C_numInterfaces; ++port)
    {
        if (standIn.clockStateName[port].isNotEmpty())
        {
            clocking |= XstoreIfChanged (known.clockState[port], standIn.clockState[port]);
            clocking |= XstoreIfChanged (known.clockStateName[port], standIn.clockStateName[port]);
        }
    }

    if (clocking)
        known.XsendActionLetter (XPROXY_ACTION_DANTE_CLOCKING);

    // All three at zero is the starting state and counts as nothing heard.
    if (standIn.unicastLatency != 0 || standIn.latencyFramesPerPacket != 0 || standIn.latencyMinimum != 0)
    {
        if (xstoreLatency (known, standIn.unicastLatency, standIn.latencyFramesPerPacket, standIn.latencyMinimum))
            known.XsendActionLetter (XPROXY_ACTION_DANTE_LATENCY);
    }
}

// Announces a device once, when its channel counts, its identity and its real id are all there.
// These come in no fixed order, so the handlers that can supply one of them each call this at
// their end, and the last to arrive triggers it.
void XDanteDeviceProxyManager::xannounceIfDue (XDanteDeviceProxy& proxy)
{
    auto* identity = proxy.XgetDeviceID();

    if (proxy.announced || ! proxy.ioCountsReceived || ! proxy.identityReceived
         || identity == nullptr || identity->deviceID >= C_firstProvisionalID)
        return;

    // Set before the announcement, so that a listener that causes another report to be handled
    // meanwhile does not get the device announced twice.
    proxy.announced = true;
    xannounceDeviceProxy (&proxy, true);
}

//==============================================================================
void XDanteDeviceProxyManager::XdeviceOnlineStatusUpdateHandler (const juce::String& name, bool online)
{
    // The capture copies the strings, since the call may run after the Dante thread's own have
    // gone. The other handlers do the same.
    xonMessageThread ([=] (XDanteDeviceProxyManager& m) { m.xhandleOnline (name, online); });
}

void XDanteDeviceProxyManager::xhandleOnline (const juce::String& name, bool online)
{
    auto* proxy = XfindDeviceProxy (name);

    if (proxy == nullptr)
        proxy = xcreate (name);

    // Any report under the name shows that the device is there, so the wait for a renamed device
    // ends.
    xheardUnderName (*proxy);

    auto* identity = proxy->XgetDanteIdentity();

    // The lookup goes by key, so a proxy may be found whose stored name is written differently;
    // the reported spelling wins. A proxy just made has this very name and sends nothing here.
    if (identity != nullptr && identity->deviceName != name)
    {
        identity->deviceName = name;
        xDanteDeviceProxyManagerRenamed (*proxy);
    }

    xsetOnline (*proxy, online);
    xannounceIfDue (*proxy);
}

void XDanteDeviceProxyManager::XdeviceRenamedHandler (const juce::String& oldName, const juce::String& newName)
{
    xonMessageThread ([=] (XDanteDeviceProxyManager& m) { m.xhandleRenamed (oldName, newName); });
}

// Gives the proxy its new name at once and starts a wait for the device. If the old name is
// unknown, the new one is empty or another proxy holds it, the old name is just reported offline.
void XDanteDeviceProxyManager::xhandleRenamed (const juce::String& oldName, const juce::String& newName)
{
    auto* proxy = XfindDeviceProxy (oldName);
    auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;

    // Another proxy holds the new name already: the device's own reports
    // under it join the two (xmoveToNewName), as for a rename made elsewhere.
    if (identity == nullptr || newName.isEmpty() || XfindDeviceProxy (newName) != nullptr)
    {
        xhandleOnline (oldName, false);
        return;
    }

    // The device is where it was, under the name it answered with: the tile
    // shows that at once, not the old name offline until it is found again.
    const auto id = identity->deviceID;
    xtakeName (*proxy, newName);
    // The deadline may wrap past the 32-bit counter; xexpireRenames compares with that in mind. A
    // negative setting counts as 0, so the wait ends at the next check.
    renamesAwaited[id] = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, C_renamedFoundWithinMs.load());

    // One timer serves all waits. Starting it anew for each rename would push the next check back.
    if (! renameWatch.isTimerRunning())
        renameWatch.startTimer (100);
}

// Waits are kept by device id, so a handler that may change the id calls this after the proxy has
// been settled.
void XDanteDeviceProxyManager::xheardUnderName (XDanteDeviceProxy& proxy)
{
    if (! renamesAwaited.empty() && proxy.XgetDeviceID() != nullptr)
        renamesAwaited.erase (proxy.XgetDeviceID()->deviceID);
}

// Ends the waits that ran out and shows those devices offline. They keep the new name and their
// proxy, so a later report brings them back.
void XDanteDeviceProxyManager::xexpireRenames()
{
    const auto now = juce::Time::getMillisecondCounter();

    for (auto it = renamesAwaited.begin(); it != renamesAwaited.end();)
    {
        // The signed difference stays right across the counter's wrap. With a start at 0xFFFFFF00
        // and 10000 ms the deadline is 9744; 100 ms later now is 0xFFFFFF64 and the difference is
        // -9900, so the wait goes on.
        if ((juce::int32) (now - it->second) < 0)
        {
            ++it;
            continue;
        }

        // The id is read before the entry is erased, and the erase gives the next position, so the
        // loop can go on.
        auto* proxy = xfindById (it->first);
        it = renamesAwaited.erase (it);

        // The id may lead nowhere by now, because the proxy was removed or has moved from a
        // provisional id to its real one.
        if (proxy == nullptr)
            continue;

        XLogger::Xlog (XLOG_WARNING, "XDanteDeviceProxyManager: device \"" + XdanteEscapeForLog (proxy->XgetDeviceName())
                                       + "\" not found under its new name within "
                                       + juce::String (C_renamedFoundWithinMs.load() / 1000.0) + " s");
        xsetOnline (*proxy, false);
    }

    if (renamesAwaited.empty())
        renameWatch.stopTimer();
}

void XDanteDeviceProxyManager::XdeviceIdentityUpdateHandler (const juce::String& name, const juce::String& vendor,
                                                             juce::uint64 manufacturerId, const juce::String& productType,
                                                             juce::uint64 modelId, const juce::String& productVersion)
{
    xonMessageThread ([=] (XDanteDeviceProxyManager& m) { m.xhandleIdentity (name, vendor, manufacturerId, productType, modelId, productVersion); });
}

void XDanteDeviceProxyManager::xhandleIdentity (const juce::String& name, const juce::String& vendor, juce::uint64 manufacturerId,
                                                const juce::String& productType, juce::uint64 modelId, const juce::String& productVersion)
{
    auto* proxy = XfindDeviceProxy (name);

    if (proxy == nullptr)
        proxy = xcreate (name);

    xheardUnderName (*proxy);
    // The flag below is set whether or not anything differed: it records that the device has told
    // its identity, which the announcement waits for.
    proxy->XdeviceIdentityUpdate (name, vendor, manufacturerId, productType, modelId, productVersion);
    proxy->identityReceived = true;
    xannounceIfDue (*proxy);
}

void XDanteDeviceProxyManager::XdeviceInterfaceUpdateHandler (const juce::String& name, juce::uint64 deviceId, int interfaceCount,
                                                              int index, const juce::uint8* mac, juce::uint32 ip)
{
    // The bytes are copied here, because the caller's buffer need not exist any more when a queued
    // call runs.
    std::array<juce::uint8, 6> copy {};

    if (mac != nullptr)
        std::memcpy (copy.data(), mac, 6);

    // Kept apart from the bytes, so that a report without an address leaves the stored one alone
    // instead of setting it to zeros.
    const bool hasMac = mac != nullptr;
    xonMessageThread ([=] (XDanteDeviceProxyManager& m) { m.xhandleInterface (name, deviceId, interfaceCount, index, copy, hasMac, ip); });
}

// Settles which proxy the report belongs to from both name and id, then stores the interface.
// Neither known makes a proxy; only the name known gives that proxy the real id; only the id known
// means a rename; a provisional proxy by name beside another by id means the two are joined.
void XDanteDeviceProxyManager::xhandleInterface (const juce::String& name, juce::uint64 deviceId, int count, int index,
                                                 std::array<juce::uint8, 6> mac, bool hasMac, juce::uint32 ip)
{
    auto* byNameProxy = XfindDeviceProxy (name);
    auto* byIdProxy = deviceId < C_firstProvisionalID ? xfindById (deviceId) : nullptr;
    XDanteDeviceProxy* proxy = nullptr;

    if (byNameProxy == nullptr && byIdProxy == nullptr)
    {
        proxy = xcreate (name);

        if (deviceId != 0 && deviceId < C_firstProvisionalID)
            xadoptRealId (*proxy, deviceId);
    }
    else if (byIdProxy == nullptr)
    {
        proxy = byNameProxy;

        // An id of 0 or one in the provisional range is not adopted; the proxy stays provisional
        // and unannounced until a usable id comes.
        if (deviceId != 0 && deviceId < C_firstProvisionalID)
            xadoptRealId (*proxy, deviceId);
    }
    else if (byNameProxy == nullptr)
    {
        // The device changed its name: the proxy moves to the new one.
        proxy = byIdProxy;
        auto* identity = proxy->XgetDeviceID();
        const auto old = identity->deviceName;

        if (old.isNotEmpty() && name.isNotEmpty())
            xtakeName (*proxy, name);
    }
    else if (byNameProxy != byIdProxy && byNameProxy->XgetDeviceID()->deviceID >= C_firstProvisionalID)
    {
        // A renamed device found again tells its online state or identity
        // before its interfaces: the proxy made for the new name then stands
        // in for the one the device has, which would stay offline while the
        // stand-in, kept from its real id, is never announced.
        proxy = xmoveToNewName (*byIdProxy, *byNameProxy, name);
    }
    else
    {
        // Either both lookups gave the same proxy, or they gave two that each have a real id; in
        // that case the name decides.
        proxy = byNameProxy;
    }

    xheardUnderName (*proxy);

    if (auto* dante = proxy->XgetDanteIdentity())
    {
        bool changed = false;

        if (count > XDanteDeviceID::C_maxInterfaces || count < 0)
        {
            XLogger::Xlog (XLOG_ERROR, "XDanteDeviceProxy->XdeviceInterfaceUpdateHandler: max interface too large : " + juce::String (count));
            // The count is limited as well as logged, because it later bounds loops and index
            // checks over arrays of this size.
            count = juce::jlimit (0, (int) XDanteDeviceID::C_maxInterfaces, count);
        }

        changed |= XstoreIfChanged (dante->danteNumOfInterface, count);

        if (index < 0 || index >= XDanteDeviceID::C_maxInterfaces)
        {
            XLogger::Xlog (XLOG_ERROR, "XDanteDeviceProxy->XdeviceInterfaceUpdateHandler: trying to set interface number : "
                                         + juce::String (index) + ". Aborted!");
        }
        else
        {
            if (hasMac && std::memcmp (dante->danteMac[index], mac.data(), 6) != 0)
            {
                std::memcpy (dante->danteMac[index], mac.data(), 6);
                changed = true;
            }

            xDanteDeviceProxyManagerAddress (dante->danteIP[index], ip, changed);

            // The first interface also supplies the addresses that stand for the device as a
            // whole.
            if (index == 0)
                proxy->XsetDeviceAddresses (dante->danteMac[0], dante->danteIP[0]);
        }

        if (changed)
        {
            proxy->XsendActionLetter (XPROXY_ACTION_DANTE_INTERFACES);
            proxy->XsendActionLetter (XPROXY_ACTION_DANTE_DETAIL);
        }
    }

    xannounceIfDue (*proxy);
}

void XDanteDeviceProxyManager::XdeviceInterfaceOnlineStatusUpdateHandler (const juce::String& name, juce::uint64 deviceId,
                                                                          int index, bool online, int speed)
{
    xonMessageThread ([=] (XDanteDeviceProxyManager& m) { m.xhandleInterfaceOnline (name, deviceId, index, online, speed); });
}

void XDanteDeviceProxyManager::xhandleInterfaceOnline (const juce::String& name, juce::uint64 deviceId, int index, bool online, int speed)
{
    auto* proxy = XfindDeviceProxy (name);
    auto* byIdProxy = deviceId < C_firstProvisionalID ? xfindById (deviceId) : nullptr;

    if (proxy == nullptr)
        proxy = xcreate (name);

    // The id is adopted only while no other proxy has it and this one is still provisional. A
    // proxy with a real id keeps it, whatever this report says.
    if (byIdProxy == nullptr && deviceId != 0 && deviceId < C_firstProvisionalID
         && proxy->XgetDeviceID()->deviceID >= C_firstProvisionalID)
        xadoptRealId (*proxy, deviceId);

    xheardUnderName (*proxy);

    if (auto* dante = proxy->XgetDanteIdentity())
    {
        // A count that is not yet known gives 0 or less, so every index is refused until an
        // interface report has come. With a count of 1, index 0 is taken and index 1 refused.
        const int count = juce::jlimit (0, (int) XDanteDeviceID::C_maxInterfaces, (int) dante->danteNumOfInterface);

        if (index < 0 || index > 1 || index >= count)
        {
            XLogger::Xlog (XLOG_ERROR, "XDanteDeviceProxy->XdeviceInterfaceOnlineStatusUpdateHandler: trying to set non-exists interface number : "
                                         + juce::String (index) + ". Aborted!");
        }
        else
        {
            bool changed = XstoreIfChanged (proxy->interfaceOnline[index], online);
            // A negative speed is stored as 0; the cast alone would turn -1 into 4294967295.
            changed |= XstoreIfChanged (proxy->interfaceSpeed[index], (juce::uint32) juce::jmax (0, speed));

            if (changed)
                proxy->XsendActionLetter (XPROXY_ACTION_DANTE_INTERFACE_ONLINE);

            // The device is online as long as one of its interfaces is: with interface 0 down and
            // 1 up it stays online, and it goes offline when the last one drops.
            bool any = false;

            for (int i = 0; i < count; ++i)
                any = any || proxy->interfaceOnline[i];

            xsetOnline (*proxy, any);
        }
    }

    xannounceIfDue (*proxy);
}

// Finds the proxy for a report about one existing interface. Unlike the online and identity
// handlers it never makes one: an unknown name gives null without a log line, a bad index gives
// null with one. A proxy it returns has a Dante identity, so callers use that unchecked.
XDanteDeviceProxy* XDanteDeviceProxyManager::xinterfaceTarget (const char* event, const juce::String& name, int index) const
{
    auto* proxy = XfindDeviceProxy (name);

    if (proxy == nullptr || proxy->XgetDanteIdentity() == nullptr)
        return nullptr;

    if (index < 0 || index > 1 || index >= proxy->XgetDanteNumOfInterface())
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XDanteDeviceProxy->") + event + ": trying to set non-exists interface number : "
                                     + juce::String (index) + ". Aborted!");
        return nullptr;
    }

    return proxy;
}

void XDanteDeviceProxyManager::XdeviceInterfaceDetailUpdateHandler (const juce::String& name, int index, juce::uint32 subnet,
                                                                    juce::uint32 gateway, juce::uint32 dns, bool dhcp)
{
    xonMessageThread ([=] (XDanteDeviceProxyManager& m)
    {
        auto* proxy = m.xinterfaceTarget ("XdeviceInterfaceDetailUpdate", name, index);

        if (proxy == nullptr)
            return;

        auto* dante = proxy->XgetDanteIdentity();
        bool changed = false;
        xDanteDeviceProxyManagerAddress (dante->danteSubnetMask[index], subnet, changed);
        xDanteDeviceProxyManagerAddress (dante->danteGateway[index], gateway, changed);
        xDanteDeviceProxyManagerAddress (dante->danteDNS[index], dns, changed);
        changed |= XstoreIfChanged (dante->danteDHCP[index], dhcp);

        if (changed)
            proxy->XsendActionLetter (XPROXY_ACTION_DANTE_DETAIL);
    });
}

void XDanteDeviceProxyManager::XdeviceVersionUpdateHandler (const juce::String& name, const juce::String& model, const juce::String& software,
                                                            const juce::String& firmware, juce::uint32 capabilityFlags)
{
    xonMessageThread ([=] (XDanteDeviceProxyManager& m)
    {
        auto* proxy = m.XfindDeviceProxy (name);
        auto* dante = proxy != nullptr ? proxy->XgetDanteIdentity() : nullptr;

        if (dante == nullptr)
            return;

        if (xstoreVersions (*dante, model, software, firmware, capabilityFlags))
            proxy->XsendActionLetter (XPROXY_ACTION_DANTE_DETAIL);
    });
}

// Pointers to members that let one piece of code handle both formats: the kept early report, the
// setter of the offered list, the value in use and the offered list. The entries must follow the
// order of XFormatFields.
const XDanteDeviceProxyManager::XFormatFields XDanteDeviceProxyManager::C_rateFields {
    &XEarlyClockReport::rate, &XDanteDeviceID::XsetDanteDeviceAvailableSRate, &XDanteDeviceID::danteSRate,
    &XDanteDeviceID::danteAvailableSRate
};

const XDanteDeviceProxyManager::XFormatFields XDanteDeviceProxyManager::C_encodingFields {
    &XEarlyClockReport::encoding, &XDanteDeviceID::XsetDanteDeviceAvailableEnc, &XDanteDeviceID::danteEnc,
    &XDanteDeviceID::danteAvailableEnc
};

// Shared by the sampling rate and encoding handlers; fields says which of the two is meant.
void XDanteDeviceProxyManager::xtakeFormatReport (const juce::String& name, juce::uint64 value,
                                                  const juce::Array<juce::uint64>& offered, const XFormatFields& fields)
{
    auto* proxy = XfindDeviceProxy (name);
    auto* dante = proxy != nullptr ? proxy->XgetDanteIdentity() : nullptr;

    if (dante == nullptr)
    {
        // Kept for the proxy the device's identity makes: no later report
        // repeats an unchanged value.
        if (auto* early = proxy == nullptr ? xearlyReportFor (name) : nullptr)
            early->*(fields.early) = { true, value, offered };

        return;
    }

    (dante->*(fields.setOffered)) (offered);

    if (XstoreIfChanged (dante->*(fields.inUse), value))
        proxy->XsendActionLetter (XPROXY_ACTION_DANTE_DETAIL);
}

void XDanteDeviceProxyManager::XdeviceSamplingRateUpdateHandler (const juce::String& name, juce::uint64 rate, const juce::Array<juce::uint64>& rates)
{
    xonMessageThread ([=] (XDanteDeviceProxyManager& m) { m.xtakeFormatReport (name, rate, rates, C_rateFields); });
}

void XDanteDeviceProxyManager::XdeviceEncodingUpdateHandler (const juce::String& name, juce::uint64 encoding, const juce::Array<juce::uint64>& encodings)
{
    xonMessageThread ([=] (XDanteDeviceProxyManager& m) { m.xtakeFormatReport (name, encoding, encodings, C_encodingFields); });
}

void XDanteDeviceProxyManager::XdeviceClockingDetailUpdateHandler (const juce::String& name, juce::uint32 servo, bool preferred,
                                                                   juce::int32 drift, juce::int32 maxDrift, juce::uint16 capabilities)
{
    xonMessageThread ([=] (XDanteDeviceProxyManager& m)
    {
        auto* proxy = m.XfindDeviceProxy (name);
        auto* dante = proxy != nullptr ? proxy->XgetDanteIdentity() : nullptr;

        if (dante == nullptr)
        {
            // A device tells its clock once, when it is first watched, which
            // may be before its identity makes the proxy; the layer repeats
            // only a change.
            if (auto* early = proxy == nullptr ? m.xearlyReportFor (name) : nullptr)
            {
                early->hasClocking = true;
                early->servo = servo;
                early->preferred = preferred;
                early->drift = drift;
                early->maxDrift = maxDrift;
                early->capabilities = capabilities;
            }

            return;
        }

        bool changed = false;

        if (XstoreIfChanged (proxy->clockServoState, (juce::int32) servo))
        {
            // The text is derived from the number, so it is renewed together with it.
            proxy->clockServoStateName = conmon_audinate_servo_state_string ((std::uint16_t) servo);
            changed = true;
        }

        changed |= XstoreIfChanged (dante->danteClockPreferredMaster, preferred);
        changed |= XstoreIfChanged (proxy->clockDrift, drift);
        changed |= XstoreIfChanged (proxy->clockMaxDrift, maxDrift);
        changed |= XstoreIfChanged (proxy->clockCapabilityFlag, capabilities);

        if (changed)
            proxy->XsendActionLetter (XPROXY_ACTION_DANTE_CLOCKING);
    });
}

void XDanteDeviceProxyManager::XdeviceClockingStateUpdateHandler (const juce::String& name, int port, juce::uint32 state)
{
    xonMessageThread ([=] (XDanteDeviceProxyManager& m)
    {
        auto* found = m.XfindDeviceProxy (name);

        if (found == nullptr)
        {
            // The port is tested before the record is asked for: a bad port would otherwise take
            // up one of the limited places, and it indexes a table of two below.
            if (auto* early = port >= 0 && port < 2 ? m.xearlyReportFor (name) : nullptr)
            {
                early->hasPortState[port] = true;
                early->portState[port] = state;
            }

            return;
        }

        // A proxy made by the device's identity learns its interfaces later:
        // the clock told meanwhile is not told again.
        auto* dante = found->XgetDanteIdentity();
        // With no interface count yet, xinterfaceTarget would refuse every port. The clock state
        // is then stored directly, with the port tested here instead.
        const bool interfacesUnknown = dante != nullptr && dante->danteNumOfInterface <= 0 && port >= 0 && port < 2;
        auto* proxy = interfacesUnknown ? found : m.xinterfaceTarget ("XdeviceClockingStateUpdate", name, port);

        if (proxy != nullptr && XstoreIfChanged (proxy->clockState[port], (juce::int32) state))
        {
            proxy->clockStateName[port] = conmon_audinate_port_state_string ((std::uint16_t) state);
            proxy->XsendActionLetter (XPROXY_ACTION_DANTE_CLOCKING);
        }
    });
}

void XDanteDeviceProxyManager::XdeviceIfstatUpdateHandler (const juce::String& name, int index, juce::uint64 tx, juce::uint64 rx,
                                                           juce::uint16 flags)
{
    xonMessageThread ([=] (XDanteDeviceProxyManager& m)
    {
        auto* proxy = m.xinterfaceTarget ("XdeviceIfstatUpdate", name, index);

        if (proxy == nullptr)
            return;

        // Each 64-bit value carries two numbers, the utilisation in the upper half and the errors
        // in the lower: 0x0000000500000002 gives a utilisation of 5 and 2 errors.
        bool changed = XstoreIfChanged (proxy->txUtilisation[index], (juce::uint32) (tx >> 32));
        changed |= XstoreIfChanged (proxy->txErrors[index], (juce::uint32) tx);
        changed |= XstoreIfChanged (proxy->rxUtilisation[index], (juce::uint32) (rx >> 32));
        changed |= XstoreIfChanged (proxy->rxErrors[index], (juce::uint32) rx);
        changed |= XstoreIfChanged (proxy->interfaceFlags[index], flags);

        // Sends the interface index along, so that a view can renew just that interface.
        if (changed)
            proxy->XsendActionMessage (XPROXY_ACTION_DANTE_STATISTICS, index);
    });
}

void XDanteDeviceProxyManager::XdeviceUnicastLatencyUpdateHandler (const juce::String& name, juce::uint64 txLatency, juce::uint64 txFpp,
                                                                   juce::uint64 rxLatency)
{
    xonMessageThread ([=] (XDanteDeviceProxyManager& m)
    {
        auto* proxy = m.XfindDeviceProxy (name);

        if (proxy == nullptr)
            return;

        if (xstoreLatency (*proxy, txLatency, txFpp, rxLatency))
            proxy->XsendActionLetter (XPROXY_ACTION_DANTE_LATENCY);
    });
}

void XDanteDeviceProxyManager::XdeviceNumberOfDanteIOUpdateHandler (const juce::String& name, int inputs, int outputs)
{
    xonMessageThread ([=] (XDanteDeviceProxyManager& m) { m.xhandleIO (name, inputs, outputs); });
}

// Stores the channel counts of a known device. A name without a proxy is logged and left, since
// counts alone do not make one.
void XDanteDeviceProxyManager::xhandleIO (const juce::String& name, int inputs, int outputs)
{
    auto* proxy = XfindDeviceProxy (name);

    if (proxy == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteDeviceProxyManager->XdeviceNumberOfDanteIOUpdateHandler: Cannot find device Proxy: " + XdanteEscapeForLog (name));
        return;
    }

    if (auto* dante = proxy->XgetDanteIdentity())
    {
        bool changed = XstoreIfChanged (dante->danteNumOfInput, inputs);
        changed |= XstoreIfChanged (dante->danteNumOfOutput, outputs);

        if (changed)
            proxy->XsendActionLetter (XPROXY_ACTION_DANTE_IO_COUNT);
    }

    // Set even when the counts equal the stored ones; otherwise a device whose counts match the
    // starting values would never be announced.
    proxy->ioCountsReceived = true;
    xannounceIfDue (*proxy);
}

//==============================================================================
XDanteDeviceProxy* XDanteDeviceProxyManager::xchannelTarget (const char* handler, const char* event, const juce::String& name, int channel) const
{
    // Handler and event name the report in the log lines, since all channel handlers share this
    // check.
    auto* proxy = XfindDeviceProxy (name);

    if (proxy == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XDanteDeviceProxyManager->") + handler + ": Cannot find device Proxy: " + XdanteEscapeForLog (name));
        return nullptr;
    }

    // Channels count from 0, so 127 is the last one accepted. The callers index the tables and the
    // pending bits without a further check.
    if (channel < 0 || channel >= XDanteDeviceProxy::C_numChannels)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XDanteDeviceProxy->") + event + ": Invalid Out Channel " + juce::String (channel));
        return nullptr;
    }

    return proxy;
}

void XDanteDeviceProxyManager::XdeviceDanteTransmitChannelNameChangedHandler (const juce::String& name, int channel,
                                                                              const juce::String& channelName, const juce::String& label)
{
    xonMessageThread ([=] (XDanteDeviceProxyManager& m)
    {
        auto* p = m.xchannelTarget ("XdeviceDanteTransmitChannelNameChangedHandler", "XdeviceDanteTransmitChannelNameChanged", name, channel);

        if (p == nullptr)
            return;

        // Name and label come in one report but have their own pending bits: a report can confirm
        // a new label while it brings a changed name.
        xstoreChannel (*p, channel, p->txName.getReference (channel), channelName, XPROXY_ACTION_TX_NAME,
                                         XDanteDeviceProxy::pendingTxName, XPROXY_ACTION_TX_NAME_FLAGGED);
        xstoreChannel (*p, channel, p->txLabel.getReference (channel), label, XPROXY_ACTION_TX_LABEL,
                                         XDanteDeviceProxy::pendingTxLabel, XPROXY_ACTION_TX_LABEL_FLAGGED);
    });
}

void XDanteDeviceProxyManager::XdeviceDanteTransmitChannelInfoChangedHandler (const juce::String& name, int channel, juce::uint32 rate,
                                                                              bool enabled, bool muted)
{
    xonMessageThread ([=] (XDanteDeviceProxyManager& m)
    {
        auto* p = m.xchannelTarget ("XdeviceDanteTransmitChannelInfoChangedHandler", "XdeviceDanteTransmitChannelInfoChanged", name, channel);

        if (p == nullptr)
            return;

        const auto c = (size_t) channel;
        // No command sets the rate, so the bit is 0 and the last letter is never sent; it only
        // fills the parameter.
        xstoreChannel (*p, channel, p->txSamplingRate[c], rate, XPROXY_ACTION_TX_SAMPLING, 0, XPROXY_ACTION_TX_SAMPLING);
        xstoreChannel (*p, channel, p->txEnabled[c], enabled, XPROXY_ACTION_TX_ENABLE,
                                         XDanteDeviceProxy::pendingTxEnable, XPROXY_ACTION_TX_ENABLE_FLAGGED);
        xstoreChannel (*p, channel, p->txMuted[c], muted, XPROXY_ACTION_TX_MUTE,
                                         XDanteDeviceProxy::pendingTxMute, XPROXY_ACTION_TX_MUTE_FLAGGED);
    });
}

void XDanteDeviceProxyManager::XdeviceDanteReceiveChannelNameChangedHandler (const juce::String& name, int channel, const juce::String& channelName)
{
    xonMessageThread ([=] (XDanteDeviceProxyManager& m)
    {
        auto* p = m.xchannelTarget ("XdeviceDanteReceiveChannelNameChangedHandler", "XdeviceDanteReceiveChannelNameChanged", name, channel);

        if (p != nullptr)
            xstoreChannel (*p, channel, p->rxName.getReference (channel), channelName, XPROXY_ACTION_RX_NAME,
                                             XDanteDeviceProxy::pendingRxName, XPROXY_ACTION_RX_NAME_FLAGGED);
    });
}

void XDanteDeviceProxyManager::XdeviceDanteReceiveChannelConnectionChangedHandler (const juce::String& name, int channel,
                                                                                   const juce::String& connection)
{
    xonMessageThread ([=] (XDanteDeviceProxyManager& m)
    {
        auto* p = m.xchannelTarget ("XdeviceDanteReceiveChannelConnectionChangedHandler", "XdeviceDanteReceiveChannelConnectionChanged",
                                    name, channel);

        // The stored connection is the requested one while a command is pending, so a report of
        // the same text confirms it and any other text replaces it.
        if (p != nullptr)
            xstoreChannel (*p, channel, p->rxConnection.getReference (channel), connection, XPROXY_ACTION_RX_CONNECTION,
                                             XDanteDeviceProxy::pendingRxConnect, XPROXY_ACTION_RX_CONNECTION_FLAGGED);
    });
}

void XDanteDeviceProxyManager::XdeviceDanteReceiveChannelInfoChangedHandler (const juce::String& name, int channel, juce::uint32 rate, bool muted)
{
    xonMessageThread ([=] (XDanteDeviceProxyManager& m)
    {
        auto* p = m.xchannelTarget ("XdeviceDanteReceiveChannelInfoChangedHandler", "XdeviceDanteReceiveChannelInfoChanged", name, channel);

        if (p == nullptr)
            return;

        const auto c = (size_t) channel;
        xstoreChannel (*p, channel, p->rxSamplingRate[c], rate, XPROXY_ACTION_RX_SAMPLING, 0, XPROXY_ACTION_RX_SAMPLING);
        xstoreChannel (*p, channel, p->rxMuted[c], muted, XPROXY_ACTION_RX_MUTE,
                                         XDanteDeviceProxy::pendingRxMute, XPROXY_ACTION_RX_MUTE_FLAGGED);
    });
}

//==============================================================================
bool XDanteDeviceProxyManager::XremoveOfflineProxy (juce::uint64 deviceId)
{
    // Refuses an id for which no offline proxy is found, before anything has been changed.
    if (xfindOfflineProxy (deviceId, "XDanteDeviceProxyManager") == nullptr)
        return false;

    // All names that lead to this id go, so that a later report under one of them makes a new
    // proxy instead of finding an id without one.
    for (auto it = byName.begin(); it != byName.end();)
        it = it->second == deviceId ? byName.erase (it) : std::next (it);

    // Taken out of the store first, so listeners no longer find it there, but held in removed so
    // that they can still read it during the announcement.
    auto removed = xtakeDeviceProxy (deviceId);
    xannounceDeviceProxy (removed.get(), false);

    // The DSP side is asked only if it already exists. Its cached ids for this device are cleared
    // before the proxy is deleted, so that none outlives it.
    if (auto* dsp = XDSPProxyManager::XgetExistingInstance())
        dsp->XclearAllProxyObjectDeviceIDCache ((juce::int64) deviceId);

    xdeleteDeviceProxy (std::move (removed));
    return true;
}
