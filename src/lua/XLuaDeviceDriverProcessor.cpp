/*
 * Runs a device's Lua script on a thread of its own and turns what sockets, web clients, the user
 * interface and the timer report into calls of the script's global functions. Reports from other
 * threads are posted to the queue; run takes the work off it, and xstart, xdispatch and xtimerTick
 * enter Lua with processorLock held. Callbacks go through xcall, which reports their outcome to
 * the CPU budget and passes failures to xcallFailed, where the driver may be halted. A stop has a
 * fixed order: signal, wait for the thread to end, then close sockets and clients.
 */
#include "XLuaDeviceDriverProcessor.h"

#include "XLuaDeviceDriverManager.h"
#include "XLuaDriverTrust.h"

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>
#include <network/http/XURLClientConnection.h>

#include <lua.hpp>

#include <cstring>
#include <string>
#include <vector>

// One pointer per thread. run sets it on the driver's thread and clears it when the loop ends, so
// it is null on a thread that runs no driver.
thread_local XLuaDeviceDriverProcessor* XLuaDeviceDriverProcessor::C_running = nullptr;

const char* const XLuaDeviceDriverProcessor::C_startBanner  = "-------------------- Start of Lua Driver ---------------------\n";
const char* const XLuaDeviceDriverProcessor::C_startComplete = "------ Lua Driver Initialization Complete Successfully -------\n";
// The three heads go in front of Lua's own message in xcallFailed. Each ends in a newline so that
// the message starts on its own line.
const char* const XLuaDeviceDriverProcessor::C_loadErrorHead = "*** Error *** error detected trying to load Lua Script\n";
const char* const XLuaDeviceDriverProcessor::C_runErrorHead  = "*** Error *** error detected when trying initialization script by pcall\n";
const char* const XLuaDeviceDriverProcessor::C_initErrorHead = "*** Error *** error detected when trying to call LuaDriverInitialization\n";

namespace
{
    constexpr const char* xLuaDriverNotAllowed =
        "*** Error *** This Lua driver script has not been allowed to run on this computer; waiting for the user\n";
    // Has no head and no newline because xstart puts it between C_loadErrorHead and a newline.
    constexpr const char* xLuaDriverNoState = "not enough memory";
    constexpr const char* xLuaDriverCannotRestart =
        "*** Error *** The Lua driver's thread did not end when it was stopped; the driver cannot start again until it does\n";
    constexpr const char* xLuaDriverHaltText =
        "*** Error *** Lua driver halted: three callbacks in a row ran longer than their CPU time limit\n";

    // The clock for timer.Xstart and timer.XafterTick. Both must be given times from the same
    // counter, which is not the time of day.
    double xLuaDriverNowMs()
    {
        return juce::Time::getMillisecondCounterHiRes();
    }

    // Leaves exactly one value on the stack for each kind; the argument count and the table
    // filling in xLuaDriverCallGlobal depend on that.
    void xLuaDriverPushValue (lua_State* state, const XLuaDriverCall::XValue& value)
    {
        using Kind = XLuaDriverCall::XValue::Kind;

        switch (value.kind)
        {
            case Kind::number:   lua_pushnumber (state, (lua_Number) value.number); break;
            case Kind::integer:  lua_pushinteger (state, (lua_Integer) value.integer); break;
            case Kind::boolean:  lua_pushboolean (state, value.boolean ? 1 : 0); break;
            // Lua copies the bytes by their length, so zero bytes survive and the source need only
            // stay valid during this call.
            case Kind::bytes:    lua_pushlstring (state, static_cast<const char*> (value.data), value.size); break;
        }
    }

