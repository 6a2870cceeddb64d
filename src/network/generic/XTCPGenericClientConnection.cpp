/*
 * Runs one TCP connection to a device: the constructor connects, callers send on their own
 * threads, and the connection's thread cuts the incoming stream into messages for the listeners.
 * One re-entrant lock, socketLock, covers the socket, the receive buffer and the command prefix,
 * so a send and a framed read exclude each other. For a protocol with PJLink authentication,
 * XgreetDevice has to run before the reader starts and before the first command, because it takes
 * the greeting off the stream and derives the prefix from it. Closing sets flags that the reader
 * checks between steps, and uses are counted under a lock of their own so that the owner knows
 * when it may retire the connection.
 */
#include "XTCPGenericClientConnection.h"

#include "XPJLinkAuthentication.h"

#include <definitions/thirdparty/XGenericProtocolDescription.h>
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XSocketIO.h>

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>

// Blocks the calling thread for up to limits.connectTimeoutMs and does not start the reader. After
// a failed connect or a null protocol the socket is null, so the owner must look at the connected
// state before using the object.
XTCPGenericClientConnection::XTCPGenericClientConnection (const juce::String& remoteIP, int remotePort,
                                                          const XGenericProtocolDescription* p,
                                                          const XTCPClientLimits& l, std::shared_ptr<XCallGate> g)
    : juce::Thread ("TCP_Generic_" + juce::String (remotePort)), ip (remoteIP), port (remotePort), protocol (p),
      limits (l), socket (std::make_unique<juce::StreamingSocket>()), gate (std::move (g))
{
    const juce::ScopedLock sl (socketLock);

    if (! socket->connect (ip, port, limits.connectTimeoutMs))
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPGenericClientConnection->XTCPClientConnection: Cannot form connection to remote host "
                                       + ip + ":" + juce::String (port));
        socket.reset();
    }
    else if (protocol == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPGenericClientConnection->XTCPClientConnection: Null framing type! Abort!");
        socket->close();
        socket.reset();
    }

    connected = socket != nullptr && socket->isConnected();
    // A connection that never opened counts as closing from the start, which lets run() end
    // without logging an error.
    closing = ! connected;
}

XTCPGenericClientConnection::~XTCPGenericClientConnection()
{
    // Owners hand the connection over stopped; this only guards a reader
    // still running when the connection is deleted.
    closing = true;
    // The thread is stopped before socketLock is taken: the reader needs that lock for each read,
    // so holding it here would block the very thread being waited for.
    stopThread (XNetworkThreadCleanupManager::C_stopLimitMs);

    const juce::ScopedLock sl (socketLock);

    if (socket != nullptr)
        socket->close();

    socket.reset();
}

int XTCPGenericClientConnection::XgetActiveUses() const
{
    // A lock apart from socketLock, so that the client can ask for the uses on its tick without
    // waiting for a framed read to end.
    const juce::ScopedLock ul (useLock);
    return activeUses;
}

void XTCPGenericClientConnection::xaddUse (int delta)
{
    const juce::ScopedLock ul (useLock);
    // Never drops below 0: a surplus give-back at 0 uses stays at 0, so the next lend still counts
    // as 1.
    activeUses = juce::jmax (0, activeUses + delta);
}

//==============================================================================
void XTCPGenericClientConnection::XcloseConnection()
{
    // Waits for a framed read in progress on another thread. The lock is re-entrant, so the read
    // and send paths may close the connection while they hold it.
    const juce::ScopedLock sl (socketLock);
    closing = true;
    connected = false;

    if (socket != nullptr)
        socket->close();

    socket.reset();
}

