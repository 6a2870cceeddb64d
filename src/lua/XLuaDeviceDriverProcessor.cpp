#include "XLuaDeviceDriverProcessor.h"

#include "XLuaDeviceDriverManager.h"
#include "XLuaDriverTrust.h"
#include "native/XThreadCPUClock.h"

#include <base/core/XLogger.h>
#include <base/settings/XSystemSetting.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>
#include <network/http/XURLClientConnection.h>
#include <network/http/XURLCurlClientConnection.h>
#include <network/tcp/XTCPControllerClient.h>
#include <network/tcp/XTCPServer.h>
#include <network/udp/XUDPClient.h>
#include <network/udp/XUDPControllerServer.h>

#include <lua5.3/lua.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

thread_local XLuaDeviceDriverProcessor* XLuaDeviceDriverProcessor::C_running = nullptr;

const char* const XLuaDeviceDriverProcessor::C_startBanner  = "-------------------- Start of Lua Driver ---------------------\n";
const char* const XLuaDeviceDriverProcessor::C_startComplete = "------ Lua Driver Initialization Complete Successfully -------\n";
const char* const XLuaDeviceDriverProcessor::C_loadErrorHead = "*** Error *** error detected trying to load Lua Script\n";
const char* const XLuaDeviceDriverProcessor::C_runErrorHead  = "*** Error *** error detected when trying initialization script by pcall\n";
const char* const XLuaDeviceDriverProcessor::C_initErrorHead = "*** Error *** error detected when trying to call LuaDriverInitialization\n";

namespace
{
    constexpr int xLuaDriverIdleSliceMs = 50;
    constexpr int xLuaDriverRoomSliceMs = 20;
    constexpr int xLuaDriverServerStopLimitMs = 120000;
    constexpr int xLuaDriverHaltOverruns = 3;

    // Room kept in a cut console entry for the note of what was cut.
    constexpr int xLuaDriverCutRoom = 40;

    constexpr const char* xLuaDriverNotAllowed =
        "*** Error *** This Lua driver script has not been allowed to run on this computer; waiting for the user\n";
    constexpr const char* xLuaDriverNoState = "not enough memory";
    constexpr const char* xLuaDriverCannotRestart =
        "*** Error *** The Lua driver's thread did not end when it was stopped; the driver cannot start again until it does\n";
    constexpr const char* xLuaDriverHaltText =
        "*** Error *** Lua driver halted: three callbacks in a row ran longer than their CPU time limit\n";

    double xLuaDriverNowMs()
    {
        return juce::Time::getMillisecondCounterHiRes();
    }
}

namespace
{
    void xLuaDriverPushValue (lua_State* state, const XLuaDeviceDriverProcessor::XCall::XValue& value)
    {
        using Kind = XLuaDeviceDriverProcessor::XCall::XValue::Kind;

        switch (value.kind)
        {
            case Kind::number:   lua_pushnumber (state, (lua_Number) value.number); break;
            case Kind::integer:  lua_pushinteger (state, (lua_Integer) value.integer); break;
            case Kind::boolean:  lua_pushboolean (state, value.boolean ? 1 : 0); break;
            case Kind::bytes:    lua_pushlstring (state, static_cast<const char*> (value.data), value.size); break;
        }
    }

    /** Argument: the XCall. Pushes the global and its arguments and calls it;
        errors leave by a long jump to the caller's protected call, so nothing
        here has a destructor. */
    int xLuaDriverCallGlobal (lua_State* state)
    {
        const auto& call = *static_cast<const XLuaDeviceDriverProcessor::XCall*> (lua_touserdata (state, 1));
        lua_settop (state, 0);
        lua_getglobal (state, call.name);

        for (const auto& argument : call.arguments)
            xLuaDriverPushValue (state, argument);

        int count = (int) call.arguments.size();

        if (call.table != nullptr)
        {
            lua_createtable (state, 0, (int) call.table->size());

            for (const auto& entry : *call.table)
            {
                lua_pushlstring (state, entry.key.data(), entry.key.size());
                xLuaDriverPushValue (state, entry.value);
                lua_settable (state, -3);
            }

            ++count;
        }

        lua_call (state, count, 0);
        return 0;
    }

