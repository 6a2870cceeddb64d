#pragma once

#include <dante/kit/aud/aud_error.h>

#include <cstddef>
#include <cstdint>

//==============================================================================
/**
    DDP packets: the unit the kit exchanges with a Dante Domain Manager, inside
    the frames of the domain-manager link.

    A packet is an 8-byte header (big-endian: header length, version 1, tag
    0x1000, direction, offset of the first header extension), an optional
    area of header extensions (the routing addresses), then messages, each
    starting at a multiple of 4: an 8-byte message header (length, opcode, head
    size, payload size), a 4-byte head (request id, status), the payload padded
    to 4 bytes, then heap items that payload fields refer to by their offset
    from the message start.

    Writers fill a caller's buffer and never grow beyond its capacity; readers
    point into the caller's bytes and never read outside the message (heap
    items), the header (extensions) or the packet (messages). Nothing
    allocates. Malformed input gives INVALIDDATA, a walk that runs off the end
    NOTFOUND, a missing argument INVALIDPARAMETER and a full buffer NOMEMORY.

    @code
    std::uint8_t buffer[1500];
    ddp_packet_writer packet;
    ddp_message_writer message;
    ddp_domain_packet_header_init (&packet, buffer, sizeof (buffer), 0);
    ddp_packet_write_add_destination_with_source (&packet, ddp_routing_address_make (0xFFFFFFFF, 0), 0);
    ddp_packet_allocate_request_head (&packet, &message, DDP_OP_DEREGISTER_LOOKUP, 1);
    ddp_domain_lookup_query_deregister_payload_write (&message, &key);
    // send packet.buffer, packet.used bytes
    @endcode
*/

/** A domain routing address: node id in the low 32 bits, component id in the
    next 16. Node 0xFFFFFFFF with component 0 is the domain manager itself. */
typedef std::uint64_t ddp_routing_address;

inline ddp_routing_address ddp_routing_address_make (std::uint32_t node, std::uint16_t component)
{
    return (ddp_routing_address) node | ((ddp_routing_address) component << 32);
}

inline std::uint32_t ddp_routing_address_node (ddp_routing_address address)         { return (std::uint32_t) address; }
inline std::uint16_t ddp_routing_address_component (ddp_routing_address address)    { return (std::uint16_t) (address >> 32); }

enum : std::uint8_t
{
    DDP_DIRECTION_UNSET    = 0,
    DDP_DIRECTION_REQUEST  = 2,
    DDP_DIRECTION_RESPONSE = 3
};

enum : std::uint8_t
{
    DDP_EXTENSION_DESTINATION = 0x40,
    DDP_EXTENSION_SOURCE      = 0x41
};

enum
{
    DDP_PACKET_HEADER_SIZE  = 8,
    DDP_MESSAGE_HEADER_SIZE = 8,
    DDP_REQUEST_HEAD_SIZE   = 4,
    DDP_ROUTING_EXTENSION_SIZE = 8,
    DDP_DOMAIN_EXTENSION_AREA  = 16   ///< one destination and one source extension
};

/** The one opcode whose payload and head sizes need not be multiples of 4. */
enum : std::uint16_t { DDP_OP_UNALIGNED_PAYLOAD = 0x8005 };

//==============================================================================
struct ddp_packet_writer
{
    std::uint8_t* buffer;
    std::uint16_t capacity;
    std::uint16_t used;
};

struct ddp_message_writer
{
    ddp_packet_writer* packet;
    std::uint8_t* message;
    std::uint8_t* head;
    std::uint8_t* payload;      ///< null until allocated
};

struct ddp_packet_reader
{
    std::uint16_t length;
    const std::uint8_t* data;
    std::uint16_t tag;
};

