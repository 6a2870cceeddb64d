#pragma once

#include <dante/kit/aud/aud_error.h>
#include <dante/kit/common/dante_common.h>
#include <dante/kit/dgcp/dgcp.h>

#include <cstddef>
#include <cstdint>

//==============================================================================
/**
    ARCP, the request/response protocol that reads and changes one Dante
    device's routing, as DGCP messages: the version rule, the opcodes, the
    bodies of the requests the kit sends, and bounded readers of the responses
    it receives.

    Readers take a received message with the number of bytes that arrived
    (see dgcp.h) and never fail loudly: a field newer than the response's
    version reads as 0, an offset that does not resolve reads as absent, an
    index beyond the count or the bytes reads as null. Encoders return 0 or
    null when the packet is full and leave the message as it was.

    Pure functions on caller buffers; no allocation, no locks.
*/

enum : std::uint16_t
{
    ARCP_VERSION_MAX = 0x2729,     ///< the newest version the kit speaks (2.7.41)

    ARCP_VERSION_2600 = 0x2600,    ///< flow and label maxima, interface count, receive flow status
    ARCP_VERSION_2601 = 0x2601,    ///< transmit flow status, unicast performance
    ARCP_VERSION_2703 = 0x2703,    ///< node status
    ARCP_VERSION_2711 = 0x2711     ///< per-receive-flow error flags and fields
};

/** major << 12 | (minor & 0xF) << 8 | (patch & 0xFF). */
std::uint16_t arcp_version_make (unsigned major, unsigned minor, unsigned patch);

enum : std::uint16_t
{
    ARCP_OP_PING                = 0x0000,
    ARCP_OP_NODE_QUERY          = 0x1000,
    ARCP_OP_NODE_RENAME         = 0x1001,
    ARCP_OP_NAMES_QUERY         = 0x1002,
    ARCP_OP_NAMES_QUERY_EXT     = 0x1003,
    ARCP_OP_PROPS_QUERY         = 0x1100,
    ARCP_OP_PROPS_SET           = 0x1101,
    ARCP_OP_PROP_AVAIL_QUERY    = 0x1102,
    ARCP_OP_PROPS_TX_FOLLOW_UP  = 0x1F11,
    ARCP_OP_TX_CHANNEL_QUERY    = 0x2000,
    ARCP_OP_TX_LABEL_QUERY      = 0x2010,
    ARCP_OP_TX_LABEL_SET        = 0x2011,
    ARCP_OP_TX_ENABLE           = 0x2020,
    ARCP_OP_TX_DISABLE          = 0x2021,
    ARCP_OP_TX_UNMUTE           = 0x2030,
    ARCP_OP_TX_MUTE             = 0x2031,
    ARCP_OP_TX_VALUE_QUERY      = 0x2032,
    ARCP_OP_TX_FLOW_QUERY       = 0x2200,
    ARCP_OP_RX_CHANNEL_QUERY    = 0x3000,
    ARCP_OP_RX_RENAME           = 0x3001,
    ARCP_OP_RX_SUBSCRIBE        = 0x3010,
    ARCP_OP_RX_UNSUBSCRIBE      = 0x3014,
    ARCP_OP_RX_UNMUTE           = 0x3030,
    ARCP_OP_RX_MUTE             = 0x3031,
    ARCP_OP_RX_FLOW_QUERY       = 0x3200,
    ARCP_OP_PROPS_RX_FOLLOW_UP  = 0x3210,
    ARCP_OP_RX_PORT_RANGE_QUERY = 0x3300
};

/** Response status words. */
enum : std::uint16_t
{
    ARCP_STATUS_CODE_MASK   = 0x0FFF,
    ARCP_STATUS_HAS_DATA    = 0x8000,
    ARCP_STATUS_SUCCESS     = 0x0001,
    ARCP_STATUS_MORE        = 0x0112,   ///< with ARCP_STATUS_HAS_DATA: more to follow
    ARCP_STATUS_NOT_SUPPORTED_CLASS = 0x03  ///< bits 4..11
};

/** Success: code 1, or data carried whatever the code. */
bool arcp_status_is_success (std::uint16_t status);

/** Success with more data to follow. */
bool arcp_status_is_more (std::uint16_t status);

/** Bits 4..11 equal 0x03. */
bool arcp_status_is_not_supported (std::uint16_t status);

/** The kit result of a response status (on status & 0x7FF0). */
aud_error_t dgcp_status_to_aud_error (std::uint16_t status);

//==============================================================================
/** Node flags. */
enum : std::uint16_t
{
    ARCP_NODE_FLAG_NAMES_EXT = 0x0100,   ///< ask names with 0x1003
    ARCP_NODE_FLAG_TX_VALUES = 0x0200    ///< follow a transmit channel query with 0x2032
};

