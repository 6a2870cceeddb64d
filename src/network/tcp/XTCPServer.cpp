#include "XTCPServer.h"
#include <network/pelmor/XTCPPelmorProcessor.h>
#include <network/ostrevin/XTCPOstrevinProcessor.h>
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>

#include <map>
#include <tuple>

namespace
{
    constexpr int C_listenAttempts = 3;
    constexpr int C_wakeUpConnectMs = 3000;

    template <typename ListenerType, typename Call>
    void callLastFirst (const juce::Array<ListenerType*>& list, Call&& call)
    {
        for (int i = list.size(); --i >= 0;)
            call (list.getUnchecked (i));
    }
}

//==============================================================================
XTCPServer::XTCPServer (int portNumber, XNetworkProtocol p, bool& ok, int listenRetryPauseMs)
    : juce::Thread ("TCP Server Thread :" + juce::String (portNumber)), port (portNumber), protocol (p)
{
    // Nothing else sees the server yet, so the retries run without the lock.
    const auto portText = juce::String (port);
    XLogger::Xlog (XLOG_ERROR, "XTCPServer->XTCPServer: In New XTCPServer before new Streaming Socket port : " + portText);
    listener = std::make_unique<juce::StreamingSocket>();
    XLogger::Xlog (XLOG_ERROR, "XTCPServer->XTCPServer: Trying to Listen on Port : " + portText);

    ok = false;

    for (int n = C_listenAttempts; n >= 1; --n)
    {
        if (listener->createListener (port))
        {
            XLogger::Xlog (XLOG_ERROR, "XTCPServer->XTCPServer: Port listen successful on Port : " + portText);
            ok = true;
            break;
        }

        XLogger::Xlog (XLOG_ERROR, "XTCPServer->XTCPServer: ****** Listen failed on Port : " + portText + "  retry count : " + juce::String (n));
        listener->close();
        juce::Thread::sleep (listenRetryPauseMs);
    }

    XLogger::Xlog (XLOG_ERROR, "XTCPServer->XTCPServer: Server setup completed on Port : " + portText
                                   + (ok ? "  SUCCESSFUL" : " *** FAILED ***"));
}

XTCPServer::~XTCPServer()
{
    // Owners stop the server and its thread first; this only guards against
    // one that did not.
    stopped = true;
    stopThread (XNetworkThreadCleanupManager::C_stopLimitMs);

    if (auto* timer = XNetworkTimerManager::XgetExistingInstance())
        timer->XremoveTimerListener (this);

    juce::Array<XTCPProcessor*> left;

    {
        const juce::ScopedLock sl (lock);
        left.swapWith (processors);
    }

    for (auto* processor : left)
    {
        processor->XstopProcessor();
        processor->stopThread (processorStopLimitMs);
        delete processor;
    }

    if (listener != nullptr)
        listener->close();
}

//==============================================================================
void XTCPServer::XaddServerListener (XServerListener* serverListener)
{
    const juce::ScopedLock sl (lock);

    if (serverListener != nullptr)
        listeners.addIfNotAlreadyThere (serverListener);
}

void XTCPServer::XremoveServerListener (XServerListener* serverListener)
{
    const juce::ScopedLock sl (lock);
    listeners.removeFirstMatchingValue (serverListener);
}

juce::Array<XServerListener*> XTCPServer::xgetListeners() const
{
    const juce::ScopedLock sl (lock);
    return listeners;
}

int XTCPServer::XgetProcessorCount() const
{
    const juce::ScopedLock sl (lock);
    return processors.size();
}