    /** Argument: nothing. Registers the host functions as globals. */
    int xLuaDriverRegisterHostFunctions (lua_State* state)
    {
        for (const auto& function : XLuaDeviceDriverManager::XgetHostFunctions())
            lua_register (state, function.name, function.function);

        return 0;
    }
}

//==============================================================================
XLuaDriverLimits XLuaDriverLimits::XfromSettings()
{
    const auto& settings = XSystemSetting::XgetSettings();
    XLuaDriverLimits limits;
    limits.memoryBytes = (size_t) juce::jmax (1, settings.luaDriverMemoryLimitMB) * 1024u * 1024u;
    limits.cpuMs = juce::jmax (1, settings.luaDriverCPULimitMs);
    limits.sleepMs = juce::jmax (1, settings.luaDriverSleepLimitMs);
    limits.replyBytes = (juce::int64) juce::jmax (1, settings.luaDriverReplyLimitMB) * 1024 * 1024;
    return limits;
}

//==============================================================================
XLuaDeviceDriverProcessor::XLuaDeviceDriverProcessor (const juce::String& address,
                                                      const XLuaDeviceDriverDefinition& definition,
                                                      const XDeviceGenericParameterID* parameters,
                                                      const XLuaDriverLimits& driverLimits)
    : juce::Thread ("LuaDriverProcessor"),
      deviceAddress (address),
      definitionID (definition.XgetDefinitionID()),
      driverName (definition.XgetName()),
      definitionScript (definition.XgetScript()),
      parameterNames ([&definition]
      {
          juce::StringArray names;

          for (const auto& parameter : definition.XgetDeviceParameters())
              names.add (parameter.name);

          return names;
      }()),
      limits (driverLimits)
{
    if (parameters != nullptr)
        deviceParameters.XcopyFromDeviceIDObject (const_cast<XDeviceGenericParameterID*> (parameters));
}

XLuaDeviceDriverProcessor::~XLuaDeviceDriverProcessor()
{
    // The manager deletes a driver only once its thread has ended; anyone else
    // must not free what a running thread still uses.
    if (! XstopProcessor())
        waitForThreadToExit (-1);

    const juce::ScopedLock sl (processorLock);
    sandbox.reset();
}

//==============================================================================
void XLuaDeviceDriverProcessor::XstartProcessor (int id)
{
    processorID = id;

    {
        const std::lock_guard<std::mutex> lock (queueMutex);
        stopping = false;
        stopRequested = false;
        startPending = true;
    }

    if (! isThreadRunning())
        startThread();

    workChanged.notify_all();
}

bool XLuaDeviceDriverProcessor::XrestartProcessor (const juce::String& script)
{
    if (! XstopProcessor())
    {
        XConsoleLog (xLuaDriverCannotRestart);
        return false;
    }

    if (script.isNotEmpty())
        XLuaDriverTrust::XallowScript (script);

    {
        const juce::ScopedLock sl (processorLock);
        scriptOverride = script;
        halted = false;
    }

    XstartProcessor (processorID.load());
    return true;
}

void XLuaDeviceDriverProcessor::xrequestStop()
{
    std::function<void()> cancel;

    {
        const std::lock_guard<std::mutex> lock (queueMutex);
        stopping = true;
        stopRequested = true;
        startPending = false;
        openSources.clear();
        queue.clear();
        cancel = cancelBlocking;
        cancelInProgress = cancel != nullptr;
    }

    // Cancelling waits for the client's own thread, which may be queueing an
    // event: never under the queue lock.
    if (cancel)
        cancel();

    {
        const std::lock_guard<std::mutex> lock (queueMutex);
        cancelInProgress = false;
    }

    workChanged.notify_all();
    roomAvailable.notify_all();
}

void XLuaDeviceDriverProcessor::xsignalStop()
{
    xrequestStop();
    signalThreadShouldExit();
    notify();   // wakes an XSleep
}

bool XLuaDeviceDriverProcessor::XstopProcessor (int timeoutMs)
{
    jassert (getCurrentThreadId() != getThreadId());   // the driver cannot wait for itself

    xsignalStop();

    // Every wait of the thread is cut short by the stop and the Lua code fails
    // at its next budget check, so the thread ends by itself; one that does
    // not is stuck outside the driver (a listener that never returns), and
    // its caller is not made to wait with it.
    if (! waitForThreadToExit (timeoutMs))
    {
        xlogError ("the driver's thread did not end within " + juce::String (timeoutMs) + " ms of the stop");
        return false;
    }

    const juce::ScopedLock sl (processorLock);
    xcleanupAllServersAndClients();
    timerRunning = false;
    return true;
}

