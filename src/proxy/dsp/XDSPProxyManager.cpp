/*
 * Keeps one proxy per device and parameter key, makes it on demand, feeds it what the network
 * services and the Lua host report, and retires it once nobody holds it. managerMutex guards the
 * device map; code that uses a proxy beyond the mutex first takes a hold through xfindAndHold and
 * gives it back with xrelease. The last release raises a flag, which the next timer call turns
 * into a clean-up: unheld proxies leave the map, their unsubscriptions go to the pool, and the
 * proxies are deleted in slices by later messages.
 */
#include "XDSPProxyManager.h"

#include <proxy/generic/XDSP3rdPartyProxy.h>
#include <proxy/generic/XDSPGenericProxy.h>
#include <proxy/halvercott/XDSPHalvercottProxy.h>
#include "XDSPKavrelProxy.h"
#include <proxy/core/XDeviceProxyManager.h>
#include <proxy/core/XProxyProcessorPool.h>

#include <base/core/XLogger.h>
#include <base/core/XSingletonHolder.h>
#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XDSPHalvercottParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <base/utilities/XUtilityUTF8.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/modules/XDSPModuleDefinition.h>
#include <definitions/modules/XParameterDefinition.h>
#include <network/ostrevin/XOstrevinService.h>
#include <network/pelmor/service/XPelmorService.h>
#include <network/services/XHalvercottService.h>
#include <network/services/XNetworkServices.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

namespace
{
    XSingletonHolder<XDSPProxyManager> xDSPProxyManagerHolder;

    constexpr int xDSPProxyManagerDefaultPeriodMs = 5000;
    // Taken off the countdown at each timer call, so the read period is right only while the timer
    // calls once a second.
    constexpr int xDSPProxyManagerTickMs = 1000;

    /** The unsubscription of one run of collected proxies of one device, on
        their line; the line lives as long as the send needs it. */
    struct XDSPProxyManagerUnsubscription
    {
        XDeviceID* device = nullptr;
        std::shared_ptr<XDSPKavrelTransport> line;
        juce::StringArray targets;
    };

    /** Adds target to the last unsubscription when it is device's on line,
        else starts one. */
    void xDSPProxyManagerAddUnsubscription (std::vector<XDSPProxyManagerUnsubscription>& list, XDeviceID* device,
                                            const std::shared_ptr<XDSPKavrelTransport>& line, const juce::String& target)
    {
        // Looking at the last entry alone is enough to join neighbours, since the clean-up walks
        // one device at a time. Devices A, A, B, A on one line would give three entries.
        if (list.empty() || list.back().device != device || list.back().line != line)
            list.push_back ({ device, line, {} });

        list.back().targets.add (target);
    }

    /** Removes every occurrence of each dropped target from targets, keeping
        the order of the rest. */
    void xDSPProxyManagerRemoveTargets (juce::StringArray& targets, std::vector<juce::String>& dropped)
    {
        // binary_search needs sorted input, so the caller's dropped list is reordered here;
        // duplicates in it do no harm.
        std::sort (dropped.begin(), dropped.end());
        juce::StringArray kept;
        kept.ensureStorageAllocated (targets.size());

        for (auto& target : targets)
            if (! std::binary_search (dropped.begin(), dropped.end(), target))
                kept.add (target);

        targets.swapWith (kept);
    }
}

XDSPProxyManager* XDSPProxyManager::XgetInstance()          { return xDSPProxyManagerHolder.XgetInstance(); }
XDSPProxyManager* XDSPProxyManager::XgetExistingInstance()  { return xDSPProxyManagerHolder.XgetExistingInstance(); }
void XDSPProxyManager::XdeleteInstance()                    { xDSPProxyManagerHolder.XdeleteInstance(); }

XDSPProxyManager* XDSPProxyManager::XinstallInstance (X3rdPartyService& thirdParty, XGenericDSPService& generic,
                                                      XHalvercottService& halvercott, XOstrevinService& ostrevin,
                                                      XPelmorService& pelmor)
{
    return xDSPProxyManagerHolder.XinstallInstance (thirdParty, generic, halvercott, ostrevin, pelmor);
}

XDSPProxyManager::XDSPProxyManager()
    : XDSPProxyManager (*X3rdPartyService::XgetInstance(), *XGenericDSPService::XgetInstance(), *XHalvercottService::XgetInstance(),
                        *XOstrevinService::XgetInstance(), *XPelmorService::XgetInstance())
{
}

// The services outlive the manager; the proxies and lines made here get them.
XDSPProxyManager::XDSPProxyManager (X3rdPartyService& thirdParty, XGenericDSPService& generic, XHalvercottService& halvercott,
                                    XOstrevinService& ostrevin, XPelmorService& pelmor)
    : thirdPartyService (thirdParty),
      genericService (generic),
      halvercottService (halvercott),
      kavrelLines (ostrevin, pelmor),
      retired (std::make_shared<XRetiredProxies>())
{
}