    /** Argument: the XLuaDriverCall. Pushes the global and its arguments and
        calls it; errors leave by a long jump to the caller's protected call,
        so nothing here has a destructor. */
    int xLuaDriverCallGlobal (lua_State* state)
    {
        // The pointer is read before the next line empties the stack. The call object itself
        // belongs to the C++ caller and outlives the protected call.
        const auto& call = *static_cast<const XLuaDriverCall*> (lua_touserdata (state, 1));
        lua_settop (state, 0);
        // A global the script does not define comes back as nil. Calling it below raises a Lua
        // error, which ends up in xcallFailed like any other.
        lua_getglobal (state, call.name);

        for (const auto& argument : call.arguments)
            xLuaDriverPushValue (state, argument);

        // Must match the number of values pushed. LuaDriverInitialization has two arguments, the
        // ID and the address, and the table raises the count to 3.
        int count = (int) call.arguments.size();

        if (call.table != nullptr)
        {
            lua_createtable (state, 0, (int) call.table->size());

            for (const auto& entry : *call.table)
            {
                lua_pushlstring (state, entry.key.data(), entry.key.size());
                xLuaDriverPushValue (state, entry.value);
                // With key and value on top, the table sits at -3. The call pops both and leaves
                // the table on top for the next entry; if a key occurs twice, the later value
                // stays.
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
        // Each registration may allocate and so raise a Lua error, which is why xstart runs this
        // function through lua_pcall instead of calling it directly.
        for (const auto& function : XLuaDeviceDriverManager::XgetHostFunctions())
            lua_register (state, function.name, function.function);

        return 0;
    }
}

//==============================================================================
XLuaDeviceDriverProcessor::XLuaDeviceDriverProcessor (const juce::String& address,
                                                      const XLuaDeviceDriverDefinition& definition,
                                                      const XDeviceGenericParameterID* parameters,
                                                      const XLuaDriverLimits& driverLimits, XLuaDriverResources& resources)
    : juce::Thread ("LuaDriverProcessor"),
      deviceAddress (address),
      definitionID (definition.XgetDefinitionID()),
      driverName (definition.XgetName()),
      definitionScript (definition.XgetScript()),
      parameterNames ([&definition]
      {
          // The names are kept in the order of the definition, because xparameterTable matches
          // them to the device's attributes by position.
          juce::StringArray names;

          for (const auto& parameter : definition.XgetDeviceParameters())
              names.add (parameter.name);

          return names;
      }()),
      limits (driverLimits),
      share (XLuaDriverResources::XShareOf(), resources),
      sockets (queue, *this, share, [this] (const juce::String& text) { XConsoleLog (text); }),
      webClients (queue, *this, limits, share, [this] (const juce::String& text) { XConsoleLog (text); }),
      budget (limits.cpuMs, [this] { return queue.XisStopRequested(); })
{
    if (parameters != nullptr)
        deviceParameters.XcopyFromDeviceIDObject (const_cast<XDeviceGenericParameterID*> (parameters));
}

// The stop is tried with its default timeout first. If that runs out, -1 makes JUCE wait without
// limit, so destruction goes on only after the thread has ended.
XLuaDeviceDriverProcessor::~XLuaDeviceDriverProcessor()
{
    // The manager deletes a driver only once its thread has ended; anyone else
    // must not free what a running thread still uses.
    if (! XstopProcessor())
        waitForThreadToExit (-1);

    const juce::ScopedLock sl (processorLock);
    // The sandbox was built with a pointer to budget and with the memory pool of share, so it is
    // released here while both members still exist.
    sandbox.reset();
}

//==============================================================================
void XLuaDeviceDriverProcessor::XstartProcessor (int id)
{
    // Stored before the start is requested, since xstart prints this ID and passes it to the
    // script.
    processorID = id;
    // The request goes in before the thread is started, so a new thread finds it waiting. A thread
    // that already runs takes it from the queue and is not started again.
    queue.XrequestStart();

    if (! isThreadRunning())
        startThread();
}

// Stops the driver, puts the script in place and starts it under the same ID. An empty script
// clears the override, so xchosenScript goes back to the definition's script. False means the old
// thread is still running and nothing was changed.
bool XLuaDeviceDriverProcessor::XrestartProcessor (const juce::String& script)
{
    if (! XstopProcessor())
    {
        XConsoleLog (xLuaDriverCannotRestart);
        return false;
    }

    // A script passed in here is recorded as allowed before the start; otherwise xstart would
    // refuse it and ask the user. An empty argument records nothing, so the definition's script
    // still faces that check.
    if (script.isNotEmpty())
        XLuaDriverTrust::XallowScript (script);

    {
        // xstart does not touch halted, so it has to be cleared here, or run would go on dropping
        // events after the restart. The block ends the lock before the start is requested.
        const juce::ScopedLock sl (processorLock);
        scriptOverride = script;
        halted = false;
    }

    XstartProcessor (processorID.load());
    return true;
}

void XLuaDeviceDriverProcessor::xsignalStop()
{
    // The queue is told first: when the interrupted Lua code then fails, xcallFailed sees the stop
    // request and does not report the failure as the script's.
    queue.XrequestStop();
    // Set before notify, so that a sleep the script begins after the wake-up finds the flag in
    // XsleepFor and does not wait.
    signalThreadShouldExit();
    notify();   // wakes an XSleep
    XLuaWatchdog::XlookNow();   // interrupts the Lua code running, whatever it runs
}

// Returns false if the thread is still running after the timeout. Sockets, clients and timer are
// then left as they are, because that thread may still be using them.
bool XLuaDeviceDriverProcessor::XstopProcessor (int timeoutMs)
{
    jassert (getCurrentThreadId() != getThreadId());   // the driver cannot wait for itself

    xsignalStop();

    if (! xwaitForThread (timeoutMs))
        return false;

    // Reached only after the thread has ended. Closing is begun for sockets and web clients alike
    // before xfinishStop closes either group for good.
    xbeginClosing();
    xfinishStop();
    return true;
}

bool XLuaDeviceDriverProcessor::xwaitForThread (int timeoutMs)
{
    // Every wait of the thread is cut short by the stop and the Lua code fails
    // at its next budget check, so the thread ends by itself; one that does
    // not is stuck outside the driver (a listener that never returns), and
    // its caller is not made to wait with it.
    if (waitForThreadToExit (timeoutMs))
        return true;

    xlogError ("the driver's thread did not end within " + juce::String (timeoutMs) + " ms of the stop");
    return false;
}

void XLuaDeviceDriverProcessor::xbeginClosing()
{
    const juce::ScopedLock sl (processorLock);
    sockets.XbeginCloseAll();
    webClients.XbeginCloseAll();
}

void XLuaDeviceDriverProcessor::xfinishStop()
{
    const juce::ScopedLock sl (processorLock);
    xcleanupAllServersAndClients();
    timer.Xpause();
}

bool XLuaDeviceDriverProcessor::XwaitUntilIdle (int timeoutMs) const
{
    return queue.XwaitUntilIdle (timeoutMs);
}

//==============================================================================
void XLuaDeviceDriverProcessor::run()
{
    XThreadName::XnameCurrentThread();
    // Host functions called by the script run on this thread too, so during the loop they see this
    // driver here.
    C_running = this;
    XLuaDriverEventQueue::XWork work;
    XLuaDriverEvent event;

    // The timer is passed in so that the wait can also end with a tick. A false result ends the
    // loop, and with it the thread.
    while (queue.XwaitForWork (timer, work, event))
    {
        switch (work)
        {
            case XLuaDriverEventQueue::XWork::start:
                xstart();
                break;

            case XLuaDriverEventQueue::XWork::event:
            {
                // Taken here because xdispatch does not lock; xstart and xtimerTick do so
                // themselves. Without a sandbox, as after a refused script, or once halted, the
                // event is dropped but still counts as work done.
                const juce::ScopedLock sl (processorLock);

                if (sandbox != nullptr && ! halted)
                    xdispatch (event);

                break;
            }

            case XLuaDriverEventQueue::XWork::timerTick:
                xtimerTick();
                break;
        }

        // Frees the event's bytes and JSON value before the work is reported done, so a large
        // message is not kept during the next wait.
        event = {};
        queue.XworkDone();
    }

    C_running = nullptr;
}

//==============================================================================
void XLuaDeviceDriverProcessor::xstart()
{
    // Held for the whole start, including the script's own code. JUCE's critical section can be
    // entered again by the same thread, so xchosenScript can lock it once more below.
    const juce::ScopedLock sl (processorLock);

    // A stop's wake-up that no sleep took must not cut the next sleep short.
    wait (0);

    console.Xclear();
    XConsoleLog (C_startBanner);
    XConsoleLog (" Lua Processor ID : " + juce::String (processorID.load()) + "\n");

    // From here to the sandbox reset, what the last run left is cleared. The old state goes before
    // the script is checked, so a refused script leaves no sandbox and run drops the events that
    // arrive meanwhile.
    timer.Xpause();
    budget.XresetOverruns();
    lastFailure.clear();
    webClients.XforgetReplies();
    sandbox.reset();

    const auto script = xchosenScript();

    if (! XLuaDriverTrust::XisAllowed (script))
    {
        // The thread does not end here. It returns to the queue without a Lua state and waits for
        // another start.
        awaitingApproval = true;
        XConsoleLog (xLuaDriverNotAllowed);
        xlogError ("script not allowed to run yet, asking the user");
        XLuaDeviceDriverManager::xaskToAllowScript (*this);
        return;
    }

    awaitingApproval = false;
    sandbox = std::make_unique<XLuaSandbox> (XLuaSandbox::XLibraries::driver, limits.memoryBytes, &budget, C_hookPeriod,
                                             share.XgetMemoryPool());
    auto* state = sandbox->XgetState();

    // Stays false both when there is no state and when registering fails, so the two cases share
    // one exit, which drops the sandbox again.
    bool registered = false;

    if (state != nullptr)
    {
        lua_pushcfunction (state, &xLuaDriverRegisterHostFunctions);
        // An error raised outside a protected call would make Lua end the program; here running
        // out of memory only gives a status.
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

    // Points into the storage of script, which therefore has to live until the load is done. The
    // length counts bytes, not characters: an é in UTF-8 adds 2.
    const char* text = script.toRawUTF8();
    const auto length = std::strlen (text);

    // Lua's messages then say "<driver>:12: ..." rather than quoting the script's first line.
    const auto chunkName = "=" + (driverName.isNotEmpty() ? driverName : juce::String ("Lua driver")).toStdString();

    // The load is a call of its own: a chunk can take the parser as long as
    // a loop takes the virtual machine.
    sandbox->XbeginCall();
    const int loaded = sandbox->XloadText (text, length, chunkName.c_str());
    sandbox->XendCall();

    if (loaded != LUA_OK)
    {
        // With a head given, xcallFailed does not use the text for unknown errors, so null is
        // enough here.
        xcallFailed (C_loadErrorHead, nullptr);
        return;
    }

    // Runs the top level of the script, which defines its global functions.
    // LuaDriverInitialization can be found only after this, so the step must come before the call
    // below. It gets a CPU budget of its own, apart from the load.
    sandbox->XbeginCall();
    const int ran = lua_pcall (state, 0, 0, 0);
    sandbox->XendCall();

    if (ran != LUA_OK)
    {
        xcallFailed (C_runErrorHead, nullptr);
        return;
    }

    // table and address are locals because the call refers to them by pointer; both must stay in
    // place until xcall has returned.
    const auto table = xparameterTable();
    const auto address = deviceAddress.toStdString();
    XCall call;
    call.name = "LuaDriverInitialization";
    call.integer (processorID.load());
    call.text (address);
    call.table = &table;

    // On failure xcallFailed has already written to the console, and the completion line is left
    // out.
    if (! xcall (call, nullptr, C_initErrorHead))
        return;

    // Appended without telling the listeners: they see it with the next write.
    console.XappendQuietly (C_startComplete);
}

std::vector<XLuaDriverCall::XEntry> XLuaDeviceDriverProcessor::xparameterTable() const
{
    // The device parameters by the names of the definition's descriptions;
    // kinds the script has no use for get no entry.
    std::vector<XCall::XEntry> table;
    const auto& attributes = deviceParameters.deviceAttributes;

    for (int i = 0; i < attributes.count; ++i)
    {
        XCall::XEntry entry;
        // Names and attributes are matched by index. With two names and three attributes, the
        // third gets an empty key.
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
                // Copied with memcpy because the location is a byte pointer that need not be
                // aligned for a double. An attribute of another length gives 0.0.
                double value = 0.0;

                if (size == sizeof (value))
                    std::memcpy (&value, location, sizeof (value));

                entry.value.kind = XCall::XValue::Kind::number;
                entry.value.number = value;
                break;
            }

            case XGENERIC_ATTR_BOOL:
                entry.value.kind = XCall::XValue::Kind::boolean;
                // The first byte decides, and any value but zero is true; an attribute without
                // bytes is false.
                entry.value.boolean = size > 0 && location[0] != 0;
                break;

            default:
                // Continues the for loop, not the switch, so the push_back below is skipped for
                // this attribute.
                continue;
        }

        table.push_back (std::move (entry));
    }

    // The bytes are pointed at only once the table stands still.
    for (auto& entry : table)
    {
        // A short std::string keeps its characters inside itself, so moving an entry into the
        // vector, or growing the vector, changes what data() returns. Pointers taken in the first
        // loop could be left dangling.
        entry.value.data = entry.bytes.data();
        entry.value.size = entry.bytes.size();
    }

    // Returning moves or elides the vector, which keeps its elements where they are, so the
    // pointers just set stay valid for the caller.
    return table;
}

//==============================================================================
bool XLuaDeviceDriverProcessor::xcall (XCall& call, const char* unknownError, const char* head)
{
    // Needs a sandbox and the lock, which the callers see to. Time counts between XbeginCall and
    // XendCall, which also covers pushing the arguments.
    auto* state = sandbox->XgetState();
    sandbox->XbeginCall();
    // Only the function and a bare pointer are pushed here. The arguments are pushed inside the
    // protected call, where a failed allocation becomes a status.
    lua_pushcfunction (state, &xLuaDriverCallGlobal);
    lua_pushlightuserdata (state, &call);
    const int status = lua_pcall (state, 1, 0, 0);
    sandbox->XendCall();

    if (status == LUA_OK)
    {
        lua_settop (state, 0);
        // Successful calls are reported as well: the halt depends on overruns in a row, so the
        // budget has to hear of the calls in between.
        budget.XcallEnded (true);
        return true;
    }

    xcallFailed (head, unknownError);
    return false;
}

// Builds and reports the error text and lets the budget decide on a halt. The sandbox may be gone
// on return, since xhalt releases it, so callers must not use the Lua state afterwards.
void XLuaDeviceDriverProcessor::xcallFailed (const char* head, const char* unknownError)
{
    auto* state = sandbox->XgetState();
    juce::String errorText;
    // The message must be taken off the stack before the next line clears it. An error value need
    // not be text, hence the flag.
    const bool isText = XLuaSandbox::XpopErrorText (state, errorText);
    lua_settop (state, 0);

    // A stop cuts the running code short; that is no fault of the script.
    if (queue.XisStopRequested())
        return;

    // With a head, the entry is the head plus Lua's message, or the head alone if there was none.
    // Without a head, unknownError stands in for a missing message.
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

    // Asked even when the text was a repeat and not logged, so a callback that fails alike each
    // time still counts. It comes after the logging, which puts the failure before the halt text
    // on the console.
    if (budget.XcallEnded (false))
        xhalt();
}

void XLuaDeviceDriverProcessor::xhalt()
{
    // Stays set until XrestartProcessor clears it. The thread keeps running meanwhile and drops
    // events and ticks.
    halted = true;
    XConsoleLog (xLuaDriverHaltText);
    xlogError (juce::String (xLuaDriverHaltText).trimEnd());
    xcleanupAllServersAndClients();
    timer.Xpause();

    // The callers are done with the state: nothing runs in it any more.
    sandbox.reset();
}

void XLuaDeviceDriverProcessor::xlogError (const juce::String& text) const
{
    // The device address tells apart the entries of several drivers in the shared log.
    XLogger::Xlog (XLOG_ERROR, "XLuaDeviceDriverProcessor->Lua driver for " + deviceAddress + ": " + text);
}

//==============================================================================
void XLuaDeviceDriverProcessor::XstartLuaTimer (int interval)
{
    timer.Xstart (interval, xLuaDriverNowMs());
}

void XLuaDeviceDriverProcessor::XstopLuaTimer()
{
    timer.Xstop();
}

void XLuaDeviceDriverProcessor::xtimerTick()
{
    const juce::ScopedLock sl (processorLock);

    if (sandbox == nullptr || halted)
    {
        // Pausing keeps the thread from being woken by further ticks while there is no script to
        // call.
        timer.Xpause();
        return;
    }

    XCall call;
    call.name = "LuaTimerCallback";
    // The call may halt the driver, so halted is read again afterwards; a halted driver's timer
    // must not be set going for another tick.
    xcall (call, "Unknown Error when trying to call LuaTimerHandler\n");

    // An interval the callback set applies at once.
    timer.XafterTick (xLuaDriverNowMs(), ! halted);
}

void XLuaDeviceDriverProcessor::XsleepFor (int milliseconds)
{
    // The test for more than 0 matters because a negative timeout makes JUCE wait without limit.
    // The exit flag covers a stop that came before the sleep; one that comes during it ends the
    // wait by notify.
    if (milliseconds > 0 && ! threadShouldExit())
        wait (milliseconds);
}

//==============================================================================
void XLuaDeviceDriverProcessor::XConsoleLog (const juce::String& text)
{
    // Listeners get the whole console text as it stands after the append, not just the new part.
    auto whole = console.Xappend (text);
    XtellListeners ([&whole] (XLuaDeviceDriverListener& l) { l.XLuaDeviceDriverConsoleLogUpdated (whole); });
}

void XLuaDeviceDriverProcessor::XclearConsoleLog()
{
    console.Xclear();
    juce::String empty;
    XtellListeners ([&empty] (XLuaDeviceDriverListener& l) { l.XLuaDeviceDriverConsoleLogUpdated (empty); });
}

juce::String XLuaDeviceDriverProcessor::XgetConsoleText() const
{
    return console.XgetText();
}

void XLuaDeviceDriverProcessor::XaddDataUpdatedListener (XLuaDeviceDriverListener* listener)
{
    listeners.Xadd (listener);
}

void XLuaDeviceDriverProcessor::XremoveDataUpdatedListener (XLuaDeviceDriverListener* listener)
{
    listeners.Xremove (listener);
}

void XLuaDeviceDriverProcessor::XtellListeners (const std::function<void (XLuaDeviceDriverListener&)>& call)
{
    // An abandoned driver's thread tells nobody any more: its listeners may
    // be gone by the time it gets on.
    listeners.XcallEach ([this, &call] (XLuaDeviceDriverListener& l)
    {
        // Tested again for each listener, so a driver abandoned halfway through the round tells
        // none of the remaining ones.
        if (! abandoned)
            call (l);
    });
}

juce::String XLuaDeviceDriverProcessor::xchosenScript() const
{
    // An override set by XrestartProcessor wins; an empty one means the definition's script.
    const juce::ScopedLock sl (processorLock);
    return scriptOverride.isNotEmpty() ? scriptOverride : definitionScript;
}

//==============================================================================
// What the transports, the URL and HTTP clients and the DSP proxies report is
// queued here, on their threads, and becomes one protected call of the
// script's callback on the driver's own thread.

void XLuaDeviceDriverProcessor::XtcpLuaConnectionCreatedHandler (int serverId, int connectionId, XTCPProcessor*, int)
{
    // Only the two IDs go into the event, not the connection's pointer: by the time the driver's
    // thread takes the event, the connection may be gone.
    queue.Xpost (XLuaDriverEvent::Xmake (XLuaDriverEvent::Kind::connectionCreated, XLuaDriverSource::tcpServer,
                                         serverId, connectionId), false);
}

void XLuaDeviceDriverProcessor::XtcpLuaConnectionRemovedHandler (int serverId, int connectionId, XTCPProcessor*, int)
{
    // Comes from the network tick on the message thread: it never waits.
    queue.Xpost (XLuaDriverEvent::Xmake (XLuaDriverEvent::Kind::connectionClosed, XLuaDriverSource::tcpServer,
                                         serverId, connectionId), false);
}

void XLuaDeviceDriverProcessor::XtcpLuaMessageHandler (int serverId, int connectionId, juce::MemoryBlock& data,
                                                       unsigned int length)
{
    auto event = XLuaDriverEvent::Xmake (XLuaDriverEvent::Kind::tcpServerMessage, XLuaDriverSource::tcpServer,
                                         serverId, connectionId);
    // The event keeps its own copy, as it is read later on another thread. The smaller size wins:
    // a length of 10 with a block of 4 bytes takes 4.
    event.bytes.append (data.getData(), juce::jmin ((size_t) length, data.getSize()));
    queue.Xpost (std::move (event), true);
}

void XLuaDeviceDriverProcessor::XtcpLuaClientMessageHandler (int clientId, void* data, int length)
{
    auto event = XLuaDriverEvent::Xmake (XLuaDriverEvent::Kind::tcpClientMessage, XLuaDriverSource::tcpClient, clientId);

    // A length of -1 cast to size_t would be huge, so only positive lengths are copied. The event
    // is posted in any case, with no bytes if there was nothing to copy.
    if (data != nullptr && length > 0)
        event.bytes.append (data, (size_t) length);

    queue.Xpost (std::move (event), true);
}

void XLuaDeviceDriverProcessor::XudpLuaMessageHandler (int serverId, juce::MemoryBlock& data, unsigned int length)
{
    auto event = XLuaDriverEvent::Xmake (XLuaDriverEvent::Kind::udpMessage, XLuaDriverSource::udpServer, serverId);
    // The length is bounded by the block as for TCP messages. A datagram without content still
    // becomes an event.
    event.bytes.append (data.getData(), juce::jmin ((size_t) length, data.getSize()));
    queue.Xpost (std::move (event), true);
}

void XLuaDeviceDriverProcessor::XURLCompleted (int clientId, juce::String, bool, int statusCode, bool& jsonParsed,
                                               juce::String reply)
{
    auto event = XLuaDriverEvent::Xmake (XLuaDriverEvent::Kind::urlReply, XLuaDriverSource::urlClient, clientId);
    // Text, status and JSON flag are copied into the event, because the script's callback runs
    // after this method has returned to the client's thread.
    event.text = reply;
    event.number = statusCode;
    event.flag = jsonParsed;

    // The client's thread reports one reply at a time and sets its value just
    // before: the value of this very reply travels with it. The client cannot
    // go while its thread is in here.
    queue.XwithSource (XLuaDriverSource::urlClient, clientId, [&event] (void* object)
    {
        // Without an object the event's value stays void. The cast from void* is right only
        // because the lookup was made under urlClient.
        if (auto* client = static_cast<XURLClientConnection*> (object))
            event.value = client->XgetBackgroundJsonResult();
    });

    queue.Xpost (std::move (event), true);
}

void XLuaDeviceDriverProcessor::XHTTPAsyncMessageHandler (int clientId, int number, juce::String reply)
{
    // Unlike a URL reply, this one carries no JSON flag or value, so the client need not be looked
    // up.
    auto event = XLuaDriverEvent::Xmake (XLuaDriverEvent::Kind::httpReply, XLuaDriverSource::httpClient, clientId);
    event.text = reply;
    event.number = number;
    queue.Xpost (std::move (event), true);
}

void XLuaDeviceDriverProcessor::XUIUpdatedHandler (const juce::String& objectName, const juce::String& valueText)
{
    // No socket or client stands behind a UI change, so the source is none with ID 0.
    auto event = XLuaDriverEvent::Xmake (XLuaDriverEvent::Kind::uiUpdated, XLuaDriverSource::none, 0);
    event.text = objectName;
    event.secondText = valueText;
    queue.Xpost (std::move (event), true);
}

void XLuaDeviceDriverProcessor::xdispatch (XLuaDriverEvent& event)
{
    // XmakeCall fills these two strings and the call refers to them by pointer, so they must live
    // until xcall has returned.
    std::string text, secondText;
    auto call = event.XmakeCall (text, secondText);

    // Makes the reply's JSON value current before the script is entered, so that JSON lookups
    // inside the callback read this reply and not that of a blocking request.
    if (event.XisReply())
        webClients.XbeginReplyCallback (event.kind == XLuaDriverEvent::Kind::urlReply, event.sourceId, event.value);

    xcall (call, XLuaDriverEvent::XgetCallback (event.kind).unknownError);
    // Runs after a failed call too, since xcall reports errors by its result and does not throw.
    // It is also called for events that are no reply and began none.
    webClients.XendReplyCallback();
}

//==============================================================================
bool XLuaDeviceDriverProcessor::XUDPClientSendMessage (const juce::String& address, int port, int localPort,
                                                       const void* data, int size)
{
    // This method and the ones after it pass the request on to sockets or webClients, which write
    // their console messages through the function given to them in the constructor.
    return sockets.XUDPClientSendMessage (address, port, localPort, data, size);
}

bool XLuaDeviceDriverProcessor::XTCPServerReplyMessage (int serverId, int connectionId, const void* data, int size)
{
    return sockets.XTCPServerReplyMessage (serverId, connectionId, data, size);
}

int XLuaDeviceDriverProcessor::XTCPClientSetup (const juce::String& address, int port, int idlePeriod)
{
    return sockets.XTCPClientSetup (address, port, idlePeriod);
}

juce::String XLuaDeviceDriverProcessor::XURLSendRequest (int clientId, const juce::String& url, const juce::String& method,
                                                         const juce::String& headers, const juce::String& body,
                                                         int& status, bool& jsonFlag)
{
    // The false marks the general form, not a GET. The two texts name this function in the console
    // when the client is missing; status and jsonFlag are passed on by reference.
    return webClients.XsendURLRequest (clientId, false, url, method, headers, body, status, jsonFlag,
                                       "XLuaDeviceDriverProcessor::XURLSendRequest: Error cannot find client ID : ",
                                       "XLuaDeviceDriverProcessor::XURLSendRequest: Error detected null URL client object for client ID : ");
}

bool XLuaDeviceDriverProcessor::XURLSendBackgroundRequest (int clientId, const juce::String& url,
                                                           const juce::String& method, const juce::String& headers,
                                                           const juce::String& body)
{
    return webClients.XqueueURLRequest (clientId, url, method, headers, body);
}

juce::String XLuaDeviceDriverProcessor::XHTTPSendRequest (int clientId, const juce::String& url, const juce::String& method,
                                                          const juce::String& header, const juce::String& body, int& status)
{
    return webClients.XHTTPSendRequest (clientId, url, method, header, body, status);
}

bool XLuaDeviceDriverProcessor::XHTTPSendAsyncRequest (int clientId, const juce::String& url, const juce::String& method,
                                                       const juce::String& header, const juce::String& body)
{
    return webClients.XHTTPSendAsyncRequest (clientId, url, method, header, body);
}

void XLuaDeviceDriverProcessor::xcleanupAllServersAndClients()
{
    // Called with processorLock held, from the driver's thread on a halt and from the stopping
    // thread on a stop. A driver that halts and is then stopped comes here twice, so both calls
    // also have to cope with nothing being open.
    sockets.XcloseAll();
    webClients.XcloseAll();
}
