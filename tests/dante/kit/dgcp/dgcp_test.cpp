/*
 * Checks how dgcp messages are laid out, grown and read back, using packet records on the stack
 * and hand-written byte strings. A record starts with the init call, which writes a 10-byte head;
 * the allocating functions then extend the message and keep the size in that head up to date.
 * Offsets pass between the functions in the byte order in which a message stores them. The
 * resolving functions turn such an offset into a pointer, or into null when the data does not lie
 * wholly inside the message and the bytes received.
 */
#include "../../DanteKitTestSupport.h"

#include <dante/kit/dgcp/dgcp.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // Copies as many bytes as the head's size field states, head included, so the byte comparisons
    // cover that field too.
    KitBytes dgcpMessage (const dgcp_packet& p)   { return KitBytes (p.message, p.message + dgcp_size (p.message)); }

    // Converts a plain number to the stored byte order, so expected offsets can be compared with
    // returned ones and passed in unchanged on any host.
    std::uint16_t at (std::uint16_t offset)       { return dgcp_u16_as_stored (offset); }
}

TEST (Dgcp, HeadIsTenBigEndianWords)
{
    dgcp_packet p {};
    dgcp_init (p.message, 0x2729, 0x0102, 0x3010);
    // Five 16-bit words, most significant byte first: version, size, sequence number, opcode and
    // status. The size counts the head itself, so an empty message has size 10.
    EXPECT_EQ (kitHex (dgcpMessage (p)), "27 29 00 0A 01 02 30 10 00 00");
    EXPECT_EQ (dgcp_version (p.message), 0x2729);
    EXPECT_EQ (dgcp_seqnum (p.message), 0x0102);
    EXPECT_EQ (dgcp_opcode (p.message), 0x3010);
    EXPECT_EQ (dgcp_status (p.message), 0);

    dgcp_set_seqnum (p.message, 0xFFFF);
    dgcp_set_status (p.message, 0x8112);
    EXPECT_EQ (kitHex (dgcpMessage (p)), "27 29 00 0A FF FF 30 10 81 12");
}

TEST (Dgcp, SizesStayWithinTheCapacity)
{
    dgcp_packet p {};
    dgcp_init (p.message, 0x2729, 0, 0x1000);
    // The data size excludes the head but the result is the whole message, 10 + 2 = 12. A result
    // of 0 means refused, which cannot be mistaken for a size because the head alone takes 10.
    EXPECT_EQ (dgcp_set_data_size (&p, 2), 12);
    EXPECT_EQ (p.capacity, 1400u) << "capacity 0 becomes the default at the first size change";

    EXPECT_EQ (dgcp_set_data_size (&p, 1391), 0) << "1401 bytes do not fit";
    EXPECT_EQ (dgcp_size (p.message), 12) << "a refused size changes nothing";
    EXPECT_EQ (dgcp_set_data_size (&p, 1390), 1400);
    EXPECT_EQ (dgcp_increment_size (&p, 1), 0);
    EXPECT_EQ (dgcp_size (p.message), 1400);

    dgcp_packet small {};
    small.capacity = 1388;
    dgcp_init (small.message, 0x2729, 0, 0);
    // A capacity set beforehand replaces the default: 10 + 1379 = 1389 is one too many for 1388.
    EXPECT_EQ (dgcp_set_data_size (&small, 1379), 0);
    EXPECT_EQ (dgcp_set_data_size (&small, 1378), 1388);

    dgcp_packet huge {};
    huge.capacity = 100000;
    dgcp_init (huge.message, 0x2729, 0, 0);
    // The data alone would equal the buffer, and the head's 10 bytes take it past the end, so the
    // large capacity does not help.
    EXPECT_EQ (dgcp_set_data_size (&huge, DGCP_PACKET_BUFFER_SIZE), 0) << "never beyond the record's buffer";
}

