#pragma once

#include "dr_devices.h"

#include <cstdint>

//==============================================================================
/**
    A routing device: the kit's handle on one remote Dante device for ARCP.
    It finds the device's ARCP address by DNS-SD (or through a domain
    manager), learns its capabilities (RESOLVED → QUERYING → ACTIVE), keeps
    its channels, labels, flows and properties, marks which of them need
    re-reading, and reports every change to its owner's changed callback.

    Texts, arrays and channel records handed out belong to the device and stay
    valid until it is deleted (after dr_device_close, at the context's next
    post-processing pass). Nothing leaves ERROR: the owner closes the device
    and opens it again.

    Kit thread only; callbacks run inside the kit's processing and may call
    back into it.
    @code
    dr_device* device = nullptr;
    if (dr_device_open_remote (devices, "Stage-Box", &device) == AUD_SUCCESS)
        dr_device_set_changed_callback (device, onChanged);   // query capabilities once RESOLVED
    @endcode
*/
struct dr_txchannel;
struct dr_rxchannel;

enum : std::uint32_t
{
    DR_DEVICE_STATE_ERROR     = 1,
    DR_DEVICE_STATE_RESOLVING = 2,
    DR_DEVICE_STATE_RESOLVED  = 3,
    DR_DEVICE_STATE_QUERYING  = 4,
    DR_DEVICE_STATE_ACTIVE    = 5
};

/** Change bits of the changed callback. */
enum : std::uint32_t
{
    DR_DEVICE_CHANGE_TXCHANNELS = 0x001,
    DR_DEVICE_CHANGE_RXCHANNELS = 0x002,
    DR_DEVICE_CHANGE_TXLABELS   = 0x004,
    DR_DEVICE_CHANGE_TXFLOWS    = 0x008,
    DR_DEVICE_CHANGE_RXFLOWS    = 0x010,
    DR_DEVICE_CHANGE_PROPERTIES = 0x020,
    DR_DEVICE_CHANGE_NAMES      = 0x040,
    DR_DEVICE_CHANGE_STATE      = 0x080,
    DR_DEVICE_CHANGE_STALE      = 0x100,
    DR_DEVICE_CHANGE_STATUS     = 0x200,
    DR_DEVICE_CHANGE_ADDRESSES  = 0x400
};

/** Components of dr_device_update_component and dr_device_mark_component_stale. */
enum : unsigned
{
    DR_DEVICE_COMPONENT_TXCHANNELS = 0,
    DR_DEVICE_COMPONENT_RXCHANNELS = 1,
    DR_DEVICE_COMPONENT_TXLABELS   = 2,
    DR_DEVICE_COMPONENT_TXFLOWS    = 3,
    DR_DEVICE_COMPONENT_RXFLOWS    = 4,
    DR_DEVICE_COMPONENT_PROPERTIES = 5,
    DR_DEVICE_COMPONENT_COUNT      = 6
};

/** Status flags. */
enum : std::uint32_t
{
    DR_DEVICE_STATUS_NAME_CONFLICT = 0x1,   ///< the device name differs from the advertised one
    DR_DEVICE_STATUS_NODE_BIT16    = 0x2,
    DR_DEVICE_STATUS_NODE_BIT1     = 0x4
};

typedef void (*dr_device_changed_fn) (dr_device* device, std::uint32_t changes);

/** How to open a device. */
struct dr_device_open_config
{
    const char* name;
    std::uint32_t num_interfaces;           ///< at most 2
    std::uint32_t flags;                    ///< DR_DEVICE_OPEN_...
    struct
    {
        std::uint8_t flags;                 ///< bit 1 (value 2): in use
        std::uint32_t index;                ///< the interface DNS-SD resolution uses
    } interfaces[2];
    struct
    {
        std::uint32_t address;              ///< network order
        std::uint16_t port;                 ///< host order; 0 = 4440
    } addresses[2];
};

enum : std::uint32_t
{
    DR_DEVICE_OPEN_ADDRESSES  = 1,
    DR_DEVICE_OPEN_INTERFACES = 2,
    DR_DEVICE_OPEN_INTERFACE_IN_USE = 2,
    DR_DEVICE_DEFAULT_PORT = 4440
};

//==============================================================================
aud_error_t dr_device_open_remote (dr_devices* devices, const char* name, dr_device** out);
aud_error_t dr_device_open_with_config (dr_devices* devices, dr_device_open_config* config, dr_device** out);
void dr_device_close (dr_device* device);
aud_error_t dr_device_close_rename (dr_device* device, const char* name);

