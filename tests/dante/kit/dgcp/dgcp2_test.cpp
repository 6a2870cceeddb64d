/*
 * Builds messages in memory with the dgcp2 writers, reads them back with the matching readers, and
 * checks raw bytes, sizes and error codes. A message is first prepared with a head kind, which
 * fixes where the body starts and how much it may hold, and is then given its version and opcode
 * by the init call. Writers append to the body and hand back offsets, which the readers take to
 * find the data again. The last test drives a client over loopback sockets, where the sequence
 * numbers can be read from the packets that arrive.
 */
#include "../../DanteKitTestSupport.h"

#include <dante/kit/aud/aud_socket.h>
#include <dante/kit/dgcp/dgcp2.h>
#include <dante/kit/dgcp/dgcp2_client.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    // The length is taken from the size field in the packet head, so a dump also checks that
    // field: a wrong size would make the text too short or too long.
    std::string dgcp2PacketHex (const dgcp2_message& m)
    {
        return kitHex (m.packet, dgcp2_head_get_size (m.packet));
    }

    // Dumps from the start of the body, so a byte's position in the text equals the offset a
    // writer returned for it.
    std::string dgcp2BodyHex (const dgcp2_message& m)
    {
        return kitHex (m.body, dgcp2_message_get_body_size (&m));
    }
}

TEST (Dgcp2, HeadsOfBothKinds)
{
    dgcp2_message m {};
    dgcp2_message_prepare (&m, DGCP2_HEAD_KIND_INSTANCE);
    // Head and body limit add up to 1472 bytes for both kinds: 20 + 1452 here, 10 + 1462 for the
    // plain head below.
    EXPECT_EQ (dgcp2_message_get_head_size (&m), 20);
    EXPECT_EQ (dgcp2_message_get_max_body_size (&m), 1452);
    dgcp2_message_init_request (&m, 0x1001, 0x0110);
    dante_instance_id id {};
    std::memcpy (id.device_id.data, "\x00\x1D\xC1\xFF\xFE\x00\x00\x01", 8);
    id.process_id = 0x1234;
    // The process id is stored ahead of the device id: 12 34 lands in bytes 10 and 11, and the
    // eight device bytes follow in 12 to 19.
    dgcp2_head2_set_instance_id (m.packet, &id);
    EXPECT_EQ (dgcp2PacketHex (m), "10 01 00 14 00 00 01 10 00 00 12 34 00 1D C1 FF FE 00 00 01");

    // A null id clears both the process id and the device id; the head keeps its 20 bytes.
    dgcp2_head2_set_instance_id (m.packet, nullptr);
    EXPECT_EQ (dgcp2PacketHex (m), "10 01 00 14 00 00 01 10 00 00 00 00 00 00 00 00 00 00 00 00");

    dgcp2_message plain {};
    dgcp2_message_prepare (&plain, DGCP2_HEAD_KIND_PLAIN);
    EXPECT_EQ (dgcp2_message_get_max_body_size (&plain), 1462);

    dgcp2_message none {};
    // 7 matches neither kind, which leaves the message without a head size or a body pointer, and
    // a writer then reports a bad parameter instead of writing.
    dgcp2_message_prepare (&none, 7);
    EXPECT_EQ (dgcp2_message_get_head_size (&none), 0);
    EXPECT_EQ (none.body, nullptr);
    std::uint16_t offset;
    EXPECT_EQ (dgcp2_heap_write_uint32 (&none, 1, &offset), AUD_ERR_INVALIDPARAMETER);
}

