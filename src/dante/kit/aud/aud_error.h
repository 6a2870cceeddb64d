#pragma once

#include <cstdint>

//==============================================================================
/**
    The result of every Dante kit operation: 0 for success, anything else names
    what went wrong. Codes 0 to 48 have a name and a text; codes above 48 that
    some kit parts return have neither.

    All functions run on the kit's thread and lock nothing.
*/
typedef std::uint32_t aud_error_t;

enum : aud_error_t
{
    AUD_SUCCESS                  = 0,
    AUD_ERR_DONE                 = 1,
    AUD_ERR_SYSTEM               = 2,
    AUD_ERR_INVALIDPARAMETER     = 3,
    AUD_ERR_INVALIDDATA          = 4,
    AUD_ERR_INVALIDSTATE         = 5,
    AUD_ERR_NOMEMORY             = 6,
    AUD_ERR_INTERRUPTED          = 7,
    AUD_ERR_TRUNCATED            = 8,
    AUD_ERR_NOTSUPPORTED         = 9,
    AUD_ERR_TIMEDOUT             = 10,
    AUD_ERR_NOTFOUND             = 11,
    AUD_ERR_DNSSDFAIL            = 12,
    AUD_ERR_RANGE                = 13,
    AUD_ERR_POLICY               = 14,
    AUD_ERR_VERSION              = 15,
    AUD_ERR_ACCES                = 16,
    AUD_ERR_ADDRINUSE            = 17,
    AUD_ERR_ADDRNOTAVAIL         = 18,
    AUD_ERR_AFNOSUPPORT          = 19,
    AUD_ERR_ALREADY              = 20,
    AUD_ERR_BADF                 = 21,
    AUD_ERR_CONNABORTED          = 22,
    AUD_ERR_CONNREFUSED          = 23,
    AUD_ERR_CONNRESET            = 24,
    AUD_ERR_DESTADDRREQ          = 25,
    AUD_ERR_FAULT                = 26,
    AUD_ERR_HOSTUNREACH          = 27,
    AUD_ERR_INPROGRESS           = 28,
    AUD_ERR_ISCONN               = 29,
    AUD_ERR_MFILE                = 30,
    AUD_ERR_MSGSIZE              = 31,
    AUD_ERR_NETDOWN              = 32,
    AUD_ERR_NETRESET             = 33,
    AUD_ERR_NETUNREACH           = 34,
    AUD_ERR_NOBUFS               = 35,
    AUD_ERR_NODATA               = 36,
    AUD_ERR_NODEV                = 37,
    AUD_ERR_NOPROTOOPT           = 38,
    AUD_ERR_NORECOVERY           = 39,
    AUD_ERR_NOTCONN              = 40,
    AUD_ERR_NOTINITIALISED       = 41,
    AUD_ERR_NOTSOCK              = 42,
    AUD_ERR_PROTONOSUPPORT       = 43,
    AUD_ERR_PROTOTYPE            = 44,
    AUD_ERR_SHUTDOWN             = 45,
    AUD_ERR_SOCKTNOSUPPORT       = 46,
    AUD_ERR_TRYAGAIN             = 47,
    AUD_ERR_NOTRUNNING           = 48
};

/** The size of the buffer aud_error_message writes into: 512 characters and a
    terminator. */
enum { AUD_ERROR_MESSAGE_SIZE = 513 };

//==============================================================================
/** The short name of a code ("NOTFOUND"), or null for a code without a row. */
const char* aud_error_get_name (aud_error_t code);

/** The text of a code ("object or item not found"), or null. */
const char* aud_error_get_description (aud_error_t code);

/** Writes the message of a code into buffer (AUD_ERROR_MESSAGE_SIZE bytes) and
    returns it: "success" for 0; for SYSTEM the operating system's text and
    number of the calling thread's last error; otherwise the text, the code in
    hexadecimal and the name, as "invalid data: (0x0004=INVALIDDATA)". Codes
    without a row print "(null)" for both texts. */
char* aud_error_message (aud_error_t code, char* buffer);

//==============================================================================
/** The calling thread's last operating-system error number; read it before any
    other system call. */
int aud_system_error_get_last();

/** The operating system's text for an error number. */
const char* aud_system_error_get_description (int error);

/** The kit result for an operating-system error number; SYSTEM for numbers the
    kit has no row for. A would-block condition reads as TIMEDOUT, which the kit
    treats as nothing to read. */
aud_error_t aud_error_from_system_error (int error);
