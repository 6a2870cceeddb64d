#include "../../DanteKitTestSupport.h"

#include <dante/kit/common/dante_common.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
    dante_id64 id64 (const std::string& hex)
    {
        dante_id64 id {};
        const KitBytes bytes = kitBytes (hex);
        std::memcpy (id.data, bytes.data(), std::min<size_t> (8, bytes.size()));
        return id;
    }
}

TEST (DanteCommon, Eui48FromEui64)
{
    std::uint8_t eui48[6] = {};
    const KitBytes fromMac = kitBytes ("00 1D C1 FF FE 12 34 56");
    EXPECT_TRUE (dt_eui48_from_eui64 (eui48, fromMac.data()));
    EXPECT_EQ (kitHex (eui48, 6), "00 1D C1 12 34 56");

    const KitBytes other = kitBytes ("00 1D C1 00 00 12 34 56");
    EXPECT_FALSE (dt_eui48_from_eui64 (eui48, other.data()));
    EXPECT_EQ (kitHex (eui48, 6), "00 1D C1 12 34 56");
}

TEST (DanteCommon, Id64DnssdTextForms)
{
    const struct { const char* bytes; const char* text; } cases[] =
    {
        { "61 62 63 00 00 00 00 00", "abc" },
        { "5F 61 00 00 00 00 00 00", "_5f61" },
        { "01 00 00 00 00 00 00 02", "_0100000000000002" },
        { "00 00 00 00 00 00 00 00", "_00" },
        { "41 2D 5F 7A 30 39 00 00", "A-_z09" },
        { "41 20 42 00 00 00 00 00", "_412042" },
        { "FF FF FF FF FF FF FF FF", "_ffffffffffffffff" }
    };

    for (const auto& c : cases)
    {
        char text[18];
        const dante_id64 id = id64 (c.bytes);
        EXPECT_STREQ (dante_id64_to_dnssd_text (&id, text), c.text) << c.bytes;

        dante_id64 back {};
        EXPECT_TRUE (dante_id64_from_dnssd_text (&back, text)) << c.text;
        EXPECT_EQ (kitHex (back.data, 8), kitHex (id.data, 8)) << c.text;
    }

    char text[18];
    const dante_id64 plain = id64 ("61 62 63");
    EXPECT_STREQ (dante_id64_to_dnssd_text_body (&plain, text, 1), "_616263");
}

TEST (DanteCommon, Id64TextParsing)
{
    const struct { const char* text; bool ok; const char* bytes; } cases[] =
    {
        { "_00",                 true,  "00 00 00 00 00 00 00 00" },
        { "_abc",                false, "" },
        { "_",                   false, "" },
        { "",                    false, "" },
        { "_0g",                 false, "" },
        { "_001122334455667788", false, "" },
        { "_AbCd",               true,  "AB CD 00 00 00 00 00 00" },
        { "abcdefgh",            true,  "61 62 63 64 65 66 67 68" },
        { "abcdefghi",           false, "61 62 63 64 65 66 67 68" }
    };

    for (const auto& c : cases)
    {
        dante_id64 id {};
        EXPECT_EQ (dante_id64_from_dnssd_text (&id, c.text), c.ok) << c.text;

        if (c.bytes[0] != '\0')
        {
            EXPECT_EQ (kitHex (id.data, 8), c.bytes) << c.text;
        }
    }

    EXPECT_FALSE (dante_id64_from_dnssd_text (nullptr, "abc"));

    const struct { const char* text; aud_error_t result; } hex[] =
    {
        { "001dc1fffe123456",     AUD_SUCCESS },
        { "0x001DC1FFFE123456",   AUD_SUCCESS },
        { "  0X001dc1fffe123456", AUD_SUCCESS },
        { "001dc1ff",             AUD_ERR_INVALIDDATA },
        { "zz",                   AUD_ERR_INVALIDDATA }
    };

    for (const auto& c : hex)
    {
        dante_id64 id {};
        EXPECT_EQ (dante_id64_from_hex_string (&id, c.text), c.result) << c.text;

        if (c.result == AUD_SUCCESS)
        {
            EXPECT_EQ (kitHex (id.data, 8), "00 1D C1 FF FE 12 34 56") << c.text;
        }
    }

    EXPECT_EQ (dante_id64_from_hex_string (nullptr, "00"), AUD_ERR_INVALIDPARAMETER);

    dante_instance_id instance { id64 ("00 1D C1 FF FE 12 34 56"), 4321 };
    char text[23];
    EXPECT_STREQ (dante_instance_id_to_string (&instance, text), "001dc1fffe123456:4321");
}