TEST (Dgcp2, WritersAlignAndPad)
{
    dgcp2_message m {};
    dgcp2_message_prepare (&m, DGCP2_HEAD_KIND_PLAIN);
    dgcp2_message_init_request (&m, 0x1001, 1);

    dgcp2_array16 array {};
    // An array of 0 elements still takes 2 bytes for its count, which is what pushes the next
    // value off its alignment.
    ASSERT_EQ (dgcp2_heap_alloc_array16 (&m, 0, &array), AUD_SUCCESS);
    EXPECT_EQ (array.offset, 0);
    std::uint16_t offset = 0;
    ASSERT_EQ (dgcp2_heap_write_uint32 (&m, 0xA1B2C3D4, &offset), AUD_SUCCESS);
    EXPECT_EQ (offset, 4) << "after 2 bytes the value skips to offset 4";
    EXPECT_EQ (dgcp2_message_get_body_size (&m), 8);

    // Three characters and the terminator fill bytes 8 to 11, so the body grows from 8 to 12.
    ASSERT_EQ (dgcp2_heap_write_str (&m, "abc", &offset), AUD_SUCCESS);
    EXPECT_EQ (offset, 8);
    EXPECT_EQ (dgcp2_message_get_body_size (&m), 12);

    ASSERT_EQ (dgcp2_heap_write_fixed_raw (&m, 2, "\x01\x02", &offset), AUD_SUCCESS);
    EXPECT_EQ (dgcp2_message_get_body_size (&m), 14);
    // Four 32-bit units including the terminator make 16 bytes. The body stands at 14, so 2 bytes
    // of padding come first: 14 + 2 + 16 = 32.
    const std::uint32_t wide[] = { 'e', 't', 'h', 0 };
    ASSERT_EQ (dgcp2_heap_write_wcs32 (&m, wide, &offset), AUD_SUCCESS);
    EXPECT_EQ (offset, 16) << "wide strings start on a multiple of 4";
    EXPECT_EQ (dgcp2_message_get_body_size (&m), 32) << "grown by 18";

    EXPECT_EQ (dgcp2BodyHex (m), "00 00 00 00 A1 B2 C3 D4 61 62 63 00 01 02 00 00 "
                            "00 00 00 65 00 00 00 74 00 00 00 68 00 00 00 00");
    // The size in the head follows each write: 10 bytes of plain head plus 32 of body.
    EXPECT_EQ (dgcp2_head_get_size (m.packet), 42);

    // A null source is accepted and only reserves the space. The 3 bytes are rounded up to 4,
    // taking the body from 32 to 36.
    ASSERT_EQ (dgcp2_heap_write_fixed_raw (&m, 3, nullptr, &offset), AUD_SUCCESS);
    EXPECT_EQ (dgcp2_message_get_body_size (&m), 36) << "raw blocks are padded to even";

    // A missing source string and a missing result pointer are both refused, unlike the null
    // source of a raw block.
    EXPECT_EQ (dgcp2_heap_write_str (&m, nullptr, &offset), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (dgcp2_heap_write_uint32 (&m, 1, nullptr), AUD_ERR_INVALIDPARAMETER);
}

TEST (Dgcp2, WritersRefuseWhatDoesNotFit)
{
    dgcp2_message m {};
    dgcp2_message_prepare (&m, DGCP2_HEAD_KIND_INSTANCE);
    dgcp2_message_init_request (&m, 0x1001, 1);
    std::uint16_t offset;
    // Stops 2 bytes short of the limit, at a size that is not a multiple of 4, so that the next
    // write fails only because its padding is counted too.
    ASSERT_EQ (dgcp2_heap_write_fixed_raw (&m, 1450, nullptr, &offset), AUD_SUCCESS);
    EXPECT_EQ (dgcp2_heap_write_uint32 (&m, 1, &offset), AUD_ERR_MSGSIZE) << "1450 + 2 + 4 > 1452";
    // This fits only because the refused write did not keep its padding; had the body moved on to
    // 1452, no room would be left for these 2 bytes.
    ASSERT_EQ (dgcp2_heap_write_fixed_raw (&m, 2, nullptr, &offset), AUD_SUCCESS);
    EXPECT_EQ (dgcp2_message_get_body_size (&m), 1452);
    dgcp2_array16 array;
    // With the body full, even the smallest items fail: an empty array needs 2 bytes for its count
    // and an empty string 1 for its terminator.
    EXPECT_EQ (dgcp2_heap_alloc_array16 (&m, 0, &array), AUD_ERR_MSGSIZE);
    EXPECT_EQ (dgcp2_heap_write_str (&m, "", &offset), AUD_ERR_MSGSIZE);
    EXPECT_EQ (dgcp2_message_get_body_size (&m), 1452) << "a refused write changes nothing";
}

TEST (Dgcp2, ReadersStayInsideTheBody)
{
    dgcp2_message m {};
    dgcp2_message_prepare (&m, DGCP2_HEAD_KIND_PLAIN);
    dgcp2_message_init_request (&m, 0x1001, 1);
    dgcp2_array16 array {};
    // Layout of the body: count and two slots in bytes 0 to 5, the string with its terminator in 6
    // to 20, padding up to 24, then the number in 24 to 27. The body therefore ends at 28.
    ASSERT_EQ (dgcp2_heap_alloc_array16 (&m, 2, &array), AUD_SUCCESS);
    std::uint16_t name, value;
    ASSERT_EQ (dgcp2_heap_write_str (&m, "Kavrel Console", &name), AUD_SUCCESS);
    ASSERT_EQ (dgcp2_heap_write_uint32 (&m, 4711, &value), AUD_SUCCESS);
    // The slots are filled last because the offsets are known only once the string and the number
    // have been written.
    dgcp2_array16_set (&array, 0, name);
    dgcp2_array16_set (&array, 1, value);

    dgcp2_const_array16 read {};
    ASSERT_EQ (dgcp2_heap_get_array16 (&m, 0, &read), AUD_SUCCESS);
    ASSERT_EQ (read.count, 2);
    char text[8];
    // The size goes in as the capacity of the buffer and comes back as the length of the stored
    // string without its terminator. With 8 bytes, 7 characters and a terminator are copied, and a
    // result of 14 tells the caller that text was cut.
    std::size_t size = sizeof (text);
    ASSERT_EQ (dgcp2_heap_read_str (&m, dgcp2_array16_get (&read, 0), text, &size), AUD_SUCCESS);
    EXPECT_STREQ (text, "Kavrel ") << "cut to the capacity";
    EXPECT_EQ (size, 14u) << "the full length";
    std::uint32_t number = 0;
    ASSERT_EQ (dgcp2_heap_read_uint32 (&m, dgcp2_array16_get (&read, 1), &number), AUD_SUCCESS);
    EXPECT_EQ (number, 4711u);

    const auto used = dgcp2_message_get_body_size (&m);
    EXPECT_EQ (dgcp2_heap_read_uint32 (&m, 2, &number), AUD_ERR_INVALIDPARAMETER) << "misaligned";
    EXPECT_EQ (dgcp2_heap_read_uint32 (&m, used, &number), AUD_ERR_INVALIDPARAMETER);
    // Raw reads need an even offset, a length above 0 and a range that ends within the body. The
    // null result pointer is not the cause of the refusals, as the last call succeeds with it.
    EXPECT_EQ (dgcp2_heap_read_fixed_raw (&m, 1, 2, nullptr), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (dgcp2_heap_read_fixed_raw (&m, 0, 0, nullptr), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (dgcp2_heap_read_fixed_raw (&m, used - 2, 4, nullptr), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (dgcp2_heap_read_fixed_raw (&m, used - 2, 2, nullptr), AUD_SUCCESS);

    // A count that claims more elements than the body holds is held to it,
    // and a string without a terminator ends with the body.
    m.body[0] = 0x7F;
    ASSERT_EQ (dgcp2_heap_get_array16 (&m, 0, &read), AUD_SUCCESS);
    // With 28 bytes used, the 26 after the count hold 13 elements.
    EXPECT_EQ (read.count, (used - 2) / 2);
    m.body[used - 1] = 'x';
    m.body[used - 2] = 'y';
    char tail[64];
    size = sizeof (tail);
    ASSERT_EQ (dgcp2_heap_read_str (&m, (std::uint16_t) (used - 2), tail, &size), AUD_SUCCESS);
    EXPECT_STREQ (tail, "yx");

    // The last 4 bytes form one non-zero unit, now ending in the y and x set above, with no
    // terminator after it. The reader returns that one unit and adds the zero itself.
    std::uint32_t wide[4];
    std::size_t count = 4;
    ASSERT_EQ (dgcp2_heap_read_wcs32 (&m, (std::uint16_t) (used - 4), wide, &count), AUD_SUCCESS);
    EXPECT_EQ (count, 1u);
    EXPECT_EQ (wide[1], 0u);
}

TEST (Dgcp2, StatusTable)
{
    struct Row { std::uint16_t status; const char* text; aud_error_t error; };
    // Text and error are checked independently: a status shown as "?" can still have a specific
    // error, such as 35 with the message size error. Neighbours can differ as well, since 16 and
    // 22 are version errors while 17 is a system error.
    const Row rows[] = {
        { 0, "Request", AUD_SUCCESS },        { 1, "Response", AUD_SUCCESS },          { 2, "Event", AUD_SUCCESS },
        { 16, "?", AUD_ERR_VERSION },         { 22, "?", AUD_ERR_VERSION },            { 17, "?", AUD_ERR_SYSTEM },
        { 35, "?", AUD_ERR_MSGSIZE },         { 0x30, "Opcode error", AUD_ERR_INVALIDDATA },
        { 0x31, "Unrecognised opcode", AUD_ERR_INVALIDDATA }, { 0x32, "Unsupported opcode", AUD_ERR_NOTSUPPORTED },
        { 0x40, "?", AUD_ERR_INVALIDDATA },   { 0x80, "Server error", AUD_ERR_SYSTEM },
        { 0x81, "Not connected", AUD_ERR_NOTCONN }, { 0x82, "Too many clients", AUD_ERR_NOBUFS }, { 0x200, "?", AUD_ERR_SYSTEM }
    };

    for (const auto& r : rows)
    {
        EXPECT_STREQ (dgcp2_status_to_string (r.status), r.text) << r.status;
        EXPECT_EQ (dgcp2_status_to_error (r.status), r.error) << r.status;
    }
}

TEST (Dgcp2, ClientSequenceNumbersWrapToZero)
{
    aud_env* env = nullptr;
    ASSERT_EQ (aud_env_new (AUD_ENV_FLAG_OWN_LOGGER, &env), AUD_SUCCESS);

    // A receiving socket on the loopback and a client socket connected to it.
    int receiver = -1, socket = -1;
    aud_sockaddr any {}, bound {};
    // Port 0 lets the system pick a free port, so the address has to be read back before the
    // client socket can connect to it.
    aud_sockaddr_init (&any, AUD_AF_INET, "127.0.0.1", 0);
    ASSERT_EQ (aud_socket_bind_datagram (&receiver, &any), AUD_SUCCESS);
    aud_socket_get_name (receiver, &bound);
    // The receive loop below runs until no packet is waiting; on a blocking socket it would hang
    // there.
    aud_socket_set_blocking (receiver, false);
    ASSERT_EQ (aud_socket_connect_datagram (&socket, &bound), AUD_SUCCESS);

    dgcp2_client* client = dgcp2_client_new (env, 0, DGCP2_HEAD_KIND_INSTANCE, 1);
    ASSERT_NE (client, nullptr);
    ASSERT_EQ (dgcp2_client_initialise (client, nullptr, socket, 0, 0, nullptr), AUD_SUCCESS);

    std::vector<std::uint16_t> seen;

    // 0x10001 rounds are one more than a 16-bit number has values, so round 0x10000 is the first
    // to reuse 0.
    for (std::uint32_t i = 0; i < 0x10001; ++i)
    {
        dgcp2_client_request* request = nullptr;
        ASSERT_EQ (dgcp2_client_allocate_request (client, &request), AUD_SUCCESS);
        dgcp2_message_init_request (dgcp2_client_request_get_message (request), 0x1001, 0x0110);
        ASSERT_EQ (dgcp2_client_request_send (request), AUD_SUCCESS);
        // No one answers on the receiving socket, so each request is cancelled by hand before the
        // next is allocated.
        dgcp2_client_request_cancel (request);

        std::uint8_t packet[DGCP2_PACKET_SIZE];
        size_t size = sizeof (packet);

        while (aud_socket_recv (receiver, packet, &size) == AUD_SUCCESS)
        {
            // Keeps the rounds around the start and the wrap only: 0, 1, 0xFFFE, 0xFFFF and
            // 0x10000.
            if (i < 2 || i >= 0xFFFE)
                seen.push_back (dgcp2_head_get_seqnum (packet));

            // The size is both capacity and result, so it is set back to the full buffer before
            // the next receive.
            size = sizeof (packet);
        }
    }

    EXPECT_EQ (seen, std::vector<std::uint16_t> ({ 0, 1, 0xFFFE, 0xFFFF, 0 }));

    dgcp2_client_request* request = nullptr;
    ASSERT_EQ (dgcp2_client_allocate_request (client, &request), AUD_SUCCESS);
    dgcp2_message_init_request (dgcp2_client_request_get_message (request), 0x1001, DGCP2_OPCODE_CONNECT);
    EXPECT_EQ (dgcp2_client_request_send (request), AUD_ERR_INVALIDPARAMETER) << "no connect outside session mode";
    EXPECT_EQ (dgcp2_client_allocate_request (client, &request), AUD_SUCCESS) << "the refused request was released";

    // Teardown runs in the reverse order of the setup: client, its socket, the receiver, and the
    // environment last.
    dgcp2_client_delete (client);
    aud_socket_close (&socket);
    aud_socket_close (&receiver);
    aud_env_delete (env);
}