/** Node status bits. */
enum : std::uint32_t
{
    ARCP_NODE_STATUS_NAMES_DIFFER = 0x20000,
    ARCP_NODE_STATUS_BIT16        = 0x10000,
    ARCP_NODE_STATUS_BIT1         = 0x2
};

/** The property keys the kit knows, in mask bit order (bit = index). */
enum { ARCP_PROPERTY_KEY_COUNT = 16 };
extern const std::uint16_t arcp_property_keys[ARCP_PROPERTY_KEY_COUNT];

/** The mask bit of a key, or -1. */
int arcp_property_mask_bit (std::uint16_t key);

/** The 15 keys of the properties query, in their order. */
enum { ARCP_PROPERTIES_QUERY_KEY_COUNT = 15 };
extern const std::uint16_t arcp_properties_query_keys[ARCP_PROPERTIES_QUERY_KEY_COUNT];

//==============================================================================
/** A block of a received message and the bytes from it to the message's end. */
struct arcp_block
{
    const std::uint8_t* data;
    std::uint16_t size;

    explicit operator bool() const { return data != nullptr; }
};

//==============================================================================
void arcp_msg_head_init_vers (std::uint8_t* message, std::uint16_t version, std::uint16_t seqnum, std::uint16_t opcode);

/** The new name with its terminator at offset 10; 0 (nothing written) when it
    needs more than 32 bytes, else 1. */
int arcp_node_relabel_req_init (dgcp_packet* packet, const char* name);

//==============================================================================
/** Range lists: {start, end} entries from offset 12 (start 0: the single id end). */
void arcp_query_range_init (dgcp_packet* packet);
int arcp_query_range_add_range (dgcp_packet* packet, std::uint16_t start, std::uint16_t end);
/** Extends the last range when it ends at id - 1, else appends {0, id}. */
int arcp_query_range_add_id (dgcp_packet* packet, std::uint16_t id);
unsigned arcp_query_range_count (const std::uint8_t* message, std::size_t length);
const std::uint8_t* arcp_query_range_at_index (const std::uint8_t* message, std::size_t length, unsigned index);
void arcp_range_set (std::uint8_t* range, std::uint16_t start, std::uint16_t end);
std::uint16_t arcp_range_start (const std::uint8_t* range);
std::uint16_t arcp_range_end (const std::uint8_t* range);

/** The receiver's check of a range against a table of n ids; start and end
    become the ids to walk. False for an invalid range. */
bool dr_check_arcp_range (std::uint16_t* start, std::uint16_t* end, std::uint16_t n);

//==============================================================================
// Node info (0x1000 response).
std::uint16_t arcp_node_query_flags (const std::uint8_t* message, std::size_t length);
std::uint16_t arcp_node_query_tx_channels (const std::uint8_t* message, std::size_t length);
std::uint16_t arcp_node_query_rx_channels (const std::uint8_t* message, std::size_t length);
std::uint16_t arcp_node_query_tx_slots (const std::uint8_t* message, std::size_t length);
std::uint16_t arcp_node_query_rx_slots (const std::uint8_t* message, std::size_t length);
std::uint16_t arcp_node_query_tx_max_bund (const std::uint8_t* message, std::size_t length);
std::uint16_t arcp_node_query_rx_max_bund (const std::uint8_t* message, std::size_t length);
std::uint16_t arcp_node_query_tx_max_aliases (const std::uint8_t* message, std::size_t length);
std::uint16_t arcp_node_query_intfs (const std::uint8_t* message, std::size_t length);
std::uint32_t arcp_node_query_status (const std::uint8_t* message, std::size_t length);
std::uint16_t arcp_node_query_per_rxflow_error_flags (const std::uint8_t* message, std::size_t length);
std::uint16_t arcp_node_query_per_rxflow_error_fields (const std::uint8_t* message, std::size_t length);

//==============================================================================
// Names (0x1002: the name at offset 10; 0x1003: name and version blocks).
const char* arcp_names_name (const std::uint8_t* message, std::size_t length);

struct arcp_names_ext
{
    const char* current;        ///< null when absent
    const char* default_name;   ///< the current name when absent
    const char* advertised;     ///< the current name when absent
    bool has_versions;
    std::uint8_t router_major, router_minor, router_patch;
    std::uint16_t arcp_version;
};

/** Reads the 0x1003 blocks; false when the name block or its current name is absent. */
bool arcp_names_ext_read (const std::uint8_t* message, std::size_t length, arcp_names_ext* out);

/** The two ports of a receive port range response (0 when not received). */
void arcp_rx_port_range_read (const std::uint8_t* message, std::size_t length, std::uint16_t* first,
                              std::uint16_t* second);

