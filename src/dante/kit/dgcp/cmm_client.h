#pragma once

#include <dante/kit/aud/aud_env.h>
#include <dante/kit/aud/aud_log.h>
#include "dgcp2.h"

#include <cstdint>

struct dapi;

//==============================================================================
/**
    The client of the host's Dante configuration service (127.0.0.1 UDP 8850,
    DGCP2 with 20-byte heads, version 0x1001). It keeps the latest copies of
    what the service reports (system information, host interface options,
    state) and sends a new system configuration on request; one callback tells
    the application what changed.

    Kit thread only: the client takes no lock, so a caller on another thread
    must serialise its calls and its reading of the copies with the kit's
    thread. The copies' pointers stay valid for the client's life.
*/
struct cmm_client;

enum : std::uint16_t
{
    CMM_PROTOCOL_VERSION = 0x1001,
    CMM_DEFAULT_PORT     = 8850,

    CMM_OPCODE_OPTIONS    = 0x100,
    CMM_OPCODE_STATE      = 0x101,
    CMM_OPCODE_SET_CONFIG = 0x110,

    CMM_MAX_INTERFACES = 16,
    CMM_MAX_CONFIG_INTERFACES = 2,
    CMM_MAX_PROCESSES = 16
};

/** A host interface: a name of 32-bit characters and a MAC address. */
struct cmm_interface
{
    std::uint32_t name[64];         ///< zero-terminated, at most 63 characters
    std::uint8_t mac[6];
};

extern const cmm_interface k_cmm_interface_zero;

struct cmm_system_options
{
    std::uint16_t num_interfaces;
    cmm_interface interfaces[CMM_MAX_INTERFACES];
};

struct cmm_config
{
    std::uint16_t num_interfaces;   ///< entry 0 primary, entry 1 secondary
    cmm_interface interfaces[CMM_MAX_CONFIG_INTERFACES];
};

struct cmm_system_info
{
    std::uint8_t value0;
    std::uint8_t value1;
    std::uint16_t value2;
    std::uint16_t max_dante_networks;
};

struct cmm_process
{
    char name[64];
    std::uint32_t process_id;
    std::uint32_t flag;             ///< 0 or 1
};

enum : std::uint16_t
{
    CMM_SYSTEM_STATUS_UNKNOWN         = 0,
    CMM_SYSTEM_STATUS_READY           = 1,
    CMM_SYSTEM_STATUS_CHANGING        = 2,
    CMM_SYSTEM_STATUS_INVALID_CONFIG  = 3,
    CMM_SYSTEM_STATUS_OPTIONS_CHANGED = 4
};

struct cmm_system_state
{
    std::uint16_t system_status;
    char dante_device_name[32];
    cmm_config current;
    cmm_config pending;
    std::uint16_t num_processes;
    cmm_process processes[CMM_MAX_PROCESSES];
};

enum : std::uint16_t
{
    CMM_SYSTEM_CONFIG_FLAG_CONFIG = 0x1,
    CMM_SYSTEM_CONFIG_FLAG_LOCK   = 0x2
};

struct cmm_system_config
{
    std::uint16_t flags;
    const cmm_config* config;
    std::uint32_t lock;
};

enum : std::uint32_t
{
    CMM_CLIENT_EVENT_REQUEST_DONE     = 0x01,
    CMM_CLIENT_EVENT_CONNECTION       = 0x02,
    CMM_CLIENT_EVENT_OWN_PROCESS_FLAG = 0x04,
    CMM_CLIENT_EVENT_OPTIONS          = 0x08,
    CMM_CLIENT_EVENT_STATE            = 0x10
};

struct cmm_client_event_info_t
{
    std::uint32_t flags;
    aud_error_t error;
};

typedef void (*cmm_client_event_fn) (cmm_client* client, const cmm_client_event_info_t* info);

//==============================================================================
cmm_client* cmm_client_new_dapi (dapi* api);
cmm_client* cmm_client_new (aud_env* env);
/** Releases the socket, the DGCP2 client and the record; null ignored. */
void cmm_client_delete (cmm_client* client);

