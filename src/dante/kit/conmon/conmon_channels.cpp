#include "conmon_channels.h"

#include <dante/kit/aud/aud_event_loop.h>
#include <dante/kit/aud/aud_log.h>
#include <dante/kit/aud/aud_socket.h>

#include <cstring>
#include <new>

struct conmon_channel
{
    conmon_channels* owner;
    conmon_channel_type type;
    std::uint16_t mode;
    conmon_endpoint_addresses addresses;
    aud_interface loopback;
    std::uint32_t enabled;
    std::uint16_t unicast_port;
    std::uint16_t multicast_port;
    std::uint32_t group;
    int socket;
    std::uint32_t joined[CONMON_MAX_NETWORKS];
    conmon_channel_message_fn callback;
    void* context;
    conmon_message_window* window;
    std::uint32_t packets_per_pass;
    std::uint8_t buffer[CONMON_CHANNEL_RECEIVE_BUFFER];
};

struct conmon_channels
{
    aud_env* env;
    aud_interface* interfaces;
    const conmon_networks* networks;
    int multicast_loopback;
    int validate_interface_index;
    conmon_instance_id instance;
    conmon_channel* channels[CONMON_NUM_CHANNELS];
    std::uint32_t transmit;
    std::uint32_t tx_interface_set[CONMON_MAX_NETWORKS];
    int tx_socket[CONMON_MAX_NETWORKS];
};

namespace
{
    /** What a channel's mode asks of the set and its sockets. */
    struct ConmonChannelsModeInfo
    {
        bool transmitMulticast;
        bool receiveMulticast;
        bool eventLoop;
    };

    constexpr ConmonChannelsModeInfo conmonChannelsModeInfo[] = {
        { false, false, true },  { false, false, false }, { false, false, false }, { false, false, true },
        { true, true, true },    { true, true, true },    { true, false, true },   { true, true, true },
        { false, false, false }, { false, false, false }
    };

    bool conmonChannelsModeTransmits (std::uint16_t mode)
    {
        return mode < sizeof (conmonChannelsModeInfo) / sizeof (conmonChannelsModeInfo[0])
               && conmonChannelsModeInfo[mode].transmitMulticast;
    }

    void conmonChannelsCloseTransmit (conmon_channels* set)
    {
        for (unsigned i = 0; i < CONMON_MAX_NETWORKS; ++i)
        {
            if (set->tx_socket[i] >= 0)
                aud_socket_close (&set->tx_socket[i]);

            set->tx_socket[i] = -1;
            // A new socket has no sending interface yet.
            set->tx_interface_set[i] = 0;
        }
    }

    void conmonChannelsLog (const conmon_channel* c, std::uint32_t level, const char* format, const char* function)
    {
        aud_log (c->owner->env->logger, level, format, function, conmon_channel_type_to_string (c->type));
    }

    bool conmonChannelsReceivesMulticast (const conmon_channel* c) { return c->mode == CONMON_CHANNEL_MODE_REMOTE_MULTICAST; }

    void conmonChannelsSocketEvent (std::uint32_t reason, int socket, std::uint32_t, void* context)
    {
        auto* c = static_cast<conmon_channel*> (context);

        if (reason != AUD_CALLBACK_REASON_NORMAL || c == nullptr)
            return;

        for (std::uint32_t n = 0; n < c->packets_per_pass; ++n)
        {
            size_t size = sizeof (c->buffer);
            aud_recv_destination destination {};
            destination.flags = AUD_RECV_DEST_SOURCE | AUD_RECV_DEST_DESTINATION | AUD_RECV_DEST_IFINDEX;
            const aud_error_t result = aud_socket_recv_destination (socket, c->buffer, &size, &destination);

            if (result == AUD_ERR_TIMEDOUT)
                return;

            if (result != AUD_SUCCESS)
            {
                conmonChannelsLog (c, AUD_LOGLEVEL_ERROR, "%s(%s) error recving message\n", "conmon_channel_handle_message");
                return;
            }

            if ((destination.flags & AUD_RECV_DEST_SOURCE) == 0 || (destination.flags & AUD_RECV_DEST_DESTINATION) == 0
                || (destination.flags & AUD_RECV_DEST_IFINDEX) == 0)
            {
                conmonChannelsLog (c, AUD_LOGLEVEL_ERROR, "%s(%s) error recving message: no 'from', 'to' or 'index' information\n",
                                   "conmon_channel_validate_destination_info");
                continue;
            }

            conmon_channel_process_datagram (c, c->buffer, size, &destination.source, &destination.destination, destination.ifindex);
        }
    }

