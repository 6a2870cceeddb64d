#pragma once

#include "arcp.h"
#include <dante/kit/aud/aud_interface.h>
#include "dr_device.h"
#include <dante/kit/platform/XDnsSdAdapter.h>

#include <cstdint>

//==============================================================================
// The records behind the routing handles, shared by the dr_ source files.

struct dapi_component;
struct dapi_domain_lookup;
struct routing_domain;

struct dr_request
{
    std::uint32_t in_use;
    std::uint16_t seqnum;
    std::uint16_t ddp_request_id;
    dr_device* device;
    dr_device_response_fn callback;
    std::uint32_t code;             ///< 1 for a properties set
    dgcp_packet packet;
};

struct dr_handles
{
    std::uint32_t used;
    std::uint32_t capacity;
    std::uint8_t (*slots)[16];
};

struct dr_devices
{
    aud_env* env;
    dapi_component* component;
    aud_event_loop* loop;
    routing_domain* domain;
    dr_handles* handles;

    std::uint32_t request_size;
    std::uint32_t outstanding;
    std::uint32_t search;
    dr_request* requests;

    std::uint16_t seqnum;
    int socket;

    std::uint32_t num_open;
    dr_device* open_head;
    dr_device* open_tail;
    dr_device* closed_head;

    aud_interface loopback;
    bool has_loopback;
    std::uint32_t postproc_id;

    std::uint8_t rx_buffer[1400];
    aud_sockaddr rx_source;
    char error_text[AUD_ERROR_MESSAGE_SIZE];
};

enum : std::uint32_t
{
    DR_ADDRESS_VALID     = 1,
    DR_ADDRESS_RESOLVING = 2,
    DR_ADDRESS_QUERYING  = 4
};

struct dr_device_address
{
    dr_device_addresses* owner;
    std::uint32_t flags;
    std::uint32_t interface_index;
    XDnsSdRef ref;
    int socket;
    char host[XDnsSdMaxFullName];
    std::uint16_t port;             ///< host order, kept between resolve and address query
    aud_sockaddr address;
};

struct dr_device_addresses
{
    dr_device* device;
    std::uint32_t count;
    dr_device_address entries[2];
    aud_error_t resolve_error;
};

struct dr_txchannel
{
    std::uint16_t id;
    std::uint16_t flags;            ///< bit 0 enabled, bit 1 state, bit 2 muted
    std::uint16_t value;
    dante_name_t canonical_name;
    dante_formats formats;
    dante_legacy_encodings legacy;
    dr_device* device;
    std::uint32_t stale;
};

struct dr_rxchannel
{
    std::uint16_t id;
    std::uint16_t flags;            ///< bit 0 self-subscribe allowed, bit 2 wire 0x0400
    std::uint16_t value;
    dante_formats formats;
    dante_name_t name;
    std::uint16_t mute;
    std::uint16_t flow_slot_id;
    dante_name_t sub_channel;
    dante_name_t sub_device;
    std::uint8_t status;
    std::uint32_t remove_mark;
    std::uint8_t available[2];
    dr_device* device;
    dante_legacy_encodings legacy;
    std::uint16_t flow_id;
    std::uint8_t interface_mask;
    std::uint8_t availability;
    char subscription[64];
    std::uint32_t stale;
};

enum : std::uint16_t
{
    DR_TXCHANNEL_FLAG_ENABLED = 1,
    DR_TXCHANNEL_FLAG_STATE   = 2,
    DR_TXCHANNEL_FLAG_MUTED   = 4,
    DR_RXCHANNEL_FLAG_SELF    = 1,
    DR_RXCHANNEL_FLAG_FURTHER = 4,
    DR_CHANNEL_NO_VALUE       = 0x7FFF
};

struct dr_txlabel
{
    std::uint16_t id;
    dante_name_t label;
    std::uint32_t stale;
    dr_txchannel* tx;
};

struct dr_txlabel_change
{
    std::uint32_t changed;
    std::uint32_t mark_stale;
};

//==============================================================================
struct drm_idset
{
    std::uint16_t count;
    std::uint16_t capacity;         ///< in ids
    std::uint16_t size;             ///< in bytes
    std::uint8_t* bits;
    bool owned;
};

struct drm_rxflow_interface
{
    aud_sockaddr address;
    std::uint8_t active;
};

