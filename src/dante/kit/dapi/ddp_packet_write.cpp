#include "ddp_packet.h"

#include "ddp_bytes.h"

#include <algorithm>
#include <cstring>

namespace
{
    void ddpWriteRouting (std::uint8_t* extension, ddp_routing_address address)
    {
        ddp_put_u32 (extension + 2, ddp_routing_address_node (address));
        ddp_put_u16 (extension + 6, ddp_routing_address_component (address));
    }

    aud_error_t ddpWriteAllocateHead (ddp_packet_writer* writer, ddp_message_writer* message, std::uint8_t direction,
                                      std::uint16_t opcode, std::uint16_t requestId)
    {
        if (writer == nullptr || writer->buffer == nullptr)
            return AUD_ERR_INVALIDPARAMETER;

        if (! ddp_packet_write_apply_direction (writer, direction))
            return AUD_ERR_INVALIDDATA;

        if (message == nullptr)
            return AUD_ERR_INVALIDPARAMETER;

        constexpr std::uint32_t size = DDP_MESSAGE_HEADER_SIZE + DDP_REQUEST_HEAD_SIZE;

        if ((std::uint32_t) writer->used + size > writer->capacity)
            return AUD_ERR_NOMEMORY;

        std::uint8_t* m = writer->buffer + writer->used;
        writer->used = (std::uint16_t) (writer->used + size);

        ddp_put_u16 (m, (std::uint16_t) size);
        ddp_put_u16 (m + 2, opcode);
        ddp_put_u16 (m + 4, DDP_REQUEST_HEAD_SIZE);
        ddp_put_u16 (m + 6, 0);
        ddp_put_u16 (m + 8, requestId);
        ddp_put_u16 (m + 10, 0);

        *message = { writer, m, m + DDP_MESSAGE_HEADER_SIZE, nullptr };
        return AUD_SUCCESS;
    }

    /** Appends size bytes (rounded up) to the message; the padding is zeroed. */
    std::uint8_t* ddpWriteGrowMessage (ddp_message_writer* message, size_t size)
    {
        ddp_packet_writer* writer = message->packet;
        const std::uint32_t rounded = ddp_round4 ((std::uint32_t) std::min<size_t> (size, 0x10000));

        if (size > 0xFFFF || (std::uint32_t) writer->used + rounded > writer->capacity)
            return nullptr;

        std::uint8_t* bytes = writer->buffer + writer->used;
        writer->used = (std::uint16_t) (writer->used + rounded);
        ddp_put_u16 (message->message, (std::uint16_t) (ddp_get_u16 (message->message) + rounded));
        std::memset (bytes + size, 0, rounded - size);
        return bytes;
    }
}

aud_error_t ddp_packet_init_write (ddp_packet_writer* writer, std::uint8_t* buffer, std::uint16_t capacity)
{
    if (writer == nullptr || buffer == nullptr || capacity == 0)
        return AUD_ERR_INVALIDPARAMETER;

    if (capacity < DDP_PACKET_HEADER_SIZE)
        return AUD_ERR_NOMEMORY;

    *writer = { buffer, capacity, DDP_PACKET_HEADER_SIZE };
    const std::uint8_t header[DDP_PACKET_HEADER_SIZE] = { 0x00, 0x08, 0x00, 0x01, 0x10, 0x00, 0x00, 0x00 };
    std::memcpy (buffer, header, sizeof (header));
    return AUD_SUCCESS;
}

aud_error_t ddp_packet_init_write_with_extension (ddp_packet_writer* writer, std::uint8_t* buffer,
                                                  std::uint16_t capacity, std::uint16_t extensionSize)
{
    if (extensionSize % 4 != 0)
        return AUD_ERR_INVALIDPARAMETER;

    const aud_error_t result = ddp_packet_init_write (writer, buffer, capacity);

    if (result != AUD_SUCCESS)
        return result;

    std::uint8_t* area = ddp_packet_write_grow_packet (writer, extensionSize);

    if (area == nullptr)
        return AUD_ERR_NOMEMORY;

    ddp_put_u16 (buffer, (std::uint16_t) (DDP_PACKET_HEADER_SIZE + extensionSize));
    buffer[7] = DDP_PACKET_HEADER_SIZE;
    std::memset (area, 0, extensionSize);
    return AUD_SUCCESS;
}

