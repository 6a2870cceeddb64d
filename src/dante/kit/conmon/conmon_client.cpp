#include "conmon_client.h"

#include <dante/kit/aud/aud_event_loop.h>
#include <dante/kit/aud/aud_log.h>
#include <dante/kit/aud/aud_socket.h>
#include "conmon_channels.h"
#include "conmon_client_domain.h"
#include <dante/kit/dapi/dapi.h>

#include <cstring>
#include <initializer_list>
#include <new>

namespace
{
    struct ConmonClientHandle
    {
        std::uint32_t in_use;
        std::uint32_t local;
        std::uint16_t seqnum;
        std::uint16_t opcode;
        std::uint16_t ddp_request_id;
        conmon_client_response_fn callback;
    };

    const std::int64_t conmonClientFirstBackOff = 1;
    const std::int64_t conmonClientLongestBackOff = 30;
}

struct conmon_client
{
    aud_env* env;
    dapi_component* component;
    conmon_client_config config;
    conmon_client_domain* domain;   ///< the route through a domain manager; null without an event loop

    // The local link.
    int socket;
    std::uint32_t state;
    std::uint16_t sequence;
    ConmonClientHandle connection;
    conmon_client_response_fn connect_callback;
    aud_timer_event* reconnect_timer;
    std::int64_t back_off;
    bool reconnecting;
    bool failure_reported;

    std::uint16_t server_flags;
    std::uint8_t server_version[4];
    std::uint32_t server_word;
    char dante_device_name[32];
    char dns_domain_name[256];
    conmon_instance_id instance;
    conmon_networks networks;
    aud_interface interfaces[CONMON_MAX_NETWORKS];
    conmon_channels* channels;

    std::uint32_t request_limit;
    std::uint32_t handles_in_use;
    std::uint32_t next_handle;
    ConmonClientHandle* handles;

    const char* current_name;
    const conmon_message* current_message;

    conmon_client_subscriptions* subscriptions;
    conmon_client_subscriptions* other_subscriptions;
    void* context;

    conmon_client_changed_fn networks_changed;
    conmon_client_changed_fn device_name_changed;
    conmon_client_changed_fn dns_domain_changed;
    conmon_client_subscriptions_changed_fn subscriptions_changed;
    conmon_client_monitoring_fn monitoring[CONMON_NUM_CHANNELS][2];

    std::uint8_t request_buffer[CONMON_IPC_BUFFER_SIZE];
    std::uint8_t receive_buffer[CONMON_IPC_BUFFER_SIZE];
};

namespace
{
    constexpr int conmonClientReceiveBufferBytes = 4 * 1024 * 1024;

    /** The interface records of the networks, and the receive channels'
        addresses and group memberships that follow them; after a connect
        also the channels' sending sockets. */
    void conmonClientNetworksChanged (conmon_client* client, bool connected = false)
    {
        for (unsigned i = 0; i < CONMON_MAX_NETWORKS; ++i)
        {
            client->interfaces[i] = {};
            const std::uint32_t index = i < client->networks.count ? client->networks.networks[i].interface_index : 0;

            if (index != 0 && aud_interface_get_by_index (&client->interfaces[i], index) != AUD_SUCCESS)
            {
                aud_log (client->env->logger, AUD_LOGLEVEL_WARNING, "%s: Error initialising interfaces: %s",
                         "conmon_client_handle_local_event_message", "interface not found");
                return;
            }
        }

        if (client->channels == nullptr)
            return;

        if (connected)
        {
            const aud_error_t result = conmon_channels_initialise (client->channels);

            if (result != AUD_SUCCESS)
                aud_log (client->env->logger, AUD_LOGLEVEL_WARNING, "%s: Error initialising channel sockets: %s",
                         "conmon_client_set_ipc_connect_response_data", aud_error_get_name (result));
        }

        conmon_channels_on_address_change (client->channels);
    }

    void conmonClientChannelMessage (conmon_channel* channel, const conmon_message* message, std::uint16_t, void* context)
    {
        auto* client = static_cast<conmon_client*> (context);
        conmon_instance_id sender;
        conmon_message_head_get_instance_id (&message->head, &sender);
        const std::uint16_t selector = conmon_instance_id_equals (&sender, &client->instance) ? CONMON_HANDLER_LOCAL
                                                                                            : CONMON_HANDLER_REMOTE;
        const conmon_channel_type type = conmon_channel_get_channel_type (channel);

        if (auto callback = client->monitoring[type][selector])
            callback (client, type, selector, &message->head, &message->body);
    }

    /** Metering, serial and vendor broadcast, as the channel mask asks. */
    aud_error_t conmonClientCreateChannels (conmon_client* client)
    {
        const std::uint32_t mask = client->config.channel_mask
                                   & ((1u << CONMON_CHANNEL_TYPE_METERING) | (1u << CONMON_CHANNEL_TYPE_SERIAL)
                                      | (1u << CONMON_CHANNEL_TYPE_VENDOR_BROADCAST));
        client->channels = conmon_channels_new (client->env, client->interfaces, &client->networks, mask, 0);

        if (client->channels == nullptr)
            return AUD_ERR_NOMEMORY;

        conmon_channels_set_validate_interface_index (client->channels, 1);
        aud_error_t result = AUD_SUCCESS;

        for (conmon_channel_type type : { CONMON_CHANNEL_TYPE_METERING, CONMON_CHANNEL_TYPE_SERIAL, CONMON_CHANNEL_TYPE_VENDOR_BROADCAST })
        {
            conmon_channel* channel = conmon_channels_get_channel (client->channels, type);

            if (channel == nullptr)
                continue;

            std::uint32_t serialGroup = 0;
            aud_inet_aton ("224.0.0.232", &serialGroup);
            aud_error_t r = AUD_SUCCESS;

            if (type == CONMON_CHANNEL_TYPE_METERING)
                r = conmon_channel_initialise_remote_unicast (channel, client->config.metering_port);
            else if (type == CONMON_CHANNEL_TYPE_SERIAL)
                r = conmon_channel_initialise_remote_multicast (channel, 8705, serialGroup);
            else if (aud_inaddr_is_multicast (client->config.vendor_broadcast_group))
                r = conmon_channel_initialise_remote_multicast (channel, 8707, client->config.vendor_broadcast_group);

            conmon_channel_set_max_packets_per_process (channel, client->config.packets_per_pass[type]);
            conmon_channel_set_message_callback (channel, conmonClientChannelMessage, client);

            if (r != AUD_SUCCESS)
            {
                if (type != CONMON_CHANNEL_TYPE_METERING || ! client->config.continue_without_metering)
                    return r;

                result = r;
            }
        }

        return result;
    }

