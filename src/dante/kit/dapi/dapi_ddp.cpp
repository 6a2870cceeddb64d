#include "dapi_ddp.h"

#include <new>

struct dapi_ddp_demux
{
    dapi_ddp_get_component_fn getComponent;
    void* getComponentContext;
    dapi_ddp_send_fn send;
    void* sendContext;
    std::uint16_t componentId;
    std::uint16_t bufferSize;
    std::uint8_t* buffer;
};

struct dapi_ddp_component
{
    dapi_ddp_demux* demux;
    std::uint16_t id;
    dapi_ddp_recv_fn onMessage;
    void* context;
};

namespace
{
    constexpr std::uint16_t dapiDdpOwnComponent = 1;
}

dapi_ddp_component* dapi_ddp_component__on_recv_msg_get_client (const dapi_ddp_recv_msg* message)
{
    return message != nullptr ? message->client : nullptr;
}

const ddp_packet_reader* dapi_ddp_component__on_recv_msg_get_packet (const dapi_ddp_recv_msg* message)
{
    return message != nullptr ? message->packet : nullptr;
}

const ddp_message_reader* dapi_ddp_component__on_recv_msg_get_message (const dapi_ddp_recv_msg* message)
{
    return message != nullptr ? message->message : nullptr;
}

//==============================================================================
dapi_ddp_demux* dapi_ddp_demux__alloc()
{
    return new (std::nothrow) dapi_ddp_demux {};
}

void dapi_ddp_demux__free (dapi_ddp_demux* demux)
{
    delete demux;
}

aud_error_t dapi_ddp_demux__init (dapi_ddp_demux* demux, std::uint8_t* buffer, std::uint16_t size)
{
    if (demux == nullptr || buffer == nullptr || size == 0)
        return AUD_ERR_INVALIDPARAMETER;

    demux->buffer = buffer;
    demux->bufferSize = size;
    return AUD_SUCCESS;
}

void dapi_ddp_demux__config_set_component_id (dapi_ddp_demux* demux, std::uint16_t id)
{
    if (demux != nullptr)
        demux->componentId = id;
}

void dapi_ddp_demux__set_get_component (dapi_ddp_demux* demux, dapi_ddp_get_component_fn fn, void* context)
{
    if (demux == nullptr)
        return;

    demux->getComponent = fn;
    demux->getComponentContext = context;
}

void dapi_ddp_demux__set_on_send_packet (dapi_ddp_demux* demux, dapi_ddp_send_fn fn, void* context)
{
    if (demux == nullptr)
        return;

    demux->send = fn;
    demux->sendContext = context;
}

