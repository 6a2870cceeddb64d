#pragma once

#include <dante/kit/aud/aud_sockaddr.h>

#include <sys/socket.h>

//==============================================================================
// Conversions between the kit's address record and the system's, for the
// POSIX socket code only.

/** The system record of addr and its length; 0 for an address family the
    system cannot take. */
socklen_t aud_sockaddr_to_system (const aud_sockaddr* addr, sockaddr_storage* out);

/** The kit record of a system address; false for other families. */
bool aud_sockaddr_from_system (const sockaddr* in, socklen_t length, aud_sockaddr* out);

/** The system's address family of a kit family, or -1. */
int aud_sockaddr_system_family (std::uint8_t family);

/** The last system error as a kit result. */
aud_error_t aud_socket_last_error();
