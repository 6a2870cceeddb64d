#include "../../DanteBrowseRecorder.h"

#include <dante/kit/browse/db_browse_sap.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
    // An authored AES67 announcement: one 8-channel 24-bit stream at 48 kHz,
    // 1 ms packets, PTP-locked to a grandmaster in domain 0.
    const char* const dbSapTestStream =
        "v=0\r\n"
        "o=- 1423986 1423994 IN IP4 192.168.1.41\r\n"
        "s=Stage Left 1-8\r\n"
        "i=Front of house split\r\n"
        "c=IN IP4 239.69.83.171/32\r\n"
        "t=0 0\r\n"
        "a=keywds:Dante\r\n"
        "m=audio 5004 RTP/AVP 97\r\n"
        "i=Channels 1-8\r\n"
        "a=recvonly\r\n"
        "a=rtpmap:97 L24/48000/8\r\n"
        "a=ptime:1\r\n"
        "a=ts-refclk:ptp=IEEE1588-2008:00-1D-C1-FF-FE-12-34-56:0\r\n"
        "a=mediaclk:direct=963214424\r\n";

    /** A SAP packet: flags, authentication words, hash, source, payload type, text. */
    std::vector<std::uint8_t> dbSapTestPacket (std::uint8_t flags, const std::string& sdp, std::uint16_t hash = 0x1234,
                                               std::uint8_t authWords = 0)
    {
        std::vector<std::uint8_t> bytes { flags, authWords, (std::uint8_t) (hash >> 8), (std::uint8_t) hash,
                                          192, 168, 1, 41 };
        bytes.insert (bytes.end(), 4u * authWords, 0xA5);
        const char payload[] = "application/sdp";
        bytes.insert (bytes.end(), payload, payload + sizeof (payload));
        bytes.insert (bytes.end(), sdp.begin(), sdp.end());
        return bytes;
    }

    aud_error_t dbSapTestRead (sdp_parsed_structure& out, std::string text)
    {
        std::memset (&out, 0, sizeof (out));
        return sdp_message_read (&out, text.data(), text.size());
    }

    std::string dbSapTestWith (const char* extraMediaLine)
    {
        return std::string ("v=0\r\no=- 7 1 IN IP4 10.0.0.2\r\ns=x\r\nt=0 0\r\nm=audio 5004 RTP/AVP 96\r\n")
               + extraMediaLine + "\r\n";
    }

    aud_error_t dbSapTestFixedClock (void* context, aud_utime* out)
    {
        *out = *static_cast<aud_utime*> (context);
        return AUD_SUCCESS;
    }
}

//==============================================================================
TEST (DbBrowseSdp, ParsesTheAuthoredAnnouncement)
{
    const auto packet = dbSapTestPacket (0x20, dbSapTestStream);
    sdp_parsed_structure parsed;
    ASSERT_EQ (get_sdp_parsed_structure (packet.data(), packet.size(), &parsed), AUD_SUCCESS);

    const auto& sdp = parsed.sdp;
    EXPECT_EQ (parsed.message_type, 0u);
    EXPECT_EQ (parsed.message_id_hash, 0x3412) << "kept as received";
    EXPECT_EQ (sdp.flags, SDP_FLAG_ORIGIN | SDP_FLAG_CONNECTION | SDP_FLAG_TIMING | SDP_FLAG_MEDIA);
    EXPECT_EQ (sdp.session_id, 1423986u);
    EXPECT_EQ (sdp.session_version, 1423994u);
    EXPECT_EQ (sdp.origin_family, 2u);
    EXPECT_STREQ (sdp.session_name, "Stage Left 1-8");
    EXPECT_STREQ (sdp.session_info, "Front of house split");
    EXPECT_STREQ (sdp.media_title, "Channels 1-8");
    EXPECT_EQ (sdp.connection_ttl, 32);
    EXPECT_EQ (sdp.connection_count, 1);
    EXPECT_EQ (sdp.dante_keyword, 1u);
    EXPECT_EQ (sdp.attribute_flags, SDP_ATTR_RTPMAP | SDP_ATTR_PTIME | SDP_ATTR_REFCLK | SDP_ATTR_MEDIACLK);
    EXPECT_EQ (sdp.sample_rate, 48000u);
    EXPECT_EQ (sdp.encoding_bits, 24);
    EXPECT_EQ (sdp.channel_count, 8);
    EXPECT_EQ (sdp.packet_time, 1000u);
    EXPECT_EQ (sdp.media_port, 5004);
    EXPECT_EQ (sdp.port_count, 1);
    EXPECT_EQ (sdp.payload_type, 97);
    EXPECT_EQ (sdp.direction, SDP_DIRECTION_RECVONLY);
    EXPECT_EQ (sdp.media_clock_offset, 963214424u);
    const std::uint8_t grandmaster[] = { 0x00, 0x1D, 0xC1, 0x12, 0x34, 0x56 };
    EXPECT_EQ (std::memcmp (sdp.grandmaster, grandmaster, 6), 0);
    EXPECT_STREQ (sdp.ptp_domain, "0");

    std::uint8_t address[4];
    std::memcpy (address, &sdp.origin_address, 4);
    EXPECT_EQ (address[0], 192);
    EXPECT_EQ (address[3], 41);
}

