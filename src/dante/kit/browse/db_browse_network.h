#pragma once

#include <dante/kit/aud/aud_error.h>
#include <dante/kit/common/dante_common.h>
#include <dante/kit/dnssd/dante_txt.h>
#include "db_browse_types.h"

#include <cstdint>

//==============================================================================
/**
    The browse network model: the Dante devices a browse object found, kept in
    name order (letter case ignored), each with the data of every kind of
    advertisement it was seen under and its channels (by id), each channel with
    its labels (byte order).

    Every record holds one type word per network slot: the writers pass a
    network index, and an index below the configuration's number of interface
    indexes selects that slot, any other the last (the loopback slot). A
    record's present types are the OR of its slot words; a device lives while
    it has a present type or a channel, a channel while it has a present type
    or a label, a label while it has a present type.

    Every change is reported through the node-changed callback, synchronously;
    a pointer it receives is valid until the next operation on the network,
    and a removed record is freed when the callback returns. The callback must
    not call back into the network. The writers fire the network-changed
    callback once per batch.

    Names from the network are bounded, and so are the records a flood can
    make: at most DB_BROWSE_NETWORK_MAX_DEVICES devices and
    DB_BROWSE_NETWORK_MAX_RECORDS channels and labels in all (RANGE beyond).

    Kit thread only.
*/
struct db_browse_network;

enum : std::uint32_t
{
    DB_BROWSE_NETWORK_NO_DEVICE  = 512,   ///< no device of that name (no text)
    DB_BROWSE_NETWORK_NO_CHANNEL = 513    ///< no channel or label of that name (no text)
};

enum : std::uint32_t
{
    DB_BROWSE_NETWORK_MAX_DEVICES = 4096,
    DB_BROWSE_NETWORK_MAX_RECORDS = 262144,
    DB_BROWSE_NETWORK_SLOTS       = 3
};

//==============================================================================
struct db_browse_conmon_data
{
    std::uint16_t port;
    dante_instance_id instance_id;
    dante_id64 vid;
    std::uint8_t vba[4];
    dante_id64 mf;
    dante_id64 model;
};

struct db_browse_via_data
{
    std::uint16_t port;
    dante_instance_id instance_id;
    dante_version min_version;
    dante_version current_version;
};

struct db_browse_media_data
{
    std::uint16_t port;
    dante_version arcp_vers;
    dante_version arcp_min;
    dante_version router_vers;
    char router_info[64];
    dante_id64 mf;
    dante_id64 model;
};

struct db_browse_mode_data
{
    dante_instance_id instance_id;
    std::uint16_t value;
};

struct db_browse_device
{
    db_browse_network* network;
    std::uint32_t types;
    std::uint32_t slot_types[DB_BROWSE_NETWORK_SLOTS];
    char name[DANTE_NAME_LENGTH];
    char target_name[DANTE_NAME_LENGTH];    ///< the host name of the latest add, without ".local"
    db_browse_conmon_data conmon;
    db_browse_via_data via;
    db_browse_media_data media;
    std::uint32_t num_channels;
    std::uint32_t max_channels;
    db_browse_channel** channels;           ///< by id, ascending
    db_browse_mode_data safe_mode;
    db_browse_mode_data upgrade_mode;
};

struct db_browse_channel
{
    db_browse_device* device;
    std::uint32_t types;
    std::uint32_t slot_types[DB_BROWSE_NETWORK_SLOTS];
    char canonical_name[DANTE_NAME_LENGTH]; ///< empty until the channel's own advertisement
    std::uint16_t id;
    dante_formats formats;                  ///< those of the advertisement that created it
    dante_legacy_encodings legacy_encodings;
    std::uint32_t num_labels;
    std::uint32_t max_labels;
    db_browse_label** labels;               ///< by name, byte order
};

struct db_browse_label
{
    db_browse_channel* channel;
    std::uint32_t types;
    std::uint32_t slot_types[DB_BROWSE_NETWORK_SLOTS];
    char name[DANTE_NAME_LENGTH];
};

//==============================================================================
/** A network for config (its number of interface indexes is read at each
    operation; null counts as 1) and types; null without memory. */
db_browse_network* db_browse_network_new (const db_browse_config* config, std::uint32_t types);

/** Frees every record and the network, without callbacks. Null is ignored. */
void db_browse_network_delete (db_browse_network* network);

void db_browse_network_set_context (db_browse_network* network, db_browse* context);
void db_browse_network_set_node_changed_callback (db_browse_network* network, db_browse_node_changed_fn callback);
void db_browse_network_set_network_changed_callback (db_browse_network* network, db_browse_network_changed_fn callback);
db_browse_node_changed_fn db_browse_network_get_node_changed_callback (const db_browse_network* network);
db_browse* db_browse_network_get_context (const db_browse_network* network);

