#pragma once

#include "XTCPControllerClientConnection.h"

//==============================================================================
/**
    The pool behind the controller and Lua TCP clients: reading connections
    keyed by ip:port, closed by the network tick after idleLimit without a
    send or a received chunk (the third tick with the default), and a back-off
    of 30 ticks for a remote end that refused a connection. What a connection
    reads arrives in XgenericMessageHandler on its reading thread.

    Owners construct it, add their listener, XstartClient, and XstopClient
    before deleting it.
*/
class XTCPControllerClientBase : public XGenericProtocolListener,
                                 public XNetworkTimerListener
{
public:
    ~XTCPControllerClientBase() override;

    /** Registers with the network timer and starts serving. */
    void XstartClient();

    /** Refuses new requests, stops every reading thread, waits (whole pauses)
        until no connection is held, then deletes every connection. Returns
        when nothing of this client reaches a listener any more. */
    virtual void XstopClient();

    /** Asks every reading thread to end, without waiting for any: an owner
        that stops many clients asks each first, so that their threads end
        together, then stops each (XstopClient). Any thread. */
    void XbeginStop();

    /** The connection to ip:port, its use count raised and its reading
        started; when there is none and createIfMissing is set, one is
        connected (created is then true, whatever the outcome). Null when not
        running, when the remote end backs off or the connection failed. Give a
        connection back with XreleaseConnection. */
    XTCPControllerClientConnection* xgetConnection (const juce::String& ip, int port, bool closeWhenIdle,
                                                    bool createIfMissing, bool& created);
    void XreleaseConnection (XTCPControllerClientConnection* connection);

    /** Closes idle connections, retires inactive ones to the thread reaper and
        counts the back-offs down. Message thread; skips a tick that would wait. */
    void XtimerCallback() override;

    int XgetConnectionCount() const;
    bool XisBackingOff (const juce::String& ip, int port) const;

    /** Milliseconds without traffic after which a connection closes; -1 closes
        every unused one at the next tick. Set before XstartClient. */
    int idleLimit = 2000;
    XTCPClientLimits limits;

    /** The limit for each reading thread's stop in XstopClient. */
    int threadStopLimitMs = 120000;

protected:
    explicit XTCPControllerClientBase (const char* className);

    bool xsendMessage (const juce::String& ip, int port, bool closeWhenIdle, void* data, unsigned int length);
    bool xisConnected (const juce::String& ip, int port, bool closeWhenIdle);

    /** Marks every connection inactive, so that no new send starts. */
    void xinactivateAll();

private:
    XTCPControllerClientConnection* xlend (XTCPControllerClientConnection* connection, bool closeWhenIdle);

    const juce::String className;
    XTCPRemotePortCheck portCheck { className };
    mutable juce::CriticalSection lock;
    juce::HashMap<juce::String, XTCPControllerClientConnection*> connections;
    juce::HashMap<juce::String, int> backOff;
    bool running = false;
    std::shared_ptr<XCallGate> gate { XCallGate::Xcreate() };

    JUCE_DECLARE_NON_COPYABLE (XTCPControllerClientBase)
};

//==============================================================================
/**
    The TCP client of the control-logic TCP output block: connects to any
    ip:port the block asks for and passes everything read to its
    XGenericProtocolListeners, the last added first, on the reading thread.
*/
class XTCPControllerClient : public XTCPControllerClientBase
{
public:
    XTCPControllerClient() : XTCPControllerClientBase ("XTCPControllerClient") {}

    void XaddListener (XGenericProtocolListener* listener);
    void XremoveListener (XGenericProtocolListener* listener);

    bool XsendMessage (const juce::String& ip, int port, bool closeWhenIdle, void* data, unsigned int length)
    {
        return xsendMessage (ip, port, closeWhenIdle, data, length);
    }

    /** True when a pooled connection to ip:port is connected; connects none. */
    bool XisConnected (const juce::String& ip, int port, bool closeWhenIdle = true)  { return xisConnected (ip, port, closeWhenIdle); }

    /** Marks every connection inactive first, then stops as the pool does. */
    void XstopClient() override;

    void XgenericMessageHandler (KavrelControlTransportType transport, juce::String& ip, int port,
                                 void* data, unsigned int length) override;

private:
    juce::CriticalSection listenerLock;
    juce::Array<XGenericProtocolListener*> listeners;
};

//==============================================================================
/**
    One TCP client of a Lua driver: talks to the one ip:port given at set-up
    and passes what it reads to the driver's XLuaNetworkListeners with its
    client ID. An idle limit of 0 or less keeps the connection open while
    unused.
*/
class XTCPLuaClient : public XTCPControllerClientBase
{
public:
    XTCPLuaClient (const juce::String& ip, int port, int idleLimitMs);

    void XsetClientID (int id) noexcept  { clientID = id; }
    int XgetClientID() const noexcept    { return clientID; }

    void XaddListener (XLuaNetworkListener* listener);
    void XremoveListener (XLuaNetworkListener* listener);

    bool XsendMessage (void* data, unsigned int length)  { return xsendMessage (ip, port, closeIdleConnections, data, length); }
    bool XisConnected()                                  { return xisConnected (ip, port, closeIdleConnections); }

    void XgenericMessageHandler (KavrelControlTransportType transport, juce::String& ip, int port,
                                 void* data, unsigned int length) override;

private:
    int clientID = 0;
    const juce::String ip;
    const int port;
    const bool closeIdleConnections;

    juce::CriticalSection listenerLock;
    juce::Array<XLuaNetworkListener*> listeners;
};