    void conmonChannelsUpdateMemberships (conmon_channel* c)
    {
        if (! conmonChannelsReceivesMulticast (c) || c->socket < 0)
            return;

        const auto* networks = c->owner->networks;

        for (unsigned i = 0; i < networks->count && i < CONMON_MAX_NETWORKS; ++i)
        {
            const aud_interface& iface = c->owner->interfaces[i];
            const std::uint32_t address = iface.address.family == AUD_AF_INET ? iface.address.address : 0;

            if ((! iface.usable || address != c->joined[i]) && c->joined[i] != 0)
                c->joined[i] = 0;

            if (address != 0 && iface.usable && address != c->joined[i])
            {
                if (aud_socket_add_membership (c->socket, c->group, &iface) == AUD_SUCCESS)
                    c->joined[i] = address;
                else
                    conmonChannelsLog (c, AUD_LOGLEVEL_ERROR, "%s(%s): Error adding multicast membership\n",
                                       "conmon_channel_update_sockets");
            }
        }
    }

    void conmonChannelsSetAddresses (conmon_channel* c)
    {
        std::memset (&c->addresses, 0, sizeof (c->addresses));

        if (c->unicast_port == 0)
            return;

        const auto* networks = c->owner->networks;
        c->addresses.count = (std::uint16_t) (networks->count < CONMON_MAX_NETWORKS ? networks->count : CONMON_MAX_NETWORKS);

        for (unsigned i = 0; i < c->addresses.count; ++i)
        {
            c->addresses.entries[i].address = conmon_network_get_ip_address (&networks->networks[i]);
            c->addresses.entries[i].port = c->unicast_port;
            c->addresses.valid_mask = (std::uint16_t) (c->addresses.valid_mask | (1u << i));
        }
    }

    aud_error_t conmonChannelsOpen (conmon_channel* c, std::uint16_t port, bool multicast)
    {
        aud_sockaddr any {};
        aud_sockaddr_init_unspec (&any, AUD_AF_INET, port);
        aud_error_t result = aud_socket_init_datagram (&c->socket, AUD_AF_INET);

        if (result == AUD_SUCCESS && multicast)
        {
            aud_socket_set_reuse_address (c->socket, 1);
            aud_socket_set_reuse_port (c->socket, 1);
        }

        if (result == AUD_SUCCESS)
            result = aud_socket_bind (c->socket, &any);

        if (result == AUD_SUCCESS)
            result = aud_socket_set_recv_destination (c->socket, true);

        if (result == AUD_SUCCESS)
            result = aud_socket_set_blocking (c->socket, false);

        if (result == AUD_SUCCESS && c->owner->env->eventLoop != nullptr)
            result = aud_event_loop_socket_update (c->owner->env->eventLoop, c->socket, AUD_EVENT_LOOP_READ,
                                                   conmonChannelsSocketEvent, c, AUD_SOCKET_UPDATE_NEW);

        if (result != AUD_SUCCESS)
        {
            conmonChannelsLog (c, AUD_LOGLEVEL_ERROR, "%s(%s): Error initialising socket\n", "conmon_channel_initialise_sockets");
            conmon_channel_terminate_sockets (c);
        }

        return result;
    }
}

