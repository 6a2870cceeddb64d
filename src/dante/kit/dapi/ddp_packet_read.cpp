#include "ddp_packet.h"

#include "ddp_bytes.h"

#include <cstring>

namespace
{
    constexpr std::uint16_t ddpReadVersion = 1;

    std::uint16_t ddpReadHeaderLength (const ddp_packet_reader* reader)  { return ddp_get_u16 (reader->data); }
    std::uint16_t ddpReadVersionOf (const ddp_packet_reader* reader)     { return ddp_get_u16 (reader->data + 2); }
}

aud_error_t ddp_packet_init_read (ddp_packet_reader* reader, const void* data, size_t length)
{
    if (reader == nullptr || data == nullptr || length == 0)
        return AUD_ERR_INVALIDPARAMETER;

    if (length > 0xFFFF)
        return AUD_ERR_INVALIDDATA;

    *reader = { (std::uint16_t) length, static_cast<const std::uint8_t*> (data), 0 };

    // Every header field is read below: too few bytes for a header is malformed.
    if (length < DDP_PACKET_HEADER_SIZE || ddpReadHeaderLength (reader) < DDP_PACKET_HEADER_SIZE)
        return AUD_ERR_INVALIDDATA;

    reader->tag = ddp_get_u16 (reader->data + 4);
    return AUD_SUCCESS;
}

aud_error_t ddp_packet_init_read_from_write (ddp_packet_reader* reader, const ddp_packet_writer* writer)
{
    if (reader == nullptr || writer == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (writer->buffer == nullptr || writer->used < DDP_PACKET_HEADER_SIZE)
        return AUD_ERR_NOTINITIALISED;

    *reader = { writer->used, writer->buffer, ddp_get_u16 (writer->buffer + 4) };
    return AUD_SUCCESS;
}

aud_error_t ddp_packet_init_read_first_message (ddp_packet_reader* reader, ddp_message_reader* message,
                                                const void* data, size_t length)
{
    aud_error_t result = ddp_packet_init_read (reader, data, length);

    if (result != AUD_SUCCESS)
        return result;

    if (ddpReadVersionOf (reader) != ddpReadVersion)
        return AUD_ERR_INVALIDDATA;

    const std::uint32_t offset = ddp_round4 (ddpReadHeaderLength (reader));

    if (offset + 4 >= reader->length)
        return AUD_ERR_NOTFOUND;

    if (message == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    result = ddp_message_init_read (message, reader->data + offset, reader->length - offset);

    if (result != AUD_SUCCESS)
        return result;

    message->packet = reader;
    message->offset = (std::uint16_t) offset;
    return AUD_SUCCESS;
}

aud_error_t ddp_packet_next_message_offset (const ddp_packet_reader* reader, std::uint16_t* next, std::uint16_t offset)
{
    if (reader == nullptr || reader->data == nullptr || next == nullptr || offset % 4 != 0)
        return AUD_ERR_INVALIDPARAMETER;

    if ((std::uint32_t) offset + 4 >= reader->length)
        return AUD_ERR_INVALIDDATA;

    std::uint16_t length = 0;

    if (offset == 0)
    {
        if (ddpReadVersionOf (reader) != ddpReadVersion)
            return AUD_ERR_INVALIDDATA;

        length = ddpReadHeaderLength (reader);
    }
    else
    {
        length = ddp_get_u16 (reader->data + offset);
    }

    // A length that does not move on would walk the same item for ever.
    if (length < DDP_MESSAGE_HEADER_SIZE)
        return AUD_ERR_INVALIDDATA;

    const std::uint32_t following = (std::uint32_t) offset + ddp_round4 (length);

    if (following + 4 >= reader->length)
        return AUD_ERR_NOTFOUND;

    *next = (std::uint16_t) following;
    return AUD_SUCCESS;
}

aud_error_t ddp_packet_read_message (const ddp_packet_reader* reader, ddp_message_reader* message, std::uint16_t offset)
{
    if (reader == nullptr || reader->data == nullptr || message == nullptr || offset % 4 != 0)
        return AUD_ERR_INVALIDPARAMETER;

    if (reader->length < DDP_PACKET_HEADER_SIZE)
        return AUD_ERR_INVALIDDATA;

    if (offset == 0 && ddpReadVersionOf (reader) == ddpReadVersion)
        offset = ddpReadHeaderLength (reader);

    if (offset >= reader->length)
        return AUD_ERR_INVALIDDATA;

    const aud_error_t result = ddp_message_init_read (message, reader->data + offset, reader->length - offset);

    if (result != AUD_SUCCESS)
        return result;

    message->packet = reader;
    message->offset = offset;
    return AUD_SUCCESS;
}

aud_error_t ddp_message_init_read (ddp_message_reader* message, const std::uint8_t* bytes, size_t available)
{
    if (message == nullptr || bytes == nullptr || available == 0)
        return AUD_ERR_INVALIDPARAMETER;

    if (available < DDP_MESSAGE_HEADER_SIZE)
        return AUD_ERR_INVALIDDATA;

    const std::uint16_t length = ddp_get_u16 (bytes);
    const std::uint16_t opcode = ddp_get_u16 (bytes + 2);
    const std::uint16_t headSize = ddp_get_u16 (bytes + 4);
    const std::uint16_t payloadSize = ddp_get_u16 (bytes + 6);
    const bool exempt = opcode == DDP_OP_UNALIGNED_PAYLOAD;

    if (length % 4 != 0 || length > available || length < DDP_MESSAGE_HEADER_SIZE)
        return AUD_ERR_INVALIDDATA;

    if (! exempt && (headSize % 4 != 0 || payloadSize % 4 != 0))
        return AUD_ERR_INVALIDDATA;

    if ((std::uint32_t) DDP_MESSAGE_HEADER_SIZE + headSize + payloadSize > length)
        return AUD_ERR_INVALIDDATA;

    message->packet = nullptr;
    message->offset = 0;
    message->length = length;
    message->opcode = opcode;
    message->head_size = headSize;
    message->payload_size = payloadSize;
    message->heap_size = (std::uint16_t) (length - DDP_MESSAGE_HEADER_SIZE - headSize - payloadSize);
    message->message = bytes;
    message->head = bytes + DDP_MESSAGE_HEADER_SIZE;
    message->payload = payloadSize != 0 ? bytes + DDP_MESSAGE_HEADER_SIZE + headSize : nullptr;
    return AUD_SUCCESS;
}

const std::uint8_t* ddp_heap_resolve_sized (const ddp_message_reader* message, std::uint16_t offset, size_t size)
{
    if (message == nullptr || message->message == nullptr || offset == 0 || message->payload == nullptr)
        return nullptr;

    if ((size_t) offset + size > message->length)
        return nullptr;

    if (offset < DDP_MESSAGE_HEADER_SIZE + message->head_size)
        return nullptr;

    return message->message + offset;
}

const char* ddp_heap_read_string (const ddp_message_reader* message, std::uint16_t offset)
{
    const std::uint8_t* item = ddp_heap_resolve_sized (message, offset, 1);

    if (item == nullptr || std::memchr (item, 0, (size_t) (message->length - offset)) == nullptr)
        return nullptr;

    return reinterpret_cast<const char*> (item);
}
