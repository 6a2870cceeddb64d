#include "XLuaDriverSockets.h"

#include <network/core/XNetworkListeners.h>
#include <network/tcp/XTCPControllerClient.h>
#include <network/tcp/XTCPServer.h>
#include <network/udp/XUDPClient.h>
#include <network/udp/XUDPControllerServer.h>

namespace
{
    constexpr int xLuaSocketHighestPort = 65535;
    constexpr int xLuaSocketServerStopLimitMs = 120000;

    /** The TCP and UDP servers of a driver end alike: detached from the
        driver first, then stopped (their threads ended) and deleted. */
    template <typename Server>
    void xLuaSocketEndServer (Server* server, XLuaNetworkListener* driver)
    {
        server->XremoveLuaListener (driver);
        server->XstopServer();
        server->stopThread (xLuaSocketServerStopLimitMs);
        delete server;
    }

    /** A server on port in servers, under id, listening to driver and not
        started yet; null, with invalid or failed and the port on the console,
        when port is no port or cannot be opened, or when there is no room
        for it (XLuaDriverObjectMap::XtakeRoom). */
    template <typename Server>
    Server* xLuaSocketOpenServer (XLuaDriverObjectMap<Server>& servers, XLuaNetworkListener& driver,
                                  const XLuaDriverConsoleLog& log, int port, int& id, const char* invalid, const char* failed)
    {
        if (port < 1)
        {
            log (invalid + juce::String (port));
            return nullptr;
        }

        auto room = servers.XtakeRoom();

        if (! room.XisHeld())
            return nullptr;

        // No port beyond 16 bits exists; the socket layer would wrap it.
        bool ok = false;
        auto server = port <= xLuaSocketHighestPort ? std::make_unique<Server> (port, ok) : nullptr;

        if (! ok)
        {
            log (failed + juce::String (port));
            return nullptr;
        }

        auto* opened = server.get();
        id = servers.Xadd (std::move (server), std::move (room));
        opened->XsetServerID (id);
        opened->XaddLuaListener (&driver);
        return opened;
    }
}

//==============================================================================
XLuaDriverSockets::XLuaDriverSockets (XLuaDriverEventQueue& queue, XLuaNetworkListener& listener,
                                      XLuaDriverResources& allDrivers, XLuaDriverConsoleLog consoleLog)
    : driver (listener),
      resources (allDrivers),
      log (consoleLog),
      tcpServers (XLuaDriverSource::tcpServer, C_maxServers, queue, consoleLog, allDrivers, "XTCPServerSetup", "TCP servers",
                  [this] (XTCPLuaServer* server) { xLuaSocketEndServer (server, &driver); },
                  [this] (XTCPLuaServer* server)
                  {
                      server->XremoveLuaListener (&driver);
                      server->XbeginStop();
                  }),
      tcpClients (XLuaDriverSource::tcpClient, C_maxClients, queue, consoleLog, allDrivers, "XTCPClientSetup", "TCP clients",
                  [this] (XTCPLuaClient* client)
                  {
                      client->XstopClient();
                      client->XremoveListener (&driver);
                      delete client;
                  },
                  [] (XTCPLuaClient* client) { client->XbeginStop(); }),
      udpServers (XLuaDriverSource::udpServer, C_maxServers, queue, consoleLog, allDrivers, "XUDPServerSetup", "UDP servers",
                  [this] (XUDPLuaServer* server) { xLuaSocketEndServer (server, &driver); },
                  [this] (XUDPLuaServer* server)
                  {
                      server->XremoveLuaListener (&driver);
                      server->signalThreadShouldExit();
                  })
{
}

XLuaDriverSockets::~XLuaDriverSockets() = default;

//==============================================================================
int XLuaDriverSockets::XopenTCPServer (int port, int idleTimeout)
{
    int id = 0;

    if (auto* opened = xLuaSocketOpenServer (tcpServers, driver, log, port, id,
                                             "XTCPServerSetup: Error setup TCP server at Port : ",
                                             "XTCPServerSetup: Error creating TCP Server Port : "))
    {
        opened->processorIdleLimit = idleTimeout;

        // A peer's connection is a thread and a descriptor like any other,
        // though no script asked for it.
        auto& allDrivers = resources;
        opened->admitConnection = [&allDrivers]
        {
            return allDrivers.XtakeFor (XLuaDriverResources::C_tcpConnection, "a connection to a Lua driver's TCP server");
        };

        opened->startThread();
    }

    return id;
}

bool XLuaDriverSockets::XcloseTCPServer (int serverId)
{
    // From the close on nothing of the server reaches the script, not even the
    // closing of its open connections.
    return tcpServers.XfindAndClose (serverId, "XTCPServerClose: Error cannot find server ID : ",
                                     "XTCPServerClose: Error detected null server object for server ID : ");
}

