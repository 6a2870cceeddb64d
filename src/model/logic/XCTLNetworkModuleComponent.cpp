#include "XCTLNetworkModuleComponent.h"

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>

//==============================================================================
void XCTLReceiveQueue::Xappend (const void* data, unsigned int length, const char* owner)
{
    if (length == 0)
        return;

    bool firstDrop = false;

    {
        const juce::ScopedLock sl (lock);

        if ((int) chunks.size() < C_limit)
            chunks.emplace_back (data, (size_t) length);
        else if (! dropping)
            dropping = firstDrop = true;
    }

    if (firstDrop)
        XLogger::Xlog (XLOG_ERROR, juce::String (owner) + "::XreceiveQueue: " + juce::String (C_limit)
                                       + " received messages wait for processing. Dropping what arrives until the next pass!");
}

bool XCTLReceiveQueue::XtakeFirst (juce::MemoryBlock& bytes)
{
    const juce::ScopedLock sl (lock);

    if (chunks.empty())
        return false;

    bytes = std::move (chunks.front());
    chunks.pop_front();
    dropping = false;
    return true;
}

bool XCTLReceiveQueue::XisEmpty() const
{
    const juce::ScopedLock sl (lock);
    return chunks.empty();
}

int XCTLReceiveQueue::Xsize() const
{
    const juce::ScopedLock sl (lock);
    return (int) chunks.size();
}

void XCTLReceiveQueue::Xclear()
{
    const juce::ScopedLock sl (lock);
    chunks.clear();
    dropping = false;
}

//==============================================================================
void XCTLNetworkModuleComponent::xreceived (const void* data, unsigned int length)
{
    receiveQueue.Xappend (data, length, className);
    xnotifyWakeUpListeners();
}

void XCTLNetworkModuleComponent::xdeliverReceived (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                   int output, juce::MemoryBlock& lastReceived, juce::String& target,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    juce::MemoryBlock chunk;

    if (receiveQueue.XtakeFirst (chunk))
    {
        lastReceived = chunk;
        *values[output] = juce::var (lastReceived);
        setFlags[output] = changedFlags[output] = 1;
        xreport (targets, texts, target, xtextOf (lastReceived));
    }

    // One chunk a pass: the driver is asked for the next one.
    if (! receiveQueue.XisEmpty())
        xnotifyWakeUpListeners();
}

juce::MemoryBlock XCTLNetworkModuleComponent::xbytesOf (const juce::var& value)
{
    if (auto* bytes = value.getBinaryData())
        return *bytes;

    return {};
}

juce::String XCTLNetworkModuleComponent::xtextOf (const juce::MemoryBlock& bytes)
{
    return XUtility::XconvertVarDataValueToString (juce::var (bytes), XVALUE_TYPE_BINARY);
}

XCTLNetworkTransport* XCTLNetworkModuleComponent::xgetTransport (int port) const
{
    auto* transport = XCTLNetworkTransport::XgetTransport();

    if (transport == nullptr)
        XLogger::Xlog (XLOG_ERROR, juce::String (className) + "::XinitializeProcessControl: No network transport. Port : "
                                       + juce::String (port));

    return transport;
}

//==============================================================================
XCTLBTCPIN_CComponent::XCTLBTCPIN_CComponent()
    : XCTLNetworkModuleComponent ("XCTLBTCPIN_CComponent"), connectionIDs (std::make_unique<XUnique32BitID> (1))
{
}

XCTLBTCPIN_CComponent::~XCTLBTCPIN_CComponent()
{
    XcleanupProcessControl();
}

void XCTLBTCPIN_CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    txTarget = XmakeTargetString (xvalueKey (0));
    rxTarget = XmakeTargetString (xvalueKey (1));

    juce::var holder;
    xreadSetting (2, holder);
    port = (int) holder;
    xreadSetting (3, holder);
    sendToAll = (int) holder == 0;
    xreadSetting (4, holder);
    const int timeoutIndex = (int) holder;

    if (timeoutIndex >= 0 && timeoutIndex <= 3)
        idleTimeout = C_idleTimeouts[timeoutIndex];

    if (port <= 0)
    {
        xsetProcessingNeeded (true);
        return;
    }

    auto* transport = xgetTransport (port);

    if (transport == nullptr)
        return;

    auto made = transport->XcreateTCPServer (port, *this);
    const bool listening = made->XisListening();

    if (listening)
    {
        made->XsetIdleTimeout (idleTimeout);
        made->XstartServer();
    }
    else
    {
        // The server stays, so that sends to all clients report its missing socket.
        XLogger::Xlog (XLOG_ERROR, "XCTLBTCPIN_CComponent::XinitializeProcessControl: Error setting up TCP Server Port : "
                                       + juce::String (port));
    }

    {
        const juce::ScopedLock sl (XgetBlockLock());
        server = std::move (made);
    }

    if (listening)
        xsetProcessingNeeded (true);
}