XDSPProxyManager::~XDSPProxyManager()
{
    // The services and the Lua host outlive the manager; none may keep a
    // pointer to it.
    if (auto* timer = XNetworkTimerManager::XgetExistingInstance())
        timer->XremoveTimerListener (this);

    kavrelLines.XforEachLine ([this] (XDSPKavrelTransport& line) { line.XstopReportingTo (*this); });

    // At exit the services may be gone already, or never have been made.
    if (auto* service = XGenericDSPService::XgetExistingInstance())
        service->dspListeners.XremoveListener (this);

    if (auto* service = X3rdPartyService::XgetExistingInstance())
        service->dspListeners.XremoveListener (this);

    if (auto* lua = XLuaDeviceDriverManager::XgetExistingInstance())
        lua->XremoveLuaDeviceDriverListener (this);

    const juce::ScopedLock sl (managerMutex);
    // Deletes the remaining proxies whatever their use count, so no holder may touch one
    // afterwards. The listeners were removed first, so that later reports have no manager to
    // reach.
    devices.clear();
}

//==============================================================================
juce::String XDSPProxyManager::XgetParamTextId (const juce::String& moduleName, juce::uint8 key)
{
    // The key is appended as a decimal number: key 200 of a module named Gain gives Gain200.
    return moduleName + juce::String ((unsigned int) key);
}

void XDSPProxyManager::XconstructParamDataTypeCache()
{
    paramDataTypeCache.clear();

    auto lookup = [] (juce::uint32 id) { return XDefinitionLibraryManager::XgetDefinition (id); };

    // The control library goes in first, and a later duplicate is refused, so its type wins over
    // one from the DSP library with the same text id.
    XaddParamDataTypes (XDefinitionLibraryManager::C_Singleton.ctlLibrary.XgetDefinitionIDList(), lookup, true);
    XaddParamDataTypes (XDefinitionLibraryManager::C_Singleton.dspLibrary.XgetDefinitionIDList(), lookup, false);
}

void XDSPProxyManager::XaddParamDataTypes (const juce::Array<juce::uint32>& moduleIds,
                                           const std::function<XObjectDefinition* (juce::uint32)>& lookup,
                                           bool controlLogic)
{
    for (auto id : moduleIds)
    {
        auto* module = dynamic_cast<XDSPModuleDefinition*> (lookup (id));

        if (module == nullptr)
            continue;

        for (auto key : module->XgetParameterIDs())
        {
            auto* parameter = module->XgetParameter (key);

            // Control modules contribute control parameters of any type. DSP modules contribute
            // DSP parameters except INT ones, for which XgetParamDataType therefore answers false
            // unless a control module supplied the same text id.
            if (controlLogic)
            {
                if (dynamic_cast<XCTLParameterDefinition*> (parameter) == nullptr)
                    continue;
            }
            else if (dynamic_cast<XDSPParameterDefinition*> (parameter) == nullptr
                      || parameter->XgetValueType() == XVALUE_TYPE_INT)
            {
                continue;
            }

            // The cast wraps the key into 0 to 255, so -56 counts as 200. A lookup must build its
            // text id from the same unsigned key or it misses the entry.
            const auto unsignedKey = (juce::uint8) key;
            const auto hash = XgetParamTextId (module->XgetName(), unsignedKey).hashCode64();

            if (paramDataTypeCache.contains (hash))
            {
                XLogger::Xlog (XLOG_ERROR, "XDSPProxyManager->XconstructParamDataTypeCache: duplicate parameter ID "
                                             + module->XgetName() + " : " + juce::String ((unsigned int) unsignedKey));
                continue;
            }

            paramDataTypeCache.set (hash, parameter->XgetValueType());
        }
    }
}

bool XDSPProxyManager::XgetParamDataType (const juce::String& textId, KavrelValueDataType& type) const
{
    const auto hash = textId.hashCode64();

    // The presence check has to come first, because operator[] of a HashMap returns a default
    // value for a missing key. When the answer is false, type is left as the caller set it.
    if (! paramDataTypeCache.contains (hash))
        return false;

    type = paramDataTypeCache[hash];
    return true;
}