    void conmonClientSetState (conmon_client* client, std::uint32_t state, const char* caller, const char* reason)
    {
        if (client->state == state)
            return;

        aud_log (client->env->logger, AUD_LOGLEVEL_INFO, "%s(%s): %s->%s (%s)\n", "conmon_client_local_to_state_inner",
                 caller, conmon_client_state_to_string (client->state), conmon_client_state_to_string (state), reason);
        client->state = state;
    }

    bool conmonClientDomainIs (const conmon_client* client, const dante_domain_uuid& domain)
    {
        const dante_domain_uuid* current = client->component != nullptr ? dapi_component_get_domain_uuid (client->component)
                                                                         : &DANTE_DOMAIN_UUID_ADHOC;
        return current != nullptr && dante_domain_uuid_cmp (*current, domain) == 0;
    }

    bool conmonClientIsAdhoc (const conmon_client* client) { return conmonClientDomainIs (client, DANTE_DOMAIN_UUID_ADHOC); }
    bool conmonClientIsNone (const conmon_client* client)  { return conmonClientDomainIs (client, DANTE_DOMAIN_UUID_NONE); }

    ConmonClientHandle* conmonClientAcquire (conmon_client* client)
    {
        // Requests through a domain manager may come before the local link's first connect.
        if (client->handles == nullptr)
            client->handles = new (std::nothrow) ConmonClientHandle[client->request_limit] {};

        if (client->handles == nullptr || client->handles_in_use >= client->request_limit)
            return nullptr;

        for (std::uint32_t n = 0; n < client->request_limit; ++n)
        {
            const std::uint32_t i = (client->next_handle + n) % client->request_limit;
            auto& handle = client->handles[i];

            if (! handle.in_use)
            {
                handle = {};
                handle.in_use = 1;
                handle.local = 1;
                client->next_handle = (i + 1) % client->request_limit;
                ++client->handles_in_use;
                return &handle;
            }
        }

        return nullptr;
    }

    void conmonClientRelease (conmon_client* client, ConmonClientHandle* handle)
    {
        if (handle == nullptr || ! handle->in_use || handle == &client->connection)
            return;

        *handle = {};
        --client->handles_in_use;
    }

    void conmonClientFire (conmon_client* client, ConmonClientHandle* handle, aud_error_t result)
    {
        if (handle->callback != nullptr)
            handle->callback (client, handle, result);
    }

    std::uint16_t conmonClientNextSequence (conmon_client* client)
    {
        if (client->sequence == 0)
            client->sequence = 1;

        return client->sequence++;
    }

    /** Sends the request buffer; the sequence number is assigned when 0. */
    aud_error_t conmonClientSendBuffer (conmon_client* client)
    {
        if (conmon_ipc_get_seqnum (client->request_buffer) == 0)
            conmon_ipc_set_seqnum (client->request_buffer, conmonClientNextSequence (client));

        size_t size = conmon_ipc_get_size (client->request_buffer);
        return aud_socket_send (client->socket, client->request_buffer, &size);
    }

    /** Sends the request buffer with a result handle (or none when nobody
        asks for the result). */
    aud_error_t conmonClientSendWithHandler (conmon_client* client, conmon_client_response_fn callback,
                                             conmon_client_request_id_t* id)
    {
        if (client->state == CONMON_CLIENT_STATE_NO_CONNECTION || client->socket < 0)
            return AUD_ERR_NOTCONN;

        if (callback == nullptr && id == nullptr)
        {
            if ((client->server_flags & 1) != 0)
                conmon_ipc_set_status_field (client->request_buffer,
                                             (std::uint16_t) (conmon_ipc_get_status_field (client->request_buffer) | 0xF000));

            return conmonClientSendBuffer (client);
        }

        ConmonClientHandle* handle = conmonClientAcquire (client);

        if (handle == nullptr)
            return AUD_ERR_NOBUFS;

        const aud_error_t result = conmonClientSendBuffer (client);

        if (result != AUD_SUCCESS)
        {
            aud_log (client->env->logger, AUD_LOGLEVEL_DEBUG, "%s: error sending message: %s", "conmon_client_adhoc",
                     aud_error_get_name (result));
            conmonClientRelease (client, handle);
            return result;
        }

        handle->seqnum = conmon_ipc_get_seqnum (client->request_buffer);
        handle->opcode = conmon_ipc_get_opcode (client->request_buffer);
        handle->callback = callback;

        if (id != nullptr)
            *id = handle;

        return AUD_SUCCESS;
    }

    void conmonClientClearRemote (conmon_client* client)
    {
        for (unsigned t = 1; t < CONMON_NUM_CHANNELS; ++t)
            client->monitoring[t][CONMON_HANDLER_REMOTE] = nullptr;

        conmon_client_subscriptions_clear (client->subscriptions);
    }

    /** Forgets what the server told; releases requests without callbacks. */
    void conmonClientOnLocalDisconnected (conmon_client* client)
    {
        if (conmonClientIsAdhoc (client))
            conmonClientClearRemote (client);

        for (std::uint32_t i = 0; client->handles != nullptr && i < client->request_limit; ++i)
            if (client->handles[i].in_use && client->handles[i].local)
                conmonClientRelease (client, &client->handles[i]);

        for (unsigned t = 0; t < CONMON_NUM_CHANNELS; ++t)
            client->monitoring[t][CONMON_HANDLER_LOCAL] = nullptr;

        std::memset (client->dante_device_name, 0, sizeof (client->dante_device_name));
        std::memset (&client->networks, 0, sizeof (client->networks));
        std::memset (&client->instance, 0, sizeof (client->instance));

        if (client->channels != nullptr)
        {
            conmon_channels_set_instance_id (client->channels, nullptr);
            conmon_channels_terminate (client->channels);
        }
    }

    void conmonClientCloseSocket (conmon_client* client, bool sendDisconnect)
    {
        if (client->socket < 0)
            return;

        if (client->env->eventLoop != nullptr)
            aud_event_loop_socket_update (client->env->eventLoop, client->socket, AUD_EVENT_LOOP_READ, nullptr, nullptr,
                                          AUD_SOCKET_UPDATE_ANY);

        if (sendDisconnect)
        {
            std::uint8_t message[CONMON_IPC_HEAD_SIZE];
            conmon_ipc_init_head (message, client->config.ipc_version, conmonClientNextSequence (client),
                                  CONMON_IPC_OPCODE_DISCONNECT);
            size_t size = sizeof (message);
            aud_socket_send (client->socket, message, &size);
        }

        aud_socket_close (&client->socket);
    }