void dr_device_set_changed_callback (dr_device* device, dr_device_changed_fn callback);
std::uint32_t dr_device_get_state (const dr_device* device);
const char* dr_device_state_to_string (std::uint32_t state);
const char* dr_device_get_name (const dr_device* device);
/** The name the device reports as its default (empty until read). */
const char* dr_device_get_default_name (const dr_device* device);
/** The name the device was opened with. */
const char* dr_device_get_requested_name (const dr_device* device);
/** The message of the last change into ERROR, or null. */
const char* dr_device_get_error_state_action (const dr_device* device);
aud_error_t dr_device_get_error_state_error (const dr_device* device);
std::uint32_t dr_device_get_status_flags (const dr_device* device);
std::uint16_t dr_device_get_arcp_version (const dr_device* device);
/** min(ARCP version, 0x2729). */
std::uint16_t dr_device_get_request_version (const dr_device* device);
dr_devices* dr_device_get_devices (const dr_device* device);
aud_env* dr_device_get_env (const dr_device* device);

/** The first valid address (for logs and tools); false when none. */
bool dr_device_get_address (const dr_device* device, aud_sockaddr* out);

//==============================================================================
/** Starts the capability chain: RESOLVED → QUERYING → ACTIVE; INVALIDSTATE below RESOLVED. */
aud_error_t dr_device_query_capabilities (dr_device* device, dr_device_response_fn callback, dr_request_id* out);
aud_error_t dr_device_ping (dr_device* device, dr_device_response_fn callback, dr_request_id* out);
/** Renames the device (null or "" restores its default name); INVALIDDATA
    for an invalid device name. Without out no response is awaited. */
aud_error_t dr_device_set_name (dr_device* device, dr_device_response_fn callback, dr_request_id* out,
                                const char* name);
/** Re-reads one stale component; SUCCESS with no request when nothing is stale. */
aud_error_t dr_device_update_component (dr_device* device, dr_device_response_fn callback, dr_request_id* out,
                                        unsigned component);
void dr_device_mark_component_stale (dr_device* device, unsigned component);
bool dr_device_is_component_stale (const dr_device* device, unsigned component);
void dr_device_fire_changes (dr_device* device, std::uint32_t changes);

aud_error_t dr_device_set_unicast_performance_us (dr_device* device, std::uint32_t latencyUs, std::uint16_t fpp,
                                                  dr_device_response_fn callback, dr_request_id* out);
std::uint32_t dr_device_get_tx_latency_min_us (const dr_device* device);
std::uint32_t dr_device_get_rx_latency_min_us (const dr_device* device);
std::uint32_t dr_device_get_tx_fpp (const dr_device* device);

/** The property record as last read. */
struct dr_device_properties
{
    std::uint32_t p8204, p8205;
    std::uint16_t p0210, p0211;
    std::uint32_t p8301, p8302, p8306, p8304;
    std::uint16_t p0310, p0311, p0303;
    char p8021[16];
    std::uint32_t p00F0, p0022, p0201, p8060;
    std::uint16_t rx_port_first, rx_port_second;
};

const dr_device_properties* dr_device_get_properties (const dr_device* device);
std::uint32_t dr_device_get_available_properties (const dr_device* device);
std::uint32_t dr_device_get_writable_properties (const dr_device* device);

/** Capabilities as the node query reported them. */
std::uint16_t dr_device_num_interfaces (const dr_device* device);
std::uint16_t dr_device_max_txflows (const dr_device* device);
std::uint16_t dr_device_max_rxflows (const dr_device* device);
std::uint16_t dr_device_max_txlabels (const dr_device* device);
std::uint16_t dr_device_tx_slots (const dr_device* device);
std::uint16_t dr_device_rx_slots (const dr_device* device);

//==============================================================================
// Channels, subscriptions and labels.
aud_error_t dr_device_get_txchannels (const dr_device* device, std::uint16_t* count, dr_txchannel* const** channels);
aud_error_t dr_device_get_rxchannels (const dr_device* device, std::uint16_t* count, dr_rxchannel* const** channels);
std::uint16_t dr_device_get_num_rxchannels (const dr_device* device);
dr_rxchannel* dr_device_get_rxchannel (const dr_device* device, unsigned index);
dr_txchannel* dr_device_get_txchannel_by_id (const dr_device* device, std::uint16_t id);
dr_txchannel* dr_device_txchannel_with_id (const dr_device* device, std::uint16_t id);
dr_rxchannel* dr_device_rxchannel_with_id (const dr_device* device, std::uint16_t id);

enum : std::uint32_t
{
    DR_TXCHANNEL_MATCH_CANONICAL = 1,
    DR_TXCHANNEL_MATCH_LABEL     = 2,
    DR_TXLABEL_MOVE              = 1    ///< dr_txchannel_add_txlabel: take the label from another channel
};

dr_txchannel* dr_device_txchannel_with_name (const dr_device* device, const char* name, std::uint32_t match);

/** Subscribes to channel@device ("." = this device); no channel name clears it. */
aud_error_t dr_rxchannel_subscribe (dr_rxchannel* rx, dr_device_response_fn callback, dr_request_id* out,
                                    const char* txDevice, const char* txChannel);
