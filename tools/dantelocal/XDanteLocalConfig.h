#pragma once

#include <dante/kit/dgcp/cmm_client.h>

#include <asio.hpp>

#include <array>
#include <set>
#include <string>

//==============================================================================
/**
    The server side of the host's Dante configuration service (DGCP2, version
    0x1001, 20-byte heads): connect with the system information, the host
    interfaces as options and the state as events, set-configuration answered
    with the new state, and keep-alives answered. Requests of a client that
    has not connected get status 0x81 (not connected).

    Only datagrams from 127.0.0.0/8 are read. Runs on the program's one Asio
    thread.
*/
class XDanteLocalConfig
{
public:
    struct Settings
    {
        std::uint16_t port = 8850;
        std::string deviceName = "Kavrel-Console";
    };

    XDanteLocalConfig (asio::io_context& loop, const Settings& settings);

    std::uint16_t port() const;

    /** A silent service reads requests and answers none. */
    void setSilent (bool shouldBeSilent) { silent = shouldBeSilent; }

private:
    void receive();
    void handle (const asio::ip::udp::endpoint& from, const dgcp2_message& request);
    void reply (const asio::ip::udp::endpoint& to, const dgcp2_message& request, std::uint16_t status,
                aud_error_t (*writeBody) (dgcp2_message*, const XDanteLocalConfig&));
    void event (const asio::ip::udp::endpoint& to, std::uint16_t opcode,
                aud_error_t (*writeBody) (dgcp2_message*, const XDanteLocalConfig&));
    void send (const asio::ip::udp::endpoint& to, const dgcp2_message& message);

    asio::ip::udp::socket socket;
    asio::ip::udp::endpoint sender;
    dgcp2_message incoming {};
    Settings settings;
    cmm_system_options options {};
    cmm_system_state state {};
    std::set<asio::ip::udp::endpoint> connected;
    std::uint16_t eventSequence = 0;
    bool silent = false;
};
