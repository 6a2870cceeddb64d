#include "cmm_client.h"

#include <dante/kit/aud/aud_socket.h>
#include <dante/kit/dapi/dapi.h>
#include "dgcp2_client.h"

#include <cstring>
#include <new>

struct cmm_client
{
    aud_env* env;
    dapi_component* component;
    std::uint16_t port_override;
    int socket;
    dgcp2_client* dgcp2;
    void* context;
    dgcp2_client_request* current;
    std::uint32_t connection_state;
    cmm_client_event_fn event_cb;
    cmm_process own;
    std::uint32_t valid;
    cmm_system_info info;
    cmm_system_options options;
    cmm_system_state state;
    cmm_config temp;
};

namespace
{
    enum : std::uint32_t
    {
        cmmClientValidInfo    = 0x1,
        cmmClientValidOptions = 0x2,
        cmmClientValidState   = 0x4
    };

    const aud_utime cmmClientSendInterval { 10, 0 };
    const aud_utime cmmClientReceiveTimeout { 31, 0 };

    void cmmClientSetConnectionState (cmm_client* client, std::uint32_t state, std::uint32_t& flags)
    {
        if (client->connection_state == state)
            return;

        aud_log (client->env->logger, AUD_LOGLEVEL_DEBUG, "%s: state is now %u (was %u)\n", "_cmm_client_set_connection_state",
                 state, client->connection_state);
        client->connection_state = state;
        flags |= CMM_CLIENT_EVENT_CONNECTION;
    }

    /** Takes a new state; flags what changed, the own process's flag included. */
    void cmmClientTakeState (cmm_client* client, const cmm_system_state& state, std::uint32_t& flags)
    {
        const bool wasValid = (client->valid & cmmClientValidState) != 0;
        client->valid |= cmmClientValidState;

        if (wasValid && std::memcmp (&state, &client->state, sizeof (state)) == 0)
            return;

        client->state = state;
        flags |= CMM_CLIENT_EVENT_STATE;

        for (std::uint16_t i = 0; i < state.num_processes; ++i)
            if (state.processes[i].process_id == client->own.process_id && state.processes[i].flag != client->own.flag)
            {
                client->own.flag = state.processes[i].flag;
                flags |= CMM_CLIENT_EVENT_OWN_PROCESS_FLAG;
            }
    }

    void cmmClientReset (cmm_client* client, std::uint32_t& flags)
    {
        if (client->current != nullptr)
        {
            dgcp2_client_request_cancel (client->current);
            client->current = nullptr;
            flags |= CMM_CLIENT_EVENT_REQUEST_DONE;
        }

        if ((client->valid & cmmClientValidInfo) != 0)
            client->info = {};

        if ((client->valid & cmmClientValidOptions) != 0)
        {
            client->options = {};
            flags |= CMM_CLIENT_EVENT_OPTIONS;
        }

        if ((client->valid & cmmClientValidState) != 0)
        {
            client->state = {};
            flags |= CMM_CLIENT_EVENT_STATE;

            if (client->own.flag != 0)
            {
                client->own.flag = 0;
                flags |= CMM_CLIENT_EVENT_OWN_PROCESS_FLAG;
            }
        }

        client->valid = 0;
        cmmClientSetConnectionState (client, 0, flags);
    }