struct ddp_message_reader
{
    const ddp_packet_reader* packet;
    std::uint16_t offset;       ///< of the message in the packet
    std::uint16_t length;
    std::uint16_t opcode;
    std::uint16_t head_size;
    std::uint16_t payload_size;
    std::uint16_t heap_size;
    const std::uint8_t* message;
    const std::uint8_t* head;
    const std::uint8_t* payload;    ///< null when the payload size is 0
};

struct ddp_extension_cursor
{
    const ddp_packet_reader* packet;
    std::uint16_t area_start;
    std::uint16_t header_length;
    std::uint16_t current;          ///< 0 before the first
    const std::uint8_t* extension;
    std::uint8_t length;            ///< bits 0-1 cleared
    std::uint8_t type;
};

struct ddp_routing_headers
{
    const std::uint8_t* destination;    ///< the destination extension, or null
    const std::uint8_t* source;         ///< the source extension, or null
    ddp_routing_address source_address;
    ddp_routing_address destination_address;
    std::uint16_t component_id;         ///< where the packet is routed
    std::uint8_t direction;
};

//==============================================================================
/** Starts a packet with an 8-byte header: 00 08 00 01 10 00 00 00. */
aud_error_t ddp_packet_init_write (ddp_packet_writer* writer, std::uint8_t* buffer, std::uint16_t capacity);

/** The same with a zeroed extension area (a multiple of 4 bytes). */
aud_error_t ddp_packet_init_write_with_extension (ddp_packet_writer* writer, std::uint8_t* buffer,
                                                  std::uint16_t capacity, std::uint16_t extensionSize);

/** Another name of ddp_packet_init_write_with_extension. */
aud_error_t ddp_packet_header_init (ddp_packet_writer* writer, std::uint8_t* buffer, std::uint16_t capacity,
                                    std::uint16_t extensionSize);

/** A domain packet: 16 more bytes of extension area, for the route. */
aud_error_t ddp_domain_packet_header_init (ddp_packet_writer* writer, std::uint8_t* buffer, std::uint16_t capacity,
                                           std::uint16_t extensionSize);

/** A domain response packet, routed back along inbound's route when given. */
aud_error_t ddp_domain_packet_header_init_response (ddp_packet_writer* writer, std::uint8_t* buffer,
                                                    std::uint16_t capacity, std::uint16_t extensionSize,
                                                    const ddp_routing_headers* inbound);

/** size bytes (rounded up to 4) appended to the packet, or null when they do
    not fit. */
std::uint8_t* ddp_packet_write_grow_packet (ddp_packet_writer* writer, size_t size);

/** 1 when the direction was unset (it is now set) or equals direction. */
int ddp_packet_write_apply_direction (ddp_packet_writer* writer, std::uint8_t direction);

/** Puts a zeroed extension of type and size (rounded up to 4) into the first
    free place of the packet's extension area. */
aud_error_t ddp_packet_insert_hdr_extension (std::uint8_t* packet, std::uint8_t type, size_t size, std::uint8_t** out);

aud_error_t ddp_packet_write_add_destination_with_source (ddp_packet_writer* writer, ddp_routing_address destination,
                                                          ddp_routing_address source);

/** The inbound route reversed: its source becomes the destination and its
    destination the source. */
aud_error_t ddp_packet_write_add_reverse_address (ddp_packet_writer* writer, const ddp_routing_headers* inbound);

/** Appends a message with a request (response) head; the packet's direction
    becomes request (response), and a packet of the other direction is
    refused with INVALIDDATA. */
aud_error_t ddp_packet_allocate_request_head (ddp_packet_writer* writer, ddp_message_writer* message,
                                              std::uint16_t opcode, std::uint16_t requestId);
aud_error_t ddp_packet_allocate_response_head (ddp_packet_writer* writer, ddp_message_writer* message,
                                               std::uint16_t opcode, std::uint16_t requestId);

/** Appends the payload to the message (its size field gets size, the message
    grows by size rounded up to 4). The bytes are not cleared. */