TEST (DanteCommon, DeviceNameRules)
{
    const struct { std::string name; bool valid; } cases[] =
    {
        { "A",                      true },
        { "A1-b",                   true },
        { std::string (31, 'x'),    true },
        { "",                       false },
        { "-ab",                    false },
        { "ab-",                    false },
        { std::string (32, 'x'),    false },
        { "a_b",                    false },
        { "a b",                    false },
        { "caf\xc3\xa9",            false }
    };

    for (const auto& c : cases)
        EXPECT_EQ (dante_name_is_valid_device_name (c.name.c_str()), c.valid) << c.name;

    EXPECT_FALSE (dante_name_is_valid_device_name (nullptr));

    EXPECT_TRUE (dante_name_equals ("Stage-Box", "stage-BOX"));
    EXPECT_FALSE (dante_name_equals ("Stage-Box", "Stage-Box2"));
    EXPECT_TRUE (dante_name_equals (nullptr, nullptr));
    EXPECT_FALSE (dante_name_equals ("a", nullptr));
}

TEST (DanteCommon, NameCopies)
{
    const struct { std::string src; aud_error_t result; std::string copied; } cases[] =
    {
        { std::string (31, 'n'),   AUD_SUCCESS,          std::string (31, 'n') },
        { std::string (40, 'n'),   AUD_ERR_TRUNCATED,    std::string (31, 'n') },
        { "left.right",            AUD_ERR_INVALIDDATA,  "" },
        { "a=b",                   AUD_ERR_INVALIDDATA,  "" },
        { "ch@dev",                AUD_ERR_INVALIDDATA,  "" },
        { std::string (31, 'n') + ".", AUD_ERR_TRUNCATED, std::string (31, 'n') },
        { "",                      AUD_SUCCESS,          "" }
    };

    for (const auto& c : cases)
    {
        dante_name_t field;
        std::memset (field, 'z', sizeof (field));
        EXPECT_EQ (dante_name_copy (field, c.src.c_str()), c.result) << c.src;
        EXPECT_EQ (std::string (field), c.copied) << c.src;
    }

    dante_name_t field = "old";
    EXPECT_EQ (dante_name_copy (field, nullptr), AUD_SUCCESS);
    EXPECT_STREQ (field, "");
    EXPECT_EQ (dante_name_copy (nullptr, "x"), AUD_ERR_INVALIDPARAMETER);

    dante_advertised_name_t advertised;
    EXPECT_EQ (dante_advertised_name_copy (advertised, std::string (45, 'a').c_str()), AUD_ERR_TRUNCATED);
    EXPECT_EQ (std::string (advertised), std::string (39, 'a'));
    EXPECT_EQ (dante_advertised_name_copy (advertised, "dot.ok"), AUD_SUCCESS);
    EXPECT_STREQ (advertised, "dot.ok");

    const struct { std::string src; std::uint32_t options; aud_error_t result; std::string copied; } optionCases[] =
    {
        { "plain",                 0,                        AUD_SUCCESS,         "plain" },
        { "a.b",                   0,                        AUD_ERR_INVALIDDATA, "keep" },
        { "a.b",                   2,                        AUD_ERR_INVALIDDATA, "" },
        { "a.b",                   1,                        AUD_SUCCESS,         "a.b" },
        { std::string (32, 'q'),   0,                        AUD_ERR_TRUNCATED,   "keep" },
        { std::string (32, 'q'),   2,                        AUD_ERR_TRUNCATED,   "" },
        { std::string (32, 'q'),   4,                        AUD_ERR_TRUNCATED,   std::string (31, 'q') },
        { std::string (39, 'q'),   8,                        AUD_SUCCESS,         std::string (39, 'q') },
        { std::string (45, 'q'),   8 | 4,                    AUD_ERR_TRUNCATED,   std::string (39, 'q') }
    };

    for (const auto& c : optionCases)
    {
        char dst[40] = "keep";
        EXPECT_EQ (dante_name_copy_with_options (dst, c.src.c_str(), c.options), c.result) << c.src << " " << c.options;
        EXPECT_EQ (std::string (dst), c.copied) << c.src << " " << c.options;
    }
}

