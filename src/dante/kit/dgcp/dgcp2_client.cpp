#include "dgcp2_client.h"

#include <dante/kit/aud/aud_event_loop.h>
#include <dante/kit/aud/aud_log.h>
#include <dante/kit/aud/aud_socket.h>

#include <cstring>
#include <new>

struct dgcp2_client_request
{
    dgcp2_client* client;
    std::uint32_t index;
    std::uint32_t in_use;
    dgcp2_message message;
};

struct dgcp2_client
{
    aud_env* env;
    int event_loop_mode;
    std::uint32_t flags;
    int session_mode;
    int wait_for_disconnect_response;
    dante_instance_id instance;
    void* context;
    int state;
    int head_kind;
    int socket;
    aud_sockaddr server;
    std::uint16_t next_seqnum;
    aud_utime send_interval;
    aud_utime receive_timeout;
    aud_utime last_send;
    aud_utime last_receive;
    aud_timer_event* send_timer;
    aud_timer_event* receive_timer;
    bool receive_timer_armed;
    dgcp2_message keepalive;
    dgcp2_client_event_fn event_cb;
    int active_requests;
    int request_slots;
    dgcp2_client_request* requests;
    dgcp2_client_request* current;
    dgcp2_message receive;
};

namespace
{
    void dgcp2ClientLog (const dgcp2_client* client, std::uint32_t level, const char* format, const char* a = "")
    {
        if (client->env != nullptr)
            aud_log (client->env->logger, level, format, "dgcp2_client", a);
    }

    aud_utime dgcp2ClientNow()
    {
        aud_utime now {};
        aud_utime_get (&now);
        return now;
    }

    void dgcp2ClientDeliver (dgcp2_client* client, std::uint32_t flags, dgcp2_client_request* request,
                             const dgcp2_message* message, aud_error_t error)
    {
        if (client->event_cb == nullptr)
            return;

        const dgcp2_client_event event { flags, request, message, error };
        client->event_cb (client, &event);
    }

    void dgcp2ClientRelease (dgcp2_client_request* request)
    {
        auto* client = request->client;

        if (! request->in_use)
            return;

        if (client->current == request)
            client->current = nullptr;

        request->in_use = 0;
        --client->active_requests;
    }

    aud_error_t dgcp2ClientSend (dgcp2_client* client, dgcp2_message* message)
    {
        auto* head = dgcp2_message_get_head (message);
        aud_log (client->env->logger, AUD_LOGLEVEL_DEBUG, "%s: sending message (seqnum=0x%04x, opcode=0x%04x len=0x%04zx)\n",
                 "dgcp2_client_send_message", client->next_seqnum, dgcp2_head_get_opcode (head),
                 (size_t) dgcp2_head_get_size (head));
        dgcp2_head_set_seqnum (head, client->next_seqnum);
        client->next_seqnum = (std::uint16_t) (client->next_seqnum + 1);

        size_t size = dgcp2_head_get_size (head);

        if ((client->flags & DGCP2_CLIENT_FLAG_ADDRESSED) != 0)
            return aud_socket_sendto (client->socket, head, &size, &client->server);

        return aud_socket_send (client->socket, head, &size);
    }

    void dgcp2ClientLost (dgcp2_client* client)
    {
        dgcp2ClientLog (client, AUD_LOGLEVEL_ERROR, "%s: server has disappeared, disconnecting!\n");
        client->state = DGCP2_CLIENT_STATE_DISCONNECTED;
        dgcp2ClientDeliver (client, DGCP2_EVENT_STATE_CHANGED | DGCP2_EVENT_CONNECTION_LOST, nullptr, nullptr,
                            AUD_ERR_TIMEDOUT);
    }