bool XTCPGenericClientConnection::XsendMessage (const void* bytes, unsigned int length)
{
    const juce::ScopedLock sl (socketLock);

    if (! connected)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPGenericClientConnection->XsendMessage: Connective already inactive. Waiting for cleanup");
        return false;
    }

    // Restarts the idle count that the client's tick raises by 1000, even if the send below then
    // fails.
    idleTime = 0;

    // The prefix and the command go as one write: a projector reads them as one line.
    auto prefixed = [this, command = bytes, commandLength = length]
    {
        // Built from the caller's own pointer and length, captured by value before they are
        // redirected to the prefixed copy. A second call therefore never prefixes twice: a 32-byte
        // prefix and a 9-byte command give 41 bytes each time.
        juce::MemoryBlock line (commandPrefix);

        if (command != nullptr && commandLength > 0)
            line.append (command, commandLength);

        return line;
    };

    // Owns the bytes being sent, so it has to live until XsendWithRetries returns.
    juce::MemoryBlock first;

    if (! commandPrefix.isEmpty() && bytes != nullptr && length > 0)
    {
        first = prefixed();
        bytes = first.getData();
        length = (unsigned int) first.getSize();
    }

    XSocketIO::XRetriedSend send { "XTCPGenericClientConnection", ip, port, limits.connectTimeoutMs, limits.writeWaitMs,
                                   [this] { XcloseConnection(); }, {}, {} };

    // A device that greets each connection has greeted the new one with a
    // random text of its own: the old prefix would be refused.
    if (xgreets())
        send.connectedAnew = [this, &prefixed] (juce::MemoryBlock& line)
        {
            // Left-over bytes of the old stream would otherwise stand in front of the new greeting
            // and spoil its parsing.
            receiveBuffer.Xclear();
            xgreet();
            line = prefixed();
            // Reading the greeting may find the connection closed again, and xreadStep then resets
            // the socket: there is nothing left to send on.
            return socket != nullptr;
        };

    return XSocketIO::XsendWithRetries (socket, send, bytes, length);
}

bool XTCPGenericClientConnection::xgreets() const noexcept
{
    return protocol != nullptr && protocol->authentication == X_AUTH_PJLINK;
}

void XTCPGenericClientConnection::XgreetDevice (const juce::String& devicePassword, int budgetMs)
{
    if (! xgreets() || ! connected)
        return;

    const juce::ScopedLock sl (socketLock);
    // Password and budget are kept because a reconnect during a send greets again without the
    // client's help.
    password = devicePassword;
    greetingBudgetMs = budgetMs;
    xgreet();
}

void XTCPGenericClientConnection::xgreet()
{
    const auto where = ip + ":" + juce::String (port);
    unsigned char greeting[XGenericFrameBuffer::C_size];
    // Cleared first, so that each early return below leaves the commands without a prefix rather
    // than with one from an earlier greeting.
    commandPrefix.reset();
    const int length = xreadNextFramedMessage (greeting, greetingBudgetMs);

    if (length <= 0)
    {
        XLogger::Xlog (XLOG_WARNING, "XTCPGenericClientConnection->XgreetDevice: No PJLink greeting from " + where
                                         + " in time; commands are sent without authentication");
        return;
    }

    const auto read = XPJLinkAuthentication::XreadGreeting (greeting, length);

    if (read.kind == XPJLinkAuthentication::XGreeting::notGreeting)
    {
        XLogger::Xlog (XLOG_WARNING, "XTCPGenericClientConnection->XgreetDevice: " + where
                                         + " did not greet as a PJLink projector; commands are sent without authentication");
        return;
    }

    // Without a password the commands go bare; the refusal they meet is
    // reported once for the address (XTCPGenericClient).
    if (read.kind == XPJLinkAuthentication::XGreeting::open || password.isEmpty())
        return;

    const auto prefix = XPJLinkAuthentication::XcommandPrefix (read.random, password);
    // Copies the digits without a terminating zero, which would otherwise land between the prefix
    // and the command.
    commandPrefix = juce::MemoryBlock (prefix.toRawUTF8(), prefix.getNumBytesAsUTF8());
}

// Besides testing the line, this tells the listeners of a refusal. True means the message is used
// up and must not be delivered as an answer.
bool XTCPGenericClientConnection::xisPasswordRefusal (const unsigned char* bytes, int length)
{
    if (! xgreets() || ! XPJLinkAuthentication::XisPasswordRefusal (bytes, length))
        return false;

    const bool given = password.isNotEmpty();
    xtellListeners ([this, given] (XGenericProtocolListener& listener, juce::String& remote)
                    { listener.XgenericPasswordRefusedHandler (remote, port, given); });
    return true;
}

