/*
 * Keeps one connection per remote end in a map and lends it to callers for the length of a send or
 * a connection check. A request looks in the pool first, connects outside the client lock if it
 * has to, and looks again before pooling the result. The use count is raised under the same lock
 * that the network tick and the stop take to empty the pool, so finding and borrowing are one step
 * for them. What the connections read comes back through XgenericMessageHandler, where the two
 * derived clients pass it to their own listeners.
 */
#include "XTCPControllerClient.h"
#include "XTCPConnectionPool.h"
#include <network/core/XConnectionThreads.h>
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>

#include <base/core/XLogger.h>

//==============================================================================
XTCPControllerClientBase::XTCPControllerClientBase (const char* name)
    : className (name)
{
}

XTCPControllerClientBase::~XTCPControllerClientBase()
{
    // Owners stop the client first; one deleted without it stops here.
    if (XgetConnectionCount() > 0)
        XTCPControllerClientBase::XstopClient();

    // The timer holds a plain pointer to this object, so it has to forget it before the members
    // go.
    if (auto* timer = XNetworkTimerManager::XgetExistingInstance())
        timer->XremoveTimerListener (this);

    // Needed with an empty pool too: connections that the tick retired share this gate and may
    // outlive the client in the reaper.
    gate->Xclose();
}

void XTCPControllerClientBase::XstartClient()
{
    // Registering under the lock cannot hold up a tick, because XtimerCallback only tries the lock
    // and gives up.
    const juce::ScopedLock sl (lock);

    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XaddTimerListener (this);

    running = true;
}

int XTCPControllerClientBase::XgetConnectionCount() const
{
    const juce::ScopedLock sl (lock);
    return connections.size();
}

bool XTCPControllerClientBase::XisBackingOff (const juce::String& ip, int port) const
{
    // Keys are built by Xkey here as in xgetConnection, so both agree on what counts as the same
    // remote end.
    const juce::ScopedLock sl (lock);
    return backOff.contains (XTCPConnectionPool::Xkey (ip, port));
}

// Call it with the client lock held. It raises the use count, so each non-null result needs
// exactly one XreleaseConnection. An inactive connection is refused although it is still in the
// map.
XTCPControllerClientConnection* XTCPControllerClientBase::xlend (XTCPControllerClientConnection* connection, bool closeWhenIdle)
{
    if (connection == nullptr || ! connection->XisActive())
        return nullptr;

    {
        const juce::ScopedLock ul (connection->useCountLock);
        ++connection->useCount;
    }

    // The latest borrower decides: its value replaces whatever an earlier one asked for.
    connection->closeWhenIdle = closeWhenIdle;
    // Does nothing when the thread already runs, so lending the same connection again is harmless.
    connection->startThread();
    return connection;
}

