#include "XCTLSocketTransport.h"

#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/tcp/XTCPControllerClient.h>
#include <network/tcp/XTCPServer.h>
#include <network/udp/XUDPClient.h>
#include <network/udp/XUDPControllerServer.h>

#include <map>

namespace
{
    constexpr int C_serverStopLimitMs = 120000;
}

/** One connection of a block's server as the block sees it; lives while
    the server lists the connection. */
class XCTLSocketTransportConnection final : public XCTLTCPConnection
{
public:
    explicit XCTLSocketTransportConnection (XTCPProcessor& p) : processor (p) {}

    int XgetConnectionID() const override            { return processor.XgetConnectionID(); }
    void XsetConnectionID (int id) override           { processor.XsetConnectionID (id); }
    bool XisControllerConnection() const override     { return dynamic_cast<XTCPControllerProcessor*> (&processor) != nullptr; }

private:
    XTCPProcessor& processor;
};

//==============================================================================
class XCTLSocketTransport::TCPServer final : public XCTLTCPServer,
                                             private XServerListener
{
public:
    TCPServer (int port, XCTLTCPServerListener& l, int listenRetryPauseMs)
        : server (std::make_unique<XTCPServer> (port, XNETWORK_PROTOCOL_CONTROLLER, listening, listenRetryPauseMs)),
          listener (l)
    {
        server->XaddServerListener (this);
    }

    ~TCPServer() override
    {
        server->XremoveServerListener (this);
        server->XstopServer();
        server->stopThread (C_serverStopLimitMs);
        server.reset();
    }

    bool XisListening() const override                  { return listening; }
    void XstartServer() override                        { server->startThread(); }
    void XsetIdleTimeout (int milliseconds) override    { server->processorIdleLimit = milliseconds; }

    bool XsendMessageToConnection (int connectionId, const void* data, unsigned int length) override
    {
        return server->XsendMessageToConnection (connectionId, const_cast<void*> (data), length);
    }

    void XsendMessageToAllConnections (const void* data, unsigned int length) override
    {
        server->XsendMessageToAllConnections (const_cast<void*> (data), length);
    }

private:
    void XtcpConnectionCreatedHandler (XTCPProcessor* processor, int port) override
    {
        XCTLSocketTransportConnection* connection = nullptr;

        {
            const juce::ScopedLock sl (lock);
            auto& entry = connections[processor];
            entry = std::make_unique<XCTLSocketTransportConnection> (*processor);
            connection = entry.get();
        }

        listener.XtcpConnectionCreatedHandler (connection, port);
    }

    void XtcpConnectionRemovedHandler (XTCPProcessor* processor, int port) override
    {
        std::unique_ptr<XCTLSocketTransportConnection> connection;

        {
            const juce::ScopedLock sl (lock);
            auto found = connections.find (processor);

            if (found == connections.end())
                return;

            connection = std::move (found->second);
            connections.erase (found);
        }

        listener.XtcpConnectionRemovedHandler (connection.get(), port);
    }

    void XtcpMessageHandler (int connectionId, juce::MemoryBlock& message, unsigned int length,
                             juce::MemoryBlock&, unsigned int* replyLength, unsigned char* flag) override
    {
        listener.XtcpMessageHandler (connectionId, message.getData(), length);

        // The block never answers through the connection's reply.
        *replyLength = 0;
        *flag = 0;
    }

    void XudpMessageHandler (juce::MemoryBlock&, unsigned int, unsigned char*) override {}

    bool listening = false;
    std::unique_ptr<XTCPServer> server;
    XCTLTCPServerListener& listener;
    juce::CriticalSection lock;
    std::map<XTCPProcessor*, std::unique_ptr<XCTLSocketTransportConnection>> connections;   ///< stopped servers' entries go with this object
};

