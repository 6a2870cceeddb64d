#include "XUDPServer.h"
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>

namespace
{
    // The processor delivering on this thread, for XgetDatagramSender.
    thread_local const juce::String* deliveringSenderIP = nullptr;
    thread_local int deliveringSenderPort = 0;

    /** Makes a message's sender visible to XgetDatagramSender while it lives. */
    struct XDeliveringSender
    {
        XDeliveringSender (const juce::String& ip, int port) noexcept
        {
            deliveringSenderIP = &ip;
            deliveringSenderPort = port;
        }

        ~XDeliveringSender()  { deliveringSenderIP = nullptr; }
    };

    juce::String quoted (unsigned int value)
    {
        return "\"" + juce::String (value) + "\"";
    }
}

//==============================================================================
XUDPProcessor::XUDPProcessor (XServerProcessListener* server, std::shared_ptr<XCallGate> g,
                              std::shared_ptr<juce::WaitableEvent> f, int sliceMs)
    : juce::Thread ("UDP Processor Thread"), gate (std::move (g)), freed (std::move (f)), waitSliceMs (sliceMs)
{
    buffer.setSize (XUDPServer::C_maxMessageSize);

    if (server != nullptr)
        listeners.addIfNotAlreadyThere (server);
}

XUDPProcessor::~XUDPProcessor()
{
    stopThread (XNetworkThreadCleanupManager::C_stopLimitMs);
}

void XUDPProcessor::xassign (XNetworkProtocol p, const unsigned char* data, unsigned int length,
                             const juce::String& ip, int fromPort)
{
    busy = true;
    protocol = p;
    size = length;

    if (buffer.getSize() < length)
        buffer.setSize (length);

    std::memcpy (buffer.getData(), data, length);
    senderIP = ip;
    senderPort = fromPort;
    notify();
}

void XUDPProcessor::run()
{
    XThreadName::XnameCurrentThread();
    // Never cleared here: a stop asked before this thread first ran must hold.
    while (! threadShouldExit() && ! stopRequested)
    {
        bool deliver = false;

        {
            const juce::ScopedLock sl (lock);
            deliver = alive && busy && size != 0;
        }

        if (deliver)
        {
            {
                // The server may be gone by now when this processor was handed
                // to the reaper while it still held a datagram.
                XCallGate::XPass pass (*gate);

                if (pass.XisOpen())
                {
                    const XDeliveringSender sender (senderIP, senderPort);

                    for (int i = listeners.size(); --i >= 0;)
                        listeners.getUnchecked (i)->XincomingUDPMessageHandler (buffer, size, &scratch);
                }
            }

            {
                const juce::ScopedLock sl (lock);
                size = 0;
                busy = false;
                idleTime = 0;
            }

            freed->signal();
        }

        if (! stopRequested)
            wait (waitSliceMs);
    }
}

//==============================================================================
XUDPServer::XUDPServer (int portNumber, bool& ok)
    : juce::Thread ("UDP Server Thread :" + juce::String (portNumber)), port (portNumber)
{
    const juce::ScopedLock sl (lock);

    portHandle = XUDPPortTable::XgetInstance().XopenPort (port, &inlet);
    ok = portHandle != nullptr;
    addListener (&endWake);

    if (! ok)
        XLogger::Xlog (XLOG_ERROR, "XUDPServer->XUDPServer: Cannot create datagram and bind to port " + juce::String (port) + ". Abort!");
}

XUDPServer::~XUDPServer()
{
    // Owners stop the thread first; this only guards against one that did not.
    stopThread (XNetworkThreadCleanupManager::C_stopLimitMs);
    removeListener (&endWake);

    if (auto* timer = XNetworkTimerManager::XgetExistingInstance())
        timer->XremoveTimerListener (this);

    // No receiver call and no processor delivery reaches this server after these.
    XUDPPortTable::XgetInstance().XclosePort (portHandle, &inlet);
    portHandle = nullptr;
    gate->Xclose();

    // Processors that XstopServer did not hand over (it was never called).
    juce::Array<XUDPProcessor*> left;

    {
        const juce::ScopedLock sl (lock);
        left.swapWith (processors);
    }

    for (auto* processor : left)
    {
        processor->stopRequested = true;
        XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (processor);
    }
}

