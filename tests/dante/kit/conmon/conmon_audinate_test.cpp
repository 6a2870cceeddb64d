#include "../../DanteKitTestSupport.h"

#include <dante/kit/conmon/conmon_audinate.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
    /** A status body of size bytes, header first, fields poked in by offset. */
    struct AudinateBody
    {
        AudinateBody (std::uint16_t version, std::uint16_t type, std::uint16_t bodySize) : size (bodySize)
        {
            std::memset (&body, 0, sizeof (body));
            u16 (0, version);
            u16 (2, type);
        }

        AudinateBody& u16 (unsigned offset, std::uint16_t v)
        {
            body.data[offset] = (std::uint8_t) (v >> 8);
            body.data[offset + 1] = (std::uint8_t) v;
            return *this;
        }

        AudinateBody& u32 (unsigned offset, std::uint32_t v)
        {
            u16 (offset, (std::uint16_t) (v >> 16));
            return u16 (offset + 2, (std::uint16_t) v);
        }

        AudinateBody& text (unsigned offset, const char* t)
        {
            std::memcpy (body.data + offset, t, std::strlen (t) + 1);
            return *this;
        }

        conmon_message_body_t body;
        std::uint16_t size;
    };

    std::string audinateBodyHex (const conmon_message_body_t& body, unsigned size) { return kitHex (body.data, size); }

    const conmon_message_body_t* blank()
    {
        static conmon_message_body_t body {};
        return &body;
    }
}

TEST (ConmonAudinate, ControlBodiesHaveTheirLiteralBytes)
{
    conmon_message_body_t b {};
    conmon_audinate_init_interface_control (&b, 0);
    conmon_audinate_interface_control_set_interface_address_static (&b, 1, 0x0A01A8C0, 0x00FFFFFF, 0x0101A8C0, 0xFE01A8C0);
    EXPECT_EQ (conmon_audinate_interface_control_get_size (&b), 44);
    EXPECT_EQ (audinateBodyHex (b, 44), "07 26 00 13 00 00 00 00 01 1C 0F 10 00 00 00 00 "
                                "00 01 00 02 C0 A8 01 0A FF FF FF 00 C0 A8 01 01 C0 A8 01 FE 00 02 00 00 00 00 00 00");

    conmon_message_body_t d {};
    conmon_audinate_init_interface_control (&d, 0);
    conmon_audinate_interface_control_set_interface_address_dynamic (&d, 2);
    EXPECT_EQ (audinateBodyHex (d, 44), "07 26 00 13 00 00 00 00 01 1C 00 10 00 00 00 00 "
                                "00 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 02 00 00 00 00 00 00");

    conmon_message_body_t r {};
    conmon_audinate_init_sys_reset_control (&r, 0);
    conmon_audinate_sys_reset_control_set_mode (&r, 3);
    EXPECT_EQ (conmon_audinate_sys_reset_control_get_size (&r), 12);
    EXPECT_EQ (audinateBodyHex (r, 12), "07 26 00 90 00 00 00 00 00 01 00 03");

    conmon_message_body_t s {};
    conmon_audinate_init_ifstats_control (&s, 0);
    conmon_audinate_ifstats_control_set_clear_errors (&s);
    EXPECT_EQ (conmon_audinate_ifstats_control_get_size (&s), 20);
    EXPECT_EQ (audinateBodyHex (s, 20), "07 26 00 41 00 00 00 00 00 00 00 00 01 00 00 00 01 00 00 00");

    conmon_message_body_t rate {};
    conmon_audinate_init_srate_control (&rate, 0);
    conmon_audinate_srate_control_set_rate (&rate, 0);
    EXPECT_EQ (audinateBodyHex (rate, 16), "07 26 00 81 00 00 00 00 00 00 00 00 00 00 00 00") << "rate 0 changes nothing";
    conmon_audinate_srate_control_set_rate (&rate, 48000);
    EXPECT_EQ (conmon_audinate_srate_control_get_size(), 16);
    EXPECT_EQ (audinateBodyHex (rate, 16), "07 26 00 81 00 00 00 00 00 00 00 01 00 00 BB 80");

    conmon_message_body_t enc {};
    conmon_audinate_init_enc_control (&enc, 0);
    conmon_audinate_enc_control_set_encoding (&enc, 24);
    EXPECT_EQ (conmon_audinate_enc_control_get_size (&enc), 16);
    EXPECT_EQ (audinateBodyHex (enc, 16), "07 26 00 83 00 00 00 00 00 00 00 01 00 00 00 18");

    conmon_message_body_t clock {};
    conmon_audinate_init_clocking_control (&clock, 0);
    conmon_audinate_clocking_control_set_preferred (&clock, 1);
    conmon_audinate_clocking_control_set_slave_only_enabled (&clock, 0);
    EXPECT_EQ (conmon_audinate_clocking_control_get_size (&clock), 40);
    EXPECT_EQ (audinateBodyHex (clock, 40), "07 26 00 21 00 00 00 00 00 02 00 00 01 00 00 00 00 00 00 00 "
                                    "00 00 00 00 00 00 00 00 00 00 00 00 00 04 00 00 00 00 00 00")
        << "disabling slave-only still marks the word present";
    conmon_audinate_clocking_control_set_slave_only_enabled (&clock, 1);
    EXPECT_EQ (audinateBodyHex (clock, 40).substr (96, 11), "00 04 00 04");

    conmon_message_body_t q {};
    conmon_audinate_init_query_message (&q, CONMON_AUDINATE_MESSAGE_TYPE_VERSIONS_STATUS, 1000000);
    EXPECT_EQ (conmon_audinate_query_message_get_size (&q), 8);
    EXPECT_EQ (audinateBodyHex (q, 8), "07 26 00 60 00 0F 42 40");
}

