#pragma once

#include <dante/kit/aud/aud_env.h>
#include <dante/kit/common/dante_common.h>

#include <cstddef>
#include <cstdint>

//==============================================================================
/**
    The TXT records of the Dante service types: a cursor over the key/value
    entries of a DNS-SD TXT record, look-ups of one key, the readers of the
    media-device (ARCP), conmon-device (CMCP) and via records, and the keys of
    the channel, safe-mode and upgrade-mode advertisements.

    A TXT record is a run of entries, each a length byte and that many bytes of
    "key" or "key=value". Keys are compared exactly (letter case counts);
    values are not terminated inside the record. Every function here reads at
    most the given length, keeps no state and may run on any thread.
*/

/** A version as the TXT records give it ("4.1.0"). */
struct dante_version
{
    std::uint8_t major;
    std::uint8_t minor;
    std::uint16_t bugfix;
};

bool dante_version_equals (const dante_version& a, const dante_version& b);

//==============================================================================
struct dt_dnssd_txt_cursor
{
    const std::uint8_t* start;
    const std::uint8_t* position;
    std::uint64_t length;
    std::uint64_t remaining;
};

/** One entry: its bytes, terminated, with the first "=" replaced by a
    terminator, so that text is the key and the value follows it. */
struct dt_dnssd_txt_nvpair
{
    char text[256];
    std::uint32_t value_offset;     ///< 0 when the entry has no "="
    std::uint64_t value_length;
};

void dt_dnssd_txt_cursor_init (dt_dnssd_txt_cursor* cursor, const void* txt, std::uint64_t length);

/** The next entry's length (> 0) with pair filled in; 0 at the end (or at a
    zero length byte); -3 when the entry runs past the data (nothing consumed). */
int dt_dnssd_txt_nvpair_unpack_next (dt_dnssd_txt_cursor* cursor, dt_dnssd_txt_nvpair* pair);

/** The value text inside pair, or null for an entry without "="; its length
    goes to length when given. */
const char* dt_dnssd_txt_nvpair_value (const dt_dnssd_txt_nvpair* pair, std::uint64_t* length);

/** The value bytes of the last entry whose key is exactly key, or null when
    no entry has that key or the entry has no "="; valueLength (when given)
    receives the value's length. A malformed tail ends the search. */
const std::uint8_t* dt_dnssd_txt_get_value (const void* txt, std::uint64_t length, const char* key,
                                            std::uint8_t* valueLength);

/** True when an entry has exactly key, with or without a value. */
bool dt_dnssd_txt_contains_key (const void* txt, std::uint64_t length, const char* key);

//==============================================================================
/** Flags of dante_txt_arcp: which keys were parsed. */
enum : std::uint8_t
{
    DANTE_TXT_ARCP_VERS         = 0x01,
    DANTE_TXT_ARCP_MIN          = 0x02,
    DANTE_TXT_ARCP_ROUTER_VERS  = 0x04,
    DANTE_TXT_ARCP_ROUTER_INFO  = 0x08,
    DANTE_TXT_ARCP_MF           = 0x10,
    DANTE_TXT_ARCP_MODEL        = 0x20,
    DANTE_TXT_ARCP_ROUTER_DEBUG = 0x40
};

/** A parsed "_netaudio-arc._udp" record. */
struct dante_txt_arcp
{
    std::uint8_t flags;
    dante_version arcp_vers;
    dante_version arcp_min;
    dante_version router_vers;
    char router_info[255];
    dante_id64 mf;
    dante_id64 model;
    char router_debug[255];
};

/** Flags of dante_txt_cmcp: bits of the first byte, then of the second. */
enum : std::uint8_t
{
    DANTE_TXT_CMCP_VERS     = 0x01,
    DANTE_TXT_CMCP_MIN      = 0x02,
    DANTE_TXT_CMCP_ID       = 0x04,
    DANTE_TXT_CMCP_PROCESS  = 0x08,
    DANTE_TXT_CMCP_VID      = 0x10,
    DANTE_TXT_CMCP_VBA      = 0x20,
    DANTE_TXT_CMCP_MF       = 0x40,
    DANTE_TXT_CMCP_MODEL    = 0x80,

