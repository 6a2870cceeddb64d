#pragma once

#include "dante_domain_handler.h"
#include "tls_tcp_client.h"

//==============================================================================
/**
    The domain handler's side towards an implementation that opens the link
    (and towards tests of the protocol that runs once it is open). This
    program opens no link and calls none of these.
*/

/** Starts watching the link client's sockets (state 4): an opener calls it
    before each attempt to connect, so that the client's reports are
    processed. */
void dante_domain_handler_watch_link (dante_domain_handler* handler);

/** The link client. */
tls_tcp_client* dante_domain_handler_get_tls_client (const dante_domain_handler* handler);

/** The domains on offer. */
const dante_domain_list* dante_domain_handler_get_available_domains (const dante_domain_handler* handler);

/** What changed since the last report: bit 0 error, bit 1 public state, bit 2
    current domain replaced, bit 3 available domains. */
enum : std::uint32_t
{
    DANTE_DOMAIN_CHANGE_ERROR             = 0x1,
    DANTE_DOMAIN_CHANGE_STATE             = 0x2,
    DANTE_DOMAIN_CHANGE_CURRENT_DOMAIN    = 0x4,
    DANTE_DOMAIN_CHANGE_AVAILABLE_DOMAINS = 0x8
};

struct dante_domain_handler_changes
{
    dante_domain_handler* handler;
    std::uint32_t flags;
    aud_error_t error;
};

/** Called on the kit's thread after each link report that changed something. */
typedef void (*dante_domain_handler_change_fn) (const dante_domain_handler_changes* changes, void* context);

void dante_domain_handler_set_change_listener (dante_domain_handler* handler, dante_domain_handler_change_fn fn,
                                               void* context);
