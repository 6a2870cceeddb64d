// The UDP host functions: listening servers whose datagrams reach
// LuaUDPServerMessageReceivedCallback, and one sending client per driver.

#include "XLuaDeviceDriverManager.h"

#include "XLuaHostCall.h"

#include <network/udp/XUDPClient.h>
#include <network/udp/XUDPControllerServer.h>

#include <memory>

namespace
{
    // Upper bound of a 16-bit port, tested by XUDPServerSetup before it builds a server.
    constexpr int xLuaUDPHighestPort = 65535;
}

int XLuaDeviceDriverManager::XUDPServerSetup (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaHostCall::XResults& results)
    {
        // Processor ID and port only: datagrams come without a connection, so there is no idle
        // timeout to pass as in the TCP setup.
        if (! XLuaHostCall::XhasArguments (s, "nn"))
            return results.XaddInteger (0);

        const int port = XLuaHostCall::XtoInteger (s, 2);
        auto* processor = xfindCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        if (processor == nullptr)
            return results.XaddInteger (0);

        if (port < 1)
        {
            processor->XConsoleLog ("XUDPServerSetup: Invalid UDP Server Port : " + juce::String (port));
            return results.XaddInteger (0);
        }

        // No port beyond 16 bits exists; the socket layer would wrap it.
        bool ok = false;
        // Port 65536 yields a null pointer with ok still false and is logged as a creation error,
        // like a port the server could not open.
        auto server = port <= xLuaUDPHighestPort ? std::make_unique<XUDPLuaServer> (port, ok) : nullptr;

        if (! ok)
        {
            processor->XConsoleLog ("XUDPServerSetup: Error creating UDP Server Port : " + juce::String (port));
            return results.XaddInteger (0);
        }

        auto* opened = server.get();
        const int id = processor->xaddObject (processor->udpServers, processor->udpServerIDs,
                                              XLuaDeviceDriverProcessor::XSource::udpServer, std::move (server));
        // Set before the thread starts, since each datagram is reported to XudpLuaMessageHandler
        // under this ID and through this listener.
        opened->XsetServerID (id);
        opened->XaddLuaListener (processor);
        opened->startThread();
        results.XaddInteger (id);
    });
}

int XLuaDeviceDriverManager::XUDPServerClose (lua_State* state)
{
    return xcloseObject (state, &XLuaDeviceDriverProcessor::udpServers, &XLuaDeviceDriverProcessor::udpServerIDs,
                         XLuaDeviceDriverProcessor::XSource::udpServer, "XUDPServerClose: Error cannot find server ID : ",
                         "XUDPServerClose: Error detected null server object for server ID : ");
}

int XLuaDeviceDriverManager::XUDPClientSendMessage (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaHostCall::XResults& results)
    {
        // After the processor ID come the remote address, the remote port, the local port and the
        // payload, at index 2 to 5.
        if (! XLuaHostCall::XhasArguments (s, "ntnnt"))
            return results.XaddBoolean (false);

        const auto address = XLuaHostCall::XtoLatin1Text (s, 2);
        const int port = XLuaHostCall::XtoInteger (s, 3);
        const int localPort = XLuaHostCall::XtoInteger (s, 4);
        const auto data = XLuaHostCall::XtoBytes (s, 5);
        auto* processor = xfindCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        if (processor == nullptr)
            return results.XaddBoolean (false);

        results.XaddBoolean (processor->XUDPClientSendMessage (address, port, localPort, data.getData(),
                                                               (int) data.getSize()));
    });
}

bool XLuaDeviceDriverProcessor::XUDPClientSendMessage (const juce::String& address, int port, int localPort,
                                                       const void* data, int size)
{
    // The first send creates and starts the client; later sends of the same processor use it
    // again. The local port is therefore passed with each message rather than fixed when the
    // client is made.
    if (udpClient == nullptr)
    {
        udpClient = std::make_unique<XUDPClient>();
        udpClient->XstartClient();
    }

    // Address and data are copied for the send, so the log line below prints the address as the
    // caller gave it. A negative size is raised to 0 before the cast to size_t.
    juce::String destination (address);
    juce::MemoryBlock bytes (data, (size_t) juce::jmax (0, size));

    if (udpClient->XsendMessage (destination, port, localPort, bytes.getData(), (unsigned int) bytes.getSize()))
        return true;

    // Only a send that fails is logged; the script learns of the failure from the false that
    // follows.
    XConsoleLog ("XUDPClientSendMessage: Error sending UDP message to remote " + address + ":" + juce::String (port));
    return false;
}