TEST (DanteCommon, Formats)
{
    dante_formats f {};
    EXPECT_EQ (dante_formats_add_encoding (&f, 16), AUD_SUCCESS);
    EXPECT_EQ (dante_formats_add_encoding (&f, 24), AUD_SUCCESS);
    EXPECT_EQ (dante_formats_add_encoding (&f, 32), AUD_SUCCESS);
    EXPECT_EQ (f.native_encoding, 16);
    EXPECT_EQ (f.native_pcm, 16);
    EXPECT_EQ (f.pcm_map, 0x0E);
    EXPECT_EQ (f.num_encodings, 0);

    EXPECT_EQ (dante_formats_add_encoding (&f, 0x100), AUD_SUCCESS);
    EXPECT_EQ (dante_formats_add_encoding (&f, 0x80), AUD_SUCCESS);
    ASSERT_EQ (f.num_encodings, 2);
    EXPECT_EQ (f.encodings[0], 0x80);
    EXPECT_EQ (f.encodings[1], 0x100);

    dante_legacy_encodings legacy {};
    dante_formats_get_legacy_encodings (&f, &legacy);
    ASSERT_EQ (legacy.num_encodings, 3);
    EXPECT_EQ (legacy.encodings[0], 24);
    EXPECT_EQ (legacy.encodings[1], 0x80);

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (dante_formats_add_encoding (&f, (std::uint16_t) (0x200 + i)), AUD_SUCCESS);

    const dante_formats full = f;
    EXPECT_EQ (dante_formats_add_encoding (&f, 0x90), AUD_ERR_TRUNCATED);
    EXPECT_TRUE (dante_formats_equals (&f, &full));

    dante_formats_get_legacy_encodings (&f, &legacy);
    EXPECT_EQ (legacy.num_encodings, 8);

    dante_formats other = f;
    other.samplerate = 48000;
    EXPECT_FALSE (dante_formats_equals (&f, &other));
    EXPECT_FALSE (dante_formats_equals (&f, nullptr));
    EXPECT_EQ (dante_formats_get_samplerate (&other), 48000u);
}

TEST (DanteCommon, CapabilityMasks)
{
    dante_capability_mask full {};
    dante_capability_mask_init (&full);
    EXPECT_EQ (full.length, 4);
    EXPECT_EQ (kitHex (full.mask, 4), "FF FF FF 07");
    EXPECT_EQ (kitHex (full.values, 4), "00 00 00 00");

    dante_capability_mask a { 4, { 0xFF, 0x0F, 0x00, 0xFF }, { 0x81, 0x03, 0xFF, 0x00 } };
    dante_capability_mask b { 2, { 0x81, 0x03 }, { 0xFF, 0xFF } };
    EXPECT_TRUE (dante_capability_mask_equals (&a, &b)) << "no effective bits in bytes 3 and 4";
    a.values[3] = 0x01;
    EXPECT_FALSE (dante_capability_mask_equals (&a, &b));

    dante_capability_mask shortDst { 2, {}, {} };
    EXPECT_EQ (dante_capability_mask_copy (&shortDst, &a), AUD_SUCCESS);
    EXPECT_EQ (kitHex (shortDst.mask, 2), "FF 0F");

    dante_capability_mask longDst { 4, { 1, 1, 1, 1 }, { 1, 1, 1, 1 } };
    EXPECT_EQ (dante_capability_mask_copy (&longDst, &b), AUD_ERR_TRUNCATED);
    EXPECT_EQ (kitHex (longDst.mask, 4), "81 03 00 00");
    EXPECT_EQ (longDst.length, 4);

    dante_capability_mask x { 4, { 0xFF, 0xFF, 0xFF, 0xFF }, { 0x0F, 0x00, 0x10, 0x00 } };
    dante_capability_mask y { 4, { 0xF0, 0xFF, 0xFF, 0xFF }, { 0xFF, 0x00, 0x10, 0x00 } };
    dante_capability_mask two { 2, {}, {} };
    EXPECT_EQ (dante_capability_mask_logical_and (&two, &x, &y), AUD_ERR_TRUNCATED) << "byte 3 is shared and lost";
    EXPECT_EQ (kitHex (two.mask, 2), "F0 FF");
    EXPECT_EQ (kitHex (two.values, 2), "0F 00");

    dante_capability_mask four { 4, { 9, 9, 9, 9 }, { 9, 9, 9, 9 } };
    EXPECT_EQ (dante_capability_mask_logical_and (&four, &x, &b), AUD_SUCCESS);
    EXPECT_EQ (kitHex (four.mask, 4), "81 03 00 00");
    EXPECT_EQ (kitHex (four.values, 4), "0F 00 00 00");

    // Lengths beyond the record's four bytes are held to four.
    dante_capability_mask wild { 300, { 1, 2, 3, 4 }, { 1, 2, 3, 4 } };
    EXPECT_EQ (dante_capability_mask_copy (&full, &wild), AUD_SUCCESS);
    EXPECT_TRUE (dante_capability_mask_equals (&wild, &full));

    dante_domain_uuid low = DANTE_DOMAIN_UUID_NONE, high = DANTE_DOMAIN_UUID_ADHOC;
    EXPECT_LT (dante_domain_uuid_cmp (low, high), 0);
    EXPECT_GT (dante_domain_uuid_cmp (high, low), 0);
    EXPECT_EQ (dante_domain_uuid_cmp (high, high), 0);
}
