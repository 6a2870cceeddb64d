#include "../../DanteKitTestSupport.h"

#include <dante/kit/conmon/conmon_ipc.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    /** An IPC message built field by field in host order. */
    struct IpcMessage
    {
        IpcMessage (std::uint16_t version, std::uint16_t opcode, std::uint16_t status, std::size_t size)
            : bytes (size, 0)
        {
            u16 (0, version).u16 (2, (std::uint16_t) size).u16 (4, 7).u16 (6, opcode).u16 (8, status);
        }

        IpcMessage& u16 (std::size_t at, std::uint16_t v) { std::memcpy (bytes.data() + at, &v, 2); return *this; }
        IpcMessage& u32 (std::size_t at, std::uint32_t v) { std::memcpy (bytes.data() + at, &v, 4); return *this; }
        IpcMessage& be16 (std::size_t at, std::uint16_t v) { bytes[at] = (std::uint8_t) (v >> 8); bytes[at + 1] = (std::uint8_t) v; return *this; }
        IpcMessage& fill (std::size_t at, std::size_t n, std::uint8_t v) { std::memset (bytes.data() + at, v, n); return *this; }
        IpcMessage& text (std::size_t at, const char* t) { std::memcpy (bytes.data() + at, t, std::strlen (t) + 1); return *this; }

        std::uint16_t validate() const { return conmon_ipc_validate (bytes.data(), bytes.size()); }

        std::vector<std::uint8_t> bytes;
    };

    std::uint16_t hostU16 (const std::uint8_t* p) { std::uint16_t v; std::memcpy (&v, p, 2); return v; }

    /** A new-layout connect response with count networks. */
    IpcMessage connectResponse (std::uint16_t version, std::uint16_t count)
    {
        const std::size_t first = 324;
        IpcMessage m (version, 0x0100, 1, first + 36u * count);
        m.u16 (10, 1).text (12, "Console-PC").text (44, "studio.local");
        std::memcpy (m.bytes.data() + 300, "\x00\x1D\xC1\xFF\xFE\x00\x00\x01", 8);
        m.u16 (308, 42).u16 (310, count).u16 (312, 36).u16 (314, (std::uint16_t) first);
        m.bytes[316] = 4;
        m.bytes[317] = 1;
        m.u16 (318, 3).u32 (320, 0xABCD);

        for (std::uint16_t i = 0; i < count; ++i)
        {
            const std::size_t r = first + 36u * i;
            m.u32 (r, 2u + i).u32 (r + 4, 9).u16 (r + 8, 5);
            m.bytes[r + 10] = 0x02;
            m.bytes[r + 15] = (std::uint8_t) i;
            m.u32 (r + 20, 0x0100000Au + ((std::uint32_t) i << 16));
        }

        return m;
    }
}

TEST (ConmonIpc, RequestsHaveTheirSizesAndFields)
{
    std::vector<std::uint8_t> b (CONMON_IPC_BUFFER_SIZE, 0xEE);

    conmon_ipc_write_subscribe_request (b.data(), 0x1503, 3, 2, "AB", 0);
    EXPECT_EQ (conmon_ipc_get_size (b.data()), 27);
    EXPECT_EQ (conmon_ipc_get_opcode (b.data()), 0x0310);
    EXPECT_EQ (hostU16 (b.data() + 10), 2);
    EXPECT_STREQ (reinterpret_cast<const char*> (b.data() + 14), "AB");
    EXPECT_EQ (conmon_ipc_validate (b.data(), 27), 0);

    conmon_ipc_write_subscribe_request (b.data(), 0x1503, 3, 2, nullptr, 0);
    EXPECT_EQ (conmon_ipc_get_size (b.data()), 25) << "a global subscription";
    conmon_ipc_write_unsubscribe_request (b.data(), 0x1000, 3, 2, "a-name-that-is-longer-than-thirty-one-characters", 0);
    EXPECT_EQ (conmon_ipc_get_size (b.data()), 54);
    EXPECT_EQ (std::strlen (reinterpret_cast<const char*> (b.data() + 12)), 31u);

    conmon_ipc_write_connect_request (b.data(), 0x1400, 0, "Kavrel", 0);
    EXPECT_EQ (conmon_ipc_get_size (b.data()), 44);
    EXPECT_EQ (conmon_ipc_validate (b.data(), 44), 0);
    conmon_ipc_write_connect_request (b.data(), 0x1300, 0, "Kavrel", 0);
    EXPECT_EQ (conmon_ipc_get_size (b.data()), 17);
    EXPECT_EQ (conmon_ipc_get_version (b.data()), 0x1300);

    conmon_ipc_write_register_messages_request (b.data(), 0x1503, 9, 1, 1, 1, 4440);
    EXPECT_EQ (conmon_ipc_get_size (b.data()), 16);
    EXPECT_EQ (hostU16 (b.data() + 14), 4440);
    conmon_ipc_write_register_messages_request (b.data(), 0x1000, 9, 0, 2, 1, 4440);
    EXPECT_EQ (conmon_ipc_get_size (b.data()), 14);
    EXPECT_EQ (conmon_ipc_get_opcode (b.data()), 0x0301);
}