template <typename Call>
void XTCPGenericClientConnection::xtellListeners (Call&& call)
{
    // The listeners are called from a copy, so listenerLock is not held while their handlers run.
    juce::Array<XGenericProtocolListener*> receivers;

    {
        const juce::ScopedLock ll (listenerLock);
        receivers = listeners;
    }

    // The pass is held until the last call returns. The client closes the gate in its destructor,
    // and from then on a message is dropped here.
    XCallGate::XPass pass (*gate);

    if (! pass.XisOpen())
        return;

    // Handlers take the address by non-const reference, so they get a copy and cannot alter ip.
    juce::String remote (ip);

    for (int i = receivers.size(); --i >= 0;)
        call (*receivers.getUnchecked (i), remote);
}

//==============================================================================
bool XTCPGenericClientConnection::xreadStep (int& quietMs)
{
    // Expects socketLock to be held by the caller, since the socket could otherwise be reset
    // during the read.
    if (socket == nullptr || ! connected)
        return false;

    const int n = XSocketIO::XreadAvailable (*socket, receiveBuffer.XgetFreeSpace(), receiveBuffer.XgetFreeCount(), C_readWaitMs);

    if (n == XSocketIO::XREAD_CLOSED)
    {
        // The device has gone; housekeeping removes the connection.
        XLogger::Xlog (XLOG_DEBUG, "XTCPGenericClientConnection->xreadStep: Connection closed by " + ip + ":" + juce::String (port));
        XcloseConnection();
        return false;
    }

    if (n > 0)
    {
        receiveBuffer.XcommitReceived (n);
        quietMs = 0;
    }
    else
    {
        // Whatever is neither data nor a close counts as silence, and received bytes set the count
        // back to 0. The budget thus limits a pause, not the whole read: one of three times
        // C_readWaitMs ends after three empty steps in a row.
        quietMs += C_readWaitMs;
    }

    return true;
}

template <typename Take>
int XTCPGenericClientConnection::xreadFramed (Take&& take, unsigned char* destination, int budgetMs)
{
    // Held for the whole wait, so a send from another thread goes out only after this read has a
    // frame or gives up.
    const juce::ScopedLock sl (socketLock);
    int quietMs = 0;

    for (;;)
    {
        const bool open = xreadStep (quietMs);
        // Tried even when the step found the connection closed, so that a complete frame already
        // in the buffer is still returned.
        const int length = take (destination);

        if (length > 0)
            return length;

        // A worker waiting on a reply gives up when it is asked to end, as the
        // connection's own reader does: a shut-down must not wait for a silent
        // device's whole reply time.
        if (! open || quietMs >= budgetMs || threadShouldExit() || closing || juce::Thread::currentThreadShouldExit())
        {
            // The bytes of an unfinished frame go too, so that they are not joined to a later
            // message.
            receiveBuffer.Xclear();
            return -1;
        }
    }
}

int XTCPGenericClientConnection::xreadNextStartStopFramingMessage (unsigned char* destination, int budgetMs)
{
    return xreadFramed ([this] (unsigned char* d) { return receiveBuffer.XtakeStartStopFrame (protocol->startBytes, protocol->stopBytes, d); },
                        destination, budgetMs);
}

int XTCPGenericClientConnection::xreadNextStopFramingMessage (unsigned char* destination, int budgetMs)
{
    return xreadFramed ([this] (unsigned char* d) { return receiveBuffer.XtakeStopFrame (protocol->stopBytes, d); },
                        destination, budgetMs);
}

int XTCPGenericClientConnection::xreadNextIPFramingMessage (unsigned char* destination, int budgetMs)
{
    // No start or stop bytes are involved: what the buffer hands over counts as one message.
    return xreadFramed ([this] (unsigned char* d) { return receiveBuffer.XtakeAll (d); }, destination, budgetMs);
}

