#include "XUDPPortTable.h"
#include <network/core/XNetworkThreadCleanupManager.h>

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>

namespace
{
    // Largest IPv4 datagram payload; every datagram is read whole, so each
    // server cuts it to its own read size.
    constexpr int C_maxDatagram = 65535;
    constexpr int UdpPortTableC_waitSliceMs = 20;

    // The reader's wait for a datagram. The port's close wakes it at once
    // (the socket is shut down under it), so the wait need not be short; it
    // is bounded only for a wait that began on a handle number the system
    // handed out again.
    constexpr int UdpPortTableC_idleWaitMs = 500;
}

//==============================================================================
XUDPPort::XUDPPort (int portNumber)
    : juce::Thread ("UDP Port Thread :" + juce::String (portNumber)), port (portNumber),
      lastSendMs (juce::Time::getMillisecondCounter() - (juce::uint32) C_gatherQuietAfterSendMs)
{
}

XUDPPort::~XUDPPort()
{
    stopThread (XNetworkThreadCleanupManager::C_stopLimitMs);
    socket.Xclose();
}

int XUDPPort::Xsend (const void* data, int size, const juce::String& ip, int destinationPort,
                     const XUDPSocket::XInterface* localInterface)
{
    if (gatherMs.load() > 0)
    {
        lastSendMs = juce::Time::getMillisecondCounter();
        notify();
    }

    if (localInterface != nullptr)
        return socket.Xsend (data, size, ip, destinationPort, localInterface->index, localInterface->address);

    return socket.Xsend (data, size, ip, destinationPort);
}

void XUDPPort::run()
{
    XThreadName::XnameCurrentThread();
    juce::HeapBlock<char> buffer ((size_t) C_maxDatagram);

    while (! threadShouldExit())
    {
        const int ready = socket.XwaitUntilReady (true, UdpPortTableC_idleWaitMs);

        if (ready < 0)
        {
            // Closed: the last user has gone and the reaper is on its way.
            if (! socket.XisOpen())
                return;

            wait (UdpPortTableC_waitSliceMs);
            continue;
        }

        if (ready == 0)
            continue;

        // Every datagram that has arrived, before the next wait: the devices'
        // heartbeats come in bursts, and a wait before each datagram cost the
        // port one call more per datagram.
        int count = 0;
        bool allUnhurried = true;

        while (! threadShouldExit())
        {
            juce::String senderIP;
            int senderPort = 0;
            const int size = socket.Xreceive (buffer.getData(), C_maxDatagram, senderIP, senderPort);

            if (size < 0)
                break;

            ++count;
            const juce::ScopedLock sl (receiverLock);

            for (auto* receiver : receivers)
                allUnhurried = receiver->XdatagramArrived (buffer.getData(), size, senderIP, senderPort) && allUnhurried;
        }

        // A send, the close and the end request cut the pause short.
        if (xmayGather (count, allUnhurried))
            wait (gatherMs.load());
    }
}

bool XUDPPort::xmayGather (int count, bool allUnhurried) const noexcept
{
    if (gatherMs.load() <= 0 || count <= 0 || count >= C_gatherBurst || ! allUnhurried)
        return false;

    return juce::Time::getMillisecondCounter() - lastSendMs.load() >= (juce::uint32) C_gatherQuietAfterSendMs;
}

//==============================================================================
XUDPPortTable& XUDPPortTable::XgetInstance()
{
    static XUDPPortTable table;
    return table;
}

XUDPPort* XUDPPortTable::XopenPort (int portNumber, XUDPPortReceiver* receiver)
{
    if (portNumber < 0 || portNumber > 65535)
        return nullptr;

    if (portNumber == 0 && receiver == nullptr)
    {
        std::unique_ptr<XUDPPort> own (new XUDPPort (0));

        if (! own->socket.Xbind (0))
            return nullptr;

        own->port = own->socket.XgetBoundPort();
        own->users = 1;
        return own.release();
    }

    const juce::ScopedLock sl (lock);

    if (portNumber == 0)
    {
        // A server on a port the system picks: the port is filed under its
        // number, so that clients sending from it share the server's socket.
        std::unique_ptr<XUDPPort> chosen (new XUDPPort (0));

        if (! chosen->socket.Xbind (0) || chosen->socket.XgetBoundPort() <= 0)
            return nullptr;

        portNumber = chosen->port = chosen->socket.XgetBoundPort();
        ports[portNumber] = chosen.get();
        chosen->startThread();
        chosen.release();
    }

    auto found = ports.find (portNumber);
    XUDPPort* entry = found != ports.end() ? found->second : nullptr;

    if (entry == nullptr)
    {
        std::unique_ptr<XUDPPort> fresh (new XUDPPort (portNumber));

        if (! fresh->socket.Xbind (portNumber))
            return nullptr;

        entry = fresh.release();
        ports[portNumber] = entry;
        entry->startThread();
    }

    ++entry->users;

    if (receiver != nullptr)
    {
        const juce::ScopedLock rl (entry->receiverLock);

        if (! entry->receivers.isEmpty())
            XLogger::Xlog (XLOG_WARNING, "XUDPPortTable->XopenPort: Another UDP server on port " + juce::String (portNumber)
                                             + ": every datagram of the port reaches each of its servers");

        entry->receivers.addIfNotAlreadyThere (receiver);
    }

    return entry;
}

void XUDPPortTable::XclosePort (XUDPPort* entry, XUDPPortReceiver* receiver)
{
    if (entry == nullptr)
        return;

    if (receiver != nullptr)
    {
        const juce::ScopedLock rl (entry->receiverLock);
        entry->receivers.removeFirstMatchingValue (receiver);
    }

    bool last = false;

    {
        const juce::ScopedLock sl (lock);

        if (--entry->users <= 0)
        {
            last = true;

            auto found = ports.find (entry->port);

            if (found != ports.end() && found->second == entry)
                ports.erase (found);

            // The port is free again the moment its last user has gone; the
            // thread ends by itself within one wait slice, or at once from a
            // gathering pause.
            entry->socket.Xclose();
            entry->notify();
        }
    }

    if (! last)
        return;

    if (entry->isThreadRunning())
        XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (entry);
    else
        delete entry;
}

bool XUDPPortTable::XisPortOpen (int portNumber) const
{
    const juce::ScopedLock sl (lock);
    return ports.find (portNumber) != ports.end();
}
