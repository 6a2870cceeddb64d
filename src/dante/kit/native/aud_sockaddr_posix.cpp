/*
 * Converts between the kit's address record and the system's socket addresses, and builds kit
 * records from text, paths and host names. Local addresses end up as absolute paths: one given by
 * the caller, one joined to the working directory, or a fresh file in a private folder made once
 * per process. Ports and IPv4 addresses stay in network byte order inside the record, so they are
 * copied to the system form unchanged. Name lookup reuses the system-to-kit conversion on the
 * results of getaddrinfo.
 */
#include "aud_socket_native.h"

#include <arpa/inet.h>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <string>
#include <sys/un.h>
#include <unistd.h>

namespace
{
    /** The folder for local socket files without a name of their own: made on
        first use, readable by this user only, removed (when empty) at exit. */
    const std::string& audSockaddrRuntimeFolder()
    {
        static std::string folder;
        static std::once_flag once;

        // A failed mkdtemp still counts as the one call, so folder then stays empty for the rest
        // of the process and callers must test for that.
        std::call_once (once, []
        {
            char pattern[] = "/tmp/kavrel-dante-XXXXXX";

            if (mkdtemp (pattern) != nullptr)
            {
                folder = pattern;
                // Registered after folder was constructed, so the handler runs before folder's
                // destructor and can still read the path. rmdir refuses a folder that still holds
                // socket files.
                std::atexit ([] { rmdir (audSockaddrRuntimeFolder().c_str()); });
            }
        });

        return folder;
    }

    aud_error_t audSockaddrStorePath (aud_sockaddr* addr, const std::string& path)
    {
        // One byte is kept back for the terminator. A path that is too long leaves addr untouched.
        if (path.size() > sizeof (addr->path) - 1)
            return AUD_ERR_TRUNCATED;

        // Clearing the whole field first supplies the terminator and wipes the tail of a longer
        // earlier path.
        std::memset (addr->path, 0, sizeof (addr->path));
        std::memcpy (addr->path, path.data(), path.size());
        // The stored length is the path's bytes plus 3, so a 10-byte path gives 13.
        // aud_sockaddr_from_system uses the same formula.
        addr->length = (std::uint8_t) (path.size() + 3);
        return AUD_SUCCESS;
    }
}

aud_error_t aud_socket_last_error()
{
    return aud_error_from_system_error (aud_system_error_get_last());
}

// The result is in network byte order, and out is written only when the text parses.
aud_error_t aud_inet_aton (const char* text, std::uint32_t* out)
{
    in_addr address {};

    if (text == nullptr || out == nullptr || inet_aton (text, &address) == 0)
        return AUD_ERR_INVALIDPARAMETER;

    *out = address.s_addr;
    return AUD_SUCCESS;
}

char* aud_inet_ntoa (std::uint32_t address, char* buffer, size_t size)
{
    if (buffer == nullptr || size < 16)
        return nullptr;

    in_addr in {};
    in.s_addr = address;
    return inet_ntop (AF_INET, &in, buffer, (socklen_t) size) != nullptr ? buffer : nullptr;
}

// The family must already be AUD_AF_LOCAL. An absolute path is stored as it is, a relative one is
// made absolute, and a null or empty one gets a new unique name.
aud_error_t aud_sockaddr_set_unix_path (aud_sockaddr* addr, const char* path)
{
    if (addr == nullptr || addr->family != AUD_AF_LOCAL)
        return AUD_ERR_INVALIDPARAMETER;

    if (path != nullptr && path[0] == '/')
        return audSockaddrStorePath (addr, path);

    // The absolute form keeps its meaning if the process changes directory later: "s1" in /home/a
    // becomes /home/a/s1.
    if (path != nullptr && path[0] != '\0')
    {
        char directory[PATH_MAX];

        if (getcwd (directory, sizeof (directory)) == nullptr)
            return aud_socket_last_error();

        return audSockaddrStorePath (addr, std::string (directory) + "/" + path);
    }

    // Never a guessed name in the shared temporary folder: another user could
    // claim it first.
    const std::string& folder = audSockaddrRuntimeFolder();

    if (folder.empty())
        return AUD_ERR_NODATA;

    // mkstemp replaces the six X characters inside this string and creates the file, which
    // reserves the name against other callers.
    std::string name = folder + "/sXXXXXX";
    const int fd = mkstemp (&name[0]);

    if (fd < 0)
        return AUD_ERR_NODATA;

    // Only the name is needed. The empty file stays on disk, and the bind code unlinks it just
    // before binding, as bind refuses an existing path.
    close (fd);
    return audSockaddrStorePath (addr, name);
}

aud_error_t aud_sockaddr_init_inaddr (aud_sockaddr* addr, const in_addr* address, std::uint16_t port)
{
    // A null address becomes 0, which is the wildcard address.
    return aud_sockaddr_init_inet (addr, address != nullptr ? address->s_addr : 0, port);
}

