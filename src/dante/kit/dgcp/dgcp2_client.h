#pragma once

#include <dante/kit/aud/aud_env.h>
#include <dante/kit/aud/aud_sockaddr.h>
#include "dgcp2.h"

#include <cstdint>

//==============================================================================
/**
    A DGCP2 session with a local service: connect and disconnect, at most one
    outstanding request matched by sequence number, event messages from the
    service, and keep-alives both ways, on timers of the environment's event
    loop or, without one, checked whenever the socket is processed.

    Calling order: new, initialise, set keep-alives, set context and event
    callback; then allocate a request, fill its message and send it. Answers
    and the loss of the session arrive through the event callback while the
    socket is processed. The client never reconnects by itself.

    Kit thread only: the socket callback, the timers and the request calls all
    run there. No allocation after creation.
*/
struct dgcp2_client;
struct dgcp2_client_request;

enum : std::uint32_t
{
    DGCP2_CLIENT_FLAG_ADDRESSED  = 0x1,
    DGCP2_CLIENT_FLAG_KEEPALIVES = 0x2
};

enum : int
{
    DGCP2_CLIENT_STATE_DISCONNECTED  = 0,
    DGCP2_CLIENT_STATE_CONNECTING    = 1,
    DGCP2_CLIENT_STATE_CONNECTED     = 2,
    DGCP2_CLIENT_STATE_DISCONNECTING = 3
};

enum : std::uint32_t
{
    DGCP2_EVENT_STATE_CHANGED   = 0x1,
    DGCP2_EVENT_CONNECTION_LOST = 0x2,
    DGCP2_EVENT_RESPONSE        = 0x4,
    DGCP2_EVENT_MESSAGE         = 0x8
};

/** What the event callback receives (kit thread). */
struct dgcp2_client_event
{
    std::uint32_t flags;
    dgcp2_client_request* request;      ///< the request it concerns, or null
    const dgcp2_message* message;       ///< the received message, or null
    aud_error_t error;
};

typedef void (*dgcp2_client_event_fn) (dgcp2_client* client, const dgcp2_client_event* event);

/** Null when useEventLoop is asked for an environment without a loop, or
    when memory fails. */
dgcp2_client* dgcp2_client_new (aud_env* env, int useEventLoop, int headKind, int withRequestSlot);

/** socket is the caller's (and stays so); server null means a connected
    socket. Without an instance id the client sends device id 0 and the
    socket's local port as process id. */
aud_error_t dgcp2_client_initialise (dgcp2_client* client, const dante_instance_id* instance, int socket,
                                     int sessionMode, int waitForDisconnectResponse, const aud_sockaddr* server);
aud_error_t dgcp2_client_set_keepalives (dgcp2_client* client, std::uint16_t version, const aud_utime* sendInterval,
                                         const aud_utime* receiveTimeout);

void dgcp2_client_set_context (dgcp2_client* client, void* context);
void* dgcp2_client_get_context (const dgcp2_client* client);
void dgcp2_client_set_event_cb (dgcp2_client* client, dgcp2_client_event_fn callback);
int dgcp2_client_get_state (const dgcp2_client* client);
const dante_instance_id* dgcp2_client_get_instance_id (const dgcp2_client* client);

aud_error_t dgcp2_client_allocate_request (dgcp2_client* client, dgcp2_client_request** out);
dgcp2_message* dgcp2_client_request_get_message (dgcp2_client_request* request);
const dgcp2_message* dgcp2_client_request_get_const_message (const dgcp2_client_request* request);
aud_error_t dgcp2_client_request_send (dgcp2_client_request* request);
void dgcp2_client_request_cancel (dgcp2_client_request* request);

/** Reads every waiting datagram; next (when given) receives the polled
    mode's next wake-up, zero when none. */
aud_error_t dgcp2_client_process (dgcp2_client* client, aud_utime* next);
void dgcp2_client_socket_event (std::uint32_t reason, int socket, std::uint32_t list, void* context);

/** Unregisters socket and timers and restarts the sequence numbers; the state
    stays and no event is delivered. */
void dgcp2_client_terminate (dgcp2_client* client);
void dgcp2_client_delete (dgcp2_client* client);
