/*
 * Pins the byte layout of the domain messages in both directions: requests are written and
 * compared with hex text, and messages put together with MessageBuilder are read back field by
 * field. requestPacket puts the route and the message head in front of each payload, which is why
 * the expected strings begin with routeToDdm. In those strings a 24-byte route is followed by a
 * 12-byte message head, and the offsets inside a message count from the start of that head.
 * Several tests go on to edit the same builder or struct, so their later checks depend on the
 * earlier edits.
 */
#include "../../DanteKitTestSupport.h"
#include "../../DdpMessageBuilder.h"

#include <dante/kit/dapi/ddp_bytes.h>
#include <dante/kit/dapi/ddp_domain.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
    /** A request packet to the domain manager with one message written by write. */
    template <typename Write>
    KitBytes requestPacket (std::uint16_t opcode, Write write)
    {
        // The 256 bytes must hold route, head and payload together; the largest request here takes
        // 84. The checks below are EXPECT, not ASSERT, since ASSERT returns without a value and
        // cannot be used in a function that returns one.
        std::uint8_t buffer[256];
        ddp_packet_writer w {};
        ddp_message_writer m {};
        EXPECT_EQ (ddp_domain_packet_header_init (&w, buffer, sizeof (buffer), 0), AUD_SUCCESS);
        EXPECT_EQ (ddp_packet_write_add_destination_with_source (&w, ddp_routing_address_make (0xFFFFFFFF, 0),
                                                                 ddp_routing_address_make (0, 9)), AUD_SUCCESS);
        // The request id is fixed at 1, which shows up as 00 01 in the ninth and tenth bytes of
        // each expected message head.
        EXPECT_EQ (ddp_packet_allocate_request_head (&w, &m, opcode, 1), AUD_SUCCESS);
        EXPECT_EQ (write (&m), AUD_SUCCESS);
        return KitBytes (buffer, buffer + w.used);
    }

    // The first two bytes give its length, 0x18 = 24: eight leading bytes and two address records
    // of eight. The records end in the destination FFFFFFFF with 0 and the source 0 with 9 that
    // requestPacket adds.
    const std::string routeToDdm = "00 18 00 01 10 00 02 08 08 40 FF FF FF FF 00 00 08 41 00 00 00 00 00 09 ";

    dante_domain_uuid uuidCounting()
    {
        // Sixteen different bytes, 00 to 0F, so that a shifted or swapped byte shows in a
        // comparison.
        dante_domain_uuid uuid {};

        for (int i = 0; i < 16; ++i)
            uuid.data[i] = (std::uint8_t) i;

        return uuid;
    }
}