/** Calls the network-changed callback with the context, when one is set. */
void db_browse_network_fire_network_changed (db_browse_network* network);

/** Removes every device; with notify each one is reported removed (channels
    and labels are not). */
void db_browse_network_clear (db_browse_network* network, int notify);

std::uint32_t db_browse_network_get_num_devices (const db_browse_network* network);
db_browse_device* db_browse_network_device_at_index (const db_browse_network* network, std::uint32_t index);

/** The device of that name (letter case ignored), or null. */
db_browse_device* db_browse_network_device_with_name (const db_browse_network* network, const char* name);

//==============================================================================
/** Device kinds. Each add creates the device when needed and reports added
    (created) or modified (anything changed); each remove clears the kind's
    bit in the slot, reports modified while something is left and removed
    otherwise. changed (may be null) is set to 1 whenever the model changed. */
aud_error_t db_browse_network_add_media_device_on_network (db_browse_network* network, std::uint32_t net, const char* name,
                                                           const char* target, std::uint16_t port,
                                                           const dante_txt_arcp* txt, int* changed);
aud_error_t db_browse_network_add_conmon_device_on_network (db_browse_network* network, std::uint32_t net, const char* name,
                                                            const char* target, std::uint16_t port,
                                                            const dante_txt_cmcp* txt, int* changed);
aud_error_t db_browse_network_add_safe_mode_device_on_network (db_browse_network* network, std::uint32_t net, const char* name,
                                                               const char* target, const dante_instance_id* id,
                                                               std::uint16_t value, int* changed);
aud_error_t db_browse_network_add_upgrade_mode_device_on_network (db_browse_network* network, std::uint32_t net, const char* name,
                                                                  const char* target, const dante_instance_id* id,
                                                                  std::uint16_t value, int* changed);
aud_error_t db_browse_network_add_via_device_on_network (db_browse_network* network, std::uint32_t net, const char* name,
                                                         const char* target, std::uint16_t port, const dante_instance_id* id,
                                                         const dante_version* minimum, const dante_version* current,
                                                         int* changed);

aud_error_t db_browse_network_remove_media_device_on_network (db_browse_network* network, std::uint32_t net, const char* name, int* changed);
aud_error_t db_browse_network_remove_conmon_device_on_network (db_browse_network* network, std::uint32_t net, const char* name, int* changed);
aud_error_t db_browse_network_remove_safe_mode_device_on_network (db_browse_network* network, std::uint32_t net, const char* name, int* changed);
aud_error_t db_browse_network_remove_upgrade_mode_device_on_network (db_browse_network* network, std::uint32_t net, const char* name, int* changed);
aud_error_t db_browse_network_remove_via_device_on_network (db_browse_network* network, std::uint32_t net, const char* name, int* changed);

/** Removes all five kinds of the device in that slot. */
aud_error_t db_browse_network_remove_device_on_network (db_browse_network* network, std::uint32_t net, const char* name, int* changed);

//==============================================================================
/** A channel's own advertisement ("default" in its TXT record). */
aud_error_t db_browse_network_add_media_channel_on_network (db_browse_network* network, std::uint32_t net,
                                                            const char* device, const char* channel, std::uint16_t id,
                                                            const dante_formats* formats, int* changed);

/** A label of channel id. */
aud_error_t db_browse_network_add_media_label_on_network (db_browse_network* network, std::uint32_t net,
                                                          const char* device, const char* label, std::uint16_t id,
                                                          const dante_formats* formats, int* changed);

/** Removes the channel whose canonical name, or else the label whose name, is
    name (exactly). */
aud_error_t db_browse_network_remove_media_channel_or_label_on_network (db_browse_network* network, std::uint32_t net,
                                                                        const char* device, const char* name, int* changed);

//==============================================================================
/** Accessors for the node-changed callback. */
std::uint32_t db_browse_device_get_browse_types (const db_browse_device* device);
const char* db_browse_device_get_name (const db_browse_device* device);
const char* db_browse_device_get_target_name (const db_browse_device* device);
std::uint32_t db_browse_device_get_num_channels (const db_browse_device* device);
db_browse_channel* db_browse_device_channel_at_index (const db_browse_device* device, std::uint32_t index);

const char* db_browse_channel_get_name (const db_browse_channel* channel);
std::uint16_t db_browse_channel_get_id (const db_browse_channel* channel);
db_browse_device* db_browse_channel_get_device (const db_browse_channel* channel);
std::uint32_t db_browse_channel_get_num_labels (const db_browse_channel* channel);
db_browse_label* db_browse_channel_label_at_index (const db_browse_channel* channel, std::uint32_t index);

const char* db_browse_label_get_name (const db_browse_label* label);
db_browse_channel* db_browse_label_get_channel (const db_browse_label* label);
