#include "dr_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

aud_logger* dr_device_logger (const dr_device* device)
{
    return device != nullptr && device->env != nullptr ? device->env->logger : nullptr;
}

const char* dr_device_log_name (const dr_device* device)
{
    const char* name = dr_device_get_name (device);
    return name != nullptr ? name : "";
}

namespace
{
    aud_logger* drDeviceLog (const dr_device* device)    { return dr_device_logger (device); }
    const char* drDeviceLogName (const dr_device* device) { return dr_device_log_name (device); }

    /** A response that may not be taken: its request fails with ADDRNOTAVAIL
        and the device goes to ERROR. */
    void drDeviceRefuse (dr_device* device, dr_request_id request, const char* log, const char* message)
    {
        aud_log (dr_device_logger (device), AUD_LOGLEVEL_ERROR, "%s", log);
        dr_device_begin_deferring (device);
        dr_devices_complete_request (device->devices, request, AUD_ERR_ADDRNOTAVAIL);
        dr_device_set_state (device, DR_DEVICE_STATE_ERROR, AUD_ERR_INVALIDDATA, message);
        dr_device_end_deferring (device);
    }

    bool drDeviceComponentHasItems (const dr_device* device, unsigned component)
    {
        switch (component)
        {
            case DR_DEVICE_COMPONENT_TXCHANNELS:
            case DR_DEVICE_COMPONENT_TXLABELS:
            case DR_DEVICE_COMPONENT_TXFLOWS:   return device->num_txchannels > 0;
            case DR_DEVICE_COMPONENT_RXCHANNELS:
            case DR_DEVICE_COMPONENT_RXFLOWS:   return device->num_rxchannels > 0;
            case DR_DEVICE_COMPONENT_PROPERTIES: return true;
            default:                            return false;
        }
    }

    /** A response from anywhere but one of the device's valid addresses is
        refused: the port and the address must both match. */
    bool drDeviceSourceMatches (const dr_device* device, const aud_sockaddr* source)
    {
        const dr_device_addresses* addresses = device->addresses;

        if (addresses == nullptr || source == nullptr)
            return false;

        for (std::uint32_t i = 0; i < addresses->count && i < 2; ++i)
        {
            const dr_device_address& entry = addresses->entries[i];

            if ((entry.flags & DR_ADDRESS_VALID) != 0 && entry.address.port == source->port
                && entry.address.address == source->address)
                return true;
        }

        return false;
    }

    /** A failing status that the conversion table maps to 0 still fails. */
    aud_error_t drDeviceStatusResult (std::uint16_t status)
    {
        const aud_error_t result = dgcp_status_to_aud_error (status);
        return result == AUD_SUCCESS && ! arcp_status_is_success (status) ? AUD_ERR_FAULT : result;
    }

    void drDeviceDispatchSuccess (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n)
    {
        switch (dgcp_opcode (m))
        {
            case ARCP_OP_NODE_QUERY:          dr_device_handle_node_response (device, request, m, n); break;
            case ARCP_OP_NAMES_QUERY:
            case ARCP_OP_NAMES_QUERY_EXT:     dr_device_handle_names_response (device, request, m, n); break;
            case ARCP_OP_PROPS_QUERY:         dr_device_handle_props_response (device, request, m, n); break;
            case ARCP_OP_PROPS_SET:           dr_device_handle_props_set_response (device, request, m, n); break;
            case ARCP_OP_PROP_AVAIL_QUERY:    dr_device_handle_prop_avail_response (device, request, m, n); break;
            case ARCP_OP_RX_PORT_RANGE_QUERY: dr_device_handle_port_range_response (device, request, m, n); break;
            case ARCP_OP_TX_CHANNEL_QUERY:    dr_device_handle_txchannels_response (device, request, m, n); break;
            case ARCP_OP_TX_LABEL_QUERY:      dr_device_handle_txlabels_response (device, request, m, n); break;
            case ARCP_OP_TX_LABEL_SET:        dr_device_handle_txlabel_set_response (device, request, m, n); break;
            case ARCP_OP_TX_VALUE_QUERY:      dr_device_handle_txvalues_response (device, request, m, n); break;
            case ARCP_OP_RX_CHANNEL_QUERY:    dr_device_handle_rxchannels_response (device, request, m, n); break;
            case ARCP_OP_TX_FLOW_QUERY:       dr_device_handle_txflows_response (device, request, m, n); break;
            case ARCP_OP_RX_FLOW_QUERY:       dr_device_handle_rxflows_response (device, request, m, n); break;

            case ARCP_OP_TX_ENABLE:
            case ARCP_OP_TX_DISABLE:
                dr_device_fire_changes (device, DR_DEVICE_CHANGE_TXCHANNELS);
                dr_devices_complete_request (device->devices, request, AUD_SUCCESS);
                break;

            default:
                dr_devices_complete_request (device->devices, request, AUD_SUCCESS);
                break;
        }
    }

