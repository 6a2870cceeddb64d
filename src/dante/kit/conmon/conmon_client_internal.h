#pragma once

#include "conmon_client.h"
#include <dante/kit/dapi/dapi_core.h>

#include <cstdint>

//==============================================================================
/**
    What the conmon client lends its request routes (the domain client of
    conmon_client_domain.h): its environment and component, its request
    handles, and the entries through which monitoring messages and
    subscription status reach the application. Kit thread only.
*/
/** A client in an environment whose dapi core is set up (conmon_client_new_dapi
    passes its API object's). */
aud_error_t conmon_client_new_env (aud_env* env, const conmon_client_config* config, conmon_client** out);

aud_env* conmon_client_get_env (const conmon_client* client);
/** The route through a domain manager; null without an event loop. */
struct conmon_client_domain* conmon_client_get_domain (const conmon_client* client);
dapi_component* conmon_client_get_component (const conmon_client* client);
std::uint32_t conmon_client_get_vendor_broadcast_group (const conmon_client* client);

/** A handle for a request answered through the domain manager, with its
    result callback; NOBUFS when none is free. */
aud_error_t conmon_client_acquire_domain_request (conmon_client* client, conmon_client_response_fn callback,
                                                  conmon_client_request_id_t* out);
void conmon_client_set_domain_request_id (conmon_client* client, conmon_client_request_id_t id, std::uint16_t ddpRequestId);
/** Calls the request's callback (when it has one) with result, then releases it. */
void conmon_client_complete_request (conmon_client* client, conmon_client_request_id_t id, aud_error_t result);
void conmon_client_release_request (conmon_client* client, conmon_client_request_id_t id);
/** The in-use domain request waiting for that DDP request id; null when none. */
conmon_client_request_id_t conmon_client_find_domain_request (conmon_client* client, std::uint16_t ddpRequestId);

/** A monitoring message from a named sender, to the callback registered for
    type and selector. */
void conmon_client_fire_named_channel_message (conmon_client* client, conmon_channel_type type, std::uint16_t selector,
                                               const char* name, const conmon_message* message);
/** Stores a subscription record at a slot of the remote table (index below
    its size) and tells the subscriptions-changed callback when it changed. */
void conmon_client_update_subscription (conmon_client* client, std::uint16_t index,
                                        const conmon_client_subscription* subscription);