//==============================================================================
conmon_channels* conmon_channels_new (aud_env* env, aud_interface* interfaces, const conmon_networks* networks,
                                      std::uint32_t typeMask, int multicastLoopback)
{
    auto* set = new (std::nothrow) conmon_channels {};

    if (set == nullptr)
        return nullptr;

    set->env = env;
    set->interfaces = interfaces;
    set->networks = networks;
    set->multicast_loopback = multicastLoopback;
    set->validate_interface_index = 1;

    for (auto& socket : set->tx_socket)
        socket = -1;

    for (conmon_channel_type t = 0; t < CONMON_NUM_CHANNELS; ++t)
    {
        if ((typeMask & (1u << t)) == 0)
            continue;

        auto* c = new (std::nothrow) conmon_channel {};

        if (c == nullptr || (c->window = conmon_message_window_new (32, 2)) == nullptr)
        {
            delete c;
            conmon_channels_delete (set);
            return nullptr;
        }

        c->owner = set;
        c->type = t;
        c->enabled = 1;
        c->socket = -1;
        c->packets_per_pass = 32;
        set->channels[t] = c;
    }

    return set;
}

void conmon_channels_delete (conmon_channels* set)
{
    if (set == nullptr)
        return;

    for (auto*& c : set->channels)
    {
        if (c == nullptr)
            continue;

        conmon_channel_terminate_sockets (c);
        conmon_message_window_delete (c->window);
        delete c;
        c = nullptr;
    }

    conmonChannelsCloseTransmit (set);
    delete set;
}

void conmon_channels_set_instance_id (conmon_channels* set, const conmon_instance_id* id)
{
    if (id != nullptr)
        set->instance = *id;
    else
        set->instance = {};
}

conmon_channel* conmon_channels_get_channel (conmon_channels* set, conmon_channel_type type)
{
    return type < CONMON_NUM_CHANNELS ? set->channels[type] : nullptr;
}

void conmon_channels_set_channel_enabled (conmon_channels* set, conmon_channel_type type, int enabled)
{
    if (auto* c = conmon_channels_get_channel (set, type))
        c->enabled = enabled ? 1 : 0;
}

void conmon_channels_set_validate_interface_index (conmon_channels* set, int validate) { set->validate_interface_index = validate; }

aud_error_t conmon_channels_initialise (conmon_channels* set)
{
    const char* fn = "conmon_channels_initialise";
    bool wanted = set->transmit != 0;

    for (const auto* c : set->channels)
        wanted = wanted || (c != nullptr && conmonChannelsModeTransmits (c->mode));

    if (! wanted)
        return AUD_SUCCESS;

    set->transmit = 1;
    const unsigned count = set->networks->count < CONMON_MAX_NETWORKS ? set->networks->count : CONMON_MAX_NETWORKS;

    for (unsigned i = 0; i < count; ++i)
    {
        if (set->tx_socket[i] >= 0)
            continue;

        const aud_error_t result = aud_socket_init_datagram (&set->tx_socket[i], AUD_AF_INET);

        if (result != AUD_SUCCESS)
        {
            aud_log (set->env->logger, AUD_LOGLEVEL_ERROR, "%s: Error initialising tx multicast socket on interface %d: %s\n",
                     fn, (int) i, aud_error_get_name (result));
            conmonChannelsCloseTransmit (set);
            return result;
        }

        set->tx_interface_set[i] = 0;

        if (aud_socket_set_multicast_loopback (set->tx_socket[i], set->multicast_loopback) != AUD_SUCCESS)
            aud_log (set->env->logger, AUD_LOGLEVEL_WARNING,
                     "%s: Error %s multicast loopback for tx multicast socket on network %d: %s\n", fn,
                     set->multicast_loopback ? "enabling" : "disabling", (int) i, "socket option refused");
    }

    conmon_channels_update_tx_multicast_sockets (set);
    return AUD_SUCCESS;
}

