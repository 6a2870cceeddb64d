#pragma once

#include "XLuaDriverObjectMap.h"

#include <juce_core/juce_core.h>

#include <memory>

class XLuaNetworkListener;
class XTCPLuaClient;
class XTCPLuaServer;
class XUDPClient;
class XUDPLuaServer;

//==============================================================================
/**
    The sockets one Lua driver opened: its TCP servers, TCP clients and UDP
    servers, each kind under ids of its own pool, and the one UDP client that
    sends the driver's datagrams (made on the first send).

    Every server and client reports to the driver (the listener it was made
    with), whose handlers only queue; a failure of the script's request is a
    console text, as the host functions' rules give it.

    A driver speaks for one device: it listens on a port or two of its own
    and keeps a connection or two to the device, so it may hold at most
    C_maxServers servers of each kind and C_maxClients TCP clients, and send
    from at most C_maxDestinations sockets at once (one per destination, kept
    until three ticks without a send); a setup past that fails like any other
    (0 and a console text), and so does a datagram to one destination more
    (false). Every server, client, accepted connection and destination also
    takes its cost from the driver's share of what all drivers together
    may hold (XLuaDriverResources), and is refused alike when that is spent.

    The driver's thread, under the processor lock, or with that thread ended.
*/
class XLuaDriverSockets
{
public:
    static constexpr int C_maxServers = 16;
    static constexpr int C_maxClients = 32;
    static constexpr int C_maxDestinations = 32;

    /** The threads of a UDP server's pool: none, as its datagrams only go
        on the driver's queue, which its receive loop does at the pace of
        the driver (XUDPServer::processorLimit). */
    static constexpr int C_udpServerProcessors = 0;

    XLuaDriverSockets (XLuaDriverEventQueue& queue, XLuaNetworkListener& driver, XLuaDriverResources& resources,
                       XLuaDriverConsoleLog consoleLog);
    ~XLuaDriverSockets();

    //==============================================================================
    /** A listening TCP server on port, its connections closed after
        idleTimeout of silence; its id, 0 (with a console text) on failure. */
    int XopenTCPServer (int port, int idleTimeout);

    bool XcloseTCPServer (int serverId);

    /** Sends size bytes of data on one connection of a server. */
    bool XTCPServerReplyMessage (int serverId, int connectionId, const void* data, int size);

    /** A TCP client of address:port, started; its id, 0 on failure. */
    int XTCPClientSetup (const juce::String& address, int port, int idlePeriod);

    bool XcloseTCPClient (int clientId);

    /** Whether the client is connected; the question never connects. */
    bool XisTCPClientConnected (int clientId);

    bool XsendTCPClientMessage (int clientId, const void* data, int size);

    //==============================================================================
    /** A UDP server listening on port; its id, 0 (with a console text) on failure. */
    int XopenUDPServer (int port);

    bool XcloseUDPServer (int serverId);

    /** Sends a datagram from localPort to address:port. */
    bool XUDPClientSendMessage (const juce::String& address, int port, int localPort, const void* data, int size);

    //==============================================================================
    /** Asks every server and client to stop without waiting for any (see
        XLuaDriverObjectMap::XbeginCloseAll). */
    void XbeginCloseAll();

    /** Closes every server and client, the kinds in a fixed order. */
    void XcloseAll();

private:
    XLuaNetworkListener& driver;
    XLuaDriverResources& resources;
    const XLuaDriverConsoleLog log;
    XLuaDriverObjectMap<XTCPLuaServer> tcpServers;
    XLuaDriverObjectMap<XTCPLuaClient> tcpClients;
    XLuaDriverObjectMap<XUDPLuaServer> udpServers;
    std::unique_ptr<XUDPClient> udpClient;
    juce::String udpRefusal;   ///< why the UDP client refused its last new destination

    JUCE_DECLARE_NON_COPYABLE (XLuaDriverSockets)
};