/** The service's port; 0 (the default) means 8850. Takes effect at init. */
void cmm_client_set_port (cmm_client* client, std::uint16_t port);
aud_error_t cmm_client_init (cmm_client* client, const char* name);
void cmm_client_set_context (cmm_client* client, void* context);
void* cmm_client_get_context (const cmm_client* client);
void cmm_client_set_event_cb (cmm_client* client, cmm_client_event_fn callback);
aud_error_t cmm_client_connect (cmm_client* client);
aud_error_t cmm_client_set_system_config (cmm_client* client, const cmm_system_config* config);
/** 0 disconnected, 1 connecting, 2 connected. */
std::uint32_t cmm_client_get_connection_state (const cmm_client* client);

const cmm_system_info* cmm_client_get_system_info (const cmm_client* client);
const cmm_system_options* cmm_client_get_system_options (const cmm_client* client);
const cmm_system_state* cmm_client_get_system_state (const cmm_client* client);
cmm_config* cmm_client_get_temp_config (cmm_client* client);

//==============================================================================
std::uint16_t cmm_info_max_dante_networks (const cmm_system_info* info);
std::uint16_t cmm_options_num_interfaces (const cmm_system_options* options);
const cmm_interface* cmm_options_interface_at_index (const cmm_system_options* options, std::uint16_t index);
const cmm_interface* cmm_options_interface_with_name (const cmm_system_options* options, const std::uint32_t* name);
std::uint16_t cmm_config_num_interfaces (const cmm_config* config);
const cmm_interface* cmm_config_interface_at_index (const cmm_config* config, std::uint16_t index);
void cmm_config_reset (cmm_config* config);
aud_error_t cmm_config_add_interface (cmm_config* config, const cmm_system_options* options, const std::uint8_t* mac);
aud_error_t cmm_config_add_null_interface (cmm_config* config);
const std::uint32_t* cmm_interface_get_name (const cmm_interface* iface);
const std::uint8_t* cmm_interface_get_mac_address (const cmm_interface* iface);
const cmm_config* cmm_state_get_current_config (const cmm_system_state* state);

void cmm_log_options (aud_logger* log, std::uint32_t level, const cmm_system_options* options, const char* prefix);
void cmm_log_config (aud_logger* log, std::uint32_t level, const cmm_config* config, const char* prefix);
void cmm_log_system_config (aud_logger* log, std::uint32_t level, const cmm_system_config* config, const char* prefix);
void cmm_log_state (aud_logger* log, std::uint32_t level, const cmm_system_state* state, const char* prefix);

//==============================================================================
// Body codecs on DGCP2 messages; each returns the first failing body operation's code.
aud_error_t cmmp_write_process (dgcp2_message* message, const cmm_process* process, std::uint16_t* offset);
aud_error_t cmmp_read_process (const dgcp2_message* message, std::uint16_t offset, cmm_process* out);
aud_error_t cmmp_read_info (const dgcp2_message* message, cmm_system_info* out);
aud_error_t cmmp_read_interface (const dgcp2_message* message, std::uint16_t offset, cmm_interface* out);
aud_error_t cmmp_write_interfaces (dgcp2_message* message, std::uint16_t count, const cmm_interface* interfaces,
                                   std::uint16_t* offset);
aud_error_t cmmp_read_options (const dgcp2_message* message, cmm_system_options* out);
aud_error_t cmmp_read_config (const dgcp2_message* message, std::uint16_t offset, cmm_config* out);
aud_error_t cmmp_write_system_config (dgcp2_message* message, const cmm_system_config* config, std::uint16_t* offset);
aud_error_t cmmp_read_state (const dgcp2_message* message, cmm_system_state* out);
/** The service side's writers (used by the stand-in and tests). */
aud_error_t cmmp_write_info (dgcp2_message* message, const cmm_system_info* info);
aud_error_t cmmp_write_options (dgcp2_message* message, const cmm_system_options* options);
aud_error_t cmmp_write_state (dgcp2_message* message, const cmm_system_state* state);
aud_error_t cmmp_read_system_config (const dgcp2_message* message, cmm_system_config* out, cmm_config* config);

const char* cmmp_status_to_string (std::uint16_t status);
aud_error_t cmmp_status_to_error (std::uint16_t status);