aud_error_t ddp_message_allocate_payload (ddp_message_writer* message, size_t size);

/** Appends a heap item to the last message of the packet; *offset (when not
    null) receives its offset from the message start, in network byte order,
    ready to be copied into a payload field. A missing writer, size 0 or
    missing data store 0 and give null; no room gives null, offset untouched. */
std::uint8_t* ddp_message_allocate_on_heap_no_zero (ddp_message_writer* message, std::uint16_t* offset, size_t size);
std::uint8_t* ddp_message_allocate_data (ddp_message_writer* message, std::uint16_t* offset, size_t size,
                                         const void* data);
std::uint8_t* ddp_message_allocate_string (ddp_message_writer* message, std::uint16_t* offset, const char* string);

//==============================================================================
/** Opens length bytes as a packet. INVALIDDATA when they cannot hold a header
    or are longer than a packet can be (65535 bytes). */
aud_error_t ddp_packet_init_read (ddp_packet_reader* reader, const void* data, size_t length);

/** Opens the packet being written. NOTINITIALISED when nothing was written. */
aud_error_t ddp_packet_init_read_from_write (ddp_packet_reader* reader, const ddp_packet_writer* writer);

/** Opens the packet and its first message; NOTFOUND when it holds none. */
aud_error_t ddp_packet_init_read_first_message (ddp_packet_reader* reader, ddp_message_reader* message,
                                                const void* data, size_t length);

/** The offset of the item after the one at offset (the header at 0);
    NOTFOUND when the packet ends there. */
aud_error_t ddp_packet_next_message_offset (const ddp_packet_reader* reader, std::uint16_t* next, std::uint16_t offset);

/** Decodes the message at offset (0: the first message). */
aud_error_t ddp_packet_read_message (const ddp_packet_reader* reader, ddp_message_reader* message, std::uint16_t offset);

/** Decodes the message at bytes, of which available may be read. */
aud_error_t ddp_message_init_read (ddp_message_reader* message, const std::uint8_t* bytes, size_t available);

/** The heap item of size bytes at offset (host order) from the message start,
    or null unless it lies wholly inside the message, at or after the payload. */
const std::uint8_t* ddp_heap_resolve_sized (const ddp_message_reader* message, std::uint16_t offset, size_t size);

/** The string at offset, or null unless it and its terminator lie inside the
    message. */
const char* ddp_heap_read_string (const ddp_message_reader* message, std::uint16_t offset);

//==============================================================================
aud_error_t ddp_packet_header_extension_read_first (const ddp_packet_reader* reader, ddp_extension_cursor* cursor);
aud_error_t ddp_packet_header_extension_read_next (ddp_extension_cursor* cursor);

/** Finds the first destination and source extensions; NOTFOUND when the packet
    has none at all. A routing extension shorter than 8 bytes is INVALIDDATA. */
aud_error_t ddp_domain_packet_get_routing_extensions (const ddp_packet_reader* reader, ddp_routing_headers* headers);

/** The direction and the decoded addresses; NOTFOUND without a destination. */
aud_error_t ddp_domain_packet_read_routing_headers (const ddp_packet_reader* reader, ddp_routing_headers* headers);

/** The address held by the 6 bytes of a routing extension from its byte 2. */
ddp_routing_address ddp_domain_routing_address_from_raw (const std::uint8_t* raw);

/** Decides which component an inbound packet goes to (headers->component_id):
    HOSTUNREACH for a packet to another node, INVALIDDATA for a destination the
    local side cannot take. */
aud_error_t ddp_route_inbound_packet (const ddp_packet_reader* reader, std::uint32_t localNode,
                                      std::uint16_t localComponent, std::uint16_t upstreamComponent,
                                      ddp_routing_headers* headers);

/** Writes component into the source extension of a packet being written when
    its source component is 0. */
aud_error_t ddp_apply_return_path_from_local (ddp_routing_headers* headers, std::uint16_t component);
