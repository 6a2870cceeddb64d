#include "../../DanteKitTestSupport.h"

#include <dante/kit/conmon/conmon_message.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    conmon_message_head headFrom (const std::string& hex)
    {
        const auto bytes = kitBytes (hex);
        conmon_message_head head {};
        std::memcpy (&head, bytes.data(), sizeof (head));
        return head;
    }

    conmon_endpoint_addresses addresses (std::uint16_t count, std::uint16_t mask, std::uint16_t port0, std::uint16_t port1)
    {
        conmon_endpoint_addresses a {};
        a.count = count;
        a.valid_mask = mask;
        a.entries[0] = { 0x0100000A, port0, {} };
        a.entries[1] = { 0x0101000A, port1, {} };
        return a;
    }

    conmon_instance_id instance (std::uint8_t last, std::uint16_t process)
    {
        conmon_instance_id id {};
        id.device_id.data[7] = last;
        id.process_id = process;
        return id;
    }
}

TEST (ConmonMessage, HeadFieldsAreBigEndian)
{
    static_assert (sizeof (conmon_message_head) == 24, "the wire head");
    static_assert (sizeof (conmon_endpoint_addresses) == 20, "the wire record");
    static_assert (sizeof (conmon_instance_id) == 10, "compared as a whole");

    const auto head = headFrom ("FF FF 00 2C 12 34 00 07 00 1D C1 FF FE 01 02 03 41 75 64 69 6E 61 74 65");
    EXPECT_EQ (conmon_message_head_get_seqnum (&head), 0x1234);
    EXPECT_EQ (conmon_message_head_get_body_size (&head), 20);
    EXPECT_EQ (std::memcmp (head.vendor_id, CONMON_VENDOR_ID_AUDINATE, 8), 0);

    conmon_instance_id id;
    conmon_message_head_get_instance_id (&head, &id);
    EXPECT_EQ (kitHex (id.device_id.data, 8), "00 1D C1 FF FE 01 02 03");
    EXPECT_EQ (id.process_id, 7);

    const auto shortHead = headFrom ("FF FF 00 14" + std::string (40, '0'));
    EXPECT_EQ (conmon_message_head_get_body_size (&shortHead), 65532)
        << "a total size of 20 wraps";

    conmon_message_head built {};
    conmon_message_head_init (&built, CONMON_HEAD_CODE_DEFAULT, 16, CONMON_VENDOR_ID_AUDINATE);
    conmon_message_head_set_seqnum (&built, 0x0102);
    conmon_message_head_set_instance_id (&built, &id);
    EXPECT_EQ (kitHex (reinterpret_cast<const std::uint8_t*> (&built), 24),
               "FF FF 00 28 01 02 00 07 00 1D C1 FF FE 01 02 03 41 75 64 69 6E 61 74 65");
}

TEST (ConmonMessage, ChannelTypeTexts)
{
    const char* expected[] = { "control", "metering", "status", "broadcast", "local",
                               "serial", "keepalive", "vendor_broadcast", "monitoring" };

    for (std::uint16_t t = 0; t < CONMON_NUM_CHANNELS; ++t)
        EXPECT_STREQ (conmon_channel_type_to_string (t), expected[t]);

    EXPECT_EQ (conmon_channel_type_to_string (9), nullptr);
}

TEST (ConmonMessage, EndpointAddressesCompareAndPrint)
{
    const auto two = addresses (2, 3, 8800, 8800);
    const auto one = addresses (1, 1, 8800, 8800);
    EXPECT_EQ (conmon_endpoint_addresses_compare (&two, &one), 1);
    EXPECT_EQ (conmon_endpoint_addresses_compare (&one, &two), -1);

    const auto lower = addresses (2, 3, 8800, 8700);
    EXPECT_EQ (conmon_endpoint_addresses_compare (&lower, &two), -1);
    EXPECT_EQ (conmon_endpoint_addresses_compare (&two, &lower), 1);

    const auto invalid1 = addresses (2, 1, 8800, 8800);
    EXPECT_EQ (conmon_endpoint_addresses_compare (&invalid1, &two), -1);
    EXPECT_EQ (conmon_endpoint_addresses_compare (&two, &two), 0);

    const auto none = addresses (0, 3, 1, 2);
    const auto other = addresses (0, 0, 3, 4);
    EXPECT_EQ (conmon_endpoint_addresses_compare (&none, &other), 0);

    auto huge = addresses (7, 0xFF, 1, 2);
    EXPECT_EQ (conmon_endpoint_addresses_compare (&huge, &huge), 0) << "no entry beyond the second is read";

    char text[64];
    EXPECT_STREQ (conmon_endpoint_addresses_to_string (&two, text, sizeof (text)), "[10.0.0.1:8800,10.0.1.1:8800]");
    EXPECT_STREQ (conmon_endpoint_addresses_to_string (&none, text, sizeof (text)), "[]");
    char small[8];
    EXPECT_STREQ (conmon_endpoint_addresses_to_string (&two, small, sizeof (small)), "[10.0.0");
}