//==============================================================================
bool XUDPServer::xqueueDatagram (const void* data, int length, const juce::String& senderIP, int senderPort)
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    auto* const whole = isWholeMessage.load();
    const bool isWhole = whole != nullptr && length > 0 && whole (bytes, length);
    auto* const mayWait = isUnhurried.load();
    const bool unhurried = isWhole && mayWait != nullptr && mayWait (bytes, length);
    // Only a frame the taker was really asked about counts as offered: one read
    // before the receive loop began (or with no taker yet) is offered there.
    bool offered = false;

    if (isWhole && xofferToTaker (bytes, (unsigned int) length, senderIP, senderPort, &offered))
    {
        if (auto* const record = recordMessage.load())
            record (port, bytes, (unsigned int) length);

        return unhurried;
    }

    {
        const juce::ScopedLock sl (queueLock);

        if ((int) queue.size() >= queueLimit)
        {
            // Full: the reader must not pause while the receive loop catches up.
            ++droppedCount;
            return false;
        }

        queue.push_back ({ juce::MemoryBlock (data, (size_t) length), senderIP, senderPort, offered });
    }

    datagramWaiting.signal();
    return unhurried;
}

int XUDPServer::xwaitForDatagram (int timeoutMs)
{
    if (portHandle == nullptr)
        return -1;

    {
        const juce::ScopedLock sl (queueLock);

        if (! queue.empty())
            return 1;
    }

    datagramWaiting.wait (timeoutMs);

    const juce::ScopedLock sl (queueLock);
    return queue.empty() ? 0 : 1;
}

int XUDPServer::xreadDatagram (void* destination, int maxBytes, juce::String& senderIP, int& senderPort)
{
    if (portHandle == nullptr)
        return -1;

    XQueuedDatagram next;

    {
        const juce::ScopedLock sl (queueLock);

        if (queue.empty())
            return -1;

        next = std::move (queue.front());
        queue.pop_front();
    }

    const int length = juce::jmin (maxBytes, (int) next.bytes.getSize());

    if (length > 0)
        std::memcpy (destination, next.bytes.getData(), (size_t) length);

    senderIP = next.senderIP;
    senderPort = next.senderPort;
    lastReadOffered = next.offered;
    return length;
}

void XUDPServer::xbeginReceiving()
{
    stopped = false;

    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XaddTimerListener (this);
}

void XUDPServer::xendReceiving()
{
    if (auto* timer = XNetworkTimerManager::XgetExistingInstance())
        timer->XremoveTimerListener (this);
}

//==============================================================================
void XUDPServer::XsetDatagramTaker (XDatagramTaker* newTaker)
{
    const juce::ScopedLock tl (takerLock);
    taker = newTaker;
}

bool XUDPServer::xofferToTaker (const unsigned char* data, unsigned int size, const juce::String& senderIP, int senderPort,
                                bool* asked)
{
    const juce::ScopedLock tl (takerLock);

    if (asked != nullptr)
        *asked = false;

    if (taker == nullptr || stopped)
        return false;

    if (asked != nullptr)
        *asked = true;

    const XDeliveringSender sender (senderIP, senderPort);
    return taker->XtakeDatagramAtOnce (data, size, senderIP, senderPort);
}

void XUDPServer::xassignProcessor (XNetworkProtocol protocol, unsigned char* data, unsigned int size)
{
    xassignProcessor (protocol, data, size, {}, 0);
}

