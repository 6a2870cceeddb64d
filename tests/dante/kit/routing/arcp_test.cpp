// Golden bytes here are authored from the protocol's layouts: fields the kit
// does not read are zero.

#include "../../DanteKitTestSupport.h"

#include <dante/kit/routing/arcp.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // Takes the length from the message's own head, not from the packet's capacity, so a wrong
    // size word shows up as missing or extra bytes in the comparison.
    KitBytes arcpMessage (const dgcp_packet& p)   { return KitBytes (p.message, p.message + dgcp_size (p.message)); }

    dgcp_packet arcpRequest (std::uint16_t opcode, std::uint16_t seqnum = 1)
    {
        // Zeroing the packet first gives the fields that no call writes a known value in the
        // golden bytes. The head is 10 bytes: version 0x2729, size, sequence number, opcode and a
        // status of 0.
        dgcp_packet p {};
        arcp_msg_head_init_vers (p.message, ARCP_VERSION_MAX, seqnum, opcode);
        return p;
    }
}

TEST (Arcp, VersionRule)
{
    // Four bits of major, four of minor and eight of patch: 2, 7 and 41 (0x29) give 0x2729.
    // Oversized parts are cut to their width, so 0x1F becomes F and 0x1FF becomes FF instead of
    // spilling into the major.
    EXPECT_EQ (arcp_version_make (2, 7, 41), 0x2729);
    EXPECT_EQ (arcp_version_make (2, 8, 0), 0x2800);
    EXPECT_EQ (arcp_version_make (1, 0x1F, 0x1FF), 0x1FFF) << "minor and patch are masked";
    EXPECT_EQ (arcp_version_make (2, 6, 1), ARCP_VERSION_2601);
}

TEST (Arcp, StatusWordsBecomeResultCodes)
{
    const struct { std::uint16_t status; aud_error_t result; bool success; } table[] = {
        { 0x0001, AUD_SUCCESS,          true  },
        { 0x8001, AUD_SUCCESS,          true  },
        { 0x8112, AUD_ERR_MSGSIZE,      true  },   // more to follow: success whatever the code says
        { 0x0011, AUD_ERR_VERSION,      false },
        { 0x0022, AUD_ERR_MSGSIZE,      false },
        { 0x0031, AUD_ERR_NOTSUPPORTED, false },
        { 0x00F1, AUD_ERR_INVALIDSTATE, false },
        { 0x0101, AUD_ERR_INVALIDDATA,  false },
        { 0x0111, AUD_ERR_MSGSIZE,      false },
        { 0x0601, AUD_ERR_POLICY,       false },
        { 0x000F, AUD_SUCCESS,          false },
        { 0x0201, AUD_ERR_FAULT,        false },
        { 0x0F01, AUD_ERR_FAULT,        false },
    };

    for (const auto& row : table)
    {
        // The two functions answer different questions, and two rows show it: 0x8112 maps to a
        // size error yet counts as success, while 0x000F maps to no error and still is not a
        // success. A caller cannot replace one by the other.
        EXPECT_EQ (dgcp_status_to_aud_error (row.status), row.result) << std::hex << row.status;
        EXPECT_EQ (arcp_status_is_success (row.status), row.success) << std::hex << row.status;
    }

    // The two words differ in the top bit alone, and that bit decides whether more is to follow.
    EXPECT_TRUE (arcp_status_is_more (0x8112));
    EXPECT_FALSE (arcp_status_is_more (0x0112));
    EXPECT_TRUE (arcp_status_is_not_supported (0x0031));
    EXPECT_FALSE (arcp_status_is_not_supported (0x0601));
}

