/*
 * Checks a SAP packet's header and reads the SDP text behind it into one fixed record.
 * get_sdp_parsed_structure validates the header and copies the text, then sdp_message_read walks
 * the lines, using a table that gives the order of line types and a handler for each. The handlers
 * share the sdp_message, whose flags record which parts were read, so a repeated part can be
 * turned away. Their return codes steer the reader: TRUNCATED, NOTSUPPORTED and ALREADY let it go
 * on, while other errors refuse the whole text. The media line must precede its rtpmap, which is
 * checked against the payload type.
 */
#include "db_browse_sap.h"

#include <dante/kit/aud/aud_sockaddr.h>
#include <dante/kit/common/dante_common.h>
#include <dante/kit/dnssd/dt_text.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
    // Repeat keeps the reader on a row so that the same letter may come again. Section marks a row
    // that opens a group of lines, and SectionOnly rows match just inside such a group. Mandatory
    // makes it an error to walk past the row while the reader's matched mark is clear.
    enum : std::uint32_t
    {
        sdpRuleMandatory   = 0x02,
        sdpRuleRepeat      = 0x04,
        sdpRuleSection     = 0x08,
        sdpRuleSectionOnly = 0x10
    };

    typedef aud_error_t (*SdpHandler) (sdp_message*, const char*);

    struct SdpTypeHandler
    {
        char letter;
        const char* name;
        // When null, the line is accepted in its place but its content is not read.
        SdpHandler handler;
        std::uint32_t rules;
    };

    // Rows stand in the order in which lines may come, and the reader walks forward from its
    // current row, so position matters as much as the letter. Some letters occur more than once:
    // 'c' may stand before the session name, after it, or inside a media section. SectionOnly rows
    // must directly follow their Section row, because the first row without that flag ends the
    // section. Row 0 has to stay the version: the reader starts at row 1 and uses 0 to mean that
    // no section is open.
    const SdpTypeHandler sdpTypeHandlerMap[] =
    {
        { 'v', "version",        nullptr,                         sdpRuleMandatory },
        { 'o', "origin",         sdp_type_origin_session_parser,  sdpRuleMandatory },
        { 'c', "connection",     sdp_type_connection_info_parser, 0 },
        { 's', "session name",   sdp_type_session_name_parser,    sdpRuleMandatory },
        { 'i', "session info",   sdp_type_session_infor_parser,   0 },
        { 'u', "uri",            nullptr,                         0 },
        { 'e', "e-mail",         nullptr,                         0 },
        { 'p', "phone",          nullptr,                         0 },
        { 'c', "connection",     sdp_type_connection_info_parser, sdpRuleRepeat },
        { 'b', "bandwidth",      nullptr,                         sdpRuleRepeat },
        { 't', "time",           sdp_type_session_timing_parser,  sdpRuleMandatory | sdpRuleRepeat | sdpRuleSection },
        { 'r', "repeat",         nullptr,                         sdpRuleRepeat | sdpRuleSectionOnly },
        { 'z', "time zone",      nullptr,                         0 },
        { 'k', "encryption key", nullptr,                         0 },
        { 'a', "attribute",      sdp_type_attribute_parser,       sdpRuleRepeat },
        { 'm', "media",          sdp_type_media_infor_parser,     sdpRuleRepeat | sdpRuleSection },
        { 'i', "title",          sdp_type_media_title_parser,     sdpRuleSectionOnly },
        { 'c', "connection",     sdp_type_connection_info_parser, sdpRuleRepeat | sdpRuleSectionOnly },
        { 'b', "bandwidth",      nullptr,                         sdpRuleRepeat | sdpRuleSectionOnly },
        { 'k', "encryption key", nullptr,                         sdpRuleSectionOnly },
        { 'a', "attribute",      sdp_type_attribute_parser,       sdpRuleRepeat | sdpRuleSectionOnly },
        { 0,   nullptr,          nullptr,                         0 }   // the end, and the empty entry
    };

    /** A whole decimal word as a number of at most max; false for anything else. */
    bool sdpWholeNumber (const char* word, std::uint64_t max, std::uint64_t* out)
    {
        // Refuses an empty word too, which the loop below would otherwise read as 0.
        if (word == nullptr || *word < '0' || *word > '9')
            return false;

        std::uint64_t n = 0;

        for (; *word != '\0'; ++word)
        {
            if (*word < '0' || *word > '9')
                return false;

            const std::uint64_t digit = (std::uint64_t) (*word - '0');

            // Tested before multiplying, so n can neither pass max nor wrap. With max 255, the
            // last digit of "256" finds n = 25 above (255 - 6) / 10 = 24 and fails; "255" compares
            // 25 with 25 and passes. max must be at least 9, or max - digit could wrap.
            if (n > (max - digit) / 10)
                return false;

            n = n * 10 + digit;
        }

        *out = n;
        return true;
    }

    /** scanf's "%u": whitespace, then digits (kept to 32 bits); false without
        a digit. */
    bool sdpScanUnsigned (const char*& text, std::uint32_t& out)
    {
        while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
            ++text;

        if (*text < '0' || *text > '9')
            return false;

        std::uint32_t n = 0;

        // A longer number wraps modulo 2^32 instead of failing: 4294967296 reads as 0.
        while (*text >= '0' && *text <= '9')
            n = n * 10u + (std::uint32_t) (*text++ - '0');

        out = n;
        return true;
    }

    /** scanf's literal text: a space matches any whitespace, anything else
        itself. */
    bool sdpScanLiteral (const char*& text, const char* literal)
    {
        // On a mismatch text has already moved past the differing character, which may be the
        // terminator, so a caller must not read on from it after false. A space also matches no
        // whitespace at all: " L" accepts "98L24" as well as "98 L24".
        for (; *literal != '\0'; ++literal)
        {
            if (*literal == ' ')
            {
                while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
                    ++text;
            }
            else if (*text++ != *literal)
                return false;
        }

        return true;
    }

    /** Splits text at separator into at most maxParts parts (in place); the
        count, or maxParts + 1 when text is left over. */
    std::uint32_t sdpSplit (char* text, char separator, char** parts, std::uint32_t maxParts)
    {
        std::uint32_t count = 0;

        while (text != nullptr)
        {
            if (count == maxParts)
                return maxParts + 1;

            // Parts point into text. "5004/2" gives "5004" and "2"; a trailing separator gives an
            // empty last part, and empty text gives one empty part.
            parts[count++] = text;
            char* next = std::strchr (text, separator);

            if (next != nullptr)
                *next++ = '\0';

            text = next;
        }

        return count;
    }

    /** Copies text into a field of size bytes: TRUNCATED when it did not fit. */
    aud_error_t sdpCopyText (char* field, size_t size, const char* text)
    {
        const size_t length = std::strlen (text);
        // One byte is kept for the terminator, so size must not be 0. Twenty characters for a
        // 16-byte field keep the first 15 and return TRUNCATED.
        const size_t kept = length < size - 1 ? length : size - 1;
        std::memcpy (field, text, kept);
        field[kept] = '\0';
        return length > kept ? AUD_ERR_TRUNCATED : AUD_SUCCESS;
    }

    // Relies on sdp_parse_next_line having checked the letter and "=" that are skipped here. An
    // empty value ends the whole parse, whereas an overlong one is stored cut short and reading
    // goes on.
    aud_error_t sdpTextLine (char* field, size_t size, const char* line)
    {
        const char* value = line + 2;

        if (*value == '\0')
            return AUD_ERR_INVALIDDATA;

        return sdpCopyText (field, size, value);
    }

    // Takes text such as "IEEE1588-2008:00-11-22-FF-FE-33-44-55:0" and splits it at the colons
    // into PTP version, clock identity and optional domain. The flag is set last, so a clock
    // refused as unsupported leaves room for a later line.
    aud_error_t sdpAttributeRefClock (sdp_message* message, const char* rest)
    {
        if ((message->attribute_flags & SDP_ATTR_REFCLK) != 0)
            return AUD_ERR_ALREADY;

        char copy[128];

        // Ensures that the text and its terminator fit the copy before strcpy.
        if (std::strlen (rest) > 127)
            return AUD_ERR_TRUNCATED;

        std::strcpy (copy, rest);
        char* parts[10] = {};
        const std::uint32_t count = sdpSplit (copy, ':', parts, 10);

        if (count > 10)
            return AUD_ERR_TRUNCATED;

        if (std::strcmp (parts[0], "IEEE1588-2008") != 0)
            return AUD_ERR_NOTSUPPORTED;

        if (count < 2)
            return AUD_ERR_INVALIDDATA;

        std::uint8_t eui64[8] = {};

        if (dt_hex_to_bytes_with_separator (parts[1], eui64, 8, '-') != 8)
            return AUD_ERR_INVALIDDATA;

        // The record holds six bytes, so an eight-byte identity is taken just when FF-FE stands in
        // its middle, the mark of one widened from an EUI-48.
        if (eui64[3] != 0xFF || eui64[4] != 0xFE)
            return AUD_ERR_NOTSUPPORTED;

        dt_eui48_from_eui64 (message->grandmaster, eui64);
        message->ptp_domain[0] = '\0';

        if (count >= 3)
        {
            const char* domain = parts[2];

            // "domain-nmbr=0", "domain-name=0" and a bare "0" are stored alike as "0". More than
            // 15 characters are cut without failing the line.
            if (const char* after = dt_str_match_prefix (domain, "domain-nmbr="))
                domain = after;
            else if (const char* afterName = dt_str_match_prefix (domain, "domain-name="))
                domain = afterName;

            sdpCopyText (message->ptp_domain, sizeof (message->ptp_domain), domain);
        }

        message->attribute_flags |= SDP_ATTR_REFCLK;
        return AUD_SUCCESS;
    }
}

