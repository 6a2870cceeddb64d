#include "dr_internal.h"

#include <dante/kit/aud/aud_socket.h>
#include <dante/kit/dapi/dapi.h>
#include <dante/kit/dapi/dapi_core.h>
#include <dante/kit/dapi/dapi_ddp.h>
#include <dante/kit/dapi/dapi_domain_lookup.h>
#include <dante/kit/dapi/ddp_domain.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

struct routing_domain
{
    dr_devices* devices;
    aud_env* env;
    std::uint16_t ddp_request_id;
    std::uint16_t max_packet_size;
    dapi_domain_lookup* lookup;
};

namespace
{
    const char* const drDevicesResultTexts[] = {
        "invalid handle", "no more handles", "capabilities changed",
        "label error: the name is the canonical name of this channel",
        "label error: the name is the canonical name of another channel",
        "label error: the label exists on another channel",
        "label error: the label doesn't exist"
    };

    const char* drDevicesResultText (aud_error_t code)
    {
        switch (code)
        {
            case DR_ERR_INVALID_HANDLE:             return drDevicesResultTexts[0];
            case DR_ERR_NO_MORE_HANDLES:            return drDevicesResultTexts[1];
            case DR_ERR_CAPABILITIES_CHANGED:       return drDevicesResultTexts[2];
            case DR_ERR_LABEL_IS_CANONICAL:         return drDevicesResultTexts[3];
            case DR_ERR_LABEL_IS_OTHER_CANONICAL:   return drDevicesResultTexts[4];
            case DR_ERR_LABEL_ON_OTHER_CHANNEL:     return drDevicesResultTexts[5];
            case DR_ERR_LABEL_NOT_FOUND:            return drDevicesResultTexts[6];
            default:                                return nullptr;
        }
    }

    aud_logger* drDevicesLog (const dr_devices* devices)
    {
        return devices != nullptr && devices->env != nullptr ? devices->env->logger : nullptr;
    }

    bool drDevicesIsSlot (const dr_devices* devices, const dr_request* request)
    {
        return request != nullptr && devices->requests != nullptr && request >= devices->requests
               && request < devices->requests + devices->request_size;
    }

    /** A request handed in by a caller must be one of this table's slots. */
    bool drDevicesCheckRequest (const dr_devices* devices, const dr_request* request)
    {
        if (devices != nullptr && drDevicesIsSlot (devices, request))
            return true;

        aud_log (drDevicesLog (devices), AUD_LOGLEVEL_ERROR, "%s: Unknown request id %p", "dr_devices_request",
                 (const void*) request);
        return false;
    }

    void drDevicesRelease (dr_devices* devices, dr_request* request)
    {
        if (request->in_use == 0)
            return;

        --devices->outstanding;
        request->in_use = 0;
        request->code = 0;
    }

    void drDevicesUnlink (dr_device*& head, dr_device*& tail, dr_device* device)
    {
        if (device->prev != nullptr)
            device->prev->next = device->next;
        else
            head = device->next;

        if (device->next != nullptr)
            device->next->prev = device->prev;
        else
            tail = device->prev;

        device->next = device->prev = nullptr;
    }

    void drDevicesReleaseDeviceRequests (dr_devices* devices, dr_device* device)
    {
        for (std::uint32_t i = 0; i < devices->request_size; ++i)
            if (devices->requests[i].in_use != 0 && devices->requests[i].device == device)
                drDevicesRelease (devices, &devices->requests[i]);
    }

    void drDevicesRemoveFromOpen (dr_devices* devices, dr_device* device)
    {
        if (device->list != 1)
            return;

        drDevicesUnlink (devices->open_head, devices->open_tail, device);
        --devices->num_open;
        device->list = 0;
    }

    void drDevicesDeleteClosed (std::uint32_t, aud_event_loop*, std::uint32_t, void* context)
    {
        auto* devices = static_cast<dr_devices*> (context);
        devices->postproc_id = 0;

        while (devices->closed_head != nullptr)
        {
            dr_device* device = devices->closed_head;
            devices->closed_head = device->next;
            device->next = device->prev = nullptr;
            device->list = 0;
            dr_device_delete (device);
        }
    }