TEST (Arcp, RangeListsMergeRunsOfIds)
{
    dgcp_packet p = arcpRequest (ARCP_OP_TX_LABEL_QUERY);
    arcp_query_range_init (&p);

    // Each id is accepted with 1, whether it opens a new range or only extends the last one: 3, 4
    // and 5 become the single range 3..5.
    for (std::uint16_t id : { 3, 4, 5, 9 })
        EXPECT_EQ (arcp_query_range_add_id (&p, id), 1);

    // Id 0 is refused and leaves the message as it was, because a start of 0 has a meaning of its
    // own: a lone id is written as start 0 and end id, as in 00 00 00 09.
    EXPECT_EQ (arcp_query_range_add_id (&p, 0), 0);
    EXPECT_EQ (kitHex (arcpMessage (p)), "27 29 00 14 00 01 20 10 00 00 00 02 00 03 00 05 00 00 00 09");

    dgcp_packet q = arcpRequest (ARCP_OP_TX_CHANNEL_QUERY);
    arcp_query_range_init (&q);
    arcp_query_range_add_id (&q, 6);
    arcp_query_range_add_id (&q, 7);
    EXPECT_EQ (arcp_query_range_add_range (&q, 0, 0), 0);
    // The readers take the number of bytes at hand besides the message, and an index past the last
    // range gives null.
    const size_t n = dgcp_size (q.message);
    ASSERT_EQ (arcp_query_range_count (q.message, n), 1u);
    EXPECT_EQ (arcp_range_start (arcp_query_range_at_index (q.message, n, 0)), 6);
    EXPECT_EQ (arcp_range_end (arcp_query_range_at_index (q.message, n, 0)), 7);
    EXPECT_EQ (arcp_query_range_at_index (q.message, n, 1), nullptr);

    // A full packet takes no further range.
    dgcp_packet full = arcpRequest (ARCP_OP_TX_LABEL_QUERY);
    // 10 bytes of head, a count word and two ranges of 4 bytes make exactly 20. The ranges 1..2
    // and 4..5 do not touch, and 9 does not follow 5, so nothing can be merged and the third would
    // need room that is not there.
    full.capacity = 20;
    arcp_query_range_init (&full);
    EXPECT_EQ (arcp_query_range_add_range (&full, 1, 2), 1);
    EXPECT_EQ (arcp_query_range_add_range (&full, 4, 5), 1);
    EXPECT_EQ (arcp_query_range_add_id (&full, 9), 0);
    EXPECT_EQ (dgcp_size (full.message), 20);
}

TEST (Arcp, ReceiverRangeCheck)
{
    // Checked against 8 channels. An end of 0 means up to the last, and an end beyond it is cut to
    // 8. A start of 0 names the single id in the end word, which is refused, not cut, when it is
    // out of range: 0..8 gives 8..8, but 0..9 is invalid.
    const struct { std::uint16_t start, end; bool valid; std::uint16_t walkStart, walkEnd; } table[] = {
        { 2, 0, true, 2, 8 },
        { 2, 5, true, 2, 5 },
        { 2, 9, true, 2, 8 },
        { 5, 3, false, 0, 0 },
        { 0, 0, false, 0, 0 },
        { 0, 9, false, 0, 0 },
        { 0, 8, true, 8, 8 },
        { 0, 1, true, 1, 1 },
    };

    for (const auto& row : table)
    {
        // The check rewrites both ends in place, so it works on copies and the table's row stays
        // intact for the failure text.
        std::uint16_t s = row.start, e = row.end;
        EXPECT_EQ (dr_check_arcp_range (&s, &e, 8), row.valid) << row.start << ".." << row.end;

        // What the ends hold after a refusal is left open; only accepted ranges are compared.
        if (row.valid)
        {
            EXPECT_EQ (s, row.walkStart);
            EXPECT_EQ (e, row.walkEnd);
        }
    }
}

