#include "XTCPPelmorClientConnection.h"
#include "XPelmorFrameRules.h"

#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XSocketIO.h>

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>
#include <base/utilities/XUtility.h>

#include <climits>

namespace
{
    constexpr size_t C_receiveBlockSize = 1024;
    constexpr unsigned int TcpPelmorClientConnectionC_dumpLimit = 100;
    constexpr int TcpPelmorClientConnectionC_shrinkAfterPasses = 10;
    constexpr int TcpPelmorClientConnectionC_lockSliceMs = 5;

    /** The socket lock for a caller's exchange, given up once the caller is
        asked to end: another caller's exchange (a heartbeat's information
        request to a device that stopped answering) may hold it for a whole
        reply time, and the shut-down waits for the workers it stops. */
    class XPelmorSocketHold
    {
    public:
        XPelmorSocketHold (const juce::CriticalSection& l, const XTCPPelmorClientConnection& connection) : lock (l)
        {
            while (! (held = lock.tryEnter()))
            {
                if (connection.XshouldAbandonWaits())
                    return;

                juce::Thread::sleep (TcpPelmorClientConnectionC_lockSliceMs);
            }
        }

        ~XPelmorSocketHold()
        {
            if (held)
                lock.exit();
        }

        bool held = false;

    private:
        const juce::CriticalSection& lock;

        JUCE_DECLARE_NON_COPYABLE (XPelmorSocketHold)
    };
}

//==============================================================================
XTCPPelmorClientConnection::XTCPPelmorClientConnection (juce::uint64 id, const juce::String& address, int portNumber,
                                                        const unsigned char* keepAlive, juce::uint32 keepAliveSize,
                                                        bool async, const XPelmorClientLimits& clientLimits)
    : juce::Thread ("TCP_Pelmor_" + juce::String (portNumber)),
      deviceID (id), ip (address), port (portNumber),
      assembler (clientLimits.maximumFrameSize),
      asynchronous (async), keepAliveFrame (keepAlive), keepAliveLength (keepAliveSize),
      limits (clientLimits)
{
    socket = std::make_unique<juce::StreamingSocket>();

    if (! socket->connect (ip, port, limits.connectTimeoutMs))
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPPelmorClientConnection->XTCPPelmorClientConnection: Cannot form connection to remote host "
                                       + ip + ":" + juce::String (port));
        socket.reset();
    }

    active = socket != nullptr;
    closed = ! active;
    addListener (this);
}

XTCPPelmorClientConnection::~XTCPPelmorClientConnection()
{
    stopThread (XNetworkThreadCleanupManager::C_stopLimitMs);
    removeListener (this);
    XcloseConnection();
}

void XTCPPelmorClientConnection::exitSignalSent()
{
    idleWait.Xwake();
    notify();
}

size_t XTCPPelmorClientConnection::XgetReceiveBufferCapacity() const
{
    const juce::ScopedLock sl (socketLock);
    return assembler.XgetCapacity();
}

void XTCPPelmorClientConnection::XcloseConnection()
{
    const juce::ScopedLock sl (socketLock);
    closed = true;
    active = false;

    if (socket != nullptr)
        socket->close();

    socket.reset();
    assembler.Xclear();
    idleWait.Xwake();
}

bool XTCPPelmorClientConnection::XshouldAbandonWaits() const
{
    if (threadShouldExit())
        return true;

    // On the connection's own thread that was the whole question; asking the
    // framework which thread is running walks every thread it knows, and the
    // reader asks on every wait.
    if (juce::Thread::getCurrentThreadId() == getThreadId())
        return false;

    return juce::Thread::currentThreadShouldExit();
}

void XTCPPelmorClientConnection::xraiseUsage()
{
    const juce::ScopedLock cl (countLock);
    ++usageCount;
}

void XTCPPelmorClientConnection::xlowerUsage()
{
    const juce::ScopedLock cl (countLock);
    --usageCount;
}

void XTCPPelmorClientConnection::xdeliver (juce::MemoryBlock& frame, unsigned int length)
{
    juce::Array<XPelmorProtocolListener*> copy;

    {
        const juce::ScopedLock ll (listenerLock);
        copy = listeners;
    }

    for (int i = copy.size(); --i >= 0;)
        copy.getUnchecked (i)->XpelmorMessageHandler (deviceID, ip, port, frame, length);
}

