#pragma once

#include "DanteKitTestSupport.h"

#include <dante/kit/dapi/ddp_bytes.h>
#include <dante/kit/dapi/ddp_domain.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

//==============================================================================
/** One domain message built with the codec's own primitives, to be read back. */
class MessageBuilder
{
public:
    MessageBuilder (std::uint16_t opcode, size_t payloadSize, std::uint16_t requestId = 0x0102,
                    std::uint16_t status = 0)
    {
        EXPECT_EQ (ddp_domain_packet_header_init (&w, buffer, sizeof (buffer), 0), AUD_SUCCESS);
        EXPECT_EQ (ddp_packet_write_add_destination_with_source (&w, ddp_routing_address_make (0x0A000001, 3),
                                                                 ddp_routing_address_make (0xFFFFFFFF, 0)), AUD_SUCCESS);
        EXPECT_EQ (ddp_packet_allocate_request_head (&w, &m, opcode, requestId), AUD_SUCCESS);
        ddp_put_u16 (m.head + 2, status);

        if (payloadSize > 0)
        {
            EXPECT_EQ (ddp_message_allocate_payload (&m, payloadSize), AUD_SUCCESS);
            std::memset (m.payload, 0, payloadSize);
        }
    }

    /** Heap items; the offset comes back in host order. */
    std::uint16_t string (const char* text)
    {
        std::uint16_t offset = 0;
        EXPECT_NE (ddp_message_allocate_string (&m, &offset, text), nullptr);
        return ddp_u16_from_stored (offset);
    }

    std::uint16_t data (const KitBytes& bytes)
    {
        std::uint16_t offset = 0;
        EXPECT_NE (ddp_message_allocate_data (&m, &offset, bytes.size(), bytes.data()), nullptr);
        return ddp_u16_from_stored (offset);
    }

    /** A heap item whose fields are filled afterwards through item(). */
    std::uint16_t reserve (size_t size)
    {
        std::uint16_t offset = 0;
        std::uint8_t* bytes = ddp_message_allocate_on_heap_no_zero (&m, &offset, size);
        EXPECT_NE (bytes, nullptr);
        std::memset (bytes, 0, size);
        return ddp_u16_from_stored (offset);
    }

    std::uint8_t* item (std::uint16_t offset)   { return m.message + offset; }
    std::uint8_t* payload()                     { return m.payload; }
    void put16 (std::uint8_t* at, std::uint16_t value)  { ddp_put_u16 (at, value); }

    /** The whole packet as received. */
    KitBytes packet() const     { return KitBytes (buffer, buffer + w.used); }

    const ddp_message_reader& read()
    {
        EXPECT_EQ (ddp_packet_init_read_first_message (&r, &mr, buffer, w.used), AUD_SUCCESS);
        return mr;
    }

    std::uint8_t buffer[1500] {};
    ddp_packet_writer w {};
    ddp_message_writer m {};
    ddp_packet_reader r {};
    ddp_message_reader mr {};
};

//==============================================================================
/** Received packets of every domain-message kind the kit reads, each valid and
    rich in heap items: the starting points of the corruption test and the
    fuzz targets' seeds. */
std::vector<std::pair<std::string, KitBytes>> sampleDdpPackets();