    void dgcp2ClientSendTimer (std::uint32_t reason, aud_timer_event* timer)
    {
        auto* client = static_cast<dgcp2_client*> (aud_timer_event_user (timer));

        if (reason != AUD_CALLBACK_REASON_NORMAL || client == nullptr)
            return;

        const aud_utime* due = aud_timer_event_time (timer);
        const aud_utime delay = due != nullptr ? aud_utime_sub (dgcp2ClientNow(), *due) : AUD_UTIME_ZERO;

        if (aud_utime_compare (delay, client->send_interval) > 0)
        {
            aud_log (client->env->logger, AUD_LOGLEVEL_DEBUG,
                     "%s: keepalive transmit interval expiry was excessively delayed:%ld.%d > %ld.%d. NOT firing.\n",
                     "dgcp2_client_keepalive_send_timer", (long) delay.seconds, (int) delay.microseconds,
                     (long) client->send_interval.seconds, (int) client->send_interval.microseconds);
            return;
        }

        dgcp2ClientLog (client, AUD_LOGLEVEL_DEBUG, "%s: keepalive interval has expired, sending keepalive!\n");
        dgcp2ClientSend (client, &client->keepalive);
    }

    void dgcp2ClientReceiveTimer (std::uint32_t reason, aud_timer_event* timer)
    {
        auto* client = static_cast<dgcp2_client*> (aud_timer_event_user (timer));

        if (reason != AUD_CALLBACK_REASON_NORMAL || client == nullptr)
            return;

        dgcp2ClientLog (client, AUD_LOGLEVEL_INFO, "%s: starting.\n");
        client->receive_timer_armed = false;

        const aud_utime* due = aud_timer_event_time (timer);
        const aud_utime delay = aud_utime_normalise (due != nullptr ? aud_utime_sub (dgcp2ClientNow(), *due) : AUD_UTIME_ZERO);

        // A timer this late says more about a stalled thread than about the
        // server: give the server another full time-out.
        if (delay.seconds >= 6)
        {
            dgcp2ClientLog (client, AUD_LOGLEVEL_ERROR,
                            "%s: keepalive timer was excessively delayed and therefore unreliable. Not disconnecting.\n");
            const aud_error_t result = aud_timer_event_update_single (client->receive_timer, nullptr, &client->receive_timeout);

            if (result == AUD_SUCCESS)
            {
                client->receive_timer_armed = true;
                return;
            }

            char text[AUD_ERROR_MESSAGE_SIZE];
            dgcp2ClientLog (client, AUD_LOGLEVEL_ERROR, "%s: error resetting keepalive, disconnecting: %s\n",
                            aud_error_message (result, text));
        }

        dgcp2ClientLost (client);
    }

    aud_error_t dgcp2ClientCheckKeepalives (dgcp2_client* client, aud_utime* next)
    {
        const aud_utime now = dgcp2ClientNow();
        const aud_utime receiveDeadline = aud_utime_add (client->last_receive, client->receive_timeout);
        const aud_utime sendDeadline = aud_utime_add (client->last_send, client->send_interval);

        if (aud_utime_compare (receiveDeadline, now) < 0)
        {
            dgcp2ClientLost (client);
            return AUD_SUCCESS;
        }

        if (aud_utime_compare (sendDeadline, now) < 0)
        {
            const aud_error_t result = dgcp2ClientSend (client, &client->keepalive);
            aud_log (client->env->logger, AUD_LOGLEVEL_INFO,
                     "%s: keepalive interval has expired, sending keepalive (seqnum=0x%04x)!\n", "dgcp2_client",
                     dgcp2_head_get_seqnum (client->keepalive.packet));

            if (result != AUD_SUCCESS)
                return result;

            client->last_send = now;
        }

        if (next != nullptr)
            *next = aud_utime_compare (receiveDeadline, sendDeadline) < 0 ? receiveDeadline : sendDeadline;

        return AUD_SUCCESS;
    }

    void dgcp2ClientProcessResponse (dgcp2_client* client, dgcp2_client_request* request)
    {
        const auto* head = client->receive.packet;
        std::uint32_t flags = DGCP2_EVENT_RESPONSE;

        switch (dgcp2_head_get_opcode (head))
        {
            case DGCP2_OPCODE_DISCONNECT:
                if (client->state != DGCP2_CLIENT_STATE_DISCONNECTED)
                {
                    client->state = DGCP2_CLIENT_STATE_DISCONNECTED;
                    flags |= DGCP2_EVENT_STATE_CHANGED;
                }
                break;

            case DGCP2_OPCODE_CONNECT:
                if (client->state == DGCP2_CLIENT_STATE_CONNECTING)
                {
                    client->state = dgcp2_head_get_status (head) == DGCP2_STATUS_RESPONSE ? DGCP2_CLIENT_STATE_CONNECTED
                                                                                         : DGCP2_CLIENT_STATE_DISCONNECTED;
                    flags |= DGCP2_EVENT_STATE_CHANGED;
                }
                break;

            default:
                if (client->session_mode && client->state != DGCP2_CLIENT_STATE_CONNECTED)
                    return;
                break;
        }

        dgcp2ClientRelease (request);
        dgcp2ClientDeliver (client, flags, request, &client->receive, AUD_SUCCESS);
    }
}