    DANTE_TXT_CMCP_SERVER_VERS = 0x01,   ///< second byte
    DANTE_TXT_CMCP_CHANNELS    = 0x02    ///< second byte
};

/** A parsed "_netaudio-cmc._udp" record. */
struct dante_txt_cmcp
{
    std::uint8_t flags[2];
    dante_version cmcp_vers;
    dante_version cmcp_min;
    dante_id64 device_id;
    std::uint16_t process_id;
    dante_id64 vid;
    std::uint8_t vba[4];            ///< in text order
    dante_id64 mf;
    dante_id64 model;
    dante_version server_vers;
    std::uint32_t channels;
};

/** Zeroes out and reads every known key; unknown keys, refused values and a
    truncated record leave flags clear and fields zero. INVALIDPARAMETER for
    null out or txt, otherwise SUCCESS. */
aud_error_t dante_txt_arcp_read (dante_txt_arcp* out, const void* txt, std::uint64_t length);
aud_error_t dante_txt_cmcp_read (dante_txt_cmcp* out, const void* txt, std::uint64_t length);

/** Reads a "_netaudio-via._tcp" record: "id" (16 hexadecimal digits),
    "process", "vers_min" and "vers_curr" are all required. The first missing
    or malformed key is logged at level Error through env's log with name, and
    gives INVALIDDATA. */
aud_error_t parse_via_txt_record (aud_env* env, const char* name, const void* txt, std::uint16_t length,
                                  dante_instance_id* id, dante_version* minimum, dante_version* current);

//==============================================================================
/** Value parsers: 1 when the value (null when missing) was accepted into the
    field, 0 when refused (the field is then left alone unless noted). */
int dante_txt_parse_version (dante_version* out, const char* value);
int dante_txt_parse_string (char (*out)[255], const char* value);
int dante_txt_parse_id64 (dante_id64* out, const char* value);
int dante_txt_parse_id64_hex (dante_id64* out, const char* value);
int dante_txt_parse_ipv4_addr (std::uint8_t (*out)[4], const char* value);

/** strtoul in base; a missing or empty value, a conversion error or a value
    beyond the field's range is refused (errno ERANGE for the range). */
int dante_txt_parse_uint32 (std::uint32_t* out, const char* value, char** end, int base);
int dante_txt_parse_uint16 (std::uint16_t* out, const char* value, char** end, int base);

//==============================================================================
/** What a channel advertisement's TXT record said. */
struct dante_txt_channel
{
    std::uint16_t id;
    int is_default;                 ///< "default" present: it names the channel itself, else a label
    dante_formats formats;          ///< sample rate "rate", the encodings of "enc" in order
};

/** Why a channel advertisement was refused. */
enum : std::uint32_t
{
    DANTE_TXT_CHANNEL_OK           = 0,
    DANTE_TXT_CHANNEL_NO_ID        = 1,   ///< "id" missing, empty or not a 16-bit number
    DANTE_TXT_CHANNEL_NO_RATE      = 2,   ///< "rate" missing, empty or not a number
    DANTE_TXT_CHANNEL_NO_ENC       = 3,   ///< "enc" missing, empty or not numbers
    DANTE_TXT_CHANNEL_TOO_MANY_ENC = 4    ///< more than 8 encodings
};

std::uint32_t dante_txt_channel_read (dante_txt_channel* out, const void* txt, std::uint64_t length);

/** What went wrong in a safe-mode or upgrade-mode record; the advertisement is
    used anyway, with zero values where a key failed. */
enum : std::uint32_t
{
    DANTE_TXT_MODE_ID_MISSING      = 1,   ///< "id" missing or not 16 characters
    DANTE_TXT_MODE_ID_SHORT        = 2,   ///< "id" not 8 bytes of hexadecimal
    DANTE_TXT_MODE_PROCESS_MISSING = 4    ///< "process" missing or empty
};

/** Reads valueKey ("safe" or "upgr"; 0 when missing), "id" and "process";
    returns the DANTE_TXT_MODE_ bits of the problems found. */
std::uint32_t dante_txt_mode_read (const void* txt, std::uint64_t length, const char* valueKey,
                                   dante_instance_id* id, std::uint16_t* value);
