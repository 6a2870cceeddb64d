/*
 * Sends datagrams through cached connections. A send finds or makes the connection for its
 * addresses and ports, raises the use count under the client lock, writes under that connection's
 * send lock, then gives the count back. A timer tick deletes entries that are idle or inactive,
 * and stopping waits for the counts to reach zero first. Locks nest in one order: client lock,
 * then a connection's sendLock, then its useLock; taking them the other way round can deadlock.
 */
#include "XUDPClient.h"
#include <network/core/XNetworkTimerManager.h>

#include <base/core/XLogger.h>

const juce::String XUDPClientConnection::C_broadcastIP ("255.255.255.255");
const juce::String XUDPClientConnection::C_emptyInterfaceIP;

//==============================================================================
XUDPClientConnection::XUDPClientConnection (const juce::String& destination, const juce::String& interfaceAddress,
                                            int destinationPort, int local, int writeWait)
    : ip (destination), interfaceIP (interfaceAddress), port (destinationPort), localPort (local), writeWaitMs (writeWait)
{
    const juce::ScopedLock sl (sendLock);

    // The interface is chosen per datagram, so an interface address that no
    // interface holds fails here, as binding to it would.
    hasInterface = interfaceIP.isNotEmpty();
    const bool interfaceFound = ! hasInterface || XUDPSocket::XfindInterface (interfaceIP, localInterface);

    if (interfaceFound)
        socket = XUDPPortTable::XgetInstance().XopenPort (localPort, nullptr);

    // A connection that got no socket is still built. xgetConnection files it and returns null for
    // it, so sends to the same key fail without another bind until the next tick removes the
    // entry.
    active = socket != nullptr;

    if (! active)
        XLogger::Xlog (XLOG_ERROR, "XUDPClientConnection::XUDPClientConnection: Error binding to local port : " + juce::String (localPort));
}

XUDPClientConnection::~XUDPClientConnection()
{
    const juce::ScopedLock sl (sendLock);
    xclose();
}

void XUDPClientConnection::xclose()
{
    // The null receiver matches the one given to XopenPort. Clearing the pointer afterwards lets
    // xclose run again, as the destructor does after a failed send, without giving up the port's
    // use twice.
    if (socket != nullptr)
        XUDPPortTable::XgetInstance().XclosePort (socket, nullptr);

    socket = nullptr;

    // The flag has its own lock so that it can be read without waiting behind a send, which may
    // hold sendLock for the whole write wait.
    const juce::ScopedLock ul (useLock);
    active = false;
}

bool XUDPClientConnection::XisActive() const
{
    const juce::ScopedLock ul (useLock);
    return active;
}

bool XUDPClientConnection::XsendMessage (void* data, unsigned int size)
{
    if (size > XUDPClient::C_maxMessageSize)
    {
        XLogger::Xlog (XLOG_ERROR, "XUDPClientConnection->XsendMessage: Message size \"" + juce::String (size)
                                       + "\" exceed system maximum of \"" + juce::String (XUDPClient::C_maxMessageSize) + "\"");
        return false;
    }

    const juce::ScopedLock sl (sendLock);

    if (! XisActive())
    {
        XLogger::Xlog (XLOG_ERROR, "XUDPClientConnection->XsendMessage: Connective already inactive. Waiting for cleanup");
        return false;
    }

    idleTime = 0;

    // An empty message writes no datagram and counts as sent, but it still needs an active
    // connection and restarts the idle time.
    if (size == 0)
        return true;

    const auto destination = ip + ":" + juce::String (port) + " to interface : " + interfaceIP;
    int last = 0;
    bool threw = false;

    try
    {
        unsigned int remaining = size;

        while (socket != nullptr)
        {
            // Zero ends the attempt and falls through to the failure path below; if it happens on
            // the first pass, the log shows error=0 because nothing was written yet.
            if (socket->XwaitUntilWritable (writeWaitMs) == 0)
                break;

            last = socket->Xsend (static_cast<const char*> (data) + (size - remaining), (int) remaining, ip, port,
                                  hasInterface ? &localInterface : nullptr);

            if (last < 0)
                break;

            // The count is unsigned, so the subtraction is capped: with 100 bytes left and a
            // result of 120 it ends at 0 instead of wrapping to a huge value.
            remaining -= juce::jmin ((unsigned int) last, remaining);

            if (remaining == 0)
            {
                if (XLogger::C_networkCapture)
                    XLogger::XnetworkCapture (ip, port, XCAPTURE_SEND, static_cast<unsigned char*> (data), size);

                return true;
            }
        }
    }
    catch (...)
    {
        threw = true;
    }

    XLogger::Xlog (XLOG_ERROR, juce::String (threw ? "XUDPClientConnection->XsendMessage: Exception writing UDP message to "
                                                   : "XUDPClientConnection->XsendMessage: Error writing UDP message to ")
                                   + destination + " : error=" + juce::String (last));
    // The object outlives this failure because the caller still holds its use count; a tick
    // deletes it once the count is back at zero.
    xclose();
    XLogger::Xlog (XLOG_ERROR, "XUDPClientConnection->XsendMessage: Error sending to UDP port " + destination + "!! Inactivating the connection.");
    return false;
}

