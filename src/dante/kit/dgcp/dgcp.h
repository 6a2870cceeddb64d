#pragma once

#include <cstddef>
#include <cstdint>

//==============================================================================
/**
    DGCP, the message layout under the routing protocol: a 10-byte head
    (version, size, sequence number, opcode, status, all big-endian u16)
    followed by a body whose variable parts are data blocks reached through
    16-bit message-relative offsets (0 = absent).

    Offsets travel between these functions as they are stored in a message
    (big-endian bytes read as a native u16), so an allocated offset can be
    stored in a field unchanged and a field read from a message can be handed
    to a resolver unchanged.

    Writers work on a packet record (capacity and message); they never grow a
    message beyond its capacity (nor beyond the record's buffer) and report 0
    or null instead, leaving the message as it was except for alignment padding
    a failed block allocation already added.

    Readers take a received message together with the number of bytes that
    arrived: the message ends at the smaller of its head's size and that length,
    and no reader looks past it. A reader never returns a block that starts in
    the head, at or past the end, misaligned, or with fewer bytes than asked
    before the end. None of these functions allocates; nothing is locked.
*/

enum : std::uint16_t
{
    DGCP_HEAD_SIZE        = 10,
    DGCP_DEFAULT_CAPACITY = 1400,
    DGCP_ARRAY_HEAD_SIZE  = 12     ///< head, capacity byte and count byte
};

/** The bytes of a packet record's message buffer. */
enum { DGCP_PACKET_BUFFER_SIZE = 1408 };

/** A message being written. A capacity of 0 stands for the default of 1400
    and becomes 1400 at the first size change; a capacity beyond the buffer is
    held to the buffer. */
struct dgcp_packet
{
    std::uint64_t capacity;
    std::uint8_t message[DGCP_PACKET_BUFFER_SIZE];
};

//==============================================================================
void dgcp_init (std::uint8_t* message, std::uint16_t version, std::uint16_t seqnum, std::uint16_t opcode);

std::uint16_t dgcp_version (const std::uint8_t* message);
std::uint16_t dgcp_size (const std::uint8_t* message);
std::uint16_t dgcp_seqnum (const std::uint8_t* message);
std::uint16_t dgcp_opcode (const std::uint8_t* message);
std::uint16_t dgcp_status (const std::uint8_t* message);
void dgcp_set_size (std::uint8_t* message, std::uint16_t size);
void dgcp_set_seqnum (std::uint8_t* message, std::uint16_t seqnum);
void dgcp_set_status (std::uint8_t* message, std::uint16_t status);

/** The end of a received message: the head's size bounded by the bytes that
    arrived; 0 when fewer than a head arrived. */
std::uint16_t dgcp_received_end (const std::uint8_t* message, std::size_t length);

//==============================================================================
/** Makes the message 10 + bodySize bytes long; the new size, or 0 when that
    exceeds the capacity. */
std::uint16_t dgcp_set_data_size (dgcp_packet* packet, std::uint32_t bodySize);

/** Grows the message by bytes; the new size, or 0 when it would not fit. */
std::uint16_t dgcp_increment_size (dgcp_packet* packet, std::uint32_t bytes);

/** Appends a block of length bytes aligned to 2^alignment (padding not
    written); its offset as stored, or 0. out (when given) gets its address. */
std::uint16_t dgcp_offset_allocate (dgcp_packet* packet, std::uint16_t length, unsigned alignment, std::uint8_t** out);

/** dgcp_offset_allocate with data copied into the block. */
std::uint16_t dgcp_offset_allocate_data (dgcp_packet* packet, std::uint16_t length, unsigned alignment,
                                         const void* data);

/** A byte-aligned copy of the string with its terminator; 0 for null or no room. */
std::uint16_t dgcp_store_string (dgcp_packet* packet, const char* text);

//==============================================================================
/** The block at offset (as stored) of a received message, or null (logged
    at notice level, an absent offset silently). lower is raised to 10; an
    upper bound of 0 means the end of the message. remaining (when given) gets
    the bytes from the block to the end. */
