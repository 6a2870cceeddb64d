#pragma once

#include "dapi_core.h"
#include "dapi_ddp.h"
#include "ddp_domain.h"

#include <cstdint>

//==============================================================================
/**
    The device lookups of one component in a managed domain: each registration
    asks the Dante Domain Manager to look devices up, the manager answers with
    device records for as long as the lookup stands, and the owner ends it.

    Lookup keys hold the owning component's id in the high 16 bits and a
    sequence number in the low 16. The owner feeds every DDP message of its
    endpoint with opcodes 0x2009 to 0x200B to dapi_domain_lookup_process_message.

    While the domain-manager link is not connected (always, in this program)
    every request fails with INVALIDSTATE and no update arrives.

    Kit thread only.
*/
struct dapi_domain_lookup;

/** Called with each device record of a lookup. */
typedef void (*dapi_domain_lookup_device_fn) (void* context, const ddp_lookup_device* device);

/** Why a lookup ended. */
enum : std::uint32_t
{
    DAPI_DOMAIN_LOOKUP_CLOSED_FINAL        = 0,   ///< the manager marked its update final
    DAPI_DOMAIN_LOOKUP_CLOSED_DEREGISTERED = 2,   ///< the owner deregistered it
    DAPI_DOMAIN_LOOKUP_CLOSED_REFUSED      = 3    ///< the manager refused the registration
};

typedef void (*dapi_domain_lookup_closed_fn) (void* context, std::uint32_t reason);

aud_error_t dapi_domain_lookup_new (aud_env* env, dapi_component* owner, dapi_domain_lookup** out);

/** Deregisters and frees every lookup (no closed callbacks), then the object. */
void dapi_domain_lookup_delete (dapi_domain_lookup* lookup);

/** Registers a lookup, writes its key into query and sends the request. A
    request that could not be sent leaves the lookup registered. */
aud_error_t dapi_domain_lookup_register_lookup (dapi_domain_lookup* lookup, void* context,
                                                dapi_domain_lookup_device_fn onDevice,
                                                dapi_domain_lookup_closed_fn onClosed, ddp_lookup_query* query);

/** Sends the deregister request, removes the lookup and calls its closed
    callback with reason 2; NOTFOUND for an unknown key. */
aud_error_t dapi_domain_lookup_deregister_lookup (dapi_domain_lookup* lookup, std::uint32_t key);

/** Deregisters lookups from the front until a send fails (no closed callbacks). */
aud_error_t dapi_domain_lookup_deregister_all (dapi_domain_lookup* lookup);

/** The manager's status of a refused lookup; for its closed callback. */
aud_error_t dapi_domain_lookup_get_last_error_status (const dapi_domain_lookup* lookup, std::uint32_t key,
                                                      std::uint16_t* status);

/** Handles one received message of opcode 0x2009 to 0x200B: answers the
    manager's requests, delivers device records, ends lookups. */
aud_error_t dapi_domain_lookup_process_message (dapi_domain_lookup* lookup, const dapi_ddp_recv_msg* message);

/** Internal steps. */
aud_error_t dapi_domain_lookup_send_deregister (dapi_domain_lookup* lookup, std::uint32_t key);
aud_error_t dapi_domain_lookup_handle_update (dapi_domain_lookup* lookup, const ddp_lookup_update* update);
