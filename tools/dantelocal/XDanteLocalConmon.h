#pragma once

#include "XDanteLocalDevices.h"

#include <dante/kit/conmon/conmon_ipc.h>

#include <asio.hpp>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

//==============================================================================
/**
    The server side of the local conmon link: connect with version
    negotiation, monitoring registration, subscriptions, control messages with
    their results, and the events a conmon server pushes (networks, names,
    received conmon messages, subscription changes).

    Devices are reached through the link toward devices (XDanteLocalDevices),
    when one is attached: control messages for a device go to it, and what it
    sends comes back as named messages (status pushes, answers and change
    notices on the status channel, keep-alives on the keep-alive channel) and
    as subscription changes when its keep-alive status changes. The control
    socket of XDanteLocalMain feeds the same relay calls by hand. Only
    datagrams from 127.0.0.0/8 are read.
    Runs on the program's one Asio thread.
*/
class XDanteLocalConmon
{
public:
    struct Settings
    {
        std::uint16_t port = 8900;
        std::uint16_t serverVersion = 0x1503;
        std::string deviceName = "Kavrel-Console";
    };

    XDanteLocalConmon (asio::io_context& loop, const Settings& settings);

    std::uint16_t port() const;

    /** Serves devices through the link (which must outlive the server). */
    void attach (XDanteLocalDevices& link);

    /** A conmon message (head and body) from a device: as 0x0511 when the
        name is given, else 0x0510, to every client registered for type in
        that direction (and, with subscribersOnly, subscribed to the device or
        globally to type). The sender becomes a known device. */
    void relayMessage (conmon_channel_type type, std::uint16_t selector, const std::string& name,
                       const std::vector<std::uint8_t>& message, bool subscribersOnly = false);

    /** A subscription's new status, as 0x0521 to every client subscribed to
        name on type (or globally to type). */
    void relaySubscription (conmon_channel_type type, const std::string& name, std::uint16_t rxStatus);

    /** A silent server reads requests and answers none. */
    void setSilent (bool shouldBeSilent) { silent = shouldBeSilent; }
    void renameDevice (const std::string& name);
    /** The computer's Dante networks go down: an empty networks event. */
    void linkDown();

private:
    struct Client
    {
        std::uint16_t version = 0;
        std::array<std::array<bool, 2>, CONMON_NUM_CHANNELS> registered {};
        std::set<std::pair<conmon_channel_type, std::string>> subscriptions;   ///< empty name: global

        bool subscribed (conmon_channel_type type, const std::string& name) const;
    };

    void receive();
    void handle (const asio::ip::udp::endpoint& from, const std::uint8_t* m, std::size_t length);
    void answer (const asio::ip::udp::endpoint& to, const std::uint8_t* request, std::uint16_t status);
    void answerConnect (const asio::ip::udp::endpoint& to, const std::uint8_t* request);
    void answerSubscribe (const asio::ip::udp::endpoint& to, const std::uint8_t* request, Client& client);
    std::vector<std::uint8_t> subscriptionChange (std::uint16_t version, std::uint16_t opcode, std::uint16_t status,
                                                  std::uint16_t seqnum, conmon_channel_type type,
                                                  const std::string& name, std::uint16_t rxStatus) const;
    void sendEvent (const asio::ip::udp::endpoint& to, std::vector<std::uint8_t>& message);
    void sendToDevice (const asio::ip::udp::endpoint& to, const std::uint8_t* request, std::size_t length,
                       const std::string& name);
    std::uint16_t statusOf (const std::string& name) const;
    void deviceStatusChanged (const std::string& name, std::uint16_t rxStatus);
    void send (const asio::ip::udp::endpoint& to, const std::uint8_t* data, std::size_t size);

    asio::ip::udp::socket socket;
    asio::ip::udp::endpoint sender;
    std::array<std::uint8_t, CONMON_IPC_BUFFER_SIZE> buffer {};
    Settings settings;
    conmon_networks networks {};
    conmon_instance_id instance {};
    std::uint16_t eventSequence = 0;
    bool silent = false;
    std::map<asio::ip::udp::endpoint, Client> clients;
    std::set<std::string> knownDevices;
    std::map<std::string, std::uint16_t> rxStatus;
    XDanteLocalDevices* devices = nullptr;
};