TEST (ConmonMessage, SubscriptionSettersReportChanges)
{
    conmon_client_subscription s {};
    const conmon_client_subscription_key key { 2, "Stage-Box", 0 };
    conmon_client_subscription_initialise_rx (&s, &key, 5);
    EXPECT_EQ (s.flags, 0x27u);
    EXPECT_STREQ (conmon_client_subscription_get_device_name (&s), "Stage-Box");
    EXPECT_EQ (conmon_client_subscription_get_rxstatus (&s), 5);
    EXPECT_EQ (conmon_client_subscription_get_instance_id (&s), nullptr);

    EXPECT_EQ (conmon_client_subscription_set_instance_id (&s, nullptr), 0);
    EXPECT_EQ (s.flags, 0x27u) << "clearing an absent id changes nothing";

    const auto id = instance (1, 3);
    EXPECT_EQ (conmon_client_subscription_set_instance_id (&s, &id), 1);
    EXPECT_EQ (conmon_client_subscription_set_instance_id (&s, &id), 0);
    ASSERT_NE (conmon_client_subscription_get_instance_id (&s), nullptr);
    EXPECT_EQ (conmon_client_subscription_set_instance_id (&s, nullptr), 1);
    EXPECT_EQ (s.flags & 0x08u, 0u);

    const auto a = addresses (2, 3, 8800, 8800);
    EXPECT_EQ (conmon_client_subscription_set_addresses (&s, &a), 1);
    EXPECT_EQ (conmon_client_subscription_set_addresses (&s, &a), 0);
    conmon_client_subscription_update_sockaddrs (&s);
    EXPECT_EQ (aud_sockaddr_port (&s.sockaddrs[1]), 8800);
    EXPECT_EQ (s.sockaddrs[1].address, 0x0101000Au);

    s.connections_available = 3;
    s.connections_active = 3;
    EXPECT_EQ (conmon_client_subscription_set_connections_available (&s, 1), 1);
    EXPECT_EQ (s.connections_active, 1);
    EXPECT_EQ (conmon_client_subscription_set_connections_available (&s, 1), 0);
    EXPECT_EQ (conmon_client_subscription_set_status (&s, 5), 0);
    EXPECT_EQ (conmon_client_subscription_set_status (&s, 9), 1);

    conmon_client_subscription t = s;
    EXPECT_EQ (conmon_client_subscription_equals (&s, &t), 1);
    std::strcpy (t.device_name, "STAGE-BOX");
    EXPECT_EQ (conmon_client_subscription_equals (&s, &t), 0) << "records compare names exactly";
    EXPECT_EQ (conmon_client_subscription_equals (&s, nullptr), 0);

    const conmon_client_subscription_key longKey { 2, "a-name-that-is-longer-than-thirty-one-characters", 0 };
    conmon_client_subscription_initialise_rx (&s, &longKey, 0);
    EXPECT_EQ (std::strlen (s.device_name), 31u);
}

