#pragma once

#include "../XDevsimFamily.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

//==============================================================================
/**
    Simulated QB770 network-to-serial bridges on UDP port 1500, with their
    bytes built here independently of the application.

    Each bridge has one address, the MAC 02-51-42-00-00-nn (n its number from
    0), version 1.10, and a configuration: target 198.18.0.1:5000, device
    port 4001, gateway .1 of its network, mask 255.255.255.0, mode 1, 115200
    baud, parameter code 3, bridge id 100 + n, id type 1. The discovery
    request ("0123456789" four times, 40 bytes) is answered by every bridge
    with its 35-byte reply, from its own address to the asker. A 40-byte
    configuration datagram that carries a bridge's MAC replaces that bridge's
    configuration, its device address too: from then on the bridge answers
    from the new address (a transparent socket, so the rig needs no new
    address) and its reply tells of it.

    Control commands ("qb770" then one of these; n is a bridge number or
    "all"): count; mac n; replies n (discovery replies sent); config n (the
    configuration: target address:port, device port, mode, baud, parameter,
    id, id type, and the configuration code last received); knob n name
    value (silent: 1 answers nothing; size: the replies carry that many
    bytes, cut or padded with zeros, 0 for the real 35; other: the replies go
    out from this address instead, as a stranger's would).
*/
class XDevsimQB770Family : public XDevsimFamily
{
public:
    explicit XDevsimQB770Family (asio::io_context& loop);
    ~XDevsimQB770Family() override;

    std::string name() const override  { return "qb770"; }
    bool start (const std::vector<asio::ip::address_v4>& addresses) override;
    void control (const std::vector<std::string>& words, XAnswer answer) override;
    void stop() override;

    static constexpr unsigned short C_port = 1500;

    using Bytes = std::vector<std::uint8_t>;

    /** Adds a bridge of that address (host order) without a socket; its number. */
    int addBridge (std::uint32_t address);

    /** The answer of bridge n to one datagram: its reply to a discovery
        request, nothing otherwise (a configuration is taken in). */
    Bytes answerDatagram (int n, const Bytes& datagram);

private:
    struct XBridge;

    void xreceive (XDevsimDatagramSocket& socket);
    void xmove (XBridge& bridge);
    std::string xcommand (const std::vector<std::string>& words);

    asio::io_context& loop;
    std::vector<std::unique_ptr<XBridge>> bridges;
    std::vector<std::unique_ptr<XDevsimDatagramSocket>> bridgeSockets;
    std::vector<std::unique_ptr<XDevsimDatagramSocket>> retiredSockets;
    std::unique_ptr<XDevsimDatagramSocket> broadcastSocket;
    bool stopped = false;
};