    void cmmClientOnEvent (dgcp2_client* dgcp2, const dgcp2_client_event* event)
    {
        auto* client = static_cast<cmm_client*> (dgcp2_client_get_context (dgcp2));

        if (client == nullptr)
            return;

        aud_logger* log = client->env->logger;
        aud_log (log, AUD_LOGLEVEL_DEBUG, "%s: flags=0x%08x\n", "cmm_client_on_event", event->flags);
        std::uint32_t flags = 0;
        aud_error_t error = AUD_SUCCESS;

        if ((event->flags & DGCP2_EVENT_CONNECTION_LOST) != 0)
            cmmClientReset (client, flags);

        if ((event->flags & DGCP2_EVENT_STATE_CHANGED) != 0)
        {
            switch (dgcp2_client_get_state (dgcp2))
            {
                case DGCP2_CLIENT_STATE_CONNECTING:
                    cmmClientSetConnectionState (client, 1, flags);
                    break;

                case DGCP2_CLIENT_STATE_CONNECTED:
                {
                    cmm_system_info info {};

                    if (event->message != nullptr)
                        cmmp_read_info (event->message, &info);

                    client->valid |= cmmClientValidInfo;
                    client->info = info;
                    cmmClientSetConnectionState (client, 2, flags);
                    break;
                }

                default:
                    cmmClientReset (client, flags);
                    break;
            }
        }

        if ((event->flags & DGCP2_EVENT_RESPONSE) != 0 && event->message != nullptr && event->request != nullptr)
        {
            const std::uint16_t status = dgcp2_head_get_status (dgcp2_message_get_const_head (event->message));
            const std::uint16_t opcode = dgcp2_head_get_opcode (dgcp2_message_get_const_head (
                dgcp2_client_request_get_const_message (event->request)));

            if (opcode == CMM_OPCODE_SET_CONFIG)
            {
                if (status != DGCP2_STATUS_RESPONSE)
                    aud_log (log, AUD_LOGLEVEL_ERROR, "%s: SET_CONFIG response status=%s\n", "cmm_client_on_event",
                             cmmp_status_to_string (status));

                cmm_system_state state {};
                cmmp_read_state (event->message, &state);
                aud_log (log, AUD_LOGLEVEL_DEBUG, "%s: SET_CONFIG: state is now:\n", "cmm_client_on_event");
                cmm_log_state (log, AUD_LOGLEVEL_DEBUG, &state, "  ");
                cmmClientTakeState (client, state, flags);
            }

            if (event->request == client->current)
            {
                client->current = nullptr;
                flags |= CMM_CLIENT_EVENT_REQUEST_DONE;
                error = cmmp_status_to_error (status);
            }
        }

        if ((event->flags & DGCP2_EVENT_MESSAGE) != 0 && event->message != nullptr)
        {
            const std::uint16_t opcode = dgcp2_head_get_opcode (dgcp2_message_get_const_head (event->message));
            char text[AUD_ERROR_MESSAGE_SIZE];

            if (opcode == CMM_OPCODE_STATE)
            {
                cmm_system_state state {};
                const aud_error_t result = cmmp_read_state (event->message, &state);

                if (result != AUD_SUCCESS)
                {
                    aud_log (log, AUD_LOGLEVEL_ERROR, "%s: Error reading state: %s\n", "cmm_client_on_event",
                             aud_error_message (result, text));
                    error = result;
                }
                else
                {
                    aud_log (log, AUD_LOGLEVEL_DEBUG, "%s: state is:", "cmm_client_on_event");
                    cmm_log_state (log, AUD_LOGLEVEL_DEBUG, &state, "  ");
                    cmmClientTakeState (client, state, flags);
                }
            }
            else if (opcode == CMM_OPCODE_OPTIONS)
            {
                cmm_system_options options {};
                const aud_error_t result = cmmp_read_options (event->message, &options);

                if (result != AUD_SUCCESS)
                {
                    aud_log (log, AUD_LOGLEVEL_ERROR, "%s: Error reading options: %s\n", "cmm_client_on_event",
                             aud_error_message (result, text));
                    error = result;
                }
                else
                {
                    aud_log (log, AUD_LOGLEVEL_DEBUG, "%s: options are:", "cmm_client_on_event");
                    cmm_log_options (log, AUD_LOGLEVEL_DEBUG, &options, "  ");
                    const bool wasValid = (client->valid & cmmClientValidOptions) != 0;
                    client->valid |= cmmClientValidOptions;

                    if (! wasValid || std::memcmp (&options, &client->options, sizeof (options)) != 0)
                    {
                        client->options = options;
                        flags |= CMM_CLIENT_EVENT_OPTIONS;
                    }
                }
            }
        }

        if (flags != 0 && client->event_cb != nullptr)
        {
            const cmm_client_event_info_t info { flags, event->error != AUD_SUCCESS ? event->error : error };
            client->event_cb (client, &info);
        }
    }

    /** Takes the request slot, writes the body and sends it as the current request. */
    template <typename WriteBody>
    aud_error_t cmmClientSendRequest (cmm_client* client, std::uint16_t opcode, WriteBody&& writeBody)
    {
        if (client->current != nullptr)
            return AUD_ERR_INVALIDSTATE;

        dgcp2_client_request* request = nullptr;
        aud_error_t result = dgcp2_client_allocate_request (client->dgcp2, &request);

        if (result != AUD_SUCCESS)
            return result;

        dgcp2_message* message = dgcp2_client_request_get_message (request);
        dgcp2_message_init_request (message, CMM_PROTOCOL_VERSION, opcode);
        dgcp2_head2_set_instance_id (message->packet, dgcp2_client_get_instance_id (client->dgcp2));

        if ((result = writeBody (message)) == AUD_SUCCESS)
            result = dgcp2_client_request_send (request);

        if (result != AUD_SUCCESS)
        {
            dgcp2_client_request_cancel (request);
            return result;
        }

        client->current = request;
        return AUD_SUCCESS;
    }
}

//==============================================================================
cmm_client* cmm_client_new_dapi (dapi* api)
{
    if (api == nullptr)
        return nullptr;

    aud_env* env = dapi_get_env (api);
    dapi_core* core = env != nullptr ? aud_env_get_dapi_core (env) : nullptr;

    if (core == nullptr)
        return nullptr;

    const std::uint32_t code = dapi_core_get_dapi_environment (core);

    if (code != 1 && code != 2)
        return nullptr;

    return cmm_client_new (env);
}

