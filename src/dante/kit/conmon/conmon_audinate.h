#pragma once

#include "conmon_message.h"

#include <cstdint>

//==============================================================================
/**
    Audinate's conmon bodies: accessors that read a received status body and
    initialisers and setters that build control and query bodies.

    Every body starts with an 8-byte header (big-endian version, message type
    and parameter); all fields are big-endian except IPv4 addresses, which stay
    in network byte order. Accessors take the body with the number of bytes
    that arrived and never read past them: a field outside the body reads as 0
    (or null), counts are held to the records that lie wholly inside, and an
    index beyond a count gives null. They never check the message type; the
    caller dispatches on it first.

    Builders start from a zero-filled body (CONMON_MESSAGE_MAX_BODY_SIZE bytes)
    and write the header and the fields they name. Pure functions.
*/

enum : std::uint16_t
{
    CONMON_AUDINATE_BODY_VERSION = 0x0726,
    CONMON_AUDINATE_BODY_HEADER_SIZE = 8,

    CONMON_AUDINATE_MESSAGE_TYPE_INTERFACE_STATUS         = 0x0011,
    CONMON_AUDINATE_MESSAGE_TYPE_INTERFACE_CONTROL        = 0x0013,
    CONMON_AUDINATE_MESSAGE_TYPE_CLOCKING_STATUS          = 0x0020,
    CONMON_AUDINATE_MESSAGE_TYPE_CLOCKING_CONTROL         = 0x0021,
    CONMON_AUDINATE_MESSAGE_TYPE_IFSTATS_STATUS           = 0x0040,
    CONMON_AUDINATE_MESSAGE_TYPE_IFSTATS_CONTROL          = 0x0041,
    CONMON_AUDINATE_MESSAGE_TYPE_VERSIONS_STATUS          = 0x0060,
    CONMON_AUDINATE_MESSAGE_TYPE_SRATE_STATUS             = 0x0080,
    CONMON_AUDINATE_MESSAGE_TYPE_SRATE_CONTROL            = 0x0081,
    CONMON_AUDINATE_MESSAGE_TYPE_ENC_STATUS               = 0x0082,
    CONMON_AUDINATE_MESSAGE_TYPE_ENC_CONTROL              = 0x0083,
    CONMON_AUDINATE_MESSAGE_TYPE_SYS_RESET                = 0x0090,
    CONMON_AUDINATE_MESSAGE_TYPE_MANF_VERSIONS_STATUS     = 0x00C0,
    CONMON_AUDINATE_MESSAGE_TYPE_TX_CHANNEL_CHANGE        = 0x0101,
    CONMON_AUDINATE_MESSAGE_TYPE_RX_CHANNEL_CHANGE        = 0x0102,
    CONMON_AUDINATE_MESSAGE_TYPE_TX_LABEL_CHANGE          = 0x0103,
    CONMON_AUDINATE_MESSAGE_TYPE_RX_FLOW_CHANGE           = 0x0105,
    CONMON_AUDINATE_MESSAGE_TYPE_PROPERTY_CHANGE          = 0x0106
};

/** Records inside status bodies; each pointer handed out covers its record. */
struct conmon_audinate_clock_port    { std::uint8_t bytes[4]; };
struct conmon_audinate_ifstats       { std::uint8_t bytes[20]; };
struct conmon_audinate_interface     { std::uint8_t bytes[28]; };

/** A software or firmware version: major, minor, bugfix. */
struct conmon_audinate_version
{
    std::uint8_t major;
    std::uint8_t minor;
    std::uint16_t bugfix;
};

typedef std::uint16_t conmon_audinate_body_size;

//==============================================================================
std::uint16_t conmon_audinate_message_get_version (const conmon_message_body_t* body, conmon_audinate_body_size size);
std::uint16_t conmon_audinate_message_get_type (const conmon_message_body_t* body, conmon_audinate_body_size size);

void conmon_audinate_init_query_message (conmon_message_body_t* body, std::uint16_t type, std::uint32_t parameter);
std::uint16_t conmon_audinate_query_message_get_size (const conmon_message_body_t* body);

extern const char* const CONMON_AUDINATE_UNKNOWN;
/** "STARTUP" ... "PASSIVE_LISTENING", "unknown" outside the table. */
const char* conmon_audinate_port_state_string (std::uint16_t value);
/** "FAULTY" ... "NONE", "unknown" outside the table. */
const char* conmon_audinate_servo_state_string (std::uint16_t value);