TEST (Arcp, RequestBodies)
{
    dgcp_packet props = arcpRequest (ARCP_OP_PROPS_QUERY, 5);
    ASSERT_TRUE (arcp_props_query_init (&props));
    // After the head comes the count 0x0F, then fifteen property words: 10 + 2 + 30 = 42, the size
    // 0x2A.
    EXPECT_EQ (kitHex (arcpMessage (props)),
               "27 29 00 2A 00 05 11 00 00 00 00 0F 02 01 82 04 82 05 02 10 02 11 83 01 83 02 83 06 "
               "03 10 03 11 03 03 80 21 00 F0 80 60 00 22");

    // Subscription: channel names after the 20-byte reserved slot.
    dgcp_packet sub = arcpRequest (ARCP_OP_RX_SUBSCRIBE);
    // Returns the size after reserving all slots at once: 10 + 2 + 20 = 32. The strings start
    // behind the slots, so the capacity has to be known before the first name is added.
    ASSERT_EQ (arcp_204_rx_sub_req_init (&sub, 1), 32);
    ASSERT_NE (arcp_204_rx_sub_req_alloc_str (&sub, 3, "C1", "dev"), nullptr);
    // The entry is id 3 with the offsets 0x20 and 0x23: "C1" and its terminator take 32..34, "dev"
    // follows at 35, and the message ends at 39, the size 0x27.
    EXPECT_EQ (kitHex (arcpMessage (sub)),
               "27 29 00 27 00 01 30 10 00 00 01 01 00 03 00 20 00 23 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
               "43 31 00 64 65 76 00");
    EXPECT_EQ (arcp_204_rx_sub_req_alloc_str (&sub, 4, "C1", "dev"), nullptr) << "capacity 1";

    // Two entries share a name that differs only in letter case.
    dgcp_packet two = arcpRequest (ARCP_OP_RX_SUBSCRIBE);
    arcp_204_rx_sub_req_init (&two, 3);
    ASSERT_NE (arcp_204_rx_sub_req_alloc_str (&two, 1, "Left", "Desk"), nullptr);
    // Both names are already in the message in another case, so the entry reuses offsets 0x4D and
    // 0x48 and adds no bytes. The spelling that came first is the one sent.
    ASSERT_NE (arcp_204_rx_sub_req_alloc_str (&two, 2, "desk", "LEFT"), nullptr);
    EXPECT_EQ (arcp_204_rx_sub_req_alloc_str (&two, 3, "Right", ""), nullptr) << "a channel needs a device";
    EXPECT_EQ (arcp_204_rx_sub_req_alloc_str (&two, 3, nullptr, "Desk"), nullptr) << "a device needs a channel";
    // Null for both names is the one form without them, written with both offsets 0. It still
    // finds a free slot because the two refused calls above used none.
    ASSERT_NE (arcp_204_rx_sub_req_alloc_str (&two, 3, nullptr, nullptr), nullptr);
    std::string reservedRest;
    // Three slots take 60 bytes and the packed entries, 6 bytes each, use 18 of them. The other 42
    // stay zero, and the strings begin at 12 + 60 = 72, which is 0x48.
    for (int i = 0; i < 42; ++i)
        reservedRest += " 00";
    EXPECT_EQ (kitHex (arcpMessage (two)),
               "27 29 00 52 00 01 30 10 00 00 03 03 00 01 00 48 00 4D 00 02 00 4D 00 48 00 03 00 00 00 00"
               + reservedRest + " 4C 65 66 74 00 44 65 73 6B 00");

    // Receive channel rename: the name at 16; a null name asks for the default.
    dgcp_packet rename = arcpRequest (ARCP_OP_RX_RENAME);
    arcp_204_rx_relabel_init (&rename);
    ASSERT_NE (arcp_204_rx_relabel_alloc_with_label (&rename, 2, "Vox"), nullptr);
    EXPECT_EQ (kitHex (arcpMessage (rename)), "27 29 00 14 00 01 30 01 00 00 01 01 00 02 00 10 56 6F 78 00");
    dgcp_packet back = arcpRequest (ARCP_OP_RX_RENAME);
    arcp_204_rx_relabel_init (&back);
    // Channel 0 is refused without using the entry, so the same packet then takes channel 2, and
    // the message below still counts one entry.
    EXPECT_EQ (arcp_204_rx_relabel_alloc_with_label (&back, 0, "x"), nullptr);
    ASSERT_NE (arcp_204_rx_relabel_alloc_with_label (&back, 2, nullptr), nullptr);
    // A null name is sent as offset 0, and the message ends with its entry at 16 bytes.
    EXPECT_EQ (kitHex (arcpMessage (back)), "27 29 00 10 00 01 30 01 00 00 01 01 00 02 00 00");

    // Label set: the label at 18; a deletion carries no label.
    dgcp_packet label = arcpRequest (ARCP_OP_TX_LABEL_SET);
    arcp_tx_aliases_init (&label);
    // The entry is 6 bytes, the label's number, the channel and the name's offset, so the text
    // starts at 12 + 6 = 18 (0x12), and with its terminator the message is 23 bytes long.
    ASSERT_NE (arcp_tx_aliases_alloc_with_label (&label, 0, 2, "Kick"), nullptr);
    EXPECT_EQ (kitHex (arcpMessage (label)), "27 29 00 17 00 01 20 11 00 00 01 01 00 00 00 02 00 12 4B 69 63 6B 00");
    dgcp_packet remove = arcpRequest (ARCP_OP_TX_LABEL_SET);
    arcp_tx_aliases_init (&remove);
    // Channel 0 makes this the deletion of label 7. The text is passed on purpose, to show that it
    // is dropped and its offset stays 0.
    ASSERT_NE (arcp_tx_aliases_alloc_with_label (&remove, 7, 0, "Kick"), nullptr);
    EXPECT_EQ (kitHex (arcpMessage (remove)), "27 29 00 12 00 01 20 11 00 00 01 01 00 07 00 00 00 00");

    // Device rename: the name directly at 10, at most 32 bytes with its terminator.
    dgcp_packet node = arcpRequest (ARCP_OP_NODE_RENAME);
    // There is no count word and no offset here: "Stage-Box" with its terminator is 10 bytes right
    // after the head, 20 in all.
    ASSERT_EQ (arcp_node_relabel_req_init (&node, "Stage-Box"), 1);
    EXPECT_EQ (kitHex (arcpMessage (node)), "27 29 00 14 00 01 10 01 00 00 53 74 61 67 65 2D 42 6F 78 00");
    dgcp_packet tooLong = arcpRequest (ARCP_OP_NODE_RENAME);
    // 32 characters and a terminator are 33 bytes, one too many. The refusal leaves the bare head
    // of 10 bytes, so the same packet can be filled with the 31 characters that do fit.
    EXPECT_EQ (arcp_node_relabel_req_init (&tooLong, std::string (32, 'a').c_str()), 0);
    EXPECT_EQ (dgcp_size (tooLong.message), 10);
    EXPECT_EQ (arcp_node_relabel_req_init (&tooLong, std::string (31, 'a').c_str()), 1);
}

