#pragma once

#include <dante/kit/aud/aud_error.h>
#include <dante/kit/aud/aud_sockaddr.h>
#include <dante/kit/aud/aud_utime.h>
#include <dante/kit/common/dante_common.h>

#include <cstddef>
#include <cstdint>

//==============================================================================
/**
    What every conmon path shares: the 24-byte message head (big-endian) that
    precedes each body, the sender's instance id, the channel types, the
    endpoint-address record, the networks table, the remote-device subscription
    record with its fixed table, and the sequence window that lets one copy of
    a message through when it arrives over several networks.

    Plain data and pure functions; kit thread only, nothing is locked.
*/

enum : std::uint16_t
{
    CONMON_MESSAGE_HEAD_SIZE     = 24,
    CONMON_MESSAGE_MAX_BODY_SIZE = 1448,   ///< the most a control body may carry
    CONMON_HEAD_CODE_DEFAULT     = 0xFFFF  ///< the head code of every message this system sends
};

/** The wire head; every field is big-endian bytes. */
struct conmon_message_head
{
    std::uint8_t head_code[2];
    std::uint8_t total_size[2];     ///< head plus body
    std::uint8_t seqnum[2];
    std::uint8_t process_id[2];
    dante_id64 device_id;           ///< opaque, copied as it is
    std::uint8_t vendor_id[8];      ///< "Audinate" for Audinate's bodies
};

/** A message body: at most CONMON_MESSAGE_MAX_BODY_SIZE bytes after the head. */
struct conmon_message_body_t
{
    std::uint8_t data[CONMON_MESSAGE_MAX_BODY_SIZE];
};

/** A whole message as the kit keeps one. */
struct conmon_message
{
    conmon_message_head head;
    conmon_message_body_t body;
};

/** The sender of a message: the head's device id as stored and the process id
    in host order. Compared byte-wise as a whole; all zero means none. */
typedef dante_instance_id conmon_instance_id;

/** The 8 characters of Audinate's vendor id, without terminator. */
extern const std::uint8_t CONMON_VENDOR_ID_AUDINATE_TOKEN[8];
extern const std::uint8_t* const CONMON_VENDOR_ID_AUDINATE;

std::uint16_t conmon_message_head_get_seqnum (const conmon_message_head* head);
std::uint16_t conmon_message_head_get_total_size (const conmon_message_head* head);
/** Total size - 24 in 16 bits: a total below 24 wraps. */
std::uint16_t conmon_message_head_get_body_size (const conmon_message_head* head);
void conmon_message_head_get_instance_id (const conmon_message_head* head, conmon_instance_id* out);
/** Writes head code, total size (body + 24) and vendor id; leaves sequence
    number and sender for whoever sends the message. */
void conmon_message_head_init (conmon_message_head* head, std::uint16_t headCode, std::uint16_t bodySize,
                               const std::uint8_t* vendorId);
void conmon_message_head_set_seqnum (conmon_message_head* head, std::uint16_t seqnum);
void conmon_message_head_set_instance_id (conmon_message_head* head, const conmon_instance_id* id);

bool conmon_instance_id_is_zero (const conmon_instance_id* id);
bool conmon_instance_id_equals (const conmon_instance_id* a, const conmon_instance_id* b);

//==============================================================================
/** Channel types; every per-type table of the conmon layer has 9 rows. */
typedef std::uint16_t conmon_channel_type;

enum : conmon_channel_type
{
    CONMON_CHANNEL_TYPE_CONTROL          = 0,
    CONMON_CHANNEL_TYPE_METERING         = 1,
    CONMON_CHANNEL_TYPE_STATUS           = 2,
    CONMON_CHANNEL_TYPE_BROADCAST        = 3,
    CONMON_CHANNEL_TYPE_LOCAL            = 4,
    CONMON_CHANNEL_TYPE_SERIAL           = 5,
    CONMON_CHANNEL_TYPE_KEEPALIVE        = 6,
    CONMON_CHANNEL_TYPE_VENDOR_BROADCAST = 7,
    CONMON_CHANNEL_TYPE_MONITORING       = 8,
    CONMON_NUM_CHANNELS                  = 9
};

