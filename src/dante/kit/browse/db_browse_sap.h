#pragma once

#include <dante/kit/aud/aud_env.h>
#include <dante/kit/aud/aud_list.h>
#include <dante/kit/aud/aud_utime.h>
#include "db_browse_types.h"

#include <cstddef>
#include <cstdint>

//==============================================================================
/**
    AES67 streams found by the Session Announcement Protocol: a UDP socket on
    port 9875 joined to the SAP group on one interface, a check of each SAP
    packet, a table-driven parser of its SDP text into a fixed record, and the
    list of announced streams keyed by their SDP origin. Additions, changes,
    deletions and streams silent for an hour are reported through the
    node-changed callback as nodes of kind 3.

    The parser reads at most the given length and works on its own copy of the
    text. At most DB_BROWSE_SAP_MAX_STREAMS streams are held; announcements of
    further streams are dropped with a warning.

    Kit thread only.
*/

/** Flags of sdp_message. */
enum : std::uint32_t
{
    SDP_FLAG_ORIGIN     = 0x01,
    SDP_FLAG_CONNECTION = 0x02,
    SDP_FLAG_TIMING     = 0x04,
    SDP_FLAG_MEDIA      = 0x08
};

/** Attribute flags of sdp_message. */
enum : std::uint8_t
{
    SDP_ATTR_RTPMAP    = 0x01,
    SDP_ATTR_PTIME     = 0x02,
    SDP_ATTR_REFCLK    = 0x04,
    SDP_ATTR_MEDIACLK  = 0x08
};

/** Stream directions. */
enum : std::uint32_t
{
    SDP_DIRECTION_NONE     = 0,
    SDP_DIRECTION_RECVONLY = 1,
    SDP_DIRECTION_SENDRECV = 2,
    SDP_DIRECTION_SENDONLY = 3
};

struct sdp_message
{
    std::uint32_t flags;
    std::uint64_t session_id;
    std::uint64_t session_version;
    std::uint32_t origin_family;          ///< 2 (IPv4) once an "IN IP4" origin was read
    std::uint32_t origin_address;         ///< network order
    char origin_user[16];
    char session_name[64];
    char session_info[128];
    std::uint32_t connection_address;     ///< network order
    std::uint8_t connection_count;
    std::uint8_t connection_ttl;
    std::uint32_t dante_keyword;          ///< 1 when "keywds" lists Dante
    std::uint8_t attribute_flags;
    std::uint32_t sample_rate;
    std::uint32_t packet_time;            ///< microseconds
    std::uint16_t encoding_bits;          ///< 16, 24 or 32
    std::uint16_t channel_count;
    std::uint16_t media_port;
    std::uint16_t port_count;
    std::uint32_t direction;
    std::uint8_t payload_type;
    std::uint8_t grandmaster[6];          ///< EUI-48
    char ptp_domain[16];
    std::uint32_t media_clock_offset;
    char media_title[128];
};

/** One parsed SAP packet. */
struct sdp_parsed_structure
{
    std::uint32_t message_type;           ///< 0 announcement, 1 deletion
    std::uint16_t message_id_hash;        ///< as received
    std::uint32_t originating_source;     ///< as received
    sdp_message sdp;
};

/** The record a node of kind 3 points at. */
struct db_browse_aes67_session
{
    db_browse* browse;
    sdp_parsed_structure sdp;
};

const sdp_parsed_structure* db_browse_aes67_session_get_sdp (const db_browse_aes67_session* session);

struct db_browse_sap;

enum : std::uint32_t
{
    DB_BROWSE_SAP_PORT           = 9875,
    DB_BROWSE_SAP_BUFFER_SIZE    = 500,
    DB_BROWSE_SAP_MAX_STREAMS    = 1024,
    DB_BROWSE_AES67_TIMEOUT_SECONDS = 3600
};

//==============================================================================
aud_error_t db_browse_sap_new (aud_env* env, db_browse_sap** out);
void db_browse_sap_delete (db_browse_sap* sap);

/** Opens the socket on port 9875 and joins group on the interface of that
    index: INVALIDPARAMETER for index 0, NODEV for an unknown index, or the
    failing step's error. */
aud_error_t db_browse_sap_open (db_browse_sap* sap, std::uint32_t interfaceIndex, const char* group);

/** SOCKTNOSUPPORT when no socket is open; otherwise closes it. */
aud_error_t db_browse_sap_stop (db_browse_sap* sap);
int db_browse_sap_get_socket (const db_browse_sap* sap);

/** Receives one datagram and parses it: 0, the receive error, or INVALIDDATA
    for a refused packet (logged). */
aud_error_t db_browse_sap_process (int socket, db_browse_sap* sap);

/** Checks, parses and applies one packet to the stream list. */
aud_error_t db_browse_sap_parse (db_browse_sap* sap, const void* packet, std::uint64_t length);

std::uint32_t db_browse_get_aes67_node_count (const db_browse_sap* sap);
aud_error_t db_browse_aes67_delete_all (db_browse_sap* sap, int notify);

/** Removes (reporting each) the streams last heard an hour or more ago. */
aud_error_t db_browse_aes67_node_timeout_process (db_browse_sap* sap);

void db_browse_aes67_set_node_changed_callback (db_browse_sap* sap, db_browse_node_changed_fn callback);
void db_browse_aes67_set_context (db_browse_sap* sap, db_browse* context);

//==============================================================================
/** The packet check and the SDP parse: 0; INVALIDDATA for a packet that fails
    the check; NOTSUPPORTED when the SDP text was refused. */
aud_error_t get_sdp_parsed_structure (const void* packet, std::uint64_t length, sdp_parsed_structure* out);

/** Parses SDP text (modified in place: line ends become terminators). */
aud_error_t sdp_message_read (sdp_parsed_structure* out, char* text, std::uint64_t length);

/** A line of SDP text as the reader hands it out. */
struct sdp_line
{
    char* start;            ///< at the letter
    char letter;
    char* value;            ///< after "="
    std::uint64_t value_length;
};

struct sdp_reader
{
    char* text;
    std::uint64_t length;
    std::uint64_t position;
    std::uint32_t line_count;
};

void sdp_parse_init (sdp_reader* reader, char* text, std::uint64_t length);

/** 0 with line filled in, 1 at the end, INVALIDDATA for a malformed or
    unterminated line. */
int sdp_parse_next_line (sdp_reader* reader, sdp_line* line);

/** The words of a line after its prefix. */
struct sdp_tokens
{
    char copy[128];
    char* words[10];
    std::uint32_t count;
};

aud_error_t tokenise_line (sdp_tokens* tokens, const char* line, const char* prefix, std::uint64_t expected);

aud_error_t sdp_type_origin_session_parser (sdp_message* message, const char* line);
aud_error_t sdp_type_connection_info_parser (sdp_message* message, const char* line);
aud_error_t sdp_type_session_name_parser (sdp_message* message, const char* line);
aud_error_t sdp_type_session_infor_parser (sdp_message* message, const char* line);
aud_error_t sdp_type_session_timing_parser (sdp_message* message, const char* line);
aud_error_t sdp_type_attribute_parser (sdp_message* message, const char* line);
aud_error_t sdp_type_media_infor_parser (sdp_message* message, const char* line);
aud_error_t sdp_type_media_title_parser (sdp_message* message, const char* line);