//==============================================================================
class XCTLSocketTransport::UDPServer final : public XCTLUDPServer,
                                             private XServerListener
{
public:
    UDPServer (int port, XCTLUDPServerListener& l)
        : server (std::make_unique<XUDPControllerServer> (port, bound)), listener (l)
    {
        server->XaddServerListener (this);
    }

    ~UDPServer() override
    {
        // Waits for deliveries in progress; none reaches the block afterwards.
        server->XremoveServerListener (this);
        server->XstopServer();
        server->stopThread (C_serverStopLimitMs);
        server.reset();
    }

    bool XisBound() const override      { return bound; }
    void XstartServer() override        { server->startThread(); }

    bool XsendMessage (const juce::String& address, int port, const void* data, unsigned int length) override
    {
        auto to = address;
        return server->XsendMessage (to, port, const_cast<void*> (data), length);
    }

private:
    void XtcpConnectionCreatedHandler (XTCPProcessor*, int) override {}
    void XtcpConnectionRemovedHandler (XTCPProcessor*, int) override {}
    void XtcpMessageHandler (int, juce::MemoryBlock&, unsigned int, juce::MemoryBlock&, unsigned int*, unsigned char*) override {}

    void XudpMessageHandler (juce::MemoryBlock& message, unsigned int length, unsigned char* flag) override
    {
        listener.XudpMessageHandler (message.getData(), length);
        *flag = 0;
    }

    bool bound = false;
    std::unique_ptr<XUDPControllerServer> server;
    XCTLUDPServerListener& listener;
};

//==============================================================================
class XCTLSocketTransport::TCPClient final : public XCTLTCPClient,
                                             private XGenericProtocolListener
{
public:
    TCPClient (XCTLSocketTransport& t, int idleTimeoutMs, int connectTimeoutMs, XCTLTCPClientListener& l)
        : transport (t), listener (l)
    {
        client.idleLimit = idleTimeoutMs;
        client.limits.connectTimeoutMs = connectTimeoutMs;
        client.XaddListener (this);
        client.XstartClient();
        transport.xclientStarted (client);
    }

    ~TCPClient() override
    {
        transport.xclientStopping (client);
        client.XstopClient();
        client.XremoveListener (this);
    }

    bool XsendMessage (const juce::String& address, int port, bool closeWhenIdle,
                       const void* data, unsigned int length, bool& attempted) override
    {
        auto* connection = client.xgetConnection (address, port, closeWhenIdle, true, attempted);

        if (connection == nullptr)
            return false;

        connection->XsendMessage (const_cast<void*> (data), length);
        client.XreleaseConnection (connection);
        return true;
    }

    bool XisConnected (const juce::String& address, int port, bool closeWhenIdle) override
    {
        return client.XisConnected (address, port, closeWhenIdle);
    }

private:
    void XgenericMessageHandler (KavrelControlTransportType type, juce::String&, int, void* data, unsigned int length) override
    {
        listener.XtcpClientMessageHandler ((int) type, data, length);
    }

    XCTLSocketTransport& transport;
    XCTLTCPClientListener& listener;
    XTCPControllerClient client;
};

//==============================================================================
class XCTLSocketTransport::UDPClient final : public XCTLUDPClient
{
public:
    explicit UDPClient (XCTLSocketTransport& t) : transport (t)
    {
        client.XstartClient();
        transport.xclientStarted (client);
    }

    ~UDPClient() override
    {
        transport.xclientStopping (client);
        client.XstopClient();
    }

    bool XsendMessage (const juce::String& address, int remotePort, int localPort,
                       const void* data, unsigned int length) override
    {
        auto to = address;
        return client.XsendMessage (to, remotePort, localPort, const_cast<void*> (data), length);
    }

private:
    XCTLSocketTransport& transport;
    XUDPClient client;
};

//==============================================================================
std::unique_ptr<XCTLTCPServer> XCTLSocketTransport::XcreateTCPServer (int port, XCTLTCPServerListener& listener)
{
    return std::make_unique<TCPServer> (port, listener, listenRetryPauseMs);
}

std::unique_ptr<XCTLUDPServer> XCTLSocketTransport::XcreateUDPServer (int port, XCTLUDPServerListener& listener)
{
    return std::make_unique<UDPServer> (port, listener);
}

std::unique_ptr<XCTLTCPClient> XCTLSocketTransport::XcreateTCPClient (int idleTimeoutMs, XCTLTCPClientListener& listener)
{
    return std::make_unique<TCPClient> (*this, idleTimeoutMs, connectTimeoutMs, listener);
}

std::unique_ptr<XCTLUDPClient> XCTLSocketTransport::XcreateUDPClient()
{
    return std::make_unique<UDPClient> (*this);
}

void XCTLSocketTransport::XinstallTransport()
{
    static XCTLSocketTransport transport;
    XCTLNetworkTransport::XsetTransport (&transport);
}