TEST (ConmonAudinate, InterfaceControlSizeCountsTextsAndRefusesUnterminatedOnes)
{
    conmon_message_body_t b {};
    conmon_audinate_init_interface_control (&b, 0);
    EXPECT_EQ (conmon_audinate_interface_control_get_size (&b), 16) << "no record yet";

    conmon_audinate_interface_control_set_interface_address_dynamic (&b, 1);
    b.data[16 + 24] = 0;
    b.data[16 + 25] = 50;
    std::memcpy (b.data + 50, "eth0", 5);
    EXPECT_EQ (conmon_audinate_interface_control_get_size (&b), 49);

    b.data[16 + 24] = 0x05;
    b.data[16 + 25] = 0xA0;   // 1440: eight bytes before the end, none of them NUL
    std::memset (b.data + 1440, 'x', 8);
    EXPECT_EQ (conmon_audinate_interface_control_get_size (&b), 0);

    b.data[8] = 200;
    b.data[9] = 200;
    EXPECT_EQ (conmon_audinate_interface_control_get_size (&b), 0) << "records beyond the body";
}

TEST (ConmonAudinate, ClockingStatusByVersion)
{
    AudinateBody v1 (0x0100, 0x0020, 32);
    v1.u16 (10, 3).u32 (16, 77).u16 (20, 2).u16 (24, 9).u16 (28, 6);
    v1.body.data[14] = 1;
    EXPECT_EQ (conmon_audinate_clocking_status_get_servo_state (&v1.body, v1.size), 3);
    EXPECT_EQ (conmon_audinate_clocking_status_is_clock_preferred (&v1.body, v1.size), 1);
    EXPECT_EQ (conmon_audinate_clocking_status_get_drift (&v1.body, v1.size), 77u);
    ASSERT_EQ (conmon_audinate_clocking_status_num_ports (&v1.body, v1.size), 2);
    EXPECT_EQ (conmon_audinate_port_status_get_port_state (conmon_audinate_clocking_status_port_at_index (&v1.body, v1.size, 1)), 6);
    EXPECT_EQ (conmon_audinate_clocking_status_port_at_index (&v1.body, v1.size, 2), nullptr);

    AudinateBody v3 (0x0300, 0x0020, 52);
    v3.u16 (44, 1).u16 (46, 48).u16 (48, 9);
    EXPECT_EQ (conmon_audinate_clocking_status_num_ports (&v3.body, v3.size), 1);
    EXPECT_EQ (conmon_audinate_clocking_status_get_max_drift (&v3.body, v3.size), 0u);

    AudinateBody v4 (0x0400, 0x0020, 60);
    v4.u16 (44, 1).u16 (46, 52).u16 (52, 0x0011).u32 (56, 1234);
    EXPECT_EQ (conmon_audinate_clocking_status_get_capabilities (&v4.body, v4.size), 0x0011);
    EXPECT_EQ (conmon_audinate_clocking_status_get_max_drift (&v4.body, v4.size), 1234u);
    v4.u16 (46, 0);
    EXPECT_EQ (conmon_audinate_clocking_status_get_capabilities (&v4.body, v4.size), 0);
    v4.u16 (46, 56);
    EXPECT_EQ (conmon_audinate_clocking_status_get_max_drift (&v4.body, v4.size), 0u) << "a block past the end";

    v4.u16 (44, 500);
    EXPECT_EQ (conmon_audinate_clocking_status_num_ports (&v4.body, v4.size), 3) << "held to the records present";

    EXPECT_STREQ (conmon_audinate_port_state_string (10), "PASSIVE_LISTENING");
    EXPECT_STREQ (conmon_audinate_port_state_string (11), "unknown");
    EXPECT_STREQ (conmon_audinate_servo_state_string (5), "DELAY RESET");
    EXPECT_STREQ (conmon_audinate_servo_state_string (7), "unknown");
}