    void conmonClientDisconnectInner (conmon_client* client, bool sendDisconnect, aud_error_t result, bool notify)
    {
        conmonClientCloseSocket (client, sendDisconnect);
        conmonClientOnLocalDisconnected (client);
        conmonClientSetState (client, CONMON_CLIENT_STATE_NO_CONNECTION, "conmon_client_local_disconnect_inner",
                              "manual connection disconnected");

        if (notify && client->connection.callback != nullptr)
            client->connection.callback (client, &client->connection, result);

        client->connection = {};
    }

    void conmonClientSocketEvent (std::uint32_t reason, int socket, std::uint32_t list, void* context);

    aud_error_t conmonClientSendConnectRequest (conmon_client* client)
    {
        if (client->connection.in_use)
            return AUD_ERR_INVALIDSTATE;

        std::memset (client->request_buffer, 0, sizeof (client->request_buffer));
        conmon_ipc_write_connect_request (client->request_buffer, client->config.ipc_version, 0, client->config.name, 0);
        const aud_error_t result = conmonClientSendBuffer (client);

        if (result != AUD_SUCCESS)
            return result;

        client->connection.in_use = 1;
        client->connection.local = 1;
        client->connection.seqnum = conmon_ipc_get_seqnum (client->request_buffer);
        client->connection.opcode = CONMON_IPC_OPCODE_CONNECT;
        client->connection.callback = client->connect_callback;
        return AUD_SUCCESS;
    }

    aud_error_t conmonClientOpen (conmon_client* client)
    {
        if (client->state != CONMON_CLIENT_STATE_NO_CONNECTION)
        {
            aud_log (client->env->logger, AUD_LOGLEVEL_WARNING, "%s: Invalid state (Already connecting / connected)",
                     "conmon_client_local_connect");
            return AUD_ERR_INVALIDSTATE;
        }

        if (client->handles == nullptr)
        {
            client->handles = new (std::nothrow) ConmonClientHandle[client->request_limit] {};

            if (client->handles == nullptr)
                return AUD_ERR_NOMEMORY;
        }

        if (client->socket >= 0)
            return AUD_ERR_ISCONN;

        aud_error_t result = aud_socket_connect_datagram (&client->socket, &client->config.server);

        if (result != AUD_SUCCESS)
        {
            aud_log (client->env->logger, AUD_LOGLEVEL_ERROR, "%s: Error initialising socket", "conmon_client_local_open_socket");
            return result;
        }

        if (aud_socket_set_blocking (client->socket, false) != AUD_SUCCESS)
            aud_log (client->env->logger, AUD_LOGLEVEL_WARNING, "%s: could not make socket %d non-blocking\n",
                     "conmon_client_local_connect", client->socket);

        // Statuses of many devices come in bursts, one datagram a pass of the
        // kit's loop, which a busy computer may keep from running for a while.
        (void) aud_socket_set_receive_buffer (client->socket, conmonClientReceiveBufferBytes);

        if (client->env->eventLoop != nullptr)
        {
            result = aud_event_loop_socket_update (client->env->eventLoop, client->socket, AUD_EVENT_LOOP_READ,
                                                   conmonClientSocketEvent, client, AUD_SOCKET_UPDATE_NEW);

            if (result != AUD_SUCCESS)
            {
                aud_socket_close (&client->socket);
                return result;
            }
        }

        if ((result = conmonClientSendConnectRequest (client)) != AUD_SUCCESS)
        {
            conmonClientCloseSocket (client, false);
            return result;
        }

        conmonClientSetState (client, CONMON_CLIENT_STATE_CONNECTING, "conmon_client_local_connect", "Connecting");
        return AUD_SUCCESS;
    }

    void conmonClientReconnectTimer (std::uint32_t reason, aud_timer_event* timer)
    {
        auto* client = static_cast<conmon_client*> (aud_timer_event_user (timer));

        if (reason != AUD_CALLBACK_REASON_NORMAL || client == nullptr || ! client->reconnecting)
            return;

        if (conmonClientOpen (client) != AUD_SUCCESS)
        {
            const aud_utime delay { client->back_off, 0 };
            aud_timer_event_update_single (client->reconnect_timer, nullptr, &delay);
            client->back_off = client->back_off * 2 < conmonClientLongestBackOff ? client->back_off * 2 : conmonClientLongestBackOff;
        }
    }

    /** The server refused or went away: tell the owner once, then retry. */
    void conmonClientLost (conmon_client* client, aud_error_t error)
    {
        const bool report = ! client->failure_reported;

        if (report)
        {
            aud_log (client->env->logger, AUD_LOGLEVEL_ERROR, "%s: local conmon server unreachable (%s), reconnecting\n",
                     "conmon_client", aud_error_get_name (error));
            client->failure_reported = true;
        }

        conmonClientDisconnectInner (client, false, error, false);

        if (report && client->connect_callback != nullptr)
            client->connect_callback (client, &client->connection, error);

        if (client->env->eventLoop == nullptr)
            return;

        if (client->reconnect_timer == nullptr
            && aud_event_loop_timer_alloc (client->env->eventLoop, conmonClientReconnectTimer, client, &client->reconnect_timer) != AUD_SUCCESS)
            return;

        if (! client->reconnecting)
            client->back_off = conmonClientFirstBackOff;

        client->reconnecting = true;
        const aud_utime delay { client->back_off, 0 };
        aud_timer_event_update_single (client->reconnect_timer, nullptr, &delay);
        client->back_off = client->back_off * 2 < conmonClientLongestBackOff ? client->back_off * 2 : conmonClientLongestBackOff;
    }

    void conmonClientOnConnectResponse (conmon_client* client, const std::uint8_t* m)
    {
        const std::uint16_t status = conmon_ipc_get_status (m);

        if (status == CONMON_IPC_STATUS_INVALID_SIZE && client->config.ipc_version >= 0x1400 && conmon_ipc_get_version (m) <= 0x13FF)
        {
            // An older server cannot read the new connect request: speak its version.
            client->config.ipc_version = conmon_ipc_get_version (m);
            client->connection = {};

            if (conmonClientSendConnectRequest (client) == AUD_SUCCESS)
                return;
        }

        if (status == CONMON_IPC_STATUS_RESPONSE)
        {
            conmon_ipc_connect_response_data data;
            conmon_ipc_read_connect_response_data (m, &data);
            client->server_flags = data.server_flags;
            std::memcpy (client->server_version, data.server_version, 4);
            client->server_word = data.server_word;
            std::memcpy (client->dante_device_name, data.device_name, sizeof (client->dante_device_name));
            std::memcpy (client->dns_domain_name, data.dns_domain_name, sizeof (client->dns_domain_name));
            client->instance = data.instance_id;
            client->networks = data.networks;

            if (client->channels != nullptr)
                conmon_channels_set_instance_id (client->channels, &client->instance);

            conmonClientNetworksChanged (client, true);
            conmonClientSetState (client, CONMON_CLIENT_STATE_CONNECTED, "conmon_client_local_on_connect_response",
                                  "manual connection completed");
            client->reconnecting = false;
            client->failure_reported = false;
        }

        const conmon_client_response_fn callback = client->connection.callback;
        client->connection = {};

        if (callback != nullptr)
            callback (client, &client->connection, conmon_ipc_status_to_error (status));
    }