aud_error_t ddp_packet_header_init (ddp_packet_writer* writer, std::uint8_t* buffer, std::uint16_t capacity,
                                    std::uint16_t extensionSize)
{
    return ddp_packet_init_write_with_extension (writer, buffer, capacity, extensionSize);
}

aud_error_t ddp_domain_packet_header_init (ddp_packet_writer* writer, std::uint8_t* buffer, std::uint16_t capacity,
                                           std::uint16_t extensionSize)
{
    if (extensionSize > 0xFFFF - DDP_DOMAIN_EXTENSION_AREA)
        return AUD_ERR_INVALIDPARAMETER;

    return ddp_packet_init_write_with_extension (writer, buffer, capacity,
                                                 (std::uint16_t) (extensionSize + DDP_DOMAIN_EXTENSION_AREA));
}

aud_error_t ddp_domain_packet_header_init_response (ddp_packet_writer* writer, std::uint8_t* buffer,
                                                    std::uint16_t capacity, std::uint16_t extensionSize,
                                                    const ddp_routing_headers* inbound)
{
    const aud_error_t result = ddp_domain_packet_header_init (writer, buffer, capacity, extensionSize);

    if (result != AUD_SUCCESS)
        return result;

    ddp_packet_write_apply_direction (writer, DDP_DIRECTION_RESPONSE);

    if (inbound == nullptr)
        return AUD_SUCCESS;

    return ddp_packet_write_add_reverse_address (writer, inbound);
}

std::uint8_t* ddp_packet_write_grow_packet (ddp_packet_writer* writer, size_t size)
{
    if (writer == nullptr || writer->buffer == nullptr || size > 0xFFFF)
        return nullptr;

    const std::uint32_t rounded = ddp_round4 ((std::uint32_t) size);

    if ((std::uint32_t) writer->used + rounded > writer->capacity)
        return nullptr;

    std::uint8_t* bytes = writer->buffer + writer->used;
    writer->used = (std::uint16_t) (writer->used + rounded);
    return bytes;
}

int ddp_packet_write_apply_direction (ddp_packet_writer* writer, std::uint8_t direction)
{
    if (writer == nullptr || writer->buffer == nullptr)
        return 0;

    std::uint8_t& byte = writer->buffer[6];

    if ((byte & 3) == 0)
    {
        byte = (std::uint8_t) ((byte & ~3) | (direction & 3));
        return 1;
    }

    return (byte & 3) == (direction & 3) ? 1 : 0;
}

aud_error_t ddp_packet_insert_hdr_extension (std::uint8_t* packet, std::uint8_t type, size_t size, std::uint8_t** out)
{
    if (packet == nullptr || out == nullptr || size == 0)
        return AUD_ERR_INVALIDPARAMETER;

    const std::uint16_t headerLength = ddp_get_u16 (packet);
    const std::uint8_t start = packet[7];

    if (headerLength == 0 || start == 0)
        return AUD_ERR_INVALIDDATA;

    const std::uint32_t end = std::min<std::uint32_t> (headerLength, 255);

    if (start >= end || size > 255)
        return AUD_ERR_NOMEMORY;

    const std::uint32_t rounded = ddp_round4 ((std::uint32_t) size);

    if (start + rounded > end)
        return AUD_ERR_NOMEMORY;

    for (std::uint32_t at = start; at + 3 <= end;)
    {
        const std::uint8_t length = packet[at];

        if (length >= 4)
        {
            at += length & ~3u;
            continue;
        }

        if (length != 0 || at + rounded > end)
            return AUD_ERR_NOMEMORY;

        std::memset (packet + at, 0, rounded);
        packet[at] = (std::uint8_t) rounded;
        packet[at + 1] = type;
        *out = packet + at;
        return AUD_SUCCESS;
    }

    return AUD_ERR_NOMEMORY;
}