struct drm_rxflow
{
    std::uint16_t id;
    std::uint16_t flags;
    std::uint32_t change_mask;
    dante_name_t name;
    std::uint32_t sample_rate;
    std::uint16_t encoding;
    std::uint16_t reserved;
    std::uint32_t value;
    dante_name_t name2;
    dante_name_t name3;
    std::uint16_t kind;
    std::uint64_t aes67_value2;
    std::uint32_t aes67_value1;
    std::uint32_t aes67_value8;
    std::uint16_t num_slots;
    std::uint16_t slot_capacity;
    drm_idset* slots;
    std::uint16_t num_interfaces;
    std::uint16_t interface_capacity;
    drm_rxflow_interface* interfaces;
    std::uint16_t status;           ///< second byte: the flow status
};

struct drm_rxflow_buffers
{
    drm_rxflow* flow;
    drm_idset* sets;
    std::uint8_t* bits;
    drm_rxflow_interface* interfaces;
};

struct dr_txflow
{
    void* handle;
    dr_device* device;
    std::uint16_t id;
    std::uint16_t value;
    std::uint16_t num_slots;
    std::uint16_t num_addresses;
    std::uint16_t kind;
    std::uint64_t aes67_value2;
    std::uint32_t aes67_value1;
    std::uint32_t aes67_value8;
    dante_name_t name;
    dante_name_t name2;
    dante_name_t name3;
    std::uint32_t sample_rate;
    std::uint16_t encoding;
    std::uint16_t status16;
    std::uint32_t status32;
    dr_txchannel** slots;
    struct { std::uint32_t address; std::uint16_t port; }* addresses;
};

struct dr_txflows
{
    dr_device* device;
    dr_handles* handles;
    std::uint16_t count;
    std::uint16_t capacity;
    dr_txflow* flows;
    std::uint16_t max_slots;
};

struct dr_rxflow_item
{
    void* handle;
    dr_device* device;
    drm_rxflow flow;
    drm_rxflow_buffers buffers;
    std::uint32_t buffers_allocated;
    std::uint16_t block_size;
};

struct dr_rxflows
{
    dr_device* device;
    dr_handles* handles;
    std::uint16_t count;
    std::uint16_t capacity;
    dr_rxflow_item** items;
    std::uint16_t max_slots;
};

//==============================================================================
struct dr_device
{
    dr_devices* devices;
    aud_env* env;
    dr_device* next;
    dr_device* prev;
    std::uint32_t list;             ///< 0 none, 1 open, 2 closed

    std::uint32_t via_ddm;
    std::uint64_t routing_address;
    std::uint32_t lookup_id;

    dr_device_changed_fn changed;
    dr_device_addresses* addresses;
    std::uint32_t address_postproc;
    std::uint32_t state;
    std::uint32_t stale[DR_DEVICE_COMPONENT_COUNT];
    std::uint8_t router_major;
    std::uint8_t router_minor;
    std::uint16_t router_patch;
    std::uint16_t arcp_version;
    dante_advertised_name_t requested_name;
    dante_advertised_name_t advertised_name;
    dante_name_t name;
    dante_name_t default_name;
    std::uint32_t status_flags;

    std::uint32_t node_flags;
    std::uint16_t num_interfaces;
    std::uint16_t num_txchannels;
    std::uint16_t num_rxchannels;
    dr_txchannel** txchannels;
    dr_rxchannel** rxchannels;
    dr_txlabel* txlabels;
    std::uint16_t max_txflows;
    std::uint16_t max_rxflows;
    std::uint16_t max_txlabels;
    std::uint16_t tx_slots;
    std::uint16_t rx_slots;
    dr_txflows* txflows;
    dr_rxflows* rxflows;
    drm_rxflow* rxflow_memory;
    std::uint32_t avail_mask;
    std::uint32_t writable_mask;
    dr_device_properties props;

    std::uint32_t deferring;
    std::uint32_t pending;
    std::uint32_t query_progress;
    aud_error_t error_result;
    char error_message[128];
};

enum : std::uint32_t
{
    DR_QUERY_PROP_AVAIL_PENDING = 1,
    DR_QUERY_NAMES_PENDING      = 2
};

//==============================================================================
// Between the dr_ files.
void dr_devices_on_device_created (dr_devices* devices, dr_device* device);
void dr_devices_on_device_deleting (dr_devices* devices, dr_device* device);
void dr_devices_on_device_closed (dr_devices* devices, dr_device* device);
aud_error_t dr_devices_update_socket (dr_devices* devices, int socket, aud_socket_event_fn callback, void* context);
const aud_interface* dr_devices_get_localhost (const dr_devices* devices);
routing_domain* dr_devices_get_routing_domain (const dr_devices* devices);

