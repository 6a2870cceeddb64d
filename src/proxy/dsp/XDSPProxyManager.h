#pragma once

#include <base/core/KavrelTypes.h>
#include <base/core/XSingletonHolder.h>
#include <lua/XLuaDeviceDriverManager.h>
#include <network/core/XNetworkTimerManager.h>
#include <network/services/XServiceListeners.h>

#include "XDSPKavrelLines.h"
#include "XDSPKavrelProxyListener.h"

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class XObjectDefinition;
class X3rdPartyService;
class XGenericDSPService;
class XHalvercottService;
class XOstrevinService;
class XPelmorService;
class XDSPParameterID;
class XDSPProxy;
class XDeviceID;

//==============================================================================
/**
    The owner of every DSP parameter proxy, one per device and proxy key,
    made on first request (XgetDSPProxyObject) and shared by every control of
    that parameter. The services report device values to it (their listener
    interfaces) and it hands them to the proxy; it keeps each device's list of
    Pelmor subscription targets; its one-second tick deletes the proxies that
    nobody holds (unsubscribing their targets) and, while a project is live,
    re-reads the parameters of third-party devices.

    It also caches how a parameter's value text converts: keyed by the 64-bit
    hash of the module's NAME followed by the parameter key in decimal.

    Locks: the manager mutex guards the maps only. A value callback finds the
    proxy and takes one use of it under the mutex, then calls into the proxy
    with the mutex released, and gives the use back; the clean-up deletes a
    proxy only at use count 0, after the mutex is released. The device-wide
    operations call proxy operations that take no lock while they hold it.

    Threads: controls on the message thread, services on theirs, the tick on
    the message thread.
*/
class XDSPProxyManager : public XPelmorDSPServiceListener,
                         public XOstrevinDSPServiceListener,
                         public X3rdPartyDSPServiceListener,
                         public XGenericDSPServiceListener,
                         public XLuaDeviceDriverListener,
                         public XDSPKavrelProxyListener,
                         public XNetworkTimerListener
{
public:
    /** The environment's manager; without one, made on first use. Deleted by
        XdeleteInstance (shut-down), after which it is null while an
        environment had installed it. */
    static XDSPProxyManager* XgetInstance();
    static XDSPProxyManager* XgetExistingInstance();

    /** Builds the environment's instance on the services it is given, which
        outlive it, and installs it behind XgetInstance (see
        XSingletonHolder). Message thread. */
    static XDSPProxyManager* XinstallInstance (X3rdPartyService& thirdParty, XGenericDSPService& generic,
                                               XHalvercottService& halvercott, XOstrevinService& ostrevin,
                                               XPelmorService& pelmor);

    static void XdeleteInstance();

    ~XDSPProxyManager() override;

    //==============================================================================
    /** Clears the cache and fills it from the loaded definition libraries:
        every control-logic parameter of the control-logic block library, then
        every DSP parameter whose data type is not integer of the DSP module
        library. */
    void XconstructParamDataTypeCache();

    /** One pass of the cache fill over the modules ids, looked up by lookup:
        with controlLogic the XCTLParameterDefinitions of every type, otherwise
        the XDSPParameterDefinitions not of integer type. A text id already
        cached keeps its entry and logs an ERROR line. */
    void XaddParamDataTypes (const juce::Array<juce::uint32>& moduleIds,
                             const std::function<XObjectDefinition* (juce::uint32)>& lookup,
                             bool controlLogic);

    void XclearParamDataTypeCache()                           { paramDataTypeCache.clear(); }
    int XgetNumCachedParamDataTypes() const noexcept          { return paramDataTypeCache.size(); }

    /** The cached type of the parameter with this text id; false when absent. */
    bool XgetParamDataType (const juce::String& textId, KavrelValueDataType& type) const;

    /** moduleName followed by key as an unsigned decimal. */
    static juce::String XgetParamTextId (const juce::String& moduleName, juce::uint8 key);

    //==============================================================================
    /** The proxy of parameter on deviceId, made when missing (by the
        parameter's class: maker, Halvercott, third-party, generic); null for
        another class. The new proxy's use count is 0: its holder takes a use. */
    XDSPProxy* XgetDSPProxyObject (juce::int64 deviceId, XDSPParameterID* parameter);

    /** XgetDSPProxyObject with one use taken, for a pool thread that reads a
        sibling's value; give it back with XfinishProxyObjectForAsyncProcessing.
        Null when none can be had. */
    XDSPProxy* XholdDSPProxyObject (juce::int64 deviceId, XDSPParameterID* parameter);

    /** Whether deviceId holds a proxy of parameter's key; none is made. */
    bool XhasDSPProxy (juce::int64 deviceId, XDSPParameterID* parameter);

    /** Copies the value of the proxy of deviceId and proxyKey; false (value
        untouched) when there is none. Nothing is made. */
    bool XcopyProxyValue (juce::uint64 deviceId, juce::int64 proxyKey, juce::var& value);

    /** The same, but false (value untouched) as well when the proxy holds no
        value from the device (XisValueReceived). */
    bool XcopyReceivedProxyValue (juce::uint64 deviceId, juce::int64 proxyKey, juce::var& value);

    /** A device report in text: the proxy of the parameter's own device (made
        when missing) takes the converted value. */
    void XupdateDSPProxyValueFromNetwork (XDSPParameterID* parameter, const juce::String& text);

    /** The same for a report given as well-formed UTF-8 ended by a zero byte:
        numbers are read in place, so a reader applying many values in a row
        makes no text for each. */
    void XupdateDSPProxyValueFromNetwork (XDSPParameterID* parameter, juce::CharPointer_UTF8 text);

    /** The proxy of parameter's own device (made when missing) with one use
        taken, or null: the start of every device report. A reader applying
        many values to one proxy holds it once, applies them with
        XapplyNetworkValue and gives the use back through the proxy's
        XfinishProxyObjectForAsyncProcessing. */
    XDSPProxy* XholdForNetworkValue (XDSPParameterID* parameter);

    /** A device report for a proxy the caller holds: converted by the
        proxy's data type and applied (display value, online, value received). */
    static void XapplyNetworkValue (XDSPProxy& held, juce::CharPointer_UTF8 text);
    static void XapplyNetworkValue (XDSPProxy& held, const juce::String& text);

    /** The same for the answer to a request sent when the proxy's user-value
        count read userValuesAtRequest: a user value taken since keeps its
        place (XDSPProxy::XupdateUIObjectAnswering). */
    static void XapplyNetworkValue (XDSPProxy& held, const juce::String& text, juce::uint32 userValuesAtRequest);

    /** Appends the parameters of deviceId's held proxies that need polling. */
    void XgetAllDSPProxyParametersForDevice (juce::int64 deviceId, juce::Array<XDSPParameterID*>& list);

    void XupdateDSPProxyOnlineStatus (juce::int64 deviceId, bool online);
    void XclearAllProxyObjectDeviceIDCache (juce::int64 deviceId);

    int XgetNumProxies() const;
    int XgetNumProxies (juce::int64 deviceId) const;

    /** Proxies a clean-up took whose deletion waits for its message. */
    int XgetNumRetiredProxies() const;

    /** The device's subscription targets, in order. */
    juce::StringArray XgetSubscriptionTargets (juce::int64 deviceId) const;

    /** Subscribes (or unsubscribes) targets on device through each line that
        carries subscriptions. Waits on the device's connection. */
    void XsendSubscriptionMessage (XDeviceID* device, const juce::StringArray& targets, bool subscribe);

    /** The maker's product lines the maker parameters' proxies talk through;
        made with the manager, living as long as it. */
    const XDSPKavrelLines& XgetKavrelLines() const noexcept     { return kavrelLines; }

    //==============================================================================
    /** Clears the periodic-read flag and sets the countdown from the settings'
        thirdPartyPeriodicRead (seconds; 5000 ms when not above 0). */
    void XresetPeriodicRead();

    /** Stores the flag and restarts the countdown at the period. */
    void XsetPeriodicReadActive (bool active);

    void XsetPeriodicRead (bool shouldRead) noexcept          { periodicRead = shouldRead; }
    bool XisPeriodicRead() const noexcept                     { return periodicRead; }
    int XgetPeriodicReadCountdown() const noexcept            { return periodicReadCountdown; }
    int XgetNumPeriodicReadPasses() const noexcept            { return periodicReadPasses; }

    /** Network tick: the clean-up of unheld proxies when some use count fell
        to 0, then the countdown of the periodic read (a pass reads every
        proxy of every third-party device that has no read in flight). */
    void XtimerCallback() override;

    //==============================================================================
    void XDSPPelmorDataUpdated (juce::int64 deviceId, juce::int64 proxyKey, juce::String& text) override;
    void XObtainStartupSubscriptionList (juce::int64 deviceId, juce::Array<juce::String*>& targets) override;
    void XDSPOstrevinDataUpdated (juce::uint64 deviceId, XDSPKavrelParameterID* parameter, int value) override;
    void XDSPQueryInterestedInDevice (juce::uint64 deviceId, bool& interested) override;
    void XDSP3rdPartyDataUpdated (XDSP3rdPartyParameterID* parameter, juce::MemoryBlock& data) override;
    void XDSPGenericDataUpdated (XDSPGenericParameterID* parameter, juce::var& value, bool create) override;

    /** Every proxy of the generic device at ip loses its value, marked
        refused, until the device reports it again. */
    void XDSPGenericDeviceRefused (const juce::String& ip) override;

    /** The device's proxies go offline: their controls show the device not
        answering, not a value it no longer reports; its next report brings
        them back. Requesting thread. */
    void XDSPGenericDeviceUnreachable (const juce::String& ip) override;
    void XLuaDeviceDriverDataUpdated (XDSPGenericParameterID* id, juce::var& value, bool create) override;
    void XLuaDeviceDriverDataGetState (XDSPGenericParameterID* id, juce::var& value) override;
    void XLuaDeviceDriverConsoleLogUpdated (juce::String&) override {}
    void XDSPSubscriptionStateChangedHandler (juce::uint64 deviceId, const juce::String& target, bool subscribed) override;

private:
    friend class XSingletonHolder<XDSPProxyManager>;

    /** On the process's services (made on first use without an environment). */
    XDSPProxyManager();
    XDSPProxyManager (X3rdPartyService& thirdParty, XGenericDSPService& generic, XHalvercottService& halvercott,
                      XOstrevinService& ostrevin, XPelmorService& pelmor);

    struct XDeviceEntry
    {
        std::unordered_map<juce::int64, std::unique_ptr<XDSPProxy>> proxies;
        juce::StringArray subscriptions;   ///< the subscribed targets, in order
    };

    int xperiodicReadPeriod() const;

    bool xcopyValue (juce::uint64 deviceId, juce::int64 proxyKey, juce::var& value, bool receivedOnly);

    /** The proxy of deviceId and key with one use taken, or null. */
    XDSPProxy* xfindAndHold (juce::uint64 deviceId, juce::int64 key);
    static void xrelease (XDSPProxy* proxy);

    /** The device report path: display value, online, value received. With
        userValuesAtRequest, the value answers a request sent when the proxy's
        user-value count read so. */
    static void xapplyReport (XDSPProxy& proxy, const juce::var& value, const juce::uint32* userValuesAtRequest = nullptr);
    static juce::var xconvertNetworkValue (XDSPProxy& held, const juce::String& text);
    void xgenericReport (XDSPGenericParameterID* parameter, juce::var& value, bool create);

    /** action on each proxy of the third-party device at ip, under the manager's mutex. */
    void xforEachProxyOf (const juce::String& ip, const std::function<void (XDSPProxy&)>& action);

    /** A new proxy of parameter's class, set up; null for another class. */
    std::unique_ptr<XDSPProxy> xmakeProxy (juce::uint64 deviceId, XDSPParameterID* parameter);

    void xcleanup();
    void xperiodicRead();

    /** Proxies the clean-up took and has not yet deleted. Deleting them is
        most of a large clean-up's cost, so it goes to messages of their own,
        a slice each, and the tick that took them stays short (without a
        message manager they go at once). Message thread; the lock only guards
        the list against a manager deleted from another thread. */
    struct XRetiredProxies
    {
        ~XRetiredProxies();

        juce::CriticalSection lock;
        XDSPProxy* first = nullptr;     ///< owned, chained through the proxies: collecting allocates nothing
        size_t count = 0;
        bool scheduled = false;
    };

    /** Deletes at most one slice of the retired proxies; true when some are left. */
    static bool xdeleteRetiredSlice (XRetiredProxies& retired);
    static void xscheduleRetiredDeletion (const std::shared_ptr<XRetiredProxies>& retired);

    static constexpr size_t C_retiredSlice = 4096;

    // The services of the proxies this manager makes; they outlive it.
    X3rdPartyService& thirdPartyService;
    XGenericDSPService& genericService;
    XHalvercottService& halvercottService;

    XDSPKavrelLines kavrelLines;
    mutable juce::CriticalSection managerMutex;
    std::unordered_map<juce::uint64, XDeviceEntry> devices;   // guarded by managerMutex
    juce::HashMap<juce::int64, KavrelValueDataType> paramDataTypeCache;
    bool periodicRead = false;
    int periodicReadCountdown = 5000;
    int periodicReadPasses = 0;
    std::shared_ptr<XRetiredProxies> retired;     // made in the constructor, where a proxy is a complete type
};
