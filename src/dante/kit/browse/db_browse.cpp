/*
 * Runs either the ad-hoc or the managed-domain browser over one network model, according to the
 * current domain, and swaps them when the domain changes. Creation builds the model and, with a
 * core, a component and a domain lookup; the browser is then chosen at start from the component's
 * domain. While started, component events and messages are routed to the domain browser or the
 * lookup, and a domain event stops, reconfigures and restarts in place. Both kinds of browser are
 * handed the same model, so they have to go before it is freed.
 */
#include "db_browse.h"

#include <dante/kit/dapi/dapi.h>
#include <dante/kit/dapi/dapi_domain_lookup.h>
#include "db_domain_browse.h"

#include <cstdlib>
#include <cstring>

// Allocated zeroed, so a null pointer means that part was never made; deletion after a
// half-finished creation relies on this.
struct db_browse
{
    aud_env* env;
    std::uint32_t started;
    // The domain the browsers were last configured for, NONE after a failed attempt; the component
    // itself may already be in a newer one.
    dante_domain_uuid domain;
    dapi_domain_lookup* lookup;
    // Null when the object was made on a bare environment: no domain events arrive then and the
    // ad-hoc browser stays for good.
    dapi_component* component;
    // The network model keeps a pointer to this member, so a new configuration reaches it without
    // another call.
    db_browse_config config;
    std::uint32_t config_given;
    std::uint32_t types;
    db_browse_network* network;
    std::uint32_t num_types;
    // At most one of these two is non-null: dbBrowseConfigureDomain deletes the one before it
    // makes the other.
    db_domain_browse* domain_browser;
    db_adhoc_browse* adhoc_browser;
    db_browse_sockets_changed_fn sockets_changed;
};

namespace
{
    // Managed means anything but the two special values ad-hoc and none.
    bool dbBrowseIsManaged (const dante_domain_uuid& uuid)
    {
        return dante_domain_uuid_cmp (uuid, DANTE_DOMAIN_UUID_ADHOC) != 0
               && dante_domain_uuid_cmp (uuid, DANTE_DOMAIN_UUID_NONE) != 0;
    }

    // Looks the callback up in the model at each change, so an ad-hoc browser made later by a
    // domain change still reaches the callback the application set earlier.
    void dbBrowseAdhocNodeChanged (db_browse* browse, const db_node_t* node, db_node_change_t change)
    {
        if (auto callback = db_browse_network_get_node_changed_callback (browse->network))
            callback (browse, node, change);
    }

    void dbBrowseAdhocSocketsChanged (db_adhoc_browse* browser)
    {
        db_browse* browse = db_adhoc_browse_get_context (browser);

        if (browse != nullptr && browse->sockets_changed != nullptr)
            browse->sockets_changed (browse);
    }

    // Makes the browsers match uuid: keeps one that still fits, deletes one that does not, and
    // creates the missing one without starting it. For the domain none both end up deleted and the
    // result is success.
    aud_error_t dbBrowseConfigureDomain (db_browse* browse, const dante_domain_uuid& uuid)
    {
        // Done before the early returns below, so that a kept browser also starts with an empty
        // model. No notices go out here; on a domain change the stops before this call are the
        // ones asked to report the removals.
        db_browse_network_clear (browse->network, 0);
        browse->domain = uuid;
        const bool adhoc = dante_domain_uuid_cmp (uuid, DANTE_DOMAIN_UUID_ADHOC) == 0;

        if (browse->adhoc_browser != nullptr)
        {
            if (adhoc)
                return AUD_SUCCESS;

            db_adhoc_browse_delete (browse->adhoc_browser, 0);
            browse->adhoc_browser = nullptr;
        }

        if (browse->domain_browser != nullptr)
        {
            // One managed domain following another keeps the same domain browser object.
            if (dbBrowseIsManaged (uuid))
                return AUD_SUCCESS;

            db_domain_browse_delete (browse->domain_browser, 0);
            browse->domain_browser = nullptr;
        }

        aud_error_t result = AUD_SUCCESS;

        if (adhoc)
        {
            result = db_adhoc_browse_new (browse->env, browse->types, browse->network, &browse->adhoc_browser);

            if (result == AUD_SUCCESS)
            {
                db_adhoc_browse_set_context (browse->adhoc_browser, browse);
                db_adhoc_browse_set_node_changed_callback (browse->adhoc_browser, dbBrowseAdhocNodeChanged);
                db_adhoc_browse_set_sockets_changed_callback (browse->adhoc_browser, dbBrowseAdhocSocketsChanged);
                db_adhoc_browse_set_discover_port_zero (browse->adhoc_browser, 0);
            }
        }
        else if (dbBrowseIsManaged (uuid))
            result = db_domain_browse_new (browse, browse->types, browse->network, browse->lookup, &browse->domain_browser);

        // Forgetting the domain lets a later event for the same uuid through, since
        // dbBrowseOnEvent ignores a domain equal to this one.
        if (result != AUD_SUCCESS)
            browse->domain = DANTE_DOMAIN_UUID_NONE;

        return result;
    }

