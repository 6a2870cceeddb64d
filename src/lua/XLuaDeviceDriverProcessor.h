#pragma once

#include "XLuaDeviceDriverListener.h"
#include "XLuaListenerList.h"
#include "XLuaSandbox.h"
#include "native/XThreadCPUClock.h"

#include <base/parameters/XDeviceGenericParameterID.h>
#include <base/parameters/XUniqueID.h>
#include <network/core/XNetworkListeners.h>
#include <network/http/XURLConnectionListener.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class XLuaDeviceDriverDefinition;
class XTCPLuaServer;
class XTCPLuaClient;
class XUDPLuaServer;
class XUDPClient;
class XURLClientConnection;
class XURLCurlClientConnection;

//==============================================================================
/** The limits one Lua driver runs under, taken from the settings when it is
    registered. */
struct XLuaDriverLimits
{
    size_t memoryBytes = 64u * 1024u * 1024u;   ///< the most its Lua state may hold
    int cpuMs = 2000;                            ///< the CPU time of one callback
    int sleepMs = 10000;                         ///< the longest XSleep
    juce::int64 replyBytes = 16 * 1024 * 1024;   ///< the largest URL or HTTP reply read
    int httpConnectMs = 10000;                   ///< each connect of an HTTP or URL client
    int httpTransferMs = 60000;                  ///< each whole HTTP or URL request

    /** The limits of XSystemSetting. Message thread. */
    static XLuaDriverLimits XfromSettings();
};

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
    state's memory is capped; XSleep is capped.

    A script from outside runs only once allowed (XLuaDriverTrust); until the
    user has answered, the driver waits without a Lua state.

    The definition and the device parameters are copied when the processor is
    made, so their owners may go while it runs.

    Made, started, stopped and deleted by XLuaDeviceDriverManager; the host
    functions (static members of the manager) work on its maps and pools on
    the driver's own thread.