TEST (ConmonAudinate, InterfaceStatisticsOldAndNewLayouts)
{
    AudinateBody old (0x0200, 0x0040, 60);
    old.u16 (8, 2).u32 (12, 11).u32 (12 + 24 + 12, 5).u16 (12 + 24 + 18, 0x8001);
    EXPECT_EQ (conmon_audinate_ifstats_get_tx_util (conmon_audinate_ifstats_status_interface_port_at_index (&old.body, old.size, 0, 0)), 11u);
    const auto* second = conmon_audinate_ifstats_status_interface_port_at_index (&old.body, old.size, 1, 0);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (conmon_audinate_ifstats_get_rx_errors (second), 5u);
    EXPECT_EQ (conmon_audinate_ifstats_get_flags (second), 0x8001);
    EXPECT_EQ (conmon_audinate_ifstats_status_interface_port_at_index (&old.body, old.size, 0, 1), nullptr);
    EXPECT_EQ (conmon_audinate_ifstats_status_interface_port_at_index (&old.body, old.size, 2, 0), nullptr);
    old.size = 50;
    EXPECT_EQ (conmon_audinate_ifstats_status_interface_port_at_index (&old.body, old.size, 1, 0), nullptr) << "cut short";

    AudinateBody fresh (0x0201, 0x0040, 60);
    fresh.u16 (8, 1).u16 (10, 14).u16 (14, 1).u16 (16, 20).u32 (20 + 4, 99).u32 (20 + 8, 3);
    const auto* port0 = conmon_audinate_ifstats_status_interface_port_at_index (&fresh.body, fresh.size, 0, 0);
    ASSERT_NE (port0, nullptr);
    EXPECT_EQ (conmon_audinate_ifstats_get_rx_util (port0), 99u);
    EXPECT_EQ (conmon_audinate_ifstats_get_tx_errors (port0), 3u);
    EXPECT_EQ (conmon_audinate_ifstats_status_interface_port_at_index (&fresh.body, fresh.size, 0, 1), nullptr);
    fresh.u16 (16, 50);
    EXPECT_EQ (conmon_audinate_ifstats_status_interface_port_at_index (&fresh.body, fresh.size, 0, 0), nullptr)
        << "a record that runs past the body";
}

