#pragma once

#include <dante/kit/aud/aud_error.h>

#include <cstddef>
#include <cstdint>

//==============================================================================
/**
    The small types every layer of the Dante kit shares: audio formats, Dante
    names, the 8-byte identifier with its text forms, the instance identifier,
    capability masks and domain identifiers.
*/

/** A Dante name field: at most 31 characters and a terminator (device,
    channel, label and flow names). */
enum { DANTE_NAME_LENGTH = 32 };
typedef char dante_name_t[DANTE_NAME_LENGTH];

/** An advertised-name field: at most 39 characters and a terminator. */
enum { DANTE_ADVERTISED_NAME_LENGTH = 40 };
typedef char dante_advertised_name_t[DANTE_ADVERTISED_NAME_LENGTH];

//==============================================================================
/** One channel's audio formats. */
struct dante_formats
{
    std::uint32_t samplerate;       ///< Hz
    std::uint16_t native_encoding;
    std::uint16_t num_encodings;    ///< further encodings held, 0 to 8
    std::uint16_t native_pcm;       ///< PCM bit width, 0 without PCM
    std::uint16_t pcm_map;          ///< bit n: PCM samples of n + 1 bytes
    std::uint16_t encodings[8];     ///< ascending
};

struct dante_legacy_encodings
{
    std::uint16_t num_encodings;    ///< at most 8
    std::uint16_t encodings[8];
};

/** Adds an encoding: 1 to 64 is a PCM bit width, anything else a further
    encoding kept in order (TRUNCATED when 8 are held; nothing changes). The
    first encoding added becomes the native one. */
aud_error_t dante_formats_add_encoding (dante_formats* formats, std::uint16_t encoding);

bool dante_formats_equals (const dante_formats* a, const dante_formats* b);
std::uint32_t dante_formats_get_samplerate (const dante_formats* formats);

/** 24 first when the channel has PCM (whatever its width), then the further
    encodings, at most 8 in all. */
void dante_formats_get_legacy_encodings (const dante_formats* formats, dante_legacy_encodings* out);

//==============================================================================
/** 1 to 31 ASCII letters, digits and hyphens, starting and ending with a
    letter or digit. */
bool dante_name_is_valid_device_name (const char* name);

/** Equal ignoring ASCII letter case; the same pointer (both null too) is equal. */
bool dante_name_equals (const char* a, const char* b);

/** Copies src into a name field: TRUNCATED (31 characters kept) when longer;
    a full stop, equals sign or at sign empties the field with INVALIDDATA. A
    null src gives an empty field. */
aud_error_t dante_name_copy (char* field, const char* src);

/** Copies src into an advertised-name field, truncated to 39 characters
    (TRUNCATED). */
aud_error_t dante_advertised_name_copy (char* field, const char* src);

/** Options of dante_name_copy_with_options. */
enum : std::uint32_t
{
    DANTE_NAME_COPY_ALLOW_RESERVED = 1,   ///< accept ".", "=" and "@"
    DANTE_NAME_COPY_CLEAR_ON_ERROR = 2,   ///< empty the destination when nothing was copied
    DANTE_NAME_COPY_TRUNCATE       = 4,   ///< keep what fits of a long name
    DANTE_NAME_COPY_ADVERTISED     = 8    ///< a 40-byte field, reserved characters accepted
};

aud_error_t dante_name_copy_with_options (char* dst, const char* src, std::uint32_t options);

//==============================================================================
/** 8 bytes: a device, manufacturer or model identifier. */
struct dante_id64
{
    std::uint8_t data[8];
};

/** A device identifier and a process id. */
struct dante_instance_id
{
    dante_id64 device_id;
    std::uint16_t process_id;
};

/** Sixteen hexadecimal digits, optionally after whitespace and "0x";
    INVALIDDATA when fewer than eight bytes read. */
aud_error_t dante_id64_from_hex_string (dante_id64* out, const char* text);

/** The DNS-SD text (18 bytes): the significant bytes as they are when they
    are letters, digits, "-" and "_" (and the first is not "_"), otherwise "_"
    and their hexadecimal digits; "_00" for an all-zero id. */
char* dante_id64_to_dnssd_text (const dante_id64* id, char* text);
char* dante_id64_to_dnssd_text_body (const dante_id64* id, char* text, int forceHex);

/** Parses the DNS-SD text form; false for anything it cannot hold. */
bool dante_id64_from_dnssd_text (dante_id64* out, const char* text);

/** "0011223344556677:42" (23 bytes). */
char* dante_instance_id_to_string (const dante_instance_id* instance, char* text);

/** Bytes 0, 1, 2, 5, 6 and 7 of an EUI-64; true when bytes 3 and 4 are FF FE,
    that is when it was made from a MAC address. */
bool dt_eui48_from_eui64 (std::uint8_t* eui48, const std::uint8_t* eui64);

//==============================================================================
/** Capabilities: a set bit counts only where both its mask and its value bit
    are set. */
struct dante_capability_mask
{
    std::uint16_t length;           ///< bytes in use, 1 to 4
    std::uint8_t mask[4];           ///< defined capabilities
    std::uint8_t values[4];         ///< present capabilities
};

/** Length 4, the 27 capabilities the kit knows defined, none present. */
void dante_capability_mask_init (dante_capability_mask* mask);

/** Copies the first common bytes; a longer destination has its rest cleared
    and gets TRUNCATED. */
aud_error_t dante_capability_mask_copy (dante_capability_mask* dst, const dante_capability_mask* src);

bool dante_capability_mask_equals (const dante_capability_mask* a, const dante_capability_mask* b);

/** dst = a AND b over their common bytes; TRUNCATED when a and b share a value
    bit dst is too short to hold. */
aud_error_t dante_capability_mask_logical_and (dante_capability_mask* dst, const dante_capability_mask* a,
                                               const dante_capability_mask* b);

//==============================================================================
/** A domain identifier: all 0xFF is the ad-hoc domain, all zero none. */
struct dante_domain_uuid
{
    std::uint8_t data[16];
};

/** Byte-wise order of two domain identifiers. */
int dante_domain_uuid_cmp (dante_domain_uuid a, dante_domain_uuid b);

extern const dante_domain_uuid DANTE_DOMAIN_UUID_ADHOC;
extern const dante_domain_uuid DANTE_DOMAIN_UUID_NONE;
