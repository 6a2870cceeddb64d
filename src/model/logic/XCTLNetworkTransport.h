#pragma once

#include <base/core/XInstalledSeam.h>

#include <juce_core/juce_core.h>

#include <memory>

//==============================================================================
/*
    The sockets of the network blocks (TCP input, UDP input and input/output,
    TCP and UDP output). The transport lives above the model, so the blocks
    reach it through these interfaces: the application installs one transport
    at start-up (XCTLNetworkTransport::XsetTransport) and every server or
    client a block opens comes from it. Without a transport no socket opens;
    the blocks log that and run as if the port could not be had.

    Every handler of the listener interfaces runs on a transport thread.
*/

//==============================================================================
/** One accepted connection of a block's TCP server, as the block sees it. */
class XCTLTCPConnection
{
public:
    virtual ~XCTLTCPConnection() = default;

    /** -1 until the block gives the connection an id; the server passes it with
        every message of the connection. */
    virtual int XgetConnectionID() const = 0;
    virtual void XsetConnectionID (int id) = 0;

    /** False for a connection of another protocol than the controller's. */
    virtual bool XisControllerConnection() const = 0;
};

/** What a block's TCP server hands the block. */
class XCTLTCPServerListener
{
public:
    virtual ~XCTLTCPServerListener() = default;

    /** A client was accepted; its thread has not started yet. Accepting thread. */
    virtual void XtcpConnectionCreatedHandler (XCTLTCPConnection* connection, int port) = 0;

    /** The server dropped a closed or idle connection; the connection is
        destroyed right after this call. Network timer thread. */
    virtual void XtcpConnectionRemovedHandler (XCTLTCPConnection* connection, int port) = 0;

    /** One chunk read from a connection (1 to 1024 bytes). The connection's thread. */
    virtual void XtcpMessageHandler (int connectionId, const void* data, unsigned int length) = 0;
};

/** What a block's UDP server hands the block. */
class XCTLUDPServerListener
{
public:
    virtual ~XCTLUDPServerListener() = default;

    /** One datagram, cut to its first 1024 bytes. A handler thread of the server. */
    virtual void XudpMessageHandler (const void* data, unsigned int length) = 0;
};

/** What a block's TCP client reads from the remote end. */
class XCTLTCPClientListener
{
public:
    virtual ~XCTLTCPClientListener() = default;

    /** One chunk read (1 to 1024 bytes); transport 0 is TCP. The connection's
        reading thread. */
    virtual void XtcpClientMessageHandler (int transport, const void* data, unsigned int length) = 0;
};

//==============================================================================
/** A listening TCP server of the controller protocol. Destroying it stops it:
    the listener is removed, every connection is stopped (without being
    reported as removed) and the server's thread has ended. */
class XCTLTCPServer
{
public:
    virtual ~XCTLTCPServer() = default;

    /** Whether the port could be listened on. */
    virtual bool XisListening() const = 0;

    /** Starts accepting; once, after the listener has been given. */
    virtual void XstartServer() = 0;

    /** Connections silent for longer than this many milliseconds are closed;
        0 or less never closes one. Any time. */
    virtual void XsetIdleTimeout (int milliseconds) = 0;

    /** Writes to the connection with that id; false when there is none or
        the write failed. */
    virtual bool XsendMessageToConnection (int connectionId, const void* data, unsigned int length) = 0;

    /** Writes to every connected client; logs when the server has no
        listening socket. */
    virtual void XsendMessageToAllConnections (const void* data, unsigned int length) = 0;
};

/** A bound UDP server of the controller protocol. Destroying it stops it and
    releases its port; no handler call reaches the listener afterwards. */
class XCTLUDPServer
{
public:
    virtual ~XCTLUDPServer() = default;

    /** Whether the port could be bound. */
    virtual bool XisBound() const = 0;

    /** Starts receiving; once, after the listener has been given. */
    virtual void XstartServer() = 0;

    /** One datagram from the server's own port (at most 2048 bytes); false,
        after logging, when it was not sent. */
    virtual bool XsendMessage (const juce::String& address, int port, const void* data, unsigned int length) = 0;
};

/** A pooled TCP client, ticked by the network timer. Destroying it marks
    every connection inactive, stops the reading threads and waits until no
    connection is in use; no chunk reaches the listener afterwards. */
class XCTLTCPClient
{
public:
    virtual ~XCTLTCPClient() = default;

    /** Writes to address:port over the client's connection, opening one when
        there is none (attempted tells whether an opening was tried, whatever
        its outcome). False when no connection could be had; the result of the
        write itself is not returned. */
    virtual bool XsendMessage (const juce::String& address, int port, bool closeWhenIdle,
                               const void* data, unsigned int length, bool& attempted) = 0;

    /** Whether an open connection to address:port exists and is connected;
        opens none, renews its close-when-idle choice and keeps its reading. */
    virtual bool XisConnected (const juce::String& address, int port, bool closeWhenIdle) = 0;
};

/** A pooled UDP sender, ticked by the network timer; destroying it stops it. */
class XCTLUDPClient
{
public:
    virtual ~XCTLUDPClient() = default;

    /** One datagram of at most 2048 bytes to address:remotePort from
        localPort (0: any); false, after logging, when it was not sent. */
    virtual bool XsendMessage (const juce::String& address, int remotePort, int localPort,
                               const void* data, unsigned int length) = 0;
};

//==============================================================================
/** Makes the servers and clients of the network blocks. */
class XCTLNetworkTransport
{
public:
    virtual ~XCTLNetworkTransport() = default;

    /** A TCP server on port, not yet started; listener (not owned) gets its
        events once it is started. Never null; check XisListening. */
    virtual std::unique_ptr<XCTLTCPServer> XcreateTCPServer (int port, XCTLTCPServerListener& listener) = 0;

    /** A UDP server bound to port, not yet started. Never null; check XisBound. */
    virtual std::unique_ptr<XCTLUDPServer> XcreateUDPServer (int port, XCTLUDPServerListener& listener) = 0;

    /** A running TCP client with the given idle time-out. */
    virtual std::unique_ptr<XCTLTCPClient> XcreateTCPClient (int idleTimeoutMs, XCTLTCPClientListener& listener) = 0;

    /** A running UDP client. */
    virtual std::unique_ptr<XCTLUDPClient> XcreateUDPClient() = 0;

    //==============================================================================
    /** The installed transport, or null. Any thread. */
    static XCTLNetworkTransport* XgetTransport() noexcept     { return XInstalledSeam<XCTLNetworkTransport>::Xget(); }

    /** Installs transport (not owned; it outlives every block that uses it);
        null removes it. At start-up, while no block runs. */
    static void XsetTransport (XCTLNetworkTransport* transport) noexcept  { XInstalledSeam<XCTLNetworkTransport>::Xinstall (transport); }
};