TEST (ConmonAudinate, InterfaceStatusRecords)
{
    AudinateBody b (0x0300, 0x0011, 12 + 28);
    b.u16 (8, 1).u32 (12, 1000).u16 (16, 0x0003);
    const std::uint8_t mac[6] = { 0x00, 0x1D, 0xC1, 0x01, 0x02, 0x03 };
    std::memcpy (b.body.data + 18, mac, 6);
    b.u32 (24, 0xC0A8010A).u32 (28, 0xFFFFFF00).u32 (32, 0xC0A80101).u32 (36, 0xC0A801FE);

    ASSERT_EQ (conmon_audinate_interface_status_num_interfaces (&b.body, b.size), 1);
    const auto* record = conmon_audinate_interface_status_interface_at_index (&b.body, b.size, 0);
    ASSERT_NE (record, nullptr);
    EXPECT_EQ (conmon_audinate_interface_get_link_speed (record), 1000u);
    EXPECT_EQ (conmon_audinate_interface_get_flags (record), 3);
    EXPECT_EQ (std::memcmp (conmon_audinate_interface_get_mac_address (record), mac, 6), 0);
    char text[16];
    EXPECT_STREQ (aud_inet_ntoa (conmon_audinate_interface_get_ip_address (record), text, sizeof (text)), "192.168.1.10");
    EXPECT_STREQ (aud_inet_ntoa (conmon_audinate_interface_get_netmask (record), text, sizeof (text)), "255.255.255.0");
    EXPECT_STREQ (aud_inet_ntoa (conmon_audinate_interface_get_gateway (record), text, sizeof (text)), "192.168.1.254");
    EXPECT_STREQ (aud_inet_ntoa (conmon_audinate_interface_get_dns_server (record), text, sizeof (text)), "192.168.1.1");

    b.u16 (8, 2);
    EXPECT_EQ (conmon_audinate_interface_status_num_interfaces (&b.body, b.size), 1) << "the second record is missing";
    EXPECT_EQ (conmon_audinate_interface_status_interface_at_index (&b.body, b.size, 1), nullptr);
}