    void drDeviceHandleResponse (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n)
    {
        dr_device_begin_deferring (device);
        const std::uint16_t status = dgcp_status (m);
        const std::uint16_t opcode = dgcp_opcode (m);

        if (arcp_status_is_success (status))
            drDeviceDispatchSuccess (device, request, m, n);
        else if (opcode == ARCP_OP_NODE_QUERY && (status == 0x000F || status == 0x0601)
                 && dgcp_received_end (m, n) <= DGCP_HEAD_SIZE)
            dr_device_handle_node_response (device, request, m, n);
        else if ((status & 0x0F00) != 0 || arcp_status_is_not_supported (status))
        {
            if (opcode == ARCP_OP_RX_PORT_RANGE_QUERY)
                dr_device_handle_port_range_response (device, request, m, n);
            else if (opcode == ARCP_OP_PROPS_QUERY)
                dr_device_handle_props_response (device, request, m, n);
            else if (opcode == ARCP_OP_NAMES_QUERY)
                dr_device_handle_names_response (device, request, m, n);
            else
                dr_devices_complete_request (device->devices, request, drDeviceStatusResult (status));
        }
        else
            dr_devices_complete_request (device->devices, request, drDeviceStatusResult (status));

        dr_device_end_deferring (device);
    }

    void drDeviceFreeAll (dr_device* device)
    {
        dr_device_free_capabilities (device);
        dr_device_addresses_delete (device->addresses);
        device->addresses = nullptr;
    }

    void drDeviceAddressPostProcess (std::uint32_t reason, aud_event_loop*, std::uint32_t, void* context);
}

//==============================================================================
aud_error_t dr_device_open_remote (dr_devices* devices, const char* name, dr_device** out)
{
    dr_device_open_config config {};
    config.name = name;
    return dr_device_open_with_config (devices, &config, out);
}

