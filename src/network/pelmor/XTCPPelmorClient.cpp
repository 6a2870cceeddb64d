#include "XTCPPelmorClient.h"
#include "XPelmorFrameRules.h"

#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XConnectionThreads.h>
#include <network/core/XNetworkTimerManager.h>

#include <base/core/XLogger.h>

namespace
{
    constexpr int C_tickMs = 1000;
    constexpr int C_connectionStopLimitMs = 120000;
}

//==============================================================================
XTCPPelmorClient::XTCPPelmorClient() = default;

XTCPPelmorClient::~XTCPPelmorClient()
{
    // Owners stop the pool first; this only guards against one that did not.
    if (auto* timer = XNetworkTimerManager::XgetExistingInstance())
        timer->XremoveTimerListener (this);

    XstopClient();
}

int XTCPPelmorClient::XconnectionKey (juce::uint64 deviceID, const juce::String& ip, int port)
{
    const auto text = juce::String (deviceID) + ":" + ip + ":" + juce::String (port);
    juce::uint32 h = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        h = h * 31u + (juce::uint32) p.getAndAdvance();

    return (int) h;
}

void XTCPPelmorClient::XaddListener (XPelmorProtocolListener* listener)
{
    const juce::ScopedLock sl (listenersLock);

    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XTCPPelmorClient::XsetKeepAlive (const unsigned char* frame, juce::uint32 length)
{
    const juce::ScopedLock sl (lock);
    keepAliveFrame = frame;
    keepAliveLength = frame != nullptr ? length : 0;
}

void XTCPPelmorClient::XsetRunning (bool shouldRun)
{
    const juce::ScopedLock sl (lock);
    running = shouldRun;

    if (shouldRun)
        stopSignal.reset();
}

void XTCPPelmorClient::XsetAsynchronous (bool isAsynchronous)
{
    const juce::ScopedLock sl (lock);
    asynchronous = isAsynchronous;
}

void XTCPPelmorClient::XsetIdleTimeout (int milliseconds)
{
    const juce::ScopedLock sl (lock);
    idleTimeout = milliseconds;
}

bool XTCPPelmorClient::XisRunning() const
{
    const juce::ScopedLock sl (lock);
    return running;
}

int XTCPPelmorClient::XgetConnectionCount() const
{
    const juce::ScopedLock sl (lock);
    return connections.size();
}

bool XTCPPelmorClient::XisBackingOff (juce::uint64 deviceID, juce::String& ip, int port) const
{
    const juce::ScopedLock sl (lock);
    return backOff.contains (XconnectionKey (deviceID, ip, port));
}

//==============================================================================
XTCPPelmorClientConnection* XTCPPelmorClient::xgetConnection (juce::uint64 deviceID, juce::String& ip, int port,
                                                              bool idleClosable, bool create, bool& created)
{
    // The pool lock is let go while a connection is made: the one looked at
    // may meanwhile have been found closed (by its keep-alive, by another
    // caller) or reaped. Looking once more replaces it with a fresh one, where
    // the caller would fail with no connection at all.
    bool lost = false;
    auto* connection = xtakeConnection (deviceID, ip, port, idleClosable, create, created, lost);

    if (connection == nullptr && lost && create)
        connection = xtakeConnection (deviceID, ip, port, idleClosable, create, created, lost);

    return connection;
}

XTCPPelmorClientConnection* XTCPPelmorClient::xtakeConnection (juce::uint64 deviceID, juce::String& ip, int port,
                                                               bool idleClosable, bool create, bool& created, bool& lost)
{
    const auto key = XconnectionKey (deviceID, ip, port);
    created = false;
    lost = false;
    XTCPPelmorClientConnection* connection = nullptr;
    const unsigned char* keepAlive = nullptr;
    juce::uint32 keepAliveSize = 0;
    bool async = false;

    {
        const juce::ScopedLock sl (lock);

        if (! running)
        {
            XLogger::Xlog (XLOG_WARNING, "XTCPPelmorClient->xgetConnection: TCP client service NOT running or exiting!");
            return nullptr;
        }

        if (connections.contains (key))
        {
            connection = connections[key];

            // A connection whose device closed it (noticed by its keep-alive
            // or an earlier request) would stay until the next tick and fail
            // every request meanwhile: a fresh one is made in its place. One
            // that other callers still hold (a reset met two callers of one
            // device at once) leaves the pool now and goes when they let go.
            if (create && ! connection->XisActive())
            {
                if (xisUnheld (*connection))
                    xreap (connection);
                else
                    xdetach (connection);

                connection = nullptr;
            }
        }

        if (connection == nullptr && (backOff.contains (key) || ! create))
            return nullptr;

        // A caller being stopped opens nothing: the connect alone may take its
        // whole time-out.
        if (connection == nullptr && juce::Thread::currentThreadShouldExit())
            return nullptr;

        keepAlive = keepAliveFrame;
        keepAliveSize = keepAliveLength;
        async = asynchronous;
    }

    if (connection == nullptr && ! portCheck.Xadmit (ip, port))
        return nullptr;

    if (connection == nullptr)
    {
        // The connect waits up to its time-out; other devices are served meanwhile.
        auto fresh = std::unique_ptr<XTCPPelmorClientConnection> (
            xmakeConnection (deviceID, ip, port, keepAlive, keepAliveSize, async));
        created = true;

        const juce::ScopedLock sl (lock);

        if (! fresh->XisActive() || ! running)
        {
            if (! backOff.contains (key))
                backOff.set (key, limits.backOffTicks);

            XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (fresh.release());
            return nullptr;
        }

        if (connections.contains (key))
        {
            // Another caller connected meanwhile; its connection serves both.
            XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (fresh.release());
            created = false;
        }
        else
        {
            {
                const juce::ScopedLock ll (fresh->listenerLock);
                fresh->listeners.addIfNotAlreadyThere (this);
            }

            const std::unique_lock<std::shared_mutex> wl (connectionsAccess);
            connections.set (key, fresh.release());
        }
    }

    const juce::ScopedLock sl (lock);

    if (! connections.contains (key) || ! connections[key]->XisActive())
    {
        lost = true;
        return nullptr;
    }

    connection = connections[key];

    {
        const juce::ScopedLock cl (connection->countLock);
        ++connection->usageCount;
    }

    connection->idleClosable = idleClosable;

    if (! connection->isThreadRunning())
        connection->startThread();

    return connection;
}

XTCPPelmorClientConnection* XTCPPelmorClient::xmakeConnection (juce::uint64 deviceID, const juce::String& ip, int port,
                                                               const unsigned char* keepAlive, juce::uint32 keepAliveSize,
                                                               bool async)
{
    return new XTCPPelmorClientConnection (deviceID, ip, port, keepAlive, keepAliveSize, async, limits);
}

void XTCPPelmorClient::XreturnConnection (XTCPPelmorClientConnection* connection)
{
    if (connection == nullptr)
        return;

    xletGo (connection, false);
}

void XTCPPelmorClient::xletGo (XTCPPelmorClientConnection* connection, bool retired)
{
    const juce::ScopedLock sl (lock);
    bool unused = false;

    {
        const juce::ScopedLock cl (connection->countLock);
        unused = --connection->usageCount == 0;
    }

    // A retired connection is reaped at once when nobody else holds it, so
    // that the address can be connected again right away.
    if (unused && (retired || detached.contains (connection)))
        xreap (connection);
}

bool XTCPPelmorClient::XcheckTCPConnectionExists (juce::uint64 deviceID, juce::String& ip, int port)
{
    const auto key = XconnectionKey (deviceID, ip, port);
    const std::shared_lock<std::shared_mutex> rl (connectionsAccess);
    return running && connections.contains (key);
}

void XTCPPelmorClient::XreleaseConnection (juce::uint64 deviceID, juce::String& ip, int port)
{
    bool created = false;

    if (auto* connection = xgetConnection (deviceID, ip, port, true, false, created))
        xretire (connection);
}

void XTCPPelmorClient::xretire (XTCPPelmorClientConnection* connection)
{
    connection->active = false;
    xletGo (connection, true);
}

XTCPPelmorClientConnection* XTCPPelmorClient::xgetLiveConnection (juce::uint64 deviceID, juce::String& ip, int port)
{
    bool created = false;
    auto* connection = xgetConnection (deviceID, ip, port, false, true, created);

    if (connection == nullptr || created || connection->xpeerStillThere())
        return connection;

    // A caller asked to end did not wait for another caller's exchange to
    // look: the connection is that caller's still, not a dead one.
    if (connection->XshouldAbandonWaits())
    {
        XreturnConnection (connection);
        return nullptr;
    }

    XLogger::Xlog (XLOG_WARNING, "XTCPPelmorClient->xgetLiveConnection: " + ip + ":" + juce::String (port)
                                     + " closed the connection while it was idle. Connecting again");
    xretire (connection);
    return xgetConnection (deviceID, ip, port, false, true, created);
}

//==============================================================================
bool XTCPPelmorClient::XsendMessage (juce::uint64 deviceID, juce::String& ip, int port, const void* frame, unsigned int length)
{
    auto* connection = xgetLiveConnection (deviceID, ip, port);

    if (connection == nullptr)
    {
        // A device that has not told its port yet was named once by the port
        // check, as the routine wait it is.
        if (XTCPRemotePortCheck::XisUsablePort (port))
            XLogger::Xlog (XLOG_ERROR, "XTCPPelmorClient->XsendMessage: Failed to get connection! Aborted!");

        return false;
    }

    const bool sent = connection->XsendMessage (frame, length);
    XreturnConnection (connection);
    return sent;
}

int XTCPPelmorClient::XsendMessageAndGetReply (juce::uint64 deviceID, juce::String& ip, int port, const void* frame,
                                               unsigned int length, juce::MemoryBlock& reply, unsigned int& replyLength)
{
    auto* connection = xgetLiveConnection (deviceID, ip, port);

    if (connection == nullptr)
    {
        if (XTCPRemotePortCheck::XisUsablePort (port))
            XLogger::Xlog (XLOG_ERROR, "XTCPPelmorClient->XsendMessageAndGetReply: Failed to get connection to IP :"
                                           + ip + ":" + juce::String (port));

        replyLength = 0;
        return -1;
    }

    int result = connection->XsendMessageAndGetReply (frame, length, reply, replyLength, limits.replyTimeoutMs);

    // A busy device is asked again after a pause, until it answers otherwise,
    // the tries run out, the connection is gone or the pool stops.
    for (int tries = 0; result > 0 && tries < limits.busyTries
                        && XPelmorFrameRules::XisBusyReply (static_cast<const unsigned char*> (reply.getData()), (juce::uint32) result);
         ++tries)
    {
        XLogger::Xlog (XLOG_WARNING, "XTCPPelmorClient->XsendMessageAndGetReply: Detect device busy and temperory not accepting command. IP:"
                                         + ip + ":" + juce::String (port));

        if (xpauseUnlessStopping (limits.busyPauseMs) || ! XisRunning() || connection->XisClosed())
            break;

        result = connection->XsendMessageAndGetReply (frame, length, reply, replyLength, limits.replyTimeoutMs);
    }

    XreturnConnection (connection);
    return result;
}

bool XTCPPelmorClient::xpauseUnlessStopping (int ms)
{
    // In slices: a stopping caller's thread signals no event of this pool.
    const int slice = juce::jmax (1, limits.sliceMs);

    for (int waited = 0; waited < ms; waited += slice)
        if (juce::Thread::currentThreadShouldExit() || stopSignal.wait (juce::jmin (slice, ms - waited)))
            return true;

    return juce::Thread::currentThreadShouldExit();
}

//==============================================================================
void XTCPPelmorClient::XdeactivateConnections()
{
    const juce::ScopedLock sl (lock);

    for (juce::HashMap<int, XTCPPelmorClientConnection*>::Iterator i (connections); i.next();)
        i.getValue()->active = false;
}

void XTCPPelmorClient::XstopClient()
{
    XleaveTickAndHalt (this, lock, running);

    stopSignal.signal();

    for (;;)
    {
        {
            const juce::ScopedLock sl (lock);
            juce::Array<XTCPPelmorClientConnection*> all;

            for (juce::HashMap<int, XTCPPelmorClientConnection*>::Iterator i (connections); i.next();)
                all.addIfNotAlreadyThere (i.getValue());

            for (auto* connection : detached)
                all.addIfNotAlreadyThere (connection);

            for (auto* connection : all)
                connection->signalThreadShouldExit();

            bool done = true;

            for (auto* connection : all)
            {
                if (! connection->stopThread (C_connectionStopLimitMs))
                    done = false;

                const juce::ScopedLock cl (connection->countLock);

                if (connection->usageCount > 0)
                    done = false;
            }

            if (done)
            {
                {
                    const std::unique_lock<std::shared_mutex> wl (connectionsAccess);
                    connections.clear();
                }

                detached.clear();

                for (auto* connection : all)
                {
                    {
                        const juce::ScopedLock ll (connection->listenerLock);
                        connection->listeners.removeAllInstancesOf (this);
                    }

                    delete connection;
                }

                return;
            }
        }

        juce::Thread::sleep (limits.stopPauseMs);
    }
}

namespace
{
    /*  Takes every key under which connections holds connection out of it,
        holding access exclusively meanwhile. */
    void removeKeysOf (juce::HashMap<int, XTCPPelmorClientConnection*>& connections, std::shared_mutex& access,
                       XTCPPelmorClientConnection* connection)
    {
        const std::unique_lock<std::shared_mutex> wl (access);
        juce::Array<int> keys;

        for (juce::HashMap<int, XTCPPelmorClientConnection*>::Iterator i (connections); i.next();)
            if (i.getValue() == connection)
                keys.add (i.getKey());

        for (auto key : keys)
            connections.remove (key);
    }
}

bool XTCPPelmorClient::xisUnheld (XTCPPelmorClientConnection& connection)
{
    const juce::ScopedLock cl (connection.countLock);
    return connection.usageCount == 0;
}

void XTCPPelmorClient::xreap (XTCPPelmorClientConnection* connection)
{
    removeKeysOf (connections, connectionsAccess, connection);

    detached.removeAllInstancesOf (connection);

    {
        const juce::ScopedLock ll (connection->listenerLock);
        connection->listeners.removeAllInstancesOf (this);
    }

    XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (connection);
}

void XTCPPelmorClient::xdetach (XTCPPelmorClientConnection* connection)
{
    removeKeysOf (connections, connectionsAccess, connection);

    detached.addIfNotAlreadyThere (connection);
}

void XTCPPelmorClient::XtimerCallback()
{
    const juce::ScopedTryLock sl (lock);

    if (! sl.isLocked())
        return;

    juce::Array<XTCPPelmorClientConnection*> reaped;

    for (juce::HashMap<int, XTCPPelmorClientConnection*>::Iterator i (connections); i.next();)
    {
        auto* connection = i.getValue();

        {
            const juce::ScopedLock cl (connection->countLock);

            if (connection->usageCount > 0)
                continue;
        }

        if (idleTimeout == -1 || ! connection->XisActive())
        {
            reaped.addIfNotAlreadyThere (connection);
            continue;
        }

        if (! connection->idleClosable)
            continue;

        connection->idleTime += C_tickMs;

        if (connection->idleTime > idleTimeout)
        {
            connection->XcloseConnection();
            reaped.addIfNotAlreadyThere (connection);
        }
    }

    for (auto* connection : reaped)
        xreap (connection);

    juce::Array<int> expired;

    for (juce::HashMap<int, int>::Iterator i (backOff); i.next();)
    {
        if (i.getValue() > 1)
            backOff.set (i.getKey(), i.getValue() - 1);
        else
            expired.add (i.getKey());
    }

    for (auto key : expired)
        backOff.remove (key);
}

void XTCPPelmorClient::XpelmorMessageHandler (juce::uint64 deviceID, juce::String& ip, int port,
                                              juce::MemoryBlock& frame, unsigned int length)
{
    juce::Array<XPelmorProtocolListener*> copy;

    {
        // Not the pool lock: the stop holds it while it waits for the
        // connection threads that call this.
        const juce::ScopedLock sl (listenersLock);
        copy = listeners;
    }

    for (int i = copy.size(); --i >= 0;)
        copy.getUnchecked (i)->XpelmorMessageHandler (deviceID, ip, port, frame, length);
}