//==============================================================================
bool XTCPPelmorClientConnection::XsendMessage (const void* frame, unsigned int length)
{
    const XPelmorSocketHold hold (socketLock, *this);

    if (! hold.held)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPPelmorClientConnection->XsendMessage: Stopping. Message not sent");
        return false;
    }

    if (! active)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPPelmorClientConnection->XsendMessage: Connective already inactive. Waiting for cleanup");
        return false;
    }

    idleTime = 0;

    if (length == 0)
        return true;

    const auto target = juce::String (deviceID) + "@" + ip + ":" + juce::String (port);
    int last = 0;

    for (int attempt = 2; attempt >= 0; --attempt)
    {
        bool sent = false, threw = false;

        try
        {
            sent = socket != nullptr && socket->isConnected()
                && XSocketIO::XwriteAll (*socket, frame, (int) juce::jmin (length, (unsigned int) INT_MAX), limits.writeWaitMs, last);
        }
        catch (...)
        {
            threw = true;
        }

        if (sent)
        {
            XPelmorFrameRules::Xcapture (ip, port, attempt == 2 ? XCAPTURE_SEND : XCAPTURE_RESEND,
                                         static_cast<const unsigned char*> (frame), length);

            // On a control connection the device may answer a command that was
            // sent without waiting: the next exchange first waits this long
            // for such an answer and drops it.
            if (! asynchronous)
                strayAnswerUntil = juce::Time::getMillisecondCounter() + (juce::uint32) limits.strayAnswerWindowMs;

            return true;
        }

        if (length <= TcpPelmorClientConnectionC_dumpLimit)
            XUtility::XdumpBuffer ("Error Sending Pelmor TCP Message:", frame, (int) length);
        else
            XUtility::XdumpBuffer ("Error Sending Pelmor TCP Message first 100 Bytes:", frame, (int) TcpPelmorClientConnectionC_dumpLimit);

        XLogger::Xlog (XLOG_ERROR, juce::String (threw ? "XTCPPelmorClientConnection->XsendMessage: Exception writing TCP message to "
                                                       : "XTCPPelmorClientConnection->XsendMessage: Error writing TCP message to ")
                                       + target + " : error =" + juce::String (last) + ". Retry " + juce::String (attempt) + "...");

        // A stopping caller gets no reconnect: each one may wait its whole time-out.
        if (XshouldAbandonWaits())
            break;

        if (closed || socket == nullptr)
            continue;

        // A failed write leaves the stream in an unknown state: start afresh.
        socket->close();
        assembler.Xclear();

        if (! socket->connect (ip, port, limits.connectTimeoutMs))
        {
            XLogger::Xlog (XLOG_ERROR, "XTCPPelmorClientConnection->XsendMessage: Cannot form connection to remote host "
                                           + target + ". Abort message sent");
            XcloseConnection();
        }
    }

    XcloseConnection();
    XLogger::Xlog (XLOG_ERROR, "XTCPPelmorClientConnection->XsendMessage: All retry failed writing TCP message to "
                                   + ip + ":" + juce::String (port) + ". Inactivating the connection.");
    return false;
}

int XTCPPelmorClientConnection::XsendMessageAndGetReply (const void* frame, unsigned int length, juce::MemoryBlock& reply,
                                                         unsigned int& replyLength, int waitMs)
{
    replyLength = 0;

    if (asynchronous)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPPelmorClientConnection->XsendMessageAndGetReply: Trying to send message and get reply on an async connection. This operation is NOT supported. Abort send!");
        return -1;
    }

    const XPelmorSocketHold hold (socketLock, *this);

    if (! hold.held)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPPelmorClientConnection->XsendMessageAndGetReply: Stopping. Abort Read!");
        return -1;
    }

    if (! active)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPPelmorClientConnection->XsendMessageAndGetReply: Connection already inactive. Waiting for cleanup");
        return -1;
    }

    xdropStaleAnswers();

    if (! XsendMessage (frame, length))
    {
        XcloseConnection();
        XLogger::Xlog (XLOG_ERROR, "XTCPPelmorClientConnection->XsendMessageAndGetReply: Send Failure: Abort Read!");
        return -1;
    }

    strayAnswerUntil = 0;

    try
    {
        for (;;)
        {
            const int n = xreadNextMessage (reply, replyLength, waitMs);

            if (n < 1)
            {
                const bool abandoned = XshouldAbandonWaits();
                XcloseConnection();
                XLogger::Xlog (XLOG_ERROR, abandoned ? "XTCPPelmorClientConnection->XsendMessageAndGetReply: Stopping. Abort Read!"
                                                     : "XTCPPelmorClientConnection->XsendMessageAndGetReply: Timeout on Read. Abort Read!");
                replyLength = 0;
                return -1;
            }

            const auto* bytes = static_cast<const unsigned char*> (reply.getData());

            if (XPelmorFrameRules::XanswersRequest (static_cast<const unsigned char*> (frame), length, bytes, (juce::uint32) n))
            {
                XPelmorFrameRules::Xcapture (ip, port, XCAPTURE_RECEIVE, bytes, (juce::uint32) n);
                return n;
            }

            XPelmorFrameRules::Xcapture (ip, port, XCAPTURE_IGNORE, bytes, (juce::uint32) n);
            XLogger::Xlog (XLOG_DEBUG, "XTCPPelmorClientConnection->XsendMessageAndGetReply: Dropped a frame that does not answer the request from "
                                           + ip + ":" + juce::String (port));
        }
    }
    catch (...)
    {
        XcloseConnection();
        XLogger::Xlog (XLOG_ERROR, "XTCPPelmorClientConnection->XsendMessageAndGetReply: Read Exception: Abort Read!");
        replyLength = 0;
        return -1;
    }
}