//==============================================================================
void XTCPServer::run()
{
    XThreadName::XnameCurrentThread();
    stopped = false;
    const auto portText = juce::String (port);
    XLogger::Xlog (XLOG_ERROR, "XTCPServer->run: starting TCP Server processing for port " + portText);

    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XaddTimerListener (this);

    bool announce = true;

    while (! threadShouldExit() && ! stopped)
    {
        try
        {
            if (announce)
            {
                XLogger::Xlog (XLOG_ERROR, "XTCPServer->run: waiting for new connection from port " + portText);
                announce = false;
            }

            // The accept waits in slices, so a stop request is seen soon.
            const int ready = listener->waitUntilReady (true, acceptSliceMs);

            if (ready < 0)
                wait (acceptSliceMs);

            if (ready != 1)
                continue;

            std::unique_ptr<juce::StreamingSocket> accepted (listener->waitForNextConnection());
            announce = true;
            XLogger::Xlog (XLOG_INFO, "XTCPServer->run: detected new connection from port " + portText);

            if (accepted == nullptr)
                continue;

            const juce::ScopedLock al (acceptLock);

            if (stopped)
                continue;

            // Refused before any thread is made for it.
            XResourceBudget::XHold hold;

            if (const auto refusal = xadmit (accepted->getHostName(), hold); refusal.isNotEmpty())
            {
                // Peers that connect as fast as they are refused get one line a second.
                refusals.Xlog ("XTCPServer->run: refused a connection on port " + portText + ": " + refusal);
                accepted->close();
                continue;
            }

            if (auto* processor = xcreateProcessor (accepted.release()))
            {
                processor->resourceHold = std::move (hold);
                processor->XstartProcessor();
            }
        }
        catch (...)
        {
            XLogger::Xlog (XLOG_ERROR, "XTCPServer->run: Exception detected! Skipping message...");
        }
    }

    if (auto* timer = XNetworkTimerManager::XgetExistingInstance())
        timer->XremoveTimerListener (this);

    XLogger::Xlog (XLOG_ERROR, "XTCPServer->run: Stopped TCP Server Thread on port " + portText);
}

juce::String XTCPServer::xadmit (const juce::String& address, XResourceBudget::XHold& hold)
{
    const int limit = processorLimit.load();
    const int perAddress = processorLimitPerAddress.load();

    if (limit <= 0 && perAddress <= 0 && ! admitConnection)
        return {};

    const juce::ScopedLock sl (lock);
    int serving = 0, ofAddress = 0;

    if (newcomerTakesPlace.load())
        xnoteArrival (address);

    // One whose peer has gone waits for the tick to be removed; it takes no room.
    for (auto* processor : processors)
    {
        if (! processor->XhasEnded())
        {
            ++serving;
            ofAddress += processor->XgetPeerAddress() == address ? 1 : 0;
        }
    }

    if (perAddress > 0 && ofAddress >= perAddress)
        return juce::String (perAddress) + " connections from " + address + " are served already";

    juce::String refusal;

    if (limit > 0 && serving >= limit)
        refusal = juce::String (limit) + " connections are served already";
    else if (admitConnection && ! (hold = admitConnection()).XisHeld())
        refusal = "no more connections may be held";
    else
        return {};

    auto* displaced = newcomerTakesPlace.load() ? xchooseDisplaced (ofAddress) : nullptr;

    if (displaced == nullptr)
        return refusal;

    // The newcomer takes the displaced one's place and what it held; the
    // displaced has ended for the count at once, and the tick removes it.
    const auto activity = displaced->XgetActivity();
    displacements.Xlog ("XTCPServer->run: closed the connection from " + displaced->XgetPeerAddress() + " on port "
                        + juce::String (port) + " (" + (activity.spoke ? "quiet for " : "silent for ")
                        + juce::String ((juce::int64) activity.quietMs) + " ms, held for "
                        + juce::String ((juce::int64) activity.heldMs) + " ms) for a new one from " + address
                        + " (" + refusal + ")");
    displaced->XstopProcessor();
    hold = std::move (displaced->resourceHold);
    return {};
}

