#include "dante_domain_handler_internal.h"

#include <dante/kit/dapi/dapi.h>

#include <cstring>
#include <new>

namespace
{
    constexpr std::uint32_t ddhPublicStates[] = { 0, 1, 2, 3, 3, 3, 4 };

    std::uint32_t ddhPublicState (int state)
    {
        return state >= 0 && state <= DDH_STATE_CONNECTED ? ddhPublicStates[state] : DANTE_DOMAIN_HANDLER_STATE_UNDEFINED;
    }

    bool ddhWatchesLink (int state)
    {
        return state >= DDH_STATE_WATCHING && state <= DDH_STATE_CONNECTED;
    }

    aud_event_loop* ddhLoop (const dante_domain_handler* handler)
    {
        return handler->env != nullptr ? handler->env->eventLoop : nullptr;
    }

    void ddh__remove_sockets (dante_domain_handler* handler);
    void ddh__add_sockets (dante_domain_handler* handler);

    void ddh__handle_socket_event (std::uint32_t, int, std::uint32_t list, void* context)
    {
        auto* handler = static_cast<dante_domain_handler*> (context);

        if (list != AUD_EVENT_LOOP_READ || handler == nullptr || handler->tls == nullptr)
            return;

        tls_tcp_client_process (handler->tls, &handler->watched);
        ddh__remove_sockets (handler);
        ddh__add_sockets (handler);
    }

    void ddh__add_sockets (dante_domain_handler* handler)
    {
        if (! ddhWatchesLink (handler->state))
            return;

        dante_sockets_clear (&handler->watched);
        tls_tcp_client_get_sockets (handler->tls, &handler->watched);

        if (aud_event_loop* loop = ddhLoop (handler))
            for (int fd = 0; fd < handler->watched.count; ++fd)
                if (FD_ISSET (fd, &handler->watched.read_fds))
                    aud_event_loop_socket_update (loop, fd, AUD_EVENT_LOOP_READ, &ddh__handle_socket_event, handler,
                                                  AUD_SOCKET_UPDATE_NEW);
    }

    void ddh__remove_sockets (dante_domain_handler* handler)
    {
        if (aud_event_loop* loop = ddhLoop (handler))
            for (int fd = 0; fd < handler->watched.count; ++fd)
                if (FD_ISSET (fd, &handler->watched.read_fds))
                    aud_event_loop_socket_update (loop, fd, AUD_EVENT_LOOP_READ, nullptr, nullptr,
                                                  AUD_SOCKET_UPDATE_EXISTING);

        dante_sockets_clear (&handler->watched);
    }

    void to_internal_state (dante_domain_handler* handler, int state)
    {
        const int old = handler->state;

        if (state == old)
            return;

        // Leaving the authentication state would end its request; nothing in
        // this program starts one.

        if (old == DDH_STATE_CONNECTED)
        {
            if (dante_domain_list_prepare (&handler->received, 0, handler->includeAdhoc != 0) == AUD_SUCCESS)
                ddh__set_available_domains (handler, &handler->received, nullptr);

            ddh__choose_fallback_domain (handler);
        }

        const std::uint32_t oldPublic = ddhPublicState (old);
        const std::uint32_t newPublic = ddhPublicState (state);
        handler->state = state;

        if (ddhWatchesLink (state) && ! ddhWatchesLink (old))
            ddh__add_sockets (handler);
        else if (! ddhWatchesLink (state) && ddhWatchesLink (old))
            ddh__remove_sockets (handler);

        if ((old == DDH_STATE_CONNECTED) != (state == DDH_STATE_CONNECTED)
            && handler->callbacks.ddm_connection_changed != nullptr)
            handler->callbacks.ddm_connection_changed (handler->context, newPublic);

        if (oldPublic != newPublic)
            handler->changes.flags |= DANTE_DOMAIN_CHANGE_STATE;
    }

    void handle_tls_tcp_client_state_changed (tls_tcp_client* client, int state, void* user)
    {
        auto* handler = static_cast<dante_domain_handler*> (user);

        if (state == TLS_TCP_CLIENT_CONNECTED)
        {
            const std::uint8_t hello[4] = {};
            tls_tcp_client_enqueue_message (client, DDH_MESSAGE_HELLO, hello, sizeof (hello));
            to_internal_state (handler, DDH_STATE_ACTIVE);
            tls_tcp_client_enqueue_message (client, DDH_MESSAGE_STARTUP, handler->startupBuffer.data(),
                                            (std::uint32_t) handler->startupBuffer.size());
            handler->startupBuffer.clear();
        }
        else if (state == TLS_TCP_CLIENT_DISCONNECTED)
        {
            to_internal_state (handler, DDH_STATE_LINK_LOST);

            if (handler->disconnectExpected == 0)
            {
                handler->changes.error = AUD_ERR_NOTCONN;
                handler->changes.flags |= DANTE_DOMAIN_CHANGE_ERROR;
            }

            handler->disconnectExpected = 0;
        }

        ddh__flush_changes (handler);
    }