//==============================================================================
TEST (DdpDomain, LookupRequestsMatchTheirLayouts)
{
    ddp_lookup_query query {};
    query.domain = uuidCounting();
    query.key = 0x00070001;
    query.mode = 5;
    query.flags = DDP_LOOKUP_QUERY_DEVICE_NAME | DDP_LOOKUP_QUERY_DEVICE_ID | DDP_LOOKUP_QUERY_FILTER;
    query.filter = 0x1234;
    std::strcpy (query.device_name, "dev-1");
    std::memcpy (query.device_id.data, kitBytes ("001DC1FFFE123456").data(), 8);

    const KitBytes registered = requestPacket (DDP_OP_REGISTER_LOOKUP, [&] (ddp_message_writer* m)
    {
        return ddp_domain_lookup_query_register_payload_write (m, &query);
    });

    // The length 0x3C = 60 is made of 12 for the head, 32 for the fixed part, 8 for the name with
    // its padding and 8 for the id. So the name lies at 12 + 32 = 0x2C and the id at 0x34. The two
    // bytes after the key are 00 01 although mode is 5, so the mode is not copied as a plain
    // number.
    EXPECT_EQ (kitHex (registered), kitHex (kitBytes (routeToDdm
        + "00 3C 20 09 00 04 00 20 00 01 00 00 "
          "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 00 07 00 01 00 01 00 07 00 2C 00 34 00 00 12 34 "
          "64 65 76 2D 31 00 00 00 00 1D C1 FF FE 12 34 56")));

    // Without name, id or filter only the fixed part is written.
    query.flags = 0;
    const KitBytes plain = requestPacket (DDP_OP_REGISTER_LOOKUP, [&] (ddp_message_writer* m)
    {
        return ddp_domain_lookup_query_register_payload_write (m, &query);
    });
    EXPECT_EQ (plain.size(), 24u + 12 + 32);
    // Skips 24 + 12 bytes of route and head and the 16 of the uuid, to start at the key. The
    // filter reads as zero although query.filter still holds 0x1234: without its flag the value is
    // left out.
    EXPECT_EQ (kitHex (plain.data() + 36 + 16, 16), "00 07 00 01 00 01 00 00 00 00 00 00 00 00 00 00");

    const std::uint32_t key = 0x00070001;
    const KitBytes deregistered = requestPacket (DDP_OP_DEREGISTER_LOOKUP, [&] (ddp_message_writer* m)
    {
        return ddp_domain_lookup_query_deregister_payload_write (m, &key);
    });
    EXPECT_EQ (kitHex (deregistered), kitHex (kitBytes (routeToDdm + "00 10 20 0A 00 04 00 04 00 01 00 00 00 07 00 01")));

    // A name that fills the whole field has no room for its terminator.
    std::memset (query.device_name, 'n', sizeof (query.device_name));
    query.flags = DDP_LOOKUP_QUERY_DEVICE_NAME;
    // Written out by hand because requestPacket expects the payload writer to succeed.
    std::uint8_t buffer[256];
    ddp_packet_writer w {};
    ddp_message_writer m {};
    ddp_domain_packet_header_init (&w, buffer, sizeof (buffer), 0);
    ddp_packet_allocate_request_head (&w, &m, DDP_OP_REGISTER_LOOKUP, 1);
    EXPECT_EQ (ddp_domain_lookup_query_register_payload_write (&m, &query), AUD_ERR_INVALIDDATA);
}