//==============================================================================
std::unique_ptr<XDSPProxy> XDSPProxyManager::xmakeProxy (juce::uint64 deviceId, XDSPParameterID* parameter)
{
    std::unique_ptr<XDSPProxy> made;
    // A Kavrel or Halvercott proxy copies the state of its device's proxy and starts offline when
    // there is none. Third-party and generic proxies have no such device proxy to ask here and
    // start online.
    bool online = false;

    if (auto* kavrel = dynamic_cast<XDSPKavrelParameterID*> (parameter))
    {
        made = std::make_unique<XDSPKavrelProxy> (*this, kavrelLines.XgetTransport (*kavrel));

        if (auto* device = kavrelLines.XfindDeviceProxy (deviceId))
            online = device->XisDeviceOnline();
    }
    else if (dynamic_cast<XDSPHalvercottParameterID*> (parameter) != nullptr)
    {
        made = std::make_unique<XDSPHalvercottProxy> (halvercottService);

        if (auto* device = XHalvercottDeviceProxyManager::XgetInstance()->XgetDeviceProxy (deviceId))
            online = device->XisDeviceOnline();
    }
    else if (dynamic_cast<XDSP3rdPartyParameterID*> (parameter) != nullptr)
    {
        made = std::make_unique<XDSP3rdPartyProxy> (thirdPartyService);
        online = true;
    }
    else if (dynamic_cast<XDSPGenericParameterID*> (parameter) != nullptr)
    {
        made = std::make_unique<XDSPGenericProxy> (*this, genericService);
        online = true;
    }
    else
    {
        return nullptr;
    }

    // The order matters: XobjectInitialize clears the flags and the parameter, so it would undo
    // the online state and the parameter if it ran after the two calls below.
    made->XobjectInitialize();
    made->XsetProxyOnlineStatus (online);
    made->XinitializeDSPProxyObject (parameter);
    return made;
}

XDSPProxy* XDSPProxyManager::XgetDSPProxyObject (juce::int64 deviceId, XDSPParameterID* parameter)
{
    if (parameter == nullptr)
        return nullptr;

    const auto device = (juce::uint64) deviceId;
    const auto key = parameter->XgenerateProxyKey();
    auto* kavrel = dynamic_cast<XDSPKavrelParameterID*> (parameter);

    {
        // First of two passes under the mutex. It finds an existing proxy or enters the device;
        // the new proxy is then built with the mutex free, and the second pass checks the slot
        // again before filling it.
        const juce::ScopedLock sl (managerMutex);
        auto entry = devices.find (device);

        if (entry != devices.end())
        {
            auto found = entry->second.proxies.find (key);

            if (found != entry->second.proxies.end())
                return found->second.get();
        }
        else
        {
            devices[device];

            // Reached only when the device had no entry, so further proxies of a known device do
            // not announce it again.
            if (kavrel != nullptr)
                if (auto line = kavrelLines.XgetTransport (*kavrel))
                    line->XsetDeviceFollowed (device, true);
        }
    }

    auto made = xmakeProxy (device, parameter);

    if (made == nullptr)
        return nullptr;

    // Declared outside the locked block so that a proxy that lost the race is destroyed after
    // managerMutex is released, not under it.
    std::unique_ptr<XDSPProxy> spare;
    XDSPProxy* result = nullptr;

    {
        const juce::ScopedLock sl (managerMutex);
        auto& proxies = devices[device].proxies;
        auto& slot = proxies[key];

        // Another caller made it meanwhile: theirs stays, ours goes.
        if (slot != nullptr)
        {
            spare = std::move (made);
        }
        else
        {
            slot = std::move (made);

            // Only the proxy that really entered the map gets the manager as listener. The
            // clean-up removes it again when it retires the proxy.
            if (auto* maker = slot->XasKavrelProxy())
                if (maker->XfollowsBySubscription())
                    maker->XaddSubscriptionListener (this);
        }

        result = slot.get();
    }

    // The pointer carries no hold. A clean-up on another thread may retire a proxy with use count
    // 0, so a caller that keeps using it needs XholdDSPProxyObject instead.
    return result;
}

XDSPProxy* XDSPProxyManager::XholdDSPProxyObject (juce::int64 deviceId, XDSPParameterID* parameter)
{
    if (XgetDSPProxyObject (deviceId, parameter) == nullptr)
        return nullptr;

    // Making and holding are separate steps, each with its own lock. If a clean-up takes the
    // unheld proxy in between, the second lookup finds nothing and the result is null.
    return xfindAndHold ((juce::uint64) deviceId, parameter->XgenerateProxyKey());
}

bool XDSPProxyManager::XhasDSPProxy (juce::int64 deviceId, XDSPParameterID* parameter)
{
    if (parameter == nullptr)
        return false;

    const auto key = parameter->XgenerateProxyKey();
    const juce::ScopedLock sl (managerMutex);
    auto entry = devices.find ((juce::uint64) deviceId);
    return entry != devices.end() && entry->second.proxies.count (key) > 0;
}

XDSPProxy* XDSPProxyManager::xfindAndHold (juce::uint64 deviceId, juce::int64 key)
{
    const juce::ScopedLock sl (managerMutex);
    auto entry = devices.find (deviceId);

    if (entry == devices.end())
        return nullptr;

    auto found = entry->second.proxies.find (key);

    if (found == entry->second.proxies.end())
        return nullptr;

    // The count rises while managerMutex is still held. The clean-up checks counts under the same
    // mutex, so it either sees this hold or has already removed the proxy from the map.
    found->second->XpreppareProxyObjectForAsyncProcessing();
    return found->second.get();
}

