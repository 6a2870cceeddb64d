#include "XTCPClient.h"
#include "XTCPConnectionPool.h"
#include <network/core/XConnectionThreads.h>
#include <network/core/XNetworkTimerManager.h>
#include <network/core/XSocketIO.h>

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>

namespace
{
    constexpr int TcpClientC_dumpLimit = 100;
    constexpr int C_drainChunk = 100;

    void dumpFailedMessage (const char* longCaption, const char* caption, const void* data, unsigned int length)
    {
        if (length > (unsigned int) TcpClientC_dumpLimit)
            XUtility::XdumpBuffer (longCaption, data, TcpClientC_dumpLimit);
        else
            XUtility::XdumpBuffer (caption, data, (int) length);
    }
}

//==============================================================================
XTCPClientConnection::XTCPClientConnection (const juce::String& remoteIP, int remotePort, const XTCPClientLimits& l)
    : ip (remoteIP), port (remotePort), socket (std::make_unique<juce::StreamingSocket>()), limits (l)
{
    if (! socket->connect (ip, port, limits.connectTimeoutMs))
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPClientConnection->XTCPClientConnection: Cannot form connection to remote host " + ip + ":" + juce::String (port));
        socket.reset();
    }

    active = socket != nullptr && socket->isConnected();
}

XTCPClientConnection::~XTCPClientConnection()
{
    const juce::ScopedLock sl (connectionLock);

    if (socket != nullptr)
        socket->close();
}

bool XTCPClientConnection::XisActive() const
{
    return active.load();
}

void XTCPClientConnection::XcloseConnection()
{
    const juce::ScopedLock sl (connectionLock);
    active = false;

    if (socket != nullptr)
        socket->close();

    socket.reset();
}

bool XTCPClientConnection::XsendMessage (void* data, unsigned int length)
{
    const juce::ScopedLock sl (connectionLock);

    if (! active)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPClientConnection->XsendMessage: Connective already inactive. Waiting for cleanup");
        return false;
    }

    idleTime = 0;

    return XSocketIO::XsendWithRetries (socket,
                                        { "XTCPClientConnection", ip, port, limits.connectTimeoutMs, limits.writeWaitMs,
                                          [this] { XcloseConnection(); },
                                          [] (const void* bytes, unsigned int size)
                                          {
                                              dumpFailedMessage ("Error Sending TCP Message first 100 bytes:",
                                                                 "Error Sending TCP Message:", bytes, size);
                                          } },
                                        data, length);
}

void XTCPClientConnection::xdrainStaleInput()
{
    char chunk[C_drainChunk];

    for (;;)
    {
        const int n = XSocketIO::XreadAvailable (*socket, chunk, C_drainChunk, 0);

        if (n == C_drainChunk)
        {
            if (XLogger::C_networkCapture)
                XLogger::XnetworkCapture (ip, port, XCAPTURE_IGNORE, reinterpret_cast<unsigned char*> (chunk), (unsigned int) n);

            XUtility::XdumpBuffer ("read in:", chunk, n);
            continue;
        }

        if (n > 0)
            XUtility::XdumpBuffer ("Final read in:", chunk, n);

        return;
    }
}

