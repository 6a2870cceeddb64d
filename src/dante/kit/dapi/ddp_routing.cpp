#include "ddp_packet.h"

#include "ddp_bytes.h"

namespace
{
    /** Points the cursor at the extension at offset when it is a whole one. */
    aud_error_t ddpRoutingExtensionAt (ddp_extension_cursor* cursor, std::uint32_t offset)
    {
        if (offset + 2 >= cursor->header_length)
            return AUD_ERR_NOTFOUND;

        const std::uint8_t* bytes = cursor->packet->data + offset;

        if (bytes[0] < 4)
            return AUD_ERR_NOTFOUND;

        const std::uint8_t length = (std::uint8_t) (bytes[0] & ~3u);

        if (offset + length > cursor->header_length)
            return AUD_ERR_INVALIDDATA;

        cursor->current = (std::uint16_t) offset;
        cursor->extension = bytes;
        cursor->length = length;
        cursor->type = bytes[1];
        return AUD_SUCCESS;
    }
}

aud_error_t ddp_packet_header_extension_read_first (const ddp_packet_reader* reader, ddp_extension_cursor* cursor)
{
    if (reader == nullptr || reader->data == nullptr || cursor == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (reader->length < DDP_PACKET_HEADER_SIZE)
        return AUD_ERR_INVALIDDATA;

    const std::uint8_t start = reader->data[7];

    if (start == 0)
        return AUD_ERR_NOTFOUND;

    *cursor = { reader, start, ddp_get_u16 (reader->data), 0, nullptr, 0, 0 };

    if (cursor->header_length > reader->length)
        return AUD_ERR_INVALIDDATA;

    return ddpRoutingExtensionAt (cursor, start);
}

aud_error_t ddp_packet_header_extension_read_next (ddp_extension_cursor* cursor)
{
    if (cursor == nullptr || cursor->packet == nullptr || cursor->packet->data == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (cursor->current == 0)
        return AUD_ERR_INVALIDSTATE;

    return ddpRoutingExtensionAt (cursor, (std::uint32_t) cursor->current + cursor->length);
}

aud_error_t ddp_domain_packet_get_routing_extensions (const ddp_packet_reader* reader, ddp_routing_headers* headers)
{
    if (headers == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    headers->destination = nullptr;
    headers->source = nullptr;

    ddp_extension_cursor cursor {};
    aud_error_t result = ddp_packet_header_extension_read_first (reader, &cursor);

    // No extension at all is reported as such; running off the end later is
    // just the end of the list.
    if (result != AUD_SUCCESS)
        return result;

    while (result == AUD_SUCCESS)
    {
        if (cursor.type == DDP_EXTENSION_DESTINATION || cursor.type == DDP_EXTENSION_SOURCE)
        {
            // Its address fills bytes 2 to 7: a shorter one would be read past.
            if (cursor.length < DDP_ROUTING_EXTENSION_SIZE)
                return AUD_ERR_INVALIDDATA;

            const std::uint8_t*& slot = cursor.type == DDP_EXTENSION_DESTINATION ? headers->destination
                                                                                  : headers->source;
            if (slot == nullptr)
                slot = cursor.extension;
        }

        result = ddp_packet_header_extension_read_next (&cursor);
    }

    return result == AUD_ERR_NOTFOUND ? AUD_SUCCESS : result;
}

aud_error_t ddp_domain_packet_read_routing_headers (const ddp_packet_reader* reader, ddp_routing_headers* headers)
{
    if (reader == nullptr || reader->data == nullptr || headers == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (reader->length < DDP_PACKET_HEADER_SIZE)
        return AUD_ERR_INVALIDDATA;

    *headers = {};
    headers->direction = (std::uint8_t) (reader->data[6] & 3);

    const aud_error_t result = ddp_domain_packet_get_routing_extensions (reader, headers);

    if (result != AUD_SUCCESS)
        return result;

    if (headers->destination == nullptr)
        return AUD_ERR_NOTFOUND;

    headers->destination_address = ddp_domain_routing_address_from_raw (headers->destination + 2);

    if (headers->source != nullptr)
        headers->source_address = ddp_domain_routing_address_from_raw (headers->source + 2);

    return AUD_SUCCESS;
}

ddp_routing_address ddp_domain_routing_address_from_raw (const std::uint8_t* raw)
{
    return raw != nullptr ? ddp_routing_address_make (ddp_get_u32 (raw), ddp_get_u16 (raw + 4)) : 0;
}

aud_error_t ddp_route_inbound_packet (const ddp_packet_reader* reader, std::uint32_t localNode,
                                      std::uint16_t localComponent, std::uint16_t upstreamComponent,
                                      ddp_routing_headers* headers)
{
    const aud_error_t result = ddp_domain_packet_read_routing_headers (reader, headers);

    if (result != AUD_SUCCESS)
        return result;

    const std::uint32_t destinationNode = ddp_routing_address_node (headers->destination_address);
    const std::uint16_t destinationComponent = ddp_routing_address_component (headers->destination_address);

    if (destinationComponent == 0xFFFF)
        return AUD_ERR_INVALIDDATA;

    if (localComponent == upstreamComponent)
    {
        if (destinationNode == 0)
            return AUD_ERR_INVALIDDATA;

        if (localNode != 0 && localNode != destinationNode)
            return AUD_ERR_HOSTUNREACH;

        headers->component_id = destinationComponent;
        return AUD_SUCCESS;
    }

    if (destinationNode != 0 && destinationNode != localNode)
    {
        headers->component_id = upstreamComponent;
        return AUD_SUCCESS;
    }

    if (destinationComponent == localComponent)
        return AUD_ERR_INVALIDDATA;

    headers->component_id = destinationComponent;

    if (headers->direction == DDP_DIRECTION_REQUEST && headers->source != nullptr)
    {
        const std::uint32_t sourceNode = ddp_routing_address_node (headers->source_address);
        const std::uint16_t sourceComponent = ddp_routing_address_component (headers->source_address);

        if (sourceNode != 0 && sourceNode != localNode)
            return AUD_ERR_INVALIDDATA;

        if (sourceComponent != 0 && sourceComponent != localComponent)
            return AUD_ERR_INVALIDDATA;
    }

    return AUD_SUCCESS;
}

aud_error_t ddp_apply_return_path_from_local (ddp_routing_headers* headers, std::uint16_t component)
{
    if (headers == nullptr || headers->source == nullptr)
        return AUD_SUCCESS;

    if (ddp_routing_address_component (headers->source_address) == 0)
    {
        // Only for packets being written: the extension lies in the writer's buffer.
        ddp_put_u16 (const_cast<std::uint8_t*> (headers->source) + 6, component);
        headers->source_address = ddp_routing_address_make (ddp_routing_address_node (headers->source_address),
                                                            component);
    }

    return AUD_SUCCESS;
}