void XDSPProxyManager::xrelease (XDSPProxy* proxy)
{
    // Null is accepted, so the result of a failed lookup can be passed on without a check of its
    // own.
    if (proxy != nullptr)
        proxy->XfinishProxyObjectForAsyncProcessing();
}

bool XDSPProxyManager::XcopyProxyValue (juce::uint64 deviceId, juce::int64 proxyKey, juce::var& value)
{
    return xcopyValue (deviceId, proxyKey, value, false);
}

bool XDSPProxyManager::XcopyReceivedProxyValue (juce::uint64 deviceId, juce::int64 proxyKey, juce::var& value)
{
    return xcopyValue (deviceId, proxyKey, value, true);
}

bool XDSPProxyManager::xcopyValue (juce::uint64 deviceId, juce::int64 proxyKey, juce::var& value, bool receivedOnly)
{
    auto* proxy = xfindAndHold (deviceId, proxyKey);

    if (proxy == nullptr)
        return false;

    // A proxy that exists but has no device value still holds its initial or last user value;
    // receivedOnly keeps that from being handed out as live. The caller's value stays untouched
    // when the answer is false.
    const bool known = ! receivedOnly || proxy->XisValueReceived();

    if (known)
        value = proxy->XcopyProxyValue();

    xrelease (proxy);
    return known;
}

void XDSPProxyManager::xapplyReport (XDSPProxy& proxy, const juce::var& value, const juce::uint32* userValuesAtRequest)
{
    if (userValuesAtRequest != nullptr)
        proxy.XupdateUIObjectAnswering (value, *userValuesAtRequest);
    else
        proxy.XupdateUIObject (value);

    // These two calls run even when the value above was dropped because a user value is pending:
    // the report still proves that the device answers. They come after the value so that their
    // change messages find it in place.
    proxy.XsetProxyOnlineStatus (true);
    proxy.XmarkValueReceived();
}

int XDSPProxyManager::XgetNumProxies() const
{
    const juce::ScopedLock sl (managerMutex);
    size_t n = 0;

    for (auto& entry : devices)
        n += entry.second.proxies.size();

    return (int) n;
}

int XDSPProxyManager::XgetNumProxies (juce::int64 deviceId) const
{
    const juce::ScopedLock sl (managerMutex);
    auto entry = devices.find ((juce::uint64) deviceId);
    return entry != devices.end() ? (int) entry->second.proxies.size() : 0;
}

juce::StringArray XDSPProxyManager::XgetSubscriptionTargets (juce::int64 deviceId) const
{
    const juce::ScopedLock sl (managerMutex);
    auto entry = devices.find ((juce::uint64) deviceId);
    return entry != devices.end() ? entry->second.subscriptions : juce::StringArray();
}

//==============================================================================
XDSPProxy* XDSPProxyManager::XholdForNetworkValue (XDSPParameterID* parameter)
{
    if (parameter == nullptr)
        return nullptr;

    // Held while its value is applied, so that a clean-up cannot take it. A
    // device reports its values in bursts: the proxy is mostly there already.
    const auto device = parameter->XgetDevicePhysicalID();
    const auto key = parameter->XgenerateProxyKey();

    // A non-null result carries one hold, which the caller must give back with xrelease. The
    // common case costs one lookup; only a missing proxy goes through creation and a second
    // lookup.
    if (auto* held = xfindAndHold (device, key))
        return held;

    if (XgetDSPProxyObject ((juce::int64) device, parameter) == nullptr)
        return nullptr;

    return xfindAndHold (device, key);
}

juce::var XDSPProxyManager::xconvertNetworkValue (XDSPProxy& held, const juce::String& text)
{
    juce::var value;

    // Only the maker's proxy knows its value type. For the others the text is read as an int, so
    // "12.7" becomes 12 and text without a leading number becomes 0.
    if (auto* maker = held.XasKavrelProxy())
        XUtility::XconvertStringToVarDataValue (value, maker->XgetValueDataType(), text);
    else
        value = text.getIntValue();

    return value;
}

void XDSPProxyManager::XapplyNetworkValue (XDSPProxy& held, const juce::String& text)
{
    xapplyReport (held, xconvertNetworkValue (held, text));
}

void XDSPProxyManager::XapplyNetworkValue (XDSPProxy& held, const juce::String& text, juce::uint32 userValuesAtRequest)
{
    xapplyReport (held, xconvertNetworkValue (held, text), &userValuesAtRequest);
}

void XDSPProxyManager::XapplyNetworkValue (XDSPProxy& held, juce::CharPointer_UTF8 text)
{
    juce::var value;

    // The same rule as for juce::String text, applied to the UTF-8 characters directly so that a
    // burst of values needs no String for each.
    if (auto* maker = held.XasKavrelProxy())
        XUtilityUTF8::XconvertUTF8ToVarDataValue (value, maker->XgetValueDataType(), text);
    else
        value = text.getIntValue32();

    xapplyReport (held, value);
}