bool XLuaDeviceDriverProcessor::XwaitUntilIdle (int timeoutMs) const
{
    std::unique_lock<std::mutex> lock (queueMutex);
    return workChanged.wait_for (lock, std::chrono::milliseconds (timeoutMs),
                                 [this] { return ! startPending && ! running && queue.empty(); });
}

//==============================================================================
void XLuaDeviceDriverProcessor::run()
{
    C_running = this;
    std::unique_lock<std::mutex> lock (queueMutex);

    while (! threadShouldExit() && ! stopping)
    {
        if (startPending)
        {
            startPending = false;
            running = true;
            lock.unlock();
            xstart();
            lock.lock();
            running = false;
            workChanged.notify_all();
            continue;
        }

        if (! queue.empty())
        {
            auto event = std::move (queue.front());
            queue.pop_front();
            running = true;
            roomAvailable.notify_all();
            lock.unlock();

            {
                const juce::ScopedLock sl (processorLock);

                if (sandbox != nullptr && ! halted)
                    xdispatch (event);
            }

            lock.lock();
            running = false;
            workChanged.notify_all();
            continue;
        }

        const double now = xLuaDriverNowMs();

        if (timerRunning && now >= nextTickMs)
        {
            running = true;
            lock.unlock();
            xtimerTick();
            lock.lock();
            running = false;
            workChanged.notify_all();
            continue;
        }

        const double slice = timerRunning ? juce::jlimit (1.0, (double) xLuaDriverIdleSliceMs, nextTickMs - now)
                                          : (double) xLuaDriverIdleSliceMs;
        workChanged.wait_for (lock, std::chrono::microseconds ((juce::int64) (slice * 1000.0)));
    }

    lock.unlock();
    C_running = nullptr;
}

//==============================================================================
void XLuaDeviceDriverProcessor::xstart()
{
    const juce::ScopedLock sl (processorLock);

    // A stop's wake-up that no sleep took must not cut the next sleep short.
    wait (0);

    {
        const juce::ScopedLock cl (consoleLock);
        console.clear();
    }

    XConsoleLog (C_startBanner);
    XConsoleLog (" Lua Processor ID : " + juce::String (processorID.load()) + "\n");

    replyCallback = false;
    timerRunning = false;
    cpuOverruns = 0;
    lastFailure.clear();
    urlBackgroundReplies.clear();
    sandbox.reset();

    const auto script = xchosenScript();

    if (! XLuaDriverTrust::XisAllowed (script))
    {
        awaitingApproval = true;
        XConsoleLog (xLuaDriverNotAllowed);
        xlogError ("script not allowed to run yet, asking the user");
        XLuaDeviceDriverManager::xaskToAllowScript (*this);
        return;
    }

    awaitingApproval = false;
    sandbox = std::make_unique<XLuaSandbox> (XLuaSandbox::XLibraries::driver, limits.memoryBytes,
                                             static_cast<XLuaSandbox::XBudget*> (this), C_hookPeriod);
    auto* state = sandbox->XgetState();

    bool registered = false;

    if (state != nullptr)
    {
        lua_pushcfunction (state, &xLuaDriverRegisterHostFunctions);
        registered = lua_pcall (state, 0, 0, 0) == LUA_OK;
        lua_settop (state, 0);
    }

    if (! registered)
    {
        XConsoleLog (juce::String (C_loadErrorHead) + xLuaDriverNoState + "\n");
        xlogError ("no Lua state for the driver");
        sandbox.reset();
        return;
    }

    const char* text = script.toRawUTF8();
    const auto length = std::strlen (text);

    // Lua's messages then say "<driver>:12: ..." rather than quoting the script's first line.
    const auto chunkName = "=" + (driverName.isNotEmpty() ? driverName : juce::String ("Lua driver")).toStdString();

    if (sandbox->XloadText (text, length, chunkName.c_str()) != LUA_OK)
    {
        xcallFailed (C_loadErrorHead, nullptr);
        return;
    }

    sandbox->XresetHook();
    cpuMeter.XrestartAt (callbackStartCPU);
    cpuLimitHit = false;

    if (lua_pcall (state, 0, 0, 0) != LUA_OK)
    {
        xcallFailed (C_runErrorHead, nullptr);
        return;
    }

    // The device parameters by the names of the definition's descriptions;
    // kinds the script has no use for get no entry.
    std::vector<XCall::XEntry> table;
    const auto& attributes = deviceParameters.deviceAttributes;

    for (int i = 0; i < attributes.count; ++i)
    {
        XCall::XEntry entry;
        entry.key = i < parameterNames.size() ? parameterNames[i].toStdString() : std::string();
        const auto* location = attributes.locationList[i];
        const auto size = (size_t) attributes.lengthList[i];

        switch (attributes.typeList[i])
        {
            case XGENERIC_ATTR_BINARY:
            case XGENERIC_ATTR_TEXT:
                entry.bytes.assign (reinterpret_cast<const char*> (location), size);
                entry.value.kind = XCall::XValue::Kind::bytes;
                break;

            case XGENERIC_ATTR_DOUBLE:
            {
                double value = 0.0;

                if (size == sizeof (value))
                    std::memcpy (&value, location, sizeof (value));

                entry.value.kind = XCall::XValue::Kind::number;
                entry.value.number = value;
                break;
            }

            case XGENERIC_ATTR_BOOL:
                entry.value.kind = XCall::XValue::Kind::boolean;
                entry.value.boolean = size > 0 && location[0] != 0;
                break;

            default:
                continue;
        }

        table.push_back (std::move (entry));
    }

    // The bytes are pointed at only once the table stands still.
    for (auto& entry : table)
    {
        entry.value.data = entry.bytes.data();
        entry.value.size = entry.bytes.size();
    }

    const auto address = deviceAddress.toStdString();
    XCall call;
    call.name = "LuaDriverInitialization";
    call.integer (processorID.load());
    call.text (address);
    call.table = &table;

    if (! xcall (call, nullptr, C_initErrorHead))
        return;

    // Appended without telling the listeners: they see it with the next write.
    const juce::ScopedLock cl (consoleLock);
    console << C_startComplete;
}