    dr_request* drDevicesMatch (dr_devices* devices, const std::uint8_t* message, std::size_t length)
    {
        if (dgcp_received_end (message, length) == 0)
        {
            aud_log (drDevicesLog (devices), AUD_LOGLEVEL_DEBUG, "%s: runt message (%u bytes)", "dr_devices_get_request",
                     (unsigned) length);
            return nullptr;
        }

        const std::uint16_t seqnum = dgcp_seqnum (message);

        if (dgcp_status (message) == 0)
        {
            aud_log (drDevicesLog (devices), AUD_LOGLEVEL_DEBUG, "%s: Unexpected request seqnum=0x%04x opcode=0x%04x",
                     "dr_devices_get_request", seqnum, dgcp_opcode (message));
            return nullptr;
        }

        for (std::uint32_t i = 0; i < devices->request_size; ++i)
            if (devices->requests[i].in_use != 0 && devices->requests[i].seqnum == seqnum)
                return &devices->requests[i];

        aud_log (drDevicesLog (devices), AUD_LOGLEVEL_DEBUG, "%s: Unhandled response seqnum=0x%04x opcode=0x%04x",
                 "dr_devices_get_request", seqnum, dgcp_opcode (message));
        return nullptr;
    }

    void drDevicesSocketFired (std::uint32_t reason, int socket, std::uint32_t, void* context)
    {
        auto* devices = static_cast<dr_devices*> (context);

        if (reason != AUD_CALLBACK_REASON_NORMAL)
            return;

        size_t size = sizeof (devices->rx_buffer);
        const aud_error_t result = aud_socket_recvfrom (socket, devices->rx_buffer, &size, &devices->rx_source);

        if (result == AUD_ERR_INTERRUPTED || result == AUD_ERR_TIMEDOUT)
            return;

        if (result != AUD_SUCCESS)
        {
            aud_log (drDevicesLog (devices), AUD_LOGLEVEL_ERROR, "%s: Error reading socket %d: %s",
                     "dr_devices_read_dapi_socket", socket, aud_error_message (result, devices->error_text));
            return;
        }

        aud_log (drDevicesLog (devices), AUD_LOGLEVEL_DEBUG, "%s: Got a message (%u bytes)",
                 "dr_devices_process_socket_message", (unsigned) size);
        dr_request* request = drDevicesMatch (devices, devices->rx_buffer, size);

        if (request != nullptr)
        {
            dr_device_handle_socket_response (request->device, request, &devices->rx_source, devices->rx_buffer, size);
            aud_log (drDevicesLog (devices), AUD_LOGLEVEL_DEBUG, "%s: finished", "dr_devices_process_socket_message");
        }
    }

    aud_error_t drDevicesDomainStatusToError (std::uint16_t status)
    {
        switch (status)
        {
            case 2: case 3: return AUD_ERR_INVALIDPARAMETER;
            case 4:         return AUD_ERR_SYSTEM;
            case 5:         return AUD_ERR_INVALIDDATA;
            case 6:         return AUD_ERR_POLICY;
            default:        return AUD_ERR_SYSTEM;
        }
    }

    void drDevicesProcessDomainMessage (dr_devices* devices, const ddp_message_reader* message)
    {
        std::uint16_t status = 0, requestId = 0, length = 0;
        const std::uint8_t* arcp = nullptr;

        if (ddp_domain_read_arcp_response (message, &status, &requestId, &arcp, &length) != AUD_SUCCESS)
            return;

        if (status != 0)
        {
            aud_log (drDevicesLog (devices), AUD_LOGLEVEL_DEBUG, "%s: Got a transport layer error from DDM (%u)",
                     "dr_devices_process_domain_error", (unsigned) status);

            for (std::uint32_t i = 0; i < devices->request_size; ++i)
            {
                dr_request* request = &devices->requests[i];

                if (request->in_use != 0 && request->ddp_request_id == requestId)
                {
                    dr_devices_complete_request (devices, request, drDevicesDomainStatusToError (status));
                    return;
                }
            }

            aud_log (drDevicesLog (devices), AUD_LOGLEVEL_ERROR, "%s: Unknown DDP request id %d",
                     "dr_devices_process_domain_error", (int) requestId);
            return;
        }

        if (arcp == nullptr || length == 0)
            return;

        aud_log (drDevicesLog (devices), AUD_LOGLEVEL_DEBUG, "%s: Got a message from DDM (%u bytes)",
                 "dr_devices_process_domain_message", (unsigned) length);
        dr_request* request = drDevicesMatch (devices, arcp, length);

        if (request != nullptr)
        {
            dr_device_handle_domain_response (request->device, request, arcp, length);
            aud_log (drDevicesLog (devices), AUD_LOGLEVEL_DEBUG, "%s: finished", "dr_devices_process_domain_message");
        }
    }