TEST (ConmonAudinate, VersionsAndManufacturerVersions)
{
    AudinateBody v (0x0700, 0x0060, 64);
    v.u32 (8, 0x04020011).u32 (12, 0x03010002).u32 (28, 0x55).u32 (40, 7).u32 (44, 8);
    conmon_audinate_version version {};
    std::uint32_t build = 1;
    EXPECT_EQ (conmon_audinate_versions_status_get_dante_software_version_build (&v.body, v.size, &version, &build), AUD_SUCCESS);
    EXPECT_EQ (version.major, 4);
    EXPECT_EQ (version.minor, 2);
    EXPECT_EQ (version.bugfix, 0x11);
    EXPECT_EQ (build, 0u) << "no build below 0x0701";
    EXPECT_EQ (conmon_audinate_versions_status_get_capability_flags (&v.body, v.size), 0x55u);
    EXPECT_EQ (conmon_audinate_versions_status_get_dante_model_name (&v.body, v.size), nullptr);

    AudinateBody n (0x070C, 0x0060, 80);
    n.u32 (12, 0x03010002).u32 (44, 8).text (64, "Brooklyn II");
    EXPECT_EQ (conmon_audinate_versions_status_get_dante_firmware_version_build (&n.body, n.size, &version, &build), AUD_SUCCESS);
    EXPECT_EQ (version.major, 3);
    EXPECT_EQ (build, 8u);
    EXPECT_STREQ (conmon_audinate_versions_status_get_dante_model_name (&n.body, n.size), "Brooklyn II");
    n.size = 70;
    EXPECT_EQ (conmon_audinate_versions_status_get_dante_model_name (&n.body, n.size), nullptr) << "unterminated in the body";
    EXPECT_EQ (conmon_audinate_versions_status_get_dante_software_version_build (&n.body, 10, &version, &build), AUD_ERR_INVALIDDATA);

    AudinateBody m (0x0704, 0x00C0, 312);
    m.text (8, "Kavrel").text (16, "PX-8").text (52, "Kavrel Audio").text (180, "PX-8 Amplifier").u32 (308, 0x0102);
    EXPECT_EQ (std::memcmp (conmon_audinate_manf_versions_status_get_manufacturer (&m.body, m.size)->data, "Kavrel", 6), 0);
    EXPECT_EQ (std::memcmp (conmon_audinate_manf_versions_status_get_model_id (&m.body, m.size)->data, "PX-8", 4), 0);
    EXPECT_STREQ (conmon_audinate_manf_versions_status_get_manufacturer_name (&m.body, m.size), "Kavrel Audio");
    EXPECT_STREQ (conmon_audinate_manf_versions_status_get_model_name (&m.body, m.size), "PX-8 Amplifier");
    EXPECT_EQ (conmon_audinate_manf_versions_status_get_model_version (&m.body, m.size), 0x0102u);
    m.u16 (0, 0x0700);
    EXPECT_EQ (conmon_audinate_manf_versions_status_get_model_name (&m.body, m.size), nullptr);
    EXPECT_EQ (conmon_audinate_manf_versions_status_get_model_version (&m.body, m.size), 0u);
    EXPECT_EQ (conmon_audinate_manf_versions_status_get_model_id (&m.body, 20), nullptr);
}

TEST (ConmonAudinate, SampleRateAndEncodingLists)
{
    AudinateBody r (0x0300, 0x0080, 28);
    r.u16 (8, 16).u16 (10, 3).u32 (12, 48000).u32 (16, 44100).u32 (20, 48000).u32 (24, 96000);
    EXPECT_EQ (conmon_audinate_srate_get_current (&r.body, r.size), 48000u);
    ASSERT_EQ (conmon_audinate_srate_get_available_count (&r.body, r.size), 3);
    EXPECT_EQ (conmon_audinate_srate_get_available (&r.body, r.size, 2), 96000u);
    EXPECT_EQ (conmon_audinate_srate_get_available (&r.body, r.size, 3), 0u) << "beyond the count";

    r.u16 (10, 9);
    EXPECT_EQ (conmon_audinate_srate_get_available_count (&r.body, r.size), 3) << "held to the entries present";
    r.u16 (8, 14);
    EXPECT_EQ (conmon_audinate_srate_get_available_count (&r.body, r.size), 0) << "a misaligned list";
    r.u16 (8, 0);
    EXPECT_EQ (conmon_audinate_srate_get_available_count (&r.body, r.size), 0);

    AudinateBody e (0x0300, 0x0082, 24);
    e.u16 (8, 16).u16 (10, 2).u32 (12, 0x00010018).u32 (16, 0x00020010).u32 (20, 24);
    EXPECT_EQ (conmon_audinate_enc_get_current (&e.body, e.size), 0x18) << "truncated to 16 bits";
    EXPECT_EQ (conmon_audinate_enc_get_available_count (&e.body, e.size), 2);
    EXPECT_EQ (conmon_audinate_enc_get_available (&e.body, e.size, 0), 0x10);
}