    void conmonClientFireSubscriptions (conmon_client* client, const conmon_client_subscription* const* list, std::uint32_t count)
    {
        if (count > 0 && client->subscriptions_changed != nullptr)
            client->subscriptions_changed (client, count, list);
    }

    std::uint32_t conmonClientApplySubscriptions (conmon_client* client, const std::uint8_t* m,
                                                  const conmon_client_subscription** list)
    {
        std::uint16_t flag = 0, count = 0;
        std::uint32_t changed = 0;

        if (conmon_ipc_read_subscription_changes (m, &flag, &count) != AUD_SUCCESS || flag == 0)
            return 0;

        for (std::uint16_t i = 0; i < count && changed < CONMON_CLIENT_SUBSCRIPTION_SLOTS; ++i)
        {
            conmon_client_subscription record;

            if (conmon_ipc_read_subscription_change (m, i, &record) != AUD_SUCCESS)
                break;

            const conmon_client_subscription_key key { record.channel_type, record.device_name, 0 };
            conmon_client_subscription* slot = conmon_client_subscriptions_get_rx_subscription (client->subscriptions, &key);
            bool changedSlot = false;

            if (slot == nullptr)
            {
                if (conmon_client_subscriptions_add_rx_subscription (client->subscriptions, &key, record.rxstatus, &slot) != AUD_SUCCESS)
                    break;

                changedSlot = true;
            }

            changedSlot |= conmon_client_subscription_set_instance_id (slot, conmon_client_subscription_get_instance_id (&record)) != 0;
            changedSlot |= conmon_client_subscription_set_addresses (slot, conmon_client_subscription_get_addresses (&record)) != 0;
            changedSlot |= conmon_client_subscription_set_status (slot, record.rxstatus) != 0;
            changedSlot |= conmon_client_subscription_set_connections_active (slot, record.connections_active) != 0;
            changedSlot |= conmon_client_subscription_set_connections_available (slot, record.connections_available) != 0;

            if (changedSlot)
            {
                conmon_client_subscription_update_sockaddrs (slot);
                list[changed++] = slot;
            }
        }

        return changed;
    }

    void conmonClientDeliverMonitoring (conmon_client* client, const std::uint8_t* m, std::size_t at, const char* name)
    {
        conmon_channel_type type;
        std::uint16_t selector;
        std::memcpy (&type, m + 10, 2);
        std::memcpy (&selector, m + 12, 2);

        if (type >= CONMON_NUM_CHANNELS || selector > 1)
            return;

        conmon_client_monitoring_fn callback = client->monitoring[type][selector];

        if (callback == nullptr)
            return;

        if (type == CONMON_CHANNEL_TYPE_CONTROL && name == nullptr && client->component != nullptr)
        {
            const std::uint16_t origin = (std::uint16_t) (m[15] & 3);

            if ((origin == CONMON_IPC_ORIGIN_DOMAIN && (conmonClientIsAdhoc (client) || conmonClientIsNone (client)))
                || (origin == CONMON_IPC_ORIGIN_ADHOC && ! conmonClientIsAdhoc (client)))
                return;
        }

        const auto* message = reinterpret_cast<const conmon_message*> (m + at);
        client->current_name = name != nullptr && name[0] != 0 ? name : nullptr;
        client->current_message = message;
        callback (client, type, selector, &message->head, &message->body);
        client->current_name = nullptr;
        client->current_message = nullptr;
    }

    void conmonClientHandleEvent (conmon_client* client, const std::uint8_t* m)
    {
        switch (conmon_ipc_get_opcode (m))
        {
            case CONMON_IPC_OPCODE_NETWORKS_CHANGED:
            {
                conmon_networks networks;
                conmon_ipc_read_networks_changed (m, &networks);

                if (std::memcmp (&networks, &client->networks, sizeof (networks)) == 0)
                    return;

                client->networks = networks;
                conmonClientNetworksChanged (client);

                if (client->networks_changed != nullptr)
                    client->networks_changed (client);
                return;
            }

            case CONMON_IPC_OPCODE_DEVICE_NAME_CHANGED:
                if (std::strncmp (reinterpret_cast<const char*> (m + 10), client->dante_device_name, 32) != 0)
                {
                    std::memcpy (client->dante_device_name, m + 10, 32);
                    client->dante_device_name[31] = 0;

                    if (client->device_name_changed != nullptr)
                        client->device_name_changed (client);
                }
                return;

            case CONMON_IPC_OPCODE_DNS_DOMAIN_CHANGED:
                if (std::strncmp (reinterpret_cast<const char*> (m + 10), client->dns_domain_name, 256) != 0)
                {
                    std::memcpy (client->dns_domain_name, m + 10, 256);
                    client->dns_domain_name[255] = 0;

                    if (client->dns_domain_changed != nullptr)
                        client->dns_domain_changed (client);
                }
                return;

            case CONMON_IPC_OPCODE_MESSAGE_RECEIVED:
                conmonClientDeliverMonitoring (client, m, CONMON_IPC_MESSAGE_RECEIVED_OFFSET, nullptr);
                return;

            case CONMON_IPC_OPCODE_NAMED_MESSAGE:
            {
                char name[32];
                std::memcpy (name, m + 16, 32);
                name[31] = 0;
                conmonClientDeliverMonitoring (client, m, CONMON_IPC_NAMED_MESSAGE_OFFSET, name);
                return;
            }

            case CONMON_IPC_OPCODE_SUBSCRIPTIONS_CHANGED:
            {
                const conmon_client_subscription* list[CONMON_CLIENT_SUBSCRIPTION_SLOTS];
                conmonClientFireSubscriptions (client, list, conmonClientApplySubscriptions (client, m, list));
                return;
            }

            default:
                return;
        }
    }

