#pragma once

#include "aud_error.h"

#include <cstddef>
#include <cstdint>

struct in_addr;

//==============================================================================
/**
    A socket address of the kit: IPv4 or local (file-system).

    IPv4 addresses and ports are stored in network byte order; IPv4 addresses
    travel through the kit as u32 values in network byte order. length is the
    number of meaningful bytes, as a BSD address record counts them: 16 for
    IPv4, the path length plus 3 for a local address; aud_sockaddr_equal
    compares that many bytes. Every initialiser zeroes the whole record first.
*/
struct aud_sockaddr
{
    std::uint8_t length;
    std::uint8_t family;        ///< AUD_AF_UNSPEC, AUD_AF_INET or AUD_AF_LOCAL
    std::uint16_t port;         ///< IPv4, network byte order
    std::uint32_t address;      ///< IPv4, network byte order
    std::uint8_t zero[8];
    char path[104];             ///< local: at most 103 characters and a terminator
};

enum : std::uint8_t
{
    AUD_AF_UNSPEC = 0,
    AUD_AF_LOCAL  = 1,
    AUD_AF_INET   = 2
};

/** The length of an IPv4 address record. */
enum { AUD_SOCKADDR_INET_LENGTH = 16 };

//==============================================================================
/** Parses dotted text (and the system's shorter numeric forms) into a network
    order address; INVALIDPARAMETER when the text is not an address. */
aud_error_t aud_inet_aton (const char* text, std::uint32_t* out);

/** Writes the dotted text of a network order address and returns buffer; null
    (nothing written) when size is below 16. */
char* aud_inet_ntoa (std::uint32_t address, char* buffer, size_t size);

/** First octet 224 to 239. */
bool aud_inaddr_is_multicast (std::uint32_t address);

//==============================================================================
void aud_sockaddr_init_null (aud_sockaddr* addr);

/** The IPv4 any-address with port (host order). Family 0 gives
    INVALIDPARAMETER, other families than IPv4 NOTSUPPORTED. */
aud_error_t aud_sockaddr_init_unspec (aud_sockaddr* addr, std::uint8_t family, std::uint16_t port);

/** An IPv4 address from dotted text, with port (host order). */
aud_error_t aud_sockaddr_init (aud_sockaddr* addr, std::uint8_t family, const char* text, std::uint16_t port);

/** An IPv4 address from a network order u32, with port in host order. */
aud_error_t aud_sockaddr_init_inet (aud_sockaddr* addr, std::uint32_t address, std::uint16_t port);

/** An IPv4 address from the system's address record, with port in host order. */
aud_error_t aud_sockaddr_init_inaddr (aud_sockaddr* addr, const in_addr* address, std::uint16_t port);

/** A local address (aud_sockaddr_set_unix_path). */
aud_error_t aud_sockaddr_init_unix (aud_sockaddr* addr, const char* path);

/** Sets the path of a local address: an absolute path as it is, a relative one
    under the working directory (TRUNCATED beyond 103 characters). A null or
    empty path asks for a fresh file in a runtime folder that only this user
    can enter (NODATA when none can be made). */
aud_error_t aud_sockaddr_set_unix_path (aud_sockaddr* addr, const char* path);

/** The path of a local address, else null. */
const char* aud_sockaddr_unix_path (const aud_sockaddr* addr);

/** AFNOSUPPORT unless IPv4; port in host order. */
aud_error_t aud_sockaddr_set_port (aud_sockaddr* addr, std::uint16_t port);

/** The port in host order for IPv4, else 0. */
std::uint16_t aud_sockaddr_port (const aud_sockaddr* addr);

bool aud_sockaddr_is_multicast (const aud_sockaddr* addr);

/** The path of a local address, "10.1.2.3:8700 (len=16)" for IPv4, an empty
    text otherwise (or for IPv4 when size is below 16). Returns buffer. */
char* aud_sockaddr_to_string (const aud_sockaddr* addr, char* buffer, size_t size);

/** False for null or unspecified addresses; local addresses compare their
    paths; others their first length bytes. */
bool aud_sockaddr_equal (const aud_sockaddr* a, const aud_sockaddr* b);

/** Resolves host and service for datagram sockets of family (the kit asks
    only for "127.0.0.1" and a port number) into addr. */
aud_error_t aud_sockaddr_init_dns_datagram (aud_sockaddr* addr, std::uint8_t family, const char* host,
                                            const char* service);