TEST (DdpDomain, LookupUpdateWithADeviceRecordReadsBack)
{
    MessageBuilder b (DDP_OP_LOOKUP_UPDATE, 24);
    std::memcpy (b.payload(), uuidCounting().data, 16);
    ddp_put_u32 (b.payload() + 16, 0x00070003);
    b.put16 (b.payload() + 20, 0x3);

    // reserve hands out an offset and item turns it into a pointer. The records can therefore be
    // laid out first and linked afterwards by writing their offsets into one another.
    const std::uint16_t device = b.reserve (8);
    const std::uint16_t info = b.reserve (20);
    // A service table is four bytes, starting with the count, followed by a two-byte offset for
    // each record.
    const std::uint16_t services = b.reserve (4 + 2 * 4);
    std::uint16_t records[4];

    for (auto& r : records)
        r = b.reserve (12);

    b.put16 (b.payload() + 22, device);
    // 31 characters is the longest name accepted; the same field is tried with 32 further down.
    b.put16 (b.item (device), b.string (std::string (31, 'd').c_str()));
    b.put16 (b.item (device) + 2, 0x3);
    b.put16 (b.item (device) + 4, info);
    b.put16 (b.item (device) + 6, services);

    // Seven flag bits for the seven values that follow: three 16-bit offsets to the second name
    // and the two 64-bit values, a fourth to the routing address, then the state byte and two
    // 32-bit values held in the record itself.
    b.put16 (b.item (info), 0x7F);
    b.put16 (b.item (info) + 2, b.string ("second"));
    b.put16 (b.item (info) + 4, b.data (kitBytes ("0102030405060708")));
    b.put16 (b.item (info) + 6, b.data (kitBytes ("1112131415161718")));
    // Six bytes, four of address and two of port, which read back as ddp_routing_address_make
    // (0x0A000002, 5).
    b.put16 (b.item (info) + 8, b.data (kitBytes ("0A000002 0005")));
    b.item (info)[11] = 0x12;
    ddp_put_u32 (b.item (info) + 12, 0xC0C0C0C0);
    ddp_put_u32 (b.item (info) + 16, 0xD0D0D0D0);

    // Two ARC records (the first counts), a VIA record and one of another type.
    const char* types[4] = { "_netaudio-arc._udp", "_netaudio-arc._udp", "_netaudio-via._tcp", "_other._udp" };
    b.put16 (b.item (services), 4);

    for (int i = 0; i < 4; ++i)
    {
        b.put16 (b.item (services) + 4 + 2 * i, records[i]);
        // This pointer is used across the string and data calls below, so the test needs the
        // builder to leave its bytes in place while it appends.
        std::uint8_t* record = b.item (records[i]);
        b.put16 (record, 0x7);
        b.put16 (record + 2, b.string (types[i]));
        // A TXT entry with its length in front: 05, then the five characters a=123. That makes six
        // bytes in all, the number stored at + 6.
        b.put16 (record + 4, b.data (kitBytes ("05 61 3D 31 32 33")));
        b.put16 (record + 6, 6);
        // Each record gets its own port, 4440 to 4443, so the port read back tells which record
        // was taken.
        b.put16 (record + 8, (std::uint16_t) (4440 + i));
    }

    ddp_lookup_update update {};
    ASSERT_EQ (ddp_domain_lookup_update_payload_read (&b.read(), &update), AUD_SUCCESS);
    EXPECT_EQ (update.key, 0x00070003u);
    EXPECT_EQ (update.final, 1u);
    EXPECT_EQ (update.device_present, 1u);
    EXPECT_EQ (dante_domain_uuid_cmp (update.domain, uuidCounting()), 0);

    const ddp_lookup_device& d = update.device;
    EXPECT_EQ (std::string (d.name), std::string (31, 'd'));
    EXPECT_EQ (d.info_present, 1u);
    EXPECT_STREQ (d.second_name, "second");
    EXPECT_EQ (d.value_a, 0x0102030405060708u);
    EXPECT_EQ (d.value_b, 0x1112131415161718u);
    EXPECT_EQ (d.routing_address, ddp_routing_address_make (0x0A000002, 5));
    EXPECT_EQ (d.state, 2);
    EXPECT_EQ (d.value_c, 0xC0C0C0C0u);
    EXPECT_EQ (d.value_d, 0xD0D0D0D0u);
    // The record of the other type adds no flag and causes no error.
    EXPECT_EQ (d.service_flags, DDP_LOOKUP_SERVICE_ARC | DDP_LOOKUP_SERVICE_VIA);
    // 4440 belongs to the first ARC record; 4441 would mean that the second had replaced it.
    EXPECT_EQ (d.arc.port, 4440);
    EXPECT_STREQ (d.arc.type, "_netaudio-arc._udp");
    EXPECT_EQ (d.arc.txt_length, 6);
    EXPECT_EQ (kitHex (d.arc.txt, d.arc.txt_length), "05 61 3D 31 32 33");
    EXPECT_EQ (d.via.port, 4442);
    EXPECT_EQ (d.cmc.type, nullptr);

    // State bytes: zero, a nibble of 0 to 2, anything else.
    const struct { std::uint8_t byte; std::int32_t state; } states[] = { { 0x00, 0 }, { 0x21, 1 }, { 0x05, 255 }, { 0xF0, 0 } };

    for (const auto& s : states)
    {
        b.item (info)[11] = s.byte;
        ASSERT_EQ (ddp_domain_lookup_update_payload_read (&b.read(), &update), AUD_SUCCESS);
        EXPECT_EQ (update.device.state, s.state) << (int) s.byte;
    }

    // A 32-character name is refused; so is a record outside the message.
    b.put16 (b.item (device), b.string (std::string (32, 'd').c_str()));
    EXPECT_EQ (ddp_domain_lookup_update_payload_read (&b.read(), &update), AUD_ERR_INVALIDDATA);
    // A valid name is put back first, so that the failure below can only come from the device
    // offset, 0x7FF0 = 32752, which is far past the end.
    b.put16 (b.item (device), b.string ("ok"));
    b.put16 (b.payload() + 22, 0x7FF0);
    EXPECT_EQ (ddp_domain_lookup_update_payload_read (&b.read(), &update), AUD_ERR_INVALIDDATA);

    // Four bytes short of the 24-byte fixed part.
    MessageBuilder small (DDP_OP_LOOKUP_UPDATE, 20);
    EXPECT_EQ (ddp_domain_lookup_update_payload_read (&small.read(), &update), AUD_ERR_INVALIDDATA);
}

