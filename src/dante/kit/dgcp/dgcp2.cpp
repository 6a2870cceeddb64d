#include "dgcp2.h"

#include "dgcp.h"

#include <dante/kit/dapi/ddp_bytes.h>

#include <cstring>

namespace
{
    std::uint16_t dgcp2BodyUsed (const dgcp2_message* m)
    {
        if (m->head_size == 0)
            return 0;

        const std::uint16_t size = dgcp_size (m->packet);
        const std::uint16_t bounded = size < DGCP2_PACKET_SIZE ? size : (std::uint16_t) DGCP2_PACKET_SIZE;
        return bounded > m->head_size ? (std::uint16_t) (bounded - m->head_size) : 0;
    }

    void dgcp2Grow (dgcp2_message* m, std::uint32_t bytes)
    {
        dgcp2_head_inc_size (m->packet, (std::uint16_t) bytes);
    }

    bool dgcp2Fits (const dgcp2_message* m, std::uint32_t used, std::uint32_t bytes)
    {
        return used + bytes <= m->max_body_size;
    }

    struct Dgcp2StatusRow
    {
        std::uint16_t status;
        const char* text;
        aud_error_t error;
    };

    const Dgcp2StatusRow dgcp2StatusTable[] = {
        { 0, "Request", AUD_SUCCESS },  { 1, "Response", AUD_SUCCESS }, { 2, "Event", AUD_SUCCESS },
        { 16, "?", AUD_ERR_VERSION },   { 20, "?", AUD_ERR_VERSION },   { 21, "?", AUD_ERR_VERSION },
        { 22, "?", AUD_ERR_VERSION },   { 32, "?", AUD_ERR_MSGSIZE },   { 33, "?", AUD_ERR_MSGSIZE },
        { 34, "?", AUD_ERR_MSGSIZE },   { 35, "?", AUD_ERR_MSGSIZE },
        { 0x30, "Opcode error", AUD_ERR_INVALIDDATA },        { 0x31, "Unrecognised opcode", AUD_ERR_INVALIDDATA },
        { 0x32, "Unsupported opcode", AUD_ERR_NOTSUPPORTED }, { 0x40, "?", AUD_ERR_INVALIDDATA },
        { 0x80, "Server error", AUD_ERR_SYSTEM },             { 0x81, "Not connected", AUD_ERR_NOTCONN },
        { 0x82, "Too many clients", AUD_ERR_NOBUFS }
    };

    const Dgcp2StatusRow* dgcp2FindStatus (std::uint16_t status)
    {
        for (const auto& row : dgcp2StatusTable)
            if (row.status == status)
                return &row;

        return nullptr;
    }
}

std::uint16_t dgcp2_array16_get (const dgcp2_const_array16* array, std::uint16_t i)
{
    return ddp_get_u16 (array->elements + 2 * i);
}

void dgcp2_array16_set (dgcp2_array16* array, std::uint16_t i, std::uint16_t value)
{
    ddp_put_u16 (array->elements + 2 * i, value);
}

//==============================================================================
void dgcp2_message_prepare (dgcp2_message* m, int headKind)
{
    m->head_kind = headKind;

    switch (headKind)
    {
        case DGCP2_HEAD_KIND_PLAIN:    m->head_size = DGCP2_HEAD_SIZE; break;
        case DGCP2_HEAD_KIND_INSTANCE: m->head_size = DGCP2_HEAD2_SIZE; break;
        default:                       m->head_size = 0; break;
    }

    m->max_body_size = m->head_size != 0 ? (std::uint16_t) (DGCP2_PACKET_SIZE - m->head_size) : 0;
    m->body = m->head_size != 0 ? m->packet + m->head_size : nullptr;
}

void dgcp2_message_init_request (dgcp2_message* m, std::uint16_t version, std::uint16_t opcode)
{
    // DGCP's head with the size of this message's own head.
    dgcp_init (m->packet, version, 0, opcode);
    dgcp_set_size (m->packet, m->head_size);
}

void dgcp2_head2_set_instance_id (std::uint8_t* head, const dante_instance_id* instance)
{
    static const dante_id64 zero {};
    ddp_put_u16 (head + 10, instance != nullptr ? instance->process_id : 0);
    std::memcpy (head + 12, instance != nullptr ? instance->device_id.data : zero.data, 8);
}

void dgcp2_head2_get_instance_id (const std::uint8_t* head, dante_instance_id* out)
{
    std::memset (out, 0, sizeof (*out));
    out->process_id = ddp_get_u16 (head + 10);
    std::memcpy (out->device_id.data, head + 12, 8);
}

