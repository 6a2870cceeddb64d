#include "dgcp.h"

#include <dante/kit/aud/aud_log.h>
#include <dante/kit/dapi/ddp_bytes.h>

#include <algorithm>
#include <cstring>

namespace
{
    const char* const dgcpResolveName = "dgcp_offset_resolve_sized";

    /** The usable capacity: the default for 0, never more than the buffer. */
    std::uint32_t dgcpCapacity (const dgcp_packet* packet)
    {
        const std::uint64_t capacity = packet->capacity == 0 ? (std::uint64_t) DGCP_DEFAULT_CAPACITY : packet->capacity;
        return (std::uint32_t) std::min<std::uint64_t> (capacity, DGCP_PACKET_BUFFER_SIZE);
    }

    std::uint16_t dgcpResize (dgcp_packet* packet, std::uint32_t size)
    {
        if (packet->capacity == 0)
            packet->capacity = DGCP_DEFAULT_CAPACITY;

        if (size > dgcpCapacity (packet))
            return 0;

        dgcp_set_size (packet->message, (std::uint16_t) size);
        return (std::uint16_t) size;
    }
}

//==============================================================================
void dgcp_init (std::uint8_t* message, std::uint16_t version, std::uint16_t seqnum, std::uint16_t opcode)
{
    ddp_put_u16 (message, version);
    ddp_put_u16 (message + 2, DGCP_HEAD_SIZE);
    ddp_put_u16 (message + 4, seqnum);
    ddp_put_u16 (message + 6, opcode);
    ddp_put_u16 (message + 8, 0);
}

std::uint16_t dgcp_version (const std::uint8_t* message)  { return ddp_get_u16 (message); }
std::uint16_t dgcp_size (const std::uint8_t* message)     { return ddp_get_u16 (message + 2); }
std::uint16_t dgcp_seqnum (const std::uint8_t* message)   { return ddp_get_u16 (message + 4); }
std::uint16_t dgcp_opcode (const std::uint8_t* message)   { return ddp_get_u16 (message + 6); }
std::uint16_t dgcp_status (const std::uint8_t* message)   { return ddp_get_u16 (message + 8); }
void dgcp_set_size (std::uint8_t* message, std::uint16_t size)        { ddp_put_u16 (message + 2, size); }
void dgcp_set_seqnum (std::uint8_t* message, std::uint16_t seqnum)    { ddp_put_u16 (message + 4, seqnum); }
void dgcp_set_status (std::uint8_t* message, std::uint16_t status)    { ddp_put_u16 (message + 8, status); }

std::uint16_t dgcp_received_end (const std::uint8_t* message, std::size_t length)
{
    if (message == nullptr || length < DGCP_HEAD_SIZE)
        return 0;

    return (std::uint16_t) std::min<std::size_t> (dgcp_size (message), std::min<std::size_t> (length, 0xFFFF));
}

std::uint16_t dgcp_u16_as_stored (std::uint16_t hostValue)  { return ddp_u16_as_stored (hostValue); }
std::uint16_t dgcp_u16_from_stored (std::uint16_t stored)   { return ddp_u16_from_stored (stored); }

//==============================================================================
std::uint16_t dgcp_set_data_size (dgcp_packet* packet, std::uint32_t bodySize)
{
    return dgcpResize (packet, bodySize + DGCP_HEAD_SIZE);
}

std::uint16_t dgcp_increment_size (dgcp_packet* packet, std::uint32_t bytes)
{
    return dgcpResize (packet, (std::uint32_t) dgcp_size (packet->message) + bytes);
}

std::uint16_t dgcp_offset_allocate (dgcp_packet* packet, std::uint16_t length, unsigned alignment, std::uint8_t** out)
{
    if (length == 0 || alignment > 8)
        return 0;

    const std::uint32_t mask = (1u << alignment) - 1u;
    const std::uint32_t size = dgcp_size (packet->message);
    const std::uint32_t rounded = (size + mask) & ~mask;

    if (rounded != size && dgcpResize (packet, rounded) == 0)
        return 0;

    if (dgcpResize (packet, rounded + length) == 0)
        return 0;

    if (out != nullptr)
        *out = packet->message + rounded;

    return ddp_u16_as_stored ((std::uint16_t) rounded);
}

std::uint16_t dgcp_offset_allocate_data (dgcp_packet* packet, std::uint16_t length, unsigned alignment,
                                         const void* data)
{
    std::uint8_t* block = nullptr;
    const std::uint16_t offset = dgcp_offset_allocate (packet, length, alignment, &block);

    if (offset != 0 && data != nullptr)
        std::memcpy (block, data, length);

    return offset;
}