TEST (Dgcp, BlocksAreAlignedAndPaddingStaysOnFailure)
{
    dgcp_packet p {};
    dgcp_init (p.message, 0x2729, 0, 0);
    ASSERT_EQ (dgcp_set_data_size (&p, 3), 13);

    std::uint8_t* block = nullptr;
    // The alignment is given as a power of two: 2 means a multiple of 4, and 0 means none. From 13
    // the block moves up to 16 and ends at 20.
    const std::uint16_t offset = dgcp_offset_allocate (&p, 4, 2, &block);
    EXPECT_EQ (offset, at (16)) << "a 4-byte block aligned to 4 after 13 bytes";
    EXPECT_EQ (block, p.message + 16);
    EXPECT_EQ (dgcp_size (p.message), 20);

    EXPECT_EQ (dgcp_offset_allocate (&p, 0, 0, nullptr), 0) << "length 0";
    // Three bytes with no alignment, the string's terminator among them, fill 20 to 22, so the
    // next string starts at the odd offset 23 and ends the message at 27.
    EXPECT_EQ (dgcp_offset_allocate_data (&p, 3, 0, "ab"), at (20));
    EXPECT_EQ (dgcp_store_string (&p, "xyz"), at (23));
    EXPECT_EQ (dgcp_store_string (&p, nullptr), 0);
    EXPECT_EQ (kitHex (p.message + 20, 7), "61 62 00 78 79 7A 00");

    // 27 bytes: aligning to 4 takes it to 28, then 1372 + 28 = 1400 fits and
    // one byte more does not, leaving the padding.
    dgcp_packet q = p;
    // This call works on the copy, so the padding it leaves behind does not reach the original,
    // which still starts from 27 bytes below.
    EXPECT_EQ (dgcp_offset_allocate (&q, 1373, 2, nullptr), 0);
    EXPECT_EQ (dgcp_size (q.message), 28) << "the padding of a failed allocation remains";
    EXPECT_EQ (dgcp_offset_allocate (&p, 1372, 2, nullptr), at (28));
    EXPECT_EQ (dgcp_size (p.message), 1400);
}

TEST (Dgcp, ResolutionRefusesWhatLiesOutsideTheBounds)
{
    // A 20-byte message: a 4-byte block at 12, a string "ab" at 16, then 0x03 0x00 at 18.
    const KitBytes m = kitBytes ("27 29 00 14 00 01 10 00 00 01  00 00  11 22 33 44  61 62 00 03");
    // Byte 18 is the terminator of the string and byte 19 holds 3; the head states a size of 20.
    const auto* b = m.data();
    const size_t n = m.size();
    std::uint16_t left = 0;

    // Bounds of 0 set no extra limit. The result through the last pointer is what remains from the
    // block to the end, 20 - 12 = 8.
    EXPECT_EQ (dgcp_offset_resolve_sized (b, n, at (12), 0, 0, 2, 4, &left), b + 12);
    EXPECT_EQ (left, 8);

    // The lower bound is inclusive and the upper one exclusive, so offset 16 with upper bound 16
    // fails. Offset 16 leaves 4 bytes where 5 are asked for, and 18 is not a multiple of 4.
    const struct { const char* what; std::uint16_t offset, lower, upper; unsigned alignment; std::uint16_t minimum; } refused[] = {
        { "absent",                    0,  0,  0, 0, 1 },
        { "inside the head",           9,  0,  0, 0, 1 },
        { "at the end",               20,  0,  0, 0, 1 },
        { "below the lower bound",    12, 13,  0, 0, 1 },
        { "upper below lower",        12, 16, 14, 0, 1 },
        { "at the upper bound",       16,  0, 16, 0, 1 },
        { "too few bytes left",       16,  0,  0, 0, 5 },
        { "misaligned",               18,  0,  0, 2, 1 },
    };

    for (const auto& c : refused)
        EXPECT_EQ (dgcp_offset_resolve_sized (b, n, at (c.offset), c.lower, c.upper, c.alignment, c.minimum, nullptr),
                   nullptr) << c.what;

    // The head still says 20, but with 17 bytes received only one is left from offset 16.
    EXPECT_EQ (dgcp_offset_resolve (b, 17, at (16), 0, 0, 2), nullptr) << "bounded by the bytes that arrived";

    std::uint16_t textLength = 0;
    EXPECT_STREQ (dgcp_get_string (b, n, at (16), 0, 0, &textLength), "ab");
    EXPECT_EQ (textLength, 2);
    EXPECT_EQ (dgcp_get_string (b, n, at (16), 0, 18, nullptr), nullptr) << "the terminator lies past the upper bound";
    EXPECT_EQ (dgcp_get_string (b, n, at (19), 0, 0, nullptr), nullptr) << "unterminated at the end";
    EXPECT_EQ (dgcp_get_string (b, 18, at (16), 0, 0, nullptr), nullptr) << "terminator not received";

    // The block at 19 says 3 words (6 bytes) but only 1 byte is left; a
    // longer message holds it.
    EXPECT_EQ (dgcp_extensible_data_resolve (b, n, at (19), 0, 0, 2), nullptr);
    KitBytes longer = m;
    longer.insert (longer.end(), { 0, 0, 0, 0, 0 });
    // Five more bytes alone would not be enough, as the size in the head limits the search too. It
    // is raised to 25, exactly where the 6-byte block from 19 ends.
    longer[3] = 25;
    EXPECT_EQ (dgcp_extensible_data_resolve (longer.data(), longer.size(), at (19), 0, 0, 6), longer.data() + 19);
    EXPECT_EQ (dgcp_extensible_data_resolve (longer.data(), longer.size(), at (19), 0, 0, 8), nullptr) << "shorter than asked";
    EXPECT_EQ (dgcp_extensible_data_resolve (longer.data(), 24, at (19), 0, 0, 6), nullptr) << "one byte missing";
}