TEST (DdpDomain, DomainListAndItemsReadBack)
{
    MessageBuilder b (0x2001, 8);
    const std::uint16_t table = b.reserve (4 + 2 * 3);
    std::uint16_t items[3];

    for (auto& item : items)
        item = b.reserve (50);

    b.put16 (b.payload(), 0x3);
    b.put16 (b.payload() + 2, table);
    b.put16 (b.payload() + 4, 1);
    b.put16 (b.payload() + 6, 2);
    b.put16 (b.item (table), 3);

    for (int i = 0; i < 3; ++i)
        b.put16 (b.item (table) + 4 + 2 * i, items[i]);

    // A full item with capability arrays.
    std::uint8_t* full = b.item (items[0]);
    // Sets the low ten bits except 0x020, the one that goes with the capability record of the next
    // item. This item carries a length and two array offsets at + 42 to + 46 instead.
    b.put16 (full, 0x3DF);
    std::memcpy (full + 2, uuidCounting().data, 16);
    b.put16 (full + 18, b.string ("Studio A"));
    b.put16 (full + 20, 1);
    b.put16 (full + 22, 2);
    std::memset (full + 24, 0xAB, 16);
    b.put16 (full + 42, 2);
    b.put16 (full + 44, b.data (kitBytes ("0F F0")));
    b.put16 (full + 46, b.data (kitBytes ("FF 0F")));
    b.put16 (full + 48, b.string ("second"));

    // One with the 10-byte capability record instead.
    std::uint8_t* withRecord = b.item (items[1]);
    b.put16 (withRecord, 0x025);
    withRecord[2] = 0x11;
    b.put16 (withRecord + 20, 2);
    const std::uint16_t two = 2;
    KitBytes record (10, 0);
    // memcpy stores the number in the machine's own byte order, so a little-endian machine has 02
    // 00 here, unlike the big-endian fields around it. The mask then starts at byte 2 and the
    // values at byte 6, four bytes each, which makes up the ten.
    std::memcpy (record.data(), &two, 2);
    record[2] = 0x0F; record[3] = 0x0F; record[6] = 0x03; record[7] = 0x01;
    b.put16 (withRecord + 40, b.data (record));

    // One whose name does not resolve.
    std::uint8_t* broken = b.item (items[2]);
    b.put16 (broken, 0x002);
    // 0x7000 = 28672 lies far outside the message. The list as a whole must still read, since an
    // item is only judged when it is read itself.
    b.put16 (broken + 18, 0x7000);

    const ddp_message_reader& mr = b.read();
    ddp_domain_list_info info {};
    ASSERT_EQ (ddp_domain_list_msg__read (&mr, &info), AUD_SUCCESS);
    EXPECT_EQ (info.first_id, 1u);
    EXPECT_EQ (info.last_id, 2u);
    ASSERT_EQ (ddp_domain_list_item_count (&info), 3);
    // One past the last index gives offset 0 rather than a stray entry of the table.
    EXPECT_EQ (ddp_domain_list_item_offset (&info, 3), 0);

    ddp_domain_list_entry entry {};
    ASSERT_EQ (ddp_domain_list_item__read (&mr, ddp_domain_list_item_offset (&info, 0), &entry), AUD_SUCCESS);
    EXPECT_EQ (entry.id, 1);
    EXPECT_STREQ (entry.name, "Studio A");
    EXPECT_STREQ (entry.second_text, "second");
    EXPECT_EQ (entry.access_policy, 2u);
    EXPECT_EQ (dante_domain_uuid_cmp (entry.uuid, uuidCounting()), 0);
    EXPECT_EQ (entry.value[15], 0xAB);
    EXPECT_EQ (kitHex (entry.capabilities.values, 4), "0F F0 00 00");
    // The arrays carry two bytes each. The rest of the values reads as zero, but the rest of the
    // mask reads as FF 07, so a short mask is not simply filled up with zeros.
    EXPECT_EQ (kitHex (entry.capabilities.mask, 4), "FF 0F FF 07");

    ASSERT_EQ (ddp_domain_list_item__read (&mr, ddp_domain_list_item_offset (&info, 1), &entry), AUD_SUCCESS);
    EXPECT_EQ (entry.id, 2);
    // The entry still held "Studio A" from the read before. A field that the item does not flag
    // must come back empty, not keep its old value.
    EXPECT_EQ (entry.name, nullptr);
    EXPECT_EQ (entry.uuid.data[0], 0x11);
    EXPECT_EQ (kitHex (entry.capabilities.mask, 4), "0F 0F 00 00");
    EXPECT_EQ (kitHex (entry.capabilities.values, 4), "03 01 00 00");

    EXPECT_EQ (ddp_domain_list_item__read (&mr, ddp_domain_list_item_offset (&info, 2), &entry), AUD_ERR_INVALIDDATA);

    // A table that does not fit the message is no table; a payload too short is refused.
    b.put16 (b.item (table), 400);
    ASSERT_EQ (ddp_domain_list_msg__read (&b.read(), &info), AUD_SUCCESS);
    EXPECT_EQ (info.item_table, nullptr);
    EXPECT_EQ (ddp_domain_list_item_count (&info), 0);

    MessageBuilder empty (0x2001, 0);
    EXPECT_EQ (ddp_domain_list_msg__read (&empty.read(), &info), AUD_ERR_INVALIDDATA);
}