XTCPProcessor* XTCPServer::xchooseDisplaced (int ofAddress) const
{
    std::map<juce::String, int> held;

    for (auto* processor : processors)
        if (! processor->XhasEnded())
            ++held[processor->XgetPeerAddress()];

    // What decides, in order; the larger goes first.
    struct XRank
    {
        bool quiet;             // neither came nor spoke within C_recentMessageMs
        int placesOfAddress;
        int arrivals;           // connections of its address lately
        juce::uint32 quietMs;

        bool operator> (const XRank& other) const
        {
            return std::tie (quiet, placesOfAddress, arrivals, quietMs)
                 > std::tie (other.quiet, other.placesOfAddress, other.arrivals, other.quietMs);
        }
    };

    const auto nowMs = juce::Time::getMillisecondCounter();
    XTCPProcessor* chosen = nullptr;
    XRank best {};

    for (auto* processor : processors)
    {
        if (processor->XhasEnded())
            continue;

        // Taking a place of an address that holds no more than the
        // newcomer's own would only move the place between equals: peers of
        // many addresses would take each other's places as fast as they
        // connect, and one address could gather places by taking them.
        const int places = held[processor->XgetPeerAddress()];

        if (places <= ofAddress)
            continue;

        // A connection is given as long to speak first as one that spoke is
        // counted as speaking. Of an address that connected more often
        // lately, a place goes before one of an address that came less: peers
        // that come and go, speaking as they come or not, take each other's
        // places, never that of a client that holds its connection and
        // speaks, nor that of one that has just come to speak.
        const auto activity = processor->XgetActivity();
        const XRank rank { activity.quietMs >= (juce::uint32) C_recentMessageMs, places,
                           xarrivalsOf (processor->XgetPeerAddress(), nowMs), activity.quietMs };

        // The processors are in the order they were accepted: of equals, the
        // first stays chosen.
        if (chosen == nullptr || rank > best)
        {
            chosen = processor;
            best = rank;
        }
    }

    return chosen;
}

int XTCPServer::xarrivalsOf (const juce::String& address, juce::uint32 nowMs) const
{
    const auto found = arrivals.find (address);

    if (found == arrivals.end())
        return 0;

    const auto& a = found->second;
    const auto age = nowMs - a.windowStartMs;
    return age >= 2u * C_arrivalWindowMs ? 0 : age >= (juce::uint32) C_arrivalWindowMs ? a.current : a.current + a.previous;
}

void XTCPServer::xnoteArrival (const juce::String& address)
{
    const auto nowMs = juce::Time::getMillisecondCounter();

    // Addresses that came long ago are forgotten first; should as many
    // addresses have come lately, the one that came least goes.
    if (arrivals.find (address) == arrivals.end() && arrivals.size() >= C_rememberedAddresses)
    {
        for (auto it = arrivals.begin(); it != arrivals.end();)
            it = xarrivalsOf (it->first, nowMs) == 0 ? arrivals.erase (it) : std::next (it);

        if (arrivals.size() >= C_rememberedAddresses)
        {
            auto least = arrivals.begin();

            for (auto it = arrivals.begin(); it != arrivals.end(); ++it)
                if (xarrivalsOf (it->first, nowMs) < xarrivalsOf (least->first, nowMs))
                    least = it;

            arrivals.erase (least);
        }
    }

    // Counted in windows of C_arrivalWindowMs: this one and the one before.
    auto& a = arrivals[address];
    const auto age = nowMs - a.windowStartMs;

    if (a.current + a.previous == 0 || age >= (juce::uint32) C_arrivalWindowMs)
    {
        a.previous = a.current + a.previous > 0 && age < 2u * C_arrivalWindowMs ? a.current : 0;
        a.current = 0;
        a.windowStartMs = nowMs;
    }

    ++a.current;
}

int XTCPServer::xeffectiveIdleLimit() const
{
    const int limit = processorIdleLimit.load();
    const int ceiling = processorIdleCeiling.load();

    if (ceiling <= 0)
        return limit;

    return limit > 0 ? juce::jmin (limit, ceiling) : ceiling;
}

XTCPProcessor* XTCPServer::xcreateProcessor (juce::StreamingSocket* socket)
{
    XTCPProcessor* processor = nullptr;

    // The application opens controller servers only; the Pelmor and Ostrevin
    // processors serve device-side servers of those protocols.
    if (protocol == XNETWORK_PROTOCOL_CONTROLLER)
    {
        auto* controller = new XTCPControllerProcessor (socket, this);
        controller->writeWaitMs = writeWaitMs;
        processor = controller;
    }
    else if (protocol == XNETWORK_PROTOCOL_PELMOR || protocol == XNETWORK_PROTOCOL_PELMOR_3RD_PARTY)
    {
        XTCPPelmorLineProcessor* pelmor = protocol == XNETWORK_PROTOCOL_PELMOR
            ? (XTCPPelmorLineProcessor*) new XTCPPelmorProcessor (socket, this)
            : (XTCPPelmorLineProcessor*) new XTCPPelmor3rdPartyControlProcessor (socket, this);
        pelmor->writeWaitMs = writeWaitMs;
        processor = pelmor;
    }
    else if (protocol == XNETWORK_PROTOCOL_OSTREVIN)
    {
        auto* ostrevin = new XTCPOstrevinProcessor (socket, this);
        ostrevin->writeWaitMs = writeWaitMs;
        processor = ostrevin;
    }
    else
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPServer->xcreateProcessor: No connection processor for protocol "
                                       + juce::String ((int) protocol) + " on port " + juce::String (port));
        delete socket;
        return nullptr;
    }

    {
        const juce::ScopedLock sl (lock);
        processors.add (processor);
    }

    callLastFirst (xgetListeners(), [&] (XServerListener* l) { l->XtcpConnectionCreatedHandler (processor, processor->XgetPort()); });
    return processor;
}

