/*
 * Feeds TXT records, made of entries that each carry a length byte in front, to the cursor, to the
 * lookup functions and to the readers for the different record kinds. Most records are built from
 * lists of strings by a shared helper; a few are written or extended by hand to get a broken
 * length. The arcp and cmcp readers skip a bad entry and show through flags which keys were
 * accepted. The via, channel and mode readers instead report what is missing or malformed through
 * their return value.
 */
#include "../../DanteTxtRecord.h"

#include <dante/kit/dnssd/dante_txt.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
    std::string versionText (const dante_version& v)
    {
        return std::to_string (v.major) + "." + std::to_string (v.minor) + "." + std::to_string (v.bugfix);
    }

    // The longest text checked here is an underscore and 16 hex digits, 18 bytes with the
    // terminator, which fits in 20. The result is copied into the returned string before the
    // buffer goes out of scope.
    std::string id64Text (const dante_id64& id)
    {
        char text[20];
        return dante_id64_to_dnssd_text (&id, text);
    }
}

//==============================================================================
TEST (DanteTxtCursor, WalksEntriesAndStopsAtTruncatedOne)
{
    // "a=1", "flag", then an entry claiming 9 bytes with only 2 left.
    const std::uint8_t txt[] = { 3, 'a', '=', '1', 4, 'f', 'l', 'a', 'g', 9, 'x', 'y' };
    dt_dnssd_txt_cursor cursor;
    dt_dnssd_txt_cursor_init (&cursor, txt, sizeof (txt));
    dt_dnssd_txt_nvpair pair;
    // Starts at a value that no entry here has as its length, so the 1 expected below must have
    // been stored by the call.
    std::uint64_t length = 99;

    // The result is the length of the entry without its length byte. The name and value are split
    // at the equals sign, so the text holds only the name.
    ASSERT_EQ (dt_dnssd_txt_nvpair_unpack_next (&cursor, &pair), 3);
    EXPECT_STREQ (pair.text, "a");
    EXPECT_STREQ (dt_dnssd_txt_nvpair_value (&pair, &length), "1");
    EXPECT_EQ (length, 1u);

    ASSERT_EQ (dt_dnssd_txt_nvpair_unpack_next (&cursor, &pair), 4);
    EXPECT_STREQ (pair.text, "flag");
    // An entry without an equals sign has a null value, which keeps it apart from one whose value
    // is empty.
    EXPECT_EQ (dt_dnssd_txt_nvpair_value (&pair, nullptr), nullptr);

    // The first two entries used 4 and 5 of the 12 bytes, leaving the length byte 9 and two
    // characters. A negative result marks the broken entry, whereas 0 below means nothing to
    // unpack.
    EXPECT_EQ (dt_dnssd_txt_nvpair_unpack_next (&cursor, &pair), -3);
    EXPECT_EQ (cursor.remaining, 3u) << "a refused entry consumes nothing";

    const std::uint8_t empty[] = { 0 };
    dt_dnssd_txt_cursor_init (&cursor, empty, sizeof (empty));
    // A single zero byte is an entry of length 0, and it gives the same result as a record with no
    // bytes at all.
    EXPECT_EQ (dt_dnssd_txt_nvpair_unpack_next (&cursor, &pair), 0);
    dt_dnssd_txt_cursor_init (&cursor, empty, 0);
    EXPECT_EQ (dt_dnssd_txt_nvpair_unpack_next (&cursor, &pair), 0);
}

TEST (DanteTxtCursor, LookupsAreExactAndTakeTheLaterEntry)
{
    // The two spellings of one key show that case matters, and the repeated key shows that the
    // last match wins.
    const auto txt = danteTxtRecord ({ "MF=big", "mf=one", "mf=two", "default", "rate=" });
    std::uint8_t length = 0;

    const auto* value = dt_dnssd_txt_get_value (txt.data(), txt.size(), "mf", &length);
    ASSERT_NE (value, nullptr);
    // The value comes with a length, so the string is built from both instead of relying on a
    // terminator.
    EXPECT_EQ (std::string ((const char*) value, length), "two");
    // "m" is only the beginning of a key in the record and must not match it.
    EXPECT_EQ (dt_dnssd_txt_get_value (txt.data(), txt.size(), "m", nullptr), nullptr);
    // A key without a value gives null here just as a missing key does; only the contains call
    // below tells the two apart.
    EXPECT_EQ (dt_dnssd_txt_get_value (txt.data(), txt.size(), "default", nullptr), nullptr);
    EXPECT_TRUE (dt_dnssd_txt_contains_key (txt.data(), txt.size(), "default"));
    EXPECT_FALSE (dt_dnssd_txt_contains_key (txt.data(), txt.size(), "Default"));
    // An equals sign with nothing after it gives a valid pointer and length 0.
    ASSERT_NE (dt_dnssd_txt_get_value (txt.data(), txt.size(), "rate", &length), nullptr);
    EXPECT_EQ (length, 0);
}

