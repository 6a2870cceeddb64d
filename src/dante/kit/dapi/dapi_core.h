#pragma once

#include <dante/kit/aud/aud_env.h>
#include <dante/kit/aud/aud_list.h>
#include <dante/kit/aud/aud_sockaddr.h>
#include <dante/kit/common/dante_common.h>
#include "ddp_packet.h"

#include <cstdint>

//==============================================================================
/**
    The core of an API object and the components attached to it.

    Each kit client (control and monitoring, browsing, routing, configuration,
    domain lookups) attaches as a component: it gets a small numeric id (2 and
    up), follows the active domain unless pinned, receives domain and
    domain-manager connection events, and owns one DDP endpoint to which the
    demultiplexer delivers the DDP messages addressed to its id.

    The core asks its owner through five callbacks (environment code, the DDP
    demultiplexer, the active domain, the address of the domain-manager link
    and its connection state); missing callbacks give the defaults below.

    Kit thread only; nothing is locked. A component deleted from inside one of
    the core's event dispatches is deleted when the dispatch ends.
*/
struct dapi_component;
struct dapi_ddp_demux;
struct dapi_ddp_component;

/** A domain and its access policy. */
struct dapi_domain_info
{
    dante_domain_uuid uuid;
    std::uint32_t access_policy;
};

/** The ad-hoc domain with access policy 3: used wherever the active domain
    cannot be asked. */
extern const dapi_domain_info k_default_domain_info;

/** The connection to a domain manager as components see it. */
enum : std::uint32_t
{
    DAPI_DDM_CONNECTION_UNKNOWN       = 0,
    DAPI_DDM_CONNECTION_NOT_CONNECTED = 1,
    DAPI_DDM_CONNECTION_CONNECTED     = 2
};

/** The environment code of a component without a core or callback; the
    domain handler answers 2. */
enum : std::uint32_t { DAPI_ENVIRONMENT_DEFAULT = 3 };

struct dapi_core_callbacks
{
    void* context;
    std::uint32_t (*get_dapi_environment) (void* context);
    dapi_ddp_demux* (*get_ddp_demux) (void* context);
    void (*get_active_domain_info) (void* context, dapi_domain_info* out);
    aud_error_t (*get_domain_address) (void* context, int remote, aud_sockaddr* out);
    std::uint32_t (*get_ddm_connection_state) (void* context);
};

/** One per API object; embedded in it, or made by a caller that drives its
    own components. */
struct dapi_core
{
    aud_env* env;
    aud_list components;            ///< in registration order
    std::uint16_t base_component_id;
    std::uint16_t next_component_id;
    dapi_core_callbacks callbacks;
    std::uint32_t dispatching;      ///< the depth of event dispatches running
};

//==============================================================================
/** Event types delivered to components. */
enum : std::uint32_t
{
    DAPI_COMPONENT_EVENT_DOMAIN_CHANGING        = 0,   ///< before the component's domain changes
    DAPI_COMPONENT_EVENT_DOMAIN_CHANGED         = 1,   ///< after it changed
    DAPI_COMPONENT_EVENT_DDM_CONNECTION_CHANGED = 2,
    DAPI_COMPONENT_EVENT_ACCESS_POLICY_CHANGED  = 3    ///< the domain stayed
};

struct dapi_component_event
{
    std::uint32_t type;
    dante_domain_uuid uuid;
    std::uint32_t access_policy;
    std::uint32_t ddm_connection_state;
};

/** Called on the kit's thread with each event of a component. */
typedef void (*dapi_component_event_fn) (dapi_component* component, const dapi_component_event* event);

/** Called on the kit's thread with each DDP message addressed to a component. */
struct dapi_ddp_recv_msg;
typedef void (*dapi_ddp_recv_fn) (const dapi_ddp_recv_msg* message, void* context);

//==============================================================================
/** Copies the callbacks (all absent for null), empties the component list and
    makes the core the environment's context. */
aud_error_t dapi_core_initialise (dapi_core* core, aud_env* env, const dapi_core_callbacks* callbacks);

/** INVALIDSTATE while components are registered. */
aud_error_t dapi_core_terminate (dapi_core* core);

/** The core an environment belongs to. */
dapi_core* aud_env_get_dapi_core (const aud_env* env);

/** The environment the core's owner names (get_dapi_environment), or
    DAPI_ENVIRONMENT_DEFAULT without that callback. */
std::uint32_t dapi_core_get_dapi_environment (const dapi_core* core);

/** The id of the API object's own endpoint; also where id searches start. */
void dapi_core_set_base_component_id (dapi_core* core, std::uint16_t id);

/** Gives the component the next free id (2 to 0xFFFE, never the base id) and
    lists it. NOMEMORY when every id is taken. */
aud_error_t dapi_core_register_component (dapi_core* core, dapi_component* component);
void dapi_core_deregister_component (dapi_core* core, dapi_component* component);
dapi_component* dapi_core_component_with_id (const dapi_core* core, std::uint16_t id);

/** Moves the component to domain (the active one for null): events 0 and 1
    around the change. NOTSUPPORTED for a managed domain. */
aud_error_t dapi_core_set_current_domain_for_component (dapi_core* core, dapi_component* component,
                                                        const dante_domain_uuid* domain);

/** Tells every following component of a new active domain or access policy. */
aud_error_t dapi_core_on_active_domain_changed (dapi_core* core);

/** Tells every component whose stored connection state differs. */
aud_error_t dapi_core_on_ddm_connection_state_changed (dapi_core* core);

//==============================================================================
/** A component of core (registered, with a DDP endpoint when the core has a
    demultiplexer), or, without a core, a lone one that gets no events. Null
    without memory. */
dapi_component* dapi_component_new (dapi_core* core, void* context, dapi_component_event_fn onEvent,
                                    dapi_ddp_recv_fn onDdpMessage);

/** Deletes the component; deferred while the core dispatches. Null is ignored. */
void dapi_component_delete (dapi_component* component);

void dapi_component_set_events_enable (dapi_component* component, int enable);
std::uint32_t dapi_component_get_dapi_environment (const dapi_component* component);
std::uint16_t dapi_component_get_id (const dapi_component* component);
void* dapi_component_get_context (const dapi_component* component);
const dante_domain_uuid* dapi_component_get_domain_uuid (const dapi_component* component);
std::uint32_t dapi_component_get_domain_access_policy (const dapi_component* component);
dapi_ddp_component* dapi_component_get_ddp_component (const dapi_component* component);
int dapi_component_is_domain_changing (const dapi_component* component);
std::uint32_t dapi_component_get_ddm_connection_state (const dapi_component* component);

/** The local (remote 0) or remote address of the domain-manager link;
    NOTCONN without a core or callback. */
aud_error_t dapi_component_get_domain_address (const dapi_component* component, int remote, aud_sockaddr* out);

/** Null: follow the active domain; the ad-hoc UUID pins the component to it;
    a managed domain is NOTSUPPORTED (the component still stops following). */
aud_error_t dapi_component_set_domain (dapi_component* component, const dante_domain_uuid* domain);

std::uint32_t dapi_component_event_get_type (const dapi_component_event* event);
const dante_domain_uuid* dapi_component_event_get_active_domain_uuid (const dapi_component_event* event);
std::uint32_t dapi_component_event_get_ddm_connection_state (const dapi_component_event* event);