TEST (DbBrowseSdp, PacketCheck)
{
    struct Case { std::uint8_t flags; std::uint16_t hash; std::uint8_t auth; aud_error_t expected; };
    const Case cases[] = {
        { 0x20, 0x1234, 0, AUD_SUCCESS },
        { 0x24, 0x1234, 0, AUD_SUCCESS },           // deletion
        { 0x30, 0x1234, 0, AUD_SUCCESS },           // address type and reserved bits are not looked at
        { 0x22, 0x1234, 0, AUD_ERR_INVALIDDATA },   // encrypted
        { 0x21, 0x1234, 0, AUD_ERR_INVALIDDATA },   // compressed
        { 0x40, 0x1234, 0, AUD_ERR_INVALIDDATA },   // version 2
        { 0x20, 0x0000, 0, AUD_ERR_INVALIDDATA },   // no hash
        { 0x20, 0x1234, 1, AUD_SUCCESS },           // payload type at offset 12
        { 0x20, 0x1234, 3, AUD_SUCCESS },
    };

    for (const auto& c : cases)
    {
        const auto packet = dbSapTestPacket (c.flags, dbSapTestStream, c.hash, c.auth);
        sdp_parsed_structure parsed;
        EXPECT_EQ (get_sdp_parsed_structure (packet.data(), packet.size(), &parsed), c.expected)
            << "flags " << (int) c.flags << " auth " << (int) c.auth;
    }

    auto packet = dbSapTestPacket (0x20, dbSapTestStream, 0x1234, 1);
    EXPECT_EQ (std::memcmp (packet.data() + 12, "application/sdp", 16), 0);

    sdp_parsed_structure parsed;
    auto noSource = packet;
    std::memset (noSource.data() + 4, 0, 4);
    EXPECT_EQ (get_sdp_parsed_structure (noSource.data(), noSource.size(), &parsed), AUD_ERR_INVALIDDATA);

    // Claimed authentication data running past the end, every truncation, and
    // no SDP byte after the payload type.
    auto longAuth = packet;
    longAuth[1] = 200;
    EXPECT_EQ (get_sdp_parsed_structure (longAuth.data(), longAuth.size(), &parsed), AUD_ERR_INVALIDDATA);

    for (size_t length = 0; length < 12 + 16 + 1; ++length)
        EXPECT_EQ (get_sdp_parsed_structure (packet.data(), length, &parsed), AUD_ERR_INVALIDDATA) << length;

    // The text's last line without its end: refused by the parser (9 here).
    std::string unterminated (dbSapTestStream);
    unterminated.resize (unterminated.size() - 2);
    const auto cut = dbSapTestPacket (0x20, unterminated);
    EXPECT_EQ (get_sdp_parsed_structure (cut.data(), cut.size(), &parsed), AUD_ERR_NOTSUPPORTED);
}