void XDSPProxyManager::XupdateDSPProxyValueFromNetwork (XDSPParameterID* parameter, const juce::String& text)
{
    if (auto* held = XholdForNetworkValue (parameter))
    {
        XapplyNetworkValue (*held, text);
        xrelease (held);
    }
}

void XDSPProxyManager::XupdateDSPProxyValueFromNetwork (XDSPParameterID* parameter, juce::CharPointer_UTF8 text)
{
    if (auto* held = XholdForNetworkValue (parameter))
    {
        XapplyNetworkValue (*held, text);
        xrelease (held);
    }
}

void XDSPProxyManager::XgetAllDSPProxyParametersForDevice (juce::int64 deviceId, juce::Array<XDSPParameterID*>& list)
{
    const juce::ScopedLock sl (managerMutex);
    auto entry = devices.find ((juce::uint64) deviceId);

    if (entry == devices.end())
        return;

    for (auto& pair : entry->second.proxies)
    {
        auto* parameter = pair.second->XgetParameterID();

        // Unheld proxies are passed over, since nobody is showing their value. The list gets the
        // proxies' own parameter objects without a hold, so the pointers are good only as long as
        // those proxies live.
        if (pair.second->XgetUseCount() > 0 && parameter != nullptr && parameter->XneedPeriodicQueryFromNetwork())
            list.add (parameter);
    }
}

void XDSPProxyManager::XupdateDSPProxyOnlineStatus (juce::int64 deviceId, bool online)
{
    const juce::ScopedLock sl (managerMutex);
    auto entry = devices.find ((juce::uint64) deviceId);

    // Going offline marks the values stale as well, so the controls of this device count as having
    // no value until a new one arrives.
    if (entry != devices.end())
        for (auto& pair : entry->second.proxies)
            pair.second->XsetProxyOnlineStatus (online);
}

void XDSPProxyManager::XclearAllProxyObjectDeviceIDCache (juce::int64 deviceId)
{
    const juce::ScopedLock sl (managerMutex);
    auto entry = devices.find ((juce::uint64) deviceId);

    if (entry != devices.end())
        for (auto& pair : entry->second.proxies)
            pair.second->XclearDeviceIDCache();
}

//==============================================================================
void XDSPProxyManager::XDSPPelmorDataUpdated (juce::int64 deviceId, juce::int64 proxyKey, juce::String& text)
{
    // A value for a key without a proxy is dropped; unlike XupdateDSPProxyValueFromNetwork, this
    // path makes none.
    if (auto* proxy = xfindAndHold ((juce::uint64) deviceId, proxyKey))
    {
        XapplyNetworkValue (*proxy, text);
        xrelease (proxy);
    }
}

void XDSPProxyManager::XObtainStartupSubscriptionList (juce::int64 deviceId, juce::Array<juce::String*>& targets)
{
    const juce::ScopedLock sl (managerMutex);
    auto entry = devices.find ((juce::uint64) deviceId);

    if (entry == devices.end())
        return;

    targets.clearQuick();

    // The addresses point at the strings inside the device's own list, so they hold only until
    // that list next changes. For an unknown device targets is not even cleared.
    for (auto& target : entry->second.subscriptions)
        targets.add (&target);
}

void XDSPProxyManager::XDSPOstrevinDataUpdated (juce::uint64 deviceId, XDSPKavrelParameterID* parameter, int value)
{
    if (parameter == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPProxyManager->XDSPOstrevinDataUpdated: Parameter ID not valid");
        return;
    }

    if (auto* proxy = xfindAndHold (deviceId, parameter->XregenerateProxyKey()))
    {
        // The value arrives as an int already, so it skips the text conversion that the other
        // maker line's reports go through.
        xapplyReport (*proxy, juce::var (value));
        xrelease (proxy);
    }
}

void XDSPProxyManager::XDSPQueryInterestedInDevice (juce::uint64 deviceId, bool& interested)
{
    const juce::ScopedLock sl (managerMutex);
    auto entry = devices.find (deviceId);
    // A device entry can exist for a moment before its first proxy is in place; such an empty
    // entry counts as not interested.
    interested = entry != devices.end() && ! entry->second.proxies.empty();
}

void XDSPProxyManager::XDSP3rdPartyDataUpdated (XDSP3rdPartyParameterID* parameter, juce::MemoryBlock&)
{
    if (parameter == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPProxyManager->XDSP3rdPartyDataUpdated: 3rd Parameter Parameter ID not valid");
        return;
    }

    if (auto* proxy = xfindAndHold (parameter->XgetDevicePhysicalID(), parameter->XgenerateProxyKey()))
    {
        proxy->XmarkValueReceived();
        xrelease (proxy);
    }
}