TEST (DdpDomain, ArcpOverTheDomain)
{
    const KitBytes arcp = kitBytes ("27 29 00 0C 11 22 33 44 55 66 77 88");
    const KitBytes request = requestPacket (DDP_OP_ARCP, [&] (ddp_message_writer* m)
    {
        return ddp_domain_write_arcp_message (m, arcp.data(), (std::uint16_t) arcp.size());
    });
    // The length 0x20 = 32 is the head of 12, a fixed part of 8 and the 12 carried bytes. The
    // payload opens with their number, 0x0C, and their offset, 0x14 = 12 + 8.
    EXPECT_EQ (kitHex (request), kitHex (kitBytes (routeToDdm
        + "00 20 20 04 00 04 00 08 00 01 00 00 00 0C 00 14 00 00 00 00 27 29 00 0C 11 22 33 44 55 66 77 88")));

    std::uint8_t buffer[64];
    ddp_packet_writer w {};
    ddp_message_writer m {};
    ddp_packet_init_write (&w, buffer, sizeof (buffer));
    ddp_packet_allocate_request_head (&w, &m, DDP_OP_ARCP, 1);
    // Carrying nothing is refused as a bad parameter, not written as an empty message.
    EXPECT_EQ (ddp_domain_write_arcp_message (&m, arcp.data(), 0), AUD_ERR_INVALIDPARAMETER);

    // Responses: the carried bytes with status 0, none otherwise.
    MessageBuilder ok (DDP_OP_ARCP, 8, 0x0042, 0);
    ok.put16 (ok.payload(), (std::uint16_t) arcp.size());
    ok.put16 (ok.payload() + 2, ok.data (arcp));
    // The status starts at 9 so that the 0 expected below must have been written by the reader.
    std::uint16_t status = 9, requestId = 0, length = 0;
    const std::uint8_t* bytes = nullptr;
    ASSERT_EQ (ddp_domain_read_arcp_response (&ok.read(), &status, &requestId, &bytes, &length), AUD_SUCCESS);
    EXPECT_EQ (status, 0);
    EXPECT_EQ (requestId, 0x0042);
    ASSERT_EQ (length, arcp.size());
    EXPECT_EQ (KitBytes (bytes, bytes + length), arcp);

    // Only the length changes; the offset stays valid. The call still succeeds and reports no
    // bytes, so callers have to check the pointer as well as the result.
    ok.put16 (ok.payload(), 200);
    ASSERT_EQ (ddp_domain_read_arcp_response (&ok.read(), &status, &requestId, &bytes, &length), AUD_SUCCESS);
    EXPECT_EQ (bytes, nullptr) << "a length past the message";
    EXPECT_EQ (length, 0);

    // With status 5 an empty payload is accepted, because there is nothing to carry. The shortOk
    // message below is just as empty but is refused.
    MessageBuilder refused (DDP_OP_ARCP, 0, 0x0043, 5);
    ASSERT_EQ (ddp_domain_read_arcp_response (&refused.read(), &status, &requestId, &bytes, &length), AUD_SUCCESS);
    EXPECT_EQ (status, 5);
    EXPECT_EQ (bytes, nullptr);

    MessageBuilder shortOk (DDP_OP_ARCP, 0);
    EXPECT_EQ (ddp_domain_read_arcp_response (&shortOk.read(), &status, nullptr, nullptr, nullptr), AUD_ERR_INVALIDDATA);
    // The payload is long enough here, so it is the opcode that gets this one refused.
    MessageBuilder other (DDP_OP_CONMON_CONTROL, 8);
    EXPECT_EQ (ddp_domain_read_arcp_response (&other.read(), &status, nullptr, nullptr, nullptr), AUD_ERR_INVALIDDATA);
}