// Works in three steps: look up under the lock, connect without it, then take it again and decide
// what becomes of the new connection. Everything checked in the first step can have changed by the
// third, which is why running and the pool are tested twice. When the client is not running,
// created is left untouched, so callers set it beforehand.
XTCPControllerClientConnection* XTCPControllerClientBase::xgetConnection (const juce::String& ip, int port, bool closeWhenIdle,
                                                                          bool createIfMissing, bool& created)
{
    const auto key = XTCPConnectionPool::Xkey (ip, port);
    const auto notRunning = className + "->xgetConnection: TCP client service NOT running or exiting!";
    std::shared_ptr<XCallGate> connectionGate;

    {
        const juce::ScopedLock sl (lock);

        if (! running)
        {
            XLogger::Xlog (XLOG_WARNING, notRunning);
            return nullptr;
        }

        created = false;

        // A pooled connection wins over a back-off. If it has gone inactive the caller gets null,
        // not a new connection, until a tick has removed the old one.
        if (connections.contains (key))
            return xlend (connections[key], closeWhenIdle);

        if (backOff.contains (key) || ! createIfMissing)
            return nullptr;

        // The connection shares ownership of the gate, which therefore stays valid for a reading
        // thread that outlasts this client.
        connectionGate = gate;
    }

    if (! portCheck.Xadmit (ip, port))
        return nullptr;

    // Connecting takes up to the connect time-out: never under the client lock.
    std::unique_ptr<XTCPControllerClientConnection> fresh (new XTCPControllerClientConnection (ip, port, limits, connectionGate));
    // Declared outside the locked block below, so that a rejected connection closes its socket
    // after the lock has been released.
    std::unique_ptr<XTCPControllerClientConnection> discarded;
    XTCPControllerClientConnection* result = nullptr;
    created = true;

    {
        const juce::ScopedLock sl (lock);

        if (! fresh->XisActive())
        {
            // Two callers can fail on the same remote end together. The second leaves the
            // countdown alone: if the first set 30 and a tick has made it 29, it stays 29.
            if (! backOff.contains (key))
                backOff.set (key, limits.backOffTicks);

            discarded = std::move (fresh);
        }
        else if (! running)
        {
            XLogger::Xlog (XLOG_WARNING, notRunning);
            discarded = std::move (fresh);
        }
        else if (connections.contains (key))
        {
            // Another caller connected meanwhile: its connection is the pool's.
            discarded = std::move (fresh);
            result = xlend (connections[key], closeWhenIdle);
        }
        else
        {
            // The client is added before xlend starts the thread, otherwise the first chunk could
            // arrive with nobody to receive it.
            fresh->XaddClient (this);
            result = xlend (fresh.get(), closeWhenIdle);
            // From here the map owns the connection through a raw pointer; it leaves by way of
            // XtimerCallback or XstopClient.
            connections.set (key, fresh.release());
        }
    }

    // A discarded connection never started its thread, so it goes at once.
    return result;
}

void XTCPControllerClientBase::XreleaseConnection (XTCPControllerClientConnection* connection)
{
    if (connection == nullptr)
        return;

    // Takes the client lock, so nothing that waits for connections to come back may hold it.
    const juce::ScopedLock sl (lock);
    XTCPConnectionPool::XgiveBack (*connection);
}

// The loan lasts for the whole send, which keeps XstopClient from deleting the connection under
// it. False means either that no connection could be had or that sending failed.
bool XTCPControllerClientBase::xsendMessage (const juce::String& ip, int port, bool closeWhenIdle, void* data, unsigned int length)
{
    bool created = false;
    auto* connection = xgetConnection (ip, port, closeWhenIdle, true, created);

    if (connection == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, className + "->XsendMessage: Failed to get connection! Aborted!");
        return false;
    }

    const bool sent = connection->XsendMessage (data, length);
    // Also done after a failed send; a use count left raised would keep XstopClient waiting.
    XreleaseConnection (connection);
    return sent;
}

// Asking is a loan as well: it starts the reading thread if necessary and overwrites closeWhenIdle
// on the pooled connection.
bool XTCPControllerClientBase::xisConnected (const juce::String& ip, int port, bool closeWhenIdle)
{
    bool created = false;
    auto* connection = xgetConnection (ip, port, closeWhenIdle, false, created);

    if (connection == nullptr)
        return false;

    const bool connected = connection->XisConnected();
    XreleaseConnection (connection);
    return connected;
}

void XTCPControllerClientBase::xinactivateAll()
{
    const juce::ScopedLock sl (lock);
    XTCPConnectionPool::XinactivateAll (connections);
}

//==============================================================================
void XTCPControllerClientBase::XtimerCallback()
{
    juce::Array<XTCPControllerClientConnection*> removed;

    {
        const juce::ScopedTryLock sl (lock);

        // A skipped tick advances neither idle times nor back-offs, so both can last a little
        // longer when the lock is contended.
        if (! sl.isLocked())
            return;

        // Closing happens below, outside the lock, for every connection taken out.
        removed = XTCPConnectionPool::Xsweep (connections, backOff, idleLimit, [] (XTCPControllerClientConnection&) {});
    }

    // Closing waits for at most one read slice of the connection's thread.
    for (auto* connection : removed)
    {
        // The connection has already left the map, so no new caller can find it. Closing sets its
        // stop flag, which ends the reading loop before the reaper takes the thread over.
        connection->XcloseConnection();
        connection->XremoveClient (this);
        XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (connection);
    }
}