    void conmonClientHandleResponse (conmon_client* client, const std::uint8_t* m)
    {
        const std::uint16_t seqnum = conmon_ipc_get_seqnum (m);
        const std::uint16_t opcode = conmon_ipc_get_opcode (m);
        ConmonClientHandle* handle = nullptr;

        if (client->connection.in_use && client->connection.seqnum == seqnum)
            handle = &client->connection;

        for (std::uint32_t i = 0; handle == nullptr && client->handles != nullptr && i < client->request_limit; ++i)
            if (client->handles[i].in_use && client->handles[i].local && client->handles[i].seqnum == seqnum)
                handle = &client->handles[i];

        if (handle == nullptr)
        {
            aud_log (client->env->logger, AUD_LOGLEVEL_INFO, "%s: Unhandled response seqnum=0x%04x opcode=0x%04x",
                     "conmon_client", (unsigned) seqnum, (unsigned) opcode);
            return;
        }

        if (handle->opcode != opcode)
        {
            aud_log (client->env->logger, AUD_LOGLEVEL_ERROR, "%s: Response seqnum=0x%04x has opcode 0x%04x, expected 0x%04x",
                     "conmon_client", (unsigned) seqnum, (unsigned) opcode, (unsigned) handle->opcode);
            conmonClientFire (client, handle, AUD_ERR_INVALIDDATA);

            if (handle == &client->connection)
                client->connection = {};
            else
                conmonClientRelease (client, handle);
            return;
        }

        if (handle == &client->connection)
        {
            if (opcode == CONMON_IPC_OPCODE_CONNECT)
                conmonClientOnConnectResponse (client, m);
            else
                client->connection = {};
            return;
        }

        const std::uint16_t status = conmon_ipc_get_status (m);

        if (opcode == CONMON_IPC_OPCODE_SUBSCRIBE && status == CONMON_IPC_STATUS_RESPONSE && conmon_ipc_get_size (m) >= 11)
        {
            const conmon_client_subscription* list[CONMON_CLIENT_SUBSCRIPTION_SLOTS];
            const std::uint32_t changed = conmonClientApplySubscriptions (client, m, list);
            conmonClientFire (client, handle, AUD_SUCCESS);
            conmonClientRelease (client, handle);
            conmonClientFireSubscriptions (client, list, changed);
            return;
        }

        conmonClientFire (client, handle, conmon_ipc_status_to_error (status));
        conmonClientRelease (client, handle);
    }

    void conmonClientSocketEvent (std::uint32_t reason, int, std::uint32_t list, void* context)
    {
        auto* client = static_cast<conmon_client*> (context);

        if (client == nullptr || reason != AUD_CALLBACK_REASON_NORMAL || client->socket < 0)
            return;

        if (list != AUD_EVENT_LOOP_READ)
        {
            aud_log (client->env->logger, AUD_LOGLEVEL_ERROR, "%s: unhandled event type %u for socket %d\n",
                     "ccl_handle_socket_event", list, client->socket);
            return;
        }

        size_t size = sizeof (client->receive_buffer);
        const aud_error_t result = aud_socket_recv (client->socket, client->receive_buffer, &size);

        if (result == AUD_ERR_TIMEDOUT || (result == AUD_SUCCESS && size == 0))
            return;

        if (result == AUD_ERR_CONNREFUSED || result == AUD_ERR_CONNRESET)
        {
            conmonClientLost (client, result);
            return;
        }

        if (result != AUD_SUCCESS)
        {
            aud_log (client->env->logger, AUD_LOGLEVEL_ERROR, "%s: Error reading local socket: %s",
                     "conmon_client_process_sockets_inner", aud_error_get_name (result));
            return;
        }

        const std::uint8_t* m = client->receive_buffer;
        const std::uint16_t invalid = conmon_ipc_validate (m, size);

        if (invalid != 0)
        {
            aud_log (client->env->logger, AUD_LOGLEVEL_ERROR, "%s: Error validating: %s!", "process_local_message",
                     conmon_ipc_status_to_string (invalid));
            return;
        }

        if (conmon_ipc_get_status (m) == CONMON_IPC_STATUS_EVENT)
            conmonClientHandleEvent (client, m);
        else
            conmonClientHandleResponse (client, m);
    }

    bool conmonClientIsManaged (const conmon_client* client)
    {
        return ! conmonClientIsAdhoc (client) && ! conmonClientIsNone (client);
    }

    void conmonClientOnComponentEvent (dapi_component* component, const dapi_component_event* event)
    {
        auto* client = static_cast<conmon_client*> (dapi_component_get_context (component));

        if (client == nullptr || event == nullptr)
            return;

        switch (dapi_component_event_get_type (event))
        {
            case DAPI_COMPONENT_EVENT_DOMAIN_CHANGING:
                conmon_client_domain_on_domain_changing (client->domain);

                if (conmonClientIsAdhoc (client) && client->socket >= 0 && client->state == CONMON_CLIENT_STATE_CONNECTED)
                {
                    conmon_ipc_init_head (client->request_buffer, client->config.ipc_version, 0, CONMON_IPC_OPCODE_CLEAR_REMOTE);
                    const aud_error_t result = conmonClientSendBuffer (client);

                    if (result != AUD_SUCCESS)
                        aud_log (client->env->logger, AUD_LOGLEVEL_DEBUG, "%s: error sending CLEAR_REMOTE message: %s",
                                 "conmon_client_adhoc_on_domain_changing", aud_error_get_name (result));
                }

                conmonClientClearRemote (client);
                return;

            case DAPI_COMPONENT_EVENT_DOMAIN_CHANGED:
            {
                const bool adhoc = conmonClientIsAdhoc (client);

                if (client->channels != nullptr)
                {
                    conmon_channels_set_validate_interface_index (client->channels, adhoc ? 1 : 0);
                    conmon_channels_set_channel_enabled (client->channels, CONMON_CHANNEL_TYPE_SERIAL, adhoc ? 1 : 0);
                    conmon_channels_set_channel_enabled (client->channels, CONMON_CHANNEL_TYPE_VENDOR_BROADCAST, adhoc ? 1 : 0);
                }

                conmon_client_domain_on_domain_changed (client->domain);
                return;
            }

            case DAPI_COMPONENT_EVENT_DDM_CONNECTION_CHANGED:
                if (dapi_component_event_get_ddm_connection_state (event) == DAPI_DDM_CONNECTION_CONNECTED)
                {
                    conmon_client_domain_on_ddm_connection (client->domain, 1);
                }
                else if (conmonClientIsManaged (client))
                {
                    conmon_client_domain_on_ddm_connection (client->domain, 0);
                    conmonClientClearRemote (client);
                }

                return;

            default:
                return;
        }
    }