    void drDevicesOnRecvMsg (const dapi_ddp_recv_msg* received, void* context)
    {
        auto* devices = static_cast<dr_devices*> (context);
        const ddp_message_reader* message = dapi_ddp_component__on_recv_msg_get_message (received);

        if (devices == nullptr || message == nullptr || devices->domain == nullptr)
            return;

        if (message->opcode >= 0x2009 && message->opcode <= 0x200B)
            dapi_domain_lookup_process_message (devices->domain->lookup, received);
        else if (message->opcode == 0x2004)
            drDevicesProcessDomainMessage (devices, message);
    }

    void drDevicesOnEvent (dapi_component* component, const dapi_component_event* event)
    {
        auto* devices = static_cast<dr_devices*> (dapi_component_get_context (component));

        if (devices == nullptr)
            return;

        const std::uint32_t type = dapi_component_event_get_type (event);

        if (type == DAPI_COMPONENT_EVENT_DOMAIN_CHANGING)
        {
            for (dr_device* d = devices->open_head; d != nullptr; d = d->next)
                dr_device_set_state (d, DR_DEVICE_STATE_ERROR, AUD_ERR_POLICY, "Device closed due to domain change");

            return;
        }

        if (type != DAPI_COMPONENT_EVENT_DDM_CONNECTION_CHANGED)
            return;

        const dante_domain_uuid* uuid = dr_devices_get_domain_uuid (devices);

        if (uuid == nullptr || dante_domain_uuid_cmp (*uuid, DANTE_DOMAIN_UUID_NONE) == 0
            || dante_domain_uuid_cmp (*uuid, DANTE_DOMAIN_UUID_ADHOC) == 0)
            return;

        const bool connected = dapi_component_event_get_ddm_connection_state (event) == DAPI_DDM_CONNECTION_CONNECTED;

        for (dr_device* d = devices->open_head; d != nullptr; d = d->next)
        {
            if (d->state != DR_DEVICE_STATE_RESOLVING)
                continue;

            if (connected && d->lookup_id == 0)
            {
                const aud_error_t result = dr_device_create_lookup (d);

                if (result != AUD_SUCCESS)
                    dr_device_set_state (d, DR_DEVICE_STATE_ERROR, result, "Creating lookup after connection to DDM");
            }
            else if (! connected && d->lookup_id != 0)
                dr_device_cancel_lookup (d);
        }
    }

    aud_error_t drDevicesCreate (aud_env* env, dapi_core* core, dr_devices** out)
    {
        auto* devices = static_cast<dr_devices*> (std::calloc (1, sizeof (dr_devices)));

        if (devices == nullptr)
            return AUD_ERR_NOMEMORY;

        devices->env = env;
        devices->loop = env->eventLoop;
        devices->socket = -1;
        aud_error_t result = AUD_SUCCESS;

        devices->component = dapi_component_new (core, devices, drDevicesOnEvent, drDevicesOnRecvMsg);

        if (devices->component == nullptr)
            result = AUD_ERR_NOMEMORY;

        if (result == AUD_SUCCESS)
        {
            auto* domain = static_cast<routing_domain*> (std::calloc (1, sizeof (routing_domain)));
            result = domain != nullptr ? dapi_domain_lookup_new (env, devices->component, &domain->lookup)
                                       : AUD_ERR_NOMEMORY;

            if (domain != nullptr && result != AUD_SUCCESS)
                std::free (domain);
            else if (domain != nullptr)
            {
                domain->devices = devices;
                domain->env = env;
                domain->max_packet_size = DR_MAX_PACKET_SIZE_DOMAIN;
                devices->domain = domain;
            }
        }

        if (result == AUD_SUCCESS)
        {
            if (aud_interface_get_loopback (&devices->loopback) != AUD_SUCCESS)
                aud_log (env->logger, AUD_LOGLEVEL_WARNING, "%s: Error getting localhost interface index: %d\n",
                         "dr_devices_new", -1);
            else
            {
                devices->has_loopback = true;
                aud_log (env->logger, AUD_LOGLEVEL_DEBUG, "%s: Found localhost interface with index %d\n",
                         "dr_devices_new", (int) devices->loopback.index);
            }

            devices->handles = dr_handles_new (1);
            devices->requests = static_cast<dr_request*> (std::calloc (DR_REQUEST_LIMIT_DEFAULT, sizeof (dr_request)));
            devices->request_size = DR_REQUEST_LIMIT_DEFAULT;

            if (devices->handles == nullptr || devices->requests == nullptr)
                result = AUD_ERR_NOMEMORY;
        }

        if (result == AUD_SUCCESS)
            result = dr_devices_enable_protocol (devices, DR_PROTOCOL_UDP);

        if (result != AUD_SUCCESS)
        {
            dr_devices_delete (devices);
            return result;
        }

        dapi_component_set_events_enable (devices->component, 1);
        aud_log (env->logger, AUD_LOGLEVEL_DEBUG, "%s: opened arcp comms socket %d\n", "dr_devices_new", devices->socket);
        *out = devices;
        return AUD_SUCCESS;
    }
}