void XCTLBTCPIN_CComponent::XcleanupProcessControl()
{
    std::unique_ptr<XCTLTCPServer> old;

    {
        const juce::ScopedLock sl (XgetBlockLock());
        txTarget = {};
        lastTx.reset();
        port = 1024;
        sendToAll = false;
        old = std::move (server);
    }

    // Stops the accepting and every connection thread before the table goes.
    old.reset();

    {
        const juce::ScopedLock sl (receiveQueue.XgetLock());
        lastConnectionID = -1;
        connections.clear();
        connectionIDs = std::make_unique<XUnique32BitID> (1);
    }

    receiveQueue.Xclear();
}

bool XCTLBTCPIN_CComponent::XneedToProcessModule (const juce::uint8* changedFlags)
{
    return ! receiveQueue.XisEmpty() || changedFlags[XgetInputBuffer (0)] != 0;
}

void XCTLBTCPIN_CComponent::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                   int, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const int tx = XgetInputBuffer (0);

    if (xisInputNew (setFlags, changedFlags, tx))
    {
        lastTx = xbytesOf (*values[tx]);
        xreport (targets, texts, txTarget, xtextOf (lastTx));

        if (server != nullptr && lastTx.getSize() > 0)
        {
            if (sendToAll)
            {
                server->XsendMessageToAllConnections (lastTx.getData(), (unsigned int) lastTx.getSize());
            }
            else
            {
                int id = -1;

                {
                    const juce::ScopedLock sl (receiveQueue.XgetLock());

                    if (lastConnectionID != -1 && connections.contains (lastConnectionID))
                        id = lastConnectionID;
                }

                if (id != -1)
                    server->XsendMessageToConnection (id, lastTx.getData(), (unsigned int) lastTx.getSize());
            }
        }
    }

    xdeliverReceived (values, setFlags, changedFlags, XgetOutputBuffer (0), lastRx, rxTarget, targets, texts);
    xsetProcessingNeeded (false);
}

void XCTLBTCPIN_CComponent::XupdateModuleParamFromNetwork (juce::uint8 channel, juce::uint8, juce::uint8 parameter,
                                                           juce::String value)
{
    if (channel != 255)
        return;

    if (parameter == 4)
    {
        const int index = value.getIntValue();

        if (index >= 0 && index <= 3)
            idleTimeout = C_idleTimeouts[index];

        const juce::ScopedLock sl (XgetBlockLock());

        if (server != nullptr)
            server->XsetIdleTimeout (idleTimeout);
    }
    else if (parameter == 3)
    {
        sendToAll = value == "0";
    }

    xsetProcessingNeeded (true);
}

void XCTLBTCPIN_CComponent::XtcpConnectionCreatedHandler (XCTLTCPConnection* connection, int)
{
    if (! connection->XisControllerConnection())
    {
        XLogger::Xlog (XLOG_ERROR, "XCTLBTCPIN_CComponent::XtcpConnectionCreatedHandler: Invalid Protocol");
        return;
    }

    bool duplicate = false, noID = false;

    {
        const juce::ScopedLock sl (receiveQueue.XgetLock());

        for (juce::HashMap<int, XCTLTCPConnection*>::Iterator i (connections); i.next();)
            if (i.getValue() == connection)
                duplicate = true;

        if (! duplicate)
        {
            const int id = (int) connectionIDs->XnextID (connection);

            if (id == 0 || connections.contains (id))
            {
                noID = true;
            }
            else
            {
                connection->XsetConnectionID (id);
                connections.set (id, connection);
            }
        }
    }

    if (duplicate)
        XLogger::Xlog (XLOG_ERROR, "XCTLBTCPIN_CComponent::XtcpConnectionCreatedHandler: duplicate TCP connection detected. ignore this new one!");
    else if (noID)
        XLogger::Xlog (XLOG_ERROR, "XCTLBTCPIN_CComponent::XtcpConnectionCreatedHandler: Cannot obtain next unique ID. ignore this connection");
}