void XUDPServer::xassignProcessor (XNetworkProtocol protocol, unsigned char* data, unsigned int size,
                                   const juce::String& senderIP, int senderPort)
{
    // The taker already left a whole message the port's thread offered it;
    // anything else it is offered once here.
    if (! lastReadOffered && xofferToTaker (data, size, senderIP, senderPort))
        return;

    // Without a pool the receive loop delivers, for listeners that only queue:
    // a hand-over to one processor thread and back cost each datagram two
    // wake-ups in turn, which a window of datagrams in flight waited for.
    if (processorLimit <= 0)
    {
        if (stopped)
        {
            ++droppedCount;
            return;
        }

        if (delivery.getSize() < size)
            delivery.setSize (size);

        std::memcpy (delivery.getData(), data, size);
        const XDeliveringSender sender (senderIP, senderPort);
        unsigned char flag = 0;
        XincomingUDPMessageHandler (delivery, size, &flag);
        return;
    }

    for (int waitedMs = 0;;)
    {
        int poolSize = 0;

        {
            const juce::ScopedLock sl (lock);

            for (auto* processor : processors)
            {
                const juce::ScopedLock pl (processor->lock);

                if (processor->alive && ! processor->busy)
                {
                    processor->xassign (protocol, data, size, senderIP, senderPort);
                    return;
                }
            }

            poolSize = processors.size();
        }

        // Only this receive thread grows the pool, so the size read above holds.
        if (poolSize < processorLimit)
            break;

        if (waitedMs >= busyWaitLimitMs || threadShouldExit() || stopped)
        {
            ++droppedCount;
            XLogger::Xlog (XLOG_DEBUG, "XUDPServer->xassignProcessor: All " + juce::String (poolSize)
                                           + " processors busy on port " + juce::String (port) + ". Datagram dropped");
            return;
        }

        processorFreed->wait (receiveSliceMs);
        waitedMs += receiveSliceMs;
    }

    auto* processor = new XUDPProcessor (this, gate, processorFreed, processorSliceMs);

    {
        const juce::ScopedLock pl (processor->lock);
        processor->xassign (protocol, data, size, senderIP, senderPort);
    }

    // Listed before it runs, under the lock XstopServer takes: a processor
    // started outside the list would deliver after the stop without being
    // told to end, and one delivering to a listener that waits for the
    // stopping thread would then never end. A stopped server takes no more.
    const juce::ScopedLock sl (lock);

    if (stopped)
    {
        ++droppedCount;
        delete processor;
        return;
    }

    processor->startThread();
    processors.add (processor);
}

int XUDPServer::XgetBoundPort() const noexcept
{
    return portHandle != nullptr ? portHandle->XgetPort() : 0;
}

int XUDPServer::XgetProcessorCount() const
{
    const juce::ScopedLock sl (lock);
    return processors.size();
}

//==============================================================================
void XUDPServer::XtimerCallback()
{
    const juce::ScopedTryLock sl (lock);

    if (! sl.isLocked())
        return;

    juce::Array<XUDPProcessor*> retired;

    for (int i = 0; i < processors.size(); ++i)
    {
        auto* processor = processors.getUnchecked (i);

        {
            const juce::ScopedLock pl (processor->lock);

            if (processor->alive)
            {
                if (processor->busy || processorIdleLimit <= 0)
                    continue;

                processor->idleTime += 1000;

                if (processor->idleTime <= processorIdleLimit)
                    continue;

                processor->alive = false;
            }
        }

        processor->stopRequested = true;
        processor->notify();
        processors.removeAllInstancesOf (processor);
        retired.add (processor);
    }

    for (auto* processor : retired)
        XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (processor);
}

