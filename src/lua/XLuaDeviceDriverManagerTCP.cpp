// The TCP host functions: servers that accept connections from devices or
// control systems, and clients that connect to one device each.

#include "XLuaDeviceDriverManager.h"

#include "XLuaHostCall.h"

#include <network/tcp/XTCPControllerClient.h>
#include <network/tcp/XTCPServer.h>

#include <memory>

namespace
{
    // Highest number a 16-bit port field holds. XTCPServerSetup tests against it before a server
    // is built, so 65535 passes and 65536 does not.
    constexpr int xLuaTCPHighestPort = 65535;
}

//==============================================================================
int XLuaDeviceDriverManager::XTCPServerSetup (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaHostCall::XResults& results)
    {
        // The letters stand for processor ID, port and idle timeout, read below by index 1, 2 and
        // 3. A mismatch answers 0 before any of them is read.
        if (! XLuaHostCall::XhasArguments (s, "nnn"))
            return results.XaddInteger (0);

        const int port = XLuaHostCall::XtoInteger (s, 2);
        const int idleTimeout = XLuaHostCall::XtoInteger (s, 3);
        // The processor named by argument 1 receives the server, its events and its console
        // messages. Without one there is no console to write to, so the 0 below comes without a
        // log line.
        auto* processor = xfindCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        if (processor == nullptr)
            return results.XaddInteger (0);

        // Port 0 and negative ports end here with a message of their own. Ports above the limit
        // pass this test and end in the creation error below.
        if (port < 1)
        {
            processor->XConsoleLog ("XTCPServerSetup: Error setup TCP server at Port : " + juce::String (port));
            return results.XaddInteger (0);
        }

        // No port beyond 16 bits exists; the socket layer would wrap it.
        bool ok = false;
        // A port such as 70000 gives a null pointer and leaves ok false, so it takes the same exit
        // as a server whose constructor reports failure. In that case the unique_ptr destroys the
        // failed server on return.
        auto server = port <= xLuaTCPHighestPort ? std::make_unique<XTCPLuaServer> (port, ok) : nullptr;

        if (! ok)
        {
            processor->XConsoleLog ("XTCPServerSetup: Error creating TCP Server Port : " + juce::String (port));
            return results.XaddInteger (0);
        }

        // The raw pointer is taken first because the next statement moves the ownership into the
        // processor's collection, after which server can no longer be used to finish the setup.
        auto* opened = server.get();
        const int id = processor->xaddObject (processor->tcpServers, processor->tcpServerIDs,
                                              XLuaDeviceDriverProcessor::XSource::tcpServer, std::move (server));
        // ID, listener and idle limit are set before startThread, so the server's thread does not
        // run without them. Events carry this ID to the script, which uses it to answer or to
        // close the server.
        opened->XsetServerID (id);
        opened->XaddLuaListener (processor);
        opened->processorIdleLimit = idleTimeout;
        opened->startThread();
        results.XaddInteger (id);
    });
}

// Shares xcloseObject with XTCPClientClose. The pointers to members pick the server collection and
// its IDs, and the two texts make the log lines name the function the script called.
int XLuaDeviceDriverManager::XTCPServerClose (lua_State* state)
{
    // From the close on nothing of the server reaches the script, not even the
    // closing of its open connections.
    return xcloseObject (state, &XLuaDeviceDriverProcessor::tcpServers, &XLuaDeviceDriverProcessor::tcpServerIDs,
                         XLuaDeviceDriverProcessor::XSource::tcpServer, "XTCPServerClose: Error cannot find server ID : ",
                         "XTCPServerClose: Error detected null server object for server ID : ");
}

int XLuaDeviceDriverManager::XTCPServerReplyMessage (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaHostCall::XResults& results)
    {
        if (! XLuaHostCall::XhasArguments (s, "nnnt"))
            return results.XaddBoolean (false);

        const int serverId = XLuaHostCall::XtoInteger (s, 2);
        const int connectionId = XLuaHostCall::XtoInteger (s, 3);
        // The payload goes on as a pointer with a size, not as a terminated string, so a zero byte
        // inside it does not end the message on the way to the send.
        const auto data = XLuaHostCall::XtoBytes (s, 4);
        auto* processor = xfindCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        if (processor == nullptr)
            return results.XaddBoolean (false);

        results.XaddBoolean (processor->XTCPServerReplyMessage (serverId, connectionId, data.getData(), (int) data.getSize()));
    });
}