TEST (DbBrowseSdp, DescriptionWalk)
{
    sdp_parsed_structure parsed;
    EXPECT_EQ (dbSapTestRead (parsed, "v=1\r\no=- 1 1 IN IP4 10.0.0.1\r\ns=x\r\n"), AUD_ERR_NOTSUPPORTED);
    EXPECT_EQ (dbSapTestRead (parsed, "o=- 1 1 IN IP4 10.0.0.1\r\ns=x\r\n"), AUD_ERR_INVALIDDATA);
    EXPECT_EQ (dbSapTestRead (parsed, "v=0\r\no=- 1 1 IN IP4 10.0.0.1\r\nt=0 0\r\n"), AUD_ERR_INVALIDDATA)
        << "no session name";
    EXPECT_EQ (dbSapTestRead (parsed, "v=0\r\no=- 1 1 IN IP4 10.0.0.1\r\ns=x"), AUD_ERR_INVALIDDATA)
        << "last line unterminated";
    EXPECT_EQ (dbSapTestRead (parsed, "v=0\r\no=- 1 1 IN IP6 ::1\r\ns=x\r\n"), AUD_SUCCESS) << "9 does not end the walk";
    EXPECT_EQ (parsed.sdp.flags & SDP_FLAG_ORIGIN, 0u);

    // A video section is skipped with its attributes; the audio one after it is taken.
    ASSERT_EQ (dbSapTestRead (parsed, "v=0\r\no=- 1 1 IN IP4 10.0.0.1\r\ns=x\r\nt=0 0\r\n"
                                      "m=video 5004 RTP/AVP 96\r\na=rtpmap:96 L16/44100/2\r\n"
                                      "m=audio 5006/2 RTP/AVP 97\r\na=rtpmap:97 L24/48000/8\r\n"),
               AUD_SUCCESS);
    EXPECT_EQ (parsed.sdp.media_port, 5006);
    EXPECT_EQ (parsed.sdp.port_count, 2);
    EXPECT_EQ (parsed.sdp.sample_rate, 48000u);
    EXPECT_EQ (parsed.sdp.channel_count, 8);

    // A media-level connection after a session-level one is ignored; a line
    // out of place ends the walk without error.
    ASSERT_EQ (dbSapTestRead (parsed, "v=0\r\no=- 1 1 IN IP4 10.0.0.1\r\ns=x\r\nc=IN IP4 239.1.1.1/15\r\nt=0 0\r\n"
                                      "m=audio 5004 RTP/AVP 96\r\nc=IN IP4 239.2.2.2/1/3\r\nv=0\r\na=recvonly\r\n"),
               AUD_SUCCESS);
    EXPECT_EQ (parsed.sdp.connection_ttl, 15);
    EXPECT_EQ (parsed.sdp.direction, SDP_DIRECTION_NONE);
}