//==============================================================================
dgcp2_client* dgcp2_client_new (aud_env* env, int useEventLoop, int headKind, int withRequestSlot)
{
    if (env == nullptr || (useEventLoop && env->eventLoop == nullptr))
        return nullptr;

    auto* client = new (std::nothrow) dgcp2_client {};

    if (client == nullptr)
        return nullptr;

    client->env = env;
    client->event_loop_mode = useEventLoop ? 1 : 0;
    client->head_kind = headKind;
    client->socket = -1;
    client->request_slots = withRequestSlot ? 1 : 0;

    if (client->request_slots > 0)
    {
        client->requests = new (std::nothrow) dgcp2_client_request[client->request_slots] {};

        if (client->requests == nullptr)
        {
            delete client;
            return nullptr;
        }
    }

    dgcp2_message_prepare (&client->keepalive, headKind);
    dgcp2_message_prepare (&client->receive, headKind);

    for (int i = 0; i < client->request_slots; ++i)
    {
        client->requests[i].client = client;
        client->requests[i].index = (std::uint32_t) i;
        dgcp2_message_prepare (&client->requests[i].message, headKind);

        if (headKind >= DGCP2_HEAD_KIND_INSTANCE)
            dgcp2_head2_set_instance_id (client->requests[i].message.packet, &client->instance);
    }

    return client;
}

aud_error_t dgcp2_client_initialise (dgcp2_client* client, const dante_instance_id* instance, int socket,
                                     int sessionMode, int waitForDisconnectResponse, const aud_sockaddr* server)
{
    if (client == nullptr || ! aud_socket_is_valid (socket))
        return AUD_ERR_INVALIDPARAMETER;

    if (instance != nullptr)
    {
        client->instance = *instance;
    }
    else
    {
        aud_sockaddr local {};
        aud_socket_get_name (socket, &local);
        client->instance = {};
        client->instance.process_id = aud_sockaddr_port (&local);
    }

    client->session_mode = sessionMode;
    client->wait_for_disconnect_response = waitForDisconnectResponse;
    client->socket = socket;

    if (server != nullptr)
    {
        client->server = *server;
        client->flags |= DGCP2_CLIENT_FLAG_ADDRESSED;
    }
    else
    {
        aud_sockaddr_init_null (&client->server);
        client->flags &= ~DGCP2_CLIENT_FLAG_ADDRESSED;
    }

    if (client->head_kind >= DGCP2_HEAD_KIND_INSTANCE)
        for (int i = 0; i < client->request_slots; ++i)
        {
            dgcp2_message_prepare (&client->requests[i].message, client->head_kind);
            dgcp2_head2_set_instance_id (client->requests[i].message.packet, &client->instance);
        }

    if (client->event_loop_mode)
    {
        const aud_error_t result = aud_event_loop_socket_update (client->env->eventLoop, socket, AUD_EVENT_LOOP_READ,
                                                                 dgcp2_client_socket_event, client, AUD_SOCKET_UPDATE_ANY);
        if (result != AUD_SUCCESS)
            return result;
    }

    char text[32];
    aud_log (client->env->logger, AUD_LOGLEVEL_DEBUG, "%s: Client id is now %s\n", "dgcp2_client_initialise",
             dante_instance_id_to_string (&client->instance, text));
    return AUD_SUCCESS;
}

