/*
 * Keeps one device lookup registered while the domain may be browsed, and turns the device records
 * it delivers into adds and removes on network 0 of the shared model. Starting moves the browser
 * from STOPPED to WAITING, and on to LOOKING once registration succeeds; connection and policy
 * events then switch it between those two until a stop or delete. The state steers these moves,
 * while the key separately tells whether there is a registration to give back. Updates and closure
 * come back through callbacks that receive the browser as their context, so it has to outlive its
 * registration.
 */
#include "db_domain_browse.h"

#include "db_browse.h"
#include <dante/kit/dnssd/dante_txt.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Owns none of its pointers: delete frees this struct alone, so the browse object, lookup, network
// and filter must outlive their use here.
struct db_domain_browse
{
    aud_env* env;
    db_browse* browse;
    std::uint32_t types;
    dapi_domain_lookup* lookup;
    db_browse_network* network;
    // Read again at each registration, not copied when it is set.
    const dante_id64* filter;
    std::uint32_t state;
    // Key of the registered lookup; 0 means there is nothing to deregister.
    std::uint32_t key;
};

namespace
{
    aud_logger* dbDomainLog (const db_domain_browse* browser)
    {
        return browser->env != nullptr ? browser->env->logger : nullptr;
    }

    // Registers the lookup and enters LOOKING. On failure it leaves state, key and model
    // untouched, so a WAITING browser tries again at the next event that allows browsing.
    aud_error_t dbDomainStartInternal (db_domain_browse* browser)
    {
        ddp_lookup_query query {};
        query.domain = db_browse_get_domain_uuid (browser->browse);

        // Without a filter the flags stay 0 and the query names just the domain; with one, it also
        // carries a copy of the device id.
        if (browser->filter != nullptr)
        {
            query.flags = DDP_LOOKUP_QUERY_DEVICE_ID;
            query.device_id = *browser->filter;
        }

        const aud_error_t result = dapi_domain_lookup_register_lookup (browser->lookup, browser,
                                                                       db_domain_browse_device_updated,
                                                                       db_domain_browse_device_lookup_closed, &query);

        if (result != AUD_SUCCESS)
            return result;

        // Old entries go only after registration has succeeded, without notification, so the new
        // lookup fills an empty model.
        db_browse_network_clear (browser->network, 0);
        browser->key = query.key;
        browser->state = DB_DOMAIN_BROWSE_LOOKING;
        return AUD_SUCCESS;
    }

    aud_error_t dbDomainDeregister (db_domain_browse* browser)
    {
        if (browser->key == 0)
            return AUD_SUCCESS;

        // The key is zeroed before the call, so a repeated or nested deregistration finds 0 and
        // returns success. A failed deregistration is therefore reported once and not retried.
        const std::uint32_t key = browser->key;
        browser->key = 0;
        return dapi_domain_lookup_deregister_lookup (browser->lookup, key);
    }

    // Shared by both event entry points: it re-evaluates the permission instead of trusting which
    // event came in, so an event that changes nothing is harmless.
    aud_error_t dbDomainOnEvent (db_domain_browse* browser)
    {
        if (browser == nullptr)
            return AUD_ERR_INVALIDPARAMETER;

        switch (browser->state)
        {
            case DB_DOMAIN_BROWSE_LOOKING:
            {
                if (db_domain_browse_can_browse (browser))
                    return AUD_SUCCESS;

                const aud_error_t result = dbDomainDeregister (browser);
                // WAITING is entered even when deregistration fails; the error still reaches the
                // caller.
                browser->state = DB_DOMAIN_BROWSE_WAITING;
                return result;
            }

            case DB_DOMAIN_BROWSE_WAITING:
                return db_domain_browse_can_browse (browser) ? dbDomainStartInternal (browser) : AUD_SUCCESS;

            // A stopped browser ignores events; only a start call can get it going.
            default:
                return AUD_SUCCESS;
        }
    }

    void dbDomainLogError (db_domain_browse* browser, const char* format, const char* name)
    {
        aud_log (dbDomainLog (browser), AUD_LOGLEVEL_ERROR, format, "db_domain_browse_device_updated", name);
    }
}

