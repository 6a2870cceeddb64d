#include "dapi_core.h"

#include "dapi_ddp.h"

#include <cstring>
#include <new>

const dapi_domain_info k_default_domain_info { DANTE_DOMAIN_UUID_ADHOC, 3 };

struct dapi_component
{
    dapi_core* core;
    aud_list_node node;
    std::uint32_t environment;
    std::uint16_t id;
    void* context;
    dapi_ddp_component* endpoint;
    std::uint16_t flags;
    dante_domain_uuid domain;
    std::uint32_t accessPolicy;
    std::uint32_t ddmConnectionState;
    dapi_component_event_fn onEvent;
    std::uint32_t eventsEnabled;
    std::uint32_t domainChanging;
    std::uint32_t deletePending;
};

namespace
{
    constexpr std::uint16_t dapiCoreFollowsActiveDomain = 0x1;

    dapi_component* dapiCoreComponentOf (aud_list_node* node)
    {
        return static_cast<dapi_component*> (node->item);
    }

    dapi_domain_info dapiCoreActiveDomain (const dapi_core* core)
    {
        dapi_domain_info info = k_default_domain_info;

        if (core != nullptr && core->callbacks.get_active_domain_info != nullptr)
            core->callbacks.get_active_domain_info (core->callbacks.context, &info);

        return info;
    }

    void dapiCoreDeliver (dapi_component* component, const dapi_component_event& event)
    {
        if (component->eventsEnabled != 0 && component->onEvent != nullptr)
            component->onEvent (component, &event);
    }

    bool dapiCoreSameUuid (const dante_domain_uuid& a, const dante_domain_uuid& b)
    {
        return dante_domain_uuid_cmp (a, b) == 0;
    }

    /** Events 0 and 1 around the change of the component's domain. */
    void dapiCoreChangeDomain (dapi_component* component, const dapi_domain_info& domain)
    {
        component->domainChanging = 1;
        dapiCoreDeliver (component, { DAPI_COMPONENT_EVENT_DOMAIN_CHANGING, domain.uuid, domain.access_policy, 0 });

        component->domain = domain.uuid;
        component->accessPolicy = domain.access_policy;
        component->domainChanging = 0;
        dapiCoreDeliver (component, { DAPI_COMPONENT_EVENT_DOMAIN_CHANGED, domain.uuid, domain.access_policy, 0 });
    }

    void dapiCoreFreeComponent (dapi_component* component)
    {
        if (component->core != nullptr)
            dapi_core_deregister_component (component->core, component);

        dapi_ddp_component__delete (component->endpoint);
        delete component;
    }

    void dapiCoreBeginDispatch (dapi_core* core)
    {
        ++core->dispatching;
    }

    /** Ends a dispatch: when no other is running, components deleted
        meanwhile go now. */
    void dapiCoreEndDispatch (dapi_core* core)
    {
        if (--core->dispatching != 0)
            return;

        for (aud_list_node* n = core->components.head, *next = nullptr; n != nullptr; n = next)
        {
            next = n->next;
            dapi_component* component = dapiCoreComponentOf (n);

            if (component->deletePending != 0)
            {
                component->deletePending = 0;
                dapiCoreFreeComponent (component);
            }
        }
    }
}