TEST (Arcp, LabelValidity)
{
    // The limit counts characters without the terminator, so 32 pass here although a device name
    // stops at 31. The dot, equals sign and at sign are each refused, while space and hyphen are
    // allowed.
    const struct { std::string text; int valid; } table[] = {
        { "Kick", 1 }, { std::string (32, 'a'), 1 }, { std::string (33, 'a'), 0 }, { "", 0 },
        { "a.b", 0 }, { "a=b", 0 }, { "ch@dev", 0 }, { "Vox 1-L", 1 },
    };

    for (const auto& row : table)
        EXPECT_EQ (arcp_is_valid_label (row.text.c_str()), row.valid) << row.text;

    EXPECT_EQ (arcp_is_valid_label (nullptr), 0);
}

TEST (Arcp, NodeInfoFieldsFollowTheResponseVersion)
{
    KitBytes node = kitBytes ("27 29 00 28 00 01 10 00 00 01  03 00 00 40 00 20 00 00 00 10 00 08"
                              "00 20 00 10 00 40 00 00 00 02 00 03 00 02 00 05 00 06");
    // The first six values come with each version tried here. The flag tells whether the maxima
    // and the interface count are expected as well; status and the per-flow word are given
    // separately because they drop out at different versions.
    const auto check = [] (const KitBytes& m, std::uint16_t maxima, std::uint32_t status, std::uint16_t perFlow)
    {
        const size_t n = m.size();
        EXPECT_EQ (arcp_node_query_flags (m.data(), n), 0x0300);
        EXPECT_EQ (arcp_node_query_tx_channels (m.data(), n), 0x40);
        EXPECT_EQ (arcp_node_query_rx_channels (m.data(), n), 0x20);
        EXPECT_EQ (arcp_node_query_tx_slots (m.data(), n), 0x10);
        EXPECT_EQ (arcp_node_query_rx_slots (m.data(), n), 8);
        EXPECT_EQ (arcp_node_query_tx_max_bund (m.data(), n), maxima ? 0x20 : 0);
        EXPECT_EQ (arcp_node_query_rx_max_bund (m.data(), n), maxima ? 0x10 : 0);
        EXPECT_EQ (arcp_node_query_tx_max_aliases (m.data(), n), maxima ? 0x40 : 0);
        EXPECT_EQ (arcp_node_query_intfs (m.data(), n), maxima ? 2 : 0);
        EXPECT_EQ (arcp_node_query_status (m.data(), n), status);
        EXPECT_EQ (arcp_node_query_per_rxflow_error_flags (m.data(), n), perFlow);
    };

    // The status is a 32-bit value made of the words 00 03 and 00 02.
    check (node, 1, 0x30002, 5);
    // The bytes of the fields stay in the message throughout; only the version word changes. The
    // readers must go by the version, not by finding enough bytes.
    node[1] = 0x03;                                  // 0x2703: no per-flow fields
    check (node, 1, 0x30002, 0);
    node[0] = 0x25; node[1] = 0xFF;                  // 0x25FF: no maxima, interfaces or status
    check (node, 0, 0, 0);

    const KitBytes cut (node.begin(), node.begin() + 16);
    // The receive channel count occupies bytes 14 and 15. With a length of 15 its second byte is
    // outside, so the answer is 0 and not half a value.
    EXPECT_EQ (arcp_node_query_rx_channels (cut.data(), 15), 0) << "bounded by the bytes that arrived";
}

