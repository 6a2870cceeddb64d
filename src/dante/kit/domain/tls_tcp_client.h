#pragma once

#include <dante/kit/aud/aud_env.h>
#include <dante/kit/aud/aud_sockaddr.h>
#include <dante/kit/common/dante_runtime.h>

#include <cstdint>

//==============================================================================
/**
    The client side of the link to a Dante Domain Manager: a TLS connection over
    TCP carrying framed messages (tls_tcp_client_link.h has the frame).

    This program never opens the link, so the client stays disconnected: every
    message enqueued is dropped and nothing is reported. What an open link
    would report (link active, messages, link lost) reaches the kit's thread
    through an event queue whose wake-up socket the owner watches; the owner
    then calls tls_tcp_client_process, inside which the callbacks run.

    An implementation that opens the link must check the manager's host name,
    take its trust anchors from a setting and require TLS 1.2 or newer.

    Kit thread only, except where the link side says otherwise.
*/
struct tls_tcp_client;

/** Link states reported to the state callback. */
enum : int
{
    TLS_TCP_CLIENT_DISCONNECTED = 0,
    TLS_TCP_CLIENT_CONNECTING   = 1,
    TLS_TCP_CLIENT_CONNECTED    = 2
};

/** Called on the kit's thread with each state the link enters. */
typedef void (*tls_tcp_client_state_fn) (tls_tcp_client* client, int state, void* user);

/** Called on the kit's thread with each message the link receives. */
typedef void (*tls_tcp_client_message_fn) (tls_tcp_client* client, unsigned int type, const void* payload,
                                           std::uint32_t length, void* user);

/** FAULT when the client cannot be made. env is not used. */
aud_error_t tls_tcp_client_new (aud_env* env, tls_tcp_client** out);

/** Deletes the client without reporting anything and sets *client to null;
    a null handle is ignored. */
void tls_tcp_client_delete (tls_tcp_client** client);

aud_error_t tls_tcp_client_set_user (tls_tcp_client* client, void* user);
void tls_tcp_client_register_on_state_changed_cb (tls_tcp_client* client, tls_tcp_client_state_fn fn);
void tls_tcp_client_register_on_message_cb (tls_tcp_client* client, tls_tcp_client_message_fn fn);

/** Prepares the event queue (its loopback wake-up socket). FAULT, or the
    system error, when it cannot be made. */
aud_error_t tls_tcp_client_initialise (tls_tcp_client* client);

/** The same; directory is not used. */
aud_error_t tls_tcp_client_initialise_with_dir (tls_tcp_client* client, const char* directory);

/** Sends a message of type over the link; dropped without notice while the
    link is not open. */
void tls_tcp_client_enqueue_message (tls_tcp_client* client, unsigned int type, const void* data, std::uint32_t length);

/** The local (remote 0) or remote address of the open link; NOTCONN
    otherwise. */
aud_error_t tls_tcp_client_get_address (tls_tcp_client* client, int remote, aud_sockaddr* out);

/** Adds the event queue's wake-up socket to sockets' read set. */
aud_error_t tls_tcp_client_get_sockets (tls_tcp_client* client, dante_sockets* sockets);

/** Runs the link events queued since the last call; call it when the wake-up
    socket is readable. */
aud_error_t tls_tcp_client_process (tls_tcp_client* client, dante_sockets* sockets);