    void conmonClientOnDdpMessage (const dapi_ddp_recv_msg* message, void* context)
    {
        auto* client = static_cast<conmon_client*> (context);

        if (client != nullptr)
            conmon_client_domain_on_recv_msg (client->domain, message);
    }

    aud_error_t conmonClientCheckType (const conmon_client* client, conmon_channel_type type)
    {
        if (type >= CONMON_NUM_CHANNELS || (client->config.channel_mask & (1u << type)) == 0)
        {
            aud_log (client->env->logger, AUD_LOGLEVEL_ERROR, "%s: not initialised", "conmon_client");
            return AUD_ERR_NOTINITIALISED;
        }

        return AUD_SUCCESS;
    }
}

//==============================================================================
conmon_client_config* conmon_client_config_new (const char* name)
{
    auto* config = new (std::nothrow) conmon_client_config {};

    if (config == nullptr)
        return nullptr;

    if (name != nullptr)
        std::strncpy (config->name, name, sizeof (config->name) - 1);

    aud_sockaddr_init (&config->server, AUD_AF_INET, "127.0.0.1", CONMON_DEFAULT_SERVER_PORT);
    config->ipc_version = CONMON_IPC_VERSION_DEFAULT;
    config->channel_mask = CONMON_CLIENT_DEFAULT_CHANNEL_MASK;
    return config;
}

void conmon_client_config_delete (conmon_client_config* config) { delete config; }

void conmon_client_config_set_server_port (conmon_client_config* config, std::uint16_t port)
{
    if (config != nullptr)
        aud_sockaddr_init (&config->server, AUD_AF_INET, "127.0.0.1", port != 0 ? port : (std::uint16_t) CONMON_DEFAULT_SERVER_PORT);
}

const char* conmon_client_state_to_string (std::uint32_t state)
{
    static const char* const names[] = { "NO_CONNECTION", "CONNECTING", "CONNECTED", "RECONNECT_PENDING" };
    return state < 4 ? names[state] : "???";
}