unsigned int XTCPClientConnection::xexchange (void* message, unsigned int messageLength, void* reply, unsigned int replyLength,
                                              bool flushFirst, bool untilTerminator, unsigned char terminator)
{
    const juce::ScopedLock sl (connectionLock);

    if (! active)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPClientConnection->XsendMessageAndGetReply: Connective already inactive. Waiting for cleanup");
        return 0;
    }

    if (flushFirst && socket != nullptr && socket->isConnected())
        xdrainStaleInput();

    if (! XsendMessage (message, messageLength))
    {
        XcloseConnection();
        XLogger::Xlog (XLOG_ERROR, "XTCPClientConnection->XsendMessageAndGetReply: Send Failure: Abort Read!");
        return XTCPClient::C_exchangeFailed;
    }

    if (replyLength == 0)
        return 0;

    auto* bytes = static_cast<unsigned char*> (reply);
    unsigned int received = 0;
    bool complete = false;

    try
    {
        for (int poll = 0; poll < limits.replyPolls && ! complete; ++poll)
        {
            idleTime = 0;

            // Checked every poll, so that a stopping client or caller ends a
            // long wait for a silent device at once.
            if (! active || juce::Thread::currentThreadShouldExit())
                break;

            if (socket == nullptr || ! socket->isConnected())
                continue;

            const int n = XSocketIO::XreadAvailable (*socket, bytes + received, (int) (replyLength - received), limits.pollSliceMs);

            // The peer has gone: nothing more can come.
            if (n == XSocketIO::XREAD_CLOSED)
                break;

            received += (unsigned int) juce::jmax (0, n);
            complete = received == replyLength
                        || (untilTerminator && received > 0 && bytes[received - 1] == terminator);
        }
    }
    catch (...)
    {
        XcloseConnection();
        XLogger::Xlog (XLOG_ERROR, "XTCPClientConnection->XsendMessageAndGetReply: Read Exception: Abort Read!");
        return XTCPClient::C_exchangeFailed;
    }

    if (complete)
    {
        if (XLogger::C_networkCapture)
            XLogger::XnetworkCapture (ip, port, XCAPTURE_RECEIVE, bytes, received);

        return received;
    }

    XLogger::Xlog (XLOG_ERROR, "XTCPClientConnection->XsendMessageAndGetReply: Timeout on waiting for remote reply. Only "
                                   + juce::String (received) + " bytes read");
    XUtility::XdumpBuffer ("Command Send :", message, (int) messageLength);
    XUtility::XdumpBuffer ("Byte Read :", reply, (int) received);
    XcloseConnection();
    return received;
}

//==============================================================================
XTCPClient::XTCPClient() = default;

XTCPClient::~XTCPClient()
{
    // Owners stop the client first; one deleted without it stops here.
    if (XgetConnectionCount() > 0)
        XstopClient();

    if (auto* timer = XNetworkTimerManager::XgetExistingInstance())
        timer->XremoveTimerListener (this);
}

void XTCPClient::XstartClient()
{
    const juce::ScopedLock sl (lock);

    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XaddTimerListener (this);

    running = true;
}

int XTCPClient::XgetConnectionCount() const
{
    const juce::ScopedLock sl (lock);
    return connections.size();
}

bool XTCPClient::XisBackingOff (const juce::String& ip, int port) const
{
    const juce::ScopedLock sl (lock);
    return backOff.contains (XTCPConnectionPool::Xkey (ip, port));
}

