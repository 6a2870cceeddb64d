#pragma once

#include <dante/kit/aud/aud_error.h>
#include <dante/kit/aud/aud_utime.h>
#include "conmon_message.h"

#include <cstddef>
#include <cstdint>

//==============================================================================
/**
    The messages between a conmon client and the local conmon server on the
    same computer: a 10-byte head (version, size, sequence number, opcode,
    status; u16 each in host byte order, as both ends share the machine), then
    fields at fixed offsets. Conmon messages carried inside keep their own
    big-endian head and body.

    Writers fill a buffer of at least CONMON_IPC_BUFFER_SIZE bytes and set the
    head's size. Readers take a message that conmon_ipc_validate accepted; they
    still never read past the head's size. Pure functions, any thread.
*/

enum : std::uint16_t
{
    CONMON_IPC_HEAD_SIZE = 10,
    CONMON_IPC_BUFFER_SIZE = 6940,
    CONMON_IPC_VERSION_DEFAULT = 0x1503,

    CONMON_IPC_OPCODE_NULL                 = 0x0000,
    CONMON_IPC_OPCODE_CONNECT              = 0x0100,
    CONMON_IPC_OPCODE_DISCONNECT           = 0x0101,
    CONMON_IPC_OPCODE_DEVICE_NAME          = 0x0200,
    CONMON_IPC_OPCODE_REGISTER             = 0x0300,
    CONMON_IPC_OPCODE_DEREGISTER           = 0x0301,
    CONMON_IPC_OPCODE_SUBSCRIBE            = 0x0310,
    CONMON_IPC_OPCODE_UNSUBSCRIBE          = 0x0311,
    CONMON_IPC_OPCODE_CLEAR_REMOTE         = 0x0330,
    CONMON_IPC_OPCODE_SEND_MESSAGE         = 0x0400,
    CONMON_IPC_OPCODE_NETWORKS_CHANGED     = 0x0500,
    CONMON_IPC_OPCODE_DEVICE_NAME_CHANGED  = 0x0501,
    CONMON_IPC_OPCODE_DNS_DOMAIN_CHANGED   = 0x0502,
    CONMON_IPC_OPCODE_MESSAGE_RECEIVED     = 0x0510,
    CONMON_IPC_OPCODE_NAMED_MESSAGE        = 0x0511,
    CONMON_IPC_OPCODE_SUBSCRIPTIONS_CHANGED = 0x0521,

    CONMON_IPC_CONNECT_RESPONSE_SIZE     = 324,
    CONMON_IPC_OLD_CONNECT_RESPONSE_SIZE = 56,
    CONMON_IPC_NETWORK_RECORD_SIZE       = 36,
    CONMON_IPC_OLD_NETWORK_RECORD_SIZE   = 88,
    CONMON_IPC_SEND_MESSAGE_BODY_OFFSET  = 76,
    CONMON_IPC_MESSAGE_RECEIVED_OFFSET   = 16,
    CONMON_IPC_NAMED_MESSAGE_OFFSET      = 48
};

/** IPC statuses (the low 12 bits of the status field). */
constexpr std::uint16_t CONMON_IPC_STATUS_REQUEST         = 0;
constexpr std::uint16_t CONMON_IPC_STATUS_RESPONSE        = 1;
constexpr std::uint16_t CONMON_IPC_STATUS_EVENT           = 2;
constexpr std::uint16_t CONMON_IPC_STATUS_INVALID_VERSION = 3;
constexpr std::uint16_t CONMON_IPC_STATUS_INVALID_SIZE    = 4;
constexpr std::uint16_t CONMON_IPC_STATUS_INVALID_OPCODE  = 5;
constexpr std::uint16_t CONMON_IPC_STATUS_INVALID_STATUS  = 6;
constexpr std::uint16_t CONMON_IPC_STATUS_INVALID_DATA    = 7;
constexpr std::uint16_t CONMON_IPC_STATUS_NOT_SUPPORTED   = 9;

/** Where a received control message came from (0x0510 flags bits 8-9). */
enum : std::uint16_t
{
    CONMON_IPC_ORIGIN_ADHOC  = 2,
    CONMON_IPC_ORIGIN_DOMAIN = 3
};