bool XLuaDriverSockets::XTCPServerReplyMessage (int serverId, int connectionId, const void* data, int size)
{
    auto* server = tcpServers.Xfind (serverId, "XTCPServerReplyMessage: Error cannot find server ID : ",
                                     "XTCPServerReplyMessage: Error detected null server object for server ID : ");

    if (server == nullptr)
        return false;

    juce::MemoryBlock bytes (data, (size_t) juce::jmax (0, size));
    return server->XsendMessageToConnection (connectionId, bytes.getData(), (unsigned int) bytes.getSize());
}

int XLuaDriverSockets::XTCPClientSetup (const juce::String& address, int port, int idlePeriod)
{
    if (port < 1 || address.isEmpty())
    {
        log ("XTCPClientSetup: Invalid TCP IP and Port : " + address + ":" + juce::String (port));
        return 0;
    }

    auto room = tcpClients.XtakeRoom();

    if (! room.XisHeld())
        return 0;

    auto client = std::make_unique<XTCPLuaClient> (address, port, idlePeriod);
    auto* opened = client.get();
    const int id = tcpClients.Xadd (std::move (client), std::move (room));
    opened->XsetClientID (id);
    opened->XaddListener (&driver);
    opened->XstartClient();
    return id;
}

bool XLuaDriverSockets::XcloseTCPClient (int clientId)
{
    return tcpClients.XfindAndClose (clientId, "XTCPClientClose: Error cannot find client ID : ",
                                     "XTCPClientClose: Error detected null client object for client ID : ");
}

bool XLuaDriverSockets::XisTCPClientConnected (int clientId)
{
    auto* client = tcpClients.Xfind (clientId, "XTCPClientIsConnected: Error cannot find client ID : ",
                                     "XTCPClientIsConnected: Error detected null client object for client ID : ");
    return client != nullptr && client->XisConnected();
}

bool XLuaDriverSockets::XsendTCPClientMessage (int clientId, const void* data, int size)
{
    auto* client = tcpClients.Xfind (clientId, "XTCPClientSendMessage: Error cannot find client ID : ",
                                     "XTCPClientSendMessage: Error detected null client object for client ID : ");

    // A send that finds no connection logs "XTCPLuaClient->XsendMessage:
    // Failed to get connection! Aborted!" itself.
    if (client == nullptr)
        return false;

    juce::MemoryBlock bytes (data, (size_t) juce::jmax (0, size));
    return client->XsendMessage (bytes.getData(), (unsigned int) bytes.getSize());
}

//==============================================================================
int XLuaDriverSockets::XopenUDPServer (int port)
{
    int id = 0;

    if (auto* opened = xLuaSocketOpenServer (udpServers, driver, log, port, id,
                                             "XUDPServerSetup: Invalid UDP Server Port : ",
                                             "XUDPServerSetup: Error creating UDP Server Port : "))
    {
        opened->processorLimit = C_udpServerProcessors;
        opened->startThread();
    }

    return id;
}

bool XLuaDriverSockets::XcloseUDPServer (int serverId)
{
    return udpServers.XfindAndClose (serverId, "XUDPServerClose: Error cannot find server ID : ",
                                     "XUDPServerClose: Error detected null server object for server ID : ");
}

bool XLuaDriverSockets::XUDPClientSendMessage (const juce::String& address, int port, int localPort,
                                               const void* data, int size)
{
    if (udpClient == nullptr)
    {
        udpClient = std::make_unique<XUDPClient>();

        // Each destination is a socket of its own; asked under the client's
        // lock, so the refusal goes to the console once the send is over.
        udpClient->admitConnection = [this] (int destinations)
        {
            if (destinations >= C_maxDestinations)
            {
                udpRefusal = "XUDPClientSendMessage: Error too many UDP destinations, at most : " + juce::String (C_maxDestinations);
                return XLuaDriverResources::XHold();
            }

            return resources.Xtake (XLuaDriverResources::C_udpDestination, "XUDPClientSendMessage",
                                    [this] (const juce::String& text) { udpRefusal = text; });
        };

        udpClient->XstartClient();
    }

    juce::String destination (address);
    juce::MemoryBlock bytes (data, (size_t) juce::jmax (0, size));
    udpRefusal.clear();

    if (udpClient->XsendMessage (destination, port, localPort, bytes.getData(), (unsigned int) bytes.getSize()))
        return true;

    log (udpRefusal.isNotEmpty() ? udpRefusal
                                 : "XUDPClientSendMessage: Error sending UDP message to remote " + address + ":" + juce::String (port));
    return false;
}

//==============================================================================
void XLuaDriverSockets::XbeginCloseAll()
{
    tcpServers.XbeginCloseAll();
    tcpClients.XbeginCloseAll();
    udpServers.XbeginCloseAll();
}

void XLuaDriverSockets::XcloseAll()
{
    // Each object leaves the sources before it stops, so nothing of a
    // closing object is queued any more.
    tcpServers.XcloseAll();
    tcpClients.XcloseAll();
    udpServers.XcloseAll();

    if (udpClient != nullptr)
    {
        udpClient->XstopClient();
        udpClient.reset();
    }
}