aud_error_t dgcp2_client_set_keepalives (dgcp2_client* client, std::uint16_t version, const aud_utime* sendInterval,
                                         const aud_utime* receiveTimeout)
{
    if (client == nullptr || sendInterval == nullptr || receiveTimeout == nullptr || version == 0)
        return AUD_ERR_INVALIDPARAMETER;

    client->flags |= DGCP2_CLIENT_FLAG_KEEPALIVES;
    client->send_interval = aud_utime_normalise (*sendInterval);
    client->receive_timeout = aud_utime_normalise (*receiveTimeout);
    dgcp2_message_init_request (&client->keepalive, version, DGCP2_OPCODE_KEEPALIVE);

    if (client->head_kind >= DGCP2_HEAD_KIND_INSTANCE)
        dgcp2_head2_set_instance_id (client->keepalive.packet, &client->instance);

    client->last_send = client->last_receive = dgcp2ClientNow();

    if (! client->event_loop_mode)
        return AUD_SUCCESS;

    aud_error_t result = AUD_SUCCESS;

    if (client->send_timer == nullptr)
        result = aud_event_loop_timer_alloc (client->env->eventLoop, dgcp2ClientSendTimer, client, &client->send_timer);

    if (result == AUD_SUCCESS)
    {
        aud_timer_event_set_tag (client->send_timer, "dgcp2_client_set_keepalives", "keepalive send");
        result = aud_timer_event_update_recurring (client->send_timer, nullptr, &client->send_interval);
    }

    if (result == AUD_SUCCESS && client->receive_timer == nullptr)
        result = aud_event_loop_timer_alloc (client->env->eventLoop, dgcp2ClientReceiveTimer, client, &client->receive_timer);

    if (result == AUD_SUCCESS)
    {
        aud_timer_event_set_tag (client->receive_timer, "dgcp2_client_set_keepalives", "keepalive recv");
        result = aud_timer_event_update_single (client->receive_timer, nullptr, &client->receive_timeout);
        client->receive_timer_armed = result == AUD_SUCCESS;
    }

    return result;
}

void dgcp2_client_set_context (dgcp2_client* client, void* context)   { if (client != nullptr) client->context = context; }
void* dgcp2_client_get_context (const dgcp2_client* client)           { return client != nullptr ? client->context : nullptr; }
void dgcp2_client_set_event_cb (dgcp2_client* client, dgcp2_client_event_fn cb) { if (client != nullptr) client->event_cb = cb; }
int dgcp2_client_get_state (const dgcp2_client* client)               { return client != nullptr ? client->state : 0; }
const dante_instance_id* dgcp2_client_get_instance_id (const dgcp2_client* client) { return &client->instance; }

