#pragma once

#include <network/udp/XUDPServer.h>

//==============================================================================
/**
    Receives the Pelmor frames that devices send by UDP (heartbeats, answers
    to tests, requests addressed to this application) on port 19153 and hands
    each complete ESC...CR frame to the processor pool, tagged
    XNETWORK_PROTOCOL_PELMOR, with the address of the device that sent it.

    One datagram may hold several frames; a frame may also come in parts over
    several datagrams of one sender, each following within receiveSliceMs of
    the one before, and is joined. Frames are put together per sender, so the
    datagrams of many devices arriving at once never mix. Bytes before an ESC,
    and parts whose continuation came too late, are dropped silently.

    A datagram that is one whole frame and nothing else (ESC first, its only CR
    last), as a heartbeat is, is offered to the server's taker on the port's
    own thread; only what the taker leaves goes through the receive loop.
    The port gathers heartbeats for up to C_heartBeatGatherMs between reads.
*/
class XUDPPelmorServer : public XUDPServer
{
public:
    XUDPPelmorServer (int portNumber, bool& ok);
    ~XUDPPelmorServer() override;

    /** The capture name of received frames: "Pelmor_UDP". */
    static const juce::String C_serverName;

    /** The longest frame, and the most of a datagram that is read. */
    static constexpr int C_bufferSize = 2048;

    /** How long the port gathers heartbeats before it reads them: a heartbeat
        read this much later changes nothing a user sees. Any other frame, a
        burst and a send from the port end the gathering (XUDPPort). */
    static constexpr int C_heartBeatGatherMs = 50;

private:
    void run() override;
};