    // Shared by the application's start and the restart after a domain change; started is set only
    // once the configuration and the browser's start have both succeeded.
    aud_error_t dbBrowseStartCommon (db_browse* browse)
    {
        if (browse->config_given == 0)
            db_browse_config_init_defaults (&browse->config);

        // The domain is read afresh at every start, which catches a change that came while events
        // were switched off. Without a component the ad-hoc browser made at creation is used.
        if (browse->component != nullptr)
        {
            const dante_domain_uuid* uuid = dapi_component_get_domain_uuid (browse->component);
            const aud_error_t result = dbBrowseConfigureDomain (browse, uuid != nullptr ? *uuid : DANTE_DOMAIN_UUID_NONE);

            if (result != AUD_SUCCESS)
                return result;
        }

        aud_error_t result = AUD_SUCCESS;

        // With no domain neither browser exists and the start still succeeds; the object then
        // waits for a domain event.
        if (browse->adhoc_browser != nullptr)
            result = db_adhoc_browse_start_config (browse->adhoc_browser, &browse->config);
        else if (browse->domain_browser != nullptr)
            result = db_domain_browse_start_config (browse->domain_browser, &browse->config);

        if (result != AUD_SUCCESS)
            return result;

        browse->started = 1;

        if (browse->component != nullptr)
            dapi_component_set_events_enable (browse->component, 1);

        return AUD_SUCCESS;
    }

    void dbBrowseOnEvent (dapi_component* component, const dapi_component_event* event)
    {
        auto* browse = static_cast<db_browse*> (dapi_component_get_context (component));

        if (browse == nullptr || event == nullptr)
            return;

        switch (dapi_component_event_get_type (event))
        {
            case DAPI_COMPONENT_EVENT_ACCESS_POLICY_CHANGED:
                if (browse->domain_browser != nullptr)
                    db_domain_browse_on_access_policy_changed (browse->domain_browser);
                break;

            case DAPI_COMPONENT_EVENT_DDM_CONNECTION_CHANGED:
                if (browse->domain_browser != nullptr)
                    db_domain_browse_on_ddm_connection_state_changed (browse->domain_browser);
                break;

            case DAPI_COMPONENT_EVENT_DOMAIN_CHANGED:
            {
                const dante_domain_uuid uuid = *dapi_component_event_get_active_domain_uuid (event);

                // A repeated event for the domain in use must not tear down a running browser.
                if (dante_domain_uuid_cmp (uuid, browse->domain) == 0)
                    break;

                // Noted now because the configuration below may delete this browser before the
                // sockets notice is decided.
                const bool hadAdhoc = browse->adhoc_browser != nullptr;

                // The stops with notices come first, while the model still holds the devices; the
                // configuration below clears it silently.
                if (browse->adhoc_browser != nullptr)
                    db_adhoc_browse_stop (browse->adhoc_browser, 1);

                if (browse->domain_browser != nullptr && db_domain_browse_get_state (browse->domain_browser) != DB_DOMAIN_BROWSE_STOPPED)
                    db_domain_browse_stop (browse->domain_browser, 1);

                browse->started = 0;
                dapi_domain_lookup_deregister_all (browse->lookup);

                // The start reads the component's domain and configures once more; when that is
                // still uuid, the browser just made is kept.
                if (dbBrowseConfigureDomain (browse, uuid) == AUD_SUCCESS)
                    dbBrowseStartCommon (browse);

                // db_browse_get_sockets serves only the ad-hoc browser, so the notice goes out
                // when that one existed before or is wanted now; a move between two managed
                // domains sends none.
                if ((hadAdhoc || dante_domain_uuid_cmp (uuid, DANTE_DOMAIN_UUID_ADHOC) == 0) && browse->sockets_changed != nullptr)
                    browse->sockets_changed (browse);

                break;
            }

            default:
                break;
        }
    }

