#pragma once

#include <network/core/XNetworkListeners.h>
#include <network/core/XResourceBudget.h>
#include "XUDPPortTable.h"

#include <functional>

//==============================================================================
/**
    One destination of an XUDPClient: destination address and port, the local
    interface to send from and the local port. Sends go out from the local
    port's socket, which a UDP server of the same port shares (XUDPPortTable);
    local port 0 gets a socket of its own on a port the system picks. Nothing
    is ever received through a connection.

    Made, lent and deleted by its client.
*/
class XUDPClientConnection
{
public:
    ~XUDPClientConnection();

    /** Sends one datagram of at most 2048 bytes; false after logging when it
        could not be written, which also inactivates the connection. Any
        thread; sends on one connection are serialised. */
    bool XsendMessage (void* data, unsigned int size);

    bool XisActive() const;
    int XgetLocalPort() const noexcept  { return localPort; }

    /** The destination address meaning every host of the network. */
    static const juce::String C_broadcastIP;

    /** The interface address meaning any interface. */
    static const juce::String C_emptyInterfaceIP;

private:
    friend class XUDPClient;

    XUDPClientConnection (const juce::String& ip, const juce::String& interfaceIP, int port, int localPort, int writeWaitMs);
    void xclose();   // under sendLock

    const juce::String ip, interfaceIP;
    const int port;
    int localPort;
    XUDPPort* socket = nullptr;
    XUDPSocket::XInterface localInterface;
    bool hasInterface = false;
    int idleTime = 0;
    int useCount = 0;
    bool active = false;
    const int writeWaitMs;
    juce::CriticalSection sendLock, useLock;

    /** What the client's admission gave it to hold; given back when it goes. */
    XResourceBudget::XHold resourceHold;

    JUCE_DECLARE_NON_COPYABLE (XUDPClientConnection)
};

//==============================================================================
/**
    Sends UDP datagrams for its owner through a cache of connections, one per
    destination address, local interface, destination port and local port.
    A connection is made on first use, reused while used, and closed by the
    network tick at the third tick without use.

    Owners construct it, XstartClient, send from any thread, and XstopClient
    before deleting it; a stopped client refuses every send.
*/
class XUDPClient : public XNetworkTimerListener
{
public:
    XUDPClient();
    ~XUDPClient() override;

    /** Registers with the network timer and starts serving. */
    void XstartClient();

    /** Refuses new sends, waits (whole pauses) until no send is in progress,
        then closes every connection. */
    void XstopClient();

    /** Sends to ip:port from any interface and from localPort. */
    bool XsendMessage (juce::String& ip, int port, int localPort, void* data, unsigned int size);

    /** Sends to ip:port from the interface holding interfaceIP, and from
        defaultLocalPort. */
    bool XsendMessageToInterface (const juce::String& ip, const juce::String& interfaceIP, int port,
                                  void* data, unsigned int size);

    /** The connection for the four values, its use count raised, or null.
        Give it back with XreleaseConnection. */
    XUDPClientConnection* xgetConnection (const juce::String& ip, const juce::String& interfaceIP, int port, int localPort);
    void XreleaseConnection (XUDPClientConnection* connection);

    /** Closes connections unused for longer than idleLimit, and removes
        inactive ones. Message thread; skips a tick that would wait. */
    void XtimerCallback() override;

    int XgetConnectionCount() const;
    bool XisRunning() const;

    /** When set, asked before each new connection is made, with the number
        of connections there are: the connection keeps the hold it gives until
        it is deleted; an empty hold refuses the connection, and the send
        fails. Under the client's lock, so it must not wait. Set before
        XstartClient. */
    std::function<XResourceBudget::XHold (int connectionCount)> admitConnection;

    /** Limits and pauses, in milliseconds; set them before XstartClient. */
    int idleLimit = 2000;
    int defaultLocalPort = 0;
    int writeWaitMs = 3000;
    int stopPauseMs = 1000;

    static constexpr unsigned int C_maxMessageSize = 2048;

private:
    static juce::String xkey (const juce::String& ip, const juce::String& interfaceIP, int port, int localPort);

    juce::CriticalSection lock;
    juce::HashMap<juce::String, XUDPClientConnection*> connections { 101 };
    bool running = false;

    JUCE_DECLARE_NON_COPYABLE (XUDPClient)
};