/** A null name restores the default; an invalid name gives INVALIDPARAMETER and sends nothing. */
aud_error_t dr_rxchannel_set_name (dr_rxchannel* rx, dr_device_response_fn callback, dr_request_id* out,
                                   const char* name);
aud_error_t dr_rxchannel_set_muted (dr_rxchannel* rx, dr_device_response_fn callback, dr_request_id* out, bool muted);
aud_error_t dr_txchannel_set_muted (dr_txchannel* tx, dr_device_response_fn callback, dr_request_id* out, bool muted);
aud_error_t dr_txchannel_set_enabled (dr_txchannel* tx, dr_device_response_fn callback, dr_request_id* out,
                                      bool enabled);
aud_error_t dr_txchannel_add_txlabel (dr_txchannel* tx, dr_device_response_fn callback, dr_request_id* out,
                                      const char* label, std::uint32_t flags);
aud_error_t dr_txchannel_remove_txlabel (dr_txchannel* tx, dr_device_response_fn callback, dr_request_id* out,
                                         const char* label);

const char* dr_rxchannel_get_name (const dr_rxchannel* rx);
/** "channel@device", or null when not subscribed. */
const char* dr_rxchannel_get_subscription (const dr_rxchannel* rx);
const char* dr_rxchannel_get_subscribed_channel (const dr_rxchannel* rx);
const char* dr_rxchannel_get_subscribed_device (const dr_rxchannel* rx);
std::uint8_t dr_rxchannel_get_status (const dr_rxchannel* rx);
bool dr_rxchannel_is_muted (const dr_rxchannel* rx);
std::uint16_t dr_rxchannel_get_id (const dr_rxchannel* rx);
bool dr_rxchannel_is_stale (const dr_rxchannel* rx);
std::uint32_t dr_rxchannel_get_sample_rate (const dr_rxchannel* rx);
std::uint16_t dr_rxchannel_get_flow_slot_id (const dr_rxchannel* rx);
const dante_formats* dr_rxchannel_get_formats (const dr_rxchannel* rx);

const char* dr_txchannel_get_canonical_name (const dr_txchannel* tx);
std::uint16_t dr_txchannel_get_id (const dr_txchannel* tx);
bool dr_txchannel_is_stale (const dr_txchannel* tx);
bool dr_txchannel_is_muted (const dr_txchannel* tx);
bool dr_txchannel_is_enabled (const dr_txchannel* tx);
std::uint32_t dr_txchannel_get_sample_rate (const dr_txchannel* tx);
std::uint16_t dr_txchannel_get_value (const dr_txchannel* tx);
const dante_formats* dr_txchannel_get_formats (const dr_txchannel* tx);
bool dr_txchannel_has_name (const dr_txchannel* tx, const char* name, std::uint32_t match);

/** A label as handed to callers. */
struct dr_txlabel_copy
{
    dr_txchannel* tx;
    std::uint16_t id;
    char label[DANTE_NAME_LENGTH];
};

/** Copies the channel's labels into array (as many as *count allows) and
    sets *count to the number it has. */
aud_error_t dr_txchannel_get_txlabels (const dr_txchannel* tx, std::uint16_t* count, dr_txlabel_copy* array);

//==============================================================================
// Flows.
struct dr_txflow_info
{
    std::uint16_t id;
    std::uint16_t value;
    std::uint16_t kind;                 ///< 1 ordinary, 2 AES67, 0 other
    const char* name;
    std::uint32_t sample_rate;
    std::uint16_t encoding;
    std::uint16_t num_slots;
    std::uint16_t num_interfaces;
};

struct dr_rxflow_info
{
    std::uint16_t id;
    std::uint16_t flags;
    std::uint16_t kind;
    std::uint32_t sample_rate;
    std::uint16_t encoding;
    std::uint8_t status;
    std::uint16_t num_slots;
    std::uint16_t num_interfaces;
};

std::uint16_t dr_device_num_txflows (const dr_device* device);
bool dr_device_txflow_at_index (const dr_device* device, unsigned index, dr_txflow_info* out);
/** The transmit channel id carried in slot j of flow index (0 for none). */
std::uint16_t dr_device_txflow_slot_channel (const dr_device* device, unsigned index, unsigned slot);
/** IPv4 address (network order) and port (host order) of interface i. */
bool dr_device_txflow_address (const dr_device* device, unsigned index, unsigned interface, std::uint32_t* address,
                               std::uint16_t* port);

std::uint16_t dr_device_num_rxflows (const dr_device* device);
bool dr_device_rxflow_at_index (const dr_device* device, unsigned index, dr_rxflow_info* out);
/** The n-th receive channel id (ascending) fed by slot j of flow index, 0 past the last. */
std::uint16_t dr_device_rxflow_slot_channel (const dr_device* device, unsigned index, unsigned slot, unsigned n);
bool dr_device_rxflow_address (const dr_device* device, unsigned index, unsigned interface, std::uint32_t* address,
                               std::uint16_t* port);
