#pragma once

#include "dapi_core.h"
#include "ddp_packet.h"

#include <cstdint>

//==============================================================================
/**
    The DDP demultiplexer of an API object and the DDP endpoints of its
    components.

    Outbound packets of every component are built in the demultiplexer's one
    buffer (through the endpoint's init functions) and handed to the send path
    before the next one is started; a request gets the sending component's id
    as its source. Inbound packets are routed by their destination component
    id: id 1 is the API object itself (consumed), others go to the endpoint of
    that component, whose receive callback gets each message of the packet.

    Kit thread only.
*/
struct dapi_ddp_recv_msg
{
    dapi_ddp_component* client;
    const ddp_packet_reader* packet;
    const ddp_routing_headers* route;
    const ddp_message_reader* message;
};

dapi_ddp_component* dapi_ddp_component__on_recv_msg_get_client (const dapi_ddp_recv_msg* message);
const ddp_packet_reader* dapi_ddp_component__on_recv_msg_get_packet (const dapi_ddp_recv_msg* message);
const ddp_message_reader* dapi_ddp_component__on_recv_msg_get_message (const dapi_ddp_recv_msg* message);

typedef dapi_ddp_component* (*dapi_ddp_get_component_fn) (void* context, std::uint16_t id);
typedef aud_error_t (*dapi_ddp_send_fn) (void* context, const std::uint8_t* data, std::uint16_t length);

//==============================================================================
dapi_ddp_demux* dapi_ddp_demux__alloc();
void dapi_ddp_demux__free (dapi_ddp_demux* demux);

/** The buffer outbound packets are built in (not owned). */
aud_error_t dapi_ddp_demux__init (dapi_ddp_demux* demux, std::uint8_t* buffer, std::uint16_t size);
void dapi_ddp_demux__config_set_component_id (dapi_ddp_demux* demux, std::uint16_t id);
void dapi_ddp_demux__set_get_component (dapi_ddp_demux* demux, dapi_ddp_get_component_fn fn, void* context);
void dapi_ddp_demux__set_on_send_packet (dapi_ddp_demux* demux, dapi_ddp_send_fn fn, void* context);

/** Starts a domain packet in the buffer: a response routed back along route
    when given, else an empty route. */
aud_error_t dapi_ddp_demux__init_packet (dapi_ddp_demux* demux, ddp_packet_writer* packet,
                                         const ddp_routing_headers* route);

/** Sends a finished packet of component (NOTINITIALISED without a send path). */
aud_error_t dapi_ddp_demux__process_outbound_packet (dapi_ddp_demux* demux, ddp_packet_writer* packet,
                                                     std::uint16_t component);

/** Routes and delivers a received packet. */
aud_error_t dapi_ddp_demux__process_inbound_packet (dapi_ddp_demux* demux, const ddp_packet_reader* packet);

//==============================================================================
dapi_ddp_component* dapi_ddp_component__new (dapi_ddp_demux* demux, std::uint16_t id);
void dapi_ddp_component__delete (dapi_ddp_component* endpoint);
void dapi_ddp_component__set_on_recv_msg (dapi_ddp_component* endpoint, dapi_ddp_recv_fn callback, void* context);
std::uint16_t dapi_ddp_component__get_id (const dapi_ddp_component* endpoint);

/** Starts a packet to the domain manager itself. */
aud_error_t dapi_ddp_component__init_packet_to_ddm (dapi_ddp_component* endpoint, ddp_packet_writer* packet);

/** Starts a packet to a routing address. */
aud_error_t dapi_ddp_component__init_packet_to_address (dapi_ddp_component* endpoint, ddp_packet_writer* packet,
                                                        ddp_routing_address address);

/** Starts the response to a received message, routed back to its sender. */
aud_error_t dapi_ddp_component__on_recv_msg_init_response_packet (const dapi_ddp_recv_msg* message,
                                                                  ddp_packet_writer* packet);

aud_error_t dapi_ddp_component__send_packet (dapi_ddp_component* endpoint, ddp_packet_writer* packet);

/** Calls the receive callback with every message of packet; DONE without one. */
aud_error_t dapi_ddp_component__on_inbound_packet (dapi_ddp_component* endpoint, const ddp_packet_reader* packet,
                                                   const ddp_routing_headers* route);