aud_error_t routing_domain_lookup_device_with_name (routing_domain* domain, dr_device* device, const char* name,
                                                    std::uint32_t* lookupId);
aud_error_t routing_domain_cancel_lookup (routing_domain* domain, std::uint32_t lookupId);

void dr_device_delete (dr_device* device);
void dr_device_set_state (dr_device* device, std::uint32_t state, aud_error_t result, const char* message);
void dr_device_begin_deferring (dr_device* device);
void dr_device_end_deferring (dr_device* device);
void dr_device_init_packet (dr_device* device, dgcp_packet* packet, std::uint16_t opcode);
aud_error_t dr_device_send_message_to_device (dr_device* device, dr_request_id request, dgcp_packet* packet);
void dr_device_handle_socket_response (dr_device* device, dr_request_id request, const aud_sockaddr* source,
                                       const std::uint8_t* message, std::size_t length);
void dr_device_handle_domain_response (dr_device* device, dr_request_id request, const std::uint8_t* message,
                                       std::size_t length);
void dr_device_mark_component_stale_inner (dr_device* device, unsigned component, bool cascade, bool changed);
/** Clears a component's stale flag, reporting 0x100 when it was set. */
void dr_device_clear_component_stale (dr_device* device, unsigned component);
/** Builds (body by the caller's function) and sends a message on request; the send's result. */
aud_error_t dr_device_send_simple (dr_device* device, dr_request_id request, std::uint16_t opcode);
aud_error_t dr_device_send_range (dr_device* device, dr_request_id request, std::uint16_t opcode,
                                  std::uint16_t start, std::uint16_t end);

/** The steps every request shares: a slot (with code when not 0), its packet
    headed for opcode, the body that body writes (its result), the send. Any
    failure releases the slot and is returned; on success the request goes to
    *out when out is given. */
template <typename Body>
aud_error_t dr_device_request (dr_device* device, dr_device_response_fn callback, dr_request_id* out,
                               std::uint16_t opcode, std::uint32_t code, Body body)
{
    dr_request_id request = nullptr;
    aud_error_t result = dr_devices_allocate_request (device->devices, device, callback, &request);

    if (result != AUD_SUCCESS)
        return result;

    if (code != 0)
        dr_devices_set_request_code (device->devices, request, code);

    dgcp_packet* packet = dr_devices_get_request_packet (device->devices, request);
    dr_device_init_packet (device, packet, opcode);
    result = body (packet);

    if (result == AUD_SUCCESS)
        result = dr_device_send_message_to_device (device, request, packet);

    if (result != AUD_SUCCESS)
    {
        dr_devices_cancel_request (device->devices, request);
        return result;
    }

    if (out != nullptr)
        *out = request;

    return AUD_SUCCESS;
}

/** A body of no bytes, and one of a single range. */
inline aud_error_t dr_device_no_body (dgcp_packet*) { return AUD_SUCCESS; }

inline auto dr_device_range_body (std::uint16_t start, std::uint16_t end)
{
    return [start, end] (dgcp_packet* packet) {
        arcp_query_range_init (packet);
        return arcp_query_range_add_range (packet, start, end) != 0 ? AUD_SUCCESS : AUD_ERR_INVALIDPARAMETER;
    };
}

/** The device's logger and the name its log lines use. */
aud_logger* dr_device_logger (const dr_device* device);
const char* dr_device_log_name (const dr_device* device);

aud_error_t dr_device_addresses_new (dr_device* device, std::uint32_t count, dr_device_addresses** out);
void dr_device_addresses_delete (dr_device_addresses* addresses);
aud_error_t dr_device_addresses_resolve_address_at_index (dr_device_addresses* addresses, unsigned index,
                                                          std::uint32_t interfaceIndex);
aud_error_t dr_device_create_lookup (dr_device* device);
void dr_device_cancel_lookup (dr_device* device);
aud_error_t dr_device_extract_arcp_info (dr_device* device, const void* txt, std::uint16_t length);

// Capabilities and properties.
void dr_device_handle_node_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n);
void dr_device_handle_prop_avail_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n);
void dr_device_handle_names_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n);
void dr_device_handle_props_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n);
void dr_device_handle_props_set_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n);
void dr_device_handle_port_range_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n);
aud_error_t dr_device_update_properties (dr_device* device, dr_device_response_fn callback, dr_request_id* out);
void dr_device_free_capabilities (dr_device* device);