//==============================================================================
// Clocking status (0x0020).
std::uint16_t conmon_audinate_clocking_status_get_servo_state (const conmon_message_body_t* body, conmon_audinate_body_size size);
int conmon_audinate_clocking_status_is_clock_preferred (const conmon_message_body_t* body, conmon_audinate_body_size size);
std::uint32_t conmon_audinate_clocking_status_get_drift (const conmon_message_body_t* body, conmon_audinate_body_size size);
/** 0 below version 0x0400, without an extension block, or when the block
    does not lie inside the body. */
std::uint32_t conmon_audinate_clocking_status_get_max_drift (const conmon_message_body_t* body, conmon_audinate_body_size size);
std::uint16_t conmon_audinate_clocking_status_get_capabilities (const conmon_message_body_t* body, conmon_audinate_body_size size);
std::uint16_t conmon_audinate_clocking_status_num_ports (const conmon_message_body_t* body, conmon_audinate_body_size size);
const conmon_audinate_clock_port* conmon_audinate_clocking_status_port_at_index (const conmon_message_body_t* body,
                                                                                 conmon_audinate_body_size size,
                                                                                 std::uint16_t index);
std::uint16_t conmon_audinate_port_status_get_port_state (const conmon_audinate_clock_port* port);

//==============================================================================
// Interface statistics status (0x0040).
std::uint16_t conmon_audinate_ifstats_status_num_interfaces (const conmon_message_body_t* body, conmon_audinate_body_size size);
/** Null for an interface beyond the count, a port other than 0 up to version
    0x0200, a port beyond the interface's port count later, or a block or
    record outside the body. */
const conmon_audinate_ifstats* conmon_audinate_ifstats_status_interface_port_at_index (const conmon_message_body_t* body,
                                                                                       conmon_audinate_body_size size,
                                                                                       std::uint16_t interfaceIndex,
                                                                                       std::uint16_t port);
std::uint32_t conmon_audinate_ifstats_get_tx_util (const conmon_audinate_ifstats* record);
std::uint32_t conmon_audinate_ifstats_get_rx_util (const conmon_audinate_ifstats* record);
std::uint32_t conmon_audinate_ifstats_get_tx_errors (const conmon_audinate_ifstats* record);
std::uint32_t conmon_audinate_ifstats_get_rx_errors (const conmon_audinate_ifstats* record);
std::uint16_t conmon_audinate_ifstats_get_flags (const conmon_audinate_ifstats* record);

//==============================================================================
// Interface status (0x0011).
std::uint16_t conmon_audinate_interface_status_num_interfaces (const conmon_message_body_t* body, conmon_audinate_body_size size);
const conmon_audinate_interface* conmon_audinate_interface_status_interface_at_index (const conmon_message_body_t* body,
                                                                                     conmon_audinate_body_size size,
                                                                                     std::uint16_t index);
std::uint32_t conmon_audinate_interface_get_link_speed (const conmon_audinate_interface* record);
std::uint16_t conmon_audinate_interface_get_flags (const conmon_audinate_interface* record);
const std::uint8_t* conmon_audinate_interface_get_mac_address (const conmon_audinate_interface* record);
/** The addresses in network byte order, as they were received. */
std::uint32_t conmon_audinate_interface_get_ip_address (const conmon_audinate_interface* record);
std::uint32_t conmon_audinate_interface_get_netmask (const conmon_audinate_interface* record);
std::uint32_t conmon_audinate_interface_get_dns_server (const conmon_audinate_interface* record);
std::uint32_t conmon_audinate_interface_get_gateway (const conmon_audinate_interface* record);

//==============================================================================
// Versions status (0x0060) and manufacturer versions status (0x00C0).
/** INVALIDDATA (outputs zeroed) when the version field lies outside the body;
    the build is 0 below version 0x0701 or outside the body. */
aud_error_t conmon_audinate_versions_status_get_dante_software_version_build (const conmon_message_body_t* body,
                                                                             conmon_audinate_body_size size,
                                                                             conmon_audinate_version* version,
                                                                             std::uint32_t* build);
aud_error_t conmon_audinate_versions_status_get_dante_firmware_version_build (const conmon_message_body_t* body,
                                                                             conmon_audinate_body_size size,
                                                                             conmon_audinate_version* version,
                                                                             std::uint32_t* build);
/** Null below version 0x070C, when empty, or without a terminator in the body. */
const char* conmon_audinate_versions_status_get_dante_model_name (const conmon_message_body_t* body, conmon_audinate_body_size size);
std::uint32_t conmon_audinate_versions_status_get_capability_flags (const conmon_message_body_t* body, conmon_audinate_body_size size);