void XCTLBTCPIN_CComponent::XtcpConnectionRemovedHandler (XCTLTCPConnection* connection, int)
{
    if (! connection->XisControllerConnection())
    {
        XLogger::Xlog (XLOG_ERROR, "XCTLBTCPIN_CComponent::XtcpConnectionRemovedHandler: Invalid Protocol");
        return;
    }

    const int id = connection->XgetConnectionID();
    bool found = false;

    {
        const juce::ScopedLock sl (receiveQueue.XgetLock());

        // Only an id this table handed out goes back to the pool: a refused
        // connection keeps -1, and a stale id must not free another's.
        if (connections.contains (id) && connections[id] == connection)
        {
            connectionIDs->XreleaseID ((juce::uint32) id);
            connections.remove (id);
            found = true;
        }
    }

    if (! found)
        XLogger::Xlog (XLOG_ERROR, "XCTLBTCPIN_CComponent::XtcpConnectionRemovedHandler: Cannot location connection to remote. Ignore!");
}

void XCTLBTCPIN_CComponent::XtcpMessageHandler (int connectionId, const void* data, unsigned int length)
{
    {
        // Recorded before the driver is woken, so that the pass the chunk
        // causes already answers this client.
        const juce::ScopedLock sl (receiveQueue.XgetLock());
        lastConnectionID = connectionId;
    }

    xreceived (data, length);
}

//==============================================================================
XCTLUDPReceivingComponent::XCTLUDPReceivingComponent (const char* name, juce::uint8 parameter)
    : XCTLNetworkModuleComponent (name), receiveParameter (parameter)
{
}

void XCTLUDPReceivingComponent::xopenServer()
{
    if (localPort <= 0)
    {
        xsetProcessingNeeded (true);
        return;
    }

    auto* transport = xgetTransport (localPort);

    if (transport == nullptr)
        return;

    auto made = transport->XcreateUDPServer (localPort, *this);
    const bool bound = made->XisBound();

    if (bound)
        made->XstartServer();
    else
        XLogger::Xlog (XLOG_ERROR, juce::String (className) + "::XinitializeProcessControl: Error setting up TCP Server Port : "
                                       + juce::String (localPort));

    {
        const juce::ScopedLock sl (XgetBlockLock());
        server = std::move (made);
    }

    if (bound)
        xsetProcessingNeeded (true);
}

void XCTLUDPReceivingComponent::xcloseServer()
{
    std::unique_ptr<XCTLUDPServer> old;

    {
        const juce::ScopedLock sl (XgetBlockLock());
        old = std::move (server);
    }

    old.reset();
    receiveQueue.Xclear();
}

void XCTLUDPReceivingComponent::xreceiveAndFinish (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                   juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    xdeliverReceived (values, setFlags, changedFlags, XgetOutputBuffer (0), lastRx, rxTarget, targets, texts);
    xsetProcessingNeeded (false);
}

void XCTLUDPReceivingComponent::XudpMessageHandler (const void* data, unsigned int length)
{
    xreceived (data, length);
}

//==============================================================================
XCTLBUDPIN_CComponent::XCTLBUDPIN_CComponent() : XCTLUDPReceivingComponent ("XCTLBUDPIN_CComponent", 0)
{
    localPort = 1024;
}

XCTLBUDPIN_CComponent::~XCTLBUDPIN_CComponent()
{
    XcleanupProcessControl();
}

void XCTLBUDPIN_CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    rxTarget = XmakeTargetString (xvalueKey (receiveParameter));

    juce::var holder;
    xreadSetting (1, holder);
    localPort = (int) holder;
    xopenServer();
}

void XCTLBUDPIN_CComponent::XcleanupProcessControl()
{
    {
        const juce::ScopedLock sl (XgetBlockLock());
        rxTarget = {};
        lastRx.reset();
        localPort = 1024;
    }

    xcloseServer();
}

bool XCTLBUDPIN_CComponent::XneedToProcessModule (const juce::uint8*)
{
    return ! receiveQueue.XisEmpty();
}

void XCTLBUDPIN_CComponent::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                   int, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    xreceiveAndFinish (values, setFlags, changedFlags, targets, texts);
}

//==============================================================================
XCTLBUDPIO_CComponent::XCTLBUDPIO_CComponent() : XCTLUDPReceivingComponent ("XCTLBUDPIO_CComponent", 1)
{
}

XCTLBUDPIO_CComponent::~XCTLBUDPIO_CComponent()
{
    XcleanupProcessControl();
}

