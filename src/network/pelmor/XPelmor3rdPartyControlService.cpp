#include "XPelmor3rdPartyControlService.h"

#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/tcp/XTCPProcessor.h>

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>

#include <cstring>

XPelmor3rdPartyControlService::XPelmor3rdPartyControlService()
    : juce::Thread ("Pelmor 3rd Party Control Service")
{
}

XPelmor3rdPartyControlService::~XPelmor3rdPartyControlService()
{
    stopRequested = true;
    stopThread (XNetworkThreadCleanupManager::C_stopLimitMs);
}

void XPelmor3rdPartyControlService::XaddListener (XPelmor3rdPartyControlServiceListener* listener)
{
    const juce::ScopedLock sl (listenerLock);

    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XPelmor3rdPartyControlService::XremoveListener (XPelmor3rdPartyControlServiceListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.removeFirstMatchingValue (listener);
}

juce::Array<XPelmor3rdPartyControlServiceListener*> XPelmor3rdPartyControlService::xgetListeners() const
{
    const juce::ScopedLock sl (listenerLock);
    return listeners;
}

int XPelmor3rdPartyControlService::XgetConnectionCount() const
{
    const juce::ScopedLock sl (lock);
    return connections.size();
}

void XPelmor3rdPartyControlService::run()
{
    XThreadName::XnameCurrentThread();
    // Never cleared here: a stop asked before this thread first ran must hold.
    try
    {
        while (! threadShouldExit() && ! stopRequested)
            wait (100);
    }
    catch (...)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmor3rdPartyControlService->run: Exception detected! Skipping...");
    }
}

void XPelmor3rdPartyControlService::XtcpConnectionCreatedHandler (XTCPProcessor* processor, int)
{
    const juce::ScopedLock sl (lock);

    for (juce::HashMap<int, XTCPProcessor*>::Iterator i (connections); i.next();)
    {
        if (i.getValue() == processor)
        {
            XLogger::Xlog (XLOG_ERROR, "XPelmor3rdPartyControlService::XtcpConnectionCreatedHandler: duplicate TCP connection detected. ignore this new one!");
            return;
        }
    }

    const auto id = connectionIDs.XnextID (processor);

    if (id == 0 || connections.contains ((int) id))
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmor3rdPartyControlService::XtcpConnectionCreatedHandler: Cannot obtain next unique ID. ignore this connection");
        return;
    }

    processor->XsetConnectionID ((int) id);
    connections.set ((int) id, processor);

    auto list = xgetListeners();

    for (int i = list.size(); --i >= 0;)
        list.getUnchecked (i)->XthirdPartyConnectionCreated (id);
}

void XPelmor3rdPartyControlService::XtcpConnectionRemovedHandler (XTCPProcessor* processor, int)
{
    const juce::ScopedLock sl (lock);
    const auto id = processor->XgetConnectionID();

    // Only an id this table handed out goes back: a refused connection's id
    // may be another's.
    if (! connections.contains (id) || connections[id] != processor)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorService::XtcpConnectionRemovedHandler: Cannot location connection to remote. Ignore!");
        return;
    }

    connectionIDs.XreleaseID ((juce::uint32) id);

    auto list = xgetListeners();

    for (int i = list.size(); --i >= 0;)
        list.getUnchecked (i)->XthirdPartyConnectionRemoved ((unsigned int) id);

    connections.remove (id);
}

void XPelmor3rdPartyControlService::XtcpMessageHandler (int connectionId, juce::MemoryBlock& message, unsigned int length,
                                                        juce::MemoryBlock& reply, unsigned int* replyLength, unsigned char*)
{
    unsigned char scratch[C_replyCapacity];
    unsigned int produced = 0;
    auto list = xgetListeners();

    for (int i = list.size(); --i >= 0;)
        list.getUnchecked (i)->XthirdPartyMessageHandler ((unsigned int) connectionId, static_cast<const unsigned char*> (message.getData()),
                                                          length, scratch, C_replyCapacity, produced);

    if (produced > C_replyCapacity)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmor3rdPartyControlService::XtcpMessageHandler: reply message larger than provided buffer");
        *replyLength = 0;
        return;
    }

    if (reply.getSize() < produced)
        reply.setSize (produced);

    if (produced > 0)
        std::memcpy (reply.getData(), scratch, produced);

    *replyLength = produced;
}
