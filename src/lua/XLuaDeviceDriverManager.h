#pragma once

#include "XLuaAbandonedDrivers.h"
#include "XLuaConsoleHostFunctions.h"
#include "XLuaDeviceDriverListener.h"
#include "XLuaDeviceDriverProcessor.h"
#include "XLuaDriverApprovalSeam.h"
#include "XLuaDriverResources.h"
#include "XLuaHTTPHostFunctions.h"
#include "XLuaHostCall.h"
#include "XLuaListenerList.h"
#include "XLuaTCPHostFunctions.h"
#include "XLuaUDPHostFunctions.h"
#include "XLuaURLHostFunctions.h"

#include <base/parameters/XUniqueID.h>

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <vector>

struct lua_State;
class XDeviceGenericParameterID;
class XLuaDeviceDriverDefinition;

//==============================================================================
/**
    The owner of every running Lua driver: one XLuaDeviceDriverProcessor per
    device address, numbered with a processor id from a pool (the first is 1,
    released ids come back first). It relays every driver's events to its own
    listeners (the DSP proxy manager, the driver editor), and its static
    members are the 30 host functions that driver scripts call, which forward
    to the host function families (XLuaConsoleHostFunctions,
    XLuaTCPHostFunctions, XLuaUDPHostFunctions, XLuaURLHostFunctions,
    XLuaHTTPHostFunctions).

    Registering starts a driver and returns at once: the script runs on the
    driver's own thread. Unregistering and clearing wait for the drivers'
    threads, which end within their wait slices or at the next budget check
    of their Lua code, but never longer than
    XLuaDeviceDriverProcessor::C_stopLimitMs in all: a thread still running
    then is stuck outside the driver; it is logged, tells nobody any more and
    keeps its processor alive (XLuaAbandonedDrivers) until it ends, when the
    next registration, unregistration or clearing deletes it. Clearing tells
    every driver to stop first, then every server and client of every driver
    whose thread has ended, and only then closes each, so that it lasts about
    as long as one driver's stop, however many there are.

    What all drivers together may hold (XLuaDriverResources) is the
    manager's: every driver takes the costs of what it opens from its share
    of it.

    Locks: the manager lock guards the address map and the pool; the id map
    has a lock of its own, which the host functions take to find their
    processor, so no driver thread ever waits for the manager lock. Neither is
    held while a driver's listeners are called.

    The application makes the instance at start-up and deletes it at
    shut-down. Register, unregister and clear-all: the message thread (tests:
    their own thread).
*/
class XLuaDeviceDriverManager : public XLuaDeviceDriverListener,
                                public XLuaConsoleHostFunctions,
                                public XLuaUDPHostFunctions,
                                public XLuaTCPHostFunctions,
                                public XLuaURLHostFunctions,
                                public XLuaHTTPHostFunctions
{
public:
    /** The instance, made on first use. */
    static XLuaDeviceDriverManager* XgetInstance();

    /** The instance or null; never makes it. */
    static XLuaDeviceDriverManager* XgetExistingInstance() noexcept;

    /** Makes the instance with bounds other than the shipped ones (a test's
        small figures) when there is none; the instance, or null when there
        was one already. */
    static XLuaDeviceDriverManager* XmakeInstance (const XLuaDriverResources::XBounds& bounds);

    /** Stops every driver and deletes the instance (shut-down). */
    static void XdeleteInstance();

    //==============================================================================
    /** Makes, registers and starts the driver of definition for the device at
        address, with a copy of deviceParameters (may be null). False, with
        errorText set to C_alreadyRegistered and address, when the address is
        no IPv4 address, is 0.0.0.0 or has a driver already. A failing script
        does not fail the registration: it shows on the driver console. */
    bool XregisterLuaDeviceDriverProcessing (const juce::String& address, const XLuaDeviceDriverDefinition* definition,
                                             const XDeviceGenericParameterID* deviceParameters, juce::String& errorText);

    /** The processor registered for address (compared as an address, so
        192.168.001.020 finds 192.168.1.20), or null. Valid until the driver is
        unregistered; prefer XUIUpdated from other threads. */
    XLuaDeviceDriverProcessor* XgetDeviceDriverProcessor (const juce::String& address);

    /** Stops and deletes the driver of address. False, with errorText set to
        C_notFound and address, when there is none. */
    bool XunregisterLuaDeviceDriverProcessing (const juce::String& address, juce::String& errorText);

    /** Stops and deletes every driver and switches the debug mode off. */
    void XclearAllLuaDeviceDriverProcessing();

    /** Hands a control's write of objectName to the driver of address, if
        there is one (LuaUIUpdatedCallback). Any thread. */
    void XUIUpdated (const juce::String& address, const juce::String& objectName, const juce::String& valueText);

    /** What all drivers together hold, and may hold, of threads,
        descriptors, connections and requests. Any thread. */
    XLuaDriverResources& XgetResources() noexcept        { return resources; }

    //==============================================================================
    /** The manager's listeners: no duplicates, null ignored, called last added
        first. One removed is not called once this returns. Message thread. */
    void XaddLuaDeviceDriverListener (XLuaDeviceDriverListener* listener);
    void XremoveLuaDeviceDriverListener (XLuaDeviceDriverListener* listener);
    juce::Array<XLuaDeviceDriverListener*> XgetLuaDeviceDriverListeners() const;

    /** The relays: the same call on every listener of the manager. A driver's
        thread. */
    void XLuaDeviceDriverDataUpdated (XDSPGenericParameterID* id, juce::var& value, bool create) override;
    void XLuaDeviceDriverDataGetState (XDSPGenericParameterID* id, juce::var& value) override;
    void XLuaDeviceDriverConsoleLogUpdated (juce::String& consoleText) override;

    //==============================================================================
    /** Installs the user's question about scripts from outside (not owned;
        null removes it). Message thread. */
    static void XsetApprovalSeam (XLuaDriverApprovalSeam* seam) noexcept;

    /** On while the driver editor runs its online test: XConsoleLog then
        writes to the driver console. Clear-all switches it off. */
    static std::atomic<bool> C_debugMode;

    /** On while "Lua Debug" logging is on: XConsoleLog also writes to the
        application log. */
    static std::atomic<bool> C_kavrelDesignerLogMode;

    static const char* const C_alreadyRegistered;   ///< "Device Driver already registered for IP address : "
    static const char* const C_notFound;            ///< "Cannot find Lua processor for IP address : "

    //==============================================================================
    /** One host function as the processors register it. */
    struct XHostFunction
    {
        const char* name;
        int (*function) (lua_State*);
    };

    /** The 30 host functions in their order of registration. The functions
        are the manager's own, taken from the families it is built on
        (timer and console, UDP, TCP, URL, HTTP), under the names the scripts
        know. */
    static const std::vector<XHostFunction>& XgetHostFunctions();

    ~XLuaDeviceDriverManager() override;

    //==============================================================================
    /** The processor under id in the id map, when it is the one whose thread
        calls: a driver reaches only itself. Null otherwise. The host
        functions find their processor so; any thread. */
    static XLuaDeviceDriverProcessor* XgetCallingProcessor (int id);

    /** XgetCallingProcessor of the first argument, when the arguments are of
        the kinds XLuaHostCall::XhasArguments reads from kinds; null otherwise. */
    static XLuaDeviceDriverProcessor* XgetCallingProcessor (lua_State* state, const char* kinds);

    /** The host functions of (processor id, object id) with one boolean
        result: act (processor, object id) on the calling processor, false
        without one. */
    template <typename Act>
    static int XcallOnObject (lua_State* state, Act act)
    {
        return XLuaHostCall::Xinvoke (state, [act] (lua_State* s, XLuaHostCall::XResults& results)
        {
            auto* processor = XgetCallingProcessor (s, "nn");
            results.XaddBoolean (processor != nullptr && act (*processor, XLuaHostCall::XtoInteger (s, 2)));
        });
    }

    /** The host functions that open a web client of the calling processor
        (the first argument): the id open (processor) gives, 0 without that
        processor. */
    template <typename Open>
    static int XopenClientOn (lua_State* state, Open open)
    {
        return XLuaHostCall::Xinvoke (state, [open] (lua_State* s, XLuaHostCall::XResults& results)
        {
            auto* processor = XLuaHostCall::XisNumber (s, 1) ? XgetCallingProcessor (XLuaHostCall::XtoInteger (s, 1)) : nullptr;
            results.XaddInteger (processor != nullptr ? open (*processor) : 0);
        });
    }

private:
    friend class XLuaDeviceDriverProcessor;

    explicit XLuaDeviceDriverManager (const XLuaDriverResources::XBounds& bounds) : resources (bounds) {}

    /** Asks the user, on the message thread, whether processor's script may
        run; an answer of yes allows the text and starts the driver again.
        The driver's thread. */
    static void xaskToAllowScript (const XLuaDeviceDriverProcessor& processor);

    /** The registered processor of address with id that waits for the
        user's answer, or null. Message thread. */
    static XLuaDeviceDriverProcessor* xfindWaitingProcessor (int id, const juce::String& address);

    /** Unregisters a processor whose stop is over: deletes it when its
        thread has ended; otherwise (the stop gave up after timeoutMs) logs it
        and keeps it among the abandoned, left to end by itself. The caller
        holds the manager lock and has taken processor out of the address map. */
    void xforgetProcessor (XLuaDeviceDriverProcessor* processor, bool ended, int timeoutMs);

    /** Waits up to timeoutMs for the abandoned threads to end, reaps them;
        true when none is left. */
    bool xwaitForAbandoned (int timeoutMs);

    static int xaddressKey (const juce::String& address);

    juce::CriticalSection managerLock;
    XUnique32BitID processorIDs;
    juce::HashMap<int, XLuaDeviceDriverProcessor*> addressMap { 101 };

    mutable juce::CriticalSection idMapLock;
    juce::HashMap<int, XLuaDeviceDriverProcessor*> idMap { 101 };

    XLuaListenerList listeners;

    /** What every driver takes its objects' costs from; outlives them all. */
    XLuaDriverResources resources;

    /** Processors whose stop gave up on their threads, until the threads end. */
    XLuaAbandonedDrivers abandoned;

    JUCE_DECLARE_NON_COPYABLE (XLuaDeviceDriverManager)
};