TEST (ConmonMessage, SubscriptionTableFindsNamesIgnoringCase)
{
    auto* table = conmon_client_subscriptions_new (2);
    ASSERT_NE (table, nullptr);

    const conmon_client_subscription_key key { 2, "Stage-Box", 0 };
    conmon_client_subscription* slot = nullptr;
    conmon_client_subscription_initialise_rx (conmon_client_subscriptions_subscription_at_index (table, 0), &key, 0);
    ASSERT_EQ (conmon_client_subscriptions_add_rx_subscription (table, &key, 1, &slot), AUD_SUCCESS);
    EXPECT_EQ (slot, conmon_client_subscriptions_subscription_at_index (table, 1)) << "slot 0 is in use";

    conmon_client_subscription* full = nullptr;
    EXPECT_EQ (conmon_client_subscriptions_add_rx_subscription (table, &key, 1, &full), AUD_ERR_NOBUFS);

    const conmon_client_subscription_key upper { 2, "STAGE-BOX", 0 };
    EXPECT_EQ (conmon_client_subscriptions_get_rx_subscription (table, &upper),
               conmon_client_subscriptions_subscription_at_index (table, 0));

    const conmon_client_subscription_key port { 2, "stage-box", 9 };
    EXPECT_EQ (conmon_client_subscriptions_get_rx_subscription (table, &port), nullptr);
    EXPECT_NE (conmon_client_subscriptions_get_rx_subscription_ignore_port (table, &port), nullptr);

    const conmon_client_subscription_key otherType { 8, "Stage-Box", 0 };
    EXPECT_EQ (conmon_client_subscriptions_get_rx_subscription (table, &otherType), nullptr);

    conmon_client_subscriptions_remove_subscription (table, conmon_client_subscriptions_subscription_at_index (table, 0));
    EXPECT_EQ (conmon_client_subscriptions_get_rx_subscription (table, &upper),
               conmon_client_subscriptions_subscription_at_index (table, 1));
    conmon_client_subscriptions_clear (table);
    EXPECT_EQ (conmon_client_subscriptions_get_rx_subscription (table, &upper), nullptr);
    conmon_client_subscriptions_delete (table);

    auto* empty = conmon_client_subscriptions_new (0);
    ASSERT_NE (empty, nullptr);
    EXPECT_EQ (conmon_client_subscriptions_add_rx_subscription (empty, &key, 0, &slot), AUD_ERR_NOBUFS);
    conmon_client_subscriptions_delete (empty);
    conmon_client_subscriptions_delete (nullptr);
}

TEST (ConmonMessage, WindowDropsCopiesFromTheOtherNetwork)
{
    auto* window = conmon_message_window_new (32, 2);
    ASSERT_NE (window, nullptr);
    const auto sender = instance (1, 7);
    aud_sockaddr net0 {}, net1 {};
    aud_sockaddr_init (&net0, AUD_AF_INET, "10.0.0.9", 8700);
    aud_sockaddr_init (&net1, AUD_AF_INET, "10.1.0.9", 8700);

    aud_utime now { 100, 500 };
    EXPECT_EQ (conmon_message_window_add (window, &sender, 42, 0, &net0, &now), 1);
    now = { 101, 500 };
    EXPECT_EQ (conmon_message_window_add (window, &sender, 42, 1, &net1, &now), 0);
    EXPECT_EQ (window->slots[0].network_mask, 3);
    EXPECT_TRUE (aud_sockaddr_equal (&window->slots[0].sources[1], &net1));

    const auto other = instance (2, 7);
    EXPECT_EQ (conmon_message_window_add (window, &other, 42, 1, &net1, &now), 1) << "another sender";

    now = { 102, 499 };
    EXPECT_EQ (conmon_message_window_add (window, &sender, 42, 0, &net0, &now), 0) << "just inside the lifetime";
    now = { 103, 0 };
    EXPECT_EQ (conmon_message_window_add (window, &sender, 42, 0, &net0, &now), 1) << "expired";
    EXPECT_EQ (window->slots[0].time.seconds, 100) << "the expired slot stays";
    EXPECT_EQ (window->slots[2].seqnum, 42);

    for (std::uint16_t i = 0; i < 29; ++i)
        EXPECT_EQ (conmon_message_window_add (window, &sender, (std::uint16_t) (1000 + i), 0, &net0, &now), 1);

    EXPECT_EQ (window->next, 0);
    EXPECT_EQ (conmon_message_window_add (window, &sender, 2000, 0, &net0, &now), 1);
    EXPECT_EQ (window->slots[0].seqnum, 2000) << "the 33rd overwrites slot 0";

    EXPECT_EQ (conmon_message_window_add (window, nullptr, 2000, 1, &net1, &now), 0) << "no id matches any sender";
    EXPECT_EQ (conmon_message_window_add (window, &sender, 2000, 5, &net1, &now), 1) << "an unknown network";

    conmon_message_window_delete (window);
    conmon_message_window_delete (nullptr);
    EXPECT_EQ (conmon_message_window_new (0, 2), nullptr);
}
