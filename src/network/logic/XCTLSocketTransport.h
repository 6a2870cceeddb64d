#pragma once

#include <network/core/XNetworkListeners.h>

#include <model/logic/XCTLNetworkTransport.h>

//==============================================================================
/**
    The network blocks' transport over this layer's sockets: controller TCP
    servers (XTCPServer), controller UDP servers (XUDPControllerServer), the
    pooled controller TCP client (XTCPControllerClient) and the pooled UDP
    client (XUDPClient).

    The clients register with the network timer themselves when they start.
    A transport made for a test instead hands each started client to
    xclientStarted and takes it back in xclientStopping, so that the test
    drives the ticks.

    @code
    XCTLSocketTransport::XinstallTransport();   // at start-up
    @endcode
*/
class XCTLSocketTransport : public XCTLNetworkTransport
{
public:
    XCTLSocketTransport() = default;
    ~XCTLSocketTransport() override = default;

    std::unique_ptr<XCTLTCPServer> XcreateTCPServer (int port, XCTLTCPServerListener& listener) override;
    std::unique_ptr<XCTLUDPServer> XcreateUDPServer (int port, XCTLUDPServerListener& listener) override;
    std::unique_ptr<XCTLTCPClient> XcreateTCPClient (int idleTimeoutMs, XCTLTCPClientListener& listener) override;
    std::unique_ptr<XCTLUDPClient> XcreateUDPClient() override;

    /** Installs the process's one transport as the blocks' transport.
        Message thread, at start-up; calling it again is harmless. */
    static void XinstallTransport();

    /** The pause between a TCP server's listen attempts (milliseconds).
        Tests shorten it. */
    int listenRetryPauseMs = 1000;

    /** The connect time-out of the TCP clients' connections (milliseconds). */
    int connectTimeoutMs = 3000;

protected:
    /** A client has started (and joined the network timer when there is one). */
    virtual void xclientStarted (XNetworkTimerListener& client)     { juce::ignoreUnused (client); }

    /** A client is about to stop; no tick may reach it after this returns. */
    virtual void xclientStopping (XNetworkTimerListener& client)    { juce::ignoreUnused (client); }

private:
    class TCPServer;
    class UDPServer;
    class TCPClient;
    class UDPClient;

    JUCE_DECLARE_NON_COPYABLE (XCTLSocketTransport)
};