void XCTLBUDPIO_CComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    txTarget = XmakeTargetString (xvalueKey (0));
    rxTarget = XmakeTargetString (xvalueKey (receiveParameter));

    juce::var holder;
    xreadSetting (2, holder);
    remoteAddress = holder.toString();
    xreadSetting (3, holder);
    remotePort = (int) holder;
    xreadSetting (4, holder);
    localPort = (int) holder;
    xopenServer();
}

void XCTLBUDPIO_CComponent::XcleanupProcessControl()
{
    {
        const juce::ScopedLock sl (XgetBlockLock());
        txTarget = {};
        rxTarget = {};
        lastTx.reset();
        lastRx.reset();
        remoteAddress = {};
        remotePort = 1024;
        localPort = 0;
    }

    xcloseServer();
}

bool XCTLBUDPIO_CComponent::XneedToProcessModule (const juce::uint8* changedFlags)
{
    return ! receiveQueue.XisEmpty() || XCTLCompilableComponent::XneedToProcessModule (changedFlags);
}

void XCTLBUDPIO_CComponent::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                   int, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const int tx = XgetInputBuffer (0);

    if (xisInputNew (setFlags, changedFlags, tx))
    {
        lastTx = xbytesOf (*values[tx]);
        xreport (targets, texts, txTarget, xtextOf (lastTx));

        // Sent from the server's own socket, so that answers to the sender's
        // port come back to this block.
        if (server != nullptr && lastTx.getSize() > 0
            && ! server->XsendMessage (remoteAddress, remotePort, lastTx.getData(), (unsigned int) lastTx.getSize()))
        {
            XLogger::Xlog (XLOG_ERROR, "XCTLBUDPIO_CComponent::XprocessControlModule: Error sending UDP message to remote "
                                           + remoteAddress + ":" + juce::String (remotePort));
        }
    }

    xreceiveAndFinish (values, setFlags, changedFlags, targets, texts);
}

//==============================================================================
XCTLBTCPOUTCComponent::XCTLBTCPOUTCComponent() : XCTLNetworkModuleComponent ("XCTLBTCPOUTCComponent")
{
}

XCTLBTCPOUTCComponent::~XCTLBTCPOUTCComponent()
{
    XcleanupProcessControl();
}

void XCTLBTCPOUTCComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    txTarget = XmakeTargetString (xvalueKey (0));
    rxTarget = XmakeTargetString (xvalueKey (1));
    connectingTarget = XmakeTargetString (xvalueKey (2));
    connectedTarget = XmakeTargetString (xvalueKey (3));

    juce::var holder;
    xreadSetting (4, holder);
    remoteAddress = holder.toString();
    xreadSetting (5, holder);
    remotePort = (int) holder;
    xreadSetting (6, holder);
    keepConnected = (int) holder == 1;

    if (remoteAddress.isEmpty() || remotePort <= 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XCTLBTCPOUTCComponent::XinitializeProcessControl: Empty IP address or invalid port. Port : "
                                       + juce::String (remotePort));
        return;
    }

    auto* transport = xgetTransport (remotePort);

    if (transport == nullptr)
        return;

    // No connection yet: the first send opens it.
    auto made = transport->XcreateTCPClient (C_idleTimeout, *this);

    {
        const juce::ScopedLock sl (XgetBlockLock());
        client = std::move (made);
    }

    xsetProcessingNeeded (true);
}

void XCTLBTCPOUTCComponent::XcleanupProcessControl()
{
    std::unique_ptr<XCTLTCPClient> old;

    {
        const juce::ScopedLock sl (XgetBlockLock());
        txTarget = {};
        rxTarget = {};
        connectingTarget = {};
        connectedTarget = {};
        lastTx.reset();
        lastRx.reset();
        connecting = connected = false;
        remoteAddress = {};
        remotePort = 1024;
        old = std::move (client);
    }

    // Waits until no connection of the client is reading or in use.
    old.reset();
    receiveQueue.Xclear();
}

bool XCTLBTCPOUTCComponent::XneedToProcessModule (const juce::uint8*)
{
    // Every pass, so that "Connected" follows the connection.
    return true;
}