//==============================================================================
XUDPClient::XUDPClient() = default;

XUDPClient::~XUDPClient()
{
    // Owners stop the client first; one deleted without it stops here.
    if (XgetConnectionCount() > 0)
        XstopClient();

    // A client that was started but holds no connections skips XstopClient above, so it leaves the
    // timer here; otherwise the timer would keep a pointer to a deleted listener.
    if (auto* timer = XNetworkTimerManager::XgetExistingInstance())
        timer->XremoveTimerListener (this);
}

juce::String XUDPClient::xkey (const juce::String& ip, const juce::String& interfaceIP, int port, int localPort)
{
    // For address A, interface B, port 9000 and local port 0 the key is "A:B:9000:0"; a different
    // local port alone makes a separate connection.
    return ip + ":" + interfaceIP + ":" + juce::String (port) + ":" + juce::String (localPort);
}

void XUDPClient::XstartClient()
{
    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XaddTimerListener (this);

    const juce::ScopedLock sl (lock);
    running = true;
}

bool XUDPClient::XisRunning() const
{
    const juce::ScopedLock sl (lock);
    return running;
}

int XUDPClient::XgetConnectionCount() const
{
    const juce::ScopedLock sl (lock);
    return connections.size();
}

XUDPClientConnection* XUDPClient::xgetConnection (const juce::String& ip, const juce::String& interfaceIP, int port, int localPort)
{
    const auto key = xkey (ip, interfaceIP, port, localPort);
    const juce::ScopedLock sl (lock);

    if (! running)
    {
        XLogger::Xlog (XLOG_WARNING, "XUDPClient->xgetConnection: UDP client service NOT running or exiting!");
        return nullptr;
    }

    // A missing key yields null and adds no entry to the map.
    auto* connection = connections[key];

    // Binding is quick and never waits, so a new connection is set up here.
    if (connection == nullptr)
    {
        XResourceBudget::XHold hold;

        // The count passed excludes the connection about to be made, so the first request carries
        // 0. A refusal files nothing, and the next send asks again. Without a callback the hold
        // stays empty and the connection is made anyway.
        if (admitConnection && ! (hold = admitConnection (connections.size())).XisHeld())
            return nullptr;

        connection = new XUDPClientConnection (ip, interfaceIP, port, localPort, writeWaitMs);
        connection->resourceHold = std::move (hold);
        connections.set (key, connection);
    }

    const juce::ScopedLock ul (connection->useLock);

    if (! connection->active)
        return nullptr;

    // Raised before the client lock is released, so no tick can delete the connection between the
    // lookup and the send.
    ++connection->useCount;
    return connection;
}

void XUDPClient::XreleaseConnection (XUDPClientConnection* connection)
{
    if (connection == nullptr)
        return;

    // After this the caller must not touch the connection, since the next tick may delete it.
    const juce::ScopedLock sl (lock);
    const juce::ScopedLock ul (connection->useLock);
    --connection->useCount;
}

