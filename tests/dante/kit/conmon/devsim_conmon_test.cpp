// The simulated Dante device's side of the stand-in's conmon link, read back
// with the kit's own accessors.
#include "dante/XDevsimDanteConmon.h"

#include <dante/kit/conmon/conmon_audinate.h>
#include <dante/kit/conmon/conmon_message.h>

#include <gtest/gtest.h>

#include <cstring>
#include <list>

namespace
{
    struct DevsimConmonTest : ::testing::Test
    {
        DevsimConmonTest() : device (profile(), 3, 0xC612000C, 0xFFFFFF00) {}

        static XDevsimDanteProfile profile()
        {
            XDevsimDanteProfile p;
            p.model = "KV-Stagebox-16";
            p.interfaces = 2;
            return p;
        }

        /** A message of the link: head (total size, vendor) and body. */
        static std::vector<std::uint8_t> message (const conmon_message_body_t* body, std::uint16_t size, bool audinate = true)
        {
            std::vector<std::uint8_t> m (CONMON_MESSAGE_HEAD_SIZE + size, 0);
            auto* head = reinterpret_cast<conmon_message_head*> (m.data());
            conmon_message_head_init (head, CONMON_HEAD_CODE_DEFAULT, size, audinate ? CONMON_VENDOR_ID_AUDINATE : nullptr);

            if (size > 0)
                std::memcpy (m.data() + CONMON_MESSAGE_HEAD_SIZE, body->data, size);

            return m;
        }

        std::vector<std::vector<std::uint8_t>> ask (std::uint16_t type)
        {
            conmon_message_body_t body;
            conmon_audinate_init_query_message (&body, type, 1000000);
            const auto m = message (&body, conmon_audinate_query_message_get_size (&body));
            return device.respond (m.data(), m.size());
        }

        /** The one answer's body and size, checked to be a whole message;
            kept as long as the test runs. */
        const conmon_message_body_t* bodyOf (std::vector<std::vector<std::uint8_t>> given, std::uint16_t& size)
        {
            kept.push_back (std::move (given));
            const auto& answers = kept.back();

            EXPECT_EQ (answers.size(), 1u);

            if (answers.size() != 1)
                return nullptr;

            const auto* head = reinterpret_cast<const conmon_message_head*> (answers[0].data());
            EXPECT_EQ (conmon_message_head_get_total_size (head), answers[0].size());
            EXPECT_EQ (std::memcmp (head->vendor_id, CONMON_VENDOR_ID_AUDINATE, 8), 0);
            size = conmon_message_head_get_body_size (head);
            return reinterpret_cast<const conmon_message_body_t*> (answers[0].data() + CONMON_MESSAGE_HEAD_SIZE);
        }

        XDevsimDanteConmon device;
        std::list<std::vector<std::vector<std::uint8_t>>> kept;
    };
}

TEST_F (DevsimConmonTest, QueriesAreAnsweredWithTheStatusesTheKitReads)
{
    std::uint16_t size = 0;

    const auto* manufacturer = bodyOf (ask (193), size);
    ASSERT_NE (manufacturer, nullptr);
    EXPECT_EQ (conmon_audinate_message_get_type (manufacturer, size), 0x00C0);
    EXPECT_STREQ (conmon_audinate_manf_versions_status_get_model_name (manufacturer, size), "KV-Stagebox-16");
    EXPECT_STREQ (conmon_audinate_manf_versions_status_get_manufacturer_name (manufacturer, size), "Kavrel Simulated");

    const auto* versions = bodyOf (ask (97), size);
    ASSERT_NE (versions, nullptr);
    conmon_audinate_version software {};
    std::uint32_t build = 0;
    EXPECT_EQ (conmon_audinate_versions_status_get_dante_software_version_build (versions, size, &software, &build), AUD_SUCCESS);
    EXPECT_EQ (software.major, 4);
    EXPECT_EQ (software.minor, 1);
    EXPECT_EQ (build, 1003u);

    const auto* interfaces = bodyOf (ask (19), size);
    ASSERT_NE (interfaces, nullptr);
    ASSERT_EQ (conmon_audinate_interface_status_num_interfaces (interfaces, size), 2);
    const auto* first = conmon_audinate_interface_status_interface_at_index (interfaces, size, 0);
    ASSERT_NE (first, nullptr);
    const std::uint8_t address[4] = { 198, 18, 0, 12 };
    const std::uint32_t ip = conmon_audinate_interface_get_ip_address (first);
    EXPECT_EQ (std::memcmp (&ip, address, 4), 0);
    EXPECT_EQ (conmon_audinate_interface_get_mac_address (first)[5], 3);

    const auto* clocking = bodyOf (ask (0x0021), size);
    ASSERT_NE (clocking, nullptr);
    EXPECT_EQ (conmon_audinate_clocking_status_num_ports (clocking, size), 2);
    EXPECT_STREQ (conmon_audinate_port_state_string (conmon_audinate_port_status_get_port_state (
                      conmon_audinate_clocking_status_port_at_index (clocking, size, 0))), "SLAVE");
    EXPECT_EQ (conmon_audinate_clocking_status_get_max_drift (clocking, size), 250u);

    const auto* stats = bodyOf (ask (0x0041), size);
    ASSERT_NE (stats, nullptr);
    ASSERT_EQ (conmon_audinate_ifstats_status_num_interfaces (stats, size), 2);
    const auto* port = conmon_audinate_ifstats_status_interface_port_at_index (stats, size, 0, 0);
    ASSERT_NE (port, nullptr);
    EXPECT_EQ (conmon_audinate_ifstats_get_tx_util (port), 123u);

    const auto* encoding = bodyOf (ask (0x0083), size);
    ASSERT_NE (encoding, nullptr);
    EXPECT_EQ (conmon_audinate_enc_get_current (encoding, size), 24);

    // Identify has no answer; the device counts it.
    EXPECT_TRUE (ask (99).empty());
    EXPECT_EQ (device.identified(), 1);
}