//==============================================================================
aud_error_t dapi_core_initialise (dapi_core* core, aud_env* env, const dapi_core_callbacks* callbacks)
{
    if (core == nullptr || env == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    *core = {};
    core->env = env;

    if (callbacks != nullptr)
        core->callbacks = *callbacks;

    aud_env_set_context (env, core, nullptr);
    return AUD_SUCCESS;
}

aud_error_t dapi_core_terminate (dapi_core* core)
{
    if (core == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (core->components.count > 0)
        return AUD_ERR_INVALIDSTATE;

    core->env = nullptr;
    return AUD_SUCCESS;
}

dapi_core* aud_env_get_dapi_core (const aud_env* env)
{
    return static_cast<dapi_core*> (aud_env_get_context (env));
}

void dapi_core_set_base_component_id (dapi_core* core, std::uint16_t id)
{
    if (core == nullptr)
        return;

    core->base_component_id = id;
    core->next_component_id = id;
}

aud_error_t dapi_core_register_component (dapi_core* core, dapi_component* component)
{
    if (core == nullptr || component == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (core->next_component_id == 0)
        core->next_component_id = 1;

    // At most every 16-bit id once: a full table ends the search.
    for (std::uint32_t tries = 0; tries <= 0xFFFF; ++tries)
    {
        const std::uint16_t candidate = core->next_component_id++;

        if (candidate >= 2 && candidate != 0xFFFF && candidate != core->base_component_id
            && dapi_core_component_with_id (core, candidate) == nullptr)
        {
            component->id = candidate;
            component->core = core;
            aud_list_insert_tail (&core->components, &component->node);
            return AUD_SUCCESS;
        }
    }

    return AUD_ERR_NOMEMORY;
}

void dapi_core_deregister_component (dapi_core* core, dapi_component* component)
{
    if (core == nullptr || component == nullptr || component->node.list != &core->components)
        return;

    aud_list_remove (&component->node);
}

dapi_component* dapi_core_component_with_id (const dapi_core* core, std::uint16_t id)
{
    if (core == nullptr)
        return nullptr;

    for (aud_list_node* n = core->components.head; n != nullptr; n = n->next)
        if (dapiCoreComponentOf (n)->id == id)
            return dapiCoreComponentOf (n);

    return nullptr;
}

aud_error_t dapi_core_set_current_domain_for_component (dapi_core* core, dapi_component* component,
                                                        const dante_domain_uuid* domain)
{
    if (component == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    dapi_domain_info target {};

    if (domain != nullptr)
    {
        if (! dapiCoreSameUuid (*domain, DANTE_DOMAIN_UUID_ADHOC))
            return AUD_ERR_NOTSUPPORTED;

        target = k_default_domain_info;
    }
    else
    {
        target = dapiCoreActiveDomain (core);
    }

    if (dapiCoreSameUuid (target.uuid, component->domain))
        return AUD_SUCCESS;

    // A callback that deletes the component must not pull it from under us.
    if (core != nullptr)
        dapiCoreBeginDispatch (core);

    dapiCoreChangeDomain (component, target);

    if (core != nullptr)
        dapiCoreEndDispatch (core);

    return AUD_SUCCESS;
}

aud_error_t dapi_core_on_active_domain_changed (dapi_core* core)
{
    if (core == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const dapi_domain_info active = dapiCoreActiveDomain (core);
    dapiCoreBeginDispatch (core);

    for (aud_list_node* n = core->components.head; n != nullptr; n = n->next)
    {
        dapi_component* component = dapiCoreComponentOf (n);

        if ((component->flags & dapiCoreFollowsActiveDomain) == 0)
            continue;

        if (! dapiCoreSameUuid (active.uuid, component->domain))
        {
            dapiCoreChangeDomain (component, active);
        }
        else if (active.access_policy != component->accessPolicy)
        {
            component->accessPolicy = active.access_policy;
            dapiCoreDeliver (component, { DAPI_COMPONENT_EVENT_ACCESS_POLICY_CHANGED, active.uuid, active.access_policy, 0 });
        }
    }

    dapiCoreEndDispatch (core);
    return AUD_SUCCESS;
}

aud_error_t dapi_core_on_ddm_connection_state_changed (dapi_core* core)
{
    if (core == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const std::uint32_t state = core->callbacks.get_ddm_connection_state != nullptr
                                  ? core->callbacks.get_ddm_connection_state (core->callbacks.context)
                                  : DAPI_DDM_CONNECTION_UNKNOWN;
    dapiCoreBeginDispatch (core);

    for (aud_list_node* n = core->components.head; n != nullptr; n = n->next)
    {
        dapi_component* component = dapiCoreComponentOf (n);

        if (component->ddmConnectionState != state)
        {
            component->ddmConnectionState = state;
            dapiCoreDeliver (component, { DAPI_COMPONENT_EVENT_DDM_CONNECTION_CHANGED, {}, 0, state });
        }
    }

    dapiCoreEndDispatch (core);
    return AUD_SUCCESS;
}

//==============================================================================
dapi_component* dapi_component_new (dapi_core* core, void* context, dapi_component_event_fn onEvent,
                                    dapi_ddp_recv_fn onDdpMessage)
{
    auto* component = new (std::nothrow) dapi_component {};

    if (component == nullptr)
        return nullptr;

    component->context = context;
    component->node.item = component;

    if (core == nullptr)
    {
        component->environment = DAPI_ENVIRONMENT_DEFAULT;
        component->domain = k_default_domain_info.uuid;
        component->accessPolicy = k_default_domain_info.access_policy;
        return component;
    }

    const dapi_core_callbacks& cb = core->callbacks;
    component->environment = dapi_core_get_dapi_environment (core);
    component->onEvent = onEvent;
    component->flags = dapiCoreFollowsActiveDomain;

    const dapi_domain_info active = dapiCoreActiveDomain (core);
    component->domain = active.uuid;
    component->accessPolicy = active.access_policy;
    component->ddmConnectionState = cb.get_ddm_connection_state != nullptr ? cb.get_ddm_connection_state (cb.context)
                                                                           : DAPI_DDM_CONNECTION_UNKNOWN;

    if (dapi_core_register_component (core, component) != AUD_SUCCESS)
    {
        delete component;
        return nullptr;
    }

    if (dapi_ddp_demux* demux = cb.get_ddp_demux != nullptr ? cb.get_ddp_demux (cb.context) : nullptr)
    {
        component->endpoint = dapi_ddp_component__new (demux, component->id);

        if (component->endpoint == nullptr)
        {
            dapiCoreFreeComponent (component);
            return nullptr;
        }

        dapi_ddp_component__set_on_recv_msg (component->endpoint, onDdpMessage, context);
    }

    return component;
}

void dapi_component_delete (dapi_component* component)
{
    if (component == nullptr)
        return;

    if (component->core != nullptr && component->core->dispatching != 0)
    {
        component->deletePending = 1;
        return;
    }

    dapiCoreFreeComponent (component);
}

void dapi_component_set_events_enable (dapi_component* component, int enable)
{
    if (component != nullptr)
        component->eventsEnabled = enable != 0 ? 1 : 0;
}

std::uint32_t dapi_core_get_dapi_environment (const dapi_core* core)
{
    const dapi_core_callbacks& cb = core->callbacks;
    return cb.get_dapi_environment != nullptr ? cb.get_dapi_environment (cb.context) : DAPI_ENVIRONMENT_DEFAULT;
}

std::uint32_t dapi_component_get_dapi_environment (const dapi_component* component)
{
    return component != nullptr ? component->environment : DAPI_ENVIRONMENT_DEFAULT;
}

std::uint16_t dapi_component_get_id (const dapi_component* component)
{
    return component != nullptr ? component->id : 0;
}

void* dapi_component_get_context (const dapi_component* component)
{
    return component != nullptr ? component->context : nullptr;
}

const dante_domain_uuid* dapi_component_get_domain_uuid (const dapi_component* component)
{
    return component != nullptr ? &component->domain : nullptr;
}

std::uint32_t dapi_component_get_domain_access_policy (const dapi_component* component)
{
    return component != nullptr ? component->accessPolicy : 0;
}

dapi_ddp_component* dapi_component_get_ddp_component (const dapi_component* component)
{
    return component != nullptr ? component->endpoint : nullptr;
}

int dapi_component_is_domain_changing (const dapi_component* component)
{
    return component != nullptr ? (int) component->domainChanging : 0;
}

std::uint32_t dapi_component_get_ddm_connection_state (const dapi_component* component)
{
    return component != nullptr ? component->ddmConnectionState : DAPI_DDM_CONNECTION_UNKNOWN;
}

aud_error_t dapi_component_get_domain_address (const dapi_component* component, int remote, aud_sockaddr* out)
{
    if (component == nullptr || component->core == nullptr || component->core->callbacks.get_domain_address == nullptr)
        return AUD_ERR_NOTCONN;

    const dapi_core_callbacks& cb = component->core->callbacks;
    return cb.get_domain_address (cb.context, remote, out);
}

aud_error_t dapi_component_set_domain (dapi_component* component, const dante_domain_uuid* domain)
{
    if (component == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (domain == nullptr)
        component->flags |= dapiCoreFollowsActiveDomain;
    else
        component->flags &= (std::uint16_t) ~dapiCoreFollowsActiveDomain;

    return dapi_core_set_current_domain_for_component (component->core, component, domain);
}

std::uint32_t dapi_component_event_get_type (const dapi_component_event* event)
{
    return event != nullptr ? event->type : 0;
}

const dante_domain_uuid* dapi_component_event_get_active_domain_uuid (const dapi_component_event* event)
{
    return event != nullptr ? &event->uuid : nullptr;
}

std::uint32_t dapi_component_event_get_ddm_connection_state (const dapi_component_event* event)
{
    return event != nullptr ? event->ddm_connection_state : DAPI_DDM_CONNECTION_UNKNOWN;
}
