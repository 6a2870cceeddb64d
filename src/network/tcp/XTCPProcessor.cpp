/*
 * Serves one accepted connection on its own thread: a chunk is read, the listeners fill in a
 * reply, and the reply is written back before the next read. The base class keeps the idle and
 * stop state under processorLock, and uses writeLock for writing and closing. Stopping from
 * outside only sets flags and wakes the thread, which closes the socket itself on its way out.
 */
#include "XTCPProcessor.h"
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XSocketIO.h>

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>

//==============================================================================
XTCPProcessor::XTCPProcessor (juce::StreamingSocket* accepted, XServerProcessListener* listener)
    : juce::Thread ("TCP Processor Thread"),
      socket (accepted),
      port (accepted != nullptr ? accepted->getPort() : 0),
      peer (accepted != nullptr ? accepted->getHostName() : juce::String()),
      madeAtMs (juce::Time::getMillisecondCounter())
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

XTCPProcessor::~XTCPProcessor()
{
    // The locks alone would not be enough: a sender already counted but not yet holding writeLock
    // would reach for a lock that is gone. There is no time limit on this wait.
    while (senders.load() > 0)
        juce::Thread::sleep (1);

    const juce::ScopedLock pl (processorLock);
    const juce::ScopedLock wl (writeLock);

    if (socket != nullptr)
        socket->close();

    socket.reset();
}

// True means the processor has finished or has just been told to. The caller passes the time since
// its last check: with a limit of 2000 and steps of 1000 the sum goes 1000, 2000, 3000, and only
// the third call stops it, since the limit itself still passes.
bool XTCPProcessor::XcheckAndCloseIdleProcessor (int idleLimit, int elapsed)
{
    const juce::ScopedLock pl (processorLock);

    // A processor whose thread has not been started is neither idle nor done.
    if (stopped && (began || stopRequested))
        return true;

    // Time spent handling a message, or before the start, is not added to the idle time.
    if (busy || ! began)
        return false;

    idleTime += elapsed;

    if (idleTime <= idleLimit)
        return false;

    XLogger::Xlog (XLOG_DEBUG, "XTCPProcessor->XstopProcessor: Stopping TCP Processor Thread.");
    stopped = true;
    stopRequested = true;
    // Wakes the thread if it is pausing in xreadOrPause, so it need not sleep out its slice.
    notify();
    return true;
}

void XTCPProcessor::XstopProcessor()
{
    const juce::ScopedLock pl (processorLock);
    XLogger::Xlog (XLOG_DEBUG, "XTCPProcessor->XstopProcessor: Stopping TCP Processor Thread.");
    stopped = true;
    stopRequested = true;
    notify();
}

bool XTCPProcessor::XhasEnded() const
{
    const juce::ScopedLock pl (processorLock);
    return stopped && (began || stopRequested);
}

void XTCPProcessor::XstartProcessor()
{
    {
        const juce::ScopedLock pl (processorLock);
        began = true;
        // A stop requested before the start is kept: stopped stays true and run() ends without
        // reading. Both flags are set before startThread, so the new thread finds them ready.
        stopped = stopRequested;
    }

    startThread();
}

// Testing stopped and setting busy under one lock settles the race with the idle check: either
// that check sees a busy processor and leaves it, or the thread sees the stop and drops the chunk.
bool XTCPProcessor::xbeginMessage()
{
    const juce::ScopedLock pl (processorLock);

    if (stopped)
        return false;

    busy = true;
    return true;
}

void XTCPProcessor::xendMessage()
{
    const juce::ScopedLock pl (processorLock);
    busy = false;
    // Idle time counts from the end of a message, so a slow handler does not use it up.
    idleTime = 0;
    lastMessageAtMs = juce::Time::getMillisecondCounter();
    spoke = true;
}

XTCPProcessor::XActivity XTCPProcessor::XgetActivity() const
{
    const juce::ScopedLock pl (processorLock);
    const auto nowMs = juce::Time::getMillisecondCounter();

    // Differences of the wrapping counter stay right across its wrap.
    XActivity activity;
    // Made 100 ms before the wrap and asked 50 ms after it, a processor reports 150.
    activity.heldMs = nowMs - madeAtMs;
    // Until the first message has been handled, the quiet time runs from the creation of the
    // processor.
    activity.quietMs = busy ? 0 : nowMs - (spoke ? lastMessageAtMs : madeAtMs);
    activity.spoke = spoke;
    return activity;
}