std::uint8_t* dgcp2_message_get_packet (dgcp2_message* m)                   { return m->packet; }
const std::uint8_t* dgcp2_message_get_const_packet (const dgcp2_message* m) { return m->packet; }
std::uint8_t* dgcp2_message_get_head (dgcp2_message* m)                     { return m->packet; }
const std::uint8_t* dgcp2_message_get_const_head (const dgcp2_message* m)   { return m->packet; }
std::uint8_t* dgcp2_message_get_head2 (dgcp2_message* m)                    { return m->packet; }
std::uint16_t dgcp2_message_get_head_size (const dgcp2_message* m)          { return m->head_size; }
std::uint16_t dgcp2_message_get_max_body_size (const dgcp2_message* m)      { return m->max_body_size; }
std::uint16_t dgcp2_message_get_body_size (const dgcp2_message* m)          { return dgcp2BodyUsed (m); }

// The head's first ten bytes are DGCP's own head, read and written by its functions.
std::uint16_t dgcp2_head_get_version (const std::uint8_t* h) { return dgcp_version (h); }
std::uint16_t dgcp2_head_get_size (const std::uint8_t* h)    { return dgcp_size (h); }
std::uint16_t dgcp2_head_get_seqnum (const std::uint8_t* h)  { return dgcp_seqnum (h); }
std::uint16_t dgcp2_head_get_opcode (const std::uint8_t* h)  { return dgcp_opcode (h); }
std::uint16_t dgcp2_head_get_status (const std::uint8_t* h)  { return dgcp_status (h); }
void dgcp2_head_set_seqnum (std::uint8_t* h, std::uint16_t seqnum) { dgcp_set_seqnum (h, seqnum); }
void dgcp2_head_set_status (std::uint8_t* h, std::uint16_t status) { dgcp_set_status (h, status); }
void dgcp2_head_inc_size (std::uint8_t* h, std::uint16_t bytes)    { dgcp_set_size (h, (std::uint16_t) (dgcp_size (h) + bytes)); }