TEST_F (DevsimConmonTest, ControlsChangeWhatTheNextStatusSays)
{
    std::uint16_t size = 0;
    const struct { std::uint32_t asked, held; } rates[] = { { 96000, 96000 }, { 50000, 96000 }, { 0, 96000 }, { 44100, 44100 } };

    for (const auto& r : rates)
    {
        conmon_message_body_t body;
        conmon_audinate_init_srate_control (&body, 0);
        conmon_audinate_srate_control_set_rate (&body, r.asked);
        const auto m = message (&body, conmon_audinate_srate_control_get_size());
        const auto* status = bodyOf (device.respond (m.data(), m.size()), size);
        ASSERT_NE (status, nullptr);
        EXPECT_EQ (conmon_audinate_srate_get_current (status, size), r.held) << r.asked;
        EXPECT_EQ (conmon_audinate_srate_get_available_count (status, size), 4);
    }

    conmon_message_body_t body;
    conmon_audinate_init_clocking_control (&body, 0);
    conmon_audinate_clocking_control_set_preferred (&body, 1);
    const auto m = message (&body, conmon_audinate_clocking_control_get_size (&body));
    const auto* clocking = bodyOf (device.respond (m.data(), m.size()), size);
    ASSERT_NE (clocking, nullptr);
    EXPECT_EQ (conmon_audinate_clocking_status_is_clock_preferred (clocking, size), 1);

    // A reset is obeyed without an answer.
    conmon_audinate_init_sys_reset_control (&body, 0);
    conmon_audinate_sys_reset_control_set_mode (&body, 1);
    const auto reset = message (&body, conmon_audinate_sys_reset_control_get_size (&body));
    EXPECT_TRUE (device.respond (reset.data(), reset.size()).empty());
    EXPECT_EQ (device.received (0x0090), "1 0726009000000000" "00010001");

    // Slave only is its own flag: a preferred-master body leaves it alone.
    conmon_audinate_init_clocking_control (&body, 0);
    conmon_audinate_clocking_control_set_slave_only_enabled (&body, 1);
    const auto slave = message (&body, conmon_audinate_clocking_control_get_size (&body));
    device.respond (slave.data(), slave.size());
    EXPECT_EQ (device.state(), "rate 44100 encoding 24 preferred 1 slaveonly 1 txerrors 0 rxerrors 0 resets 1 identified 0");
    EXPECT_EQ (device.received (0x0021).substr (0, 2), "2 ");
    EXPECT_EQ (device.received (0x0013), "0 -");
}

TEST_F (DevsimConmonTest, KeepAlivesNoticesAndWhatIsNotRead)
{
    // A head alone is a keep-alive, answered with the device's own.
    const auto keepAlive = message (nullptr, 0, false);
    const auto answers = device.respond (keepAlive.data(), keepAlive.size());
    ASSERT_EQ (answers.size(), 1u);
    EXPECT_EQ (answers[0].size(), (std::size_t) CONMON_MESSAGE_HEAD_SIZE);
    conmon_instance_id id;
    conmon_message_head_get_instance_id (reinterpret_cast<const conmon_message_head*> (answers[0].data()), &id);
    const std::uint8_t expected[8] = { 0x00, 0x1d, 0xc1, 0xff, 0xfe, 0, 0, 3 };
    EXPECT_EQ (std::memcmp (id.device_id.data, expected, 8), 0);

    const auto seqnum = [] (const std::vector<std::uint8_t>& m)
    {
        return conmon_message_head_get_seqnum (reinterpret_cast<const conmon_message_head*> (m.data()));
    };
    const auto status = device.status (0x0020);
    const auto second = device.respond (keepAlive.data(), keepAlive.size());
    const auto notice = device.notice (0x0102);
    ASSERT_EQ (notice.size(), (std::size_t) CONMON_MESSAGE_HEAD_SIZE + 8);
    EXPECT_EQ (notice[CONMON_MESSAGE_HEAD_SIZE + 2], 0x01);
    EXPECT_EQ (notice[CONMON_MESSAGE_HEAD_SIZE + 3], 0x02);
    // Statuses and notices take the next number of their own, keep-alive
    // answers the next of theirs: a number skipped is a status lost.
    ASSERT_EQ (second.size(), 1u);
    EXPECT_EQ (seqnum (second[0]), (std::uint16_t) (seqnum (answers[0]) + 1));
    EXPECT_EQ (seqnum (notice), (std::uint16_t) (seqnum (status) + 1));
    device.skip (3);
    EXPECT_EQ (seqnum (device.status (0x0020)), (std::uint16_t) (seqnum (notice) + 4));

    conmon_message_body_t body;
    conmon_audinate_init_query_message (&body, 193, 0);
    auto query = message (&body, 8);
    const struct { const char* what; std::size_t length; int change; } cases[] = {
        { "shorter than a head", 23, 0 },
        { "total size beyond the datagram", 31, 0 },
        { "not Audinate's", 32, 1 },
        { "unknown type", 32, 2 },
    };

    for (const auto& c : cases)
    {
        auto m = query;

        if (c.change == 1)
            std::memset (m.data() + 16, 0, 8);

        if (c.change == 2)
            m[CONMON_MESSAGE_HEAD_SIZE + 3] = 0x77;

        // Exact-size copies, so that a read past the end shows under ASan.
        std::vector<std::uint8_t> exact (m.begin(), m.begin() + (std::ptrdiff_t) c.length);
        EXPECT_TRUE (device.respond (exact.data(), exact.size()).empty()) << c.what;
    }
}