void conmon_channels_update_tx_multicast_sockets (conmon_channels* set)
{
    const char* fn = "conmon_channels_update_tx_multicast_sockets";
    aud_log (set->env->logger, AUD_LOGLEVEL_INFO, "%s: starting\n", fn);

    if (! set->transmit)
        return;

    const unsigned count = set->networks->count < CONMON_MAX_NETWORKS ? set->networks->count : CONMON_MAX_NETWORKS;

    for (unsigned i = 0; i < count; ++i)
    {
        const aud_interface& iface = set->interfaces[i];

        if (set->tx_interface_set[i])
        {
            aud_log (set->env->logger, AUD_LOGLEVEL_INFO, "%s: Already set multicast interface for network %d\n", fn, (int) i);
            continue;
        }

        if (set->tx_socket[i] < 0 || iface.address.family != AUD_AF_INET || iface.address.address == 0 || ! iface.usable)
        {
            aud_log (set->env->logger, AUD_LOGLEVEL_INFO,
                     "%s: Not setting multicast interface for network %d: no address or link down\n", fn, (int) i);
            continue;
        }

        const aud_error_t result = aud_socket_set_multicast_interface (set->tx_socket[i], &iface);

        if (result == AUD_SUCCESS)
        {
            set->tx_interface_set[i] = 1;
            aud_log (set->env->logger, AUD_LOGLEVEL_INFO, "%s: Set multicast interface for tx multicast socket on network %d\n",
                     fn, (int) i);
        }
        else
        {
            aud_log (set->env->logger, AUD_LOGLEVEL_WARNING,
                     "%s: Unable to set multicast interface for tx multicast socket on network %d: %s\n", fn, (int) i,
                     aud_error_get_name (result));
        }
    }
}

void conmon_channels_terminate (conmon_channels* set)
{
    if (set != nullptr)
        conmonChannelsCloseTransmit (set);
}

int conmon_channels_get_tx_socket (const conmon_channels* set, unsigned network)
{
    return set != nullptr && network < CONMON_MAX_NETWORKS ? set->tx_socket[network] : -1;
}

int conmon_channels_is_tx_interface_set (const conmon_channels* set, unsigned network)
{
    return set != nullptr && network < CONMON_MAX_NETWORKS ? (int) set->tx_interface_set[network] : 0;
}

void conmon_channels_on_address_change (conmon_channels* set)
{
    // A network that came after the connect gets its sending socket too.
    if (set->transmit)
        conmon_channels_initialise (set);
    else
        conmon_channels_update_tx_multicast_sockets (set);

    for (auto* c : set->channels)
        if (c != nullptr)
        {
            conmonChannelsSetAddresses (c);
            conmonChannelsUpdateMemberships (c);
        }
}

conmon_channel_type conmon_channel_get_channel_type (const conmon_channel* c)             { return c->type; }
std::uint16_t conmon_channel_get_unicast_port (const conmon_channel* c)                   { return c->unicast_port; }
const conmon_endpoint_addresses* conmon_channel_get_addresses (const conmon_channel* c)   { return &c->addresses; }
void conmon_channel_set_max_packets_per_process (conmon_channel* c, std::uint32_t n)     { c->packets_per_pass = n != 0 ? n : 32; }

void conmon_channel_set_message_callback (conmon_channel* c, conmon_channel_message_fn callback, void* context)
{
    c->callback = callback;
    c->context = context;
}

aud_error_t conmon_channel_initialise_remote_unicast (conmon_channel* c, std::uint16_t port)
{
    conmonChannelsLog (c, AUD_LOGLEVEL_DEBUG, "%s (%s): initialising channel as REMOTE_ANYCAST\n",
                       "conmon_channel_initialise_remote_unicast");
    c->mode = CONMON_CHANNEL_MODE_REMOTE_ANYCAST;
    aud_error_t result = aud_interface_get_loopback (&c->loopback);

    if (result == AUD_SUCCESS)
        result = conmonChannelsOpen (c, port, false);

    if (result != AUD_SUCCESS)
        return result;

    aud_sockaddr bound {};
    aud_socket_get_name (c->socket, &bound);
    c->unicast_port = aud_sockaddr_port (&bound);
    conmonChannelsSetAddresses (c);
    return AUD_SUCCESS;
}

aud_error_t conmon_channel_initialise_remote_multicast (conmon_channel* c, std::uint16_t port, std::uint32_t group)
{
    conmonChannelsLog (c, AUD_LOGLEVEL_DEBUG, "%s(%s): initialising channel as REMOTE_MULTICAST\n",
                       "conmon_channel_initialise_remote_multicast");
    c->mode = CONMON_CHANNEL_MODE_REMOTE_MULTICAST;
    c->unicast_port = 0;
    c->multicast_port = port;
    c->group = group;
    conmonChannelsSetAddresses (c);
    const aud_error_t result = conmonChannelsOpen (c, port, true);

    if (result == AUD_SUCCESS)
        conmonChannelsUpdateMemberships (c);

    return result;
}

