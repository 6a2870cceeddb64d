#include "dapi.h"

#include <new>

namespace
{
    constexpr std::uint16_t dapiPacketBufferSize = 1500;
}

struct dapi
{
    aud_env* sharedEnv;
    aud_env* env;
    dapi_core core;
    dante_runtime* runtime;
    dante_domain_handler* domainHandler;
    dapi_ddp_demux* demux;
    std::uint8_t packetBuffer[dapiPacketBufferSize];
};

namespace
{
    dapi* dapiOf (void* context)   { return static_cast<dapi*> (context); }

    std::uint32_t dapi_get_dapi_environment_cb (void* context)
    {
        return dante_domain_handler_get_dapi_environment (dapiOf (context)->domainHandler);
    }

    dapi_ddp_demux* dapi_get_ddp_demux_cb (void* context)
    {
        return context != nullptr ? dapiOf (context)->demux : nullptr;
    }

    void dapi_get_active_domain_info_cb (void* context, dapi_domain_info* out)
    {
        const dante_domain_handler* handler = context != nullptr ? dapiOf (context)->domainHandler : nullptr;

        if (handler == nullptr)
        {
            *out = k_default_domain_info;
            return;
        }

        dante_domain_info current {};
        dante_domain_handler_get_current_domain (&current, handler);
        *out = { current.uuid, current.access_policy };
    }

    aud_error_t dapi_get_domain_address_cb (void* context, int remote, aud_sockaddr* out)
    {
        const dante_domain_handler* handler = context != nullptr ? dapiOf (context)->domainHandler : nullptr;

        if (handler == nullptr)
            return AUD_ERR_NOTCONN;

        return dante_domain_handler_get_domain_address (handler, remote, out);
    }

    std::uint32_t dapi_get_ddm_connection_state_cb (void* context)
    {
        const dante_domain_handler* handler = context != nullptr ? dapiOf (context)->domainHandler : nullptr;

        return handler != nullptr && dante_domain_handler_get_state (handler) == DANTE_DOMAIN_HANDLER_STATE_CONNECTED
                 ? DAPI_DDM_CONNECTION_CONNECTED : DAPI_DDM_CONNECTION_NOT_CONNECTED;
    }

    aud_error_t dapi_process_inbound_packet (dapi* api, const std::uint8_t* data, size_t length)
    {
        ddp_packet_reader packet {};
        const aud_error_t result = ddp_packet_init_read (&packet, data, length);

        if (result != AUD_SUCCESS)
            return result;

        return dapi_ddp_demux__process_inbound_packet (api->demux, &packet);
    }

    void dapi_on_active_domain_changed (dapi* api)
    {
        dapi_core_on_active_domain_changed (&api->core);
    }

    void dapi_on_ddm_connection_changed (dapi* api, std::uint32_t)
    {
        // The core asks the handler for the state itself.
        dapi_core_on_ddm_connection_state_changed (&api->core);
    }

    dapi_ddp_component* dapi_get_component_by_id (void* context, std::uint16_t id)
    {
        return dapi_component_get_ddp_component (dapi_core_component_with_id (&dapiOf (context)->core, id));
    }

    aud_error_t dapi_on_send_packet (void* context, const std::uint8_t* data, std::uint16_t length)
    {
        dante_domain_handler* handler = dapiOf (context)->domainHandler;

        if (handler == nullptr)
            return AUD_ERR_NOTSUPPORTED;

        return dante_domain_handler_send_message (handler, data, length);
    }

    aud_error_t dapiBuild (dapi* api)
    {
        const dapi_core_callbacks callbacks { api, &dapi_get_dapi_environment_cb, &dapi_get_ddp_demux_cb,
                                              &dapi_get_active_domain_info_cb, &dapi_get_domain_address_cb,
                                              &dapi_get_ddm_connection_state_cb };

        aud_error_t result = aud_env_setup_dapi (&api->sharedEnv);

        if (result == AUD_SUCCESS)
            result = aud_env_new (AUD_ENV_FLAG_OWN_LOGGER | AUD_ENV_FLAG_OWN_LOOP, &api->env);

        if (result == AUD_SUCCESS)
            result = dapi_core_initialise (&api->core, api->env, &callbacks);

        if (result == AUD_SUCCESS)
            result = dante_runtime_new (api->env, &api->runtime);

        if (result == AUD_SUCCESS)
        {
            const dante_domain_handler_callbacks handlerCallbacks { &dapi_process_inbound_packet,
                                                                    &dapi_on_active_domain_changed,
                                                                    &dapi_on_ddm_connection_changed };
            result = dante_domain_handler_new (api, &handlerCallbacks, &api->domainHandler);
        }

        if (result != AUD_SUCCESS)
            return result;

        api->demux = dapi_ddp_demux__alloc();

        if (api->demux == nullptr)
            return AUD_ERR_NOMEMORY;

        result = dapi_ddp_demux__init (api->demux, api->packetBuffer, sizeof (api->packetBuffer));

        if (result != AUD_SUCCESS)
            return result;

        const std::uint16_t base = dante_domain_handler_get_base_component_id (api->domainHandler);
        dapi_core_set_base_component_id (&api->core, base);
        dapi_ddp_demux__config_set_component_id (api->demux, base);
        dapi_ddp_demux__set_get_component (api->demux, &dapi_get_component_by_id, api);
        dapi_ddp_demux__set_on_send_packet (api->demux, &dapi_on_send_packet, api);
        return AUD_SUCCESS;
    }
}

aud_error_t dapi_new (dapi** out)
{
    if (out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    *out = nullptr;
    auto* api = new (std::nothrow) dapi {};

    if (api == nullptr)
        return AUD_ERR_NOMEMORY;

    const aud_error_t result = dapiBuild (api);

    if (result != AUD_SUCCESS)
    {
        dapi_delete (api);
        return result;
    }

    *out = api;
    return AUD_SUCCESS;
}

void dapi_delete (dapi* api)
{
    if (api == nullptr)
        return;

    dapi_ddp_demux__free (api->demux);
    dante_domain_handler_delete (api->domainHandler);

    if (api->runtime != nullptr)
        dante_runtime_delete (api->runtime);

    if (api->core.env != nullptr)
        dapi_core_terminate (&api->core);

    aud_env_delete (api->env);
    aud_env_release (api->sharedEnv);
    delete api;
}

aud_env* dapi_get_env (const dapi* api)
{
    return api != nullptr ? api->env : nullptr;
}

dante_runtime* dapi_get_runtime (const dapi* api)
{
    return api != nullptr ? api->runtime : nullptr;
}

dante_domain_handler* dapi_get_domain_handler (const dapi* api)
{
    return api != nullptr ? api->domainHandler : nullptr;
}