void XCTLBTCPOUTCComponent::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                   int, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    xdeliverReceived (values, setFlags, changedFlags, XgetOutputBuffer (0), lastRx, rxTarget, targets, texts);

    bool attempted = false;
    const int tx = XgetInputBuffer (0);

    if (xisInputNew (setFlags, changedFlags, tx))
    {
        lastTx = xbytesOf (*values[tx]);
        xreport (targets, texts, txTarget, xtextOf (lastTx));

        // The bytes may carry logins: the log gets their count only.
        XLogger::Xlog (XLOG_DEBUG, "Sending TCP message : " + juce::String ((juce::int64) lastTx.getSize()) + " bytes");

        if (client != nullptr
            && ! client->XsendMessage (remoteAddress, remotePort, ! keepConnected, lastTx.getData(),
                                       (unsigned int) lastTx.getSize(), attempted))
        {
            XLogger::Xlog (XLOG_ERROR, "XTCPControllerClient->XsendMessage: Failed to get connection! Aborted!");
        }
    }

    if (attempted != connecting)
    {
        connecting = attempted;
        xsetLogicOutput (values, setFlags, changedFlags, 1, connecting, connectingTarget, targets, texts);
    }

    const bool up = client != nullptr && client->XisConnected (remoteAddress, remotePort, ! keepConnected);

    if (up != connected)
    {
        connected = up;
        xsetLogicOutput (values, setFlags, changedFlags, 2, connected, connectedTarget, targets, texts);
    }

    xsetProcessingNeeded (false);
    XLogger::Xlog (XLOG_DEBUG, juce::String ("Processing TCP Output ") + " module : " + juce::String (sequenceNumber));
}

void XCTLBTCPOUTCComponent::xsetLogicOutput (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                             int output, bool value, juce::String& target,
                                             juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const int buffer = XgetOutputBuffer (output);
    *values[buffer] = juce::var (value);
    setFlags[buffer] = changedFlags[buffer] = 1;
    xreport (targets, texts, target, value ? "1" : "0");
}

void XCTLBTCPOUTCComponent::XtcpClientMessageHandler (int transport, const void* data, unsigned int length)
{
    if (transport == 0)
        xreceived (data, length);
}

//==============================================================================
XCTLBUDPOUTCComponent::XCTLBUDPOUTCComponent() : XCTLNetworkModuleComponent ("XCTLBUDPOUTCComponent")
{
}

XCTLBUDPOUTCComponent::~XCTLBUDPOUTCComponent()
{
    XcleanupProcessControl();
}

void XCTLBUDPOUTCComponent::XinitializeProcessControl()
{
    XcleanupProcessControl();
    valueTarget = XmakeTargetString (xvalueKey (0));

    juce::var holder;
    xreadSetting (1, holder);
    remoteAddress = holder.toString();
    xreadSetting (2, holder);
    remotePort = (int) holder;
    xreadSetting (3, holder);
    localPort = (int) holder;

    if (remoteAddress.isEmpty() || remotePort <= 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XCTLBUDPOUTCComponent::XinitializeProcessControl: Empty IP address or invalid port. Port : "
                                       + juce::String (remotePort));
        return;
    }

    auto* transport = xgetTransport (remotePort);

    if (transport == nullptr)
        return;

    auto made = transport->XcreateUDPClient();

    {
        const juce::ScopedLock sl (XgetBlockLock());
        client = std::move (made);
    }

    xsetProcessingNeeded (true);
}

void XCTLBUDPOUTCComponent::XcleanupProcessControl()
{
    std::unique_ptr<XCTLUDPClient> old;

    {
        const juce::ScopedLock sl (XgetBlockLock());
        valueTarget = {};
        lastSent.reset();
        remoteAddress = {};
        remotePort = 1024;
        localPort = 0;
        old = std::move (client);
    }

    old.reset();
}

void XCTLBUDPOUTCComponent::XprocessControlModule (juce::var** values, juce::uint8* setFlags, juce::uint8* changedFlags,
                                                   int, juce::Array<juce::String*>& targets, juce::StringArray& texts)
{
    const int input = XgetInputBuffer (0);

    if (xisInputNew (setFlags, changedFlags, input))
    {
        lastSent = xbytesOf (*values[input]);
        xreport (targets, texts, valueTarget, xtextOf (lastSent));

        if (client != nullptr
            && ! client->XsendMessage (remoteAddress, remotePort, localPort, lastSent.getData(), (unsigned int) lastSent.getSize()))
        {
            XLogger::Xlog (XLOG_ERROR, "XCTLBUDPOUTCComponent::XprocessControlModule: Error sending UDP message to remote "
                                           + remoteAddress + ":" + juce::String (remotePort));
        }
    }

    xsetProcessingNeeded (false);
}