//==============================================================================
TEST (DanteTxtArcp, ReadsEachKeyWithItsFlag)
{
    // The first word of the expected text names the field to look at, and the rest is its content
    // after the read.
    struct Case { const char* entry; std::uint8_t flag; const char* expect; };
    // Version parts that are too large wrap to the width of their field: 300 - 256 = 44 and 70000
    // - 65536 = 4464. An empty or absent version value sets the flag with 0.0.0, but text that is
    // not a number does not. An id value that starts with an underscore is read as pairs of hex
    // digits, so a single digit is refused and the id stays zero, which prints as _00.
    const Case cases[] =
    {
        { "arcp_vers=4.1",          DANTE_TXT_ARCP_VERS,         "arcp_vers 4.1.0" },
        { "arcp_vers=2.7.41",       DANTE_TXT_ARCP_VERS,         "arcp_vers 2.7.41" },
        { "arcp_vers=x",            0,                            "arcp_vers 0.0.0" },
        { "arcp_vers=",             DANTE_TXT_ARCP_VERS,         "arcp_vers 0.0.0" },
        { "arcp_vers",              DANTE_TXT_ARCP_VERS,         "arcp_vers 0.0.0" },
        { "arcp_vers=300.2.70000",  DANTE_TXT_ARCP_VERS,         "arcp_vers 44.2.4464" },
        { "arcp_min=1.2.3",         DANTE_TXT_ARCP_MIN,          "arcp_min 1.2.3" },
        { "router_vers=4.0.2",      DANTE_TXT_ARCP_ROUTER_VERS,  "router_vers 4.0.2" },
        { "router_info=Kavrel DSP", DANTE_TXT_ARCP_ROUTER_INFO,  "router_info Kavrel DSP" },
        { "mf=Kavrel",              DANTE_TXT_ARCP_MF,           "mf Kavrel" },
        { "mf=_4b41565245",         DANTE_TXT_ARCP_MF,           "mf KAVRE" },
        { "mf=_4",                  0,                            "mf _00" },
        { "MF=Kavrel",              0,                            "mf _00" },
        { "model=_0000000100020003", DANTE_TXT_ARCP_MODEL,       "model _0000000100020003" },
        { "router_debug=on",        DANTE_TXT_ARCP_ROUTER_DEBUG, "router_debug on" },
        { "other=1",                0,                            "mf _00" },
    };

    for (const auto& c : cases)
    {
        const auto txt = danteTxtRecord ({ c.entry });
        dante_txt_arcp arcp;
        // Fills the record with a non-zero pattern, so the zero fields and exact flags expected
        // below show that the reader clears it first.
        std::memset (&arcp, 0x5A, sizeof (arcp));
        ASSERT_EQ (dante_txt_arcp_read (&arcp, txt.data(), txt.size()), AUD_SUCCESS);

        // Splits at the first space only, since a value such as the router info may contain spaces
        // itself. Every row needs that space, or the end pointer would be null.
        const std::string field (c.expect, std::strchr (c.expect, ' '));
        std::string got;

        if (field == "arcp_vers")          got = versionText (arcp.arcp_vers);
        else if (field == "arcp_min")      got = versionText (arcp.arcp_min);
        else if (field == "router_vers")   got = versionText (arcp.router_vers);
        else if (field == "router_info")   got = arcp.router_info;
        else if (field == "mf")            got = id64Text (arcp.mf);
        else if (field == "model")         got = id64Text (arcp.model);
        else if (field == "router_debug")  got = arcp.router_debug;

        EXPECT_EQ (field + " " + got, c.expect) << c.entry;
        // Compares the whole flag byte, so a flag set for some other key would also fail.
        EXPECT_EQ (arcp.flags, c.flag) << c.entry;
    }

    dante_txt_arcp arcp {};
    // The record pointer must not be null even when the length is 0.
    EXPECT_EQ (dante_txt_arcp_read (nullptr, "", 0), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (dante_txt_arcp_read (&arcp, nullptr, 0), AUD_ERR_INVALIDPARAMETER);
}

TEST (DanteTxtArcp, TruncatedRecordKeepsWhatCameBefore)
{
    auto txt = danteTxtRecord ({ "arcp_vers=2.7.41", "router_info=ok" });
    // Adds a length byte of 40 with a single character behind it. The reader stops there but still
    // returns success, so callers have to look at the flags to learn what was read.
    txt.push_back (40);
    txt.push_back ('m');
    dante_txt_arcp arcp;
    ASSERT_EQ (dante_txt_arcp_read (&arcp, txt.data(), txt.size()), AUD_SUCCESS);
    EXPECT_EQ (arcp.flags, DANTE_TXT_ARCP_VERS | DANTE_TXT_ARCP_ROUTER_INFO);
    EXPECT_STREQ (arcp.router_info, "ok");
}

TEST (DanteTxtCmcp, ReadsEachKeyWithItsFlag)
{
    // The flags take two bytes, and the middle member says in which of them the flag is expected.
    struct Case { const char* entry; int byte; std::uint8_t flag; };
    // A refused value leaves its flag clear: an id that is too short, a process of 70000 that
    // exceeds 16 bits, an address part above 255, or a channels value of nine hex digits that
    // exceeds 32 bits. An empty process is refused, while process 0 counts as present.
    const Case cases[] =
    {
        { "cmcp_vers=1.2.0", 0, DANTE_TXT_CMCP_VERS },
        { "cmcp_min=1.0.0", 0, DANTE_TXT_CMCP_MIN },
        { "id=001dc1fffe123456", 0, DANTE_TXT_CMCP_ID },
        { "id=001dc1", 0, 0 },
        { "process=0", 0, DANTE_TXT_CMCP_PROCESS },
        { "process=70000", 0, 0 },
        { "process=", 0, 0 },
        { "vid=Kavrel", 0, DANTE_TXT_CMCP_VID },
        { "vba=10.0.0.5", 0, DANTE_TXT_CMCP_VBA },
        { "vba=192.168.1.300", 0, 0 },
        { "vba", 0, 0 },
        { "mf=Kavrel", 0, DANTE_TXT_CMCP_MF },
        { "model=KVD8", 0, DANTE_TXT_CMCP_MODEL },
        { "server_vers=4.2.1", 1, DANTE_TXT_CMCP_SERVER_VERS },
        { "channels=40", 1, DANTE_TXT_CMCP_CHANNELS },
        { "channels=1ffffffff", 1, 0 },
    };

    for (const auto& c : cases)
    {
        const auto txt = danteTxtRecord ({ c.entry });
        dante_txt_cmcp cmcp;
        ASSERT_EQ (dante_txt_cmcp_read (&cmcp, txt.data(), txt.size()), AUD_SUCCESS);
        EXPECT_EQ (cmcp.flags[c.byte], c.flag) << c.entry;
        // With only two flag bytes, 1 minus the index is the other one, which has to stay empty.
        EXPECT_EQ (cmcp.flags[1 - c.byte], 0) << c.entry;
    }

    // Several keys in one record, with an address repeated at the end whose last part is out of
    // range.
    const auto txt = danteTxtRecord ({ "id=001dc1fffe123456", "process=2", "vba=10.0.0.5", "channels=40",
                                       "vba=192.168.1.300" });
    dante_txt_cmcp cmcp;
    ASSERT_EQ (dante_txt_cmcp_read (&cmcp, txt.data(), txt.size()), AUD_SUCCESS);
    const std::uint8_t id[8] = { 0x00, 0x1d, 0xc1, 0xff, 0xfe, 0x12, 0x34, 0x56 };
    EXPECT_EQ (std::memcmp (cmcp.device_id.data, id, 8), 0);
    EXPECT_EQ (cmcp.process_id, 2);
    // 40 in base 16 is 4 * 16 = 64.
    EXPECT_EQ (cmcp.channels, 64u) << "channels is hexadecimal";
    const std::uint8_t vba[4] = { 10, 0, 0, 5 };
    EXPECT_EQ (std::memcmp (cmcp.vba, vba, 4), 0) << "a refused later entry leaves the field";
}

//==============================================================================
TEST (DanteTxtVia, RequiredKeysInOrder)
{
    struct Case { std::vector<std::string> entries; aud_error_t result; };
    // The id needs exactly 16 hex digits: 15, 17 or a stray letter fail. All four keys are
    // required, and each version must begin with a number, so an empty one is an error here
    // although the arcp reader accepts it.
    const Case cases[] =
    {
        { { "id=001dc1fffe123456", "process=3", "vers_min=1.0", "vers_curr=1" }, AUD_SUCCESS },
        { { "id=001dc1fffe12345", "process=3", "vers_min=1.0", "vers_curr=1" }, AUD_ERR_INVALIDDATA },
        { { "id=001dc1fffe1234567", "process=3", "vers_min=1.0", "vers_curr=1" }, AUD_ERR_INVALIDDATA },
        { { "id=001dc1fffe12345x", "process=3", "vers_min=1.0", "vers_curr=1" }, AUD_ERR_INVALIDDATA },
        { { "id=001dc1fffe123456", "vers_min=1.0", "vers_curr=1" }, AUD_ERR_INVALIDDATA },
        { { "id=001dc1fffe123456", "process=3", "vers_curr=1" }, AUD_ERR_INVALIDDATA },
        { { "id=001dc1fffe123456", "process=3", "vers_min=v1", "vers_curr=1" }, AUD_ERR_INVALIDDATA },
        { { "id=001dc1fffe123456", "process=3", "vers_min=1.0", "vers_curr=" }, AUD_ERR_INVALIDDATA },
    };

    for (const auto& c : cases)
    {
        const auto txt = danteTxtRecord (c.entries);
        dante_instance_id id {};
        dante_version minimum {}, current {};
        EXPECT_EQ (parse_via_txt_record (nullptr, "via-1", txt.data(), (std::uint16_t) txt.size(), &id, &minimum, &current),
                   c.result) << *c.entries.begin();

        // The outputs are looked at only after success; the rows expected to fail check nothing
        // but the result.
        if (c.result == AUD_SUCCESS)
        {
            // Missing version parts count as 0, so "1" and "1.0" both become 1.0.0.
            EXPECT_EQ (versionText (current), "1.0.0");
            EXPECT_EQ (versionText (minimum), "1.0.0");
            EXPECT_EQ (id.process_id, 3);
            // The last byte comes from the last two digits, 56, which shows that all 16 were
            // converted in order.
            EXPECT_EQ (id.device_id.data[7], 0x56);
        }
    }
}

//==============================================================================
TEST (DanteTxtChannel, RequiredKeysAndEncodings)
{
    struct Case { std::vector<std::string> entries; std::uint32_t result; };
    // Id, rate and encodings are each required, and each has its own result code. An id of 70000
    // exceeds 16 bits and counts as no id, and one bad item spoils the whole encoding list. Up to
    // 8 encodings are accepted; the last row has 9.
    const Case cases[] =
    {
        { { "id=1", "rate=48000", "enc=24 32", "default" }, DANTE_TXT_CHANNEL_OK },
        { { "rate=48000", "enc=24" }, DANTE_TXT_CHANNEL_NO_ID },
        { { "id=", "rate=48000", "enc=24" }, DANTE_TXT_CHANNEL_NO_ID },
        { { "id=70000", "rate=48000", "enc=24" }, DANTE_TXT_CHANNEL_NO_ID },
        { { "id=1", "enc=24" }, DANTE_TXT_CHANNEL_NO_RATE },
        { { "id=1", "rate=48000" }, DANTE_TXT_CHANNEL_NO_ENC },
        { { "id=1", "rate=48000", "enc=" }, DANTE_TXT_CHANNEL_NO_ENC },
        { { "id=1", "rate=48000", "enc=24 x" }, DANTE_TXT_CHANNEL_NO_ENC },
        { { "id=1", "rate=48000", "enc=16 24 32 1 2 3 4 5" }, DANTE_TXT_CHANNEL_OK },
        { { "id=1", "rate=48000", "enc=16 24 32 1 2 3 4 5 6" }, DANTE_TXT_CHANNEL_TOO_MANY_ENC },
    };

    for (const auto& c : cases)
    {
        const auto txt = danteTxtRecord (c.entries);
        dante_txt_channel channel;
        EXPECT_EQ (dante_txt_channel_read (&channel, txt.data(), txt.size()), c.result) << *(c.entries.begin() + 0);
    }

    const auto txt = danteTxtRecord ({ "id=17", "rate=96000", "enc=24 32" });
    // Left uninitialised on purpose of the checks below: the default mark has to be written as 0
    // by the reader when the key is absent.
    dante_txt_channel channel;
    ASSERT_EQ (dante_txt_channel_read (&channel, txt.data(), txt.size()), DANTE_TXT_CHANNEL_OK);
    EXPECT_EQ (channel.id, 17);
    EXPECT_EQ (channel.is_default, 0);
    EXPECT_EQ (channel.formats.samplerate, 96000u);
    // The native encoding is the first one in the list.
    EXPECT_EQ (channel.formats.native_encoding, 24);
    // The bit for a PCM width is its number of bytes less one: 24 / 8 - 1 = 2 and 32 / 8 - 1 = 3,
    // which gives 4 + 8 = 12.
    EXPECT_EQ (channel.formats.pcm_map, (1 << 2) | (1 << 3)) << "24 and 32 bit PCM";
}

TEST (DanteTxtMode, ValueIdAndProcessWithProblems)
{
    struct Case { std::vector<std::string> entries; std::uint32_t problems; std::uint16_t value; };
    // A missing value key is no problem and reads as 0. An id with a character that is not a hex
    // digit is reported as short even though it has 16 characters, and an empty process counts as
    // missing. The value is delivered even when a problem is reported.
    const Case cases[] =
    {
        { { "safe=3", "id=001dc1fffe123456", "process=1" }, 0, 3 },
        { { "id=001dc1fffe123456", "process=1" }, 0, 0 },
        { { "safe=3", "process=1" }, DANTE_TXT_MODE_ID_MISSING, 3 },
        { { "safe=3", "id=001dc1fffe12345z", "process=1" }, DANTE_TXT_MODE_ID_SHORT, 3 },
        { { "safe=3", "id=001dc1fffe123456", "process=" }, DANTE_TXT_MODE_PROCESS_MISSING, 3 },
    };

    for (const auto& c : cases)
    {
        const auto txt = danteTxtRecord (c.entries);
        dante_instance_id id;
        // Starts at 99 so that the row without the key shows that the reader stores 0 itself.
        std::uint16_t value = 99;
        EXPECT_EQ (dante_txt_mode_read (txt.data(), txt.size(), "safe", &id, &value), c.problems) << *c.entries.begin();
        EXPECT_EQ (value, c.value);

        // The id is not initialised before the call, so zeros in its first and last byte must come
        // from the reader, also when 15 good digits came before the bad one.
        if ((c.problems & (DANTE_TXT_MODE_ID_MISSING | DANTE_TXT_MODE_ID_SHORT)) != 0)
            EXPECT_EQ (id.device_id.data[0] | id.device_id.data[7], 0) << "the id stays zero";
    }
}

TEST (DanteTxtParsers, NumbersAndAddresses)
{
    std::uint16_t u16 = 7;
    // The parsers return 1 for success and 0 for failure, and a failure leaves the target alone:
    // 70000 exceeds 65535, so the 7 stays.
    EXPECT_EQ (dante_txt_parse_uint16 (&u16, "70000", nullptr, 10), 0);
    EXPECT_EQ (u16, 7);
    EXPECT_EQ (dante_txt_parse_uint16 (&u16, "12abc", nullptr, 10), 1) << "trailing characters are ignored";
    EXPECT_EQ (u16, 12);
    EXPECT_EQ (dante_txt_parse_uint16 (&u16, nullptr, nullptr, 10), 0);

    std::uint8_t address[4] = { 1, 2, 3, 4 };
    // Three parts are not enough, and the first byte is still 1 instead of 10, so the parts read
    // before the failure are not stored.
    EXPECT_EQ (dante_txt_parse_ipv4_addr (&address, "10.1.2"), 0);
    EXPECT_EQ (address[0], 1);
    EXPECT_EQ (dante_txt_parse_ipv4_addr (&address, "10.1.2.3"), 1);
    EXPECT_EQ (address[3], 3);
}