aud_error_t dapi_ddp_demux__init_packet (dapi_ddp_demux* demux, ddp_packet_writer* packet,
                                         const ddp_routing_headers* route)
{
    if (demux == nullptr || demux->buffer == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (route != nullptr)
        return ddp_domain_packet_header_init_response (packet, demux->buffer, demux->bufferSize, 0, route);

    return ddp_domain_packet_header_init (packet, demux->buffer, demux->bufferSize, 0);
}

aud_error_t dapi_ddp_demux__process_outbound_packet (dapi_ddp_demux* demux, ddp_packet_writer* packet,
                                                     std::uint16_t component)
{
    if (demux == nullptr || packet == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (demux->send == nullptr)
        return AUD_ERR_NOTINITIALISED;

    ddp_packet_reader reader {};
    aud_error_t result = ddp_packet_init_read_from_write (&reader, packet);

    if (result != AUD_SUCCESS)
        return result;

    ddp_routing_headers route {};
    result = ddp_domain_packet_read_routing_headers (&reader, &route);

    if (result == AUD_ERR_NOTFOUND)
        return AUD_ERR_INVALIDDATA;

    if (result != AUD_SUCCESS)
        return result;

    if (route.direction == DDP_DIRECTION_REQUEST && route.source != nullptr)
    {
        const std::uint16_t source = ddp_routing_address_component (route.source_address);

        if (source == 0)
            ddp_apply_return_path_from_local (&route, component);
        else if (source != component)
            return AUD_ERR_INVALIDDATA;
    }

    return demux->send (demux->sendContext, packet->buffer, packet->used);
}

aud_error_t dapi_ddp_demux__process_inbound_packet (dapi_ddp_demux* demux, const ddp_packet_reader* packet)
{
    if (demux == nullptr || packet == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    ddp_routing_headers route {};
    const aud_error_t result = ddp_route_inbound_packet (packet, 0, demux->componentId, demux->componentId, &route);

    if (result == AUD_ERR_NOTFOUND)
        return AUD_ERR_INVALIDDATA;

    if (result != AUD_SUCCESS)
        return result;

    if (route.component_id == 0 || route.component_id == 0xFFFF)
        return AUD_ERR_INVALIDDATA;

    if (route.component_id == dapiDdpOwnComponent)
        return AUD_SUCCESS;

    dapi_ddp_component* endpoint = demux->getComponent != nullptr
                                     ? demux->getComponent (demux->getComponentContext, route.component_id)
                                     : nullptr;
    if (endpoint == nullptr)
        return AUD_ERR_NOTFOUND;

    return dapi_ddp_component__on_inbound_packet (endpoint, packet, &route);
}

//==============================================================================
dapi_ddp_component* dapi_ddp_component__new (dapi_ddp_demux* demux, std::uint16_t id)
{
    auto* endpoint = new (std::nothrow) dapi_ddp_component {};

    if (endpoint != nullptr)
    {
        endpoint->demux = demux;
        endpoint->id = id;
    }

    return endpoint;
}

void dapi_ddp_component__delete (dapi_ddp_component* endpoint)
{
    delete endpoint;
}

void dapi_ddp_component__set_on_recv_msg (dapi_ddp_component* endpoint, dapi_ddp_recv_fn callback, void* context)
{
    if (endpoint == nullptr)
        return;

    endpoint->onMessage = callback;
    endpoint->context = context;
}

std::uint16_t dapi_ddp_component__get_id (const dapi_ddp_component* endpoint)
{
    return endpoint != nullptr ? endpoint->id : 0;
}

aud_error_t dapi_ddp_component__init_packet_to_ddm (dapi_ddp_component* endpoint, ddp_packet_writer* packet)
{
    return dapi_ddp_component__init_packet_to_address (endpoint, packet, ddp_routing_address_make (0xFFFFFFFF, 0));
}

aud_error_t dapi_ddp_component__init_packet_to_address (dapi_ddp_component* endpoint, ddp_packet_writer* packet,
                                                        ddp_routing_address address)
{
    if (endpoint == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const aud_error_t result = dapi_ddp_demux__init_packet (endpoint->demux, packet, nullptr);

    if (result != AUD_SUCCESS)
        return result;

    return ddp_packet_write_add_destination_with_source (packet, address, 0);
}

aud_error_t dapi_ddp_component__on_recv_msg_init_response_packet (const dapi_ddp_recv_msg* message,
                                                                  ddp_packet_writer* packet)
{
    if (message == nullptr || message->client == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    return dapi_ddp_demux__init_packet (message->client->demux, packet, message->route);
}

aud_error_t dapi_ddp_component__send_packet (dapi_ddp_component* endpoint, ddp_packet_writer* packet)
{
    if (endpoint == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    return dapi_ddp_demux__process_outbound_packet (endpoint->demux, packet, endpoint->id);
}

aud_error_t dapi_ddp_component__on_inbound_packet (dapi_ddp_component* endpoint, const ddp_packet_reader* packet,
                                                   const ddp_routing_headers* route)
{
    if (endpoint == nullptr || packet == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (endpoint->onMessage == nullptr)
        return AUD_ERR_DONE;

    for (std::uint16_t offset = 0;;)
    {
        aud_error_t result = ddp_packet_next_message_offset (packet, &offset, offset);

        if (result == AUD_ERR_NOTFOUND)
            return AUD_SUCCESS;

        if (result != AUD_SUCCESS)
            return result;

        ddp_message_reader message {};
        result = ddp_packet_read_message (packet, &message, offset);

        if (result != AUD_SUCCESS)
            return result;

        const dapi_ddp_recv_msg received { endpoint, packet, route, &message };
        endpoint->onMessage (&received, endpoint->context);
    }
}
