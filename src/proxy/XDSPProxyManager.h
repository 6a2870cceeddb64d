#pragma once

#include <base/core/KavrelTypes.h>
#include <base/core/XSingletonHolder.h>
#include <lua/XLuaDeviceDriverManager.h>
#include <network/core/XNetworkTimerManager.h>
#include <network/services/XServiceListeners.h>

#include <functional>
#include <map>
#include <memory>

class XObjectDefinition;
class XDSPProxy;

/** Told of the proxies of the console's own DSP model; nothing tells it yet. */
class XDSPKavrelProxyListener
{
public:
    virtual ~XDSPKavrelProxyListener() = default;
};

//==============================================================================
/**
    The manager of the DSP parameter proxies: its periodic-read countdown and
    the cache of parameter value data types, keyed by the 64-bit hash of a
    parameter's text id (the module's NAME followed by the parameter key in
    decimal).

    It files the parameter proxies by physical device and proxy key under
    proxyLock. Nothing makes them yet: the protocols they read through are not
    part of this build, so the periodic read pass has nothing to read: the countdown
    runs and restarts, and XgetNumPeriodicReadPasses counts the passes that
    would have run.

    Message thread.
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
    /** Made on first use; deleted by XdeleteInstance (shut-down). */
    static XDSPProxyManager* XgetInstance();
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
    /** Clears the periodic-read flag and sets the countdown from the settings'
        thirdPartyPeriodicRead (seconds; 5000 ms when not above 0). */
    void XresetPeriodicRead();

    void XsetPeriodicRead (bool shouldRead) noexcept          { periodicRead = shouldRead; }
    bool XisPeriodicRead() const noexcept                     { return periodicRead; }
    int XgetPeriodicReadCountdown() const noexcept            { return periodicReadCountdown; }
    int XgetNumPeriodicReadPasses() const noexcept            { return periodicReadPasses; }

    /** Network timer tick: the countdown drops by 1000 ms; when it runs out
        while the flag is set, a pass is due and the countdown restarts. */
    void XtimerCallback() override;

    /** The Pelmor service's value updates and start-up subscriptions: taken
        without effect, and no start-up subscription, until the DSP parameter
        proxies exist. Network threads. */
    void XDSPPelmorDataUpdated (juce::int64, juce::int64, juce::String&) override {}
    void XObtainStartupSubscriptionList (juce::int64, juce::Array<juce::String*>&) override {}

    /** The Ostrevin service's DSP values: taken without effect, and no
        multi-write decoded, until the DSP parameter proxies exist. Network
        threads. */
    void XDSPOstrevinDataUpdated (juce::uint64, XDSPKavrelParameterID*, int) override {}
    void XDSPQueryInterestedInDevice (juce::uint64, bool&) override {}

    /** A Lua driver's value of one of its user-interface objects: stored in
        the proxy filed under the id's device and proxy key, when there is one.
        No proxy is made for it until the generic DSP proxies exist. A null id
        is logged. A driver's thread. */
    void XLuaDeviceDriverDataUpdated (XDSPGenericParameterID* id, juce::var& value, bool create) override;

    /** The value of the proxy filed under the id's device and proxy key, or
        an empty text. A null id is logged. A driver's thread. */
    void XLuaDeviceDriverDataGetState (XDSPGenericParameterID* id, juce::var& value) override;

    /** Drivers' consoles are not followed here. */
    void XLuaDeviceDriverConsoleLogUpdated (juce::String&) override {}

    //==============================================================================
    /** The proxy of the physical device under proxyKey, or null; none is made.
        The caller holds proxyLock. */
    XDSPProxy* XfindProxy (juce::uint64 physicalDeviceID, juce::int64 proxyKey) const;

    /** Files proxy under its device and key, replacing one held there. The
        caller holds proxyLock. */
    void XaddProxy (juce::uint64 physicalDeviceID, juce::int64 proxyKey, std::unique_ptr<XDSPProxy> proxy);

    /** Guards proxies; the proxy threads and the message thread take it
        before any proxy's own lock. */
    juce::CriticalSection proxyLock;

private:
    friend class XSingletonHolder<XDSPProxyManager>;
    XDSPProxyManager() = default;

    int xperiodicReadPeriod() const;

    juce::HashMap<juce::int64, KavrelValueDataType> paramDataTypeCache;
    std::map<juce::uint64, std::map<juce::int64, std::unique_ptr<XDSPProxy>>> proxies;   // by device, then key
    bool periodicRead = false;
    int periodicReadCountdown = 5000;
    int periodicReadPasses = 0;
};