aud_error_t dgcp2_client_allocate_request (dgcp2_client* client, dgcp2_client_request** out)
{
    if (client == nullptr || out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (client->active_requests >= client->request_slots)
        return AUD_ERR_NOBUFS;

    for (int i = 0; i < client->request_slots; ++i)
    {
        auto& request = client->requests[i];

        if (! request.in_use)
        {
            request.in_use = 1;
            ++client->active_requests;
            *out = &request;
            return AUD_SUCCESS;
        }
    }

    return AUD_ERR_NOBUFS;
}

dgcp2_message* dgcp2_client_request_get_message (dgcp2_client_request* request)                   { return &request->message; }
const dgcp2_message* dgcp2_client_request_get_const_message (const dgcp2_client_request* request) { return &request->message; }

void dgcp2_client_request_cancel (dgcp2_client_request* request)
{
    if (request != nullptr)
        dgcp2ClientRelease (request);
}

aud_error_t dgcp2_client_request_send (dgcp2_client_request* request)
{
    if (request == nullptr || ! request->in_use)
        return AUD_ERR_INVALIDPARAMETER;

    auto* client = request->client;
    const std::uint16_t opcode = dgcp2_head_get_opcode (request->message.packet);
    aud_error_t refusal = AUD_SUCCESS;

    if (! client->session_mode)
    {
        if (opcode == DGCP2_OPCODE_CONNECT || opcode == DGCP2_OPCODE_DISCONNECT)
            refusal = AUD_ERR_INVALIDPARAMETER;
    }
    else
    {
        switch (client->state)
        {
            case DGCP2_CLIENT_STATE_DISCONNECTED:  if (opcode != DGCP2_OPCODE_CONNECT) refusal = AUD_ERR_INVALIDSTATE; break;
            case DGCP2_CLIENT_STATE_CONNECTING:
            case DGCP2_CLIENT_STATE_DISCONNECTING: if (opcode != DGCP2_OPCODE_DISCONNECT) refusal = AUD_ERR_INVALIDSTATE; break;
            default:                               if (opcode == DGCP2_OPCODE_CONNECT) refusal = AUD_ERR_INVALIDSTATE; break;
        }
    }

    if (refusal != AUD_SUCCESS)
    {
        dgcp2ClientRelease (request);
        return refusal;
    }

    const aud_error_t result = dgcp2ClientSend (client, &request->message);

    if (result != AUD_SUCCESS)
    {
        if ((result == AUD_ERR_CONNREFUSED || result == AUD_ERR_CONNRESET) && opcode == DGCP2_OPCODE_DISCONNECT)
        {
            client->state = DGCP2_CLIENT_STATE_DISCONNECTED;
            dgcp2ClientRelease (request);
            dgcp2ClientDeliver (client, DGCP2_EVENT_STATE_CHANGED, nullptr, nullptr, AUD_SUCCESS);
            return AUD_SUCCESS;
        }

        return result;
    }

    client->current = request;

    if (opcode == DGCP2_OPCODE_CONNECT)
    {
        client->state = DGCP2_CLIENT_STATE_CONNECTING;
        dgcp2ClientDeliver (client, DGCP2_EVENT_STATE_CHANGED, request, nullptr, AUD_SUCCESS);
    }
    else if (opcode == DGCP2_OPCODE_DISCONNECT)
    {
        if (client->wait_for_disconnect_response)
        {
            client->state = DGCP2_CLIENT_STATE_DISCONNECTING;
        }
        else
        {
            dgcp2ClientRelease (request);
            client->state = DGCP2_CLIENT_STATE_DISCONNECTED;
        }

        dgcp2ClientDeliver (client, DGCP2_EVENT_STATE_CHANGED, request, nullptr, AUD_SUCCESS);
    }

    if ((client->flags & DGCP2_CLIENT_FLAG_KEEPALIVES) != 0)
    {
        if (client->event_loop_mode && client->send_timer != nullptr)
            aud_timer_event_update_recurring (client->send_timer, nullptr, &client->send_interval);
        else
            client->last_send = dgcp2ClientNow();
    }

    return AUD_SUCCESS;
}

//==============================================================================
aud_error_t dgcp2_client_process (dgcp2_client* client, aud_utime* next)
{
    if (client == nullptr || client->socket < 0)
        return AUD_ERR_INVALIDPARAMETER;

    dgcp2ClientLog (client, AUD_LOGLEVEL_VERBOSE, "%s: starting\n");

    for (;;)
    {
        size_t size = DGCP2_PACKET_SIZE;
        aud_sockaddr source {};
        const bool addressed = (client->flags & DGCP2_CLIENT_FLAG_ADDRESSED) != 0;
        const aud_error_t result = addressed ? aud_socket_recvfrom (client->socket, client->receive.packet, &size, &source)
                                             : aud_socket_recv (client->socket, client->receive.packet, &size);

        if (result == AUD_ERR_CONNRESET)
        {
            dgcp2ClientLog (client, AUD_LOGLEVEL_ERROR, "%s: error recving (CONNRESET): disconnecting\n");
            client->state = DGCP2_CLIENT_STATE_DISCONNECTED;
            dgcp2ClientDeliver (client, DGCP2_EVENT_STATE_CHANGED, nullptr, nullptr, AUD_ERR_CONNRESET);
            return AUD_ERR_CONNRESET;
        }

        if (result == AUD_ERR_TIMEDOUT)
        {
            if (next != nullptr)
                *next = AUD_UTIME_ZERO;

            if (! client->event_loop_mode && (client->flags & DGCP2_CLIENT_FLAG_KEEPALIVES) != 0
                && client->state == DGCP2_CLIENT_STATE_CONNECTED)
                return dgcp2ClientCheckKeepalives (client, next);

            return AUD_SUCCESS;
        }

        if (result != AUD_SUCCESS)
        {
            char text[AUD_ERROR_MESSAGE_SIZE];
            dgcp2ClientLog (client, AUD_LOGLEVEL_ERROR, "%s: error recving: %s\n", aud_error_message (result, text));
            return result;
        }

        if (addressed && ! aud_sockaddr_equal (&source, &client->server))
        {
            dgcp2ClientLog (client, AUD_LOGLEVEL_WARNING, "%s: not from server\n");
            continue;
        }

        const auto* head = client->receive.packet;

        if (size < client->receive.head_size)
        {
            aud_log (client->env->logger, AUD_LOGLEVEL_WARNING, "%s: message too small (%u < %u)\n", "dgcp2_client",
                     (unsigned) size, (unsigned) client->receive.head_size);
            continue;
        }

        if (dgcp2_head_get_size (head) != size)
        {
            aud_log (client->env->logger, AUD_LOGLEVEL_WARNING, "%s: invalid size in message (msg=%u, recved=%u)\n",
                     "dgcp2_client", (unsigned) dgcp2_head_get_size (head), (unsigned) size);
            continue;
        }

        const std::uint16_t status = dgcp2_head_get_status (head);

        if ((client->flags & DGCP2_CLIENT_FLAG_KEEPALIVES) != 0 && status != DGCP2_STATUS_NOT_CONNECTED)
        {
            dgcp2ClientLog (client, AUD_LOGLEVEL_DEBUG, "%s: Got a server message, updating keepalives...\n");

            if (client->event_loop_mode && client->receive_timer != nullptr)
                client->receive_timer_armed = aud_timer_event_update_single (client->receive_timer, nullptr,
                                                                             &client->receive_timeout) == AUD_SUCCESS;
            else
                client->last_receive = dgcp2ClientNow();
        }

        if (status == DGCP2_STATUS_EVENT)
        {
            if (client->state == DGCP2_CLIENT_STATE_CONNECTED)
                dgcp2ClientDeliver (client, DGCP2_EVENT_MESSAGE, nullptr, &client->receive, AUD_SUCCESS);

            continue;
        }

        const std::uint16_t seqnum = dgcp2_head_get_seqnum (head);
        dgcp2_client_request* match = nullptr;

        for (int i = 0; i < client->request_slots && match == nullptr; ++i)
            if (client->requests[i].in_use && dgcp2_head_get_seqnum (client->requests[i].message.packet) == seqnum)
                match = &client->requests[i];

        if (match != nullptr)
        {
            dgcp2ClientProcessResponse (client, match);
            continue;
        }

        if ((client->flags & DGCP2_CLIENT_FLAG_KEEPALIVES) != 0 && seqnum == dgcp2_head_get_seqnum (client->keepalive.packet))
        {
            dgcp2ClientLog (client, AUD_LOGLEVEL_VERBOSE, "%s: Got a keepalive response\n");
            continue;
        }

        aud_log (client->env->logger, AUD_LOGLEVEL_INFO,
                 "%s: No active request for non-event message with seqnum 0x%04x: ignoring message\n", "dgcp2_client",
                 (unsigned) seqnum);
    }
}

void dgcp2_client_socket_event (std::uint32_t reason, int, std::uint32_t, void* context)
{
    if (reason == AUD_CALLBACK_REASON_NORMAL && context != nullptr)
        dgcp2_client_process (static_cast<dgcp2_client*> (context), nullptr);
}

void dgcp2_client_terminate (dgcp2_client* client)
{
    if (client == nullptr)
        return;

    if (client->event_loop_mode && client->socket >= 0)
        aud_event_loop_socket_update (client->env->eventLoop, client->socket, AUD_EVENT_LOOP_READ, nullptr, nullptr,
                                      AUD_SOCKET_UPDATE_ANY);

    if (client->send_timer != nullptr)
        aud_timer_event_remove (client->send_timer);

    if (client->receive_timer != nullptr)
        aud_timer_event_remove (client->receive_timer);

    client->send_timer = client->receive_timer = nullptr;
    client->receive_timer_armed = false;
    client->socket = -1;
    client->next_seqnum = 0;
}

void dgcp2_client_delete (dgcp2_client* client)
{
    if (client == nullptr)
        return;

    dgcp2_client_terminate (client);
    delete[] client->requests;
    delete client;
}