//==============================================================================
aud_error_t dgcp2_heap_write_fixed_raw (dgcp2_message* m, std::uint16_t length, const void* bytes, std::uint16_t* offset)
{
    if (m == nullptr || m->body == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const std::uint32_t used = dgcp2BodyUsed (m);
    const std::uint32_t padded = (length + 1u) & ~1u;

    if (! dgcp2Fits (m, used, padded))
        return AUD_ERR_MSGSIZE;

    std::memset (m->body + used, 0, padded);

    if (bytes != nullptr)
        std::memcpy (m->body + used, bytes, length);

    dgcp2Grow (m, padded);

    if (offset != nullptr)
        *offset = (std::uint16_t) used;

    return AUD_SUCCESS;
}

aud_error_t dgcp2_heap_write_uint32 (dgcp2_message* m, std::uint32_t value, std::uint16_t* offset)
{
    if (m == nullptr || m->body == nullptr || offset == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const std::uint32_t used = dgcp2BodyUsed (m);
    const std::uint32_t pad = used % 4 != 0 ? 2 : 0;

    if (! dgcp2Fits (m, used, pad + 4))
        return AUD_ERR_MSGSIZE;

    std::memset (m->body + used, 0, pad);
    ddp_put_u32 (m->body + used + pad, value);
    dgcp2Grow (m, pad + 4);
    *offset = (std::uint16_t) (used + pad);
    return AUD_SUCCESS;
}

aud_error_t dgcp2_heap_write_str (dgcp2_message* m, const char* string, std::uint16_t* offset)
{
    if (m == nullptr || m->body == nullptr || string == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const std::size_t length = std::strlen (string);

    if (length >= DGCP2_PACKET_SIZE)
        return AUD_ERR_MSGSIZE;

    return dgcp2_heap_write_fixed_raw (m, (std::uint16_t) (length + 1), string, offset);
}

aud_error_t dgcp2_heap_write_wcs32 (dgcp2_message* m, const std::uint32_t* string, std::uint16_t* offset)
{
    if (m == nullptr || m->body == nullptr || string == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    std::size_t characters = 0;

    while (characters < DGCP2_PACKET_SIZE && string[characters] != 0)
        ++characters;

    const std::uint32_t used = dgcp2BodyUsed (m);
    const std::uint32_t pad = used % 4 != 0 ? 2 : 0;
    const std::size_t total = 4 * (characters + 1) + pad;

    if (! dgcp2Fits (m, used, (std::uint32_t) total))
        return AUD_ERR_MSGSIZE;

    std::memset (m->body + used, 0, pad);

    for (std::size_t i = 0; i <= characters; ++i)
        ddp_put_u32 (m->body + used + pad + 4 * i, i < characters ? string[i] : 0);

    dgcp2Grow (m, (std::uint32_t) total);

    if (offset != nullptr)
        *offset = (std::uint16_t) (used + pad);

    return AUD_SUCCESS;
}

aud_error_t dgcp2_heap_alloc_array16 (dgcp2_message* m, std::uint16_t count, dgcp2_array16* array)
{
    if (m == nullptr || m->body == nullptr || array == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const std::uint32_t used = dgcp2BodyUsed (m);
    const std::uint32_t bytes = 2u * count + 2u;

    if (! dgcp2Fits (m, used, bytes))
        return AUD_ERR_MSGSIZE;

    std::memset (m->body + used, 0, bytes);
    ddp_put_u16 (m->body + used, count);
    array->offset = (std::uint16_t) used;
    array->count = count;
    array->elements = m->body + used + 2;
    dgcp2Grow (m, bytes);
    return AUD_SUCCESS;
}

//==============================================================================
aud_error_t dgcp2_heap_read_fixed_raw (const dgcp2_message* m, std::uint16_t offset, std::uint16_t length, void* destination)
{
    if (m == nullptr || m->body == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const std::uint32_t used = dgcp2BodyUsed (m);

    if (offset >= used || offset % 2 != 0 || length == 0 || (std::uint32_t) offset + length > used)
        return AUD_ERR_INVALIDPARAMETER;

    if (destination != nullptr)
        std::memcpy (destination, m->body + offset, length);

    return AUD_SUCCESS;
}

aud_error_t dgcp2_heap_read_uint32 (const dgcp2_message* m, std::uint16_t offset, std::uint32_t* value)
{
    if (m == nullptr || m->body == nullptr || value == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const std::uint32_t used = dgcp2BodyUsed (m);

    if (offset >= used || offset % 4 != 0 || (std::uint32_t) offset + 4 > used)
        return AUD_ERR_INVALIDPARAMETER;

    *value = ddp_get_u32 (m->body + offset);
    return AUD_SUCCESS;
}

aud_error_t dgcp2_heap_read_str (const dgcp2_message* m, std::uint16_t offset, char* destination, std::size_t* size)
{
    if (m == nullptr || m->body == nullptr || destination == nullptr || size == nullptr || *size == 0)
        return AUD_ERR_INVALIDPARAMETER;

    const std::uint32_t used = dgcp2BodyUsed (m);

    if (offset >= used || offset % 2 != 0)
        return AUD_ERR_INVALIDPARAMETER;

    const auto* source = m->body + offset;
    const std::size_t room = used - offset;
    const void* end = std::memchr (source, 0, room);
    const std::size_t length = end != nullptr ? (std::size_t) (static_cast<const std::uint8_t*> (end) - source) : room;
    const std::size_t copied = length < *size - 1 ? length : *size - 1;
    std::memcpy (destination, source, copied);
    destination[copied] = 0;
    *size = length;
    return AUD_SUCCESS;
}

aud_error_t dgcp2_heap_read_wcs32 (const dgcp2_message* m, std::uint16_t offset, std::uint32_t* destination,
                                   std::size_t* count)
{
    if (m == nullptr || m->body == nullptr || destination == nullptr || count == nullptr || *count == 0)
        return AUD_ERR_INVALIDPARAMETER;

    const std::uint32_t used = dgcp2BodyUsed (m);

    if (offset >= used || offset % 2 != 0)
        return AUD_ERR_INVALIDPARAMETER;

    std::size_t n = 0;

    for (std::uint32_t at = offset; n + 1 < *count && at + 4 <= used; at += 4)
    {
        const std::uint32_t c = ddp_get_u32 (m->body + at);

        if (c == 0)
            break;

        destination[n++] = c;
    }

    destination[n] = 0;
    *count = n;
    return AUD_SUCCESS;
}

aud_error_t dgcp2_heap_get_array16 (const dgcp2_message* m, std::uint16_t offset, dgcp2_const_array16* array)
{
    if (m == nullptr || m->body == nullptr || array == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const std::uint32_t used = dgcp2BodyUsed (m);

    if (offset >= used || offset % 2 != 0 || (std::uint32_t) offset + 2 > used)
        return AUD_ERR_INVALIDPARAMETER;

    const std::uint32_t stored = ddp_get_u16 (m->body + offset);
    const std::uint32_t fit = (used - offset - 2) / 2;
    array->count = (std::uint16_t) (stored < fit ? stored : fit);
    array->reserved = 0;
    array->elements = m->body + offset + 2;
    return AUD_SUCCESS;
}

//==============================================================================
aud_error_t dgcp2_status_to_error (std::uint16_t status)
{
    const auto* row = dgcp2FindStatus (status);
    return row != nullptr ? row->error : AUD_ERR_SYSTEM;
}

const char* dgcp2_status_to_string (std::uint16_t status)
{
    const auto* row = dgcp2FindStatus (status);
    return row != nullptr ? row->text : "?";
}