void XDSPProxyManager::xgenericReport (XDSPGenericParameterID* parameter, juce::var& value, bool create)
{
    const auto device = parameter->XgetDevicePhysicalID();
    const auto key = parameter->XgenerateProxyKey();

    if (auto* proxy = xfindAndHold (device, key))
    {
        // A device that could not be reached answers again.
        proxy->XupdateUIObject (value);
        proxy->XsetProxyOnlineStatus (true);
        proxy->XmarkValueReceived();
        xrelease (proxy);
        return;
    }

    // Without create, a report for a parameter that has no proxy is ignored.
    if (! create)
        return;

    auto made = std::make_unique<XDSPGenericProxy> (*this, genericService);
    made->XobjectInitialize();
    made->XsetProxyOnlineStatus (true);
    made->XinitializeDSPProxyObject (parameter);
    made->XmarkValueReceived();

    {
        const juce::ScopedLock sl (managerMutex);
        auto& slot = devices[device].proxies[key];

        if (slot == nullptr)
            slot = std::move (made);
    }

    // Nobody holds it yet: the next clean-up takes it unless a control does.
    XDSPProxy::C_needDSPProxyCleanup = true;
}

void XDSPProxyManager::XDSPGenericDataUpdated (XDSPGenericParameterID* parameter, juce::var& value, bool create)
{
    if (parameter == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPProxyManager->XDSPGenericDataUpdated: Generic Parameter Parameter ID not valid");
        return;
    }

    xgenericReport (parameter, value, create);
}

void XDSPProxyManager::XDSPGenericDeviceRefused (const juce::String& ip)
{
    // A refusal is an answer: a device that could not be reached before is
    // reached now, and its controls say why they show nothing.
    xforEachProxyOf (ip, [] (XDSPProxy& proxy)
    {
        proxy.XsetProxyOnlineStatus (true);
        proxy.XmarkValueRefused();
    });
}

void XDSPProxyManager::XDSPGenericDeviceUnreachable (const juce::String& ip)
{
    xforEachProxyOf (ip, [] (XDSPProxy& proxy) { proxy.XsetProxyOnlineStatus (false); });
}

void XDSPProxyManager::xforEachProxyOf (const juce::String& ip, const std::function<void (XDSPProxy&)>& action)
{
    // The action runs for each proxy with managerMutex held, so it must be short, must not wait on
    // a device and must not add or remove proxies while the map is being walked.
    const juce::ScopedLock sl (managerMutex);
    auto entry = devices.find (XDSPGenericParameterID::XdevicePhysicalIDOf (ip));

    if (entry == devices.end())
        return;

    for (auto& proxy : entry->second.proxies)
        if (proxy.second != nullptr)
            action (*proxy.second);
}

void XDSPProxyManager::XLuaDeviceDriverDataUpdated (XDSPGenericParameterID* id, juce::var& value, bool create)
{
    if (id == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPProxyManager->XLuaDeviceDriverDataUpdated: Generic Parameter Parameter ID not valid");
        return;
    }

    xgenericReport (id, value, create);
}

void XDSPProxyManager::XLuaDeviceDriverDataGetState (XDSPGenericParameterID* id, juce::var& value)
{
    if (id == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPProxyManager->XLuaDeviceDriverDataGetState: Generic Parameter Parameter ID not valid");
        return;
    }

    auto* proxy = xfindAndHold (id->XgetDevicePhysicalID(), id->XgenerateProxyKey());

    // A missing proxy and a proxy without a received value get the same answer, and whatever value
    // held before the call is replaced in either case.
    if (proxy != nullptr && proxy->XisValueReceived())
        value = proxy->XcopyProxyValue();
    else
        value = juce::String();

    xrelease (proxy);
}

void XDSPProxyManager::XsendSubscriptionMessage (XDeviceID* device, const juce::StringArray& targets, bool subscribe)
{
    // Each line is offered the request, and a line without subscriptions ignores it. The send
    // waits on the device's connection, so this belongs on a thread other than the message thread.
    kavrelLines.XforEachLine ([&] (XDSPKavrelTransport& line) { line.XsendSubscription (device, targets, subscribe); });
}

void XDSPProxyManager::XDSPSubscriptionStateChangedHandler (juce::uint64 deviceId, const juce::String& target, bool subscribed)
{
    const juce::ScopedLock sl (managerMutex);
    auto entry = devices.find (deviceId);

    if (entry == devices.end())
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPProxyManager::XDSPSubscriptionStateChangedHandler: Cannot locate device subscription list");
        return;
    }

    auto& list = entry->second.subscriptions;

    if (subscribed)
    {
        // A target is listed once however often it is reported as subscribed, so a single
        // unsubscription takes it out completely.
        list.addIfNotAlreadyThere (target);
    }
    else if (list.contains (target))
    {
        list.removeString (target);
    }
    else
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPProxyManager::XDSPSubscriptionStateChangedHandler: Cannot locate target to unsubscribe");
    }
}