XTCPClientConnection* XTCPClient::xgetConnection (const juce::String& ip, int port, bool closeWhenIdle)
{
    const auto key = XTCPConnectionPool::Xkey (ip, port);

    // Hands out conn with its use count raised; under the client lock.
    auto lend = [closeWhenIdle] (XTCPClientConnection* conn) -> XTCPClientConnection*
    {
        const juce::ScopedLock ul (conn->useCountLock);
        ++conn->useCount;
        conn->closeWhenIdle = closeWhenIdle;
        return conn;
    };

    // A failed connection replaced below; deleted outside the client lock.
    std::unique_ptr<XTCPClientConnection> failed;

    {
        const juce::ScopedLock sl (lock);

        if (! running)
        {
            XLogger::Xlog (XLOG_WARNING, "XTCPClient->xgetConnection: TCP client service NOT running or exiting!");
            return nullptr;
        }

        if (connections.contains (key))
        {
            auto* existing = connections[key];

            if (existing != nullptr && existing->XisActive())
                return lend (existing);

            // One that failed (a time-out, a peer that hung up) and that
            // nobody holds any more gives way to a new connection now: left
            // for the timer, every exchange until its next tick would fail.
            if (existing != nullptr)
            {
                const juce::ScopedLock ul (existing->useCountLock);

                if (existing->useCount > 0)
                    return nullptr;
            }

            connections.remove (key);
            failed.reset (existing);
        }

        if (backOff.contains (key))
            return nullptr;
    }

    if (! portCheck.Xadmit (ip, port))
        return nullptr;

    // Connecting takes up to the connect time-out: never under the client lock.
    std::unique_ptr<XTCPClientConnection> fresh (new XTCPClientConnection (ip, port, limits));
    std::unique_ptr<XTCPClientConnection> discarded;
    XTCPClientConnection* result = nullptr;

    {
        const juce::ScopedLock sl (lock);

        if (! fresh->active)
        {
            if (! backOff.contains (key))
                backOff.set (key, limits.backOffTicks);

            discarded = std::move (fresh);
        }
        else if (! running)
        {
            XLogger::Xlog (XLOG_WARNING, "XTCPClient->xgetConnection: TCP client service NOT running or exiting!");
            discarded = std::move (fresh);
        }
        else if (connections.contains (key))
        {
            // Another caller connected meanwhile: its connection is the pool's.
            discarded = std::move (fresh);
            auto* existing = connections[key];
            result = existing != nullptr && existing->XisActive() ? lend (existing) : nullptr;
        }
        else
        {
            result = lend (fresh.get());
            connections.set (key, fresh.release());
        }
    }

    return result;
}

void XTCPClient::XreleaseConnection (XTCPClientConnection* connection)
{
    if (connection == nullptr)
        return;

    const juce::ScopedLock sl (lock);
    XTCPConnectionPool::XgiveBack (*connection);
}

bool XTCPClient::XsendMessage (const juce::String& ip, int port, bool closeWhenIdle, void* data, unsigned int length)
{
    auto* connection = xgetConnection (ip, port, closeWhenIdle);

    if (connection == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPClient->XsendMessage: Failed to get connection! Aborted!");
        return false;
    }

    const bool sent = connection->XsendMessage (data, length);
    XreleaseConnection (connection);
    return sent;
}

unsigned int XTCPClient::XsendMessageAndGetReply (const juce::String& ip, int port, bool closeWhenIdle,
                                                  void* message, unsigned int messageLength,
                                                  void* reply, unsigned int replyLength,
                                                  bool flushFirst, bool untilTerminator, unsigned char terminator)
{
    auto* connection = xgetConnection (ip, port, closeWhenIdle);

    if (connection == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPClient->XsendMessageAndGetReply: Failed to get connection! Aborted!");
        return C_exchangeFailed;
    }

    const auto result = connection->xexchange (message, messageLength, reply, replyLength, flushFirst, untilTerminator, terminator);
    XreleaseConnection (connection);
    return result;
}

//==============================================================================
void XTCPClient::XinactivateAllConnections()
{
    const juce::ScopedLock sl (lock);
    XTCPConnectionPool::XinactivateAll (connections);
}

void XTCPClient::XtimerCallback()
{
    juce::Array<XTCPClientConnection*> removed;

    {
        const juce::ScopedTryLock sl (lock);

        if (! sl.isLocked())
            return;

        removed = XTCPConnectionPool::Xsweep (connections, backOff, idleLimit,
                                              [] (XTCPClientConnection& connection) { connection.XcloseConnection(); });
    }

    for (auto* connection : removed)
        delete connection;
}

void XTCPClient::XstopClient()
{
    XleaveTickAndHalt (this, lock, running);

    // Exchanges waiting for an answer end now instead of after their time-out.
    XinactivateAllConnections();

    for (;;)
    {
        {
            const juce::ScopedLock sl (lock);

            if (! XTCPConnectionPool::XanyInUse (connections))
                break;
        }

        juce::Thread::sleep (limits.stopPauseMs);
    }

    juce::Array<XTCPClientConnection*> removed;

    {
        const juce::ScopedLock sl (lock);
        removed = XTCPConnectionPool::XtakeAll (connections);
    }

    for (auto* connection : removed)
        delete connection;
}