    // Feeds the domain lookup only while a managed domain's browser exists; messages in any other
    // state are dropped.
    void dbBrowseOnMessage (const dapi_ddp_recv_msg* message, void* context)
    {
        auto* browse = static_cast<db_browse*> (context);

        if (browse != nullptr && dbBrowseIsManaged (browse->domain) && browse->domain_browser != nullptr)
            dapi_domain_lookup_process_message (browse->lookup, message);
    }

    // With a core no browser is made yet, because the domain is read at start; without one the
    // ad-hoc browser is made here, so its errors show at creation.
    aud_error_t dbBrowseNewInternal (aud_env* env, dapi_core* core, std::uint32_t types, db_browse** out)
    {
        if ((types & DB_BROWSE_TYPES_ALL) == 0)
            return AUD_ERR_INVALIDPARAMETER;

        auto* browse = static_cast<db_browse*> (std::calloc (1, sizeof (db_browse)));

        if (browse == nullptr)
            return AUD_ERR_NOMEMORY;

        browse->env = env;
        browse->types = types & DB_BROWSE_TYPES_ALL;
        browse->num_types = db_adhoc_browse_num_browses_for_types (types);
        db_browse_config_init_defaults (&browse->config);
        browse->network = db_browse_network_new (&browse->config, browse->types);
        aud_error_t result = AUD_SUCCESS;

        if (browse->network == nullptr)
            result = AUD_ERR_NOMEMORY;
        else
        {
            db_browse_network_set_context (browse->network, browse);

            if (core != nullptr)
            {
                browse->component = dapi_component_new (core, browse, dbBrowseOnEvent, dbBrowseOnMessage);
                result = browse->component == nullptr ? AUD_ERR_NOMEMORY
                                                      : dapi_domain_lookup_new (env, browse->component, &browse->lookup);
            }
            else
                result = dbBrowseConfigureDomain (browse, DANTE_DOMAIN_UUID_ADHOC);
        }

        if (result != AUD_SUCCESS)
        {
            // Frees whatever was made so far. The caller's pointer needs no reset: both public
            // creators set it to null before they come here.
            db_browse_delete (browse);
            return result;
        }

        *out = browse;
        return AUD_SUCCESS;
    }
}