void XTCPPelmorClientConnection::xdropStaleAnswers()
{
    juce::MemoryBlock scratch;
    juce::uint32 length = 0;

    for (;;)
    {
        while (assembler.XnextFrame (scratch, length) == XPelmorFrameAssembler::XFRAME)
            XPelmorFrameRules::Xcapture (ip, port, XCAPTURE_IGNORE, static_cast<const unsigned char*> (scratch.getData()), length);

        const auto now = juce::Time::getMillisecondCounter();
        const int left = strayAnswerUntil > now ? (int) (strayAnswerUntil - now) : 0;
        bool lost = false;

        if (! xreadSome (juce::jmin (left, limits.sliceMs), lost) && (left == 0 || lost))
            break;
    }

    strayAnswerUntil = 0;
}

bool XTCPPelmorClientConnection::xpeerStillThere()
{
    const XPelmorSocketHold hold (socketLock, *this);

    if (! hold.held || ! active || closed)
        return false;

    // An asynchronous connection's own thread reads every frame and notices a
    // closed peer itself; reading here would take frames from its listeners.
    if (asynchronous)
        return true;

    xdropStaleAnswers();
    return active && ! closed;
}

bool XTCPPelmorClientConnection::xreadSome (int waitMs, bool& lostPeer)
{
    lostPeer = false;

    if (closed || socket == nullptr)
    {
        lostPeer = true;
        return false;
    }

    size_t available = 0;
    auto* space = assembler.XgetWriteSpace (available);
    const int n = XSocketIO::XreadAvailable (*socket, space, (int) juce::jmin (available, (size_t) INT_MAX), waitMs);

    if (n == XSocketIO::XREAD_CLOSED)
    {
        lostPeer = true;
        XcloseConnection();
        return false;
    }

    if (n == XSocketIO::XREAD_NOTHING)
        return false;

    assembler.XcommitWrite ((size_t) n);
    return true;
}

int XTCPPelmorClientConnection::xreadNextMessage (juce::MemoryBlock& frame, unsigned int& length, int timeoutMs)
{
    const juce::ScopedLock sl (socketLock);
    length = 0;

    try
    {
        int silence = 0;
        bool readOnce = false;

        for (;;)
        {
            juce::uint32 size = 0;
            const auto result = assembler.XnextFrame (frame, size);

            if (result == XPelmorFrameAssembler::XFRAME)
            {
                length = size;
                return (int) size;
            }

            if (result == XPelmorFrameAssembler::XOVERFLOW)
            {
                XLogger::Xlog (XLOG_ERROR, "XTCPPelmorClientConnection::xreadNextStartStopFramingMessage: Frame longer than "
                                               + juce::String (limits.maximumFrameSize) + " bytes from " + ip + ":"
                                               + juce::String (port) + ". Closing the connection");
                XcloseConnection();
                return -1;
            }

            // Checked every slice, so that a stop ends a long wait for a
            // silent device at once rather than after the whole time-out.
            if (XshouldAbandonWaits() || closed || timeoutMs < 0 || (readOnce && silence >= timeoutMs))
                return -1;

            bool lost = false;
            const int waitMs = juce::jlimit (0, limits.sliceMs, timeoutMs - silence);
            readOnce = true;

            if (xreadSome (waitMs, lost))
                silence = 0;
            else if (lost)
                return -1;
            else
                silence += waitMs;
        }
    }
    catch (...)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPPelmorClientConnection::xreadNextStartStopFramingMessage: Exception detected! Skipping message...");
        return -1;
    }
}