TEST (ConmonAudinate, MalformedStatusBodiesReadNothingOutside)
{
    // Each body is copied into an allocation of exactly its size, so any read
    // past it trips the address sanitiser.
    struct Case { const char* what; std::string hex; };
    const Case cases[] = {
        { "empty", "" },
        { "header only", "07 26 00 20" },
        { "clocking without ports", "07 26 00 20 00 00 00 00 00 00 00 03 00 00 01" },
        { "clocking v0100 count beyond the body", "01 00 00 20 00000000 0000 0000 00000000 00000000 FFFF 0000 00010002" },
        { "clocking v0400 extension at the end", "04 00 00 20" + std::string (80, '0') + "00 01 00 30 0000" },
        { "ifstats new layout, block beyond the end", "02 01 00 40 00000000 0001 FFFF" },
        { "ifstats new layout, record offset beyond the end", "02 01 00 40 00000000 0001 000E 0001 FFF0" },
        { "ifstats old layout, one short record", "02 00 00 40 00000000 0001 0000 00000001" },
        { "interfaces, count without records", "07 26 00 11 00000000 00FF 0000" },
        { "srate list beyond the end", "07 26 00 80 00000000 0010 7FFF 0000BB80 0000AC44" },
        { "versions cut inside the version", "07 26 00 60 00000000 0401" },
        { "model name without terminator", "07 0C 00 60" + std::string (120, '0') + "41 42 43" },
        { "manufacturer names unterminated", "07 04 00 C0" + std::string (96, '0') + "41414141" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto bytes = kitBytes (c.hex);
        const auto size = (std::uint16_t) bytes.size();
        std::unique_ptr<std::uint8_t[]> exact (new std::uint8_t[size > 0 ? size : 1]);
        if (size > 0)
            std::memcpy (exact.get(), bytes.data(), size);
        const auto* body = reinterpret_cast<const conmon_message_body_t*> (exact.get());

        conmon_audinate_version version;
        std::uint32_t build;
        conmon_audinate_message_get_type (body, size);
        conmon_audinate_clocking_status_get_servo_state (body, size);
        conmon_audinate_clocking_status_is_clock_preferred (body, size);
        conmon_audinate_clocking_status_get_drift (body, size);
        conmon_audinate_clocking_status_get_max_drift (body, size);
        conmon_audinate_clocking_status_get_capabilities (body, size);

        for (std::uint16_t i = 0; i < conmon_audinate_clocking_status_num_ports (body, size); ++i)
            conmon_audinate_port_status_get_port_state (conmon_audinate_clocking_status_port_at_index (body, size, i));

        EXPECT_EQ (conmon_audinate_clocking_status_port_at_index (body, size, conmon_audinate_clocking_status_num_ports (body, size)), nullptr);

        for (std::uint16_t i = 0; i < 3; ++i)
            for (std::uint16_t p = 0; p < 2; ++p)
                if (const auto* r = conmon_audinate_ifstats_status_interface_port_at_index (body, size, i, p))
                    conmon_audinate_ifstats_get_flags (r);

        for (std::uint16_t i = 0; i < conmon_audinate_interface_status_num_interfaces (body, size); ++i)
            conmon_audinate_interface_get_gateway (conmon_audinate_interface_status_interface_at_index (body, size, i));

        for (std::uint16_t i = 0; i < conmon_audinate_srate_get_available_count (body, size); ++i)
            conmon_audinate_srate_get_available (body, size, i);

        conmon_audinate_versions_status_get_dante_software_version_build (body, size, &version, &build);
        conmon_audinate_versions_status_get_dante_firmware_version_build (body, size, &version, &build);
        conmon_audinate_versions_status_get_capability_flags (body, size);
        EXPECT_EQ (conmon_audinate_versions_status_get_dante_model_name (body, size), nullptr);
        conmon_audinate_manf_versions_status_get_manufacturer (body, size);
        EXPECT_EQ (conmon_audinate_manf_versions_status_get_manufacturer_name (body, size), nullptr);
        EXPECT_EQ (conmon_audinate_manf_versions_status_get_model_name (body, size), nullptr);
        conmon_audinate_manf_versions_status_get_model_version (body, size);
    }

    EXPECT_EQ (conmon_audinate_message_get_version (blank(), 0), 0);
}
