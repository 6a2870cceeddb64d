#pragma once

#include <dante/kit/aud/aud_env.h>
#include <dante/kit/aud/aud_interface.h>
#include "conmon_message.h"

#include <cstdint>

//==============================================================================
/**
    The conmon receive channels: metering (type 1) by unicast to a port of the
    client, serial (type 5) and vendor broadcast (type 7) by multicast. A
    computer on two Dante networks may get a message twice; each channel lets
    one copy through, by the sequence window (32 slots, 2 seconds), and only
    from an arrival interface that belongs to one of the networks.

    The client creates the channels its channel mask asks for; with the
    default mask there are none. Channels that receive multicast also make the
    set open one sending socket per network. Kit thread only; sockets are served by the
    environment's event loop.
*/
struct conmon_channel;
struct conmon_channels;

enum : std::uint16_t
{
    CONMON_CHANNEL_MODE_NEW              = 0,
    CONMON_CHANNEL_MODE_REMOTE_ANYCAST   = 3,
    CONMON_CHANNEL_MODE_REMOTE_MULTICAST = 4,
    CONMON_CHANNEL_RECEIVE_BUFFER        = 1472
};

/** Called (kit thread) with each new message; the message lies in the
    channel's receive buffer until the call returns. */
typedef void (*conmon_channel_message_fn) (conmon_channel* channel, const conmon_message* message, std::uint16_t size,
                                           void* context);

/** Channels for each set bit 0 to 8 of typeMask, over the client's interface
    records and networks (both stay the caller's). Null when memory fails. */
conmon_channels* conmon_channels_new (aud_env* env, aud_interface* interfaces, const conmon_networks* networks,
                                      std::uint32_t typeMask, int multicastLoopback);
void conmon_channels_delete (conmon_channels* set);
void conmon_channels_set_instance_id (conmon_channels* set, const conmon_instance_id* id);
conmon_channel* conmon_channels_get_channel (conmon_channels* set, conmon_channel_type type);
void conmon_channels_set_channel_enabled (conmon_channels* set, conmon_channel_type type, int enabled);
void conmon_channels_set_validate_interface_index (conmon_channels* set, int validate);
/** The sending sockets, one per network, made when a channel's mode sends
    multicast (serial and vendor broadcast do) or once made before: each with
    the set's multicast loopback and, when its network's interface has an
    address and its link is up, that interface for sending. */
aud_error_t conmon_channels_initialise (conmon_channels* set);
/** Sets the sending interface of each network not yet set whose interface
    has an address and is up; a set interface stays set. */
void conmon_channels_update_tx_multicast_sockets (conmon_channels* set);
/** Closes the sending sockets. */
void conmon_channels_terminate (conmon_channels* set);
/** Network's sending socket, -1 when closed; whether its interface is set. */
int conmon_channels_get_tx_socket (const conmon_channels* set, unsigned network);
int conmon_channels_is_tx_interface_set (const conmon_channels* set, unsigned network);
/** Opens the sending sockets of networks that have none (once sending
    sockets were asked for) and updates the sending interfaces, takes new
    network addresses into the unicast entries and joins the multicast groups
    on the networks' interfaces. */
void conmon_channels_on_address_change (conmon_channels* set);

conmon_channel_type conmon_channel_get_channel_type (const conmon_channel* channel);
std::uint16_t conmon_channel_get_unicast_port (const conmon_channel* channel);
const conmon_endpoint_addresses* conmon_channel_get_addresses (const conmon_channel* channel);
/** n, or 32 for 0. */
void conmon_channel_set_max_packets_per_process (conmon_channel* channel, std::uint32_t n);
void conmon_channel_set_message_callback (conmon_channel* channel, conmon_channel_message_fn callback, void* context);

/** Metering: one socket on the unicast port (0 lets the system choose). */
aud_error_t conmon_channel_initialise_remote_unicast (conmon_channel* channel, std::uint16_t port);
/** Serial and vendor broadcast: one socket on the any-address and port,
    joined to group (network order) on each network's interface. */
aud_error_t conmon_channel_initialise_remote_multicast (conmon_channel* channel, std::uint16_t port, std::uint32_t group);
void conmon_channel_terminate_sockets (conmon_channel* channel);

/** Checks and delivers one received datagram (exposed for the receive path
    and for tests): from and to are the datagram's addresses, ifindex its
    arrival interface. */
void conmon_channel_process_datagram (conmon_channel* channel, const std::uint8_t* data, std::size_t length,
                                      const aud_sockaddr* from, const aud_sockaddr* to, std::uint32_t ifindex);
