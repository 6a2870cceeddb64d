#pragma once

#include <network/udp/XUDPServer.h>

//==============================================================================
/**
    A UDP server of the Ostrevin protocol: passes on exactly framed datagrams.

    A datagram must start with 0x04 and hold L + 2 bytes with 0x05 at offset
    L + 1; bytes after the frame are cut off. Anything else is dropped with a
    DEBUG line. With filtering on, every message filter is asked (the last
    registered first, each one always) and a frame any of them vetoes is
    dropped. The rest reaches the server listeners tagged
    XNETWORK_PROTOCOL_OSTREVIN, on a processor thread of the pool. The checksum
    is left to the service.

    Owners set filtering before startThread (XsetFiltering); the filter list
    is changed only while the receive loop is not running.
*/
class XUDPOstrevinServer : public XUDPServer
{
public:
    XUDPOstrevinServer (int portNumber, bool& ok) : XUDPServer (portNumber, ok) {}
    ~XUDPOstrevinServer() override;

    /** Switches the message filters on or off. Before startThread. */
    void XsetFiltering (bool shouldFilter) noexcept   { filtering = shouldFilter; }

    /** The capture name of received and ignored frames: "Ostrevin_UDP". */
    static const juce::String C_serverName;

    /** The largest datagram read; longer ones are cut and then fail framing. */
    static constexpr int C_readSize = 2048;

private:
    void run() override;
};
