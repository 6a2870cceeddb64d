#pragma once

#include <dante/kit/common/dante_common.h>
#include "ddp_packet.h"

//==============================================================================
/**
    The domain messages the kit exchanges with a Dante Domain Manager inside
    DDP packets: device lookups, the domain list, ARCP messages and control-
    and-monitoring messages carried over the domain.

    Each writer takes a message writer right after its head was allocated and
    allocates the payload first; each reader takes a message reader. Decoded
    strings and data are pointers into the message and live as long as its
    bytes. Readers bound every access by the message: a short or inconsistent
    message is refused with INVALIDDATA, and a heap offset that does not lie
    inside the message resolves to nothing.
*/
enum : std::uint16_t
{
    DDP_OP_CONMON_CONTROL             = 0x2002,
    DDP_OP_CONMON_MONITORING          = 0x2003,
    DDP_OP_ARCP                       = 0x2004,
    DDP_OP_REGISTER_LOOKUP            = 0x2009,
    DDP_OP_DEREGISTER_LOOKUP          = 0x200A,
    DDP_OP_LOOKUP_UPDATE              = 0x200B,
    DDP_OP_CONMON_REGISTER_MONITORING = 0x2010,
    DDP_OP_CONMON_SUBSCRIBE           = 0x2011,
    DDP_OP_CONMON_SET_DOMAIN          = 0x2012,
    DDP_OP_CONMON_SUBSCRIPTION_STATUS = 0x2013
};

//==============================================================================
/** What a register-lookup request asks the domain manager for. */
struct ddp_lookup_query
{
    dante_domain_uuid domain;
    std::uint32_t key;              ///< written by the registration
    std::uint16_t mode;
    std::uint16_t flags;            ///< DDP_LOOKUP_QUERY_...
    std::uint16_t filter;
    char device_name[32];
    dante_id64 device_id;
};

enum : std::uint16_t
{
    DDP_LOOKUP_QUERY_DEVICE_ID   = 0x1,
    DDP_LOOKUP_QUERY_DEVICE_NAME = 0x2,
    DDP_LOOKUP_QUERY_FILTER      = 0x4
};

/** One advertised service of a looked-up device. */
struct ddp_lookup_service
{
    const char* type;               ///< in the message
    const std::uint8_t* txt;        ///< in the message, or null
    std::uint16_t txt_length;
    std::uint16_t port;
    std::uint32_t reserved;
};

enum : std::uint16_t
{
    DDP_LOOKUP_SERVICE_ARC = 0x1,
    DDP_LOOKUP_SERVICE_CMC = 0x2,
    DDP_LOOKUP_SERVICE_VIA = 0x4
};

struct ddp_lookup_device
{
    char name[32];
    std::uint32_t info_present;
    std::int32_t state;             ///< 0, 1, 2, or 255 for anything else
    ddp_routing_address routing_address;
    char second_name[32];
    std::uint64_t value_a;
    std::uint64_t value_b;
    std::uint32_t value_c;
    std::uint32_t value_d;
    std::uint16_t service_flags;    ///< DDP_LOOKUP_SERVICE_...
    ddp_lookup_service arc;
    ddp_lookup_service cmc;
    ddp_lookup_service via;
};

struct ddp_lookup_update
{
    dante_domain_uuid domain;
    std::uint32_t key;
    std::uint32_t final;            ///< the lookup ends with this update
    std::uint32_t device_present;
    ddp_lookup_device device;
};

/** The 32-byte register payload from query, with the device name and id on the
    heap. INVALIDDATA for a name of 32 characters or more. */
aud_error_t ddp_domain_lookup_query_register_payload_write (ddp_message_writer* message, const ddp_lookup_query* query);

/** The 4-byte deregister payload: the lookup key. */
aud_error_t ddp_domain_lookup_query_deregister_payload_write (ddp_message_writer* message, const std::uint32_t* key);

aud_error_t ddp_domain_lookup_update_payload_read (const ddp_message_reader* message, ddp_lookup_update* update);

/** Reads the device record at offset (as stored in the message, network order). */
aud_error_t ddp_domain_lookup_device_read (const ddp_message_reader* message, std::uint16_t offset,
                                           ddp_lookup_device* device);

//==============================================================================
/** The payload of a domain-list message. */
struct ddp_domain_list_info
{
    const ddp_message_reader* message;
    const std::uint8_t* item_table;     ///< count, reserved, count offsets; null when absent or outside the message
    std::uint32_t first_id;
    std::uint32_t last_id;
};