void conmon_channel_terminate_sockets (conmon_channel* c)
{
    if (c->socket < 0)
        return;

    if (c->owner->env->eventLoop != nullptr)
        aud_event_loop_socket_update (c->owner->env->eventLoop, c->socket, AUD_EVENT_LOOP_READ, nullptr, nullptr,
                                      AUD_SOCKET_UPDATE_ANY);

    aud_socket_close (&c->socket);
    conmonChannelsLog (c, AUD_LOGLEVEL_DEBUG, "%s(%s/normal): closed socket\n", "conmon_channel_terminate_sockets");
}

void conmon_channel_process_datagram (conmon_channel* c, const std::uint8_t* data, std::size_t length,
                                      const aud_sockaddr* from, const aud_sockaddr* to, std::uint32_t ifindex)
{
    aud_logger* log = c->owner->env->logger;
    const char* type = conmon_channel_type_to_string (c->type);

    if (length < CONMON_MESSAGE_HEAD_SIZE)
    {
        aud_log (log, AUD_LOGLEVEL_ERROR, "%s(%s) receved invalid message: size %u < conmon message head size %d\n",
                 "conmon_channel_handle_message", type, (unsigned) length, (int) CONMON_MESSAGE_HEAD_SIZE);
        return;
    }

    const auto* message = reinterpret_cast<const conmon_message*> (data);
    const std::uint16_t expected = (std::uint16_t) (conmon_message_head_get_body_size (&message->head) + CONMON_MESSAGE_HEAD_SIZE);

    if (expected != length)
    {
        aud_log (log, AUD_LOGLEVEL_ERROR, "%s(%s) receved invalid message: size %u != expected size %d\n",
                 "conmon_channel_handle_message", type, (unsigned) length, (int) expected);
        return;
    }

    conmon_instance_id sender;
    conmon_message_head_get_instance_id (&message->head, &sender);

    if (c->owner->multicast_loopback && conmon_instance_id_equals (&sender, &c->owner->instance))
        return;

    std::uint16_t networkId = 0;

    if (c->owner->validate_interface_index)
    {
        const auto* networks = c->owner->networks;
        bool found = false;

        for (unsigned i = 0; i < networks->count && i < CONMON_MAX_NETWORKS && ! found; ++i)
            if (networks->networks[i].interface_index == ifindex)
            {
                networkId = (std::uint16_t) i;
                found = true;
            }

        // A device on this machine reaches a unicast channel over loopback.
        if (! found && c->mode == CONMON_CHANNEL_MODE_REMOTE_ANYCAST && c->loopback.index == ifindex)
            found = true;

        if (! found)
        {
            aud_log (log, AUD_LOGLEVEL_ERROR, "%s(%s): error finding network id for interface index %d\n",
                     "conmon_channel_validate_destination_info", type, (int) ifindex);
            return;
        }
    }

    if (! c->enabled)
        return;

    const bool multicastTo = aud_sockaddr_is_multicast (to);

    if (conmonChannelsReceivesMulticast (c) != multicastTo)
    {
        aud_log (log, AUD_LOGLEVEL_DEBUG, multicastTo ? "%s(%s): ignoring unexpected multicast message\n"
                                                      : "%s(%s): ignoring unexpected unicast message\n",
                 "conmon_channel_process_message", type);
        return;
    }

    aud_utime now {};
    aud_utime_get (&now);

    if (conmon_message_window_add (c->window, &sender, conmon_message_head_get_seqnum (&message->head), networkId, from, &now) == 0)
    {
        aud_log (log, AUD_LOGLEVEL_DEBUG, "%s(%s): finished (duplicate message)\n", "conmon_channel_process_message", type);
        return;
    }

    if (c->callback != nullptr)
        c->callback (c, message, (std::uint16_t) length, c->context);
}