//==============================================================================
aud_error_t dr_devices_new_dapi (dapi* api, dr_devices** out)
{
    if (api == nullptr || out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    *out = nullptr;
    aud_env* env = dapi_get_env (api);
    dapi_core* core = env != nullptr ? aud_env_get_dapi_core (env) : nullptr;

    if (env == nullptr || core == nullptr || core->callbacks.get_dapi_environment == nullptr)
        return AUD_ERR_INVALIDDATA;

    const std::uint32_t code = core->callbacks.get_dapi_environment (core->callbacks.context);

    if (code != 1 && code != 2)
        return AUD_ERR_INVALIDDATA;

    return drDevicesCreate (env, core, out);
}

aud_error_t dr_devices_delete (dr_devices* devices)
{
    if (devices == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (devices->open_head != nullptr)
        return AUD_ERR_INVALIDSTATE;

    if (devices->postproc_id != 0)
    {
        aud_event_loop_postproc_remove (devices->loop, devices->postproc_id, drDevicesDeleteClosed, devices);
        devices->postproc_id = 0;
    }

    // Devices closed but not yet collected go now.
    drDevicesDeleteClosed (AUD_CALLBACK_REASON_NORMAL, devices->loop, 0, devices);

    std::free (devices->requests);

    if (devices->socket >= 0)
    {
        aud_log (drDevicesLog (devices), AUD_LOGLEVEL_DEBUG, "%s: closing arcp comms socket %d\n", "dr_devices_delete",
                 devices->socket);
        dr_devices_update_socket (devices, devices->socket, nullptr, nullptr);
        aud_socket_close (&devices->socket);
    }

    dr_handles_delete (devices->handles);

    if (devices->domain != nullptr)
    {
        dapi_domain_lookup_delete (devices->domain->lookup);
        std::free (devices->domain);
    }

    dapi_component_delete (devices->component);
    std::free (devices);
    return AUD_SUCCESS;
}

aud_error_t dr_devices_set_request_limit (dr_devices* devices, std::uint32_t limit)
{
    if (devices == nullptr || limit == 0)
        return AUD_ERR_INVALIDPARAMETER;

    if (devices->outstanding != 0)
        return AUD_ERR_INVALIDSTATE;

    auto* table = static_cast<dr_request*> (std::calloc (limit, sizeof (dr_request)));

    if (table == nullptr)
        return AUD_ERR_NOMEMORY;

    std::free (devices->requests);
    devices->requests = table;
    devices->request_size = limit;
    devices->search = 0;
    return AUD_SUCCESS;
}

aud_error_t dr_devices_enable_protocol (dr_devices* devices, std::uint32_t protocol)
{
    if (devices == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (protocol != DR_PROTOCOL_UDP)
    {
        if (protocol != DR_PROTOCOL_LOCAL)
            aud_log (drDevicesLog (devices), AUD_LOGLEVEL_ERROR, "%s: unsupported protocol %d\n",
                     "dr_devices_enable_protocol", (int) protocol);

        // A local-domain routing socket is never enabled in this program.
        return AUD_ERR_INVALIDPARAMETER;
    }

    if (devices->socket >= 0)
        return AUD_SUCCESS;

    aud_log (drDevicesLog (devices), AUD_LOGLEVEL_DEBUG, "%s: creating INET socket\n", "dr_devices_enable_protocol");
    aud_error_t result = aud_socket_init_datagram (&devices->socket, AUD_AF_INET);

    if (result == AUD_SUCCESS)
        result = aud_socket_set_blocking (devices->socket, false);

    if (result == AUD_SUCCESS)
        result = dr_devices_update_socket (devices, devices->socket, drDevicesSocketFired, devices);

    if (result != AUD_SUCCESS)
        aud_socket_close (&devices->socket);

    return result;
}

//==============================================================================
aud_error_t dr_devices_allocate_request (dr_devices* devices, dr_device* device, dr_device_response_fn callback,
                                         dr_request_id* out)
{
    if (devices == nullptr || out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (devices->outstanding >= devices->request_size)
        return AUD_ERR_NOBUFS;

    for (std::uint32_t n = 0; n < devices->request_size; ++n)
    {
        const std::uint32_t i = (devices->search + n) % devices->request_size;
        dr_request* request = &devices->requests[i];

        if (request->in_use != 0)
            continue;

        ++devices->outstanding;
        devices->search = (i + 1) % devices->request_size;
        request->in_use = 1;
        request->device = device;
        request->callback = callback;
        *out = request;
        return AUD_SUCCESS;
    }

    return AUD_ERR_NOBUFS;
}

dgcp_packet* dr_devices_get_request_packet (dr_devices* devices, dr_request_id request)
{
    if (! drDevicesCheckRequest (devices, request))
        return nullptr;

    const dante_domain_uuid* uuid = dr_devices_get_domain_uuid (devices);
    const bool none = uuid == nullptr || dante_domain_uuid_cmp (*uuid, DANTE_DOMAIN_UUID_NONE) == 0;
    request->packet.capacity = none ? devices->domain->max_packet_size : 0;
    return &request->packet;
}

aud_error_t dr_devices_set_request_code (dr_devices* devices, dr_request_id request, std::uint32_t code)
{
    if (! drDevicesCheckRequest (devices, request))
        return AUD_ERR_INVALIDPARAMETER;

    request->code = code;
    return AUD_SUCCESS;
}

aud_error_t dr_devices_get_request_code (dr_devices* devices, dr_request_id request, std::uint32_t* code)
{
    if (! drDevicesCheckRequest (devices, request) || code == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    *code = request->code;
    return AUD_SUCCESS;
}

aud_error_t dr_devices_complete_request (dr_devices* devices, dr_request_id request, aud_error_t result)
{
    if (! drDevicesCheckRequest (devices, request))
        return AUD_ERR_INVALIDPARAMETER;

    const bool wasInUse = request->in_use != 0;
    dr_device* device = request->device;
    const dr_device_response_fn callback = request->callback;
    drDevicesRelease (devices, request);

    if (wasInUse && callback != nullptr)
        callback (device, request, result);

    return AUD_SUCCESS;
}

aud_error_t dr_devices_cancel_request (dr_devices* devices, dr_request_id request)
{
    if (! drDevicesCheckRequest (devices, request))
        return AUD_ERR_INVALIDPARAMETER;

    drDevicesRelease (devices, request);
    return AUD_SUCCESS;
}

aud_error_t dr_devices_send_message (dr_devices* devices, dr_request_id request, dgcp_packet* packet,
                                     dr_device_addresses* addresses)
{
    if (devices == nullptr || packet == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const std::uint16_t seqnum = devices->seqnum++;
    dgcp_set_seqnum (packet->message, seqnum);

    if (request != nullptr)
        request->seqnum = seqnum;

    if (addresses == nullptr || addresses->count == 0)
        return AUD_ERR_INVALIDSTATE;

    aud_error_t first = AUD_SUCCESS;
    bool sent = false;
    bool anyValid = false;

    for (std::uint32_t i = 0; i < addresses->count && i < 2; ++i)
    {
        const dr_device_address& entry = addresses->entries[i];

        if ((entry.flags & DR_ADDRESS_VALID) == 0)
            continue;

        anyValid = true;
        size_t size = dgcp_size (packet->message);
        const aud_error_t result = aud_socket_sendto (devices->socket, packet->message, &size, &entry.address);

        if (result == AUD_SUCCESS)
            sent = true;
        else if (first == AUD_SUCCESS)
            first = result;
    }

    if (sent)
        return AUD_SUCCESS;

    return anyValid ? first : AUD_ERR_INVALIDSTATE;
}

aud_error_t dr_devices_send_message_via_ddm (dr_devices* devices, dr_request_id request, dgcp_packet* packet,
                                             std::uint64_t routingAddress)
{
    if (devices == nullptr || packet == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const std::uint16_t seqnum = devices->seqnum++;
    dgcp_set_seqnum (packet->message, seqnum);

    routing_domain* domain = devices->domain;

    if (++domain->ddp_request_id == 0)
        domain->ddp_request_id = 1;

    if (request != nullptr)
    {
        request->seqnum = seqnum;
        request->ddp_request_id = domain->ddp_request_id;
    }

    dapi_ddp_component* endpoint = dapi_component_get_ddp_component (devices->component);

    if (endpoint == nullptr)
        return AUD_ERR_NOTCONN;

    ddp_packet_writer writer {};
    ddp_message_writer message {};
    aud_error_t result = dapi_ddp_component__init_packet_to_address (endpoint, &writer, (ddp_routing_address) routingAddress);

    if (result == AUD_SUCCESS)
        result = ddp_packet_allocate_request_head (&writer, &message, 0x2004, domain->ddp_request_id);

    if (result == AUD_SUCCESS)
        result = ddp_domain_write_arcp_message (&message, packet->message, dgcp_size (packet->message));

    return result == AUD_SUCCESS ? dapi_ddp_component__send_packet (endpoint, &writer) : result;
}

std::uint32_t dr_devices_num_outstanding (const dr_devices* devices)   { return devices != nullptr ? devices->outstanding : 0; }
std::uint32_t dr_devices_get_request_limit (const dr_devices* devices) { return devices != nullptr ? devices->request_size : 0; }
aud_env* dr_devices_get_env (const dr_devices* devices)                 { return devices != nullptr ? devices->env : nullptr; }
aud_event_loop* dr_devices_events (const dr_devices* devices)           { return devices != nullptr ? devices->loop : nullptr; }
const aud_interface* dr_devices_get_localhost (const dr_devices* devices)
{
    return devices != nullptr && devices->has_loopback ? &devices->loopback : nullptr;
}
routing_domain* dr_devices_get_routing_domain (const dr_devices* devices) { return devices != nullptr ? devices->domain : nullptr; }

const dante_domain_uuid* dr_devices_get_domain_uuid (const dr_devices* devices)
{
    return devices != nullptr && devices->component != nullptr ? dapi_component_get_domain_uuid (devices->component)
                                                               : nullptr;
}

int dr_devices_get_ddm_is_connected (const dr_devices* devices)
{
    return devices != nullptr && devices->component != nullptr
           && dapi_component_get_ddm_connection_state (devices->component) == DAPI_DDM_CONNECTION_CONNECTED;
}

std::uint16_t dr_devices_get_local_port (const dr_devices* devices)
{
    aud_sockaddr local {};
    return devices != nullptr && devices->socket >= 0 && aud_socket_get_name (devices->socket, &local) == AUD_SUCCESS
               ? aud_sockaddr_port (&local) : 0;
}

aud_error_t dr_devices_update_socket (dr_devices* devices, int socket, aud_socket_event_fn callback, void* context)
{
    if (devices == nullptr || devices->loop == nullptr)
        return AUD_ERR_INVALIDSTATE;

    return aud_event_loop_socket_update (devices->loop, socket, AUD_EVENT_LOOP_READ, callback, context,
                                         callback != nullptr ? AUD_SOCKET_UPDATE_NEW : AUD_SOCKET_UPDATE_EXISTING);
}

//==============================================================================
void dr_devices_on_device_created (dr_devices* devices, dr_device* device)
{
    device->prev = devices->open_tail;
    device->next = nullptr;

    if (devices->open_tail != nullptr)
        devices->open_tail->next = device;
    else
        devices->open_head = device;

    devices->open_tail = device;
    ++devices->num_open;
    device->list = 1;
}

void dr_devices_on_device_deleting (dr_devices* devices, dr_device* device)
{
    drDevicesReleaseDeviceRequests (devices, device);
    drDevicesRemoveFromOpen (devices, device);
}

void dr_devices_on_device_closed (dr_devices* devices, dr_device* device)
{
    dr_devices_on_device_deleting (devices, device);

    if (devices->loop == nullptr
        || (devices->postproc_id == 0
            && aud_event_loop_postproc_add (devices->loop, &devices->postproc_id, drDevicesDeleteClosed, devices)
                   != AUD_SUCCESS))
    {
        dr_device_delete (device);
        return;
    }

    device->next = devices->closed_head;
    device->prev = nullptr;
    devices->closed_head = device;
    device->list = 2;
}

//==============================================================================
namespace
{
    void drDevicesLookupRecord (void* context, const ddp_lookup_device* record);
    void drDevicesLookupClosed (void* context, std::uint32_t reason);
}

aud_error_t routing_domain_lookup_device_with_name (routing_domain* domain, dr_device* device, const char* name,
                                                    std::uint32_t* lookupId)
{
    ddp_lookup_query query {};
    query.domain = *dr_devices_get_domain_uuid (domain->devices);
    query.flags = 0x2;
    std::snprintf (query.device_name, sizeof (query.device_name), "%.31s", name != nullptr ? name : "");
    const aud_error_t result = dapi_domain_lookup_register_lookup (domain->lookup, device, drDevicesLookupRecord,
                                                                   drDevicesLookupClosed, &query);

    if (result == AUD_SUCCESS)
        *lookupId = query.key;

    return result;
}

aud_error_t routing_domain_cancel_lookup (routing_domain* domain, std::uint32_t lookupId)
{
    return dapi_domain_lookup_deregister_lookup (domain->lookup, lookupId);
}

namespace
{
    void drDevicesLookupRecord (void* context, const ddp_lookup_device* record)
    {
        auto* device = static_cast<dr_device*> (context);

        if (record == nullptr || record->info_present == 0)
            return;

        if (record->routing_address == 0)
        {
            if (device->state == DR_DEVICE_STATE_RESOLVING)
                dr_device_set_state (device, DR_DEVICE_STATE_ERROR, AUD_ERR_INVALIDDATA, nullptr);

            return;
        }

        if ((record->service_flags & DDP_LOOKUP_SERVICE_ARC) == 0 || record->arc.type == nullptr
            || std::strcmp (record->arc.type, "_netaudio-arc._udp") != 0)
            return;

        if (device->state == DR_DEVICE_STATE_RESOLVING)
        {
            device->routing_address = record->routing_address;

            if (dr_device_extract_arcp_info (device, record->arc.txt, record->arc.txt_length) != AUD_SUCCESS)
                return;

            device->via_ddm = 1;
            dr_device_set_state (device, DR_DEVICE_STATE_RESOLVED, AUD_SUCCESS, nullptr);
        }

        dr_device_cancel_lookup (device);
    }

    void drDevicesLookupClosed (void* context, std::uint32_t reason)
    {
        auto* device = static_cast<dr_device*> (context);

        if (reason != DAPI_DOMAIN_LOOKUP_CLOSED_REFUSED || device->lookup_id == 0)
            return;

        std::uint16_t status = 0;
        dapi_domain_lookup_get_last_error_status (device->devices->domain->lookup, device->lookup_id, &status);
        dr_device_set_state (device, DR_DEVICE_STATE_ERROR, drDevicesDomainStatusToError (status), "Lookup Failure");
    }
}

//==============================================================================
dr_handles* dr_handles_new (std::uint32_t capacity)
{
    if (capacity == 0)
        return nullptr;

    auto* handles = static_cast<dr_handles*> (std::calloc (1, sizeof (dr_handles)));

    if (handles == nullptr)
        return nullptr;

    handles->slots = static_cast<std::uint8_t (*)[16]> (std::calloc (capacity, 16));

    if (handles->slots == nullptr)
    {
        std::free (handles);
        return nullptr;
    }

    handles->capacity = capacity;
    return handles;
}

aud_error_t dr_handles_delete (dr_handles* handles)
{
    if (handles == nullptr)
        return AUD_SUCCESS;

    if (handles->used != 0)
        return AUD_ERR_INVALIDSTATE;

    std::free (handles->slots);
    std::free (handles);
    return AUD_SUCCESS;
}

char* dr_error_message (aud_error_t code, char* buffer)
{
    if (buffer == nullptr)
        return nullptr;

    if (const char* text = drDevicesResultText (code))
    {
        std::snprintf (buffer, AUD_ERROR_MESSAGE_SIZE, "%s", text);
        return buffer;
    }

    return aud_error_message (code, buffer);
}