//==============================================================================
bool XLuaDeviceDriverProcessor::xcall (XCall& call, const char* unknownError, const char* head)
{
    auto* state = sandbox->XgetState();
    sandbox->XresetHook();
    cpuMeter.XrestartAt (callbackStartCPU);
    cpuLimitHit = false;

    lua_pushcfunction (state, &xLuaDriverCallGlobal);
    lua_pushlightuserdata (state, &call);

    if (lua_pcall (state, 1, 0, 0) == LUA_OK)
    {
        lua_settop (state, 0);
        cpuOverruns = 0;
        return true;
    }

    xcallFailed (head, unknownError);
    return false;
}

void XLuaDeviceDriverProcessor::xcallFailed (const char* head, const char* unknownError)
{
    auto* state = sandbox->XgetState();
    juce::String errorText;
    const bool isText = XLuaSandbox::XpopErrorText (state, errorText);
    lua_settop (state, 0);

    // A stop cuts the running code short; that is no fault of the script.
    if (stopRequested)
        return;

    juce::String entry;

    if (head != nullptr)
        entry << head << (isText ? errorText + "\n" : juce::String());
    else
        entry = isText ? errorText + "\n" : juce::String (unknownError);

    // A callback that fails alike every time (a timer's every tick) is told
    // of once; a different failure, or a restart, is told again.
    if (entry != lastFailure)
    {
        lastFailure = entry;
        XConsoleLog (entry);
        xlogError (entry.trimEnd());
    }

    if (! cpuLimitHit)
    {
        cpuOverruns = 0;
        return;
    }

    if (++cpuOverruns >= xLuaDriverHaltOverruns)
        xhalt();
}

void XLuaDeviceDriverProcessor::xhalt()
{
    halted = true;
    XConsoleLog (xLuaDriverHaltText);
    xlogError (juce::String (xLuaDriverHaltText).trimEnd());
    xcleanupAllServersAndClients();
    timerRunning = false;

    // The callers are done with the state: nothing runs in it any more.
    sandbox.reset();
}