aud_error_t conmon_client_new_dapi (dapi* api, const conmon_client_config* config, conmon_client** out)
{
    if (api == nullptr || config == nullptr || out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    return conmon_client_new_env (dapi_get_env (api), config, out);
}

aud_error_t conmon_client_new_env (aud_env* env, const conmon_client_config* config, conmon_client** out)
{
    if (config == nullptr || out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    *out = nullptr;
    dapi_core* core = env != nullptr ? aud_env_get_dapi_core (env) : nullptr;

    if (core == nullptr || core->callbacks.get_dapi_environment == nullptr)
        return AUD_ERR_INVALIDDATA;

    const std::uint32_t code = core->callbacks.get_dapi_environment (core->callbacks.context);

    if (code != 1 && code != 2)
        return AUD_ERR_INVALIDDATA;

    auto* client = new (std::nothrow) conmon_client {};

    if (client == nullptr)
        return AUD_ERR_NOMEMORY;

    client->env = env;
    client->config = *config;
    client->socket = -1;
    client->request_limit = 10;
    client->component = dapi_component_new (core, client, conmonClientOnComponentEvent, conmonClientOnDdpMessage);
    client->subscriptions = conmon_client_subscriptions_new (CONMON_CLIENT_SUBSCRIPTION_SLOTS);
    client->other_subscriptions = conmon_client_subscriptions_new (CONMON_CLIENT_SUBSCRIPTION_SLOTS);

    if (client->component == nullptr || client->subscriptions == nullptr || client->other_subscriptions == nullptr)
    {
        conmon_client_delete (client);
        return AUD_ERR_NOMEMORY;
    }

    const aud_error_t channels = conmonClientCreateChannels (client);

    if (channels != AUD_SUCCESS && ! (channels != AUD_ERR_NOMEMORY && client->config.continue_without_metering))
    {
        conmon_client_delete (client);
        return channels;
    }

    if (env->eventLoop != nullptr)
    {
        const aud_error_t domain = conmon_client_domain_new (client, &client->domain);

        if (domain != AUD_SUCCESS)
        {
            conmon_client_delete (client);
            return domain;
        }
    }

    dapi_component_set_events_enable (client->component, 1);
    *out = client;
    return AUD_SUCCESS;
}

aud_error_t conmon_client_delete (conmon_client* client)
{
    if (client == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    client->reconnecting = false;
    conmonClientDisconnectInner (client, true, AUD_SUCCESS, false);

    if (client->reconnect_timer != nullptr)
        aud_timer_event_remove (client->reconnect_timer);

    conmon_client_domain_delete (client->domain);
    delete[] client->handles;
    conmon_channels_delete (client->channels);
    conmon_client_subscriptions_delete (client->subscriptions);
    conmon_client_subscriptions_delete (client->other_subscriptions);
    dapi_component_delete (client->component);
    delete client;
    return AUD_SUCCESS;
}

std::uint32_t conmon_client_set_request_limit (conmon_client* client, std::uint32_t limit)
{
    if (client->handles == nullptr && limit != 0)
        client->request_limit = limit;

    return client->request_limit;
}

void conmon_client_set_context (conmon_client* client, void* context) { client->context = context; }
void* conmon_client_get_context (const conmon_client* client)         { return client->context; }

aud_error_t conmon_client_connect (conmon_client* client, conmon_client_response_fn callback, conmon_client_request_id_t* id)
{
    if (client == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    client->connect_callback = callback;
    const aud_error_t result = conmonClientOpen (client);

    if (result == AUD_SUCCESS && id != nullptr)
        *id = &client->connection;

    return result;
}

aud_error_t conmon_client_disconnect (conmon_client* client)
{
    if (client == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    aud_log (client->env->logger, AUD_LOGLEVEL_INFO, "%s: disconnecting", "conmon_client_local_disconnect");
    client->reconnecting = false;

    if (client->reconnect_timer != nullptr)
        aud_timer_event_stop (client->reconnect_timer);

    conmonClientDisconnectInner (client, true, AUD_SUCCESS, false);
    return AUD_SUCCESS;
}

std::uint32_t conmon_client_get_state (const conmon_client* client) { return client->state; }

const char* conmon_client_get_dante_device_name (const conmon_client* client)
{
    return client->state == CONMON_CLIENT_STATE_CONNECTED ? client->dante_device_name : nullptr;
}

const conmon_instance_id* conmon_client_get_instance_id (const conmon_client* client)
{
    return client->state == CONMON_CLIENT_STATE_CONNECTED ? &client->instance : nullptr;
}

const conmon_networks* conmon_client_get_networks (const conmon_client* client)         { return &client->networks; }
std::uint16_t conmon_client_get_server_flags (const conmon_client* client)              { return client->server_flags; }
std::uint16_t conmon_client_get_config_ipc_version (const conmon_client* client)        { return client->config.ipc_version; }
void conmon_client_set_config_ipc_version (conmon_client* client, std::uint16_t version) { client->config.ipc_version = version; }

void conmon_client_set_networks_changed_callback (conmon_client* c, conmon_client_changed_fn cb)             { c->networks_changed = cb; }
void conmon_client_set_dante_device_name_changed_callback (conmon_client* c, conmon_client_changed_fn cb)    { c->device_name_changed = cb; }
void conmon_client_set_dns_domain_name_changed_callback (conmon_client* c, conmon_client_changed_fn cb)      { c->dns_domain_changed = cb; }
void conmon_client_set_subscriptions_changed_callback (conmon_client* c, conmon_client_subscriptions_changed_fn cb) { c->subscriptions_changed = cb; }

//==============================================================================
aud_error_t conmon_client_send_control_message (conmon_client* client, conmon_client_response_fn callback,
                                                conmon_client_request_id_t* id, const char* deviceName,
                                                std::uint16_t headCode, const std::uint8_t* vendorId,
                                                const conmon_message_body_t* body, std::uint16_t bodySize,
                                                const aud_utime* timeout)
{
    if (client == nullptr || (body == nullptr && bodySize > 0))
        return AUD_ERR_INVALIDPARAMETER;

    if (conmonClientIsNone (client))
        return AUD_ERR_INVALIDSTATE;

    if (bodySize > CONMON_MESSAGE_MAX_BODY_SIZE)
        return AUD_ERR_TRUNCATED;

    if (vendorId != nullptr && std::memcmp (vendorId, CONMON_VENDOR_ID_AUDINATE, 8) == 0 && bodySize < 8)
    {
        aud_log (client->env->logger, AUD_LOGLEVEL_ERROR, "%s: message (body) size too small %u\n",
                 "conmon_client_send_control_message", (unsigned) bodySize);
        return AUD_ERR_MSGSIZE;
    }

    const bool managed = conmonClientIsManaged (client);
    const bool local = deviceName == nullptr || deviceName[0] == 0
                       || (client->dante_device_name[0] != 0 && std::strcmp (deviceName, client->dante_device_name) == 0);
    bool throughDomain = false;

    if (client->component != nullptr)
    {
        switch (dapi_component_get_dapi_environment (client->component))
        {
            case 1: throughDomain = managed && ! local; break;
            case 3: break;
            case 2:
                if (managed && local)
                    return AUD_ERR_INVALIDSTATE;

                throughDomain = managed;
                break;
            default: return AUD_ERR_INVALIDSTATE;
        }
    }

    if (throughDomain)
        return client->domain != nullptr ? conmon_client_domain_send_control_message (client->domain, callback, id, deviceName,
                                                                                      headCode, vendorId, body, bodySize, timeout)
                                         : AUD_ERR_NOTSUPPORTED;

    const aud_error_t result = conmon_ipc_write_send_message (client->request_buffer, client->config.ipc_version, 0,
                                                              CONMON_CHANNEL_TYPE_CONTROL, timeout, deviceName, headCode,
                                                              vendorId, body != nullptr ? body->data : nullptr, bodySize);
    return result != AUD_SUCCESS ? result : conmonClientSendWithHandler (client, callback, id);
}

aud_error_t conmon_client_register_monitoring_messages (conmon_client* client, conmon_client_response_fn callback,
                                                        conmon_client_request_id_t* id, conmon_channel_type type,
                                                        std::uint16_t selector, conmon_client_monitoring_fn monitoring)
{
    if (client == nullptr || selector > 1)
        return AUD_ERR_INVALIDPARAMETER;

    if (const aud_error_t check = conmonClientCheckType (client, type))
        return check;

    if (selector == CONMON_HANDLER_REMOTE && conmonClientIsNone (client))
        return AUD_ERR_INVALIDSTATE;

    const bool throughDomain = selector == CONMON_HANDLER_REMOTE && conmonClientIsManaged (client);

    if (client->component != nullptr && dapi_component_get_dapi_environment (client->component) == 2
        && conmonClientIsManaged (client) && (selector == CONMON_HANDLER_LOCAL || type == CONMON_CHANNEL_TYPE_LOCAL))
        return AUD_ERR_INVALIDSTATE;

    client->monitoring[type][selector] = monitoring;

    if (! throughDomain && (type == CONMON_CHANNEL_TYPE_SERIAL || type == CONMON_CHANNEL_TYPE_VENDOR_BROADCAST))
    {
        if (id != nullptr)
            *id = nullptr;

        return AUD_SUCCESS;
    }

    conmon_channel* metering = client->channels != nullptr ? conmon_channels_get_channel (client->channels, CONMON_CHANNEL_TYPE_METERING) : nullptr;
    const std::uint16_t port = type == CONMON_CHANNEL_TYPE_METERING && metering != nullptr ? conmon_channel_get_unicast_port (metering) : 0;

    if (throughDomain)
        return client->domain != nullptr ? conmon_client_domain_register_monitoring_messages (client->domain, callback, id, type,
                                                                                              selector, monitoring != nullptr ? port : 0,
                                                                                              monitoring != nullptr)
                                         : AUD_ERR_NOTSUPPORTED;

    conmon_ipc_write_register_messages_request (client->request_buffer, client->config.ipc_version, 0, monitoring != nullptr,
                                                type, selector, monitoring != nullptr ? port : 0);
    return conmonClientSendWithHandler (client, callback, id);
}

aud_error_t conmon_client_subscribe (conmon_client* client, conmon_client_response_fn callback,
                                     conmon_client_request_id_t* id, conmon_channel_type type, const char* deviceName)
{
    if (client == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (const aud_error_t check = conmonClientCheckType (client, type))
        return check;

    if (conmonClientIsNone (client))
        return AUD_ERR_INVALIDSTATE;

    const std::uint16_t port = type == CONMON_CHANNEL_TYPE_METERING ? client->config.metering_port : 0;

    if (conmonClientIsManaged (client))
        return client->domain != nullptr ? conmon_client_domain_subscribe (client->domain, callback, id, type, deviceName, port, 1)
                                         : AUD_ERR_NOTSUPPORTED;

    conmon_ipc_write_subscribe_request (client->request_buffer, client->config.ipc_version, 0, type, deviceName, port);
    return conmonClientSendWithHandler (client, callback, id);
}

aud_error_t conmon_client_unsubscribe (conmon_client* client, conmon_client_response_fn callback,
                                       conmon_client_request_id_t* id, conmon_channel_type type, const char* deviceName)
{
    if (client == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (const aud_error_t check = conmonClientCheckType (client, type))
        return check;

    aud_error_t result = AUD_ERR_INVALIDSTATE;

    if (conmonClientIsManaged (client))
    {
        result = client->domain != nullptr ? conmon_client_domain_subscribe (client->domain, callback, id, type, deviceName, 0, 0)
                                           : AUD_ERR_NOTSUPPORTED;
    }
    else if (! conmonClientIsNone (client))
    {
        conmon_ipc_write_unsubscribe_request (client->request_buffer, client->config.ipc_version, 0, type, deviceName, 0);
        result = conmonClientSendWithHandler (client, callback, id);
    }

    const conmon_client_subscription_key key { type, deviceName, 0 };

    if (auto* slot = conmon_client_subscriptions_get_rx_subscription_ignore_port (client->subscriptions, &key))
        conmon_client_subscriptions_remove_subscription (client->subscriptions, slot);

    return result;
}

aud_error_t conmon_client_subscribe_global (conmon_client* client, conmon_client_response_fn callback,
                                            conmon_client_request_id_t* id, conmon_channel_type type)
{
    if (client == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (conmonClientIsNone (client))
        return AUD_SUCCESS;

    if (conmonClientIsManaged (client))
        return client->domain != nullptr ? conmon_client_domain_subscribe (client->domain, callback, id, type, nullptr, 0, 1)
                                         : AUD_ERR_NOTSUPPORTED;

    conmon_ipc_write_subscribe_request (client->request_buffer, client->config.ipc_version, 0, type, nullptr, 0);
    return conmonClientSendWithHandler (client, callback, id);
}

const conmon_client_subscription* conmon_client_get_subscription (conmon_client* client, conmon_channel_type type,
                                                                  const char* deviceName)
{
    const conmon_client_subscription_key key { type, deviceName, 0 };
    return conmon_client_subscriptions_get_rx_subscription_ignore_port (client->subscriptions, &key);
}

const char* conmon_client_device_name_for_instance_id (conmon_client* client, const conmon_instance_id* id)
{
    if (client == nullptr || id == nullptr)
        return nullptr;

    if (conmon_instance_id_equals (id, &client->instance))
        return client->dante_device_name;

    for (std::uint16_t i = 0; i < conmon_client_subscriptions_size (client->subscriptions); ++i)
    {
        const auto* s = conmon_client_subscriptions_subscription_at_index (client->subscriptions, i);
        const auto* sid = conmon_client_subscription_get_instance_id (s);

        if (sid != nullptr && std::memcmp (sid->device_id.data, id->device_id.data, 8) == 0)
            return s->device_name;
    }

    if (client->current_name != nullptr && client->current_message != nullptr)
    {
        conmon_instance_id sender;
        conmon_message_head_get_instance_id (&client->current_message->head, &sender);

        if (conmon_instance_id_equals (&sender, id))
            return client->current_name;
    }

    return nullptr;
}

//==============================================================================
aud_env* conmon_client_get_env (const conmon_client* client)                     { return client->env; }
conmon_client_domain* conmon_client_get_domain (const conmon_client* client)     { return client->domain; }
dapi_component* conmon_client_get_component (const conmon_client* client)        { return client->component; }
std::uint32_t conmon_client_get_vendor_broadcast_group (const conmon_client* client) { return client->config.vendor_broadcast_group; }

aud_error_t conmon_client_acquire_domain_request (conmon_client* client, conmon_client_response_fn callback,
                                                  conmon_client_request_id_t* out)
{
    ConmonClientHandle* handle = conmonClientAcquire (client);

    if (handle == nullptr)
        return AUD_ERR_NOBUFS;

    // Answered by the domain manager, not the local server: a local
    // disconnection leaves it alone.
    handle->local = 0;
    handle->callback = callback;
    *out = handle;
    return AUD_SUCCESS;
}

namespace
{
    /** The handle an id names, when it is one of the client's in use. */
    ConmonClientHandle* conmonClientHandleOf (conmon_client* client, conmon_client_request_id_t id)
    {
        for (std::uint32_t i = 0; id != nullptr && client->handles != nullptr && i < client->request_limit; ++i)
            if (&client->handles[i] == id && client->handles[i].in_use)
                return &client->handles[i];

        return nullptr;
    }
}

void conmon_client_set_domain_request_id (conmon_client* client, conmon_client_request_id_t id, std::uint16_t ddpRequestId)
{
    if (ConmonClientHandle* handle = conmonClientHandleOf (client, id))
        handle->ddp_request_id = ddpRequestId;
}

void conmon_client_complete_request (conmon_client* client, conmon_client_request_id_t id, aud_error_t result)
{
    if (ConmonClientHandle* handle = conmonClientHandleOf (client, id))
    {
        conmonClientFire (client, handle, result);
        conmonClientRelease (client, handle);
    }
}

void conmon_client_release_request (conmon_client* client, conmon_client_request_id_t id)
{
    conmonClientRelease (client, conmonClientHandleOf (client, id));
}

conmon_client_request_id_t conmon_client_find_domain_request (conmon_client* client, std::uint16_t ddpRequestId)
{
    for (std::uint32_t i = 0; ddpRequestId != 0 && client->handles != nullptr && i < client->request_limit; ++i)
        if (client->handles[i].in_use && ! client->handles[i].local && client->handles[i].ddp_request_id == ddpRequestId)
            return &client->handles[i];

    return nullptr;
}

void conmon_client_fire_named_channel_message (conmon_client* client, conmon_channel_type type, std::uint16_t selector,
                                               const char* name, const conmon_message* message)
{
    if (client == nullptr || message == nullptr || type >= CONMON_NUM_CHANNELS || selector > 1)
        return;

    conmon_client_monitoring_fn callback = client->monitoring[type][selector];

    if (callback == nullptr)
        return;

    client->current_name = name != nullptr && name[0] != 0 ? name : nullptr;
    client->current_message = message;
    callback (client, type, selector, &message->head, &message->body);
    client->current_name = nullptr;
    client->current_message = nullptr;
}

void conmon_client_update_subscription (conmon_client* client, std::uint16_t index, const conmon_client_subscription* s)
{
    if (client == nullptr || s == nullptr || index >= conmon_client_subscriptions_size (client->subscriptions))
        return;

    conmon_client_subscription* slot = conmon_client_subscriptions_subscription_at_index (client->subscriptions, index);

    if (conmon_client_subscription_equals (slot, s))
        return;

    *slot = *s;
    conmon_client_subscription_update_sockaddrs (slot);
    const conmon_client_subscription* changed[1] = { slot };
    conmonClientFireSubscriptions (client, changed, 1);
}
