#pragma once

#include <dante/kit/aud/aud_env.h>
#include <dante/kit/common/dante_common.h>
#include "db_adhoc_browse.h"
#include "db_browse_network.h"
#include "db_browse_types.h"

#include <cstdint>

struct dapi;

//==============================================================================
/**
    The browse object: what the application uses to find Dante devices. It is
    made on the API object for a mask of browse types, given a configuration
    and callbacks, and started; it owns the network model through which every
    device, channel and label found is reported.

    It follows its component's domain: in the ad-hoc domain an ad-hoc DNS-SD
    browser does the work, in a managed domain a domain browser, with no
    domain neither. A domain change tears the old browser down (every device
    reported removed) and starts the right one.

    @code
    db_browse* browse = nullptr;
    if (db_browse_new_dapi (api, DB_BROWSE_TYPES_ALL, &browse) == AUD_SUCCESS)
    {
        db_browse_set_node_changed_callback (browse, onNode);
        db_browse_start_config (browse, nullptr);   // the defaults
        // ... drive the API object's runtime ...
        db_browse_stop (browse);
        db_browse_delete (browse);
    }
    @endcode

    Kit thread only: every callback arrives inside the event loop's processing.
*/
struct db_browse;
struct db_adhoc_browse;
struct db_domain_browse;

/** INVALIDPARAMETER for a null API object or types without bits 0-6;
    INVALIDDATA when the API object has no environment or core, or the core's
    environment is neither 1 nor 2; NOMEMORY; or the domain lookup's error. */
aud_error_t db_browse_new_dapi (dapi* api, std::uint32_t types, db_browse** out);

/** The same on an environment of its own, without a core: the ad-hoc domain
    for ever. For tools and tests that run no API object. */
aud_error_t db_browse_new_env (aud_env* env, std::uint32_t types, db_browse** out);

void db_browse_delete (db_browse* browse);

/** INVALIDSTATE when started; otherwise the start result of the domain's browser
    (null config: the defaults). */
aud_error_t db_browse_start_config (db_browse* browse, const db_browse_config* config);
void db_browse_stop (db_browse* browse);

/** NOTSUPPORTED: the environment's event loop owns the sockets. */
aud_error_t db_browse_get_sockets (db_browse* browse, db_browse_fdset* set);

void db_browse_set_node_changed_callback (db_browse* browse, db_browse_node_changed_fn callback);
void db_browse_set_network_changed_callback (db_browse* browse, db_browse_network_changed_fn callback);
void db_browse_set_sockets_changed_callback (db_browse* browse, db_browse_sockets_changed_fn callback);

aud_env* db_browse_get_env (const db_browse* browse);
dante_domain_uuid db_browse_get_domain_uuid (const db_browse* browse);
std::uint32_t db_browse_get_ddm_connection_state (const db_browse* browse);
std::uint32_t db_browse_get_domain_access_policy (const db_browse* browse);

/** The model (for reading from the callbacks), and the browsers, one of
    which at most exists. */
db_browse_network* db_browse_get_network (const db_browse* browse);
db_adhoc_browse* db_browse_get_adhoc_browse (const db_browse* browse);
db_domain_browse* db_browse_get_domain_browse (const db_browse* browse);
int db_browse_is_started (const db_browse* browse);
