#pragma once

#include <dante/kit/aud/aud_error.h>
#include <dante/kit/common/dante_common.h>

#include <cstddef>
#include <cstdint>

//==============================================================================
/**
    DGCP2 messages: a 10-byte big-endian head (version, size, sequence number,
    opcode, status), or a 20-byte head that adds the sender's process id and
    device id, followed by a body of items reached through 16-bit body
    offsets. Writers append items and keep the body size even; readers never
    look past the body the head's size gives.

    Pure functions on a message record; kit thread only, nothing is locked.
*/

enum : std::uint16_t
{
    DGCP2_HEAD_SIZE       = 10,
    DGCP2_HEAD2_SIZE      = 20,
    DGCP2_PACKET_SIZE     = 1472,

    DGCP2_OPCODE_KEEPALIVE  = 0,
    DGCP2_OPCODE_CONNECT    = 1,
    DGCP2_OPCODE_DISCONNECT = 2,

    DGCP2_STATUS_REQUEST       = 0,
    DGCP2_STATUS_RESPONSE      = 1,
    DGCP2_STATUS_EVENT         = 2,
    DGCP2_STATUS_NOT_CONNECTED = 0x81
};

enum : int
{
    DGCP2_HEAD_KIND_PLAIN    = 1,
    DGCP2_HEAD_KIND_INSTANCE = 2
};

/** A message buffer with its head kind. */
struct dgcp2_message
{
    int head_kind;
    std::uint16_t head_size;        ///< 10, 20, or 0 for an unknown kind
    std::uint16_t max_body_size;    ///< so that head and body never exceed 1472 bytes
    std::uint8_t* body;             ///< packet + head size
    std::uint8_t packet[DGCP2_PACKET_SIZE];
};

/** The elements of an array16 item: written big-endian through the pointer. */
struct dgcp2_array16
{
    std::uint16_t offset;           ///< body offset of the item (writers); 0 (readers)
    std::uint16_t count;
    std::uint8_t* elements;         ///< count big-endian u16 values
};

struct dgcp2_const_array16
{
    std::uint16_t count;            ///< held to the elements that lie inside the body
    std::uint16_t reserved;
    const std::uint8_t* elements;
};

/** Element i of an array (big-endian); callers stay below the count. */
std::uint16_t dgcp2_array16_get (const dgcp2_const_array16* array, std::uint16_t i);
void dgcp2_array16_set (dgcp2_array16* array, std::uint16_t i, std::uint16_t value);

//==============================================================================
void dgcp2_message_prepare (dgcp2_message* message, int headKind);
void dgcp2_message_init_request (dgcp2_message* message, std::uint16_t version, std::uint16_t opcode);
/** Process id and device id into a 20-byte head; null writes zeros. */
void dgcp2_head2_set_instance_id (std::uint8_t* head, const dante_instance_id* instance);
/** The instance id a 20-byte head carries. */
void dgcp2_head2_get_instance_id (const std::uint8_t* head, dante_instance_id* out);

std::uint8_t* dgcp2_message_get_packet (dgcp2_message* message);
const std::uint8_t* dgcp2_message_get_const_packet (const dgcp2_message* message);
std::uint8_t* dgcp2_message_get_head (dgcp2_message* message);
const std::uint8_t* dgcp2_message_get_const_head (const dgcp2_message* message);
std::uint8_t* dgcp2_message_get_head2 (dgcp2_message* message);
std::uint16_t dgcp2_message_get_head_size (const dgcp2_message* message);
std::uint16_t dgcp2_message_get_max_body_size (const dgcp2_message* message);
/** The body bytes in use: the head's size less the head, 0 when it is smaller. */
std::uint16_t dgcp2_message_get_body_size (const dgcp2_message* message);

std::uint16_t dgcp2_head_get_version (const std::uint8_t* head);
std::uint16_t dgcp2_head_get_size (const std::uint8_t* head);
std::uint16_t dgcp2_head_get_seqnum (const std::uint8_t* head);
std::uint16_t dgcp2_head_get_opcode (const std::uint8_t* head);
std::uint16_t dgcp2_head_get_status (const std::uint8_t* head);
void dgcp2_head_set_seqnum (std::uint8_t* head, std::uint16_t seqnum);
void dgcp2_head_set_status (std::uint8_t* head, std::uint16_t status);
void dgcp2_head_inc_size (std::uint8_t* head, std::uint16_t bytes);

//==============================================================================
// Writers: MSGSIZE (nothing changed) when the item does not fit; INVALIDPARAMETER
// for a missing message, string or output.
aud_error_t dgcp2_heap_write_fixed_raw (dgcp2_message* message, std::uint16_t length, const void* bytes, std::uint16_t* offset);
aud_error_t dgcp2_heap_write_uint32 (dgcp2_message* message, std::uint32_t value, std::uint16_t* offset);
aud_error_t dgcp2_heap_write_str (dgcp2_message* message, const char* string, std::uint16_t* offset);
aud_error_t dgcp2_heap_write_wcs32 (dgcp2_message* message, const std::uint32_t* string, std::uint16_t* offset);
aud_error_t dgcp2_heap_alloc_array16 (dgcp2_message* message, std::uint16_t count, dgcp2_array16* array);

// Readers: INVALIDPARAMETER for an offset outside the body or misaligned.
aud_error_t dgcp2_heap_read_fixed_raw (const dgcp2_message* message, std::uint16_t offset, std::uint16_t length, void* destination);
aud_error_t dgcp2_heap_read_uint32 (const dgcp2_message* message, std::uint16_t offset, std::uint32_t* value);
/** Copies into destination (capacity *size), terminated and cut when needed;
    *size becomes the source's full length. A source without a terminator
    in the body ends at the body's end. */
aud_error_t dgcp2_heap_read_str (const dgcp2_message* message, std::uint16_t offset, char* destination, std::size_t* size);
/** At most *count - 1 characters, then a zero; *count becomes the number copied. */
aud_error_t dgcp2_heap_read_wcs32 (const dgcp2_message* message, std::uint16_t offset, std::uint32_t* destination,
                                   std::size_t* count);
aud_error_t dgcp2_heap_get_array16 (const dgcp2_message* message, std::uint16_t offset, dgcp2_const_array16* array);

//==============================================================================
aud_error_t dgcp2_status_to_error (std::uint16_t status);
const char* dgcp2_status_to_string (std::uint16_t status);