TEST (DdpDomain, ConmonPayloadsMatchTheirLayouts)
{
    const dante_domain_uuid uuid = uuidCounting();
    const std::string uuidHex = "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F ";

    EXPECT_EQ (kitHex (requestPacket (DDP_OP_CONMON_SET_DOMAIN, [&] (ddp_message_writer* m)
    {
        return ddp_domain_write_conmon_set_domain_payload (m, &uuid);
    })), kitHex (kitBytes (routeToDdm + "00 1C 20 12 00 04 00 10 00 01 00 00 " + uuidHex)));

    const KitBytes head = kitBytes ("AA BB CC");
    const KitBytes body = kitBytes ("01 02");
    EXPECT_EQ (kitHex (requestPacket (DDP_OP_CONMON_CONTROL, [&] (ddp_message_writer* m)
    {
        // The two pieces are joined into one block: length 5, offset 0x18 = 12 + 12. Three zero
        // bytes pad the block to eight, and the length does not count them.
        return ddp_domain_write_conmon_control_payload (m, 0, head.data(), 3, body.data(), 2);
    })), kitHex (kitBytes (routeToDdm + "00 20 20 02 00 04 00 0C 00 01 00 00 00 05 00 18 00 00 00 00 00 00 00 00 "
                                        "AA BB CC 01 02 00 00 00")));

    ddp_conmon_register_info registerInfo { 1, uuid, 7, 1, 0, 0 };
    // Copied as bytes, so the address lies in memory in the order it has on the wire, whatever the
    // machine's byte order.
    std::memcpy (&registerInfo.address, kitBytes ("EF 01 02 03").data(), 4);
    EXPECT_EQ (kitHex (requestPacket (DDP_OP_CONMON_REGISTER_MONITORING, [&] (ddp_message_writer* m)
    {
        return ddp_domain_write_conmon_register_payload (m, &registerInfo);
    })), kitHex (kitBytes (routeToDdm + "00 2C 20 10 00 04 00 20 00 01 00 00 00 01 00 07 00 01 00 00 " + uuidHex
                                      + "00 00 00 01 EF 01 02 03")));

    ddp_conmon_subscribe_info subscribe { 96, 1, uuid, 1, "amp-3", 0, 0x1F40 };
    std::memcpy (&subscribe.address, kitBytes ("0A 00 00 05").data(), 4);
    EXPECT_EQ (kitHex (requestPacket (DDP_OP_CONMON_SUBSCRIBE, [&] (ddp_message_writer* m)
    {
        // The name lies at 0x30 = 12 + 36, right behind the fixed part. With its terminator and
        // padding it takes 8 bytes, which gives the length 0x38 = 56. The port 0x1F40 is present
        // because the channel type is 1.
        return ddp_domain_write_conmon_subscribe_payload (m, &subscribe);
    })), kitHex (kitBytes (routeToDdm + "00 38 20 11 00 04 00 24 00 01 00 00 00 60 00 01 00 01 1F 40 00 30 00 00 "
                                      + uuidHex + "0A 00 00 05 00 00 00 00 61 6D 70 2D 33 00 00 00")));

    // The port is only for channel type 1; an empty name adds nothing.
    subscribe.channel_type = 2;
    subscribe.device_name = "";
    const KitBytes noName = requestPacket (DDP_OP_CONMON_SUBSCRIBE, [&] (ddp_message_writer* m)
    {
        return ddp_domain_write_conmon_subscribe_payload (m, &subscribe);
    });
    EXPECT_EQ (noName.size(), 24u + 12 + 36);
    // The struct still holds port 0x1F40, yet the bytes after the type 00 02 are zero. The name
    // offset behind them is zero too.
    EXPECT_EQ (kitHex (noName.data() + 36, 12), "00 60 00 01 00 02 00 00 00 00 00 00");

    std::uint8_t buffer[64];
    ddp_packet_writer w {};
    ddp_message_writer m {};
    ddp_packet_init_write (&w, buffer, 44);
    ddp_packet_allocate_request_head (&w, &m, DDP_OP_CONMON_CONTROL, 1);
    EXPECT_EQ (ddp_domain_write_conmon_control_payload (&m, 0, nullptr, 0, nullptr, 0), AUD_ERR_INVALIDPARAMETER);
    // The first piece is valid; a null second piece with a length of 2 is enough for a refusal.
    EXPECT_EQ (ddp_domain_write_conmon_control_payload (&m, 0, head.data(), 3, nullptr, 2), AUD_ERR_INVALIDPARAMETER);
    // The head and the fixed part take 12 + 36 = 48 of these 56 bytes. At most 8 are left, while
    // the name set below needs 33 with its terminator.
    ddp_packet_init_write (&w, buffer, 56);
    ddp_packet_allocate_request_head (&w, &m, DDP_OP_CONMON_SUBSCRIBE, 1);
    subscribe.device_name = "a name longer than the room left";
    EXPECT_EQ (ddp_domain_write_conmon_subscribe_payload (&m, &subscribe), AUD_ERR_NOBUFS);
}