TEST (Arcp, ChannelResponsesDecode)
{
    // Two transmit channels sharing one format block (48 kHz, k = 0, PCM 24
    // and 32), names "01" and "02"; channel 2 is enabled and muted.
    const KitBytes tx = kitBytes ("27 29 00 2E 00 01 20 00 00 01  00 02"
                                  "00 01 00 02 00 1C 00 28   00 02 00 0A 00 1C 00 2B"
                                  "00 00 BB 80 00 02 00 18 00 20  00 00  30 31 00 30 32 00");
    const size_t n = tx.size();
    // Entries are 8 bytes from offset 12: id, flags, format offset and name offset. The second
    // starts at 20, and its flags 0x000A are the enabled and muted bits together.
    const std::uint8_t* second = arcp_204_tx_channels_at_index (tx.data(), n, 1);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (arcp_204_tx_channel_id (second), 2);
    EXPECT_EQ (arcp_204_tx_channel_flags (second), ARCP_TX_FLAG_ENABLED | ARCP_TX_FLAG_MUTED);
    EXPECT_STREQ (arcp_204_tx_channel_label (tx.data(), n, second), "02");
    EXPECT_EQ (arcp_204_tx_channels_at_index (tx.data(), n, 2), nullptr);

    dante_formats formats {};
    ASSERT_EQ (dr_read_arcp_channel_formats (arcp_204_tx_channel_format (tx.data(), n, second), &formats), AUD_SUCCESS);
    EXPECT_EQ (formats.samplerate, 48000u);
    EXPECT_EQ (formats.native_encoding, 24) << "the first encoding added; k = 0 gives no native word";
    // A width of n bytes sets bit n - 1: 24-bit PCM gives 0x04 and 32-bit gives 0x08, together
    // 0x0C. This map is built from the listed encodings, whereas the block's own map word, read
    // below, is absent when k is 0.
    EXPECT_EQ (formats.pcm_map, 0x0C) << "PCM of 3 and 4 bytes";
    EXPECT_EQ (arcp_channel_format_pcm_map (arcp_204_tx_channel_format (tx.data(), n, second)), 0);

    // The format offset pointing into the entries is refused.
    KitBytes bad = tx;
    // Bytes 16 and 17 hold the first entry's format offset. Changed from 0x1C to 0x0C, it points
    // at that entry itself, and the reader must not take ids and flags for a sample rate.
    bad[17] = 0x0C;
    EXPECT_FALSE (arcp_204_tx_channel_format (bad.data(), n, arcp_204_tx_channels_at_index (bad.data(), n, 0)));

    // A format block with k = 1: native encoding, PCM width and map follow the word after k.
    const KitBytes fmt = kitBytes ("00 00 BB 80 01 01 00 18 FF FF 00 18 00 18 00 04");
    const arcp_block block { fmt.data(), (std::uint16_t) fmt.size() };
    EXPECT_EQ (arcp_channel_format_native_encoding (block), 0x18);
    EXPECT_EQ (arcp_channel_format_pcm_native (block), 0x18);
    EXPECT_EQ (arcp_channel_format_pcm_map (block), 4);
    // The map is the word at bytes 14 and 15, so a block of 14 bytes ends just before it and gives
    // 0.
    EXPECT_EQ (arcp_channel_format_pcm_map ({ fmt.data(), 14 }), 0) << "bounded by the block's bytes";

    // One receive channel "In1" subscribed to "01@dev" with status 9 and a value block.
    const KitBytes rx = kitBytes ("27 29 00 3C 00 01 30 00 00 01  00 01"
                                  "00 01 01 18 00 20 00 2A 00 2D 00 31 01 01 00 09 00 00 00 38"
                                  "00 00 BB 80 00 01 00 18 00 00  30 31 00 64 65 76 00 49 6E 31 00"
                                  "00 00 00 02 00 00 2A");
    arcp_rx_channel_entry e {};
    // The entry is 20 bytes from 12 and holds offsets to everything of variable length: format at
    // 0x20, names at 0x2A, 0x2D and 0x31, and the value block at 0x38.
    ASSERT_TRUE (arcp_204_rx_channel_read (rx.data(), rx.size(), 0, &e));
    EXPECT_EQ (e.id, 1);
    EXPECT_EQ (e.flags, 0x0118);
    EXPECT_STREQ (e.tx_channel, "01");
    EXPECT_STREQ (e.tx_device, "dev");
    EXPECT_STREQ (e.name, "In1");
    EXPECT_EQ (e.interface_mask, 1);
    EXPECT_EQ (e.availability, 1);
    EXPECT_EQ (e.status, 9);
    EXPECT_TRUE (e.has_value);
    // The value is the last word of the block 02 00 00 2A at byte 56.
    EXPECT_EQ (e.value, 0x2A);
    EXPECT_EQ (arcp_channel_format_rate (e.format), 48000u);
    EXPECT_FALSE (arcp_204_rx_channel_read (rx.data(), rx.size(), 1, &e));
    // The cut at 51 falls after "In", before the terminator of the name at 49, so the name is null
    // instead of a string that runs on past the data. The value block at 56 is out of reach too,
    // yet the entry itself still reads.
    ASSERT_TRUE (arcp_204_rx_channel_read (rx.data(), 0x33, 0, &e)) << "cut inside the strings";
    EXPECT_EQ (e.name, nullptr);
    EXPECT_FALSE (e.has_value);
}