struct ddp_domain_list_entry
{
    std::uint16_t id;
    dante_domain_uuid uuid;
    const char* name;                   ///< in the message, or null
    std::uint8_t value[16];
    std::uint32_t access_policy;
    dante_capability_mask capabilities;
    const char* second_text;            ///< in the message, or null
};

aud_error_t ddp_domain_list_msg__read (const ddp_message_reader* message, ddp_domain_list_info* info);

/** The number of items in the item table (0 without a table). */
std::uint16_t ddp_domain_list_item_count (const ddp_domain_list_info* info);

/** The offset of item index, as stored; 0 beyond the table. */
std::uint16_t ddp_domain_list_item_offset (const ddp_domain_list_info* info, std::uint16_t index);

/** Reads the item at offset (as stored). */
aud_error_t ddp_domain_list_item__read (const ddp_message_reader* message, std::uint16_t offset,
                                        ddp_domain_list_entry* entry);

//==============================================================================
/** An ARCP message carried to a device: its length and its bytes on the heap. */
aud_error_t ddp_domain_write_arcp_message (ddp_message_writer* message, const std::uint8_t* arcp, std::uint16_t length);

/** The status, request id and carried ARCP bytes of a response (each output
    optional); the bytes only with status 0 and when they lie in the message. */
aud_error_t ddp_domain_read_arcp_response (const ddp_message_reader* message, std::uint16_t* status,
                                           std::uint16_t* requestId, const std::uint8_t** arcp, std::uint16_t* length);

//==============================================================================
struct ddp_conmon_message_info
{
    const char* sender_name;            ///< null when absent
    std::uint16_t channel_type;
    const std::uint8_t* conmon_message; ///< head and body, null when absent
    std::uint16_t conmon_message_length;
};

struct ddp_conmon_register_info
{
    std::uint32_t register_flag;        ///< 1 register, 0 unregister
    dante_domain_uuid domain;
    std::uint16_t channel_type;
    std::uint16_t handler_selector;
    std::uint32_t address;              ///< network byte order
    std::uint16_t unicast_port;
};

struct ddp_conmon_subscribe_info
{
    std::uint16_t table_size;
    std::uint32_t subscribe;            ///< 1 subscribe, 0 unsubscribe
    dante_domain_uuid domain;
    std::uint16_t channel_type;
    const char* device_name;            ///< may be null
    std::uint32_t address;              ///< network byte order
    std::uint16_t unicast_port;
};

struct ddp_conmon_subscription_status
{
    std::uint16_t index;
    dante_domain_uuid domain;
    std::uint16_t channel_type;
    const char* device_name;            ///< null when absent
    std::uint32_t address;              ///< as stored
    std::uint16_t port;
    dante_instance_id instance;
    std::uint16_t rx_status;
    std::uint8_t connections_available;
    std::uint8_t connections_active;
};

aud_error_t ddp_domain_write_conmon_set_domain_payload (ddp_message_writer* message, const dante_domain_uuid* domain);

/** A conmon control message: the two parts, one after the other, on the heap. */
aud_error_t ddp_domain_write_conmon_control_payload (ddp_message_writer* message, std::uint16_t value,
                                                     const void* first, std::uint16_t firstLength,
                                                     const void* second, std::uint16_t secondLength);

aud_error_t ddp_domain_read_conmon_monitoring_request (const ddp_message_reader* message, std::uint16_t* requestId,
                                                       ddp_conmon_message_info* info);
aud_error_t ddp_domain_read_conmon_monitoring_event (const ddp_message_reader* message, std::uint16_t* requestId,
                                                     ddp_conmon_message_info* info);

aud_error_t ddp_domain_write_conmon_register_payload (ddp_message_writer* message, const ddp_conmon_register_info* info);

/** NOBUFS when the device name does not fit. */
aud_error_t ddp_domain_write_conmon_subscribe_payload (ddp_message_writer* message, const ddp_conmon_subscribe_info* info);

aud_error_t ddp_domain_read_conmon_subscribe_response (const ddp_message_reader* message, std::uint16_t* requestId,
                                                       ddp_conmon_subscription_status* status);
aud_error_t ddp_domain_read_conmon_subscription_status_request (const ddp_message_reader* message,
                                                                std::uint16_t* requestId,
                                                                ddp_conmon_subscription_status* status);

/** Decodes the 48 status bytes at bytes, which must lie inside the message. */
aud_error_t ddp_conmon_read_conmon_subscription_status (const ddp_message_reader* message, const std::uint8_t* bytes,
                                                        ddp_conmon_subscription_status* status);