aud_error_t dr_device_open_with_config (dr_devices* devices, dr_device_open_config* config, dr_device** out)
{
    aud_log (devices != nullptr && devices->env != nullptr ? devices->env->logger : nullptr, AUD_LOGLEVEL_DEBUG,
             "%s: starting\n", "dr_device_open_with_config");

    if (devices == nullptr || config == nullptr || out == nullptr || config->num_interfaces > 2)
        return AUD_ERR_INVALIDPARAMETER;

    *out = nullptr;
    const dante_domain_uuid* uuid = dr_devices_get_domain_uuid (devices);

    if (uuid == nullptr || dante_domain_uuid_cmp (*uuid, DANTE_DOMAIN_UUID_NONE) == 0)
        return AUD_ERR_INVALIDSTATE;

    const bool adhoc = dante_domain_uuid_cmp (*uuid, DANTE_DOMAIN_UUID_ADHOC) == 0;
    const bool hasName = config->name != nullptr && config->name[0] != 0;
    std::uint32_t entries = 0;

    if (! adhoc)
    {
        if (config->num_interfaces != 0)
            return AUD_ERR_INVALIDPARAMETER;
    }
    else if (hasName && config->num_interfaces == 0)
    {
        config->num_interfaces = 1;
        config->flags = 0;
        entries = 1;
    }
    else if (! hasName && ((config->flags & DR_DEVICE_OPEN_ADDRESSES) == 0 || config->num_interfaces == 0))
        return AUD_ERR_INVALIDPARAMETER;
    else
        entries = config->num_interfaces;

    auto* device = static_cast<dr_device*> (std::calloc (1, sizeof (dr_device)));

    if (device == nullptr)
        return AUD_ERR_NOMEMORY;

    if (dr_device_addresses_new (device, entries, &device->addresses) != AUD_SUCCESS)
    {
        std::free (device);
        return AUD_ERR_NOMEMORY;
    }

    device->devices = devices;
    device->env = devices->env;
    device->arcp_version = ARCP_VERSION_MAX;
    dante_advertised_name_copy (device->requested_name, config->name);
    dr_devices_on_device_created (devices, device);

    aud_error_t result = AUD_SUCCESS;

    if (adhoc && (config->flags & DR_DEVICE_OPEN_ADDRESSES) != 0)
    {
        std::uint32_t set = 0;

        for (std::uint32_t i = 0; i < entries; ++i)
        {
            if (config->addresses[i].address == 0)
                continue;

            dr_device_address& entry = device->addresses->entries[i];
            const std::uint16_t port = config->addresses[i].port != 0 ? config->addresses[i].port
                                                                      : (std::uint16_t) DR_DEVICE_DEFAULT_PORT;
            aud_sockaddr_init_inet (&entry.address, config->addresses[i].address, port);
            entry.flags = DR_ADDRESS_VALID;
            ++set;
        }

        result = set == 0 ? AUD_ERR_NOTFOUND : AUD_SUCCESS;
        device->state = DR_DEVICE_STATE_RESOLVED;
    }
    else if (adhoc && (config->flags & DR_DEVICE_OPEN_INTERFACES) != 0)
    {
        std::uint32_t started = 0;

        for (std::uint32_t i = 0; i < entries && result == AUD_SUCCESS; ++i)
        {
            if ((config->interfaces[i].flags & DR_DEVICE_OPEN_INTERFACE_IN_USE) == 0 || config->interfaces[i].index == 0)
                continue;

            result = dr_device_addresses_resolve_address_at_index (device->addresses, i, config->interfaces[i].index);
            started += result == AUD_SUCCESS ? 1u : 0u;
        }

        if (result == AUD_SUCCESS && started == 0)
            result = AUD_ERR_NOTFOUND;

        device->state = DR_DEVICE_STATE_RESOLVING;
    }
    else if (adhoc)
    {
        result = dr_device_addresses_resolve_address_at_index (device->addresses, 0, 0) == AUD_SUCCESS
                     ? AUD_SUCCESS : AUD_ERR_NOTFOUND;
        device->state = DR_DEVICE_STATE_RESOLVING;
    }
    else
    {
        device->state = DR_DEVICE_STATE_RESOLVING;

        if (dr_devices_get_ddm_is_connected (devices))
            result = dr_device_create_lookup (device);
    }

    if (result != AUD_SUCCESS)
    {
        dr_devices_on_device_deleting (devices, device);
        dr_device_cancel_lookup (device);
        drDeviceFreeAll (device);
        std::free (device);
        return result;
    }

    *out = device;
    aud_log (drDeviceLog (device), AUD_LOGLEVEL_DEBUG, "%s: finished\n", "dr_device_open_with_config");
    return AUD_SUCCESS;
}

void dr_device_close (dr_device* device)
{
    if (device == nullptr || device->list != 1)
        return;

    aud_log (drDeviceLog (device), AUD_LOGLEVEL_DEBUG, "%s: starting, device '%s'\n", "dr_device_close",
             drDeviceLogName (device));
    device->changed = nullptr;

    if (device->address_postproc != 0)
    {
        aud_event_loop_postproc_remove (dr_devices_events (device->devices), device->address_postproc,
                                        drDeviceAddressPostProcess, device);
        device->address_postproc = 0;
    }

    dr_device_cancel_lookup (device);
    dr_devices_on_device_closed (device->devices, device);
}