const std::uint8_t* dgcp_offset_resolve_sized (const std::uint8_t* message, std::size_t length, std::uint16_t offset,
                                               std::uint16_t lower, std::uint16_t upper, unsigned alignment,
                                               std::uint16_t minimum, std::uint16_t* remaining);

const std::uint8_t* dgcp_offset_resolve (const std::uint8_t* message, std::size_t length, std::uint16_t offset,
                                         std::uint16_t lower, unsigned alignment, std::uint16_t minimum);

/** A string terminated inside the message (and below upper when given), or
    null; textLength (when given) gets its length without the terminator. */
const char* dgcp_get_string (const std::uint8_t* message, std::size_t length, std::uint16_t offset,
                             std::uint16_t lower, std::uint16_t upper, std::uint16_t* textLength);

/** A block whose first byte gives its length in 16-bit words: returned when
    that length is at least minimum bytes and the block ends inside the message. */
const std::uint8_t* dgcp_extensible_data_resolve (const std::uint8_t* message, std::size_t length, std::uint16_t offset,
                                                  std::uint16_t lower, unsigned alignment, std::uint16_t minimum);

//==============================================================================
/** A plain array body: message size 12, count 0 (the capacity byte is left). */
void dgcp_array_msg_init (dgcp_packet* packet);

/** Grows the message by one stride and returns the zeroed entry, or null. */
std::uint8_t* dgcp_array_msg_alloc_entry (dgcp_packet* packet, std::uint16_t stride);

/** Reserves capacity entries of stride bytes; the new size, or 0. */
std::uint16_t dgcp_array_msg_buffer_init (dgcp_packet* packet, std::uint8_t capacity, std::uint16_t stride);

/** The next reserved slot, zeroed, or null when all are taken. */
std::uint8_t* dgcp_array_msg_buffer_alloc_entry (dgcp_packet* packet, std::uint16_t stride);

/** The count byte of an array body (0 for a message too short to hold one). */
std::uint8_t dgcp_array_msg_count (const std::uint8_t* message, std::size_t length);

/** Entry index of a received array, or null beyond the count or the end. */
const std::uint8_t* dgcp_array_msg_entry_at_index (const std::uint8_t* message, std::size_t length,
                                                   unsigned index, std::uint16_t stride);

std::uint8_t* dgcp_array_msg_entry_at_index_mutable (dgcp_packet* packet, unsigned index, std::uint16_t stride);

/** 12 + count × stride: the lower bound of blocks referenced from entries. */
std::uint32_t dgcp_array_msg_size (const std::uint8_t* message, std::size_t length, std::uint16_t stride);

const std::uint8_t* dgcp_array_msg_buffer_get_data (const std::uint8_t* message, std::size_t length,
                                                    std::uint16_t offset, std::uint16_t stride, unsigned alignment,
                                                    std::uint16_t minimum);
const char* dgcp_array_msg_buffer_get_string (const std::uint8_t* message, std::size_t length, std::uint16_t offset,
                                              std::uint16_t stride);

//==============================================================================
/** Property lists: entries {key, value} of 4 bytes in a buffered array; the
    value is stored as given (a wire-order integer or an allocated offset). */
std::uint8_t* dgcp_props_alloc (dgcp_packet* packet, std::uint16_t key, std::uint16_t storedValue);

/** A property query entry {key} of 2 bytes in a plain array. */
std::uint8_t* dgcp_props_query_alloc (dgcp_packet* packet, std::uint16_t key);

/** The first entry with key, or null. */
const std::uint8_t* dgcp_props_by_key (const std::uint8_t* message, std::size_t length, std::uint16_t key);

std::uint16_t dgcp_prop_key (const std::uint8_t* entry);
std::uint16_t dgcp_prop_valint (const std::uint8_t* entry);
/** The value as stored, for the resolvers. */
std::uint16_t dgcp_prop_offset (const std::uint8_t* entry);

/** A u16 as stored in a message, from a host value, and back. */
std::uint16_t dgcp_u16_as_stored (std::uint16_t hostValue);
std::uint16_t dgcp_u16_from_stored (std::uint16_t stored);