aud_error_t db_browse_new_dapi (dapi* api, std::uint32_t types, db_browse** out)
{
    if (out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    *out = nullptr;

    if (api == nullptr || (types & DB_BROWSE_TYPES_ALL) == 0)
        return AUD_ERR_INVALIDPARAMETER;

    aud_env* env = dapi_get_env (api);
    dapi_core* core = env != nullptr ? aud_env_get_dapi_core (env) : nullptr;

    if (core == nullptr)
        return AUD_ERR_INVALIDDATA;

    const std::uint32_t environment = dapi_core_get_dapi_environment (core);

    if (environment != 1 && environment != 2)
        return AUD_ERR_INVALIDDATA;

    return dbBrowseNewInternal (env, core, types, out);
}

aud_error_t db_browse_new_env (aud_env* env, std::uint32_t types, db_browse** out)
{
    if (out == nullptr || env == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    *out = nullptr;
    return dbBrowseNewInternal (env, nullptr, types, out);
}

void db_browse_delete (db_browse* browse)
{
    if (browse == nullptr)
        return;

    if (browse->adhoc_browser != nullptr)
        db_adhoc_browse_delete (browse->adhoc_browser, 0);
    else if (browse->domain_browser != nullptr)
        db_domain_browse_delete (browse->domain_browser, 0);

    // The order follows who uses whom: the browsers, already gone, held the model and the lookup,
    // and the lookup was made on the component.
    dapi_domain_lookup_delete (browse->lookup);
    db_browse_network_delete (browse->network);
    dapi_component_delete (browse->component);
    std::free (browse);
}

aud_error_t db_browse_start_config (db_browse* browse, const db_browse_config* config)
{
    if (browse == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (browse->started != 0)
        return AUD_ERR_INVALIDSTATE;

    // Copied, and kept for restarts after a domain change. A null config reuses one given at an
    // earlier start; the defaults apply only while none was ever given.
    if (config != nullptr)
    {
        browse->config = *config;
        browse->config_given = 1;
    }

    return dbBrowseStartCommon (browse);
}

void db_browse_stop (db_browse* browse)
{
    if (browse == nullptr)
        return;

    // Comes before the started test because a domain change whose restart failed leaves started at
    // 0 with events still on, and a later event would start browsing again.
    if (browse->component != nullptr)
        dapi_component_set_events_enable (browse->component, 0);

    if (browse->started == 0)
        return;

    if (browse->adhoc_browser != nullptr)
        db_adhoc_browse_stop (browse->adhoc_browser, 0);
    else if (browse->domain_browser != nullptr)
        db_domain_browse_stop (browse->domain_browser, 0);

    browse->started = 0;
}

aud_error_t db_browse_get_sockets (db_browse* browse, db_browse_fdset* set)
{
    if (browse == nullptr || set == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (browse->env != nullptr && browse->env->eventLoop != nullptr)
        return AUD_ERR_NOTSUPPORTED;

    if (browse->adhoc_browser == nullptr)
        return AUD_ERR_INVALIDSTATE;

    return db_adhoc_browse_get_sockets (browse->adhoc_browser, set);
}

void db_browse_set_node_changed_callback (db_browse* browse, db_browse_node_changed_fn callback)
{
    // The model's copy serves the relay of ad-hoc browsers made later; one that exists already
    // gets the callback directly, in place of the relay.
    db_browse_network_set_node_changed_callback (browse->network, callback);

    if (browse->adhoc_browser != nullptr)
        db_adhoc_browse_set_node_changed_callback (browse->adhoc_browser, callback);
}

void db_browse_set_network_changed_callback (db_browse* browse, db_browse_network_changed_fn callback)
{
    db_browse_network_set_network_changed_callback (browse->network, callback);
}

void db_browse_set_sockets_changed_callback (db_browse* browse, db_browse_sockets_changed_fn callback)
{
    browse->sockets_changed = callback;
}

aud_env* db_browse_get_env (const db_browse* browse)
{
    return browse != nullptr ? browse->env : nullptr;
}

// Asks the component, not the domain last configured. A component that has no domain to give
// yields ad-hoc here, while a start takes that case as no domain.
dante_domain_uuid db_browse_get_domain_uuid (const db_browse* browse)
{
    if (browse == nullptr || browse->component == nullptr)
        return DANTE_DOMAIN_UUID_ADHOC;

    const dante_domain_uuid* uuid = dapi_component_get_domain_uuid (browse->component);
    return uuid != nullptr ? *uuid : DANTE_DOMAIN_UUID_ADHOC;
}

std::uint32_t db_browse_get_ddm_connection_state (const db_browse* browse)
{
    return browse != nullptr && browse->component != nullptr ? dapi_component_get_ddm_connection_state (browse->component)
                                                             : DAPI_DDM_CONNECTION_NOT_CONNECTED;
}

std::uint32_t db_browse_get_domain_access_policy (const db_browse* browse)
{
    return browse != nullptr && browse->component != nullptr ? dapi_component_get_domain_access_policy (browse->component)
                                                             : 3;
}

db_browse_network* db_browse_get_network (const db_browse* browse)
{
    return browse->network;
}

db_adhoc_browse* db_browse_get_adhoc_browse (const db_browse* browse)
{
    return browse->adhoc_browser;
}

db_domain_browse* db_browse_get_domain_browse (const db_browse* browse)
{
    return browse->domain_browser;
}

int db_browse_is_started (const db_browse* browse)
{
    return browse != nullptr && browse->started != 0 ? 1 : 0;
}
