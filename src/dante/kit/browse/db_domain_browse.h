#pragma once

#include <dante/kit/aud/aud_env.h>
#include <dante/kit/dapi/dapi_domain_lookup.h>
#include "db_browse_network.h"
#include "db_browse_types.h"
#include <dante/kit/dapi/ddp_domain.h>

#include <cstdint>

//==============================================================================
/**
    Browsing in a managed domain: one device lookup for the whole domain at
    the Dante Domain Manager, whose device records become adds and removes on
    the network model (from the TXT data of their ARC, CMC and VIA services).
    It browses only while the manager is connected and the domain's access
    policy allows it, and waits otherwise.

    Kit thread only; lookup callbacks arrive from the browse object's DDP
    receive path.
*/
struct db_domain_browse;

enum : std::uint32_t
{
    DB_DOMAIN_BROWSE_STOPPED = 0,
    DB_DOMAIN_BROWSE_WAITING = 1,
    DB_DOMAIN_BROWSE_LOOKING = 2
};

aud_error_t db_domain_browse_new (db_browse* browse, std::uint32_t types, db_browse_network* network,
                                  dapi_domain_lookup* lookup, db_domain_browse** out);
void db_domain_browse_delete (db_domain_browse* browser, int notify);

/** INVALIDSTATE when not stopped; otherwise waits, or registers the lookup
    when browsing is allowed (its error returned, the browser stopped again). */
aud_error_t db_domain_browse_start_config (db_domain_browse* browser, const db_browse_config* config);

/** INVALIDSTATE when stopped; otherwise 0 or the deregistration result. */
aud_error_t db_domain_browse_stop (db_domain_browse* browser, int notify);

/** Stores a non-null filter by pointer (the caller keeps it alive); null keeps the current one. */
aud_error_t db_domain_browse_set_id64_filter (db_domain_browse* browser, const dante_id64* id);

/** The manager's connection or the access policy changed: starts or ends the lookup as allowed. */
aud_error_t db_domain_browse_on_ddm_connection_state_changed (db_domain_browse* browser);
aud_error_t db_domain_browse_on_access_policy_changed (db_domain_browse* browser);

int db_domain_browse_can_browse (const db_domain_browse* browser);
std::uint32_t db_domain_browse_get_state (const db_domain_browse* browser);

/** The lookup's callbacks. */
void db_domain_browse_device_updated (void* browser, const ddp_lookup_device* device);
void db_domain_browse_device_lookup_closed (void* browser, std::uint32_t reason);