int aud_sockaddr_system_family (std::uint8_t family)
{
    switch (family)
    {
        case AUD_AF_INET:   return AF_INET;
        case AUD_AF_LOCAL:  return AF_UNIX;
        default:            return -1;
    }
}

socklen_t aud_sockaddr_to_system (const aud_sockaddr* addr, sockaddr_storage* out)
{
    std::memset (out, 0, sizeof (*out));

    if (addr == nullptr)
        return 0;

    if (addr->family == AUD_AF_INET)
    {
        auto* in = reinterpret_cast<sockaddr_in*> (out);
        in->sin_family = AF_INET;
        in->sin_port = addr->port;
        in->sin_addr.s_addr = addr->address;
        return sizeof (sockaddr_in);
    }

    if (addr->family == AUD_AF_LOCAL)
    {
        auto* un = reinterpret_cast<sockaddr_un*> (out);
        un->sun_family = AF_UNIX;
        std::strncpy (un->sun_path, addr->path, sizeof (un->sun_path) - 1);
        // The length covers the header before sun_path, the path and its terminator: with an
        // offset of 2, "/tmp/a" gives 2 + 6 + 1 = 9.
        return (socklen_t) (offsetof (sockaddr_un, sun_path) + std::strlen (un->sun_path) + 1);
    }

    return 0;
}

bool aud_sockaddr_from_system (const sockaddr* in, socklen_t length, aud_sockaddr* out)
{
    if (in == nullptr || out == nullptr)
        return false;

    // The length is checked before the cast, so a shorter record is never read as a full IPv4
    // address.
    if (in->sa_family == AF_INET && length >= (socklen_t) sizeof (sockaddr_in))
    {
        const auto* inet = reinterpret_cast<const sockaddr_in*> (in);
        aud_sockaddr_init_inet (out, inet->sin_addr.s_addr, ntohs (inet->sin_port));
        return true;
    }

    if (in->sa_family == AF_UNIX)
    {
        // An unnamed local socket may report only its family, which makes available 0 and the path
        // empty. The comparison also keeps the unsigned subtraction from wrapping.
        const auto* un = reinterpret_cast<const sockaddr_un*> (in);
        const size_t available = length > (socklen_t) offsetof (sockaddr_un, sun_path)
                                   ? (size_t) length - offsetof (sockaddr_un, sun_path) : 0;
        aud_sockaddr_init_null (out);
        out->family = AUD_AF_LOCAL;
        // The system need not terminate sun_path, so the scan stops at the reported length or at
        // the room in out->path, whichever is smaller.
        const size_t pathLength = strnlen (un->sun_path, std::min (available, sizeof (out->path) - 1));
        std::memcpy (out->path, un->sun_path, pathLength);
        out->length = (std::uint8_t) (pathLength + 3);
        return true;
    }

    return false;
}

aud_error_t aud_sockaddr_init_dns_datagram (aud_sockaddr* addr, std::uint8_t family, const char* host,
                                            const char* service)
{
    if (addr == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    addrinfo hints {};
    hints.ai_family = family == AUD_AF_UNSPEC ? AF_INET : aud_sockaddr_system_family (family);
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;

    // An unspecified family was turned into IPv4 above; local and unknown families are refused
    // here before any lookup.
    if (hints.ai_family != AF_INET)
        return AUD_ERR_NOTSUPPORTED;

    addrinfo* results = nullptr;
    const int status = getaddrinfo (host, service, &hints, &results);

    switch (status)
    {
        case 0:             break;
        case EAI_ADDRFAMILY: return AUD_ERR_NODATA;
        case EAI_AGAIN:     return AUD_ERR_TRYAGAIN;
        case EAI_BADFLAGS:  return AUD_ERR_INVALIDPARAMETER;
        case EAI_FAIL:      return AUD_ERR_FAULT;
        case EAI_FAMILY:    return AUD_ERR_NOTSUPPORTED;
        case EAI_MEMORY:    return AUD_ERR_NOMEMORY;
        case EAI_NODATA:    return AUD_ERR_NODATA;
        case EAI_NONAME:    return AUD_ERR_NOTFOUND;
        case EAI_SERVICE:   return AUD_ERR_NOTFOUND;
        case EAI_SOCKTYPE:  return AUD_ERR_NOTSUPPORTED;
        // EAI_SYSTEM lands here, and its real cause is the last system error.
        default:            return aud_socket_last_error();
    }

    aud_error_t result = AUD_ERR_NODATA;

    // The first result that converts wins. Its values are copied into addr, so the list can be
    // freed afterwards on either outcome.
    for (const addrinfo* r = results; r != nullptr; r = r->ai_next)
    {
        if (aud_sockaddr_from_system (r->ai_addr, r->ai_addrlen, addr))
        {
            result = AUD_SUCCESS;
            break;
        }
    }

    freeaddrinfo (results);
    return result;
}