cmm_client* cmm_client_new (aud_env* env)
{
    if (env == nullptr)
        return nullptr;

    auto* client = new (std::nothrow) cmm_client {};

    if (client == nullptr)
        return nullptr;

    client->env = env;

    if (dapi_core* core = aud_env_get_dapi_core (env))
    {
        client->component = dapi_component_new (core, client, nullptr, nullptr);

        if (client->component == nullptr)
        {
            delete client;
            return nullptr;
        }
    }

    client->socket = -1;
    client->dgcp2 = dgcp2_client_new (env, env->eventLoop != nullptr, DGCP2_HEAD_KIND_INSTANCE, 1);

    if (client->dgcp2 == nullptr)
    {
        dapi_component_delete (client->component);
        delete client;
        return nullptr;
    }

    return client;
}

void cmm_client_delete (cmm_client* client)
{
    if (client == nullptr)
        return;

    dgcp2_client_delete (client->dgcp2);
    aud_socket_close (&client->socket);
    dapi_component_delete (client->component);
    delete client;
}

void cmm_client_set_port (cmm_client* client, std::uint16_t port)
{
    if (client != nullptr)
        client->port_override = port;
}

aud_error_t cmm_client_init (cmm_client* client, const char* name)
{
    if (client == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    aud_sockaddr server {};
    aud_error_t result = aud_sockaddr_init (&server, AUD_AF_INET, "127.0.0.1",
                                            client->port_override != 0 ? client->port_override : (std::uint16_t) CMM_DEFAULT_PORT);

    if (result == AUD_SUCCESS)
        result = aud_socket_connect_datagram (&client->socket, &server);

    if (result != AUD_SUCCESS)
        return result;

    aud_log (client->env->logger, AUD_LOGLEVEL_DEBUG, "%s: opened cmm client socket %d\n", "cmm_client_init", client->socket);

    if ((result = aud_socket_set_blocking (client->socket, false)) != AUD_SUCCESS)
        return result;

    aud_sockaddr local {};
    aud_socket_get_name (client->socket, &local);
    dante_instance_id instance {};
    instance.process_id = aud_sockaddr_port (&local);

    if ((result = dgcp2_client_initialise (client->dgcp2, &instance, client->socket, 1, 0, nullptr)) != AUD_SUCCESS
        || (result = dgcp2_client_set_keepalives (client->dgcp2, CMM_PROTOCOL_VERSION, &cmmClientSendInterval,
                                                  &cmmClientReceiveTimeout)) != AUD_SUCCESS)
        return result;

    dgcp2_client_set_context (client->dgcp2, client);
    dgcp2_client_set_event_cb (client->dgcp2, cmmClientOnEvent);

    client->own = {};

    if (name != nullptr)
        std::strncpy (client->own.name, name, sizeof (client->own.name) - 1);

    aud_pid_get (&client->own.process_id);
    return AUD_SUCCESS;
}

void cmm_client_set_context (cmm_client* client, void* context)       { if (client != nullptr) client->context = context; }
void* cmm_client_get_context (const cmm_client* client)               { return client != nullptr ? client->context : nullptr; }
void cmm_client_set_event_cb (cmm_client* client, cmm_client_event_fn cb) { if (client != nullptr) client->event_cb = cb; }
std::uint32_t cmm_client_get_connection_state (const cmm_client* client) { return client != nullptr ? client->connection_state : 0; }

aud_error_t cmm_client_connect (cmm_client* client)
{
    if (client == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    return cmmClientSendRequest (client, DGCP2_OPCODE_CONNECT, [client] (dgcp2_message* message)
    {
        return cmmp_write_process (message, &client->own, nullptr);
    });
}

aud_error_t cmm_client_set_system_config (cmm_client* client, const cmm_system_config* config)
{
    if (client == nullptr || config == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    return cmmClientSendRequest (client, CMM_OPCODE_SET_CONFIG, [client, config] (dgcp2_message* message)
    {
        const aud_error_t result = cmmp_write_system_config (message, config, nullptr);

        if (result == AUD_SUCCESS)
        {
            aud_log (client->env->logger, AUD_LOGLEVEL_DEBUG, "%s: Sending SET CONFIG request with config:\n",
                     "cmm_client_set_system_config");
            cmm_log_system_config (client->env->logger, AUD_LOGLEVEL_DEBUG, config, "  ");
        }

        return result;
    });
}

const cmm_system_info* cmm_client_get_system_info (const cmm_client* c)
{
    return c != nullptr && (c->valid & cmmClientValidInfo) != 0 ? &c->info : nullptr;
}

const cmm_system_options* cmm_client_get_system_options (const cmm_client* c)
{
    return c != nullptr && (c->valid & cmmClientValidOptions) != 0 ? &c->options : nullptr;
}

const cmm_system_state* cmm_client_get_system_state (const cmm_client* c)
{
    return c != nullptr && (c->valid & cmmClientValidState) != 0 ? &c->state : nullptr;
}

cmm_config* cmm_client_get_temp_config (cmm_client* c) { return c != nullptr ? &c->temp : nullptr; }