*/
class XLuaDeviceDriverProcessor : public XLuaNetworkListener,
                                  public XURLConnectionListener,
                                  private juce::Thread,
                                  private XLuaSandbox::XBudget
{
public:
    XLuaDeviceDriverProcessor (const juce::String& address, const XLuaDeviceDriverDefinition& definition,
                               const XDeviceGenericParameterID* deviceParameters, const XLuaDriverLimits& limits);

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
    /** The processor's halves of host functions; the driver's thread. */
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
    static constexpr int C_consoleLimit = 3000;
    static constexpr int C_consoleDrop = 1500;

    /** The most characters one console write adds; a longer text is cut,
        with a note of how much. */
    static constexpr int C_consoleEntryLimit = C_consoleDrop;
    static constexpr int C_minimumTimerInterval = 50;

    /** The longest a stop waits for the driver's thread, in milliseconds. */
    static constexpr int C_stopLimitMs = 2000;

    /** Events waiting beyond this make data events wait for room (control
        events never wait). */
    static constexpr int C_queueLimit = 1024;

    /** The count hook's period, in Lua instructions. */
    static constexpr int C_hookPeriod = 10000;

    static const char* const C_startBanner;
    static const char* const C_startComplete;
    static const char* const C_loadErrorHead;
    static const char* const C_runErrorHead;
    static const char* const C_initErrorHead;

    /** One protected call: a global's name and the arguments it gets. The
        bytes belong to the caller, who keeps them until the call returned. */
    struct XCall
    {
        struct XValue
        {
            enum class Kind { number, integer, boolean, bytes } kind = Kind::number;
            double number = 0.0;
            juce::int64 integer = 0;
            bool boolean = false;
            const void* data = nullptr;
            size_t size = 0;
        };

        struct XEntry
        {
            std::string key;
            XValue value;
            std::string bytes;   ///< the value's bytes when it has any
        };

        const char* name = nullptr;
        std::vector<XValue> arguments;
        const std::vector<XEntry>* table = nullptr;   ///< pushed last, when given

        /** Ids and counts: the script sees a Lua integer. */
        void integer (juce::int64 v)            { XValue a; a.kind = XValue::Kind::integer; a.integer = v; arguments.push_back (a); }
        void boolean (bool v)                   { XValue a; a.kind = XValue::Kind::boolean; a.boolean = v; arguments.push_back (a); }
        void bytes (const void* d, size_t s)    { XValue a; a.kind = XValue::Kind::bytes; a.data = d; a.size = s; arguments.push_back (a); }
        void text (const std::string& t)        { bytes (t.data(), t.size()); }
    };

private:
    friend class XLuaDeviceDriverManager;

    //==============================================================================
    /** What a driver's network objects are, as sources of events. */
    enum class XSource { tcpServer, tcpClient, udpServer, urlClient, httpClient, none };

    struct XEvent
    {
        enum class Kind { connectionCreated, connectionClosed, tcpServerMessage, tcpClientMessage, udpMessage,
                          urlReply, httpReply, uiUpdated };

        Kind kind = Kind::uiUpdated;
        XSource source = XSource::none;
        int sourceId = 0;
        int connectionId = 0;
        juce::MemoryBlock bytes;
        juce::String text, secondText;
        int number = 0;
        bool flag = false;
        juce::var value;
    };

    /** An event of kind from the source, nothing else filled in yet. */
    static XEvent xmakeEvent (XEvent::Kind kind, XSource source, int sourceId, int connectionId = 0);

    //==============================================================================
    void run() override;
    const char* XcheckBudget (long long instructions) override;

    void xstart();
    void xdispatch (XEvent& event);
    void xtimerTick();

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

    //==============================================================================
    void xopenSource (XSource source, int id, void* object);

    /** Forgets the source: nothing more of it is queued, and what is queued goes. */
    void xcloseSource (XSource source, int id);

    /** The object of an open source, or null; under the queue lock. */
    void* xfindSource (XSource source, int id) const;

    bool xpost (XEvent&& event, bool mayWait);

    /** Marks a blocking operation that stopping cuts short with cancel; false
        (nothing marked) when the driver is stopping already. */
    bool xbeginBlocking (std::function<void()> cancel);
    void xendBlocking();

    /** Requests the stop: nothing more is queued, a blocking operation is
        cancelled. */
    void xrequestStop();

    /** xrequestStop, and the thread is told to end and woken; it then ends
        by itself. */
    void xsignalStop();

    /** The text the next start runs: the restart's, else the definition's. */
    juce::String xchosenScript() const;

    /** The object under id in map, or null after writing notFound or, for an
        entry without an object (which is removed), empty, each followed by
        the id, to the console. */
    template <typename Object>
    Object* xfindObject (juce::HashMap<int, Object*>& map, int id, const char* notFound, const char* empty)
    {
        if (! map.contains (id))
        {
            XConsoleLog (notFound + juce::String (id));
            return nullptr;
        }

        auto* object = map[id];

        if (object == nullptr)
        {
            XConsoleLog (empty + juce::String (id));
            map.remove (id);
        }

        return object;
    }

    /** Enters object, new and not started, in map under an id drawn from ids
        and opens it as a source of events; the id. */
    template <typename Object>
    int xaddObject (juce::HashMap<int, Object*>& map, XUnique32BitID& ids, XSource source, std::unique_ptr<Object> object)
    {
        const int id = (int) ids.XnextID (object.get());
        auto* added = object.release();
        map.set (id, added);
        xopenSource (source, id, added);
        return id;
    }

    /** Takes the object under id out of map (its id back to ids, nothing of it
        queued any more) and ends it. */
    template <typename Object>
    void xcloseObject (juce::HashMap<int, Object*>& map, XUnique32BitID& ids, XSource source, int id)
    {
        auto* object = map[id];
        xcloseSource (source, id);
        map.remove (id);
        ids.XreleaseID ((juce::uint32) id);

        if (object != nullptr)
            xend (object);
    }

    /** Closes every object of map. */
    template <typename Object>
    void xcloseAll (juce::HashMap<int, Object*>& map, XUnique32BitID& ids, XSource source)
    {
        juce::Array<int> keys;

        for (typename juce::HashMap<int, Object*>::Iterator i (map); i.next();)
            keys.add (i.getKey());

        for (int id : keys)
            xcloseObject (map, ids, source, id);
    }

    /** Ends one object the driver opened: detached from the driver first, then
        stopped (its threads ended) and deleted. */
    void xend (XTCPLuaServer* server);
    void xend (XUDPLuaServer* server);
    void xend (XTCPLuaClient* client);
    void xend (XURLClientConnection* client);
    void xend (XURLCurlClientConnection* client);

    /** A blocking request of a URL client (a plain GET, or a request with
        method, headers and body), with the console texts of a missing client. */
    juce::String xsendURLRequest (int clientId, bool get, const juce::String& url, const juce::String& method,
                                  const juce::String& headers, const juce::String& body, int& status, bool& jsonFlag,
                                  const char* notFound, const char* empty);

    /** Calls call on every listener, the last added first. */
    void xtellListeners (const std::function<void (XLuaDeviceDriverListener&)>& call);

    /** The Lua timer: started with an interval, stopped. */
    void xstartTimer (int interval);
    void xstopTimer();

    /** XSleep's sleep on the driver's thread, cut short by a stop. */
    void xsleep (int milliseconds);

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

    // The driver's thread, under processorLock (or with the thread ended).
    std::unique_ptr<XLuaSandbox> sandbox;
    XUnique32BitID tcpServerIDs, tcpClientIDs, udpServerIDs, urlClientIDs, httpClientIDs;
    juce::HashMap<int, XTCPLuaServer*> tcpServers { 101 };
    juce::HashMap<int, XTCPLuaClient*> tcpClients { 101 };
    juce::HashMap<int, XUDPLuaServer*> udpServers { 101 };
    juce::HashMap<int, XURLClientConnection*> urlClients { 101 };
    juce::HashMap<int, XURLCurlClientConnection*> httpClients { 101 };
    std::unique_ptr<XUDPClient> udpClient;
    std::map<int, juce::var> urlBackgroundReplies;   ///< the reply each URL client last reported
    int timerInterval = 0;
    bool timerRunning = false;
    double nextTickMs = 0.0;
    bool replyCallback = false;
    juce::String scriptOverride;
    mutable juce::CriticalSection processorLock;

    // The limits, on the driver's thread.
    XThreadCPUMeter cpuMeter;
    double callbackStartCPU = 0.0;
    bool cpuLimitHit = false;
    int cpuOverruns = 0;
    char budgetText[160] = {};
    std::atomic<bool> halted { false };
    std::atomic<bool> awaitingApproval { false };
    juce::String lastFailure;   ///< the last failure written since the start, on the driver's thread

    mutable juce::CriticalSection consoleLock;
    juce::String console;
    XLuaListenerList listeners;
    std::atomic<bool> abandoned { false };   ///< set by the manager when a stop gave up on the thread

    // The queue and the sources, under queueMutex.
    mutable std::mutex queueMutex;
    mutable std::condition_variable workChanged;
    std::condition_variable roomAvailable;
    std::deque<XEvent> queue;
    std::map<std::pair<int, int>, void*> openSources;
    bool stopping = false;
    bool startPending = false;
    bool running = false;
    std::function<void()> cancelBlocking;
    bool cancelInProgress = false;
    std::atomic<bool> stopRequested { false };

    static thread_local XLuaDeviceDriverProcessor* C_running;

    JUCE_DECLARE_NON_COPYABLE (XLuaDeviceDriverProcessor)
};