TEST (Arcp, FlowRecordsDecode)
{
    // One transmit flow at 16: id 3, two slots (channels 1 and 2), one
    // interface 239.1.2.3:4321, a status block of 10 words naming it "F3".
    const KitBytes tx = kitBytes ("27 29 00 48 00 01 22 00 00 01  00 01 00 10 00 00"
                                  "00 03 00 00 00 00 BB 80 00 01 00 18 00 01 00 02 00 28 00 01 00 02 00 30"
                                  "00 02 10 E1 EF 01 02 03"
                                  "0A 00 00 00 00 00 00 00 00 00 00 44 00 00 00 00 00 00 00 00"
                                  "46 33 00 00");
    arcp_tx_flow flow {};
    // The word at 12 gives the flow's offset, 16. The record ends with the lists whose lengths it
    // states, slots included, and then the offset of the status block, so a reader has to know the
    // slot count to find the status.
    ASSERT_TRUE (arcp_204_tx_bundles_at_index (tx.data(), tx.size(), 0, &flow));
    EXPECT_EQ (flow.id, 3);
    EXPECT_EQ (flow.num_slots, 2);
    EXPECT_EQ (arcp_channel_format_rate (flow.format), 48000u);
    EXPECT_EQ (arcp_204_tx_bundle_slot_channel (&flow, 1), 2);
    // Slot indices start at 0, so 2 is the first past the end and gives 0, which is no channel.
    EXPECT_EQ (arcp_204_tx_bundle_slot_channel (&flow, 2), 0);
    const arcp_block address = arcp_204_tx_bundle_addr (tx.data(), tx.size(), &flow, 0);
    std::uint32_t group = 0;
    // The address is compared as it lies in the message, in network order. Copying the four bytes,
    // and storing the port the same way, keeps the check independent of the machine's byte order.
    std::memcpy (&group, "\xEF\x01\x02\x03", 4);
    EXPECT_EQ (arcp_sockaddr_port_raw (address), dgcp_u16_as_stored (4321));
    EXPECT_EQ (arcp_sockaddr_inaddr_raw (address), group);
    arcp_tx_flow_status status {};
    ASSERT_TRUE (arcp_tx_bundle_status (tx.data(), tx.size(), &flow, &status));
    // The length counts 16-bit words, not bytes: 10 words fill 48..67, and the name they point to
    // follows at 68, which is 0x44.
    EXPECT_EQ (status.length, 10);
    EXPECT_STREQ (status.name, "F3");
    EXPECT_EQ (status.kind, 0);

    KitBytes old = tx;
    // Version 0x2600 is one below the first that has status blocks. The bytes of the block are
    // still there, and must not be read.
    old[0] = 0x26; old[1] = 0x00;
    EXPECT_FALSE (arcp_tx_bundle_status (old.data(), old.size(), &flow, &status)) << "status blocks from 0x2601";

    KitBytes liar = tx;
    // Byte 31 is the low half of the slot count. 64 slot words alone would need 128 bytes, more
    // than the whole message of 72, so the flow is refused before its slots can be used.
    liar[31] = 0x40;   // 64 slots do not fit the record
    EXPECT_FALSE (arcp_204_tx_bundles_at_index (liar.data(), liar.size(), 0, &flow));

    // One receive flow at 16: 2 slots, map size 2, maps {1, 3} and {2}.
    const KitBytes rx = kitBytes ("27 29 00 3C 00 01 32 00 00 01  00 01 00 10 00 00"
                                  "00 01 00 02 00 00 BB 80 00 01 00 18 00 00 00 02 00 02 00 28 00 2A 00 2C"
                                  "00 05 00 02"
                                  "00 09 00 01 08 00 00 00 00 00 00 2A 00 01 00 00");
    arcp_rx_flow rflow {};
    ASSERT_TRUE (arcp_204_rx_bundles_at_index (rx.data(), rx.size(), 0, &rflow));
    EXPECT_EQ (rflow.id, 1);
    EXPECT_EQ (rflow.flags, 2);
    EXPECT_EQ (rflow.map_size, 2);
    const arcp_block map0 = arcp_204_rx_bundle_chan_map (rx.data(), rx.size(), &rflow, 0);
    const arcp_block map1 = arcp_204_rx_bundle_chan_map (rx.data(), rx.size(), &rflow, 1);
    // Channel n is bit n - 1 of the map: 0x0005 has bits 0 and 2, channels 1 and 3, and 0x0002 is
    // channel 2. The map size of 2 is in bytes, as the offsets 0x28 and 0x2A show.
    EXPECT_TRUE (arcp_rx_channel_map_has_chan (map0, 2, 1));
    EXPECT_TRUE (arcp_rx_channel_map_has_chan (map0, 2, 3));
    EXPECT_FALSE (arcp_rx_channel_map_has_chan (map0, 2, 2));
    EXPECT_TRUE (arcp_rx_channel_map_has_chan (map1, 2, 2));
    // Channel ids start at 1, so 0 has no bit and is never found.
    EXPECT_FALSE (arcp_rx_channel_map_has_chan (map1, 2, 0));
    // Two bytes cover channels 1 to 16. Channel 17 would be read from what follows the map, here
    // the next flow data, so the size has to stop it.
    EXPECT_FALSE (arcp_rx_channel_map_has_chan (map1, 2, 17)) << "beyond the map";
    arcp_rx_flow_status rstatus {};
    ASSERT_TRUE (arcp_rx_bundle_status (rx.data(), rx.size(), &rflow, &rstatus));
    EXPECT_EQ (rstatus.status, 9);
    EXPECT_EQ (rstatus.interface_bits, 1);
    EXPECT_EQ (rstatus.value, 0x2Au);
    EXPECT_EQ (rstatus.kind, 1);
    // The status block starts at 44, so 50 bytes leave only six of it. It is refused as a whole,
    // not filled in part.
    EXPECT_FALSE (arcp_rx_bundle_status (rx.data(), 50, &rflow, &rstatus)) << "status block cut short";
}