//==============================================================================
int XDSPProxyManager::xperiodicReadPeriod() const
{
    const auto seconds = XSystemSetting::XgetSettings().thirdPartyPeriodicRead;

    // Seconds from the settings file; a value whose milliseconds would not
    // fit an int is treated like an unset one rather than wrapped.
    if (seconds <= 0 || seconds > std::numeric_limits<int>::max() / 1000)
        return xDSPProxyManagerDefaultPeriodMs;

    // The largest setting that passes is 2147483 seconds, which gives 2147483000 ms; 2147484 would
    // exceed an int and yields the default of 5000 ms.
    return seconds * 1000;
}

void XDSPProxyManager::XresetPeriodicRead()
{
    periodicRead = false;
    periodicReadCountdown = xperiodicReadPeriod();
}

void XDSPProxyManager::XsetPeriodicReadActive (bool active)
{
    periodicRead = active;
    // The countdown restarts on every call, so the first reads come a whole period after
    // activation, not at the next tick.
    periodicReadCountdown = xperiodicReadPeriod();
}

void XDSPProxyManager::XtimerCallback()
{
    // Checked at each tick, before the countdown, so unheld proxies are collected whether or not
    // periodic reading is active.
    if (XDSPProxy::C_needDSPProxyCleanup.load())
        xcleanup();

    // The value before the subtraction decides. From 5000 the calls see 5000, 4000, 3000, 2000 and
    // 1000, and the fifth one goes on to the read.
    const int before = periodicReadCountdown;
    periodicReadCountdown -= xDSPProxyManagerTickMs;

    if (before > xDSPProxyManagerTickMs)
        return;

    // A setting of 0 or less stops the reads even when they are switched on; the countdown then
    // keeps running on the default period, so a later change of the setting is picked up.
    if (periodicRead && XSystemSetting::XgetSettings().thirdPartyPeriodicRead > 0)
    {
        ++periodicReadPasses;
        xperiodicRead();
    }

    periodicReadCountdown = xperiodicReadPeriod();
}

void XDSPProxyManager::xperiodicRead()
{
    juce::Array<XDSPProxy*> due;

    {
        const juce::ScopedLock sl (managerMutex);

        // Shifting by 48 and masking leaves one byte of the id: 0x0001000000000005 gives 1 and its
        // proxies are read, while 0x0000000000000005 gives 0 and is passed over.
        for (auto& entry : devices)
        {
            // Third-party device ids carry a marker in bits 48 to 55.
            if (((entry.first >> 48) & 0xff) == 0)
                continue;

            for (auto& pair : entry.second.proxies)
                if (! pair.second->XisReadInFlight())
                    due.add (pair.second.get());
        }

        // Queued under the mutex: a queued read holds its proxy, so the
        // clean-up cannot take it before the read runs.
        for (auto* proxy : due)
            proxy->XreadProxyDSPValueFromNetwork();
    }
}

void XDSPProxyManager::xcleanup()
{
    std::vector<XDSPProxyManagerUnsubscription> unsubscriptions;
    size_t collected = 0;

    {
        // managerMutex is taken before the retired list's lock. Elsewhere here the list's lock is
        // taken alone, which keeps the two from waiting on each other; new code must keep this
        // order.
        const juce::ScopedLock sl (managerMutex);
        const juce::ScopedLock retiring (retired->lock);
        // Cleared before the scan, not after it: a holder that leaves during the scan raises the
        // flag again, and the next tick looks once more.
        XDSPProxy::C_needDSPProxyCleanup = false;
        std::vector<juce::uint64> emptied;

        for (auto& entry : devices)
        {
            auto& proxies = entry.second.proxies;
            std::vector<juce::String> dropped;

            for (auto it = proxies.begin(); it != proxies.end();)
            {
                auto* proxy = it->second.get();

                if (proxy->XgetUseCount() > 0)
                {
                    ++it;
                    continue;
                }

                if (auto* maker = proxy->XasKavrelProxy())
                {
                    // Removed before the proxy leaves the map, so one that waits for deletion no
                    // longer reports to the manager.
                    maker->XremoveSubscriptionListener (this);

                    if (auto* kavrel = dynamic_cast<XDSPKavrelParameterID*> (maker->XgetParameterID()))
                    {
                        // The local target list loses the control string in any case. A message to
                        // the device is prepared only if the parameter follows by subscription and
                        // the proxy still knows its device identity.
                        dropped.push_back (kavrel->controlString);

                        if (maker->XfollowsBySubscription())
                            if (auto* device = maker->XgetDeviceIDCache())
                                xDSPProxyManagerAddUnsubscription (unsubscriptions, device, maker->XgetTransport(), kavrel->controlString);
                    }
                }

                // Ownership leaves the unique_ptr first, since erasing the entry would otherwise
                // delete the proxy under both locks. The proxy is linked into the chain through
                // its own retiredNext, which needs no allocation.
                auto* taken = it->second.release();
                taken->retiredNext = retired->first;
                retired->first = taken;
                ++retired->count;
                ++collected;
                it = proxies.erase (it);
            }

            // The device's targets lose every dropped one in one pass, not
            // one search of the list per proxy.
            if (! dropped.empty())
                xDSPProxyManagerRemoveTargets (entry.second.subscriptions, dropped);

            // The lines are told about each device at each clean-up, also when nothing changed, so
            // XsetDeviceFollowed gets the same answer repeatedly.
            const bool followed = ! proxies.empty();
            kavrelLines.XforEachLine ([&] (XDSPKavrelTransport& line) { line.XsetDeviceFollowed (entry.first, followed); });

            if (! followed)
                emptied.push_back (entry.first);
        }

        // Erased after the walk, because removing an entry inside the range loop would invalidate
        // the iterator it stands on.
        for (auto device : emptied)
            devices.erase (device);
    }

    // One unsubscription per run of proxies of one device, with their targets;
    // the send waits on the device's connection, so not on the message thread.
    for (auto& unsubscription : unsubscriptions)
    {
        XProxyProcessorPool::XsubmitTaskToPool ([device = unsubscription.device, line = std::move (unsubscription.line),
                                                 sent = std::move (unsubscription.targets)]
        {
            line->XsendSubscription (device, sent, false);
        });
    }

    // Deletion is scheduled with both locks released, because without a message manager it happens
    // right here.
    if (collected > 0)
        xscheduleRetiredDeletion (retired);
}

