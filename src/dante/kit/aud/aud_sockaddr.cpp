/*
 * Builds, reads, prints and compares the kit's socket address records. The IPv4 initialisers here
 * end in aud_sockaddr_init_inet, which rewrites the whole record once the family and the text have
 * been checked. Ports change byte order on the way in and out, while IPv4 addresses pass through
 * as they are. The accessors look at the family first, so a record has to be initialised before it
 * is read.
 */
#include "aud_sockaddr.h"

#include <cstdio>
#include <cstring>
#include <juce_core/juce_core.h>

namespace
{
    // The swap is its own inverse, so writing and reading a port share it. On a little-endian
    // machine 8700 (0x21FC) is stored as 0xFC21, which puts the bytes 21 FC in memory.
    std::uint16_t audSockaddrToNetwork16 (std::uint16_t value)
    {
        return juce::ByteOrder::swapIfLittleEndian (value);
    }

    aud_error_t audSockaddrCheckFamily (std::uint8_t family)
    {
        if (family == AUD_AF_UNSPEC)
            return AUD_ERR_INVALIDPARAMETER;

        return family == AUD_AF_INET ? AUD_SUCCESS : AUD_ERR_NOTSUPPORTED;
    }
}

bool aud_inaddr_is_multicast (std::uint32_t address)
{
    const auto first = reinterpret_cast<const std::uint8_t*> (&address)[0];
    return first >= 224 && first <= 239;
}

void aud_sockaddr_init_null (aud_sockaddr* addr)
{
    if (addr != nullptr)
        std::memset (addr, 0, sizeof (*addr));
}

aud_error_t aud_sockaddr_init_unspec (aud_sockaddr* addr, std::uint8_t family, std::uint16_t port)
{
    if (addr == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const aud_error_t result = audSockaddrCheckFamily (family);

    if (result != AUD_SUCCESS)
        return result;

    return aud_sockaddr_init_inet (addr, 0, port);
}

aud_error_t aud_sockaddr_init (aud_sockaddr* addr, std::uint8_t family, const char* text, std::uint16_t port)
{
    if (addr == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    aud_error_t result = audSockaddrCheckFamily (family);

    if (result != AUD_SUCCESS)
        return result;

    // Parsing goes into a local, so text that is not an address leaves addr unchanged.
    std::uint32_t address = 0;
    result = aud_inet_aton (text, &address);

    if (result != AUD_SUCCESS)
        return result;

    return aud_sockaddr_init_inet (addr, address, port);
}

aud_error_t aud_sockaddr_init_inet (aud_sockaddr* addr, std::uint32_t address, std::uint16_t port)
{
    if (addr == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    // Zeroing comes first because aud_sockaddr_equal also compares the eight unused bytes.
    aud_sockaddr_init_null (addr);
    addr->length = AUD_SOCKADDR_INET_LENGTH;
    addr->family = AUD_AF_INET;
    addr->port = audSockaddrToNetwork16 (port);
    addr->address = address;
    return AUD_SUCCESS;
}

aud_error_t aud_sockaddr_init_unix (aud_sockaddr* addr, const char* path)
{
    if (addr == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    aud_sockaddr_init_null (addr);
    addr->family = AUD_AF_LOCAL;
    return aud_sockaddr_set_unix_path (addr, path);
}

const char* aud_sockaddr_unix_path (const aud_sockaddr* addr)
{
    return addr != nullptr && addr->family == AUD_AF_LOCAL ? addr->path : nullptr;
}

aud_error_t aud_sockaddr_set_port (aud_sockaddr* addr, std::uint16_t port)
{
    if (addr == nullptr || addr->family != AUD_AF_INET)
        return AUD_ERR_AFNOSUPPORT;

    addr->port = audSockaddrToNetwork16 (port);
    return AUD_SUCCESS;
}

std::uint16_t aud_sockaddr_port (const aud_sockaddr* addr)
{
    return addr != nullptr && addr->family == AUD_AF_INET ? audSockaddrToNetwork16 (addr->port) : 0;
}

bool aud_sockaddr_is_multicast (const aud_sockaddr* addr)
{
    return addr != nullptr && addr->family == AUD_AF_INET && aud_inaddr_is_multicast (addr->address);
}

char* aud_sockaddr_to_string (const aud_sockaddr* addr, char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0)
        return buffer;

    buffer[0] = '\0';

    if (addr == nullptr)
        return buffer;

    if (addr->family == AUD_AF_LOCAL)
    {
        std::snprintf (buffer, size, "%s", addr->path);
    }
    else if (addr->family == AUD_AF_INET && size >= 16)
    {
        char dotted[16];
        aud_inet_ntoa (addr->address, dotted, sizeof (dotted));
        std::snprintf (buffer, size, "%s:%u (len=%u)", dotted, (unsigned) aud_sockaddr_port (addr),
                       (unsigned) addr->length);
    }

    return buffer;
}

bool aud_sockaddr_equal (const aud_sockaddr* a, const aud_sockaddr* b)
{
    if (a == nullptr || b == nullptr || a->family == AUD_AF_UNSPEC || b->family == AUD_AF_UNSPEC)
        return false;

    // Bytes behind the terminator do not count, and the bound stops at the end of the path field.
    if (a->family == AUD_AF_LOCAL && b->family == AUD_AF_LOCAL)
        return std::strncmp (a->path, b->path, sizeof (a->path)) == 0;

    // length can hold up to 255, more than the record has, hence the cap.
    const size_t length = std::min ((size_t) a->length, sizeof (aud_sockaddr));
    return std::memcmp (a, b, length) == 0;
}