TEST (ConmonIpc, SendMessageCarriesTheConmonMessage)
{
    std::vector<std::uint8_t> b (CONMON_IPC_BUFFER_SIZE, 0);
    const std::uint8_t body[8] = { 0x07, 0x26, 0x00, 0x60, 0x00, 0x0F, 0x42, 0x40 };
    const aud_utime timeout { 1, 3000000 };
    ASSERT_EQ (conmon_ipc_write_send_message (b.data(), 0x1503, 0, 0, &timeout, "Stage-Box", 0xFFFF, CONMON_VENDOR_ID_AUDINATE,
                                              body, sizeof (body)), AUD_SUCCESS);
    EXPECT_EQ (conmon_ipc_get_size (b.data()), 84);
    std::uint32_t seconds, micros;
    std::memcpy (&seconds, b.data() + 12, 4);
    std::memcpy (&micros, b.data() + 16, 4);
    EXPECT_EQ (seconds, 4u) << "the time-out goes out normalised";
    EXPECT_EQ (micros, 0u);
    EXPECT_STREQ (reinterpret_cast<const char*> (b.data() + 20), "Stage-Box");
    EXPECT_EQ (kitHex (b.data() + 52, 32), "FF FF 00 20 00 00 00 00 00 00 00 00 00 00 00 00 "
                                           "41 75 64 69 6E 61 74 65 07 26 00 60 00 0F 42 40");
    EXPECT_EQ (conmon_ipc_validate (b.data(), 84), 0);

    std::vector<std::uint8_t> big (1449, 0);
    std::memset (b.data() + 52, 0xAA, 4);
    EXPECT_EQ (conmon_ipc_write_send_message (b.data(), 0x1503, 0, 0, nullptr, "X", 0xFFFF, CONMON_VENDOR_ID_AUDINATE,
                                              big.data(), 1449), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (b[52], 0xAA) << "the conmon message is not written";

    ASSERT_EQ (conmon_ipc_write_send_message (b.data(), 0x1503, 0, 3, nullptr, nullptr, 0xFFFF, CONMON_VENDOR_ID_AUDINATE,
                                              body, sizeof (body)), AUD_SUCCESS);
    EXPECT_EQ (conmon_ipc_get_size (b.data()), 44) << "the channel form";
    EXPECT_EQ (kitHex (b.data() + 12, 4), "FF FF 00 20");
}

TEST (ConmonIpc, ConnectResponsesOfBothLayouts)
{
    auto fresh = connectResponse (0x1503, 3);
    ASSERT_EQ (fresh.validate(), 0);
    conmon_ipc_connect_response_data data;
    ASSERT_EQ (conmon_ipc_read_connect_response_data (fresh.bytes.data(), &data), AUD_SUCCESS);
    EXPECT_EQ (data.server_flags, 1);
    EXPECT_STREQ (data.device_name, "Console-PC");
    EXPECT_STREQ (data.dns_domain_name, "studio.local");
    EXPECT_EQ (data.instance_id.process_id, 42);
    EXPECT_EQ (data.server_version[0], 4);
    EXPECT_EQ (data.server_word, 0xABCDu);
    ASSERT_EQ (data.networks.count, 2) << "only two networks are kept";
    EXPECT_EQ (data.networks.networks[1].interface_index, 3u);
    EXPECT_EQ (conmon_network_get_ip_address (&data.networks.networks[1]), 0x0101000Au);
    EXPECT_EQ (data.networks.networks[1].hardware_address[5], 1);

    auto v1300 = connectResponse (0x1300, 1);
    ASSERT_EQ (conmon_ipc_read_connect_response_data (v1300.bytes.data(), &data), AUD_SUCCESS);
    EXPECT_EQ (data.server_word, 0u) << "no server version before 0x1400";
    EXPECT_EQ (data.server_version[0], 0);

    IpcMessage old (0x1100, 0x0100, 1, 56 + 88);
    old.text (12, "Old-PC").u16 (52, 5).u16 (54, 1).u32 (56 + 64, 4).u16 (56 + 74, 6).u32 (56 + 80, 0x0200000A);
    ASSERT_EQ (old.validate(), 0);
    ASSERT_EQ (conmon_ipc_read_connect_response_data (old.bytes.data(), &data), AUD_SUCCESS);
    EXPECT_STREQ (data.device_name, "Old-PC");
    EXPECT_EQ (data.networks.count, 1);
    EXPECT_EQ (data.networks.networks[0].interface_index, 4u);
    EXPECT_EQ (data.networks.networks[0].word2, 6u);
    EXPECT_EQ (conmon_network_get_ip_address (&data.networks.networks[0]), 0x0200000Au);

    IpcMessage changed (0x1503, 0x0500, 2, 16 + 36 * 3);
    changed.u16 (10, 3).u16 (12, 36).u16 (14, 16).u32 (16 + 36, 7);
    ASSERT_EQ (changed.validate(), 0);
    conmon_networks networks;
    ASSERT_EQ (conmon_ipc_read_networks_changed (changed.bytes.data(), &networks), AUD_SUCCESS);
    EXPECT_EQ (networks.count, 2);
    EXPECT_EQ (networks.networks[1].interface_index, 7u);
}

TEST (ConmonIpc, SubscriptionChangeRecords)
{
    IpcMessage m (0x1503, 0x0521, 2, 16 + 72);
    m.u16 (10, 1).u16 (12, 1);
    const std::size_t r = 16;
    m.u16 (r, 3).u16 (r + 2, 2).text (r + 4, "Stage-Box").u16 (r + 44, 9).u16 (r + 46, 4).u16 (r + 48, 0);
    m.bytes[r + 36] = 0x00;
    m.bytes[r + 43] = 0x01;
    m.bytes[r + 50] = 3;
    m.bytes[r + 51] = 7;
    m.u16 (r + 52, 5).u16 (r + 54, 1).u32 (r + 56, 0x0100000A).u16 (r + 60, 8800);
    ASSERT_EQ (m.validate(), 0);

    std::uint16_t flag = 0, count = 0;
    ASSERT_EQ (conmon_ipc_read_subscription_changes (m.bytes.data(), &flag, &count), AUD_SUCCESS);
    EXPECT_EQ (flag, 1);
    EXPECT_EQ (count, 1);

    conmon_client_subscription s;
    ASSERT_EQ (conmon_ipc_read_subscription_change (m.bytes.data(), 0, &s), AUD_SUCCESS);
    EXPECT_EQ (s.flags, 0x27u | 0x08u | 0x10u);
    EXPECT_STREQ (s.device_name, "Stage-Box");
    EXPECT_EQ (s.rxstatus, 4);
    EXPECT_EQ (s.instance_id.process_id, 9);
    EXPECT_EQ (s.addresses.count, 2) << "a count beyond two is held to two";
    EXPECT_EQ (s.connections_available, 3);
    EXPECT_EQ (s.connections_active, 3) << "never more than available";
    EXPECT_EQ (conmon_ipc_read_subscription_change (m.bytes.data(), 1, &s), AUD_ERR_INVALIDPARAMETER);

    m.u16 (10, 2);
    EXPECT_EQ (m.validate(), CONMON_IPC_STATUS_INVALID_SIZE) << "a record that is not there";
}

TEST (ConmonIpc, StatusTexts)
{
    EXPECT_STREQ (conmon_ipc_status_to_string (0x1002), "Event");
    EXPECT_STREQ (conmon_ipc_status_to_string (13), "Not Found");
    EXPECT_EQ (conmon_ipc_status_to_string (14), nullptr);
    EXPECT_EQ (conmon_ipc_status_to_error (20), AUD_ERR_SYSTEM);
    EXPECT_EQ (conmon_ipc_status_to_error (3), AUD_ERR_VERSION);
    EXPECT_EQ (conmon_ipc_status_to_error (10), AUD_ERR_TIMEDOUT);
    EXPECT_EQ (conmon_ipc_status_to_error (12), AUD_ERR_NOBUFS);
}

TEST (ConmonIpc, ValidatorTable)
{
    struct Case
    {
        const char* what;
        IpcMessage message;
        std::uint16_t expected;
    };

    auto badConnect = connectResponse (0x1503, 1);
    badConnect.u16 (310, 2);

    std::vector<Case> cases;
    cases.push_back ({ "null request", IpcMessage (0x1503, 0, 0, 10), 0 });
    cases.push_back ({ "wrong version", IpcMessage (0x2000, 0, 0, 10), 3 });
    cases.push_back ({ "error responses carry no body", IpcMessage (0x1503, 0x0310, 0x1004, 10), 0 });
    cases.push_back ({ "unknown opcode", IpcMessage (0x1503, 0x0600, 1, 10), 9 });
    cases.push_back ({ "reserved range", IpcMessage (0x1503, 0x0050, 1, 10), 9 });
    cases.push_back ({ "connect event", IpcMessage (0x1503, 0x0100, 2, 10), 6 });
    cases.push_back ({ "connect response too short", IpcMessage (0x1503, 0x0100, 1, 300), 4 });
    cases.push_back ({ "connect response count mismatch", badConnect, 7 });
    cases.push_back ({ "old connect response mismatch", IpcMessage (0x1100, 0x0100, 1, 60), 7 });
    cases.push_back ({ "connect request, unterminated name", IpcMessage (0x1503, 0x0100, 0, 20).fill (10, 10, 'A'), 7 });
    cases.push_back ({ "register bad channel", IpcMessage (0x1503, 0x0300, 0, 16).u16 (10, 9), 7 });
    cases.push_back ({ "register bad selector", IpcMessage (0x1503, 0x0300, 0, 16).u16 (12, 2), 7 });
    cases.push_back ({ "register too short", IpcMessage (0x1503, 0x0300, 0, 14), 4 });
    cases.push_back ({ "old register", IpcMessage (0x1000, 0x0300, 0, 14), 0 });
    cases.push_back ({ "subscribe channel 0", IpcMessage (0x1503, 0x0310, 0, 25).u16 (10, 0), 7 });
    cases.push_back ({ "subscribe response short", IpcMessage (0x1503, 0x0310, 1, 10), 0 });
    cases.push_back ({ "unsubscribe response", IpcMessage (0x1503, 0x0311, 1, 40), 0 });
    cases.push_back ({ "send, carried message too long", IpcMessage (0x1503, 0x0400, 0, 84).text (20, "X").be16 (54, 40), 7 });
    cases.push_back ({ "send, channel form", IpcMessage (0x1503, 0x0400, 0, 44).u16 (10, 3).be16 (14, 32), 0 });
    cases.push_back ({ "send, channel 9", IpcMessage (0x1503, 0x0400, 0, 44).u16 (10, 9), 7 });
    cases.push_back ({ "networks changed as a response", IpcMessage (0x1503, 0x0500, 1, 16), 6 });
    cases.push_back ({ "networks changed size mismatch", IpcMessage (0x1503, 0x0500, 2, 50).u16 (10, 1).u16 (12, 36).u16 (14, 16), 7 });
    cases.push_back ({ "old networks changed", IpcMessage (0x1100, 0x0500, 2, 100).u16 (10, 1), 0 });
    cases.push_back ({ "device name changed short", IpcMessage (0x1503, 0x0501, 2, 41), 4 });
    cases.push_back ({ "domain changed short", IpcMessage (0x1503, 0x0502, 2, 265), 4 });
    cases.push_back ({ "message received", IpcMessage (0x1503, 0x0510, 2, 48).be16 (18, 32), 0 });
    cases.push_back ({ "message received overlong", IpcMessage (0x1503, 0x0510, 2, 48).be16 (18, 33), 7 });
    cases.push_back ({ "message received short", IpcMessage (0x1503, 0x0510, 2, 39), 4 });
    cases.push_back ({ "named message", IpcMessage (0x1503, 0x0511, 2, 80).be16 (50, 32), 0 });
    cases.push_back ({ "named message as request", IpcMessage (0x1503, 0x0511, 0, 80), 6 });
    cases.push_back ({ "0x0520 formula", IpcMessage (0x1503, 0x0520, 2, 44).u16 (14, 1).u16 (16, 1), 0 });
    cases.push_back ({ "subscriptions changed, empty", IpcMessage (0x1503, 0x0521, 2, 16), 0 });
    cases.push_back ({ "subscriptions changed, truncated head", IpcMessage (0x1503, 0x0521, 2, 12), 4 });

    for (auto& c : cases)
        EXPECT_EQ (c.message.validate(), c.expected) << c.what;

    IpcMessage sizeLies (0x1503, 0x0101, 0, 10);
    EXPECT_EQ (conmon_ipc_validate (sizeLies.bytes.data(), 9), 4);
    sizeLies.u16 (2, 12);
    EXPECT_EQ (conmon_ipc_validate (sizeLies.bytes.data(), 10), 4);
}