TEST (DbBrowseSdp, AttributeForms)
{
    struct Case { const char* line; aud_error_t expected; std::uint32_t ptime; std::uint8_t flags; };
    const Case cases[] = {
        { "a=ptime:1", AUD_SUCCESS, 1000, SDP_ATTR_PTIME },
        { "a=ptime:0.125", AUD_SUCCESS, 125, SDP_ATTR_PTIME },   // the digits after the point, as a whole number
        { "a=ptime:0.25", AUD_SUCCESS, 25, SDP_ATTR_PTIME },
        { "a=ptime:4.5", AUD_SUCCESS, 4005, SDP_ATTR_PTIME },
        { "a=ptime:x", AUD_ERR_INVALIDDATA, 0, 0 },
        { "a=rtpmap:97 L24/48000/8", AUD_SUCCESS, 0, 0 },        // payload 96 in the media line: 9, skipped
        { "a=rtpmap:96 L24/48000/8", AUD_SUCCESS, 0, SDP_ATTR_RTPMAP },
        { "a=rtpmap:96 L20/48000/8", AUD_SUCCESS, 0, 0 },
        { "a=rtpmap:96 L24", AUD_SUCCESS, 0, 0 },                // not all four numbers: ignored
        { "a=mediaclk:direct=5", AUD_SUCCESS, 0, SDP_ATTR_MEDIACLK },
        { "a=mediaclk:sender", AUD_ERR_INVALIDDATA, 0, 0 },
        { "a=ts-refclk:ptp=IEEE1588-2008:00-1D-C1-FF-FE-12-34-56:domain-nmbr=5", AUD_SUCCESS, 0, SDP_ATTR_REFCLK },
        { "a=ts-refclk:ptp=IEEE1588-2008:00-1D-C1-00-00-12-34-56:0", AUD_SUCCESS, 0, 0 },
        { "a=ts-refclk:ptp=IEEE1588-2002:00-1D-C1-FF-FE-12-34-56:0", AUD_SUCCESS, 0, 0 },
        { "a=ts-refclk:ptp=IEEE1588-2008", AUD_ERR_INVALIDDATA, 0, 0 },
        { "a=framecount:48", AUD_SUCCESS, 0, 0 },               // unknown: 9, the section is kept
    };

    for (const auto& c : cases)
    {
        sdp_parsed_structure parsed;
        EXPECT_EQ (dbSapTestRead (parsed, dbSapTestWith (c.line)), c.expected) << c.line;
        EXPECT_EQ (parsed.sdp.attribute_flags, c.flags) << c.line;

        if (c.ptime != 0)
            EXPECT_EQ (parsed.sdp.packet_time, c.ptime) << c.line;
    }

    sdp_parsed_structure parsed;
    ASSERT_EQ (dbSapTestRead (parsed, dbSapTestWith ("a=ts-refclk:ptp=IEEE1588-2008:00-1D-C1-FF-FE-12-34-56:domain-nmbr=5")),
               AUD_SUCCESS);
    EXPECT_STREQ (parsed.sdp.ptp_domain, "5");
    EXPECT_EQ (parsed.sdp.grandmaster[3], 0x12);

    sdp_tokens tokens;
    EXPECT_EQ (tokenise_line (&tokens, "o=a b c", "o=", 11), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (tokenise_line (&tokens, "x=a b c", "o=", 3), AUD_ERR_INVALIDDATA);
    EXPECT_EQ (tokenise_line (&tokens, "o=a b c", "o=", 2), AUD_ERR_INVALIDDATA);
    EXPECT_EQ (tokenise_line (&tokens, "o=1 2 3 4 5 6 7 8 9 10 11", "o=", 0), AUD_ERR_TRUNCATED);
    EXPECT_EQ (tokenise_line (&tokens, ("o=" + std::string (200, 'a')).c_str(), "o=", 0), AUD_ERR_TRUNCATED);
}

//==============================================================================
TEST (DbBrowseSap, StreamsAreAddedModifiedDeletedAndExpire)
{
    aud_utime now { 1'700'000'000, 0 };
    aud_utime_set_clock (dbSapTestFixedClock, &now);

    db_browse_sap* sap = nullptr;
    ASSERT_EQ (db_browse_sap_new (nullptr, &sap), AUD_SUCCESS);
    DanteBrowseRecorder recorder;
    db_browse_aes67_set_context (sap, recorder.context());
    db_browse_aes67_set_node_changed_callback (sap, DanteBrowseRecorder::nodeChanged);

    const auto announce = dbSapTestPacket (0x20, dbSapTestStream, 0x1111);
    ASSERT_EQ (db_browse_sap_parse (sap, announce.data(), announce.size()), AUD_SUCCESS);
    ASSERT_EQ (db_browse_sap_parse (sap, announce.data(), announce.size()), AUD_SUCCESS);
    EXPECT_EQ (recorder.take(), (std::vector<std::string> { "+aes67 1423986" })) << "same hash: no callback";

    const auto changed = dbSapTestPacket (0x20, dbSapTestStream, 0x2222);
    ASSERT_EQ (db_browse_sap_parse (sap, changed.data(), changed.size()), AUD_SUCCESS);
    EXPECT_EQ (recorder.take(), (std::vector<std::string> { "~aes67 1423986" }));

    const auto removed = dbSapTestPacket (0x24, dbSapTestStream, 0x2222);
    ASSERT_EQ (db_browse_sap_parse (sap, removed.data(), removed.size()), AUD_SUCCESS);
    ASSERT_EQ (db_browse_sap_parse (sap, removed.data(), removed.size()), AUD_SUCCESS);
    EXPECT_EQ (recorder.take(), (std::vector<std::string> { "-aes67 1423986" })) << "unknown deletion: nothing";
    EXPECT_EQ (db_browse_get_aes67_node_count (sap), 0u);

    // Expiry: silent for 3599 s stays, 3600 s goes at the next pass.
    ASSERT_EQ (db_browse_sap_parse (sap, announce.data(), announce.size()), AUD_SUCCESS);
    recorder.take();
    now.seconds += 3599;
    db_browse_aes67_node_timeout_process (sap);
    EXPECT_TRUE (recorder.take().empty());
    now.seconds += 1;
    db_browse_aes67_node_timeout_process (sap);
    EXPECT_EQ (recorder.take(), (std::vector<std::string> { "-aes67 1423986" }));

    // A refused packet changes nothing; delete_all reports only when asked.
    const auto encrypted = dbSapTestPacket (0x22, dbSapTestStream);
    EXPECT_EQ (db_browse_sap_parse (sap, encrypted.data(), encrypted.size()), AUD_ERR_INVALIDDATA);
    ASSERT_EQ (db_browse_sap_parse (sap, announce.data(), announce.size()), AUD_SUCCESS);
    recorder.take();
    db_browse_aes67_delete_all (sap, 0);
    EXPECT_TRUE (recorder.take().empty());
    EXPECT_EQ (db_browse_get_aes67_node_count (sap), 0u);

    // Opening needs an interface index.
    EXPECT_EQ (db_browse_sap_open (sap, 0, "239.255.255.255"), AUD_ERR_INVALIDPARAMETER);
    EXPECT_EQ (db_browse_sap_get_socket (sap), -1);
    EXPECT_EQ (db_browse_sap_stop (sap), AUD_ERR_SOCKTNOSUPPORT);

    db_browse_sap_delete (sap);
    aud_utime_set_clock (nullptr, nullptr);
}