//==============================================================================
void XTCPPelmorClientConnection::run()
{
    XThreadName::XnameCurrentThread();
    juce::MemoryBlock block (C_receiveBlockSize);
    unsigned int length = 0;

    {
        const juce::ScopedLock sl (socketLock);

        if (socket == nullptr)
        {
            // Closed before the thread first ran (a tick found it idle, its
            // owner let it go, or the connect failed and said so): nothing
            // to read, and no fault.
            if (! closed)
                XLogger::Xlog (XLOG_ERROR, "XTCPPelmorClientConnection->run: Not able to run background processing Thread on TCP port "
                                               + juce::String (port));
            return;
        }
    }

    juce::uint32 nextKeepAlive = juce::Time::getMillisecondCounter();
    int blockCountdown = -1;
    bool dataWaiting = true;

    while (! threadShouldExit() && ! closed)
    {
        try
        {
            const auto blockSize = block.getSize();

            // Every frame that has arrived, without waiting for more: the idle
            // wait below wakes the thread when the device sends again. A read
            // that lingered for the next frame cost each frame and each
            // keep-alive a sleep and a wake-up more, which two hundred devices'
            // connections pay many times a second.
            if (asynchronous && active && dataWaiting)
            {
                xraiseUsage();

                for (int n = xreadNextMessage (block, length, 0); n > 0; n = xreadNextMessage (block, length, -1))
                {
                    XPelmorFrameRules::Xcapture (ip, port, XCAPTURE_RECEIVE, static_cast<const unsigned char*> (block.getData()), length);
                    xdeliver (block, length);
                }

                xlowerUsage();
            }

            const auto now = juce::Time::getMillisecondCounter();

            if (keepAliveFrame != nullptr && keepAliveLength > 0 && XkeepAliveIsDue (now, nextKeepAlive) && ! threadShouldExit())
            {
                nextKeepAlive = XnextKeepAliveTime (now, limits.keepAliveIntervalMs);

                if (active)
                {
                    xraiseUsage();

                    {
                        const juce::ScopedLock sl (socketLock);

                        if (asynchronous)
                        {
                            XsendMessage (keepAliveFrame, keepAliveLength);
                        }
                        else if (XsendMessageAndGetReply (keepAliveFrame, keepAliveLength, block, length,
                                                          limits.keepAliveReplyTimeoutMs) > 0)
                        {
                            xdeliver (block, length);
                        }
                    }

                    xlowerUsage();
                }
            }

            if (block.getSize() > blockSize)
                blockCountdown = TcpPelmorClientConnectionC_shrinkAfterPasses;

            if (blockCountdown > 0 && --blockCountdown == 0)
            {
                block.setSize (C_receiveBlockSize);
                blockCountdown = -1;
            }
        }
        catch (...)
        {
            XLogger::Xlog (XLOG_ERROR, "XTCPPelmorClientConnection->run: Exception detected! Skipping message...");
        }

        if (! closed && ! threadShouldExit())
            dataWaiting = xwaitForWork (nextKeepAlive);
    }
}

juce::uint32 XTCPPelmorClientConnection::XnextKeepAliveTime (juce::uint32 now, int intervalMs) noexcept
{
    // Every connection's keep-alives fall on one shared grid of the interval,
    // so a site's few hundred connections wake together once an interval
    // instead of one after another all the time: an idle computer then sleeps
    // between the bursts, where scattered wake-ups kept it from ever settling.
    // The first keep-alive still goes at once; from the second on they are an
    // interval apart.
    const auto interval = (juce::uint32) juce::jmax (1, intervalMs);
    return now - now % interval + interval;
}

bool XTCPPelmorClientConnection::XkeepAliveIsDue (juce::uint32 now, juce::uint32 nextKeepAlive) noexcept
{
    // The millisecond counter wraps after 49 days; a plain comparison would
    // then find a time past the wrap due at once, again and again.
    return (juce::int32) (now - nextKeepAlive) >= 0;
}

bool XTCPPelmorClientConnection::xwaitForWork (juce::uint32 nextKeepAlive)
{
    int waitMs = limits.keepAliveIntervalMs;

    if (keepAliveFrame != nullptr && keepAliveLength > 0)
    {
        const auto now = juce::Time::getMillisecondCounter();
        waitMs = XkeepAliveIsDue (now, nextKeepAlive) ? 0 : (int) juce::jmin ((juce::uint32) waitMs, nextKeepAlive - now);
    }

    if (waitMs <= 0)
        return true;

    if (! (asynchronous && active))
    {
        wait (waitMs);
        return true;
    }

    // The handle is read under the lock and waited on without it: a close
    // meanwhile ends the wait (or it reports data no read will find), and the
    // read that follows takes the lock and looks again.
    int handle = -1;

    {
        const juce::ScopedLock sl (socketLock);

        if (socket != nullptr)
            handle = socket->getRawSocketHandle();
    }

    return handle < 0 || idleWait.Xwait (handle, waitMs) != XSocketReadWait::XTIMEOUT;
}