void XTCPProcessor::xcloseSocket()
{
    const juce::ScopedLock wl (writeLock);

    // Closed but not reset: the reading thread uses the pointer without a lock, so only the
    // destructor frees the object.
    if (socket != nullptr)
        socket->close();
}

int XTCPProcessor::xreadOrPause (void* buffer, int maxBytes, int waitMs)
{
    // Reads without writeLock, so a read that is waiting for data does not hold up replies.
    const int n = XSocketIO::XreadAvailable (*socket, buffer, maxBytes, waitMs);

    if (n == XSocketIO::XREAD_CLOSED)
        xcloseSocket();
    else if (n == XSocketIO::XREAD_NOTHING)
        wait (waitMs);

    return n;
}

bool XTCPProcessor::XwriteToConnection (const void* data, unsigned int length, int waitMs)
{
    // Keeps a whole message together when several threads write to the same peer.
    const juce::ScopedLock wl (writeLock);

    if (socket == nullptr || ! socket->isConnected())
        return false;

    int last = 0;
    return XSocketIO::XwriteAll (*socket, data, (int) length, waitMs, last);
}

//==============================================================================
XTCPControllerProcessor::~XTCPControllerProcessor()
{
    // The thread has to end here, while the derived members that run() uses still exist; the base
    // destructor would be too late.
    stopThread (XNetworkThreadCleanupManager::C_stopLimitMs);
}

void XTCPControllerProcessor::run()
{
    XThreadName::XnameCurrentThread();
    juce::MemoryBlock message ((size_t) C_blockSize), reply ((size_t) C_blockSize);
    XLogger::Xlog (XLOG_DEBUG, "XTCPControllerProcessor->run: Start TCP Server Thread");

    while (! threadShouldExit() && ! stopped && socket != nullptr && socket->isConnected())
    {
        const int n = xreadOrPause (message.getData(), C_blockSize, readSliceMs);

        // A peer that has gone ends the thread; the next idle check removes
        // the processor.
        if (n == XSocketIO::XREAD_CLOSED)
            break;

        if (n == XSocketIO::XREAD_NOTHING)
            continue;

        if (XLogger::C_networkCapture)
            XLogger::XnetworkCapture (peer, port, XCAPTURE_RECEIVE, static_cast<unsigned char*> (message.getData()), (unsigned int) n);

        if (! xbeginMessage())
            break;

        // Cleared for every message; a length still 0 afterwards means that there is nothing to
        // send.
        unsigned int replyLength = 0;
        unsigned char status = 0;

        try
        {
            for (int i = listeners.size(); --i >= 0;)
                listeners.getUnchecked (i)->XincomingTCPMessageHandler (connectionID.load(), message, (unsigned int) n,
                                                                         reply, &replyLength, &status);
        }
        catch (...)
        {
            XLogger::Xlog (XLOG_ERROR, "XTCPControllerProcessor->run: Exception in Message Processing");
        }

        // Reached after an exception too. If busy stayed set, the idle check would never close
        // this processor.
        xendMessage();

        if (replyLength == 0)
            continue;

        // A length larger than the block would make the write run past its end, so such a reply is
        // dropped and the connection goes on.
        if (replyLength > reply.getSize())
        {
            XLogger::Xlog (XLOG_DEBUG, "XTCPControllerProcessor->run: No reply message generated!");
            continue;
        }

        if (XwriteToConnection (reply.getData(), replyLength, writeWaitMs))
        {
            if (XLogger::C_networkCapture)
                XLogger::XnetworkCapture (peer, port, XCAPTURE_SEND, static_cast<unsigned char*> (reply.getData()), replyLength);
        }
        else
        {
            XLogger::Xlog (XLOG_DEBUG, "XTCPControllerProcessor->run: Error writing response back! ignore");
        }
    }

    // Stopped by the server (idle, or to make room for another): the peer
    // hears so now, not when the reaper gets to the processor.
    stopped = true;
    // Waits for a write in progress on another thread. With stopped set on every way out of the
    // loop, XhasEnded also reports a processor whose peer has left.
    xcloseSocket();
    XLogger::Xlog (XLOG_DEBUG, "XTCPControllerProcessor->run: Stopped TCP Server Thread");
}