TEST (DdpDomain, ConmonMessagesReadBack)
{
    const KitBytes conmon = kitBytes ("0000001C 00010203 04050607 08090A0B 0C0D0E0F 10111213 DEADBEEF");
    MessageBuilder monitoring (DDP_OP_CONMON_MONITORING, 12, 0x0077);
    monitoring.put16 (monitoring.payload(), (std::uint16_t) conmon.size());
    monitoring.put16 (monitoring.payload() + 2, monitoring.data (conmon));
    monitoring.put16 (monitoring.payload() + 4, 3);
    monitoring.put16 (monitoring.payload() + 6, monitoring.string ("mixer"));

    std::uint16_t requestId = 0;
    ddp_conmon_message_info info {};
    ASSERT_EQ (ddp_domain_read_conmon_monitoring_request (&monitoring.read(), &requestId, &info), AUD_SUCCESS);
    EXPECT_EQ (requestId, 0x0077);
    EXPECT_EQ (info.channel_type, 3);
    EXPECT_STREQ (info.sender_name, "mixer");
    ASSERT_EQ (info.conmon_message_length, conmon.size());
    EXPECT_EQ (KitBytes (info.conmon_message, info.conmon_message + conmon.size()), conmon);

    // 0x0400 = 1024 reaches past the message. As with the ARCP response, the read succeeds and the
    // pointer is null. The request id is passed as null because it is not wanted here.
    monitoring.put16 (monitoring.payload(), 0x0400);
    ASSERT_EQ (ddp_domain_read_conmon_monitoring_event (&monitoring.read(), nullptr, &info), AUD_SUCCESS);
    EXPECT_EQ (info.conmon_message, nullptr);

    // Eight payload bytes instead of twelve; with the head of 12 that gives the length 20 checked
    // below.
    MessageBuilder tooShort (DDP_OP_CONMON_MONITORING, 8);
    EXPECT_EQ (tooShort.read().length, 20);
    EXPECT_EQ (ddp_domain_read_conmon_monitoring_request (&tooShort.read(), &requestId, &info), AUD_ERR_INVALIDDATA);

    MessageBuilder status (DDP_OP_CONMON_SUBSCRIPTION_STATUS, 48, 0x0031);
    std::uint8_t* s = status.payload();
    status.put16 (s, 4);
    status.put16 (s + 2, 6);
    status.put16 (s + 4, 8800);
    status.put16 (s + 6, status.string ("stage-box"));
    std::memcpy (s + 8, uuidCounting().data, 16);
    status.put16 (s + 24, 0x0101);
    status.put16 (s + 26, 12);
    std::memcpy (s + 28, kitBytes ("001DC1FFFE123456").data(), 8);
    std::memcpy (s + 36, kitBytes ("0A000009").data(), 4);
    // Only one flag is set, the one for the active connections. The 7 stored at + 44 must
    // therefore read back as 0, while the 3 at + 45 comes through.
    ddp_put_u32 (s + 40, 0x2);
    s[44] = 7;
    s[45] = 3;

    ddp_conmon_subscription_status decoded {};
    ASSERT_EQ (ddp_domain_read_conmon_subscription_status_request (&status.read(), &requestId, &decoded), AUD_SUCCESS);
    EXPECT_EQ (requestId, 0x0031);
    EXPECT_EQ (decoded.index, 4);
    EXPECT_EQ (decoded.channel_type, 6);
    EXPECT_EQ (decoded.port, 8800);
    EXPECT_STREQ (decoded.device_name, "stage-box");
    EXPECT_EQ (decoded.rx_status, 0x0101);
    EXPECT_EQ (decoded.instance.process_id, 12);
    EXPECT_EQ (kitHex (decoded.instance.device_id.data, 8), "00 1D C1 FF FE 12 34 56");
    EXPECT_EQ (kitHex ((const std::uint8_t*) &decoded.address, 4), "0A 00 00 09");
    EXPECT_EQ (decoded.connections_available, 0) << "not flagged";
    EXPECT_EQ (decoded.connections_active, 3);

    // The payload is the one that was just read successfully, so only the opcode can be the reason
    // for the refusal.
    EXPECT_EQ (ddp_domain_read_conmon_subscribe_response (&status.read(), &requestId, &decoded), AUD_ERR_INVALIDDATA)
        << "another opcode";

    // Four bytes short of the 48-byte record, 12 + 44 = 56 in all.
    MessageBuilder shortStatus (DDP_OP_CONMON_SUBSCRIPTION_STATUS, 44);
    EXPECT_EQ (shortStatus.read().length, 56);
    EXPECT_EQ (ddp_domain_read_conmon_subscription_status_request (&shortStatus.read(), &requestId, &decoded),
               AUD_ERR_INVALIDDATA);

    // This reader takes a pointer to the record itself, so it has to check the record against the
    // end of the message. Starting at 40, the 48 bytes would end at 88, past the head, the record
    // and the short name.
    EXPECT_EQ (ddp_conmon_read_conmon_subscription_status (&status.read(), status.read().message + 40, &decoded),
               AUD_ERR_INVALIDDATA) << "48 bytes from there leave the message";
}
