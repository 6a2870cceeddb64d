#pragma once

#include <dante/kit/aud/aud_env.h>
#include <dante/kit/aud/aud_sockaddr.h>
#include "conmon_ipc.h"
#include "conmon_message.h"

#include <cstdint>

struct dapi;

//==============================================================================
/**
    The conmon client: control and monitoring of Dante devices through the
    local conmon server (127.0.0.1 UDP 8900 unless the configuration names
    another port). It connects, learns the computer's own Dante device name,
    instance id and networks, registers monitoring callbacks per channel type
    and direction, subscribes to remote devices and hears of their
    subscription status, and sends control messages to named devices,
    reporting each request's result to a callback.

    In this system no domain-manager link is ever opened, so every request
    goes to the local server (the ad-hoc route). A refused or lost server is
    reported once through the connect callback and logged once; the client
    then reconnects with a growing back-off (1 s doubling to 30 s) until the
    server answers, and reports that success through the same callback.

    Everything runs on the kit's thread, inside the processing of the API
    object's runtime; every callback is called there.
*/
struct conmon_client;

/** The id of a request: the same value reaches the result callback. */
typedef const void* conmon_client_request_id_t;

typedef void (*conmon_client_response_fn) (conmon_client* client, conmon_client_request_id_t id, aud_error_t result);
typedef void (*conmon_client_monitoring_fn) (conmon_client* client, conmon_channel_type type, std::uint16_t selector,
                                             const conmon_message_head* head, const conmon_message_body_t* body);
typedef void (*conmon_client_subscriptions_changed_fn) (conmon_client* client, std::uint32_t count,
                                                        const conmon_client_subscription* const* changed);
typedef void (*conmon_client_changed_fn) (conmon_client* client);

enum : std::uint16_t
{
    CONMON_HANDLER_LOCAL  = 0,
    CONMON_HANDLER_REMOTE = 1,
    CONMON_DEFAULT_SERVER_PORT = 8900,
    CONMON_CLIENT_SUBSCRIPTION_SLOTS = 96
};

enum : std::uint32_t
{
    CONMON_CLIENT_STATE_NO_CONNECTION     = 0,
    CONMON_CLIENT_STATE_CONNECTING        = 1,
    CONMON_CLIENT_STATE_CONNECTED         = 2,
    CONMON_CLIENT_STATE_RECONNECT_PENDING = 3,

    CONMON_CLIENT_DEFAULT_CHANNEL_MASK = 0x15D
};

/** What the client is created with; copied at creation. */
struct conmon_client_config
{
    char name[32];
    aud_sockaddr server;            ///< 127.0.0.1:8900 by default
    std::uint16_t ipc_version;      ///< 0x1503; lowered to an older server's
    std::uint32_t channel_mask;     ///< bit n: channel type n usable
    std::uint16_t metering_port;
    std::uint32_t vendor_broadcast_group;
    std::uint32_t continue_without_metering;
    std::uint32_t packets_per_pass[CONMON_NUM_CHANNELS];
    std::uint32_t domain_given;
    std::uint8_t domain_uuid[16];
};

conmon_client_config* conmon_client_config_new (const char* name);
void conmon_client_config_delete (conmon_client_config* config);
/** The server's port (host order); the address stays 127.0.0.1. */
void conmon_client_config_set_server_port (conmon_client_config* config, std::uint16_t port);

const char* conmon_client_state_to_string (std::uint32_t state);

//==============================================================================
aud_error_t conmon_client_new_dapi (dapi* api, const conmon_client_config* config, conmon_client** out);
aud_error_t conmon_client_delete (conmon_client* client);

/** Changed only before the first connect and never to 0; the limit in force. */
std::uint32_t conmon_client_set_request_limit (conmon_client* client, std::uint32_t limit);
void conmon_client_set_context (conmon_client* client, void* context);
void* conmon_client_get_context (const conmon_client* client);

/** Opens the link; callback gets the connect result (and, after a loss or
    refusal, the result of the reconnection that succeeds). */
aud_error_t conmon_client_connect (conmon_client* client, conmon_client_response_fn callback, conmon_client_request_id_t* id);
/** Closes the link with a disconnect message and stops reconnecting. */
aud_error_t conmon_client_disconnect (conmon_client* client);
std::uint32_t conmon_client_get_state (const conmon_client* client);

/** Null unless connected. */
const char* conmon_client_get_dante_device_name (const conmon_client* client);
const conmon_instance_id* conmon_client_get_instance_id (const conmon_client* client);
const conmon_networks* conmon_client_get_networks (const conmon_client* client);
std::uint16_t conmon_client_get_server_flags (const conmon_client* client);
std::uint16_t conmon_client_get_config_ipc_version (const conmon_client* client);
void conmon_client_set_config_ipc_version (conmon_client* client, std::uint16_t version);

void conmon_client_set_networks_changed_callback (conmon_client* client, conmon_client_changed_fn callback);
void conmon_client_set_dante_device_name_changed_callback (conmon_client* client, conmon_client_changed_fn callback);
void conmon_client_set_dns_domain_name_changed_callback (conmon_client* client, conmon_client_changed_fn callback);
void conmon_client_set_subscriptions_changed_callback (conmon_client* client, conmon_client_subscriptions_changed_fn callback);

//==============================================================================
/** timeout may be null; the request's result reaches callback. */
aud_error_t conmon_client_send_control_message (conmon_client* client, conmon_client_response_fn callback,
                                                conmon_client_request_id_t* id, const char* deviceName,
                                                std::uint16_t headCode, const std::uint8_t* vendorId,
                                                const conmon_message_body_t* body, std::uint16_t bodySize,
                                                const aud_utime* timeout);
/** A null monitoring callback deregisters. */
aud_error_t conmon_client_register_monitoring_messages (conmon_client* client, conmon_client_response_fn callback,
                                                        conmon_client_request_id_t* id, conmon_channel_type type,
                                                        std::uint16_t selector, conmon_client_monitoring_fn monitoring);
aud_error_t conmon_client_subscribe (conmon_client* client, conmon_client_response_fn callback,
                                     conmon_client_request_id_t* id, conmon_channel_type type, const char* deviceName);
aud_error_t conmon_client_unsubscribe (conmon_client* client, conmon_client_response_fn callback,
                                       conmon_client_request_id_t* id, conmon_channel_type type, const char* deviceName);
aud_error_t conmon_client_subscribe_global (conmon_client* client, conmon_client_response_fn callback,
                                            conmon_client_request_id_t* id, conmon_channel_type type);

/** The slot of a remote subscription (letter case ignored), or null. */
const conmon_client_subscription* conmon_client_get_subscription (conmon_client* client, conmon_channel_type type,
                                                                  const char* deviceName);
const char* conmon_client_device_name_for_instance_id (conmon_client* client, const conmon_instance_id* id);