void XTCPControllerClientBase::XstopClient()
{
    // New requests must be refused first, or the pool could grow while its threads are being
    // stopped. A caller still connecting finds running false at its second check and discards its
    // connection.
    XleaveTickAndHalt (this, lock, running);

    // Both functions take the lock only for their own moment. Held across the waiting, it would
    // block XreleaseConnection and the use counts could not fall to zero.
    XstopConnectionThreads ([this]
                            {
                                const juce::ScopedLock sl (lock);
                                juce::Array<XTCPControllerClientConnection*> current;

                                for (juce::HashMap<juce::String, XTCPControllerClientConnection*>::Iterator i (connections); i.next();)
                                    current.add (i.getValue());

                                return current;
                            },
                            [this]
                            {
                                const juce::ScopedLock sl (lock);
                                return XTCPConnectionPool::XanyInUse (connections);
                            },
                            threadStopLimitMs, limits.stopPauseMs);

    juce::Array<XTCPControllerClientConnection*> removed;

    {
        const juce::ScopedLock sl (lock);
        removed = XTCPConnectionPool::XtakeAll (connections);
    }

    // These are no longer in the map and no longer in use, so they are deleted here directly and
    // not passed to the reaper.
    for (auto* connection : removed)
    {
        connection->XremoveClient (this);
        delete connection;
    }

    // Connections retired earlier may still be on their way through the
    // reaper; from here on none of them reaches a listener.
    gate->Xclose();
}

void XTCPControllerClientBase::XbeginStop()
{
    const juce::ScopedLock sl (lock);

    // Only raises a flag. A thread sees it at its next turn, after any read, delivery and pause it
    // is in.
    for (juce::HashMap<juce::String, XTCPControllerClientConnection*>::Iterator i (connections); i.next();)
        i.getValue()->signalThreadShouldExit();
}

//==============================================================================
void XTCPControllerClient::XaddListener (XGenericProtocolListener* listener)
{
    const juce::ScopedLock sl (listenerLock);

    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XTCPControllerClient::XremoveListener (XGenericProtocolListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.removeFirstMatchingValue (listener);
}

// With the connections inactive, sends are refused and the threads stop reading while the pool
// shuts down. One that is pooled between the two calls is still stopped by the second.
void XTCPControllerClient::XstopClient()
{
    xinactivateAll();
    XTCPControllerClientBase::XstopClient();
}

void XTCPControllerClient::XgenericMessageHandler (KavrelControlTransportType transport, juce::String& ip, int port,
                                                   void* data, unsigned int length)
{
    juce::Array<XGenericProtocolListener*> receivers;

    {
        const juce::ScopedLock sl (listenerLock);
        // Listeners are called on a copy, without the lock, so a handler may add or remove
        // listeners. One removed meanwhile still gets the current chunk.
        receivers = listeners;
    }

    for (int i = receivers.size(); --i >= 0;)
        receivers.getUnchecked (i)->XgenericMessageHandler (transport, ip, port, data, length);
}

//==============================================================================
XTCPLuaClient::XTCPLuaClient (const juce::String& remoteIP, int remotePort, int idleLimitMs)
    : XTCPControllerClientBase ("XTCPLuaClient"), ip (remoteIP), port (remotePort), closeIdleConnections (idleLimitMs > 0)
{
    // With a limit of 5000, closeIdleConnections is true and unused connections may close; with 0
    // or -1 it is false, and each loan marks the connection to stay open.
    idleLimit = idleLimitMs;
}

void XTCPLuaClient::XaddListener (XLuaNetworkListener* listener)
{
    const juce::ScopedLock sl (listenerLock);

    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XTCPLuaClient::XremoveListener (XLuaNetworkListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.removeFirstMatchingValue (listener);
}

// The remote address is dropped because this client has only one; listeners tell clients apart by
// clientID. The cast to int loses nothing, as a chunk has at most 1024 bytes.
void XTCPLuaClient::XgenericMessageHandler (KavrelControlTransportType, juce::String&, int, void* data, unsigned int length)
{
    juce::Array<XLuaNetworkListener*> receivers;

    {
        const juce::ScopedLock sl (listenerLock);
        receivers = listeners;
    }

    for (int i = receivers.size(); --i >= 0;)
        receivers.getUnchecked (i)->XtcpLuaClientMessageHandler (clientID, data, (int) length);
}
