#pragma once

#include <dante/kit/aud/aud_sockaddr.h>
#include <dante/kit/common/dante_common.h>

#include <cstddef>
#include <cstdint>

//==============================================================================
/**
    The kit's side of the link to a Dante Domain Manager: it owns the link's
    client, runs the link's message protocol, keeps the domains the manager
    offers (with the ad-hoc domain) and the current domain, and tells the API
    object when the current domain or the connection changes. It is the send
    path of every DDP packet a component addresses to the manager, and the
    receive path of every packet the manager sends.

    This program never opens the link: the handler stays in state 0, its
    current domain is the ad-hoc one, and every send is refused with
    INVALIDSTATE.

    Kit thread only.
*/
struct dapi;
struct dante_domain_handler;

/** One domain (copied by value). */
struct dante_domain_info
{
    dante_domain_uuid uuid;             ///< all 0xFF: the ad-hoc entry; all zero: none
    std::uint32_t access_policy;
    std::uint16_t id;                   ///< 0xFFFF for the ad-hoc entry
    char name[128];
    std::uint8_t value[16];
    char second_text[128];
    dante_capability_mask capabilities;
};

struct dante_domain_list
{
    std::uint32_t count;
    std::uint32_t capacity;
    dante_domain_info* entries;
};

/** Public states of the handler. */
enum : std::uint32_t
{
    DANTE_DOMAIN_HANDLER_STATE_CREATED        = 0,   ///< the link was never active
    DANTE_DOMAIN_HANDLER_STATE_LINK_LOST      = 2,
    DANTE_DOMAIN_HANDLER_STATE_CONNECTING     = 3,
    DANTE_DOMAIN_HANDLER_STATE_CONNECTED      = 4,   ///< domain list received; DDP traffic flows
    DANTE_DOMAIN_HANDLER_STATE_UNDEFINED      = 5
};

/** What the handler tells its creator, on the kit's thread. */
struct dante_domain_handler_callbacks
{
    aud_error_t (*inbound_packet) (dapi* context, const std::uint8_t* data, size_t length);
    void (*active_domain_changed) (dapi* context);
    void (*ddm_connection_changed) (dapi* context, std::uint32_t publicState);
};

/** A handler in state 0 with the ad-hoc domain current (which it announces
    through active_domain_changed). callbacks may be null. */
aud_error_t dante_domain_handler_new (dapi* context, const dante_domain_handler_callbacks* callbacks,
                                      dante_domain_handler** out);

void dante_domain_handler_delete (dante_domain_handler* handler);

/** The public state: 0 created, 2 link lost, 3 connecting, 4 connected. */
std::uint32_t dante_domain_handler_get_state (const dante_domain_handler* handler);

/** Copies the offered domain that is current into dst (all zero when there is
    none) and returns dst. */
dante_domain_info* dante_domain_handler_get_current_domain (dante_domain_info* dst, const dante_domain_handler* handler);

/** NOTCONN unless connected. */
aud_error_t dante_domain_handler_get_domain_address (const dante_domain_handler* handler, int remote, aud_sockaddr* out);

/** Sends one DDP packet to the manager; INVALIDSTATE unless connected. */
aud_error_t dante_domain_handler_send_message (dante_domain_handler* handler, const std::uint8_t* data, size_t length);

/** Always 2. */
std::uint32_t dante_domain_handler_get_dapi_environment (const dante_domain_handler* handler);

/** Always 1: the API object's own DDP endpoint. */
std::uint16_t dante_domain_handler_get_base_component_id (const dante_domain_handler* handler);

//==============================================================================
/** Empties list and, with withAdhoc, puts the ad-hoc entry into it, making
    room for n more entries. NOMEMORY leaves the list as it was. */
aud_error_t dante_domain_list_prepare (dante_domain_list* list, std::uint32_t n, bool withAdhoc);

/** Frees the list's entries. */
void dante_domain_list_free (dante_domain_list* list);

/** Equal UUID, name, second text, id, access policy, value and effective
    capabilities. */
bool dante_domain_info_equals (const dante_domain_info* a, const dante_domain_info* b);