TEST (Dgcp, ArraysAndPropertyLists)
{
    dgcp_packet p {};
    dgcp_init (p.message, 0x2729, 7, 0x1100);
    dgcp_array_msg_init (&p);
    ASSERT_NE (dgcp_props_query_alloc (&p, 0x0201), nullptr);
    ASSERT_NE (dgcp_props_query_alloc (&p, 0x8204), nullptr);
    // After the head come two bytes, the number of reserved slots (0 here) and the number of
    // entries, then a 2-byte key for each query.
    EXPECT_EQ (kitHex (dgcpMessage (p)), "27 29 00 10 00 07 11 00 00 00 00 02 02 01 82 04");

    dgcp_packet s {};
    dgcp_init (s.message, 0x2729, 8, 0x1101);
    // Reserves room for 2 entries of 4 bytes: 10 + 2 + 2 * 4 = 20. Blocks can then be added before
    // the entries that point to them are filled in.
    ASSERT_EQ (dgcp_array_msg_buffer_init (&s, 2, 4), 20);
    const std::uint8_t value[4] = { 0x00, 0x1E, 0x84, 0x80 };
    const std::uint16_t block = dgcp_offset_allocate_data (&s, 4, 2, value);
    EXPECT_EQ (block, at (20)) << "blocks follow the reserved slots";
    // The second half of an entry is either an offset to a block or the value itself, and is
    // handed over in stored byte order. The block's offset already is; the literal 16 has to be
    // converted.
    ASSERT_NE (dgcp_props_alloc (&s, 0x8205, block), nullptr);
    ASSERT_NE (dgcp_props_alloc (&s, 0x0211, dgcp_u16_as_stored (16)), nullptr);
    // A third entry would need bytes 20 to 23, where the data block already lies.
    EXPECT_EQ (dgcp_props_alloc (&s, 0x0310, 0), nullptr) << "a buffered array of two takes no third entry";
    EXPECT_EQ (kitHex (dgcpMessage (s)),
               "27 29 00 18 00 08 11 01 00 00 02 02 82 05 00 14 02 11 00 10 00 1E 84 80");

    const auto* m = s.message;
    const size_t n = dgcp_size (m);
    EXPECT_EQ (dgcp_array_msg_count (m, n), 2);
    // Counts the head, the two count bytes and the entries, but not the data block behind them,
    // which takes the message to 24.
    EXPECT_EQ (dgcp_array_msg_size (m, n, 4), 20u);
    const std::uint8_t* e = dgcp_props_by_key (m, n, 0x8205);
    ASSERT_NE (e, nullptr);
    EXPECT_EQ (dgcp_prop_key (e), 0x8205);
    EXPECT_EQ (dgcp_array_msg_buffer_get_data (m, n, dgcp_prop_offset (e), 4, 2, 4), m + 20);
    EXPECT_EQ (dgcp_prop_valint (dgcp_props_by_key (m, n, 0x0211)), 16);
    EXPECT_EQ (dgcp_props_by_key (m, n, 0x0310), nullptr);
    EXPECT_EQ (dgcp_array_msg_entry_at_index (m, n, 2, 4), nullptr);
    // Entry 1 occupies bytes 16 to 19, so 15 received bytes do not reach it, whatever the count
    // says.
    EXPECT_EQ (dgcp_array_msg_entry_at_index (m, 15, 1, 4), nullptr) << "an entry past the bytes that arrived";
    EXPECT_EQ (dgcp_array_msg_count (m, 11), 0) << "no count byte arrived";
}