bool XUDPClient::XsendMessage (juce::String& ip, int port, int localPort, void* data, unsigned int size)
{
    auto* connection = xgetConnection (ip, XUDPClientConnection::C_emptyInterfaceIP, port, localPort);

    if (connection == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XUDPClient->XsendMessage: Failed to get connection! Aborted!");
        return false;
    }

    // The client lock is free during the write, so a slow destination does not hold up the others;
    // the use count alone keeps the connection alive.
    const bool sent = connection->XsendMessage (data, size);
    XreleaseConnection (connection);
    return sent;
}

bool XUDPClient::XsendMessageToInterface (const juce::String& ip, const juce::String& interfaceIP, int port,
                                          void* data, unsigned int size)
{
    auto* connection = xgetConnection (ip, interfaceIP, port, defaultLocalPort);

    if (connection == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XUDPClient->XsendMessageToInterface: Failed to get connection! Aborted!");
        return false;
    }

    const bool sent = connection->XsendMessage (data, size);
    XreleaseConnection (connection);
    return sent;
}

//==============================================================================
void XUDPClient::XtimerCallback()
{
    juce::Array<XUDPClientConnection*> removed;

    {
        // A skipped tick adds no idle time, so a connection can then outlast its usual limit.
        const juce::ScopedTryLock sl (lock);

        if (! sl.isLocked())
            return;

        // Keys are collected first because removing entries would disturb the iterator.
        juce::StringArray keys;

        for (juce::HashMap<juce::String, XUDPClientConnection*>::Iterator i (connections); i.next();)
        {
            auto* connection = i.getValue();

            // The use count changes only under the client lock, so a
            // connection nobody holds now has no send in progress either.
            const juce::ScopedLock ul (connection->useLock);

            if (connection->useCount > 0)
                continue;

            if (connection->active)
            {
                // Idle time counts ticks, not measured time. With idleLimit at 2000, two ticks
                // give 1000 and 2000 and keep the connection; the third gives 3000 and drops it.
                connection->idleTime += 1000;

                if (connection->idleTime <= idleLimit)
                    continue;
            }

            keys.add (i.getKey());
        }

        for (auto& key : keys)
        {
            removed.addIfNotAlreadyThere (connections[key]);
            connections.remove (key);
        }
    }

    // Deleted outside the client lock, so closing sockets does not delay senders.
    for (auto* connection : removed)
        delete connection;
}

void XUDPClient::XstopClient()
{
    if (auto* timer = XNetworkTimerManager::XgetExistingInstance())
        timer->XremoveTimerListener (this);

    {
        const juce::ScopedLock sl (lock);
        // From here xgetConnection lends nothing, so the counts can only fall and the loop below
        // can finish.
        running = false;
    }

    for (;;)
    {
        bool inUse = false;

        {
            const juce::ScopedLock sl (lock);

            for (juce::HashMap<juce::String, XUDPClientConnection*>::Iterator i (connections); i.next();)
            {
                auto* connection = i.getValue();
                int users;

                {
                    // useLock is released before sendLock is taken, because a send takes them in
                    // the opposite order. The count cannot change in between, as the client lock
                    // is still held.
                    const juce::ScopedLock ul (connection->useLock);
                    users = connection->useCount;
                }

                if (users > 0)
                {
                    inUse = true;
                }
                else
                {
                    const juce::ScopedLock cl (connection->sendLock);
                    connection->xclose();
                }
            }
        }

        if (! inUse)
            break;

        // Sleeps without the client lock, which XreleaseConnection needs to bring the count down.
        juce::Thread::sleep (stopPauseMs);
    }

    juce::Array<XUDPClientConnection*> removed;

    {
        const juce::ScopedLock sl (lock);

        for (juce::HashMap<juce::String, XUDPClientConnection*>::Iterator i (connections); i.next();)
            removed.add (i.getValue());

        connections.clear();
    }

    for (auto* connection : removed)
        delete connection;
}