//==============================================================================
// Channel formats.
std::uint32_t arcp_channel_format_rate (arcp_block format);
std::uint8_t arcp_channel_format_encoding_count (arcp_block format);
/** Encoding i, or 0 beyond the count or the bytes. */
std::uint16_t arcp_channel_format_encoding_at_index (arcp_block format, unsigned index);
std::uint16_t arcp_channel_format_native_encoding (arcp_block format);
std::uint16_t arcp_channel_format_pcm_native (arcp_block format);
std::uint16_t arcp_channel_format_pcm_map (arcp_block format);

/** Fills the common formats record from a format block. */
aud_error_t dr_read_arcp_channel_formats (arcp_block format, dante_formats* formats);

//==============================================================================
// Transmit channels (0x2000 response, stride 8).
enum : std::uint16_t
{
    ARCP_TX_CHANNEL_STRIDE   = 8,
    ARCP_TX_FLAG_ENABLED     = 0x0002,
    ARCP_TX_FLAG_STATE       = 0x0004,
    ARCP_TX_FLAG_MUTED       = 0x0008,
    ARCP_CHANNEL_FLAG_VALUE  = 0x0100
};

const std::uint8_t* arcp_204_tx_channels_at_index (const std::uint8_t* message, std::size_t length, unsigned index);
std::uint16_t arcp_204_tx_channel_id (const std::uint8_t* entry);
std::uint16_t arcp_204_tx_channel_flags (const std::uint8_t* entry);
arcp_block arcp_204_tx_channel_format (const std::uint8_t* message, std::size_t length, const std::uint8_t* entry);
const char* arcp_204_tx_channel_label (const std::uint8_t* message, std::size_t length, const std::uint8_t* entry);

/** Value array (0x2032 response, stride 6): range and value. */
enum : std::uint16_t { ARCP_TX_VALUE_STRIDE = 6 };
const std::uint8_t* arcp_tx_values_at_index (const std::uint8_t* message, std::size_t length, unsigned index);

//==============================================================================
// Transmit labels (0x2010 response and 0x2011 request, stride 6).
enum : std::uint16_t { ARCP_TX_LABEL_STRIDE = 6 };

const std::uint8_t* arcp_tx_aliases_at_index (const std::uint8_t* message, std::size_t length, unsigned index);
std::uint16_t arcp_tx_alias_id (const std::uint8_t* entry);
std::uint16_t arcp_tx_alias_channel_id (const std::uint8_t* entry);
const char* arcp_tx_alias_label (const std::uint8_t* message, std::size_t length, const std::uint8_t* entry);

/** Starts the 0x2011 body: a buffered array of one entry. */
std::uint16_t arcp_tx_aliases_init (dgcp_packet* packet);

/** Stores the label only for a non-zero channel id, then appends the entry. */
std::uint8_t* arcp_tx_aliases_alloc_with_label (dgcp_packet* packet, std::uint16_t labelId, std::uint16_t channelId,
                                                const char* label);

//==============================================================================
// Receive channels (0x3000 response, stride 20).
enum : std::uint16_t
{
    ARCP_RX_CHANNEL_STRIDE      = 20,
    ARCP_RX_FLAG_SELF_SUBSCRIBE = 0x0008,
    ARCP_RX_FLAG_MUTED          = 0x0010,
    ARCP_RX_FLAG_MUTE2          = 0x0020,
    ARCP_RX_FLAG_FURTHER        = 0x0400
};

struct arcp_rx_channel_entry
{
    std::uint16_t id;
    std::uint16_t flags;
    arcp_block format;
    const char* tx_channel;     ///< null when absent or unterminated
    const char* tx_device;
    const char* name;
    std::uint8_t interface_mask;
    std::uint8_t availability;
    std::uint8_t status;
    bool has_value;             ///< a value block of 2 words or more
    std::uint16_t value;
};

const std::uint8_t* arcp_204_rx_channels_at_index (const std::uint8_t* message, std::size_t length, unsigned index);

/** Decodes entry i; false beyond the count or the bytes. */
bool arcp_204_rx_channel_read (const std::uint8_t* message, std::size_t length, unsigned index,
                               arcp_rx_channel_entry* out);

/** Starts the 0x3001 body: a buffered array of one entry, reserved stride 4. */
std::uint16_t arcp_204_rx_relabel_init (dgcp_packet* packet);
/** id 0 gives null; a null name asks for the default. */
std::uint8_t* arcp_204_rx_relabel_alloc_with_label (dgcp_packet* packet, std::uint16_t rxId, const char* name);