// Channels and labels.
dr_txchannel* dr_txchannel_new (dr_device* device, std::uint16_t id);
dr_rxchannel* dr_rxchannel_new (dr_device* device, std::uint16_t id);
void dr_txchannel_delete (dr_txchannel* tx);
void dr_rxchannel_delete (dr_rxchannel* rx);
bool dr_txchannel_mark_stale_inner (dr_txchannel* tx, bool propagate);
bool dr_rxchannel_mark_stale_inner (dr_rxchannel* rx, bool propagate);
void dr_rxchannel_set_flow_slot_id (dr_rxchannel* rx, std::uint16_t slot);
void dr_rxchannel_set_flowsub_schedule_remove (dr_rxchannel* rx, std::uint32_t mark);
std::uint32_t dr_rxchannel_get_flowsub_schedule_remove (const dr_rxchannel* rx);
aud_error_t dr_device_update_txchannels (dr_device* device, dr_device_response_fn callback, dr_request_id* out);
aud_error_t dr_device_update_rxchannels (dr_device* device, dr_device_response_fn callback, dr_request_id* out);
void dr_device_handle_txchannels_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n);
void dr_device_handle_txvalues_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n);
void dr_device_handle_rxchannels_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n);

aud_error_t dr_txlabels_new (dr_device* device);
void dr_txlabels_delete (dr_device* device);
aud_error_t dr_txlabel_set (dr_device* device, std::uint16_t labelId, std::uint16_t channelId, const char* label,
                            dr_txlabel_change* change);
aud_error_t dr_txlabel_delete (dr_device* device, std::uint16_t labelId, dr_txlabel_change* change);
void dr_txlabels_clear_labels_for_channel (dr_device* device, const dr_txchannel* tx);
bool dr_txlabels_mark_stale_inner (dr_device* device);
dr_txlabel* dr_txlabels_for_name (const dr_device* device, const char* name);
aud_error_t dr_device_update_txlabels (dr_device* device, dr_device_response_fn callback, dr_request_id* out);
void dr_device_handle_txlabels_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n);
void dr_device_handle_txlabel_set_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n);

// Flows.
dr_txflows* dr_txflows_new (dr_device* device, dr_handles* handles, std::uint16_t maxSlots);
dr_rxflows* dr_rxflows_new (dr_device* device, dr_handles* handles, std::uint16_t maxSlots);
void dr_txflows_delete (dr_txflows* flows);
void dr_rxflows_delete (dr_rxflows* flows);
void dr_txflows_clear (dr_txflows* flows);
void dr_rxflows_clear (dr_rxflows* flows);
aud_error_t dr_device_update_txflows (dr_device* device, dr_device_response_fn callback, dr_request_id* out);
aud_error_t dr_device_update_rxflows (dr_device* device, dr_device_response_fn callback, dr_request_id* out);
void dr_device_handle_txflows_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n);
void dr_device_handle_rxflows_response (dr_device* device, dr_request_id request, const std::uint8_t* m, std::size_t n);

aud_error_t drm_idset_initialise (drm_idset* set, std::uint16_t size, std::uint8_t* buffer);
int drm_idset_add (drm_idset* set, std::uint16_t id);
std::uint16_t drm_idset_get_nth_element (const drm_idset* set, std::uint16_t n);
void drm_idset_clear (drm_idset* set);
bool drm_idset_equals (const drm_idset* a, const drm_idset* b);
int drm_idset_copy (drm_idset* dst, const drm_idset* src);
void drm_idset_release (drm_idset* set);
drm_rxflow* drm_rxflow_memory_new (std::uint16_t slots, std::uint16_t interfaces, std::uint16_t channels);
void drm_rxflow_memory_delete (drm_rxflow* flow);
void drm_rxflow_clear_config (drm_rxflow* flow);
void drm_rxflow_clear_status (drm_rxflow* flow);
aud_error_t drm_rxflow_buffers_update_slots (drm_rxflow* flow, drm_rxflow_buffers* buffers, std::uint16_t count,
                                             std::uint16_t bits);
aud_error_t drm_rxflow_buffers_update_interfaces (drm_rxflow* flow, drm_rxflow_buffers* buffers, std::uint16_t count);
void drm_rxflow_buffers_delete (drm_rxflow* flow, drm_rxflow_buffers* buffers);

dr_handles* dr_handles_new (std::uint32_t capacity);
aud_error_t dr_handles_delete (dr_handles* handles);