// Finds the server by its ID and has it send to one of its connections. False covers both a server
// that was not found and a send that did not succeed.
bool XLuaDeviceDriverProcessor::XTCPServerReplyMessage (int serverId, int connectionId, const void* data, int size)
{
    auto* server = xfindObject (tcpServers, serverId, "XTCPServerReplyMessage: Error cannot find server ID : ",
                                "XTCPServerReplyMessage: Error detected null server object for server ID : ");

    if (server == nullptr)
        return false;

    // The send gets a writable pointer to a copy, so the caller's const data stays untouched. The
    // jmax turns a size of -1 into 0, where a plain cast to size_t would give a huge length.
    juce::MemoryBlock bytes (data, (size_t) juce::jmax (0, size));
    return server->XsendMessageToConnection (connectionId, bytes.getData(), (unsigned int) bytes.getSize());
}

//==============================================================================
int XLuaDeviceDriverManager::XTCPClientSetup (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaHostCall::XResults& results)
    {
        if (! XLuaHostCall::XhasArguments (s, "ntnn"))
            return results.XaddInteger (0);

        const auto address = XLuaHostCall::XtoLatin1Text (s, 2);
        const int port = XLuaHostCall::XtoInteger (s, 3);
        const int idlePeriod = XLuaHostCall::XtoInteger (s, 4);
        auto* processor = xfindCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        // An unknown processor and a setup that was refused both answer 0, so the script has one
        // failure value to test for.
        results.XaddInteger (processor != nullptr ? processor->XTCPClientSetup (address, port, idlePeriod) : 0);
    });
}

// The ID returned says that the client is registered and started, not that it has a connection;
// XTCPClientIsConnected answers that.
int XLuaDeviceDriverProcessor::XTCPClientSetup (const juce::String& address, int port, int idlePeriod)
{
    // Tested before a client exists, so a refused setup leaves nothing behind that the script
    // would have to close.
    if (port < 1 || address.isEmpty())
    {
        XConsoleLog ("XTCPClientSetup: Invalid TCP IP and Port : " + address + ":" + juce::String (port));
        return 0;
    }

    auto client = std::make_unique<XTCPLuaClient> (address, port, idlePeriod);
    auto* opened = client.get();
    const int id = xaddObject (tcpClients, tcpClientIDs, XSource::tcpClient, std::move (client));
    // The client is started last: messages it reports carry the ID set here and reach the script
    // through the listener added here.
    opened->XsetClientID (id);
    opened->XaddListener (this);
    opened->XstartClient();
    return id;
}

int XLuaDeviceDriverManager::XTCPClientClose (lua_State* state)
{
    return xcloseObject (state, &XLuaDeviceDriverProcessor::tcpClients, &XLuaDeviceDriverProcessor::tcpClientIDs,
                         XLuaDeviceDriverProcessor::XSource::tcpClient, "XTCPClientClose: Error cannot find client ID : ",
                         "XTCPClientClose: Error detected null client object for client ID : ");
}

int XLuaDeviceDriverManager::XTCPClientIsConnected (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaHostCall::XResults& results)
    {
        if (! XLuaHostCall::XhasArguments (s, "nn"))
            return results.XaddBoolean (false);

        const int id = XLuaHostCall::XtoInteger (s, 2);
        auto* processor = xfindCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        if (processor == nullptr)
            return results.XaddBoolean (false);

        // The lookup gets one text for an ID it does not know and one for an entry without an
        // object. In both cases client is null and the script reads false.
        auto* client = processor->xfindObject (processor->tcpClients, id, "XTCPClientIsConnected: Error cannot find client ID : ",
                                               "XTCPClientIsConnected: Error detected null client object for client ID : ");

        // The question never connects.
        results.XaddBoolean (client != nullptr && client->XisConnected());
    });
}

int XLuaDeviceDriverManager::XTCPClientSendMessage (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaHostCall::XResults& results)
    {
        if (! XLuaHostCall::XhasArguments (s, "nnt"))
            return results.XaddBoolean (false);

        const int id = XLuaHostCall::XtoInteger (s, 2);
        auto data = XLuaHostCall::XtoBytes (s, 3);
        auto* processor = xfindCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        if (processor == nullptr)
            return results.XaddBoolean (false);

        // Unlike the server's reply, the client is handed the pointer of the block read from the
        // script, without a second copy; data lives until the lambda ends.
        auto* client = processor->xfindObject (processor->tcpClients, id, "XTCPClientSendMessage: Error cannot find client ID : ",
                                               "XTCPClientSendMessage: Error detected null client object for client ID : ");

        // A send that finds no connection logs "XTCPLuaClient->XsendMessage:
        // Failed to get connection! Aborted!" itself.
        results.XaddBoolean (client != nullptr && client->XsendMessage (data.getData(), (unsigned int) data.getSize()));
    });
}