aud_error_t dr_device_close_rename (dr_device* device, const char* name)
{
    if (device == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const aud_error_t result = dr_device_set_name (device, nullptr, nullptr, name);

    if (result != AUD_SUCCESS)
    {
        dr_device_set_state (device, DR_DEVICE_STATE_ERROR, result, "CloseRename: Error setting name");
        return result;
    }

    dr_device_close (device);
    return AUD_SUCCESS;
}

void dr_device_delete (dr_device* device)
{
    if (device == nullptr)
        return;

    aud_log (drDeviceLog (device), AUD_LOGLEVEL_DEBUG, "%s: starting, device '%s'\n", "dr_device_delete",
             drDeviceLogName (device));
    aud_logger* logger = drDeviceLog (device);
    drDeviceFreeAll (device);
    std::free (device);
    aud_log (logger, AUD_LOGLEVEL_DEBUG, "%s: finished\n", "dr_device_delete");
}

//==============================================================================
void dr_device_set_state (dr_device* device, std::uint32_t state, aud_error_t result, const char* message)
{
    if (device->state == state)
        return;

    aud_log (drDeviceLog (device), AUD_LOGLEVEL_DEBUG, "%s(%s): Setting state to %s (was %s)\n", "dr_device_set_state",
             drDeviceLogName (device), dr_device_state_to_string (state), dr_device_state_to_string (device->state));
    device->state = state;
    device->error_result = result;
    std::snprintf (device->error_message, sizeof (device->error_message), "%s", message != nullptr ? message : "");
    dr_device_fire_changes (device, DR_DEVICE_CHANGE_STATE);
}

void dr_device_fire_changes (dr_device* device, std::uint32_t changes)
{
    if (device == nullptr || changes == 0)
        return;

    if (device->deferring != 0)
        device->pending |= changes;
    else if (device->changed != nullptr)
        device->changed (device, changes);
}

void dr_device_begin_deferring (dr_device* device)
{
    if (device->deferring++ == 0)
        device->pending = 0;
}

void dr_device_end_deferring (dr_device* device)
{
    if (device->deferring == 0 || --device->deferring != 0)
        return;

    const std::uint32_t pending = device->pending;
    device->pending = 0;

    if (pending != 0 && device->changed != nullptr)
        device->changed (device, pending);
}

void dr_device_set_changed_callback (dr_device* device, dr_device_changed_fn callback)
{
    if (device != nullptr)
        device->changed = callback;
}

std::uint32_t dr_device_get_state (const dr_device* device)
{
    return device != nullptr ? device->state : DR_DEVICE_STATE_ERROR;
}

const char* dr_device_state_to_string (std::uint32_t state)
{
    switch (state)
    {
        case DR_DEVICE_STATE_ERROR:     return "ERROR";
        case DR_DEVICE_STATE_RESOLVING: return "RESOLVING";
        case DR_DEVICE_STATE_RESOLVED:  return "RESOLVED";
        case DR_DEVICE_STATE_QUERYING:  return "QUERYING";
        case DR_DEVICE_STATE_ACTIVE:    return "ACTIVE";
        default:                        return "UNKNOWN";
    }
}

const char* dr_device_get_name (const dr_device* device)
{
    if (device == nullptr)
        return nullptr;

    if (device->advertised_name[0] != 0)
        return device->advertised_name;

    if (device->name[0] != 0)
        return device->name;

    return device->requested_name[0] != 0 ? device->requested_name : nullptr;
}

const char* dr_device_get_default_name (const dr_device* device)    { return device != nullptr ? device->default_name : nullptr; }
const char* dr_device_get_requested_name (const dr_device* device)  { return device != nullptr ? device->requested_name : nullptr; }

const char* dr_device_get_error_state_action (const dr_device* device)
{
    return device != nullptr && device->error_message[0] != 0 ? device->error_message : nullptr;
}

aud_error_t dr_device_get_error_state_error (const dr_device* device)   { return device != nullptr ? device->error_result : AUD_ERR_INVALIDPARAMETER; }
std::uint32_t dr_device_get_status_flags (const dr_device* device)      { return device != nullptr ? device->status_flags : 0; }
std::uint16_t dr_device_get_arcp_version (const dr_device* device)      { return device != nullptr ? device->arcp_version : 0; }
dr_devices* dr_device_get_devices (const dr_device* device)             { return device != nullptr ? device->devices : nullptr; }
aud_env* dr_device_get_env (const dr_device* device)                    { return device != nullptr ? device->env : nullptr; }

std::uint16_t dr_device_get_request_version (const dr_device* device)
{
    return std::min<std::uint16_t> (device->arcp_version, ARCP_VERSION_MAX);
}

bool dr_device_get_address (const dr_device* device, aud_sockaddr* out)
{
    if (device == nullptr || device->addresses == nullptr)
        return false;

    for (std::uint32_t i = 0; i < device->addresses->count && i < 2; ++i)
    {
        if ((device->addresses->entries[i].flags & DR_ADDRESS_VALID) != 0)
        {
            if (out != nullptr)
                *out = device->addresses->entries[i].address;

            return true;
        }
    }

    return false;
}

//==============================================================================
void dr_device_mark_component_stale_inner (dr_device* device, unsigned component, bool cascade, bool changed)
{
    if (component >= DR_DEVICE_COMPONENT_COUNT || ! drDeviceComponentHasItems (device, component))
        return;

    if (device->stale[component] == 0)
    {
        device->stale[component] = 1;
        changed = true;
    }

    if (cascade && device->state == DR_DEVICE_STATE_ACTIVE)
    {
        if (component == DR_DEVICE_COMPONENT_TXCHANNELS && device->txchannels != nullptr)
            for (std::uint16_t i = 0; i < device->num_txchannels; ++i)
                changed = dr_txchannel_mark_stale_inner (device->txchannels[i], false) || changed;

        if (component == DR_DEVICE_COMPONENT_RXCHANNELS && device->rxchannels != nullptr)
            for (std::uint16_t i = 0; i < device->num_rxchannels; ++i)
                changed = dr_rxchannel_mark_stale_inner (device->rxchannels[i], false) || changed;

        if (component == DR_DEVICE_COMPONENT_TXLABELS)
            changed = dr_txlabels_mark_stale_inner (device) || changed;
    }

    if (changed)
        dr_device_fire_changes (device, DR_DEVICE_CHANGE_STALE);
}

void dr_device_mark_component_stale (dr_device* device, unsigned component)
{
    if (device != nullptr)
        dr_device_mark_component_stale_inner (device, component, true, false);
}

bool dr_device_is_component_stale (const dr_device* device, unsigned component)
{
    return device != nullptr && component < DR_DEVICE_COMPONENT_COUNT && device->stale[component] != 0;
}

void dr_device_clear_component_stale (dr_device* device, unsigned component)
{
    if (device->stale[component] != 0)
    {
        device->stale[component] = 0;
        dr_device_fire_changes (device, DR_DEVICE_CHANGE_STALE);
    }
}

aud_error_t dr_device_update_component (dr_device* device, dr_device_response_fn callback, dr_request_id* out,
                                        unsigned component)
{
    if (device == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (out != nullptr)
        *out = nullptr;

    if (device->state != DR_DEVICE_STATE_ACTIVE)
        return AUD_ERR_INVALIDSTATE;

    switch (component)
    {
        case DR_DEVICE_COMPONENT_TXCHANNELS: return dr_device_update_txchannels (device, callback, out);
        case DR_DEVICE_COMPONENT_RXCHANNELS: return dr_device_update_rxchannels (device, callback, out);
        case DR_DEVICE_COMPONENT_TXLABELS:   return dr_device_update_txlabels (device, callback, out);
        case DR_DEVICE_COMPONENT_TXFLOWS:    return dr_device_update_txflows (device, callback, out);
        case DR_DEVICE_COMPONENT_RXFLOWS:    return dr_device_update_rxflows (device, callback, out);
        case DR_DEVICE_COMPONENT_PROPERTIES: return dr_device_update_properties (device, callback, out);
        default:                             return AUD_ERR_INVALIDPARAMETER;
    }
}

//==============================================================================
void dr_device_init_packet (dr_device* device, dgcp_packet* packet, std::uint16_t opcode)
{
    arcp_msg_head_init_vers (packet->message, dr_device_get_request_version (device), 0, opcode);
}

aud_error_t dr_device_send_message_to_device (dr_device* device, dr_request_id request, dgcp_packet* packet)
{
    if (device->via_ddm != 0)
        return dr_devices_send_message_via_ddm (device->devices, request, packet, device->routing_address);

    return dr_devices_send_message (device->devices, request, packet, device->addresses);
}

aud_error_t dr_device_send_simple (dr_device* device, dr_request_id request, std::uint16_t opcode)
{
    dgcp_packet* packet = dr_devices_get_request_packet (device->devices, request);

    if (packet == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    dr_device_init_packet (device, packet, opcode);
    return dr_device_send_message_to_device (device, request, packet);
}

aud_error_t dr_device_send_range (dr_device* device, dr_request_id request, std::uint16_t opcode, std::uint16_t start,
                                  std::uint16_t end)
{
    dgcp_packet* packet = dr_devices_get_request_packet (device->devices, request);

    if (packet == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    dr_device_init_packet (device, packet, opcode);
    arcp_query_range_init (packet);

    if (arcp_query_range_add_range (packet, start, end) == 0)
        return AUD_ERR_INVALIDPARAMETER;

    return dr_device_send_message_to_device (device, request, packet);
}

aud_error_t dr_device_ping (dr_device* device, dr_device_response_fn callback, dr_request_id* out)
{
    if (device == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    aud_log (drDeviceLog (device), AUD_LOGLEVEL_DEBUG, "%s: pinging device '%s'\n", "dr_device_ping",
             drDeviceLogName (device));
    return dr_device_request (device, callback, out, ARCP_OP_PING, 0, dr_device_no_body);
}

aud_error_t dr_device_set_name (dr_device* device, dr_device_response_fn callback, dr_request_id* out, const char* name)
{
    if (device == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (name != nullptr && name[0] != 0 && ! dante_name_is_valid_device_name (name))
        return AUD_ERR_INVALIDDATA;

    aud_log (drDeviceLog (device), AUD_LOGLEVEL_DEBUG, "%s: renaming device '%s' to '%s'\n", "dr_device_set_name",
             drDeviceLogName (device), name != nullptr ? name : "");

    dr_request_id request = nullptr;
    dgcp_packet local {};
    dgcp_packet* packet = &local;

    if (out != nullptr)
    {
        const aud_error_t result = dr_devices_allocate_request (device->devices, device, callback, &request);

        if (result != AUD_SUCCESS)
            return result;

        packet = dr_devices_get_request_packet (device->devices, request);
    }

    dr_device_init_packet (device, packet, ARCP_OP_NODE_RENAME);
    arcp_node_relabel_req_init (packet, name != nullptr ? name : "");
    const aud_error_t result = dr_device_send_message_to_device (device, request, packet);

    if (result != AUD_SUCCESS)
    {
        if (request != nullptr)
            dr_devices_cancel_request (device->devices, request);

        return result;
    }

    if (out != nullptr)
        *out = request;

    return AUD_SUCCESS;
}

//==============================================================================
void dr_device_handle_socket_response (dr_device* device, dr_request_id request, const aud_sockaddr* source,
                                       const std::uint8_t* message, std::size_t length)
{
    if (device->via_ddm != 0 || ! drDeviceSourceMatches (device, source))
    {
        drDeviceRefuse (device, request,
                        "dr_device_handle_socket_response: Message source port does not match any known addresses!\n",
                        "Invalid source port in recved message");
        return;
    }

    drDeviceHandleResponse (device, request, message, length);
}

void dr_device_handle_domain_response (dr_device* device, dr_request_id request, const std::uint8_t* message,
                                       std::size_t length)
{
    if (device->via_ddm == 0)
    {
        drDeviceRefuse (device, request, "dr_device_handle_domain_response: Message not requested via DDM!\n",
                        "Device domain address not set");
        return;
    }

    drDeviceHandleResponse (device, request, message, length);
}

//==============================================================================
void dr_device_socket_address_changed (dr_device* device);

namespace
{
    void drDeviceAddressPostProcess (std::uint32_t reason, aud_event_loop*, std::uint32_t, void* context)
    {
        auto* device = static_cast<dr_device*> (context);
        device->address_postproc = 0;

        if (reason != AUD_CALLBACK_REASON_NORMAL)
            return;

        dr_device_begin_deferring (device);
        device->pending |= DR_DEVICE_CHANGE_ADDRESSES;

        if (device->state == DR_DEVICE_STATE_RESOLVING && dr_device_get_address (device, nullptr))
            dr_device_set_state (device, DR_DEVICE_STATE_RESOLVED, AUD_SUCCESS, nullptr);

        dr_device_end_deferring (device);
    }
}

void dr_device_socket_address_changed (dr_device* device)
{
    if (device->address_postproc == 0)
        aud_event_loop_postproc_add (dr_devices_events (device->devices), &device->address_postproc,
                                     drDeviceAddressPostProcess, device);
}