aud_error_t db_domain_browse_new (db_browse* browse, std::uint32_t types, db_browse_network* network,
                                  dapi_domain_lookup* lookup, db_domain_browse** out)
{
    if (out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    // Zeroed memory is already a valid idle browser: state 0 is STOPPED, key 0 means no lookup,
    // and the filter is null.
    auto* browser = static_cast<db_domain_browse*> (std::calloc (1, sizeof (db_domain_browse)));

    if (browser == nullptr)
        return AUD_ERR_NOMEMORY;

    browser->env = browse != nullptr ? db_browse_get_env (browse) : nullptr;
    browser->browse = browse;
    browser->types = types;
    browser->lookup = lookup;
    browser->network = network;
    *out = browser;
    return AUD_SUCCESS;
}

void db_domain_browse_delete (db_domain_browse* browser, int notify)
{
    if (browser == nullptr)
        return;

    // A stopped browser leaves the model alone, as stop has already cleared it or nothing was ever
    // started.
    if (browser->state != DB_DOMAIN_BROWSE_STOPPED)
    {
        db_browse_network_clear (browser->network, notify);
        dbDomainDeregister (browser);
    }

    std::free (browser);
}

aud_error_t db_domain_browse_start_config (db_domain_browse* browser, const db_browse_config*)
{
    if (browser == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (browser->state != DB_DOMAIN_BROWSE_STOPPED)
        return AUD_ERR_INVALIDSTATE;

    // WAITING comes first because it is the right resting state when browsing isn't allowed yet: a
    // later event then registers the lookup.
    browser->state = DB_DOMAIN_BROWSE_WAITING;

    if (! db_domain_browse_can_browse (browser))
        return AUD_SUCCESS;

    const aud_error_t result = dbDomainStartInternal (browser);

    if (result != AUD_SUCCESS)
        browser->state = DB_DOMAIN_BROWSE_STOPPED;

    return result;
}

aud_error_t db_domain_browse_stop (db_domain_browse* browser, int notify)
{
    if (browser == nullptr || browser->state == DB_DOMAIN_BROWSE_STOPPED)
        return AUD_ERR_INVALIDSTATE;

    db_browse_network_clear (browser->network, notify);
    const aud_error_t result = dbDomainDeregister (browser);
    // Set whatever deregistration returned, so the browser can be started again after an error.
    browser->state = DB_DOMAIN_BROWSE_STOPPED;
    return result;
}

aud_error_t db_domain_browse_set_id64_filter (db_domain_browse* browser, const dante_id64* id)
{
    if (browser == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    // A running lookup keeps the id already copied into its query; a new filter takes effect at
    // the next registration.
    if (id != nullptr)
        browser->filter = id;

    return AUD_SUCCESS;
}

aud_error_t db_domain_browse_on_ddm_connection_state_changed (db_domain_browse* browser)
{
    return dbDomainOnEvent (browser);
}

aud_error_t db_domain_browse_on_access_policy_changed (db_domain_browse* browser)
{
    return dbDomainOnEvent (browser);
}

// Needs a real domain (neither ad hoc nor none), connection state 2 and policy 2 or 3. State 2
// with policy 3 gives 1; state 2 with policy 1, or state 1 with policy 3, gives 0.
int db_domain_browse_can_browse (const db_domain_browse* browser)
{
    const dante_domain_uuid uuid = db_browse_get_domain_uuid (browser->browse);

    if (dante_domain_uuid_cmp (uuid, DANTE_DOMAIN_UUID_ADHOC) == 0 || dante_domain_uuid_cmp (uuid, DANTE_DOMAIN_UUID_NONE) == 0)
        return 0;

    const std::uint32_t policy = db_browse_get_domain_access_policy (browser->browse);
    return db_browse_get_ddm_connection_state (browser->browse) == 2 && (policy == 2 || policy == 3) ? 1 : 0;
}

std::uint32_t db_domain_browse_get_state (const db_domain_browse* browser)
{
    return browser != nullptr ? browser->state : DB_DOMAIN_BROWSE_STOPPED;
}

void db_domain_browse_device_lookup_closed (void* context, std::uint32_t)
{
    auto* browser = static_cast<db_domain_browse*> (context);
    db_browse_network_clear (browser->network, 1);
    // The lookup is already closed, so forgetting its key keeps a later stop or delete from
    // deregistering it again.
    browser->key = 0;
}

// Applies one record service by service. A service whose flag is missing is left as it is, a
// flagged one with empty TXT data is removed, and one with TXT data is parsed and added. A parse
// or add error is logged and doesn't hold back the services after it.
void db_domain_browse_device_updated (void* context, const ddp_lookup_device* device)
{
    auto* browser = static_cast<db_domain_browse*> (context);
    int changed = 0;

    if (device == nullptr)
        return;

    // The record's texts come from the manager: bounded and terminated here.
    char name[DANTE_NAME_LENGTH] {};
    char target[DANTE_NAME_LENGTH] {};
    // Copies one byte less than the shorter array, so the zero-filled last byte ends the text:
    // arrays of 32 and 64 bytes would give 31 copied bytes.
    std::memcpy (name, device->name, std::min (sizeof (name), sizeof (device->name)) - 1);
    std::memcpy (target, device->second_name, std::min (sizeof (target), sizeof (device->second_name)) - 1);
    char escaped[160];
    // The escaped form serves the log and the VIA parser; the model is keyed by the raw name.
    db_browse_escape_name (name, escaped, sizeof (escaped));

    // Neither info nor services means the whole device is gone. This test precedes the name and
    // target check, so a removal works without a target.
    if (device->info_present == 0 && device->service_flags == 0)
        db_browse_network_remove_device_on_network (browser->network, 0, name, &changed);
    else if (name[0] != '\0' && target[0] != '\0')
    {
        // Both the requested browse types and the record's flags must name the service.
        if ((browser->types & DB_BROWSE_TYPE_MEDIA_DEVICE) != 0 && (device->service_flags & DDP_LOOKUP_SERVICE_ARC) != 0)
        {
            if (device->arc.txt_length == 0 || device->arc.txt == nullptr)
                db_browse_network_remove_media_device_on_network (browser->network, 0, name, &changed);
            else
            {
                dante_txt_arcp arcp {};

                if (dante_txt_arcp_read (&arcp, device->arc.txt, device->arc.txt_length) != AUD_SUCCESS)
                    dbDomainLogError (browser, "%s: Error parsing txt_record for media device \"%s\"\n", escaped);
                else if (db_browse_network_add_media_device_on_network (browser->network, 0, name, target, 0, &arcp, &changed)
                         != AUD_SUCCESS)
                    dbDomainLogError (browser, "%s: Error adding media device \"%s\" to tree\n", escaped);
            }
        }

        if ((browser->types & DB_BROWSE_TYPE_CONMON_DEVICE) != 0 && (device->service_flags & DDP_LOOKUP_SERVICE_CMC) != 0)
        {
            if (device->cmc.txt_length == 0 || device->cmc.txt == nullptr)
                db_browse_network_remove_conmon_device_on_network (browser->network, 0, name, &changed);
            else
            {
                dante_txt_cmcp cmcp {};

                if (dante_txt_cmcp_read (&cmcp, device->cmc.txt, device->cmc.txt_length) != AUD_SUCCESS)
                    dbDomainLogError (browser, "%s: Error parsing txt_record for conmon device \"%s\"\n", escaped);
                else if (db_browse_network_add_conmon_device_on_network (browser->network, 0, name, target, 0, &cmcp, &changed)
                         != AUD_SUCCESS)
                    dbDomainLogError (browser, "%s: Error adding conmon device \"%s\" to tree\n", escaped);
            }
        }

        // Unlike ARC and CMC, which pass 0 as the port, VIA passes the port from its record.
        if ((browser->types & DB_BROWSE_TYPE_VIA_DEVICE) != 0 && (device->service_flags & DDP_LOOKUP_SERVICE_VIA) != 0)
        {
            if (device->via.txt_length == 0 || device->via.txt == nullptr)
                db_browse_network_remove_via_device_on_network (browser->network, 0, name, &changed);
            else
            {
                dante_instance_id id {};
                dante_version minimum {};
                dante_version current {};

                if (parse_via_txt_record (browser->env, escaped, device->via.txt, device->via.txt_length, &id, &minimum,
                                          &current)
                    != AUD_SUCCESS)
                    dbDomainLogError (browser, "%s: Error parsing txt_record for via device \"%s\"\n", escaped);
                else if (db_browse_network_add_via_device_on_network (browser->network, 0, name, target, device->via.port,
                                                                      &id, &minimum, &current, &changed)
                         != AUD_SUCCESS)
                    dbDomainLogError (browser, "%s: Error adding via device \"%s\" to tree\n", escaped);
            }
        }
    }

    // All the calls above share one flag, so a record touching three services fires at most one
    // notification.
    if (changed != 0)
        db_browse_network_fire_network_changed (browser->network);
}
