#pragma once

#include "XLuaDeviceDriverListener.h"
#include "XLuaDriverCPUBudget.h"
#include "XLuaDriverCall.h"
#include "XLuaDriverConsole.h"
#include "XLuaDriverEventQueue.h"
#include "XLuaDriverLimits.h"
#include "XLuaDriverSockets.h"
#include "XLuaDriverTimer.h"
#include "XLuaDriverWebClients.h"
#include "XLuaListenerList.h"
#include "XLuaSandbox.h"

#include <base/parameters/XDeviceGenericParameterID.h>
#include <network/core/XNetworkListeners.h>
#include <network/http/XURLConnectionListener.h>

#include <atomic>
#include <functional>
#include <memory>

class XLuaDeviceDriverDefinition;

//==============================================================================
/**
    One running Lua driver: the sandboxed Lua state of one device's driver
    script, the network objects the script opened, the driver console, and the
    thread ("LuaDriverProcessor") on which all of the driver's Lua code runs.

    Everything that happens to the driver becomes an event on its queue: the
    transports' threads, the URL and HTTP clients' threads and the DSP proxies
    only queue and return, so no thread of the network layer, and never the
    message thread, waits for a driver. The driver's thread runs the start,
    each queued event's callback and the Lua timer, one after another, under
    the processor lock.

    Limits (XLuaDriverLimits): a callback that uses more CPU time than allowed
    ends with an error on the console, and three such callbacks in a row halt
    the driver (its network objects close; it stays registered); the Lua
    state's memory is capped, by the limit and by its share of the memory
    of all Lua states; XSleep is capped. What the driver's servers, clients
    and requests cost is taken from its share of what all drivers may hold
    (XLuaDriverResources).

    A script from outside runs only once allowed (XLuaDriverTrust); until the
    user has answered, the driver waits without a Lua state.

    The definition and the device parameters are copied when the processor is
    made, so their owners may go while it runs.

    Its parts: the queue of its thread's work (XLuaDriverEventQueue), the Lua
    timer (XLuaDriverTimer), the CPU budget of its callbacks
    (XLuaDriverCPUBudget), the console text (XLuaDriverConsole), the sockets
    (XLuaDriverSockets) and the web clients (XLuaDriverWebClients) the script
    opened. The processor owns them and its thread, which it stops and joins.

    Made, started, stopped and deleted by XLuaDeviceDriverManager; the host
    functions (static members of the manager) work on its parts on the
    driver's own thread.
*/
class XLuaDeviceDriverProcessor : public XLuaNetworkListener,
                                  public XURLConnectionListener,
                                  private juce::Thread
{
public:
    /** resources: what all drivers together may hold, which must outlive
        the processor; the driver holds its share of it. */
    XLuaDeviceDriverProcessor (const juce::String& address, const XLuaDeviceDriverDefinition& definition,
                               const XDeviceGenericParameterID* deviceParameters, const XLuaDriverLimits& limits,
                               XLuaDriverResources& resources);

    /** Stops the driver when its owner has not (XstopProcessor). */
    ~XLuaDeviceDriverProcessor() override;

    //==============================================================================
    /** Starts the thread and, on it, the driver: a new Lua state with the
        host functions, the script (the restart's text, else the
        definition's), then LuaDriverInitialization. Returns at once. */
    void XstartProcessor (int processorId);

    /** Stops the driver (XstopProcessor) and starts it again with script
        (empty: the definition's), keeping its id and address. The text comes
        from this installation's editor, so it is allowed to run from now on.
        False, with a console entry, when the thread did not end: then
        nothing starts. Not on the driver's own thread. */
    bool XrestartProcessor (const juce::String& script);

    /** Ends the driver: no event is queued any more, running Lua code and a
        blocking request are cut short, the thread ends (it is never killed),
        then every server and client closes. The wait for the thread lasts at
        most timeoutMs: false, logged, when the thread is still running then,
        and nothing is closed; the object must then live until the thread
        has ended (XhasThreadEnded). Not on the driver's own thread. */
    bool XstopProcessor (int timeoutMs = C_stopLimitMs);

    /** True once the driver's thread has ended, or when it never ran. */
    bool XhasThreadEnded() const                         { return ! isThreadRunning(); }

    /** Waits until nothing is queued or running, up to timeoutMs; true when
        the driver is idle. The Lua timer's ticks do not count. */
    bool XwaitUntilIdle (int timeoutMs) const;

    //==============================================================================
    /** Appends text, cut to C_consoleEntryLimit characters, to the driver
        console (at most C_consoleLimit characters stay: past it the first
        C_consoleDrop go) and hands the whole console to every listener, the
        last added first. */
    void XConsoleLog (const juce::String& text);

    /** Empties the console and tells the listeners. */
    void XclearConsoleLog();

    juce::String XgetConsoleText() const;

    /** The listeners of this driver; the manager is always one. A listener
        removed here is not called once this returns. Any thread but the
        driver's own. */
    void XaddDataUpdatedListener (XLuaDeviceDriverListener* listener);
    void XremoveDataUpdatedListener (XLuaDeviceDriverListener* listener);

    //==============================================================================
    /** The transports' reports, queued for the driver's thread. */
    void XtcpLuaConnectionCreatedHandler (int serverId, int connectionId, XTCPProcessor* connection, int port) override;
    void XtcpLuaConnectionRemovedHandler (int serverId, int connectionId, XTCPProcessor* connection, int port) override;
    void XtcpLuaMessageHandler (int serverId, int connectionId, juce::MemoryBlock& data, unsigned int length) override;
    void XtcpLuaClientMessageHandler (int clientId, void* data, int length) override;
    void XudpLuaMessageHandler (int serverId, juce::MemoryBlock& data, unsigned int length) override;
    void XURLCompleted (int clientId, juce::String url, bool isGet, int statusCode, bool& jsonParsed,
                        juce::String reply) override;
    void XHTTPAsyncMessageHandler (int clientId, int number, juce::String reply) override;

    /** A control wrote the user-interface object objectName of this driver's
        device; queued for LuaUIUpdatedCallback. Any thread. */
    void XUIUpdatedHandler (const juce::String& objectName, const juce::String& valueText);

    //==============================================================================
    int XgetProcessorID() const noexcept                 { return processorID.load(); }
    const juce::String& XgetDeviceAddress() const noexcept { return deviceAddress; }
    juce::uint32 XgetDefinitionID() const noexcept       { return definitionID; }
    const juce::String& XgetDriverName() const noexcept  { return driverName; }

    /** True once three callbacks in a row ran over the CPU limit. */
    bool XisHalted() const noexcept                      { return halted.load(); }

    /** True while the script waits for the user to allow it. */
    bool XisAwaitingApproval() const noexcept            { return awaitingApproval.load(); }

    //==============================================================================
    /** The processor's halves of host functions, carried by its sockets and
        web clients; the driver's thread. */
    bool XUDPClientSendMessage (const juce::String& address, int port, int localPort, const void* data, int size);
    bool XTCPServerReplyMessage (int serverId, int connectionId, const void* data, int size);
    int XTCPClientSetup (const juce::String& address, int port, int idlePeriod);
    juce::String XURLSendRequest (int clientId, const juce::String& url, const juce::String& method,
                                  const juce::String& headers, const juce::String& body, int& status, bool& jsonFlag);
    bool XURLSendBackgroundRequest (int clientId, const juce::String& url, const juce::String& method,
                                    const juce::String& headers, const juce::String& body);
    juce::String XHTTPSendRequest (int clientId, const juce::String& url, const juce::String& method,
                                   const juce::String& header, const juce::String& body, int& status);
    bool XHTTPSendAsyncRequest (int clientId, const juce::String& url, const juce::String& method,
                                const juce::String& header, const juce::String& body);

    //==============================================================================
    /** The driver's parts, for the host functions: the driver's own thread,
        inside one of its callbacks. */
    XLuaDriverSockets& XgetSockets() noexcept                { return sockets; }
    XLuaDriverWebClients& XgetWebClients() noexcept          { return webClients; }
    const XLuaDriverLimits& XgetLimits() const noexcept      { return limits; }

    /** What this driver holds of what all drivers may hold, and its share. Any thread. */
    const XLuaDriverResources& XgetResources() const noexcept { return share; }

    /** The Lua timer: started with an interval, stopped. The driver's thread. */
    void XstartLuaTimer (int interval);
    void XstopLuaTimer();

    /** XSleep's sleep on the driver's thread, cut short by a stop. */
    void XsleepFor (int milliseconds);

    /** Calls call on every listener, the last added first; nobody once the
        manager has abandoned the driver. */
    void XtellListeners (const std::function<void (XLuaDeviceDriverListener&)>& call);

    //==============================================================================
    static constexpr int C_consoleLimit = XLuaDriverConsole::C_limit;
    static constexpr int C_consoleDrop = XLuaDriverConsole::C_drop;

    /** The most characters one console write adds; a longer text is cut,
        with a note of how much. */
    static constexpr int C_consoleEntryLimit = XLuaDriverConsole::C_entryLimit;
    static constexpr int C_minimumTimerInterval = 50;

    /** The longest a stop waits for the driver's thread, in milliseconds. */
    static constexpr int C_stopLimitMs = 2000;

    /** Events waiting beyond this make data events wait for room (control
        events never wait). */
    static constexpr int C_queueLimit = XLuaDriverEventQueue::C_limit;

    /** The count hook's period, in Lua instructions. */
    static constexpr int C_hookPeriod = 10000;

    static const char* const C_startBanner;
    static const char* const C_startComplete;
    static const char* const C_loadErrorHead;
    static const char* const C_runErrorHead;
    static const char* const C_initErrorHead;

    using XCall = XLuaDriverCall;

private:
    friend class XLuaDeviceDriverManager;

    //==============================================================================
    void run() override;

    void xstart();
    void xdispatch (XLuaDriverEvent& event);
    void xtimerTick();

    /** The device parameters as the table LuaDriverInitialization gets. */
    std::vector<XCall::XEntry> xparameterTable() const;

    /** Calls the global name with the arguments of call in protected mode,
        under the CPU limit; a failure goes to the console (unknownError when
        the error value is no text). */
    bool xcall (XCall& call, const char* unknownError, const char* head = nullptr);

    /** The failure of a call, its error value on the stack: the console
        entry (head and the error text, or the error text alone, or
        unknownError when the value is no text), the CPU overrun count. */
    void xcallFailed (const char* head, const char* unknownError);

    /** Closes every server and client, the kinds in a fixed order. */
    void xcleanupAllServersAndClients();

    /** The queue's stop request, and the thread is told to end and woken; it
        then ends by itself. */
    void xsignalStop();

    /** Waits up to timeoutMs for the thread to end after xsignalStop; false,
        logged, when it still runs. */
    bool xwaitForThread (int timeoutMs);

    /** Asks every server and client to stop, without waiting for any; the
        thread has ended. An owner that stops many drivers asks all of them
        first (xfinishStop then waits only as long as the slowest). */
    void xbeginClosing();

    /** The rest of a stop whose thread has ended: every server and client
        closed, the timer paused. */
    void xfinishStop();

    /** The text the next start runs: the restart's, else the definition's. */
    juce::String xchosenScript() const;

    void xhalt();
    void xlogError (const juce::String& text) const;

    //==============================================================================
    std::atomic<int> processorID { 0 };
    const juce::String deviceAddress;
    const juce::uint32 definitionID;
    const juce::String driverName;
    const juce::String definitionScript;
    const juce::StringArray parameterNames;
    XDeviceGenericParameterID deviceParameters;
    const XLuaDriverLimits limits;
    XLuaDriverResources share;   ///< of all drivers' resources: its sockets and web clients take from it

    XLuaDriverConsole console;
    XLuaListenerList listeners;
    std::atomic<bool> abandoned { false };   ///< set by the manager when a stop gave up on the thread

    XLuaDriverEventQueue queue;

    // The driver's thread, under processorLock (or with the thread ended).
    mutable juce::CriticalSection processorLock;
    std::unique_ptr<XLuaSandbox> sandbox;
    XLuaDriverSockets sockets;
    XLuaDriverWebClients webClients;
    XLuaDriverTimer timer;
    XLuaDriverCPUBudget budget;
    juce::String scriptOverride;
    std::atomic<bool> halted { false };
    std::atomic<bool> awaitingApproval { false };
    juce::String lastFailure;   ///< the last failure written since the start, on the driver's thread

    static thread_local XLuaDeviceDriverProcessor* C_running;

    JUCE_DECLARE_NON_COPYABLE (XLuaDeviceDriverProcessor)
};