/** The 8-byte ids; null when they lie outside the body. */
const dante_id64* conmon_audinate_manf_versions_status_get_manufacturer (const conmon_message_body_t* body, conmon_audinate_body_size size);
const dante_id64* conmon_audinate_manf_versions_status_get_model_id (const conmon_message_body_t* body, conmon_audinate_body_size size);
/** Null below version 0x0701, when empty, or without a terminator inside
    both the 128-byte field and the body. */
const char* conmon_audinate_manf_versions_status_get_manufacturer_name (const conmon_message_body_t* body, conmon_audinate_body_size size);
const char* conmon_audinate_manf_versions_status_get_model_name (const conmon_message_body_t* body, conmon_audinate_body_size size);
std::uint32_t conmon_audinate_manf_versions_status_get_model_version (const conmon_message_body_t* body, conmon_audinate_body_size size);

//==============================================================================
// Sample-rate (0x0080) and encoding (0x0082) status.
std::uint32_t conmon_audinate_srate_get_current (const conmon_message_body_t* body, conmon_audinate_body_size size);
/** 0 for a count or list offset of 0 or a list offset not a multiple of 4;
    otherwise the entries that lie inside the body. */
std::uint16_t conmon_audinate_srate_get_available_count (const conmon_message_body_t* body, conmon_audinate_body_size size);
/** Entry index of the list; 0 beyond the available count. */
std::uint32_t conmon_audinate_srate_get_available (const conmon_message_body_t* body, conmon_audinate_body_size size,
                                                   std::uint16_t index);
std::uint16_t conmon_audinate_enc_get_current (const conmon_message_body_t* body, conmon_audinate_body_size size);
std::uint16_t conmon_audinate_enc_get_available_count (const conmon_message_body_t* body, conmon_audinate_body_size size);
std::uint16_t conmon_audinate_enc_get_available (const conmon_message_body_t* body, conmon_audinate_body_size size,
                                                 std::uint16_t index);

//==============================================================================
// Control bodies.
void conmon_audinate_init_clocking_control (conmon_message_body_t* body, std::uint32_t parameter);
void conmon_audinate_clocking_control_set_preferred (conmon_message_body_t* body, std::uint8_t value);
void conmon_audinate_clocking_control_set_slave_only_enabled (conmon_message_body_t* body, int enabled);
std::uint16_t conmon_audinate_clocking_control_get_size (const conmon_message_body_t* body);

void conmon_audinate_init_srate_control (conmon_message_body_t* body, std::uint32_t parameter);
/** Rate 0 changes nothing. */
void conmon_audinate_srate_control_set_rate (conmon_message_body_t* body, std::uint32_t rate);
std::uint16_t conmon_audinate_srate_control_get_size();

void conmon_audinate_init_enc_control (conmon_message_body_t* body, std::uint32_t parameter);
void conmon_audinate_enc_control_set_encoding (conmon_message_body_t* body, std::uint32_t encoding);
std::uint16_t conmon_audinate_enc_control_get_size (const conmon_message_body_t* body);

void conmon_audinate_init_ifstats_control (conmon_message_body_t* body, std::uint32_t parameter);
void conmon_audinate_ifstats_control_set_clear_errors (conmon_message_body_t* body);
std::uint16_t conmon_audinate_ifstats_control_get_size (const conmon_message_body_t* body);

void conmon_audinate_init_interface_control (conmon_message_body_t* body, std::uint32_t parameter);
void conmon_audinate_interface_control_set_interface_address_dynamic (conmon_message_body_t* body, std::uint16_t interfaceIndex);
/** The four addresses in network byte order. */
void conmon_audinate_interface_control_set_interface_address_static (conmon_message_body_t* body, std::uint16_t interfaceIndex,
                                                                     std::uint32_t address, std::uint32_t netmask,
                                                                     std::uint32_t dnsServer, std::uint32_t gateway);
/** Records and their optional texts; 0 when a text has no end before byte
    1448 or the records reach past it. 44 for the bodies the kit builds. */
std::uint16_t conmon_audinate_interface_control_get_size (const conmon_message_body_t* body);

void conmon_audinate_init_sys_reset_control (conmon_message_body_t* body, std::uint32_t parameter);
void conmon_audinate_sys_reset_control_set_mode (conmon_message_body_t* body, std::uint16_t mode);
std::uint16_t conmon_audinate_sys_reset_control_get_size (const conmon_message_body_t* body);
