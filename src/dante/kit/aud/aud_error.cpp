/*
 * Turns kit error codes into names, descriptions and complete messages, and turns the system's
 * errno values into kit codes. Two constant tables hold the knowledge: one maps a kit code to its
 * texts, the other an errno value to a kit code. Both are scanned from the top, and a value
 * without a row gives null texts or AUD_ERR_SYSTEM. That last code carries no detail of its own,
 * so the message for it reads errno at the moment of formatting. Nothing here allocates or keeps
 * state, so a new code needs only its table rows.
 */
#include "aud_error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{
    // One kit code with its two texts. The texts are string literals, so pointers to them stay
    // valid for the whole run and must not be freed.
    struct audErrorRow
    {
        aud_error_t code;
        const char* name;
        const char* text;
    };

    // Searched from code 0 upwards; callers may rely on the first match.
    const audErrorRow audErrorTable[] =
    {
        { AUD_SUCCESS,              "SUCCESS",          "success" },
        { AUD_ERR_DONE,             "DONE",             "operation done" },
        { AUD_ERR_SYSTEM,           "SYSTEM",           "system-specific error" },
        { AUD_ERR_INVALIDPARAMETER, "INVALIDPARAMETER", "invalid parameter" },
        { AUD_ERR_INVALIDDATA,      "INVALIDDATA",      "invalid data" },
        { AUD_ERR_INVALIDSTATE,     "INVALIDSTATE",     "invalid state" },
        { AUD_ERR_NOMEMORY,         "NOMEMORY",         "out of memory" },
        { AUD_ERR_INTERRUPTED,      "INTERRUPTED",      "interrupted" },
        { AUD_ERR_TRUNCATED,        "TRUNCATED",        "message truncated" },
        { AUD_ERR_NOTSUPPORTED,     "NOTSUPPORTED",     "operation not supported" },
        { AUD_ERR_TIMEDOUT,         "TIMEDOUT",         "operation timed out" },
        { AUD_ERR_NOTFOUND,         "NOTFOUND",         "object or item not found" },
        { AUD_ERR_DNSSDFAIL,        "DNSSDFAIL",        "DNS-SD system failed" },
        { AUD_ERR_RANGE,            "RANGE",            "data out of range" },
        { AUD_ERR_POLICY,           "POLICY",           "administrative policy violation" },
        { AUD_ERR_VERSION,          "VERSION",          "unsupported version" },
        { AUD_ERR_ACCES,            "ACCES",            "access" },
        { AUD_ERR_ADDRINUSE,        "ADDRINUSE",        "address in use" },
        { AUD_ERR_ADDRNOTAVAIL,     "ADDRNOTAVAIL",     "address not available" },
        { AUD_ERR_AFNOSUPPORT,      "AFNOSUPPORT",      "address family not supported" },
        { AUD_ERR_ALREADY,          "ALREADY",          "operation already in progress" },
        { AUD_ERR_BADF,             "BADF",             "bad file" },
        { AUD_ERR_CONNABORTED,      "CONNABORTED",      "connection aborted" },
        { AUD_ERR_CONNREFUSED,      "CONNREFUSED",      "connection refused" },
        { AUD_ERR_CONNRESET,        "CONNRESET",        "connection reset" },
        { AUD_ERR_DESTADDRREQ,      "DESTADDRREQ",      "destination address required" },
        { AUD_ERR_FAULT,            "FAULT",            "fault" },
        { AUD_ERR_HOSTUNREACH,      "HOSTUNREACH",      "host unreachable" },
        { AUD_ERR_INPROGRESS,       "INPROGRESS",       "operation in progress" },
        { AUD_ERR_ISCONN,           "ISCONN",           "socket already connected" },
        { AUD_ERR_MFILE,            "MFILE",            "too many open files" },
        { AUD_ERR_MSGSIZE,          "MSGSIZE",          "message too long" },
        { AUD_ERR_NETDOWN,          "NETDOWN",          "network down" },
        { AUD_ERR_NETRESET,         "NETRESET",         "network reset" },
        { AUD_ERR_NETUNREACH,       "NETUNREACH",       "network unreachable" },
        { AUD_ERR_NOBUFS,           "NOBUFS",           "no buffers" },
        { AUD_ERR_NODATA,           "NODATA",           "no data" },
        { AUD_ERR_NODEV,            "NODEV",            "no such device" },
        { AUD_ERR_NOPROTOOPT,       "NOPROTOOPT",       "protocol not available" },
        { AUD_ERR_NORECOVERY,       "NORECOVERY",       "non-recoverable error" },
        { AUD_ERR_NOTCONN,          "NOTCONN",          "not connected" },
        { AUD_ERR_NOTINITIALISED,   "NOTINITIALISED",   "not initialised" },
        { AUD_ERR_NOTSOCK,          "NOTSOCK",          "not a socket" },
        { AUD_ERR_PROTONOSUPPORT,   "PROTONOSUPPORT",   "unsupported protocol" },
        { AUD_ERR_PROTOTYPE,        "PROTOTYPE",        "wrong protocol type for socket" },
        { AUD_ERR_SHUTDOWN,         "SHUTDOWN",         "socket has shut down" },
        { AUD_ERR_SOCKTNOSUPPORT,   "SOCKTNOSUPPORT",   "socket type not supported" },
        { AUD_ERR_TRYAGAIN,         "TRYAGAIN",         "try again" },
        { AUD_ERR_NOTRUNNING,       "NOTRUNNING",       "not running" }
    };

    // One errno value and the kit code it becomes. Several values may share a result, so the
    // mapping cannot be run backwards: EPERM and EACCES both give AUD_ERR_ACCES. A table also
    // accepts two names for the same number, such as EAGAIN and EWOULDBLOCK on Linux, which as
    // case labels in one switch would not compile.
    struct audErrorSystemRow
    {
        int error;
        aud_error_t result;
    };

    // First match wins. EWOULDBLOCK is EAGAIN here, and ENOTSUP EOPNOTSUPP.
    // SYSTEM, INVALIDDATA, INVALIDSTATE, TRUNCATED, NORECOVERY, NOTINITIALISED
    // and TRYAGAIN have no error number of their own.
    const audErrorSystemRow audErrorSystemTable[] =
    {
        { 0,               AUD_SUCCESS },
        { EINVAL,          AUD_ERR_INVALIDPARAMETER },
        { ENOMEM,          AUD_ERR_NOMEMORY },
        { EINTR,           AUD_ERR_INTERRUPTED },
        { ENOTSUP,         AUD_ERR_NOTSUPPORTED },
        { ETIMEDOUT,       AUD_ERR_TIMEDOUT },
        { EAGAIN,          AUD_ERR_TIMEDOUT },
        { EWOULDBLOCK,     AUD_ERR_TIMEDOUT },
        { ENOENT,          AUD_ERR_NOTFOUND },
        { ERANGE,          AUD_ERR_RANGE },
        { EPERM,           AUD_ERR_ACCES },
        { EACCES,          AUD_ERR_ACCES },
        { EADDRINUSE,      AUD_ERR_ADDRINUSE },
        { EADDRNOTAVAIL,   AUD_ERR_ADDRNOTAVAIL },
        { EAFNOSUPPORT,    AUD_ERR_AFNOSUPPORT },
        { EALREADY,        AUD_ERR_ALREADY },
        { EBADF,           AUD_ERR_BADF },
        { ECONNABORTED,    AUD_ERR_CONNABORTED },
        { ECONNREFUSED,    AUD_ERR_CONNREFUSED },
        { ECONNRESET,      AUD_ERR_CONNRESET },
        { EDESTADDRREQ,    AUD_ERR_DESTADDRREQ },
        { EFAULT,          AUD_ERR_FAULT },
        { EHOSTUNREACH,    AUD_ERR_HOSTUNREACH },
        { EINPROGRESS,     AUD_ERR_INPROGRESS },
        { EISCONN,         AUD_ERR_ISCONN },
        { EMFILE,          AUD_ERR_MFILE },
        { EMSGSIZE,        AUD_ERR_MSGSIZE },
        { ENETDOWN,        AUD_ERR_NETDOWN },
        { ENETRESET,       AUD_ERR_NETRESET },
        { ENETUNREACH,     AUD_ERR_NETUNREACH },
        { ENOBUFS,         AUD_ERR_NOBUFS },
        { ENODATA,         AUD_ERR_NODATA },
        { ENODEV,          AUD_ERR_NODEV },
        { ENOPROTOOPT,     AUD_ERR_NOPROTOOPT },
        { ENOTCONN,        AUD_ERR_NOTCONN },
        { ENOTSOCK,        AUD_ERR_NOTSOCK },
        { EPROTONOSUPPORT, AUD_ERR_PROTONOSUPPORT },
        { EPROTOTYPE,      AUD_ERR_PROTOTYPE },
        { ESHUTDOWN,       AUD_ERR_SHUTDOWN },
        { ESOCKTNOSUPPORT, AUD_ERR_SOCKTNOSUPPORT }
    };

    // Gives null for a code without a row, which each caller has to check before reading the
    // texts.
    const audErrorRow* audErrorFindRow (aud_error_t code)
    {
        for (const auto& row : audErrorTable)
            if (row.code == code)
                return &row;

        return nullptr;
    }
}