/** "control" ... "monitoring"; null for a type without a row. */
const char* conmon_channel_type_to_string (conmon_channel_type type);

//==============================================================================
/** One entry per network (ids 0 and 1). Host order except the addresses. */
struct conmon_endpoint_address
{
    std::uint32_t address;      ///< IPv4, network byte order
    std::uint16_t port;
    std::uint8_t padding[2];
};

struct conmon_endpoint_addresses
{
    std::uint16_t count;        ///< entries in use, 0 to 2
    std::uint16_t valid_mask;   ///< bit i: entry i is valid
    conmon_endpoint_address entries[2];
};

constexpr unsigned CONMON_MAX_NETWORKS = 2;

/** Counts first, then per entry below the count: valid bit, address, port;
    -1, 0 or 1 (count differences as they are). A count beyond 2 compares
    the two entries there are. */
int conmon_endpoint_addresses_compare (const conmon_endpoint_addresses* a, const conmon_endpoint_addresses* b);

/** "[10.0.0.1:8800,10.1.0.1:8800]", "[]" for none; cut where the buffer ends. */
char* conmon_endpoint_addresses_to_string (const conmon_endpoint_addresses* addresses, char* buffer, size_t size);

//==============================================================================
/** A Dante network of the computer as the local conmon server reports it. */
struct conmon_network
{
    char name[64];                  ///< always empty
    std::uint32_t interface_index;  ///< 0 = none
    std::uint32_t word1;
    std::uint32_t word2;
    std::uint8_t hardware_address[6];
    std::uint8_t padding[2];
    std::uint32_t address_block[4]; ///< [1] is the IPv4 address, network byte order
    std::uint32_t word3;
};

struct conmon_networks
{
    std::uint16_t count;
    std::uint8_t padding[2];
    conmon_network networks[CONMON_MAX_NETWORKS];
};

inline std::uint32_t conmon_network_get_ip_address (const conmon_network* network)
{
    return network->address_block[1];
}

//==============================================================================
/** A subscription to a remote device; all zero is a free slot. */
struct conmon_client_subscription
{
    std::uint32_t flags;            ///< CONMON_SUBSCRIPTION_FLAG_...
    conmon_channel_type channel_type;
    char device_name[32];
    std::uint16_t port;
    conmon_instance_id instance_id;
    conmon_endpoint_addresses addresses;
    aud_sockaddr sockaddrs[CONMON_MAX_NETWORKS];
    std::uint16_t rxstatus;
    std::uint16_t connections_available;
    std::uint16_t connections_active;
};

enum : std::uint32_t
{
    CONMON_SUBSCRIPTION_FLAG_CHANNEL_TYPE = 0x01,
    CONMON_SUBSCRIPTION_FLAG_DEVICE_NAME  = 0x02,
    CONMON_SUBSCRIPTION_FLAG_PORT         = 0x04,
    CONMON_SUBSCRIPTION_FLAG_INSTANCE_ID  = 0x08,
    CONMON_SUBSCRIPTION_FLAG_ADDRESSES    = 0x10,
    CONMON_SUBSCRIPTION_FLAG_RX           = 0x20,
    CONMON_SUBSCRIPTION_FLAGS_NEW_RX      = 0x27
};

/** What the table lookups match on. */
struct conmon_client_subscription_key
{
    conmon_channel_type channel_type;
    const char* device_name;
    std::uint16_t port;
};

const char* conmon_client_subscription_get_device_name (const conmon_client_subscription* s);
std::uint16_t conmon_client_subscription_get_rxstatus (const conmon_client_subscription* s);
/** Null unless the record holds one. */
const conmon_instance_id* conmon_client_subscription_get_instance_id (const conmon_client_subscription* s);
const conmon_endpoint_addresses* conmon_client_subscription_get_addresses (const conmon_client_subscription* s);