//==============================================================================
void sdp_parse_init (sdp_reader* reader, char* text, std::uint64_t length)
{
    reader->text = text;
    reader->length = length;
    reader->position = 0;
    reader->line_count = 0;
}

int sdp_parse_next_line (sdp_reader* reader, sdp_line* line)
{
    if (reader->position >= reader->length)
        return 1;

    char* text = reader->text;
    const std::uint64_t at = reader->position;
    const char letter = text[at];

    // At least one character must follow "=", and it may be the line end: "s=\r\n" is a line with
    // an empty value, while text that stops after "s=" is malformed.
    if (! ((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z'))
         || at + 1 >= reader->length || text[at + 1] != '=' || at + 2 >= reader->length)
        return AUD_ERR_INVALIDDATA;

    line->start = text + at;
    line->letter = letter;
    line->value = text + at + 2;

    std::uint64_t end = at + 2;

    while (end < reader->length && text[end] != '\r' && text[end] != '\n')
        ++end;

    // A last line without CR or LF is refused, so text cut off in mid-line does not yield half a
    // value.
    if (end >= reader->length)
        return AUD_ERR_INVALIDDATA;

    text[end] = '\0';
    line->value_length = end - (at + 2);
    ++end;

    // Skips the whole run of line ends, so CR LF counts once and blank lines vanish. For "v=0\r\n"
    // the terminator goes to index 3 and the next line starts at 5.
    while (end < reader->length && (text[end] == '\r' || text[end] == '\n'))
        ++end;

    reader->position = end;
    ++reader->line_count;
    return 0;
}

// Copies the text after prefix and cuts it into words that point into that copy, so they last as
// long as tokens does. Entries of words from count on are not set. An expected of 0 accepts
// whatever count fits.
aud_error_t tokenise_line (sdp_tokens* tokens, const char* line, const char* prefix, std::uint64_t expected)
{
    if (expected > 10)
        return AUD_ERR_INVALIDPARAMETER;

    const char* rest = dt_str_match_prefix (line, prefix);

    if (rest == nullptr)
        return AUD_ERR_INVALIDDATA;

    if (std::strlen (rest) >= sizeof (tokens->copy))
        return AUD_ERR_TRUNCATED;

    std::strcpy (tokens->copy, rest);
    tokens->count = 0;
    char* at = tokens->copy;

    while (tokens->count < 10)
    {
        char* word = dt_get_next_word (at, &at);

        if (word == nullptr)
            break;

        tokens->words[tokens->count++] = word;
    }

    // The array is full, and an eleventh word means TRUNCATED. This path does not compare with
    // expected, so a caller that needs an exact count must test it too.
    if (tokens->count == 10)
        return dt_get_next_word (at, &at) != nullptr ? AUD_ERR_TRUNCATED : AUD_SUCCESS;

    if (expected != 0 && tokens->count != expected)
        return AUD_ERR_INVALIDDATA;

    return AUD_SUCCESS;
}

//==============================================================================
aud_error_t sdp_type_origin_session_parser (sdp_message* message, const char* line)
{
    sdp_tokens tokens;
    const aud_error_t result = tokenise_line (&tokens, line, "o=", 6);

    if (result != AUD_SUCCESS)
        return result;

    // Catches a line of ten words, which tokenise_line passes although six were asked for.
    if (tokens.count != 6)
        return AUD_ERR_INVALIDDATA;

    if (std::strcmp (tokens.words[3], "IN") != 0 || std::strcmp (tokens.words[4], "IP4") != 0)
        return AUD_ERR_NOTSUPPORTED;

    std::uint32_t address = 0;
    std::uint64_t id = 0, version = 0;

    if (aud_inet_aton (tokens.words[5], &address) != AUD_SUCCESS)
        return AUD_ERR_INVALIDDATA;

    message->origin_family = 2;
    message->origin_address = address;

    if (! sdpWholeNumber (tokens.words[1], UINT64_MAX, &id) || ! sdpWholeNumber (tokens.words[2], UINT64_MAX, &version))
        return AUD_ERR_INVALIDDATA;

    message->session_id = id;
    message->session_version = version;
    sdpCopyText (message->origin_user, sizeof (message->origin_user), tokens.words[0]);
    message->flags |= SDP_FLAG_ORIGIN;
    return AUD_SUCCESS;
}

aud_error_t sdp_type_connection_info_parser (sdp_message* message, const char* line)
{
    // The first accepted connection line wins: after one at session level, a line in a media
    // section gets ALREADY and the reader passes over it.
    if ((message->flags & SDP_FLAG_CONNECTION) != 0)
        return AUD_ERR_ALREADY;

    sdp_tokens tokens;
    const aud_error_t result = tokenise_line (&tokens, line, "c=", 0);

    if (result != AUD_SUCCESS)
        return result;

    // words[0] is not set for an empty line, so the count is tested before it is read.
    if (tokens.count == 0)
        return AUD_ERR_INVALIDDATA;

    // Judged before the word count, so another network type of whatever shape is skipped, while a
    // wrong count after "IN" ends the parse.
    if (std::strcmp (tokens.words[0], "IN") != 0)
        return AUD_ERR_NOTSUPPORTED;

    if (tokens.count != 3)
        return AUD_ERR_INVALIDDATA;

    if (std::strcmp (tokens.words[1], "IP4") != 0)
        return AUD_ERR_NOTSUPPORTED;

    char* parts[3] = {};
    const std::uint32_t count = sdpSplit (tokens.words[2], '/', parts, 3);
    std::uint32_t address = 0;
    std::uint64_t ttl = 0, number = 1;

    if (count > 3 || aud_inet_aton (parts[0], &address) != AUD_SUCCESS)
        return AUD_ERR_INVALIDDATA;

    if (count >= 2 && ! sdpWholeNumber (parts[1], 255, &ttl))
        return AUD_ERR_INVALIDDATA;

    if (count >= 3 && ! sdpWholeNumber (parts[2], 255, &number))
        return AUD_ERR_INVALIDDATA;

    // Stored after the last check, so a refused line leaves the record as it was.
    message->connection_address = address;
    message->connection_ttl = (std::uint8_t) ttl;
    message->connection_count = (std::uint8_t) number;
    message->flags |= SDP_FLAG_CONNECTION;
    return AUD_SUCCESS;
}

aud_error_t sdp_type_session_name_parser (sdp_message* message, const char* line)
{
    return sdpTextLine (message->session_name, sizeof (message->session_name), line);
}

aud_error_t sdp_type_session_infor_parser (sdp_message* message, const char* line)
{
    return sdpTextLine (message->session_info, sizeof (message->session_info), line);
}

aud_error_t sdp_type_media_title_parser (sdp_message* message, const char* line)
{
    return sdpTextLine (message->media_title, sizeof (message->media_title), line);
}

aud_error_t sdp_type_session_timing_parser (sdp_message* message, const char* line)
{
    if ((message->flags & SDP_FLAG_TIMING) != 0)
        return AUD_ERR_ALREADY;

    const char* at = line;
    std::uint32_t start = 0;

    // The start time is read to check the line and is not kept; what follows it is not looked at.
    if (! sdpScanLiteral (at, "t=") || ! sdpScanUnsigned (at, start))
        return AUD_ERR_INVALIDDATA;

    message->flags |= SDP_FLAG_TIMING;
    return AUD_SUCCESS;
}

aud_error_t sdp_type_media_infor_parser (sdp_message* message, const char* line)
{
    sdp_tokens tokens;
    const aud_error_t result = tokenise_line (&tokens, line, "m=", 0);

    if (result != AUD_SUCCESS)
        return result;

    if (tokens.count < 4)
        return AUD_ERR_INVALIDDATA;

    // Tested before the flag, so a video section that comes first does not use up the one media
    // slot, and an audio section after it is still read.
    if (std::strcmp (tokens.words[0], "audio") != 0 || std::strcmp (tokens.words[2], "RTP/AVP") != 0)
        return AUD_ERR_NOTSUPPORTED;

    // For a second audio section this makes the reader skip the lines inside it, so they cannot
    // mix with the first one's values.
    if ((message->flags & SDP_FLAG_MEDIA) != 0)
        return AUD_ERR_ALREADY;

    // "m=audio 5004/2 RTP/AVP 98" gives port 5004, port count 2 and payload type 98. Further
    // payload types on the line are not read.
    char* parts[2] = {};
    const std::uint32_t count = sdpSplit (tokens.words[1], '/', parts, 2);
    std::uint64_t port = 0, portCount = 1, payload = 0;

    if (count > 2 || ! sdpWholeNumber (parts[0], 65535, &port))
        return AUD_ERR_INVALIDDATA;

    if (count == 2 && ! sdpWholeNumber (parts[1], 65535, &portCount))
        return AUD_ERR_INVALIDDATA;

    if (! sdpWholeNumber (tokens.words[3], 255, &payload))
        return AUD_ERR_INVALIDDATA;

    message->media_port = (std::uint16_t) port;
    message->port_count = (std::uint16_t) portCount;
    message->payload_type = (std::uint8_t) payload;
    message->flags |= SDP_FLAG_MEDIA;
    return AUD_SUCCESS;
}

aud_error_t sdp_type_attribute_parser (sdp_message* message, const char* line)
{
    const char* name = line + 2;

    if (std::strncmp (name, "keywds", 6) == 0)
    {
        const char* colon = std::strchr (name, ':');

        if (colon == nullptr)
            return AUD_ERR_INVALIDDATA;

        char copy[256];
        sdpCopyText (copy, sizeof (copy), colon + 1);
        char* at = copy;

        // One exact, case-sensitive match is enough, and later keyword lines do not clear the
        // mark.
        while (char* word = dt_get_next_word (at, &at))
            if (std::strcmp (word, "Dante") == 0)
                message->dante_keyword = 1;

        return AUD_SUCCESS;
    }

    if (std::strncmp (name, "rtpmap", 6) == 0)
    {
        if ((message->attribute_flags & SDP_ATTR_RTPMAP) != 0)
            return AUD_ERR_ALREADY;

        const char* at = line;
        std::uint32_t payload = 0, bits = 0, rate = 0, channels = 0;

        // "a=rtpmap:98 L24/48000/2" gives payload 98, 24 bits, 48000 Hz and 2 channels. A form
        // that does not scan, such as one without the channel count, is passed over with the flag
        // still clear, so a later line can fill the fields.
        if (! sdpScanLiteral (at, "a=rtpmap:") || ! sdpScanUnsigned (at, payload) || ! sdpScanLiteral (at, " L")
             || ! sdpScanUnsigned (at, bits) || ! sdpScanLiteral (at, "/") || ! sdpScanUnsigned (at, rate)
             || ! sdpScanLiteral (at, "/") || ! sdpScanUnsigned (at, channels))
            return AUD_SUCCESS;

        // payload_type is 0 until the media line has been read, so an rtpmap for 98 ahead of that
        // line is refused.
        if (payload != message->payload_type || (bits != 16 && bits != 24 && bits != 32))
            return AUD_ERR_NOTSUPPORTED;

        message->encoding_bits = (std::uint16_t) bits;
        message->sample_rate = rate;
        message->channel_count = (std::uint16_t) channels;
        message->attribute_flags |= SDP_ATTR_RTPMAP;
        return AUD_SUCCESS;
    }

    // No flag guards the direction: the last line read wins, so a media section can override the
    // session's value.
    if (std::strcmp (name, "sendonly") == 0)  { message->direction = SDP_DIRECTION_SENDONLY; return AUD_SUCCESS; }
    if (std::strcmp (name, "recvonly") == 0)  { message->direction = SDP_DIRECTION_RECVONLY; return AUD_SUCCESS; }
    if (std::strcmp (name, "sendrecv") == 0)  { message->direction = SDP_DIRECTION_SENDRECV; return AUD_SUCCESS; }

    if (std::strncmp (name, "ptime", 5) == 0)
    {
        if ((message->attribute_flags & SDP_ATTR_PTIME) != 0)
            return AUD_ERR_ALREADY;

        const char* at = line;
        std::uint32_t whole = 0, fraction = 0;

        if (! sdpScanLiteral (at, "a=ptime:") || ! sdpScanUnsigned (at, whole))
            return AUD_ERR_INVALIDDATA;

        // The digits after the point count as a whole number of
        // microseconds: 0.125 gives 125, and 0.25 gives 25.
        if (sdpScanLiteral (at, "."))
            sdpScanUnsigned (at, fraction);

        message->packet_time = whole * 1000u + fraction;
        message->attribute_flags |= SDP_ATTR_PTIME;
        return AUD_SUCCESS;
    }

    if (const char* rest = dt_str_match_prefix (name, "ts-refclk:ptp="))
        return sdpAttributeRefClock (message, rest);

    if (std::strncmp (name, "mediaclk", 8) == 0)
    {
        if ((message->attribute_flags & SDP_ATTR_MEDIACLK) != 0)
            return AUD_ERR_ALREADY;

        const char* at = line;
        std::uint32_t offset = 0;

        // Unlike an rtpmap that does not scan, another form of this attribute returns INVALIDDATA,
        // which ends the parse.
        if (! sdpScanLiteral (at, "a=mediaclk:direct=") || ! sdpScanUnsigned (at, offset))
            return AUD_ERR_INVALIDDATA;

        message->media_clock_offset = offset;
        message->attribute_flags |= SDP_ATTR_MEDIACLK;
        return AUD_SUCCESS;
    }

    // The reader passes over this code, so an unknown attribute does not cost the stream.
    return AUD_ERR_NOTSUPPORTED;
}

//==============================================================================
aud_error_t sdp_message_read (sdp_parsed_structure* out, char* text, std::uint64_t length)
{
    sdp_reader reader;
    sdp_parse_init (&reader, text, length);
    sdp_line line {};

    if (sdp_parse_next_line (&reader, &line) != 0 || line.letter != 'v')
        return AUD_ERR_INVALIDDATA;

    std::uint64_t version = 0;

    if (! sdpWholeNumber (line.value, UINT64_MAX, &version) || version != 0)
        return AUD_ERR_NOTSUPPORTED;

    sdp_message* message = &out->sdp;
    // p is the current table row, s the row that opened the current section or 0 outside one, and
    // n a number that changes when a section opens or closes. last is the n seen at the previous
    // line, and usable tells whether the current section's opening line was accepted.
    std::uint32_t p = 1, s = 0, n = 0, last = 0;
    bool matched = false, usable = true;

    for (;;)
    {
        const int next = sdp_parse_next_line (&reader, &line);

        // Text may end after a whole line; Mandatory rows that the walk has not reached are not
        // asked for.
        if (next == 1)
            return AUD_SUCCESS;

        if (next != 0)
            return AUD_ERR_INVALIDDATA;

        std::uint32_t e = 0;

        for (;;)
        {
            const SdpTypeHandler& entry = sdpTypeHandlerMap[p];

            // A line that fits nowhere after the current place ends the
            // parse; what was read stands.
            if (entry.letter == 0)
                return AUD_SUCCESS;

            if (entry.letter == line.letter && (s != 0 || (entry.rules & sdpRuleSectionOnly) == 0))
            {
                e = p;
                break;
            }

            // After "s=", an "a=" line walks on from row 4, reaches the time row with matched
            // clear and fails here, since "t=" has to come before attributes.
            if (entry.letter != line.letter && (entry.rules & sdpRuleMandatory) != 0 && ! matched)
                return AUD_ERR_INVALIDDATA;

            ++p;
            matched = false;
            const SdpTypeHandler& following = sdpTypeHandlerMap[p];

            // The section's rows are used up: return to the row that opened it, so that another
            // such line can start a new section or the walk can go on past it. matched is set so
            // that passing the Mandatory time row again is no error. An "a=" after "t=" goes from
            // row 11 to 12, back to 10 and on to 14.
            if (s != 0 && (following.letter == 0 || (following.rules & sdpRuleSectionOnly) == 0))
            {
                p = s;
                s = 0;
                ++n;
                matched = true;
            }
        }

        const SdpTypeHandler& entry = sdpTypeHandlerMap[e];

        if ((entry.rules & sdpRuleSection) != 0)
        {
            s = e;
            p = e + 1;
            ++n;
        }
        else
            p = (entry.rules & sdpRuleRepeat) != 0 ? e : e + 1;

        matched = true;

        // An unchanged n means the same section as the previous line, whose lines are skipped if
        // its opening line was refused. A change of n clears that verdict before the new line's
        // handler runs.
        if (n == last)
        {
            if (s != 0 && ! usable)
                continue;
        }
        else
        {
            last = n;
            usable = true;
        }

        if (entry.handler == nullptr)
            continue;

        const aud_error_t result = entry.handler (message, line.start);

        if (result == AUD_SUCCESS)
            continue;

        // These codes cost one line, or the rest of the section when its opening line returned
        // them. INVALIDDATA falls through and ends the parse.
        if (result == AUD_ERR_TRUNCATED || result == AUD_ERR_NOTSUPPORTED || result == AUD_ERR_ALREADY)
        {
            if ((entry.rules & sdpRuleSection) != 0)
                usable = false;

            continue;
        }

        return result;
    }
}

aud_error_t get_sdp_parsed_structure (const void* packet, std::uint64_t length, sdp_parsed_structure* out)
{
    const auto* bytes = static_cast<const std::uint8_t*> (packet);
    static const char payloadType[] = "application/sdp";   // with its terminating zero: 16 bytes

    auto refuse = []
    {
        std::printf ("%s : sanity check error\n", "get_sdp_parsed_structure");
        return AUD_ERR_INVALIDDATA;
    };

    if (bytes == nullptr || out == nullptr || length < 9)
        return refuse();

    // The mask keeps the three version bits, which must be 1, and the encryption and compression
    // bits, which must be 0. So 0x20, an announcement, and 0x24, a deletion, both pass, while 0x21
    // and 0x22 fail.
    if ((bytes[0] & 0xE3) != 0x20)
        return refuse();

    std::uint16_t hash = 0;
    std::uint32_t source = 0;
    // memcpy avoids an unaligned read and keeps the byte order of the packet.
    std::memcpy (&hash, bytes + 2, 2);
    std::memcpy (&source, bytes + 4, 4);

    if (hash == 0 || source == 0)
        return refuse();

    // The second byte counts 32-bit words of authentication data after the eight-byte header. With
    // 0 the payload type starts at 8 and the text at 24; with 2 they start at 16 and 32.
    const std::uint64_t payloadAt = 8 + 4 * (std::uint64_t) bytes[1];

    // The length is tested first so that memcmp stays inside the packet.
    if (payloadAt + sizeof (payloadType) > length
         || std::memcmp (bytes + payloadAt, payloadType, sizeof (payloadType)) != 0)
        return refuse();

    const std::uint64_t textAt = payloadAt + sizeof (payloadType);

    if (textAt >= length)
        return refuse();

    // out is left untouched until the header has passed; if the text is refused later, it may be
    // partly filled.
    std::memset (out, 0, sizeof (*out));
    out->message_type = (bytes[0] >> 2) & 1;
    out->message_id_hash = hash;
    out->originating_source = source;

    // The parser ends lines in place: it works on a copy.
    std::vector<char> text (bytes + textAt, bytes + length);
    text.push_back ('\0');

    // The length leaves out the added zero, so the reader does not take it for a line. Its errors
    // are folded into NOTSUPPORTED, which sets refused text apart from a refused header.
    return sdp_message_read (out, text.data(), length - textAt) != AUD_SUCCESS ? AUD_ERR_NOTSUPPORTED : AUD_SUCCESS;
}