aud_error_t ddp_packet_write_add_destination_with_source (ddp_packet_writer* writer, ddp_routing_address destination,
                                                          ddp_routing_address source)
{
    if (writer == nullptr || writer->buffer == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    std::uint8_t* extension = nullptr;
    aud_error_t result = ddp_packet_insert_hdr_extension (writer->buffer, DDP_EXTENSION_DESTINATION,
                                                          DDP_ROUTING_EXTENSION_SIZE, &extension);
    if (result != AUD_SUCCESS)
        return result;

    ddpWriteRouting (extension, destination);
    result = ddp_packet_insert_hdr_extension (writer->buffer, DDP_EXTENSION_SOURCE, DDP_ROUTING_EXTENSION_SIZE, &extension);

    if (result != AUD_SUCCESS)
        return result;

    ddpWriteRouting (extension, source);
    return AUD_SUCCESS;
}

aud_error_t ddp_packet_write_add_reverse_address (ddp_packet_writer* writer, const ddp_routing_headers* inbound)
{
    if (writer == nullptr || writer->buffer == nullptr || inbound == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    std::uint8_t* extension = nullptr;

    if (ddp_packet_insert_hdr_extension (writer->buffer, DDP_EXTENSION_DESTINATION, DDP_ROUTING_EXTENSION_SIZE,
                                         &extension) == AUD_SUCCESS
        && inbound->source != nullptr)
        std::memcpy (extension + 2, inbound->source + 2, 6);

    const aud_error_t result = ddp_packet_insert_hdr_extension (writer->buffer, DDP_EXTENSION_SOURCE,
                                                                DDP_ROUTING_EXTENSION_SIZE, &extension);
    if (result != AUD_SUCCESS)
        return result;

    if (inbound->destination != nullptr)
        std::memcpy (extension + 2, inbound->destination + 2, 6);

    return AUD_SUCCESS;
}

aud_error_t ddp_packet_allocate_request_head (ddp_packet_writer* writer, ddp_message_writer* message,
                                              std::uint16_t opcode, std::uint16_t requestId)
{
    return ddpWriteAllocateHead (writer, message, DDP_DIRECTION_REQUEST, opcode, requestId);
}

aud_error_t ddp_packet_allocate_response_head (ddp_packet_writer* writer, ddp_message_writer* message,
                                               std::uint16_t opcode, std::uint16_t requestId)
{
    return ddpWriteAllocateHead (writer, message, DDP_DIRECTION_RESPONSE, opcode, requestId);
}

aud_error_t ddp_message_allocate_payload (ddp_message_writer* message, size_t size)
{
    if (message == nullptr || message->packet == nullptr || message->message == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    std::uint8_t* payload = ddpWriteGrowMessage (message, size);

    if (payload == nullptr)
        return AUD_ERR_NOMEMORY;

    message->payload = payload;
    ddp_put_u16 (message->message + 6, (std::uint16_t) size);
    return AUD_SUCCESS;
}

std::uint8_t* ddp_message_allocate_on_heap_no_zero (ddp_message_writer* message, std::uint16_t* offset, size_t size)
{
    if (message == nullptr || message->packet == nullptr || message->message == nullptr || size == 0)
    {
        if (offset != nullptr)
            *offset = 0;

        return nullptr;
    }

    const std::uint16_t before = ddp_get_u16 (message->message);
    std::uint8_t* item = ddpWriteGrowMessage (message, size);

    if (item != nullptr && offset != nullptr)
        *offset = ddp_u16_as_stored (before);

    return item;
}

std::uint8_t* ddp_message_allocate_data (ddp_message_writer* message, std::uint16_t* offset, size_t size,
                                         const void* data)
{
    if (data == nullptr)
    {
        if (offset != nullptr)
            *offset = 0;

        return nullptr;
    }

    std::uint8_t* item = ddp_message_allocate_on_heap_no_zero (message, offset, size);

    if (item != nullptr)
        std::memcpy (item, data, size);

    return item;
}

std::uint8_t* ddp_message_allocate_string (ddp_message_writer* message, std::uint16_t* offset, const char* string)
{
    if (string == nullptr)
    {
        if (offset != nullptr)
            *offset = 0;

        return nullptr;
    }

    return ddp_message_allocate_data (message, offset, std::strlen (string) + 1, string);
}