/** Starts the 0x3010 body: a buffered array of capacity entries, reserved stride 20. */
std::uint16_t arcp_204_rx_sub_req_init (dgcp_packet* packet, std::uint8_t capacity);
std::uint8_t* arcp_204_rx_sub_req_alloc_str (dgcp_packet* packet, std::uint16_t rxId, const char* channel,
                                             const char* device);
/** The offset (as stored) of a string equal to name (ignoring case) that an
    entry already references; otherwise a stored copy when store is set, else 0. */
std::uint16_t arcp_204_rx_sub_req_find_name (dgcp_packet* packet, const char* name, bool store);

//==============================================================================
// Addresses and AES67 flow information.
std::uint16_t arcp_sockaddr_port_raw (arcp_block address);
std::uint32_t arcp_sockaddr_inaddr_raw (arcp_block address);
bool arcp_sockaddr_is_ipv4 (arcp_block address);

struct arcp_aes67_flow_info
{
    std::uint16_t flags;
    std::uint32_t value1;       ///< flag 0x1, network order
    std::uint64_t value2;       ///< flag 0x2
    std::uint64_t value4;       ///< flag 0x4
    std::uint32_t value8;       ///< flag 0x8
};

/** 0 when absent or shorter than 2 words, else 1 (filling out when given). */
int arcp_aes67_flow_info_read (const std::uint8_t* message, std::size_t length, std::uint16_t offset,
                               arcp_aes67_flow_info* out);

//==============================================================================
// Flows (0x2200 and 0x3200 responses: arrays of offsets to flow records).
struct arcp_tx_flow
{
    std::uint16_t id;
    std::uint16_t value;
    arcp_block format;          ///< inline at +4
    std::uint16_t num_interfaces;
    std::uint16_t num_slots;
    const std::uint8_t* record;
    std::uint16_t record_size;
};

/** Flow record i; false when absent, unresolvable, or its interface and slot
    fields run past the message. */
bool arcp_204_tx_bundles_at_index (const std::uint8_t* message, std::size_t length, unsigned index, arcp_tx_flow* out);
arcp_block arcp_204_tx_bundle_addr (const std::uint8_t* message, std::size_t length, const arcp_tx_flow* flow,
                                    unsigned interface);
std::uint16_t arcp_204_tx_bundle_slot_channel (const arcp_tx_flow* flow, unsigned slot);

struct arcp_tx_flow_status
{
    std::uint8_t length;        ///< in 16-bit words
    const char* name2;          ///< length ≥ 3
    const char* name3;          ///< ≥ 4
    std::uint16_t value16;      ///< ≥ 5
    const char* name;           ///< ≥ 6
    std::uint32_t value32;      ///< ≥ 8
    std::uint16_t kind;         ///< ≥ 9
    std::uint16_t aes67;        ///< offset as stored, ≥ 9
};

/** The status block (version 0x2601 and later); false when absent. */
bool arcp_tx_bundle_status (const std::uint8_t* message, std::size_t length, const arcp_tx_flow* flow,
                            arcp_tx_flow_status* out);

struct arcp_rx_flow
{
    std::uint16_t id;
    std::uint16_t flags;
    arcp_block format;
    std::uint16_t num_interfaces;
    std::uint16_t num_slots;
    std::uint16_t map_size;
    const std::uint8_t* record;
    std::uint16_t record_size;
};

bool arcp_204_rx_bundles_at_index (const std::uint8_t* message, std::size_t length, unsigned index, arcp_rx_flow* out);
arcp_block arcp_204_rx_bundle_addr (const std::uint8_t* message, std::size_t length, const arcp_rx_flow* flow,
                                    unsigned interface);
/** The channel map of slot j (at least the map size). */
arcp_block arcp_204_rx_bundle_chan_map (const std::uint8_t* message, std::size_t length, const arcp_rx_flow* flow,
                                        unsigned slot);
/** Whether receive channel id c (from 1) is in the map. */
bool arcp_rx_channel_map_has_chan (arcp_block map, std::uint16_t mapSize, std::uint16_t channel);

struct arcp_rx_flow_status
{
    std::uint8_t status;
    std::uint16_t interface_bits;
    std::uint8_t length;        ///< in 16-bit words
    std::uint32_t value;
    std::uint16_t kind;
    std::uint16_t aes67;        ///< offset as stored; read only for length ≥ 8
};

/** The status block (version 0x2600 and later); false when absent. */
bool arcp_rx_bundle_status (const std::uint8_t* message, std::size_t length, const arcp_rx_flow* flow,
                            arcp_rx_flow_status* out);

//==============================================================================
/** Present, 1 to 32 bytes, none of ".", "=" and "@". */
int arcp_is_valid_label (const char* text);

/** Builds the properties query (0x1100 body) with its 15 keys. */
bool arcp_props_query_init (dgcp_packet* packet);