int XTCPGenericClientConnection::xreadNextFramedMessage (unsigned char* destination, int budgetMs)
{
    // The framing readers use protocol unchecked, so this test for null protects them. An unknown
    // frame type returns -1 at once, without reading.
    switch (protocol != nullptr ? protocol->frameType : X_FRAME_TYPE_NONE)
    {
        case X_START_STOP_BYTE:     return xreadNextStartStopFramingMessage (destination, budgetMs);
        case X_STOP_BYTE_ONLY:      return xreadNextStopFramingMessage (destination, budgetMs);
        case X_USE_IP_FRAME:        return xreadNextIPFramingMessage (destination, budgetMs);
        default:                    return -1;
    }
}

void XTCPGenericClientConnection::xdeliver (const unsigned char* bytes, int length)
{
    // Counts a use for as long as the listeners run, so the tick does not take the connection for
    // unused. The destructor gives it back even when a listener throws.
    struct XDelivery
    {
        explicit XDelivery (XTCPGenericClientConnection& c) : connection (c)  { connection.xaddUse (1); }
        ~XDelivery()                                                            { connection.xaddUse (-1); }
        XTCPGenericClientConnection& connection;
    } delivery (*this);

    if (XLogger::C_networkCapture)
        XLogger::XnetworkCapture (ip, port, XCAPTURE_RECEIVE, bytes, (unsigned int) length);

    // The bytes belong to the caller's buffer, which is reused or gone after the call, so a
    // listener has to copy what it wants to keep.
    xtellListeners ([this, bytes, length] (XGenericProtocolListener& listener, juce::String& remote)
                    { listener.XgenericMessageHandler (X_TRANSPORT_TCP, remote, port, const_cast<unsigned char*> (bytes),
                                                       (unsigned int) length); });
}

bool XTCPGenericClientConnection::XsendCommand (const void* bytes, unsigned int length)
{
    if (! xgreets())
        return XsendMessage (bytes, length);

    // A projector takes one command at a time and closes the connection
    // after refusing a password: the answer is read before the next command
    // can go, so that a refusal is seen rather than lost with the socket.
    const juce::ScopedLock sl (socketLock);

    if (! XsendMessage (bytes, length))
        return false;

    unsigned char answer[XGenericFrameBuffer::C_size];
    const int got = xreadNextFramedMessage (answer, C_answerBudgetMs);

    // Silence is no failure: the command went out, and an answer that comes later is left to the
    // reader thread.
    if (got <= 0)
        return true;

    if (xisPasswordRefusal (answer, got))
    {
        // Marks the connection dead, so that the client's next request that may create one
        // replaces it with a fresh, newly greeted connection.
        XcloseConnection();
        return false;
    }

    // Runs on the sending thread with socketLock still held, so a listener must not wait for
    // another thread that needs this connection.
    xdeliver (answer, got);
    return true;
}

//==============================================================================
void XTCPGenericClientConnection::run()
{
    XThreadName::XnameCurrentThread();
    {
        // Released before the loop starts, as senders could otherwise never get the lock.
        const juce::ScopedLock sl (socketLock);

        if (socket == nullptr)
        {
            // Closed before the thread first ran (a tick found it idle, its
            // owner let it go, or the connect failed and said so): nothing
            // to read, and no fault.
            if (! closing)
                XLogger::Xlog (XLOG_ERROR, "XTCPGenericClientConnection->run: Not able to run background processing Thread on TCP port "
                                               + juce::String (port));
            return;
        }
    }

    while (! threadShouldExit() && ! closing)
    {
        // The client can mark a connection unusable without closing it. The thread then idles here
        // until it is closed or told to exit.
        if (! connected)
        {
            wait (C_passPauseMs);
            continue;
        }

        try
        {
            // Waiting for data holds no use: a connection whose reader only
            // waits counts as unused, and closing it waits for the read on
            // the socket lock. A message being delivered holds one.
            const int length = xreadNextFramedMessage (message, C_quietBudgetMs);

            if (length > 0 && ! xisPasswordRefusal (message, length))
                xdeliver (message, length);
        }
        catch (...)
        {
            // Caught here so that a throwing listener costs one message and not the reader thread.
            XLogger::Xlog (XLOG_ERROR, "XTCPGenericClientConnection->run: Exception detected! Skipping message...");
        }

        // The pause leaves socketLock free between two reads, which gives waiting senders their
        // chance to take it.
        if (! closing)
            wait (C_passPauseMs);
    }
}