const char* XLuaDeviceDriverProcessor::XcheckBudget (long long)
{
    if (stopRequested)
        return "Lua driver stopped";

    const double used = cpuMeter.XgetMilliseconds() - callbackStartCPU;

    if (used <= (double) limits.cpuMs)
        return nullptr;

    cpuLimitHit = true;
    std::snprintf (budgetText, sizeof (budgetText), "callback ran longer than its CPU time limit of %d ms", limits.cpuMs);
    return budgetText;
}

void XLuaDeviceDriverProcessor::xlogError (const juce::String& text) const
{
    XLogger::Xlog (XLOG_ERROR, "XLuaDeviceDriverProcessor->Lua driver for " + deviceAddress + ": " + text);
}

//==============================================================================
void XLuaDeviceDriverProcessor::xstartTimer (int interval)
{
    timerInterval = interval;
    timerRunning = true;
    nextTickMs = xLuaDriverNowMs() + interval;
}

void XLuaDeviceDriverProcessor::xstopTimer()
{
    timerInterval = 0;
    timerRunning = false;
}

void XLuaDeviceDriverProcessor::xtimerTick()
{
    const juce::ScopedLock sl (processorLock);

    if (sandbox == nullptr || halted)
    {
        timerRunning = false;
        return;
    }

    XCall call;
    call.name = "LuaTimerCallback";
    xcall (call, "Unknown Error when trying to call LuaTimerHandler\n");

    // The next tick comes one whole interval after this one returned; an
    // interval the callback set applies at once.
    if (timerInterval > 0 && ! halted)
    {
        timerRunning = true;
        nextTickMs = xLuaDriverNowMs() + timerInterval;
    }
    else
    {
        timerRunning = false;
    }
}

void XLuaDeviceDriverProcessor::xsleep (int milliseconds)
{
    if (milliseconds > 0 && ! threadShouldExit())
        wait (milliseconds);
}

//==============================================================================
void XLuaDeviceDriverProcessor::XConsoleLog (const juce::String& text)
{
    juce::String whole;

    // One entry adds at most what one trim takes away, so the console never
    // holds more than C_consoleLimit characters after a write.
    const int length = text.length();
    const auto entry = length <= C_consoleEntryLimit
                     ? text
                     : text.substring (0, C_consoleEntryLimit - xLuaDriverCutRoom) + " ... ["
                           + juce::String (length - (C_consoleEntryLimit - xLuaDriverCutRoom)) + " more characters]\n";

    {
        const juce::ScopedLock cl (consoleLock);
        console << entry;

        if (console.length() > C_consoleLimit)
            console = console.substring (C_consoleDrop);

        whole = console;
    }

    xtellListeners ([&whole] (XLuaDeviceDriverListener& l) { l.XLuaDeviceDriverConsoleLogUpdated (whole); });
}

void XLuaDeviceDriverProcessor::XclearConsoleLog()
{
    {
        const juce::ScopedLock cl (consoleLock);
        console.clear();
    }

    juce::String empty;
    xtellListeners ([&empty] (XLuaDeviceDriverListener& l) { l.XLuaDeviceDriverConsoleLogUpdated (empty); });
}

juce::String XLuaDeviceDriverProcessor::XgetConsoleText() const
{
    const juce::ScopedLock cl (consoleLock);
    return console;
}

void XLuaDeviceDriverProcessor::XaddDataUpdatedListener (XLuaDeviceDriverListener* listener)
{
    listeners.Xadd (listener);
}

void XLuaDeviceDriverProcessor::XremoveDataUpdatedListener (XLuaDeviceDriverListener* listener)
{
    listeners.Xremove (listener);
}

//==============================================================================
void XLuaDeviceDriverProcessor::xopenSource (XSource source, int id, void* object)
{
    const std::lock_guard<std::mutex> lock (queueMutex);
    openSources[{ (int) source, id }] = object;
}

void XLuaDeviceDriverProcessor::xcloseSource (XSource source, int id)
{
    {
        const std::lock_guard<std::mutex> lock (queueMutex);
        openSources.erase ({ (int) source, id });

        for (auto i = queue.begin(); i != queue.end();)
            i = (i->source == source && i->sourceId == id) ? queue.erase (i) : i + 1;
    }

    roomAvailable.notify_all();
    workChanged.notify_all();
}

void* XLuaDeviceDriverProcessor::xfindSource (XSource source, int id) const
{
    const auto found = openSources.find ({ (int) source, id });
    return found != openSources.end() ? found->second : nullptr;
}

