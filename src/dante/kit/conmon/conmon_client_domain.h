#pragma once

#include "conmon_client_internal.h"
#include <dante/kit/dapi/dapi_ddp.h>

#include <cstdint>

//==============================================================================
/**
    The conmon client's route through the Dante domain manager, for a client
    whose component is in a managed domain: control messages travel as DDP
    messages to the device's routing address, found by a domain lookup first
    (messages wait until it is known, 2 seconds unless the caller's time-out
    says otherwise); registrations, subscriptions and the domain of the client
    go to the domain manager; monitoring messages and subscription status come
    back from it.

    In this system the domain-manager link is never opened, so the client
    takes the ad-hoc route; this one is ready for the day it is. Exists only
    when the environment has an event loop. Kit thread only.
*/
struct conmon_client_domain;

/** INVALIDPARAMETER for nulls, NOMEMORY, or the lookup object's or a timer's error. */
aud_error_t conmon_client_domain_new (conmon_client* client, conmon_client_domain** out);
void conmon_client_domain_delete (conmon_client_domain* domain);

/** id and timeout may be null; a message queued for a device not yet looked
    up reports its result only when an id was asked for. */
aud_error_t conmon_client_domain_send_control_message (conmon_client_domain* domain, conmon_client_response_fn callback,
                                                       conmon_client_request_id_t* id, const char* deviceName,
                                                       std::uint16_t headCode, const std::uint8_t* vendorId,
                                                       const conmon_message_body_t* body, std::uint16_t bodySize,
                                                       const aud_utime* timeout);
aud_error_t conmon_client_domain_register_monitoring_messages (conmon_client_domain* domain,
                                                               conmon_client_response_fn callback,
                                                               conmon_client_request_id_t* id, conmon_channel_type type,
                                                               std::uint16_t selector, std::uint16_t port, int registerFlag);
aud_error_t conmon_client_domain_subscribe (conmon_client_domain* domain, conmon_client_response_fn callback,
                                            conmon_client_request_id_t* id, conmon_channel_type type,
                                            const char* deviceName, std::uint16_t port, int subscribeFlag);

void conmon_client_domain_on_domain_changing (conmon_client_domain* domain);
void conmon_client_domain_on_domain_changed (conmon_client_domain* domain);
void conmon_client_domain_on_ddm_connection (conmon_client_domain* domain, int connected);
/** Every DDP message addressed to the client's component. */
void conmon_client_domain_on_recv_msg (conmon_client_domain* domain, const dapi_ddp_recv_msg* message);

/** The next DDP request id and conmon sequence number (both skip 0). */
std::uint16_t conmon_client_domain_next_request_id (conmon_client_domain* domain);

/** Lookup records and queued control messages now (for tests and logs). */
std::uint32_t conmon_client_domain_num_lookups (const conmon_client_domain* domain);
std::uint32_t conmon_client_domain_num_pending (const conmon_client_domain* domain);

enum : std::uint32_t { CCD_DEFAULT_SET_DOMAIN_ID_TIMEOUT_SECONDS = 2 };