void XTCPServer::xremoveProcessor (XTCPProcessor* processor)
{
    if (processor == nullptr)
        return;

    XLogger::Xlog (XLOG_DEBUG, "XTCPServer->xremoveProcessor: Removing processor from TCP Server");

    {
        const juce::ScopedLock sl (lock);
        processors.removeAllInstancesOf (processor);
    }

    callLastFirst (xgetListeners(), [&] (XServerListener* l) { l->XtcpConnectionRemovedHandler (processor, processor->XgetPort()); });
    XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (processor);
}

//==============================================================================
void XTCPServer::XtimerCallback()
{
    juce::Array<XTCPProcessor*> finished;

    {
        // A tick that skipped a busy lock, or a connection listed but not yet
        // started, would count one second less of a silent connection's
        // silence: the tick waits for a connection being set up and for the
        // lock, both held only for moments, so that a silent connection goes
        // at its tick whatever the threads' timing.
        const juce::ScopedLock al (acceptLock);
        const juce::ScopedLock sl (lock);

        const int idleLimit = xeffectiveIdleLimit();

        for (auto* processor : processors)
        {
            // A processor whose peer has gone is removed even when idle
            // closing is off.
            if (idleLimit > 0 ? processor->XcheckAndCloseIdleProcessor (idleLimit, 1000)
                                       : processor->XhasEnded())
                finished.add (processor);
        }
    }

    for (auto* processor : finished)
        xremoveProcessor (processor);
}

void XTCPServer::XincomingTCPMessageHandler (int connectionId, juce::MemoryBlock& message, unsigned int length,
                                             juce::MemoryBlock& reply, unsigned int* replyLength, unsigned char* status)
{
    callLastFirst (xgetListeners(), [&] (XServerListener* l)
    {
        l->XtcpMessageHandler (connectionId, message, length, reply, replyLength, status);
    });
}

void XTCPServer::XincomingUDPMessageHandler (juce::MemoryBlock&, unsigned int, unsigned char*)
{
    XLogger::Xlog (XLOG_ERROR, "XTCPServer->XincomingUDPMessageHandler: Unexpected UDP message");
}

bool XTCPServer::XsendMessageToConnection (int connectionId, void* data, unsigned int length)
{
    XTCPProcessor* target = nullptr;

    {
        const juce::ScopedLock sl (lock);

        for (auto* processor : processors)
        {
            if (processor->XgetConnectionID() == connectionId)
            {
                target = processor;
                ++target->senders;   // keeps the processor alive until the write is over
                break;
            }
        }
    }

    if (target == nullptr)
        return false;

    const bool written = target->XwriteToConnection (data, length, writeWaitMs);
    --target->senders;
    return written;
}

void XTCPServer::XsendMessageToAllConnections (void* data, unsigned int length)
{
    if (listener == nullptr || ! listener->isConnected())
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPServer->XsendMessageToAllConnections: No socket to send on port " + juce::String (port));
        return;
    }

    juce::Array<XTCPProcessor*> targets;

    {
        const juce::ScopedLock sl (lock);

        for (auto* processor : processors)
        {
            ++processor->senders;   // keeps the processor alive until its write is over
            targets.add (processor);
        }
    }

    // Written outside the lock, as XsendMessageToConnection does: a slow
    // client must not hold up the accepting thread and the idle check.
    for (auto* processor : targets)
    {
        processor->XwriteToConnection (data, length, writeWaitMs);
        --processor->senders;
    }
}

