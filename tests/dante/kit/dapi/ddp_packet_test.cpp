#include "../../DanteKitTestSupport.h"

#include <dante/kit/dapi/ddp_domain.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    KitBytes written (const ddp_packet_writer& w)   { return KitBytes (w.buffer, w.buffer + w.used); }

    const ddp_routing_address toDdm = ddp_routing_address_make (0xFFFFFFFF, 0);
}

TEST (DdpPacket, NewPacketHeaders)
{
    std::uint8_t buffer[64];
    ddp_packet_writer w {};

    ASSERT_EQ (ddp_packet_init_write (&w, buffer, 8), AUD_SUCCESS);
    EXPECT_EQ (kitHex (written (w)), "00 08 00 01 10 00 00 00");
    EXPECT_EQ (w.used, 8);
    EXPECT_EQ (ddp_packet_init_write (&w, buffer, 7), AUD_ERR_NOMEMORY);
    EXPECT_EQ (ddp_packet_init_write (&w, buffer, 0), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (ddp_packet_init_write (&w, nullptr, 8), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (ddp_packet_init_write_with_extension (&w, buffer, 64, 6), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (ddp_packet_init_write_with_extension (&w, buffer, 20, 16), AUD_ERR_NOMEMORY);

    ASSERT_EQ (ddp_domain_packet_header_init (&w, buffer, sizeof (buffer), 0), AUD_SUCCESS);
    EXPECT_EQ (kitHex (written (w)), "00 18 00 01 10 00 00 08 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");

    ASSERT_EQ (ddp_packet_write_add_destination_with_source (&w, toDdm, ddp_routing_address_make (0x01020304, 5)),
               AUD_SUCCESS);
    EXPECT_EQ (kitHex (written (w)), "00 18 00 01 10 00 00 08 08 40 FF FF FF FF 00 00 08 41 01 02 03 04 00 05");

    std::uint8_t* third = nullptr;
    EXPECT_EQ (ddp_packet_insert_hdr_extension (buffer, 0x42, 4, &third), AUD_ERR_NOMEMORY);
    EXPECT_EQ (ddp_packet_insert_hdr_extension (buffer, 0x42, 0, &third), AUD_ERR_INVALIDPARAMETER);

    ASSERT_EQ (ddp_packet_init_write (&w, buffer, sizeof (buffer)), AUD_SUCCESS);
    EXPECT_EQ (ddp_packet_insert_hdr_extension (buffer, 0x40, 8, &third), AUD_ERR_INVALIDDATA) << "no extension area";
}

TEST (DdpPacket, DirectionsHeadsPayloadsAndHeap)
{
    std::uint8_t buffer[128];
    ddp_packet_writer w {};
    ddp_message_writer m {};

    ASSERT_EQ (ddp_packet_init_write (&w, buffer, sizeof (buffer)), AUD_SUCCESS);
    ASSERT_EQ (ddp_packet_allocate_response_head (&w, &m, 0x200B, 0x0102), AUD_SUCCESS);
    EXPECT_EQ (ddp_packet_allocate_request_head (&w, &m, 0x2009, 1), AUD_ERR_INVALIDDATA);
    EXPECT_EQ (ddp_packet_write_apply_direction (&w, DDP_DIRECTION_RESPONSE), 1);
    EXPECT_EQ (ddp_packet_write_apply_direction (&w, DDP_DIRECTION_REQUEST), 0);

    // A 5-byte payload grows the message by 8 and says 5.
    ASSERT_EQ (ddp_message_allocate_payload (&m, 5), AUD_SUCCESS);
    std::memcpy (m.payload, "abcde", 5);
    EXPECT_EQ (kitHex (written (w)), "00 08 00 01 10 00 03 00 00 14 20 0B 00 04 00 05 01 02 00 00 61 62 63 64 65 00 00 00");

    ddp_packet_reader r {};
    ddp_message_reader mr {};
    EXPECT_EQ (ddp_packet_init_read_first_message (&r, &mr, buffer, w.used), AUD_ERR_INVALIDDATA);

    // The same bytes under the one exempt opcode are read.
    buffer[10] = 0x80;
    buffer[11] = 0x05;
    ASSERT_EQ (ddp_packet_init_read_first_message (&r, &mr, buffer, w.used), AUD_SUCCESS);
    EXPECT_EQ (mr.payload_size, 5);
    EXPECT_EQ (mr.heap_size, 3);

    // Heap items: offsets in network order, padding cleared.
    ASSERT_EQ (ddp_packet_init_write (&w, buffer, 44), AUD_SUCCESS);
    ASSERT_EQ (ddp_packet_allocate_request_head (&w, &m, 0x2004, 7), AUD_SUCCESS);
    ASSERT_EQ (ddp_message_allocate_payload (&m, 4), AUD_SUCCESS);
    std::uint16_t offset = 0x5555;
    ASSERT_NE (ddp_message_allocate_string (&m, &offset, "hi"), nullptr);
    EXPECT_EQ (kitHex ((const std::uint8_t*) &offset, 2), "00 10");
    ASSERT_NE (ddp_message_allocate_data (&m, &offset, 1, "\x7f"), nullptr);
    EXPECT_EQ (kitHex ((const std::uint8_t*) &offset, 2), "00 14");

    offset = 0x5555;
    EXPECT_EQ (ddp_message_allocate_data (&m, &offset, 0, "x"), nullptr);
    EXPECT_EQ (offset, 0);
    EXPECT_EQ (ddp_message_allocate_string (&m, &offset, nullptr), nullptr);
    offset = 0x5555;
    EXPECT_EQ (ddp_message_allocate_data (&m, &offset, 20, KitBytes (20).data()), nullptr) << "no room";
    EXPECT_EQ (offset, 0x5555);
    EXPECT_EQ (w.used, 32);

    ASSERT_EQ (ddp_packet_init_read_first_message (&r, &mr, buffer, w.used), AUD_SUCCESS);
    EXPECT_EQ (mr.length, 24);
    EXPECT_STREQ (ddp_heap_read_string (&mr, 16), "hi");
    EXPECT_NE (ddp_heap_resolve_sized (&mr, 20, 4), nullptr);
    EXPECT_EQ (ddp_heap_resolve_sized (&mr, 20, 5), nullptr) << "past the message end";
    EXPECT_EQ (ddp_heap_resolve_sized (&mr, 8, 2), nullptr) << "the head";
    EXPECT_EQ (ddp_heap_resolve_sized (&mr, 4, 2), nullptr) << "the message header";
    EXPECT_EQ (ddp_heap_resolve_sized (&mr, 0, 1), nullptr);
    EXPECT_NE (ddp_heap_resolve_sized (&mr, 12, 4), nullptr) << "the payload itself";
    std::memset (buffer + 8 + 21, 'x', 3);
    EXPECT_EQ (ddp_heap_read_string (&mr, 20), nullptr) << "no terminator inside the message";
}

TEST (DdpPacket, ReadingMessagesOfAPacket)
{
    std::uint8_t buffer[128];
    ddp_packet_writer w {};
    ddp_message_writer m {};
    ddp_packet_reader r {};
    ddp_message_reader mr {};

    ASSERT_EQ (ddp_domain_packet_header_init (&w, buffer, sizeof (buffer), 0), AUD_SUCCESS);
    EXPECT_EQ (ddp_packet_init_read_first_message (&r, &mr, buffer, w.used), AUD_ERR_NOTFOUND) << "header only";

    for (std::uint16_t id = 1; id <= 3; ++id)
    {
        ASSERT_EQ (ddp_packet_allocate_request_head (&w, &m, 0x2010, id), AUD_SUCCESS);
        ASSERT_EQ (ddp_message_allocate_payload (&m, 4 * id), AUD_SUCCESS);
        std::memset (m.payload, id, 4 * id);
    }

    ASSERT_EQ (ddp_packet_init_read (&r, buffer, w.used), AUD_SUCCESS);
    EXPECT_EQ (r.tag, 0x1000);

    std::vector<std::uint16_t> offsets, ids;
    std::uint16_t offset = 0;

    for (;;)
    {
        const aud_error_t next = ddp_packet_next_message_offset (&r, &offset, offset);

        if (next == AUD_ERR_NOTFOUND)
            break;

        ASSERT_EQ (next, AUD_SUCCESS);
        ASSERT_EQ (ddp_packet_read_message (&r, &mr, offset), AUD_SUCCESS);
        offsets.push_back (offset);
        ids.push_back ((std::uint16_t) (mr.head[0] << 8 | mr.head[1]));
        EXPECT_EQ (mr.payload_size, 4 * ids.back());
    }

    EXPECT_EQ (offsets, (std::vector<std::uint16_t> { 24, 40, 60 }));
    EXPECT_EQ (ids, (std::vector<std::uint16_t> { 1, 2, 3 }));

    EXPECT_EQ (ddp_packet_next_message_offset (&r, &offset, 2), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (ddp_packet_read_message (&r, &mr, 0), AUD_SUCCESS);
    EXPECT_EQ (mr.offset, 24);

    // A message whose length does not move on is refused, not walked for ever.
    buffer[40] = 0;
    buffer[41] = 0;
    EXPECT_EQ (ddp_packet_next_message_offset (&r, &offset, 40), AUD_ERR_INVALIDDATA);

    // Head sizes must be multiples of 4, except under the exempt opcode.
    KitBytes odd = kitBytes ("00 08 00 01 10 00 02 00  00 10 20 03 00 02 00 04 00 00 00 00 00 00 00 00");
    EXPECT_EQ (ddp_packet_init_read_first_message (&r, &mr, odd.data(), odd.size()), AUD_ERR_INVALIDDATA);
    odd[10] = 0x80;
    odd[11] = 0x05;
    EXPECT_EQ (ddp_packet_init_read_first_message (&r, &mr, odd.data(), odd.size()), AUD_SUCCESS);

    const KitBytes version2 = kitBytes ("00 08 00 02 10 00 02 00  00 0C 20 03 00 04 00 00 00 00 00 00");
    EXPECT_EQ (ddp_packet_init_read_first_message (&r, &mr, version2.data(), version2.size()), AUD_ERR_INVALIDDATA);
    EXPECT_EQ (ddp_packet_init_read (&r, version2.data(), 7), AUD_ERR_INVALIDDATA);
    EXPECT_EQ (ddp_packet_init_read (&r, version2.data(), 0), AUD_ERR_INVALIDPARAMETER);
}

TEST (DdpPacket, RoutingExtensionsAndInboundRoutes)
{
    std::uint8_t buffer[64];
    ddp_packet_writer w {};
    ddp_message_writer m {};
    ddp_packet_reader r {};
    ddp_routing_headers h {};

    auto packetTo = [&] (std::uint32_t node, std::uint16_t component, std::uint8_t direction)
    {
        EXPECT_EQ (ddp_domain_packet_header_init (&w, buffer, sizeof (buffer), 0), AUD_SUCCESS);
        EXPECT_EQ (ddp_packet_write_add_destination_with_source (&w, ddp_routing_address_make (node, component),
                                                                 toDdm), AUD_SUCCESS);
        if (direction == DDP_DIRECTION_REQUEST)
            EXPECT_EQ (ddp_packet_allocate_request_head (&w, &m, 0x200B, 9), AUD_SUCCESS);
        else
            EXPECT_EQ (ddp_packet_allocate_response_head (&w, &m, 0x2009, 9), AUD_SUCCESS);

        EXPECT_EQ (ddp_packet_init_read (&r, buffer, w.used), AUD_SUCCESS);
        return ddp_route_inbound_packet (&r, 0, 1, 1, &h);
    };

    EXPECT_EQ (packetTo (0x0A000001, 7, DDP_DIRECTION_REQUEST), AUD_SUCCESS);
    EXPECT_EQ (h.component_id, 7);
    EXPECT_EQ (h.direction, DDP_DIRECTION_REQUEST);
    EXPECT_EQ (h.source_address, toDdm);
    EXPECT_EQ (ddp_route_inbound_packet (&r, 0x0A000002, 1, 1, &h), AUD_ERR_HOSTUNREACH);
    EXPECT_EQ (packetTo (0, 7, DDP_DIRECTION_REQUEST), AUD_ERR_INVALIDDATA);
    EXPECT_EQ (packetTo (0x0A000001, 0xFFFF, DDP_DIRECTION_RESPONSE), AUD_ERR_INVALIDDATA);

    // A node with its own component: other nodes go upstream, and a request's
    // source must be local.
    EXPECT_EQ (packetTo (0x0A000002, 4, DDP_DIRECTION_REQUEST), AUD_SUCCESS);
    EXPECT_EQ (ddp_route_inbound_packet (&r, 0x0A000001, 2, 1, &h), AUD_SUCCESS);
    EXPECT_EQ (h.component_id, 1);
    EXPECT_EQ (ddp_route_inbound_packet (&r, 0x0A000002, 4, 1, &h), AUD_ERR_INVALIDDATA);
    EXPECT_EQ (ddp_route_inbound_packet (&r, 0x0A000002, 2, 1, &h), AUD_ERR_INVALIDDATA) << "source node is not local";

    // The response packet reverses the route.
    ASSERT_EQ (packetTo (0x0A000001, 7, DDP_DIRECTION_REQUEST), AUD_SUCCESS);
    std::uint8_t reply[64];
    ddp_packet_writer rw {};
    ASSERT_EQ (ddp_domain_packet_header_init_response (&rw, reply, sizeof (reply), 0, &h), AUD_SUCCESS);
    EXPECT_EQ (kitHex (written (rw)), "00 18 00 01 10 00 03 08 08 40 FF FF FF FF 00 00 08 41 0A 00 00 01 00 07");

    // Return path: a zero source component becomes the sender's.
    ASSERT_EQ (ddp_domain_packet_header_init (&w, buffer, sizeof (buffer), 0), AUD_SUCCESS);
    ASSERT_EQ (ddp_packet_write_add_destination_with_source (&w, toDdm, 0), AUD_SUCCESS);
    ASSERT_EQ (ddp_packet_init_read_from_write (&r, &w), AUD_SUCCESS);
    ASSERT_EQ (ddp_domain_packet_read_routing_headers (&r, &h), AUD_SUCCESS);
    EXPECT_EQ (ddp_apply_return_path_from_local (&h, 0x1234), AUD_SUCCESS);
    EXPECT_EQ (kitHex (buffer + 16, 8), "08 41 00 00 00 00 12 34");

    // No extensions at all, and a routing extension too short to hold its address.
    const KitBytes bare = kitBytes ("00 08 00 01 10 00 02 00");
    ASSERT_EQ (ddp_packet_init_read (&r, bare.data(), bare.size()), AUD_SUCCESS);
    EXPECT_EQ (ddp_domain_packet_read_routing_headers (&r, &h), AUD_ERR_NOTFOUND);

    const KitBytes shortExtension = kitBytes ("00 10 00 01 10 00 02 08 04 40 00 00 00 00 00 00");
    ASSERT_EQ (ddp_packet_init_read (&r, shortExtension.data(), shortExtension.size()), AUD_SUCCESS);
    EXPECT_EQ (ddp_domain_packet_read_routing_headers (&r, &h), AUD_ERR_INVALIDDATA);

    const KitBytes headerPastEnd = kitBytes ("00 40 00 01 10 00 02 08 08 40 00 00 00 01 00 02");
    ASSERT_EQ (ddp_packet_init_read (&r, headerPastEnd.data(), headerPastEnd.size()), AUD_SUCCESS);
    EXPECT_EQ (ddp_domain_packet_read_routing_headers (&r, &h), AUD_ERR_INVALIDDATA);

    ddp_extension_cursor cursor {};
    EXPECT_EQ (ddp_packet_header_extension_read_next (&cursor), AUD_ERR_INVALIDPARAMETER);
    cursor.packet = &r;
    EXPECT_EQ (ddp_packet_header_extension_read_next (&cursor), AUD_ERR_INVALIDSTATE);
}