// Null for an unknown code, so the result must be checked before it is printed or compared.
const char* aud_error_get_name (aud_error_t code)
{
    const auto* row = audErrorFindRow (code);
    return row != nullptr ? row->name : nullptr;
}

const char* aud_error_get_description (aud_error_t code)
{
    const auto* row = audErrorFindRow (code);
    return row != nullptr ? row->text : nullptr;
}

// Writes the message into the caller's buffer, which must hold at least AUD_ERROR_MESSAGE_SIZE
// bytes, and returns that same buffer so the call can stand as a printf argument. A longer text is
// cut to fit and still terminated. A null buffer gives null. For example, AUD_ERR_TIMEDOUT yields
// "operation timed out: (0x", then its code in at least four hex digits, then "=TIMEDOUT)".
char* aud_error_message (aud_error_t code, char* buffer)
{
    if (buffer == nullptr)
        return nullptr;

    // Success is the bare word, without the code and name that the general form below adds.
    if (code == AUD_SUCCESS)
    {
        std::snprintf (buffer, AUD_ERROR_MESSAGE_SIZE, "success");
    }
    else if (code == AUD_ERR_SYSTEM)
    {
        // errno is copied before any other library call here can change it, and the copy supplies
        // both the text and the number. The caller must likewise format the message straight after
        // the failure, or a later call's error is reported instead. With errno at ENOENT, which is
        // 2 on Linux, the message ends in "(0x0002)".
        const int error = aud_system_error_get_last();
        std::snprintf (buffer, AUD_ERROR_MESSAGE_SIZE, "System error: %s: (0x%04x)",
                       aud_system_error_get_description (error), (unsigned) error);
    }
    else
    {
        // The C library prints a null text as "(null)"; spelled out, since
        // passing null to %s is undefined.
        const char* text = aud_error_get_description (code);
        // Name and text come from the same row, so an unknown code lacks both and prints as
        // "(null)" twice, with its number between them as the only clue.
        const char* name = aud_error_get_name (code);
        std::snprintf (buffer, AUD_ERROR_MESSAGE_SIZE, "%s: (0x%04x=%s)",
                       text != nullptr ? text : "(null)", (unsigned) code, name != nullptr ? name : "(null)");
    }

    return buffer;
}

// errno belongs to the calling thread, so this must run on the thread where the call failed. A
// successful call need not reset it, so the value means something only after a reported failure.
int aud_system_error_get_last()
{
    return errno;
}

// Takes an errno value, not a kit code. The text belongs to the C library and a later call may
// overwrite it, so use or copy it at once.
const char* aud_system_error_get_description (int error)
{
    return std::strerror (error);
}

// Maps an errno value to a kit code: 0 gives AUD_SUCCESS, and EAGAIN gives AUD_ERR_TIMEDOUT, so a
// socket call that would block looks the same as one that timed out.
aud_error_t aud_error_from_system_error (int error)
{
    for (const auto& row : audErrorSystemTable)
        if (row.error == error)
            return row.result;

    // An unlisted number is not kept in the result; it can be recovered only from errno, while
    // that still holds it.
    return AUD_ERR_SYSTEM;
}