void XTCPServer::XstopServer()
{
    stopped = true;
    juce::Array<XTCPProcessor*> all;

    {
        // Waits for a connection being set up, so that none is missed.
        const juce::ScopedLock al (acceptLock);
        const juce::ScopedLock sl (lock);
        all.swapWith (processors);
    }

    // All are told first, so that their reads end together rather than one
    // read slice after another.
    for (auto* processor : all)
        processor->XstopProcessor();

    for (auto* processor : all)
    {
        processor->stopThread (processorStopLimitMs);

        // Listeners keep tables of the connections they were told of; told
        // nothing, they would keep this one after it is deleted, and a
        // service started again would still count it.
        callLastFirst (xgetListeners(), [&] (XServerListener* l) { l->XtcpConnectionRemovedHandler (processor, processor->XgetPort()); });
        delete processor;
    }

    // Wakes an accept loop that waits for its next connection. One that has
    // ended already (told by XbeginStop) needs none, and peers that fill the
    // backlog meanwhile would keep this connect waiting for its whole time-out.
    if (! isThreadRunning())
        return;

    juce::StreamingSocket wakeUp;
    wakeUp.connect ("127.0.0.1", port, C_wakeUpConnectMs);
    wakeUp.close();
}

void XTCPServer::XbeginStop()
{
    stopped = true;
    signalThreadShouldExit();
    const juce::ScopedLock sl (lock);

    for (auto* processor : processors)
        processor->XstopProcessor();
}

//==============================================================================
XTCPLuaServer::XTCPLuaServer (int portNumber, bool& ok, int listenRetryPauseMs)
    : XTCPServer (portNumber, XNETWORK_PROTOCOL_CONTROLLER, ok, listenRetryPauseMs)
{
    processorLimit = C_connectionLimit;
    processorLimitPerAddress = C_connectionsPerAddress;
    processorIdleCeiling = C_idleCeilingMs;
    newcomerTakesPlace = true;
}

XTCPLuaServer::~XTCPLuaServer()
{
    stopThread (XNetworkThreadCleanupManager::C_stopLimitMs);
}

void XTCPLuaServer::XaddLuaListener (XLuaNetworkListener* luaListener)
{
    const juce::ScopedLock sl (lock);

    if (luaListener != nullptr)
        luaListeners.addIfNotAlreadyThere (luaListener);
}

void XTCPLuaServer::XremoveLuaListener (XLuaNetworkListener* luaListener)
{
    const juce::ScopedLock sl (lock);
    luaListeners.removeFirstMatchingValue (luaListener);
}

juce::Array<XLuaNetworkListener*> XTCPLuaServer::xgetLuaListeners() const
{
    const juce::ScopedLock sl (lock);
    return luaListeners;
}

void XTCPLuaServer::XincomingTCPMessageHandler (int connectionId, juce::MemoryBlock& message, unsigned int length,
                                                juce::MemoryBlock&, unsigned int*, unsigned char*)
{
    callLastFirst (xgetLuaListeners(), [&] (XLuaNetworkListener* l)
    {
        l->XtcpLuaMessageHandler (serverID, connectionId, message, length);
    });
}

XTCPProcessor* XTCPLuaServer::xcreateProcessor (juce::StreamingSocket* socket)
{
    auto* processor = XTCPServer::xcreateProcessor (socket);

    if (processor == nullptr)
        return nullptr;

    int id;

    {
        const juce::ScopedLock sl (lock);
        id = (int) connectionIDs.XnextID (processor);
    }

    processor->XsetConnectionID (id);

    callLastFirst (xgetLuaListeners(), [&] (XLuaNetworkListener* l)
    {
        l->XtcpLuaConnectionCreatedHandler (serverID, id, processor, processor->XgetPort());
    });

    return processor;
}

void XTCPLuaServer::xremoveProcessor (XTCPProcessor* processor)
{
    if (processor == nullptr)
        return;

    const int id = processor->XgetConnectionID();
    const int processorPort = processor->XgetPort();

    XTCPServer::xremoveProcessor (processor);

    callLastFirst (xgetLuaListeners(), [&] (XLuaNetworkListener* l)
    {
        l->XtcpLuaConnectionRemovedHandler (serverID, id, processor, processorPort);
    });

    const juce::ScopedLock sl (lock);
    connectionIDs.XreleaseID ((juce::uint32) id);
}
