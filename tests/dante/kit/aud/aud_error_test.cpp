#include <dante/kit/aud/aud_error.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

TEST (AudError, MessagesOfTableRowsAndUnknownCodes)
{
    char buffer[AUD_ERROR_MESSAGE_SIZE];

    EXPECT_STREQ (aud_error_message (AUD_SUCCESS, buffer), "success");
    EXPECT_STREQ (aud_error_message (AUD_ERR_NOTFOUND, buffer), "object or item not found: (0x000b=NOTFOUND)");
    EXPECT_STREQ (aud_error_message (AUD_ERR_NOTRUNNING, buffer), "not running: (0x0030=NOTRUNNING)");
    EXPECT_STREQ (aud_error_message (49, buffer), "(null): (0x0031=(null))");
    EXPECT_STREQ (aud_error_message (0x153, buffer), "(null): (0x0153=(null))");

    errno = ENOENT;
    EXPECT_EQ (std::string (aud_error_message (AUD_ERR_SYSTEM, buffer)),
               std::string ("System error: ") + std::strerror (ENOENT) + ": (0x0002)");

    EXPECT_STREQ (aud_error_get_name (AUD_ERR_ACCES), "ACCES");
    EXPECT_STREQ (aud_error_get_description (AUD_ERR_FAULT), "fault");
    EXPECT_EQ (aud_error_get_name (49), nullptr);
    EXPECT_EQ (aud_error_get_description (49), nullptr);
}

TEST (AudError, EveryRowHasNameAndText)
{
    for (aud_error_t code = 0; code <= AUD_ERR_NOTRUNNING; ++code)
    {
        ASSERT_NE (aud_error_get_name (code), nullptr) << code;
        ASSERT_NE (aud_error_get_description (code), nullptr) << code;
    }
}

TEST (AudError, SystemErrorsMapByTable)
{
    const struct { int error; aud_error_t result; } cases[] =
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
        { ESOCKTNOSUPPORT, AUD_ERR_SOCKTNOSUPPORT },
        { ENOSPC,          AUD_ERR_SYSTEM },
        { EIO,             AUD_ERR_SYSTEM },
        { -1,              AUD_ERR_SYSTEM }
    };

    for (const auto& c : cases)
        EXPECT_EQ (aud_error_from_system_error (c.error), c.result) << "errno " << c.error;
}