std::uint16_t dgcp_store_string (dgcp_packet* packet, const char* text)
{
    if (text == nullptr)
        return 0;

    const std::size_t length = std::strlen (text) + 1;

    if (length > DGCP_PACKET_BUFFER_SIZE)
        return 0;

    return dgcp_offset_allocate_data (packet, (std::uint16_t) length, 0, text);
}

//==============================================================================
const std::uint8_t* dgcp_offset_resolve_sized (const std::uint8_t* message, std::size_t length, std::uint16_t offset,
                                               std::uint16_t lower, std::uint16_t upper, unsigned alignment,
                                               std::uint16_t minimum, std::uint16_t* remaining)
{
    const std::uint32_t at = ddp_u16_from_stored (offset);

    if (at == 0 || message == nullptr)
        return nullptr;

    std::uint32_t low = std::max<std::uint32_t> (lower, DGCP_HEAD_SIZE);
    std::uint32_t end = dgcp_received_end (message, length);

    if (upper != 0)
    {
        if (low >= upper)
        {
            dt_log (DT_LOG_NOTICE, "%s: upper bound %u < lower bound %u", dgcpResolveName, (unsigned) upper, low);
            return nullptr;
        }

        end = std::min<std::uint32_t> (end, upper);
    }

    if (at < low || at >= end)
    {
        dt_log (DT_LOG_NOTICE, "%s: offset %u not in range %u .. %u", dgcpResolveName, at, low, end);
        return nullptr;
    }

    const std::uint32_t left = end - at;

    if (left < minimum)
    {
        dt_log (DT_LOG_NOTICE, "%s: max size %u < min size %u", dgcpResolveName, left, (unsigned) minimum);
        return nullptr;
    }

    const std::uint32_t mask = alignment > 8 ? 0xFFFFu : (1u << alignment) - 1u;

    if ((at & mask) != 0)
    {
        dt_log (DT_LOG_NOTICE, "%s: offset %u mismatched alignment %u (%x)", dgcpResolveName, at, alignment, mask);
        return nullptr;
    }

    if (remaining != nullptr)
        *remaining = (std::uint16_t) left;

    return message + at;
}

const std::uint8_t* dgcp_offset_resolve (const std::uint8_t* message, std::size_t length, std::uint16_t offset,
                                         std::uint16_t lower, unsigned alignment, std::uint16_t minimum)
{
    return dgcp_offset_resolve_sized (message, length, offset, lower, 0, alignment, minimum, nullptr);
}

const char* dgcp_get_string (const std::uint8_t* message, std::size_t length, std::uint16_t offset,
                             std::uint16_t lower, std::uint16_t upper, std::uint16_t* textLength)
{
    std::uint16_t left = 0;
    const std::uint8_t* block = dgcp_offset_resolve_sized (message, length, offset, lower, upper, 0, 1, &left);

    if (block == nullptr)
        return nullptr;

    const void* terminator = std::memchr (block, 0, left);

    if (terminator == nullptr)
        return nullptr;

    if (textLength != nullptr)
        *textLength = (std::uint16_t) (static_cast<const std::uint8_t*> (terminator) - block);

    return reinterpret_cast<const char*> (block);
}

const std::uint8_t* dgcp_extensible_data_resolve (const std::uint8_t* message, std::size_t length, std::uint16_t offset,
                                                  std::uint16_t lower, unsigned alignment, std::uint16_t minimum)
{
    std::uint16_t left = 0;
    const std::uint8_t* block = dgcp_offset_resolve_sized (message, length, offset, lower, 0, alignment, 2, &left);

    if (block == nullptr)
        return nullptr;

    const std::uint32_t bytes = 2u * block[0];
    return bytes >= minimum && bytes <= left ? block : nullptr;
}

//==============================================================================
void dgcp_array_msg_init (dgcp_packet* packet)
{
    if (dgcp_set_data_size (packet, 2) != 0)
        packet->message[11] = 0;
}

std::uint8_t* dgcp_array_msg_alloc_entry (dgcp_packet* packet, std::uint16_t stride)
{
    const std::uint8_t count = packet->message[11];

    if (count == 0xFF || dgcp_increment_size (packet, stride) == 0)
        return nullptr;

    std::uint8_t* entry = packet->message + DGCP_ARRAY_HEAD_SIZE + (std::uint32_t) count * stride;
    packet->message[11] = (std::uint8_t) (count + 1);
    std::memset (entry, 0, stride);
    return entry;
}

std::uint16_t dgcp_array_msg_buffer_init (dgcp_packet* packet, std::uint8_t capacity, std::uint16_t stride)
{
    const std::uint16_t size = dgcp_set_data_size (packet, (std::uint32_t) capacity * stride + 2);

    if (size != 0)
    {
        packet->message[10] = capacity;
        packet->message[11] = 0;
    }

    return size;
}