bool XLuaDeviceDriverProcessor::xpost (XEvent&& event, bool mayWait)
{
    std::unique_lock<std::mutex> lock (queueMutex);

    auto accepted = [this, &event]
    {
        return ! stopping && (event.source == XSource::none || xfindSource (event.source, event.sourceId) != nullptr);
    };

    if (! accepted())
        return false;

    // A busy driver slows its senders down; a sender that is asked to stop,
    // or whose source closes, gives up.
    while (mayWait && (int) queue.size() >= C_queueLimit)
    {
        if (juce::Thread::currentThreadShouldExit())
            return false;

        roomAvailable.wait_for (lock, std::chrono::milliseconds (xLuaDriverRoomSliceMs));

        if (! accepted())
            return false;
    }

    queue.push_back (std::move (event));
    lock.unlock();
    workChanged.notify_all();
    return true;
}

bool XLuaDeviceDriverProcessor::xbeginBlocking (std::function<void()> cancel)
{
    const std::lock_guard<std::mutex> lock (queueMutex);

    if (stopping)
        return false;

    cancelBlocking = std::move (cancel);
    return true;
}

void XLuaDeviceDriverProcessor::xendBlocking()
{
    std::unique_lock<std::mutex> lock (queueMutex);

    // A stop may be cancelling the operation right now, through the object it
    // ran on: that object must outlive the cancel.
    workChanged.wait (lock, [this] { return ! cancelInProgress; });
    cancelBlocking = nullptr;
}

void XLuaDeviceDriverProcessor::xtellListeners (const std::function<void (XLuaDeviceDriverListener&)>& call)
{
    // An abandoned driver's thread tells nobody any more: its listeners may
    // be gone by the time it gets on.
    listeners.XcallEach ([this, &call] (XLuaDeviceDriverListener& l)
    {
        if (! abandoned)
            call (l);
    });
}

juce::String XLuaDeviceDriverProcessor::xchosenScript() const
{
    const juce::ScopedLock sl (processorLock);
    return scriptOverride.isNotEmpty() ? scriptOverride : definitionScript;
}

//==============================================================================
namespace
{
    /** The TCP and UDP servers of a driver end alike. */
    template <typename Server>
    void xLuaDriverEndServer (Server* server, XLuaNetworkListener* driver)
    {
        server->XremoveLuaListener (driver);
        server->XstopServer();
        server->stopThread (xLuaDriverServerStopLimitMs);
        delete server;
    }

    /** So do the URL and HTTP clients: a request in progress is cancelled,
        which their threads see within one wait slice. */
    template <typename Client>
    void xLuaDriverEndWebClient (Client* client, XURLConnectionListener* driver)
    {
        client->XremoveListener (driver);
        client->XcancelAllRequests();
        delete client;
    }
}

void XLuaDeviceDriverProcessor::xend (XTCPLuaServer* server)             { xLuaDriverEndServer (server, this); }
void XLuaDeviceDriverProcessor::xend (XUDPLuaServer* server)             { xLuaDriverEndServer (server, this); }
void XLuaDeviceDriverProcessor::xend (XURLClientConnection* client)
{
    urlBackgroundReplies.erase (client->XgetConnectionID());
    xLuaDriverEndWebClient (client, this);
}

void XLuaDeviceDriverProcessor::xend (XURLCurlClientConnection* client)  { xLuaDriverEndWebClient (client, this); }

void XLuaDeviceDriverProcessor::xend (XTCPLuaClient* client)
{
    client->XstopClient();
    client->XremoveListener (this);
    delete client;
}

void XLuaDeviceDriverProcessor::xcleanupAllServersAndClients()
{
    // Each object leaves the sources before it stops, so nothing of a
    // closing object is queued any more.
    xcloseAll (tcpServers, tcpServerIDs, XSource::tcpServer);
    xcloseAll (tcpClients, tcpClientIDs, XSource::tcpClient);
    xcloseAll (udpServers, udpServerIDs, XSource::udpServer);

    if (udpClient != nullptr)
    {
        udpClient->XstopClient();
        udpClient.reset();
    }

    xcloseAll (urlClients, urlClientIDs, XSource::urlClient);
    xcloseAll (httpClients, httpClientIDs, XSource::httpClient);
}