    void handle_tls_tcp_client_message (tls_tcp_client*, unsigned int type, const void* data, std::uint32_t length,
                                        void* user)
    {
        auto* handler = static_cast<dante_domain_handler*> (user);
        ++handler->receivedMessages;
        handler->receivedBytes += length;

        if (type == DDH_MESSAGE_DDP)
        {
            // DDP packets are read in place.
            if (handler->state == DDH_STATE_CONNECTED && data != nullptr
                && reinterpret_cast<std::uintptr_t> (data) % 4 == 0 && handler->callbacks.inbound_packet != nullptr)
                handler->callbacks.inbound_packet (handler->context, static_cast<const std::uint8_t*> (data), length);
        }
        else if (type == DDH_MESSAGE_DOMAIN_LIST)
        {
            if (handler->state == DDH_STATE_ACTIVE)
                to_internal_state (handler, DDH_STATE_CONNECTED);

            if (handler->state == DDH_STATE_CONNECTED)
                ddh__process_domain_list (handler, data, length);
        }
    }
}

//==============================================================================
aud_error_t dante_domain_handler_new (dapi* context, const dante_domain_handler_callbacks* callbacks,
                                      dante_domain_handler** out)
{
    if (out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    *out = nullptr;
    auto* handler = new (std::nothrow) dante_domain_handler {};

    if (handler == nullptr)
        return AUD_ERR_NOMEMORY;

    handler->env = dapi_get_env (context);
    handler->context = context;

    if (callbacks != nullptr)
        handler->callbacks = *callbacks;

    aud_error_t result = tls_tcp_client_new (handler->env, &handler->tls);

    if (result == AUD_SUCCESS)
        result = tls_tcp_client_initialise (handler->tls);

    if (result != AUD_SUCCESS)
    {
        dante_domain_handler_delete (handler);
        return result;
    }

    if (dante_domain_list_prepare (&handler->available, 4, false) != AUD_SUCCESS
        || dante_domain_list_prepare (&handler->received, 4, false) != AUD_SUCCESS)
    {
        dante_domain_handler_delete (handler);
        return AUD_ERR_NOMEMORY;
    }

    tls_tcp_client_set_user (handler->tls, handler);
    tls_tcp_client_register_on_state_changed_cb (handler->tls, &handle_tls_tcp_client_state_changed);
    tls_tcp_client_register_on_message_cb (handler->tls, &handle_tls_tcp_client_message);
    handler->changes.handler = handler;
    handler->includeAdhoc = 1;
    handler->defaultToAdhoc = 1;

    dante_domain_list_prepare (&handler->available, 0, true);
    ddh__choose_fallback_domain (handler);

    *out = handler;
    return AUD_SUCCESS;
}

void dante_domain_handler_delete (dante_domain_handler* handler)
{
    if (handler == nullptr)
        return;

    ddh__remove_sockets (handler);
    handler->unusedBuffer.clear();
    handler->unusedBuffer.shrink_to_fit();
    handler->startupBuffer.clear();
    handler->startupBuffer.shrink_to_fit();
    tls_tcp_client_delete (&handler->tls);
    dante_domain_list_free (&handler->available);
    dante_domain_list_free (&handler->received);
    delete handler;
}

std::uint32_t dante_domain_handler_get_state (const dante_domain_handler* handler)
{
    return handler != nullptr ? ddhPublicState (handler->state) : DANTE_DOMAIN_HANDLER_STATE_CREATED;
}

dante_domain_info* dante_domain_handler_get_current_domain (dante_domain_info* dst, const dante_domain_handler* handler)
{
    if (dst == nullptr)
        return nullptr;

    std::memset (dst, 0, sizeof (*dst));

    if (handler == nullptr)
        return dst;

    for (std::uint32_t i = 0; i < handler->available.count; ++i)
    {
        if (dante_domain_uuid_cmp (handler->available.entries[i].uuid, handler->current.uuid) == 0)
        {
            *dst = handler->available.entries[i];
            break;
        }
    }

    return dst;
}

aud_error_t dante_domain_handler_get_domain_address (const dante_domain_handler* handler, int remote, aud_sockaddr* out)
{
    if (handler == nullptr || handler->state != DDH_STATE_CONNECTED)
        return AUD_ERR_NOTCONN;

    return tls_tcp_client_get_address (handler->tls, remote, out);
}

aud_error_t dante_domain_handler_send_message (dante_domain_handler* handler, const std::uint8_t* data, size_t length)
{
    if (handler == nullptr || handler->state != DDH_STATE_CONNECTED)
        return AUD_ERR_INVALIDSTATE;

    if (data == nullptr || length > 0xFFFFFFFFu)
        return AUD_ERR_INVALIDPARAMETER;

    tls_tcp_client_enqueue_message (handler->tls, DDH_MESSAGE_DDP, data, (std::uint32_t) length);
    ++handler->sentMessages;
    handler->sentBytes += length;
    return AUD_SUCCESS;
}

std::uint32_t dante_domain_handler_get_dapi_environment (const dante_domain_handler*)
{
    return 2;
}

std::uint16_t dante_domain_handler_get_base_component_id (const dante_domain_handler*)
{
    return 1;
}

//==============================================================================
void dante_domain_handler_watch_link (dante_domain_handler* handler)
{
    if (handler != nullptr)
        to_internal_state (handler, DDH_STATE_WATCHING);
}

tls_tcp_client* dante_domain_handler_get_tls_client (const dante_domain_handler* handler)
{
    return handler != nullptr ? handler->tls : nullptr;
}

const dante_domain_list* dante_domain_handler_get_available_domains (const dante_domain_handler* handler)
{
    return handler != nullptr ? &handler->available : nullptr;
}

void dante_domain_handler_set_change_listener (dante_domain_handler* handler, dante_domain_handler_change_fn fn,
                                               void* context)
{
    if (handler == nullptr)
        return;

    handler->changeListener = fn;
    handler->changeContext = context;
}