//==============================================================================
std::uint16_t conmon_ipc_get_version (const std::uint8_t* message);
std::uint16_t conmon_ipc_get_size (const std::uint8_t* message);
std::uint16_t conmon_ipc_get_seqnum (const std::uint8_t* message);
std::uint16_t conmon_ipc_get_opcode (const std::uint8_t* message);
/** The whole status field, flags included. */
std::uint16_t conmon_ipc_get_status_field (const std::uint8_t* message);
/** The low 12 bits. */
std::uint16_t conmon_ipc_get_status (const std::uint8_t* message);
void conmon_ipc_set_seqnum (std::uint8_t* message, std::uint16_t seqnum);
void conmon_ipc_set_status_field (std::uint8_t* message, std::uint16_t status);
/** Starts a message: version, size 10, sequence number, opcode, status 0. */
void conmon_ipc_init_head (std::uint8_t* message, std::uint16_t version, std::uint16_t seqnum, std::uint16_t opcode);

//==============================================================================
/** The server's answer to a connect request. */
struct conmon_ipc_connect_response_data
{
    std::uint16_t server_flags;
    std::uint8_t server_version[4];     ///< major, minor, bugfix (u16, host order)
    std::uint32_t server_word;
    char device_name[32];
    char dns_domain_name[256];
    conmon_instance_id instance_id;
    conmon_networks networks;
};

aud_error_t conmon_ipc_write_connect_request (std::uint8_t* buffer, std::uint16_t version, std::uint16_t seqnum,
                                              const char* name, std::uint16_t timeoutField);

aud_error_t conmon_ipc_read_connect_response (const std::uint8_t* message, std::uint16_t* serverFlags,
                                              std::uint8_t* serverVersion, std::uint32_t* serverWord, char* name,
                                              char* dnsDomain, conmon_instance_id* instance, conmon_networks* networks);
aud_error_t conmon_ipc_read_connect_response_data (const std::uint8_t* message, conmon_ipc_connect_response_data* data);
aud_error_t conmon_ipc_read_networks_changed (const std::uint8_t* message, conmon_networks* networks);

/** Writes the network records of the given layout version (server side). */
void conmon_ipc_write_network_record (std::uint8_t* record, std::uint16_t version, const conmon_network* network);

aud_error_t conmon_ipc_write_register_messages_request (std::uint8_t* buffer, std::uint16_t version, std::uint16_t seqnum,
                                                        int registerFlag, conmon_channel_type type,
                                                        std::uint16_t handlerSelector, std::uint16_t port);
aud_error_t conmon_ipc_write_subscribe_request (std::uint8_t* buffer, std::uint16_t version, std::uint16_t seqnum,
                                                conmon_channel_type type, const char* name, std::uint16_t port);
aud_error_t conmon_ipc_write_unsubscribe_request (std::uint8_t* buffer, std::uint16_t version, std::uint16_t seqnum,
                                                  conmon_channel_type type, const char* name, std::uint16_t port);

aud_error_t conmon_ipc_read_subscription_changes (const std::uint8_t* message, std::uint16_t* listFlag, std::uint16_t* count);
/** Record index as a receive subscription; INVALIDPARAMETER beyond the count
    or the message. */
aud_error_t conmon_ipc_read_subscription_change (const std::uint8_t* message, std::uint16_t index,
                                                 conmon_client_subscription* out);
/** The size of one subscription-change record at a version (72 or 48). */
std::uint16_t conmon_ipc_subscription_record_size (std::uint16_t version);
/** The offset of the first subscription-change record (16 or 12). */
std::uint16_t conmon_ipc_subscription_records_offset (std::uint16_t version);

/** Channel type 0 writes the control form to a named device, any other type
    the channel form. The time-out goes out normalised; null writes 0 s 0 µs.
    INVALIDPARAMETER for a body above 1448 bytes (nothing of the conmon
    message written). */
aud_error_t conmon_ipc_write_send_message (std::uint8_t* buffer, std::uint16_t version, std::uint16_t seqnum,
                                           conmon_channel_type type, const aud_utime* timeout, const char* deviceName,
                                           std::uint16_t headCode, const std::uint8_t* vendorId,
                                           const std::uint8_t* body, std::uint16_t bodySize);

/** An IPC status: 0 when the message may be read, else why not. */
std::uint16_t conmon_ipc_validate (const std::uint8_t* message, std::size_t length);
aud_error_t conmon_ipc_status_to_error (std::uint16_t status);
/** The text of the low 12 bits, null for a status without a row. */
const char* conmon_ipc_status_to_string (std::uint16_t status);
