#pragma once

#include <dante/kit/aud/aud_env.h>
#include <dante/kit/aud/aud_sockaddr.h>
#include <dante/kit/common/dante_common.h>
#include <dante/kit/dgcp/dgcp.h>

#include <cstdint>

//==============================================================================
/**
    The routing context: the one UDP socket on which every routing device's
    ARCP requests leave and responses arrive, the table of request slots that
    pairs each outstanding request with its device and completion callback,
    the sequence numbers that match responses to requests, the open devices,
    and the routing domain that can carry requests through a domain manager
    instead.

    A request identifier is the address of its slot; it is handed to the
    caller's variable and given back to the completion callback, which runs
    once, on the kit's thread, after the slot has been freed (unless the
    device is closed first).

    Kit thread only; nothing is locked.
*/
struct dapi;
struct dr_devices;
struct dr_device;
struct dr_request;
struct dr_device_addresses;

typedef dr_request* dr_request_id;

/** Completion of a routing request: (device, request id, result). */
typedef void (*dr_device_response_fn) (dr_device* device, dr_request_id request, aud_error_t result);

/** Routing results beside the kit's codes. */
enum : aud_error_t
{
    DR_ERR_INVALID_HANDLE          = 0x100,
    DR_ERR_NO_MORE_HANDLES         = 0x101,
    DR_ERR_CAPABILITIES_CHANGED    = 0x140,
    DR_ERR_LABEL_IS_CANONICAL      = 0x150,
    DR_ERR_LABEL_IS_OTHER_CANONICAL = 0x151,
    DR_ERR_LABEL_ON_OTHER_CHANNEL  = 0x152,
    DR_ERR_LABEL_NOT_FOUND         = 0x153
};

enum : std::uint32_t
{
    DR_PROTOCOL_LOCAL = 1,
    DR_PROTOCOL_UDP   = 2,
    DR_REQUEST_LIMIT_DEFAULT = 16,
    DR_MAX_PACKET_SIZE_DOMAIN = 1388
};

//==============================================================================
/** Creates the context on an API object: its component, routing domain,
    16 request slots and its UDP socket. */
aud_error_t dr_devices_new_dapi (dapi* api, dr_devices** out);

/** Deletes the context; INVALIDSTATE (nothing changes) while a device is open. */
aud_error_t dr_devices_delete (dr_devices* devices);

/** Replaces the request table by one of limit zeroed slots: INVALIDPARAMETER
    for 0, INVALIDSTATE while a request is outstanding, NOMEMORY (the old table
    stays). */
aud_error_t dr_devices_set_request_limit (dr_devices* devices, std::uint32_t limit);

aud_error_t dr_devices_enable_protocol (dr_devices* devices, std::uint32_t protocol);

//==============================================================================
/** Takes a free slot (NOBUFS when every slot is in use). */
aud_error_t dr_devices_allocate_request (dr_devices* devices, dr_device* device, dr_device_response_fn callback,
                                         dr_request_id* out);
dgcp_packet* dr_devices_get_request_packet (dr_devices* devices, dr_request_id request);
aud_error_t dr_devices_set_request_code (dr_devices* devices, dr_request_id request, std::uint32_t code);
aud_error_t dr_devices_get_request_code (dr_devices* devices, dr_request_id request, std::uint32_t* code);
/** Frees the slot, then calls its callback with result. */
aud_error_t dr_devices_complete_request (dr_devices* devices, dr_request_id request, aud_error_t result);
/** Frees the slot without a callback. */
aud_error_t dr_devices_cancel_request (dr_devices* devices, dr_request_id request);

/** Numbers the message and sends it to every valid address of the device. */
aud_error_t dr_devices_send_message (dr_devices* devices, dr_request_id request, dgcp_packet* packet,
                                     dr_device_addresses* addresses);
aud_error_t dr_devices_send_message_via_ddm (dr_devices* devices, dr_request_id request, dgcp_packet* packet,
                                             std::uint64_t routingAddress);

/** The number of requests outstanding and the table size (for tests and the layer). */
std::uint32_t dr_devices_num_outstanding (const dr_devices* devices);
std::uint32_t dr_devices_get_request_limit (const dr_devices* devices);

aud_env* dr_devices_get_env (const dr_devices* devices);
aud_event_loop* dr_devices_events (const dr_devices* devices);
const dante_domain_uuid* dr_devices_get_domain_uuid (const dr_devices* devices);
int dr_devices_get_ddm_is_connected (const dr_devices* devices);
/** The local port of the routing socket (host order), 0 when closed. */
std::uint16_t dr_devices_get_local_port (const dr_devices* devices);

/** The routing text of code when it has one, else the kit's text; returns
    buffer (AUD_ERROR_MESSAGE_SIZE bytes). */
char* dr_error_message (aud_error_t code, char* buffer);
