#pragma once

#include "XGenericFrameBuffer.h"

#include <network/udp/XUDPServer.h>

class XGenericProtocolDescription;

//==============================================================================
/**
    Receives the datagrams of one device that a generic protocol drives over
    UDP with a listening port of its own (NEED_UDP_SERVER), cuts them into
    messages by the protocol's frame type (1 start and stop bytes, 2 stop
    bytes, 4 one datagram per message) and hands each message to its
    listeners, the last added first, with transport X_TRANSPORT_UDP, the
    device's IP and the port the server was made for (0 for a port the
    system picked: the service files the device under its configured port),
    on the server's thread.

    A datagram from another sender is handled like one from the device (its
    sender is logged at DEBUG). Bytes that form no message within a pass
    (20 ms) are dropped.

    @code
    bool ok = false;
    auto server = std::make_unique<XUDPGenericServer> (0, ok, protocol, "10.0.0.7");
    server->XaddListener (&service);
    server->startThread();
    ...
    server->XstopServer();
    server->stopThread (120000);
    @endcode

    Port 0 binds a port the system picks (XgetBoundPort), which clients
    sending from it share. The protocol is not owned and is only read.
*/
class XUDPGenericServer : public XUDPServer
{
public:
    /** Binds port (ok tells whether it worked); does not start the thread. */
    XUDPGenericServer (int port, bool& ok, const XGenericProtocolDescription* protocol, const juce::String& deviceIP);
    ~XUDPGenericServer() override;

    /** Appends listener unless it is there; call while the thread does not run. */
    void XaddListener (XGenericProtocolListener* listener);
    void XremoveListener (XGenericProtocolListener* listener);

    const juce::String& XgetDeviceIP() const noexcept   { return deviceIP; }

    /** The wait of one pass for a datagram. */
    static constexpr int C_passWaitMs = 20;

private:
    void run() override;

    /** One pass by the frame type: the length of the message it yields, or
        -1 (the buffer is then emptied). */
    int xpass();

    /** Waits for one datagram and appends what fits; true when one came. */
    bool xreadStep();

    const XGenericProtocolDescription* protocol;
    const juce::String deviceIP;
    XGenericFrameBuffer receiveBuffer;
    unsigned char message[XGenericFrameBuffer::C_size] {};
    unsigned char overflow[XGenericFrameBuffer::C_size] {};

    juce::CriticalSection listenerLock;
    juce::Array<XGenericProtocolListener*> genericListeners;

    JUCE_DECLARE_NON_COPYABLE (XUDPGenericServer)
};