void conmon_client_subscription_clear (conmon_client_subscription* s);
/** A fresh receive subscription (flags 0x27) for key; a name beyond 31
    characters is cut. */
void conmon_client_subscription_initialise_rx (conmon_client_subscription* s, const conmon_client_subscription_key* key,
                                               std::uint16_t status);

// The setters return 1 when the record changed, else 0.
int conmon_client_subscription_set_instance_id (conmon_client_subscription* s, const conmon_instance_id* id);
int conmon_client_subscription_set_addresses (conmon_client_subscription* s, const conmon_endpoint_addresses* addresses);
int conmon_client_subscription_set_status (conmon_client_subscription* s, std::uint16_t status);
int conmon_client_subscription_set_connections_active (conmon_client_subscription* s, std::uint16_t value);
/** Also drops from connections active every bit not available any more. */
int conmon_client_subscription_set_connections_available (conmon_client_subscription* s, std::uint16_t value);

/** 1 when both are given and every field their flags mark valid is equal
    (names compared exactly), else 0. */
int conmon_client_subscription_equals (const conmon_client_subscription* a, const conmon_client_subscription* b);

/** Builds a socket address for every valid endpoint entry. */
void conmon_client_subscription_update_sockaddrs (conmon_client_subscription* s);

//==============================================================================
/** A fixed table of subscription slots. */
struct conmon_client_subscriptions
{
    std::uint16_t size;
    conmon_client_subscription* slots;
};

conmon_client_subscriptions* conmon_client_subscriptions_new (std::uint16_t size);
void conmon_client_subscriptions_delete (conmon_client_subscriptions* table);
std::uint16_t conmon_client_subscriptions_size (const conmon_client_subscriptions* table);
/** Slot i; callers stay below the size. */
conmon_client_subscription* conmon_client_subscriptions_subscription_at_index (conmon_client_subscriptions* table,
                                                                               std::uint16_t i);
/** The first used slot with the key's channel type, name (letter case
    ignored) and port; null when none. */
conmon_client_subscription* conmon_client_subscriptions_get_rx_subscription (conmon_client_subscriptions* table,
                                                                             const conmon_client_subscription_key* key);
conmon_client_subscription* conmon_client_subscriptions_get_rx_subscription_ignore_port (
    conmon_client_subscriptions* table, const conmon_client_subscription_key* key);
/** Takes the first free slot; NOBUFS when the table is full. */
aud_error_t conmon_client_subscriptions_add_rx_subscription (conmon_client_subscriptions* table,
                                                             const conmon_client_subscription_key* key,
                                                             std::uint16_t status, conmon_client_subscription** out);
void conmon_client_subscriptions_remove_subscription (conmon_client_subscriptions* table, conmon_client_subscription* s);
void conmon_client_subscriptions_clear (conmon_client_subscriptions* table);

//==============================================================================
/** Remembers recent messages so that a copy arriving on another network
    within the lifetime is recognised. */
struct conmon_message_window_slot
{
    std::uint16_t seqnum;
    conmon_instance_id instance_id;
    std::uint16_t network_mask;     ///< bit n: a copy arrived on network n; 0 = never filled
    aud_sockaddr sources[CONMON_MAX_NETWORKS];
    aud_utime time;
};

struct conmon_message_window
{
    std::uint16_t capacity;
    std::uint16_t lifetime;         ///< seconds
    std::uint16_t next;
    conmon_message_window_slot* slots;
};

/** Null when memory fails or the capacity is 0. */
conmon_message_window* conmon_message_window_new (std::uint16_t capacity, std::uint16_t lifetime);
void conmon_message_window_delete (conmon_message_window* window);

/** 1 for a new message (recorded in the next slot), 0 for a copy seen within
    the lifetime. A network id beyond 1 gives 1 and records nothing. */
int conmon_message_window_add (conmon_message_window* window, const conmon_instance_id* instance, std::uint16_t seqnum,
                               std::uint16_t networkId, const aud_sockaddr* source, const aud_utime* now);