std::uint8_t* dgcp_array_msg_buffer_alloc_entry (dgcp_packet* packet, std::uint16_t stride)
{
    const std::uint8_t count = packet->message[11];

    if (count >= packet->message[10])
        return nullptr;

    std::uint8_t* entry = packet->message + DGCP_ARRAY_HEAD_SIZE + (std::uint32_t) count * stride;

    if (entry + stride > packet->message + DGCP_PACKET_BUFFER_SIZE)
        return nullptr;

    packet->message[11] = (std::uint8_t) (count + 1);
    std::memset (entry, 0, stride);
    return entry;
}

std::uint8_t dgcp_array_msg_count (const std::uint8_t* message, std::size_t length)
{
    return dgcp_received_end (message, length) >= DGCP_ARRAY_HEAD_SIZE ? message[11] : 0;
}

const std::uint8_t* dgcp_array_msg_entry_at_index (const std::uint8_t* message, std::size_t length,
                                                   unsigned index, std::uint16_t stride)
{
    if (index >= dgcp_array_msg_count (message, length))
        return nullptr;

    const std::uint32_t at = DGCP_ARRAY_HEAD_SIZE + index * stride;
    return at + stride <= dgcp_received_end (message, length) ? message + at : nullptr;
}

std::uint8_t* dgcp_array_msg_entry_at_index_mutable (dgcp_packet* packet, unsigned index, std::uint16_t stride)
{
    if (index >= packet->message[11])
        return nullptr;

    const std::uint32_t at = DGCP_ARRAY_HEAD_SIZE + index * stride;
    return at + stride <= DGCP_PACKET_BUFFER_SIZE ? packet->message + at : nullptr;
}

std::uint32_t dgcp_array_msg_size (const std::uint8_t* message, std::size_t length, std::uint16_t stride)
{
    return DGCP_ARRAY_HEAD_SIZE + (std::uint32_t) dgcp_array_msg_count (message, length) * stride;
}

const std::uint8_t* dgcp_array_msg_buffer_get_data (const std::uint8_t* message, std::size_t length,
                                                    std::uint16_t offset, std::uint16_t stride, unsigned alignment,
                                                    std::uint16_t minimum)
{
    const std::uint32_t lower = dgcp_array_msg_size (message, length, stride);
    return lower > 0xFFFF ? nullptr
                          : dgcp_offset_resolve (message, length, offset, (std::uint16_t) lower, alignment, minimum);
}

const char* dgcp_array_msg_buffer_get_string (const std::uint8_t* message, std::size_t length, std::uint16_t offset,
                                              std::uint16_t stride)
{
    const std::uint32_t lower = dgcp_array_msg_size (message, length, stride);
    return lower > 0xFFFF ? nullptr : dgcp_get_string (message, length, offset, (std::uint16_t) lower, 0, nullptr);
}

//==============================================================================
std::uint8_t* dgcp_props_alloc (dgcp_packet* packet, std::uint16_t key, std::uint16_t storedValue)
{
    std::uint8_t* entry = dgcp_array_msg_buffer_alloc_entry (packet, 4);

    if (entry != nullptr)
    {
        ddp_put_u16 (entry, key);
        std::memcpy (entry + 2, &storedValue, 2);
    }

    return entry;
}

std::uint8_t* dgcp_props_query_alloc (dgcp_packet* packet, std::uint16_t key)
{
    std::uint8_t* entry = dgcp_array_msg_alloc_entry (packet, 2);

    if (entry != nullptr)
        ddp_put_u16 (entry, key);

    return entry;
}

const std::uint8_t* dgcp_props_by_key (const std::uint8_t* message, std::size_t length, std::uint16_t key)
{
    const unsigned count = dgcp_array_msg_count (message, length);

    for (unsigned i = 0; i < count; ++i)
    {
        const std::uint8_t* entry = dgcp_array_msg_entry_at_index (message, length, i, 4);

        if (entry == nullptr)
            return nullptr;

        if (ddp_get_u16 (entry) == key)
            return entry;
    }

    return nullptr;
}

std::uint16_t dgcp_prop_key (const std::uint8_t* entry)     { return ddp_get_u16 (entry); }
std::uint16_t dgcp_prop_valint (const std::uint8_t* entry)  { return ddp_get_u16 (entry + 2); }

std::uint16_t dgcp_prop_offset (const std::uint8_t* entry)
{
    std::uint16_t stored;
    std::memcpy (&stored, entry + 2, 2);
    return stored;
}