void XUDPServer::XaddServerListener (XServerListener* listener)
{
    const juce::ScopedWriteLock wl (listenerLock);

    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XUDPServer::XremoveServerListener (XServerListener* listener)
{
    const juce::ScopedWriteLock wl (listenerLock);
    listeners.removeFirstMatchingValue (listener);
}

void XUDPServer::XincomingUDPMessageHandler (juce::MemoryBlock& block, unsigned int size, unsigned char* flag)
{
    const juce::ScopedReadLock rl (listenerLock);

    for (int i = listeners.size(); i > 0; --i)
    {
        i = juce::jmin (i, listeners.size());

        if (i == 0)
            break;

        listeners.getUnchecked (i - 1)->XudpMessageHandler (block, size, flag);
    }
}

void XUDPServer::XincomingTCPMessageHandler (int, juce::MemoryBlock&, unsigned int, juce::MemoryBlock&,
                                             unsigned int*, unsigned char*)
{
    XLogger::Xlog (XLOG_ERROR, "XUDPServer->XincomingTCPMessageHandler: Unexpected TCP message");
}

bool XUDPServer::XgetDatagramSender (juce::String& ip, int& senderPort)
{
    if (deliveringSenderIP == nullptr)
        return false;

    ip = *deliveringSenderIP;
    senderPort = deliveringSenderPort;
    return true;
}

//==============================================================================
bool XUDPServer::XsendMessage (juce::String& ip, int destinationPort, void* data, unsigned int size)
{
    return xsend ("XUDPServer->XsendMessage: ", ip, destinationPort, data, size);
}

bool XUDPServer::xsend (const char* prefix, juce::String& ip, int destinationPort, void* data, unsigned int size)
{
    const juce::String head (prefix);

    if (size > C_maxMessageSize)
    {
        XLogger::Xlog (XLOG_ERROR, head + "Message size " + quoted (size) + " exceed system maximum of " + quoted (C_maxMessageSize));
        return false;
    }

    const auto target = ip + ":" + juce::String (destinationPort);

    if (size == 0)
    {
        if (XLogger::C_networkCapture)
            XLogger::XnetworkCapture (ip, destinationPort, XCAPTURE_SEND, static_cast<unsigned char*> (data), 0);

        return true;
    }

    int last = 0;

    try
    {
        unsigned int remaining = size;

        while (portHandle != nullptr)
        {
            if (portHandle->XwaitUntilWritable (writeWaitMs) == 0)
                break;

            last = portHandle->Xsend (static_cast<const char*> (data) + (size - remaining), (int) remaining, ip, destinationPort);

            if (last < 0)
                break;

            remaining -= (unsigned int) juce::jmin ((unsigned int) last, remaining);

            if (remaining == 0)
            {
                if (XLogger::C_networkCapture)
                    XLogger::XnetworkCapture (ip, destinationPort, XCAPTURE_SEND, static_cast<unsigned char*> (data), size);

                return true;
            }
        }

        XLogger::Xlog (XLOG_ERROR, head + "Error writing UDP message to " + target + " : error=" + juce::String (last));
    }
    catch (...)
    {
        XLogger::Xlog (XLOG_ERROR, head + "Exception writing UDP message to " + target + " to interface : " + " : error=" + juce::String (last));
    }

    XLogger::Xlog (XLOG_ERROR, head + "Error sending to UDP port " + target);
    return false;
}

//==============================================================================
void XUDPServer::XstopServer()
{
    juce::Array<XUDPProcessor*> handedOver;

    {
        const juce::ScopedLock sl (lock);

        if (portHandle == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XUDPServer->XstopServer: No socket to stop on port " + juce::String (port));
            return;
        }

        handedOver.swapWith (processors);
        stopped = true;
    }

    // A taker call already under way ends before this returns; later ones
    // see the stop.
    {
        const juce::ScopedLock tl (takerLock);
    }

    datagramWaiting.signal();

    // Every processor is told to end at once, before the reaper gets to it: the
    // reaper stops them one after another, and one still blocked (a delivery
    // waiting for the message thread, or for a listener list the stopping
    // thread is about to change) would otherwise hold up the signal to the rest
    // until its stop limit ran out and it was killed.
    for (auto* processor : handedOver)
    {
        processor->signalThreadShouldExit();
        processor->notify();
    }

    for (auto* processor : handedOver)
        XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (processor);
}