int XDSPProxyManager::XgetNumRetiredProxies() const
{
    const juce::ScopedLock sl (retired->lock);
    return (int) retired->count;
}

XDSPProxyManager::XRetiredProxies::~XRetiredProxies()
{
    // std::exchange moves first on to the successor and returns the old head, so retiredNext is
    // read before the proxy that holds it is deleted.
    while (first != nullptr)
        delete std::exchange (first, first->retiredNext);
}

bool XDSPProxyManager::xdeleteRetiredSlice (XRetiredProxies& list)
{
    XDSPProxy* slice = nullptr;
    bool left = false;

    {
        const juce::ScopedLock sl (list.lock);
        // end points at a link, not at a proxy. With a slice of 2 and the chain A, B, C it stops
        // at B's link: the list then starts at C, B's link is cut, and A and B form the slice.
        XDSPProxy** end = &list.first;

        for (size_t i = 0; i < C_retiredSlice && *end != nullptr; ++i)
            end = &(*end)->retiredNext;

        // The slice is the chain up to end; the rest stays listed.
        slice = list.first;
        // The rest must be saved before the link is cut in the next statement. When the chain is
        // no longer than the slice, the link is null already and the list becomes empty.
        list.first = *end;
        *end = nullptr;
        // A last slice may be shorter than C_retiredSlice; taking the smaller number keeps the
        // unsigned count from wrapping below zero.
        list.count -= std::min (list.count, C_retiredSlice);
        left = list.first != nullptr;
    }

    // The slice belongs to this call alone by now, so the destructors run without the lock and a
    // clean-up can add to the list meanwhile.
    while (slice != nullptr)
        delete std::exchange (slice, slice->retiredNext);

    return left;
}

void XDSPProxyManager::xscheduleRetiredDeletion (const std::shared_ptr<XRetiredProxies>& list)
{
    {
        const juce::ScopedLock sl (list->lock);

        // One message at a time is enough: proxies retired while it is pending join the same list
        // and are reached by it or its successors.
        if (list->scheduled)
            return;

        list->scheduled = true;
    }

    // Without a message manager they all go now. A manager deleted before
    // the messages come deletes the rest itself; until then they wait.
    std::weak_ptr<XRetiredProxies> weak (list);
    // The message holds the list only weakly. Once the manager and its list are gone, lock gives
    // null and the message does nothing.
    auto next = [weak]
    {
        if (auto held = weak.lock())
        {
            {
                const juce::ScopedLock sl (held->lock);
                // Reset before the slice is deleted; otherwise the call that schedules the next
                // slice would see a pending message and return, leaving the rest in the list.
                held->scheduled = false;
            }

            // Each message deletes one slice and posts another while proxies are left, so the
            // message thread can serve other messages in between.
            if (xdeleteRetiredSlice (*held))
                xscheduleRetiredDeletion (held);
        }
    };

    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr || ! juce::MessageManager::callAsync (next))
    {
        {
            const juce::ScopedLock sl (list->lock);
            // No message will come to reset the flag in this case. Left set, it would make later
            // clean-ups believe that a deletion is on its way.
            list->scheduled = false;
        }

        // Works through the list slice by slice on the calling thread until a slice leaves nothing
        // behind.
        while (xdeleteRetiredSlice (*list)) {}
    }
}
