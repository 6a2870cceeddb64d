/*
 * Wraps POSIX datagram sockets in calls that return kit results. A socket is a plain int, negative
 * when closed: the opening calls demand a negative value and fill it in, and aud_socket_close sets
 * it back to -1. Addresses pass through the kit-to-system conversion on the way in and the reverse
 * on the way out. Local sockets also own a file on disk, which is removed before a bind and again
 * at close. Receive and send sizes are in-out: capacity or length on entry, bytes moved on
 * success.
 */
#include "aud_socket_native.h"

#include <dante/kit/aud/aud_interface.h>
#include <dante/kit/aud/aud_socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
    // Shared by the options whose value is an int; the multicast calls below pass other types and
    // call setsockopt themselves.
    aud_error_t audSocketOptionInt (int socket, int level, int option, int value)
    {
        if (socket < 0)
            return AUD_ERR_INVALIDPARAMETER;

        if (setsockopt (socket, level, option, &value, sizeof (value)) != 0)
            return aud_socket_last_error();

        return AUD_SUCCESS;
    }

    // A bound local socket leaves a file that outlives its descriptor, and a later bind to that
    // path would fail with "address in use". Unnamed sockets have an empty path and are skipped.
    void audSocketUnlinkLocal (const aud_sockaddr* addr)
    {
        if (addr->family == AUD_AF_LOCAL && addr->path[0] != '\0')
            unlink (addr->path);
    }

    // The result is in network byte order. With no interface, or one without an IPv4 address, the
    // wildcard leaves the choice to the system.
    std::uint32_t audSocketInterfaceAddress (const aud_interface* iface)
    {
        return iface != nullptr && iface->address.family == AUD_AF_INET ? iface->address.address : htonl (INADDR_ANY);
    }

    /** Opens a socket of addr's family and binds or connects it; closes it
        again on failure. */
    aud_error_t audSocketOpenAnd (int* socket, const aud_sockaddr* addr, bool bindIt)
    {
        // Requiring a negative value keeps an open descriptor from being overwritten and lost.
        if (socket == nullptr || *socket >= 0 || addr == nullptr)
            return AUD_ERR_INVALIDPARAMETER;

        aud_error_t result = aud_socket_init_datagram (socket, addr->family);

        if (result != AUD_SUCCESS)
            return result;

        sockaddr_storage system {};
        // The length cannot be 0 here, because aud_socket_init_datagram has already refused
        // families without a system form.
        const socklen_t length = aud_sockaddr_to_system (addr, &system);

        // Only for a bind: when connecting, the file belongs to the peer, and removing it would
        // make the peer unreachable.
        if (bindIt)
            audSocketUnlinkLocal (addr);

        const int status = bindIt ? ::bind (*socket, reinterpret_cast<sockaddr*> (&system), length)
                                  : ::connect (*socket, reinterpret_cast<sockaddr*> (&system), length);

        if (status != 0)
        {
            // Read before close, which may replace the last system error.
            result = aud_socket_last_error();
            ::close (*socket);
            *socket = -1;
        }

        return result;
    }
}

bool aud_socket_is_valid (int socket)
{
    return socket >= 0;
}

aud_error_t aud_socket_init_datagram (int* socket, std::uint8_t family)
{
    if (socket == nullptr || *socket >= 0)
        return AUD_ERR_INVALIDPARAMETER;

    const int systemFamily = aud_sockaddr_system_family (family);

    if (systemFamily < 0)
        return AUD_ERR_AFNOSUPPORT;

    // SOCK_CLOEXEC sets close-on-exec together with the creation, so no program started from
    // another thread can inherit the descriptor in between.
    const int fd = ::socket (systemFamily, SOCK_DGRAM | SOCK_CLOEXEC, systemFamily == AF_INET ? IPPROTO_UDP : 0);

    if (fd < 0)
        return aud_socket_last_error();

    *socket = fd;
    return AUD_SUCCESS;
}

aud_error_t aud_socket_bind_datagram (int* socket, const aud_sockaddr* addr)
{
    return audSocketOpenAnd (socket, addr, true);
}

aud_error_t aud_socket_connect_datagram (int* socket, const aud_sockaddr* addr)
{
    return audSocketOpenAnd (socket, addr, false);
}

aud_error_t aud_socket_bind_auto_datagram (int* socket, std::uint8_t family, aud_sockaddr* addr)
{
    if (family != AUD_AF_LOCAL)
        return AUD_ERR_NOTSUPPORTED;

    // A caller that does not need the chosen address may pass null; the name then goes into this
    // local record, which only has to last until the bind.
    aud_sockaddr own {};
    aud_sockaddr* target = addr != nullptr ? addr : &own;
    const aud_error_t result = aud_sockaddr_init_unix (target, nullptr);

    if (result != AUD_SUCCESS)
        return result;

    return aud_socket_bind_datagram (socket, target);
}

// Unlike aud_socket_bind_datagram, this takes a socket that is already open and leaves it open
// when the bind fails.
aud_error_t aud_socket_bind (int socket, const aud_sockaddr* addr)
{
    if (socket < 0 || addr == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    sockaddr_storage system {};
    const socklen_t length = aud_sockaddr_to_system (addr, &system);
    audSocketUnlinkLocal (addr);

    if (::bind (socket, reinterpret_cast<sockaddr*> (&system), length) != 0)
        return aud_socket_last_error();

    return AUD_SUCCESS;
}

// Connecting a datagram socket sends nothing; it fixes the peer that aud_socket_send reaches and
// limits reception to that peer. A failure leaves the socket open.
aud_error_t aud_socket_connect (int socket, const aud_sockaddr* addr)
{
    if (socket < 0 || addr == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    sockaddr_storage system {};
    const socklen_t length = aud_sockaddr_to_system (addr, &system);

    if (::connect (socket, reinterpret_cast<sockaddr*> (&system), length) != 0)
        return aud_socket_last_error();

    return AUD_SUCCESS;
}

aud_error_t aud_socket_get_name (int socket, aud_sockaddr* addr)
{
    if (socket < 0 || addr == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    sockaddr_storage system {};
    // In-out: the room offered to getsockname, then the size of the address, which the conversion
    // needs to find the end of a local path.
    socklen_t length = sizeof (system);

    if (getsockname (socket, reinterpret_cast<sockaddr*> (&system), &length) != 0)
        return aud_socket_last_error();

    if (! aud_sockaddr_from_system (reinterpret_cast<sockaddr*> (&system), length, addr))
        return AUD_ERR_AFNOSUPPORT;

    return AUD_SUCCESS;
}

aud_error_t aud_socket_close (int* socket)
{
    if (socket == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    // Closing twice is harmless, since the first call leaves -1 behind.
    if (*socket < 0)
        return AUD_SUCCESS;

    aud_sockaddr name {};

    // The name has to be read while the descriptor is still open. If that fails, the socket is
    // closed anyway and no file is removed.
    if (aud_socket_get_name (*socket, &name) == AUD_SUCCESS)
        audSocketUnlinkLocal (&name);

    ::close (*socket);
    *socket = -1;
    return AUD_SUCCESS;
}

aud_error_t aud_socket_set_blocking (int socket, bool blocking)
{
    if (socket < 0)
        return AUD_ERR_INVALIDPARAMETER;

    const int flags = fcntl (socket, F_GETFL, 0);

    // The current flags are read first and only O_NONBLOCK is changed, so the other status flags
    // survive.
    if (flags < 0 || fcntl (socket, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK)) != 0)
        return aud_socket_last_error();

    return AUD_SUCCESS;
}

aud_error_t aud_socket_set_reuse_address (int socket, int on)
{
    // Only the exact value 1 switches the option on; 0, 2 or -1 switch it off. The other calls
    // that take an int on follow the same rule.
    return audSocketOptionInt (socket, SOL_SOCKET, SO_REUSEADDR, on == 1 ? 1 : 0);
}

aud_error_t aud_socket_set_receive_buffer (int socket, int bytes)
{
    // The forced variant can exceed the system-wide limit but needs a network administration
    // privilege. Without it the plain option is used, which the kernel caps at that limit without
    // reporting an error.
    if (audSocketOptionInt (socket, SOL_SOCKET, SO_RCVBUFFORCE, bytes) == AUD_SUCCESS)
        return AUD_SUCCESS;

    return audSocketOptionInt (socket, SOL_SOCKET, SO_RCVBUF, bytes);
}

aud_error_t aud_socket_set_reuse_port (int socket, int on)
{
    return audSocketOptionInt (socket, SOL_SOCKET, SO_REUSEPORT, on == 1 ? 1 : 0);
}

aud_error_t aud_socket_set_multicast_loopback (int socket, int on)
{
    if (socket < 0)
        return AUD_ERR_INVALIDPARAMETER;

    const unsigned char value = on == 1 ? 1 : 0;

    if (setsockopt (socket, IPPROTO_IP, IP_MULTICAST_LOOP, &value, sizeof (value)) != 0)
        return aud_socket_last_error();

    return AUD_SUCCESS;
}

// Chooses the interface that outgoing multicast leaves by; a null iface hands the choice back to
// the system's routing.
aud_error_t aud_socket_set_multicast_interface (int socket, const aud_interface* iface)
{
    if (socket < 0)
        return AUD_ERR_INVALIDPARAMETER;

    in_addr address {};
    address.s_addr = audSocketInterfaceAddress (iface);

    if (setsockopt (socket, IPPROTO_IP, IP_MULTICAST_IF, &address, sizeof (address)) != 0)
        return aud_socket_last_error();

    return AUD_SUCCESS;
}

aud_error_t aud_socket_add_membership (int socket, std::uint32_t group, const aud_interface* iface)
{
    // group is in network byte order, as it goes into the request unchanged.
    if (socket < 0 || ! aud_inaddr_is_multicast (group))
        return AUD_ERR_INVALIDPARAMETER;

    ip_mreq request {};
    request.imr_multiaddr.s_addr = group;
    request.imr_interface.s_addr = audSocketInterfaceAddress (iface);

    if (setsockopt (socket, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof (request)) != 0)
        return aud_socket_last_error();

    return AUD_SUCCESS;
}

aud_error_t aud_socket_recv (int socket, void* buffer, size_t* size)
{
    return aud_socket_recvfrom (socket, buffer, size, nullptr);
}

aud_error_t aud_socket_recvfrom (int socket, void* buffer, size_t* size, aud_sockaddr* addr)
{
    if (socket < 0 || buffer == nullptr || size == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    sockaddr_storage sender {};
    socklen_t length = sizeof (sender);
    // On entry *size is the room in buffer. A longer datagram is cut and its rest discarded: 1500
    // bytes into a 1024-byte buffer report 1024. On failure *size keeps its value.
    const ssize_t received = ::recvfrom (socket, buffer, *size, 0, reinterpret_cast<sockaddr*> (&sender), &length);

    if (received < 0)
        return aud_socket_last_error();

    *size = (size_t) received;

    // An unnamed local sender has no address to convert, so addr becomes the null address while
    // the datagram still counts as received.
    if (addr != nullptr && ! aud_sockaddr_from_system (reinterpret_cast<sockaddr*> (&sender), length, addr))
        aud_sockaddr_init_null (addr);

    return AUD_SUCCESS;
}

aud_error_t aud_socket_send (int socket, const void* data, size_t* size)
{
    return aud_socket_sendto (socket, data, size, nullptr);
}

aud_error_t aud_socket_sendto (int socket, const void* data, size_t* size, const aud_sockaddr* addr)
{
    if (socket < 0 || data == nullptr || size == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    sockaddr_storage target {};
    // Without an address the length is 0 and the system gets a null target, which sends to the
    // connected peer.
    const socklen_t length = addr != nullptr ? aud_sockaddr_to_system (addr, &target) : 0;
    // MSG_NOSIGNAL turns a broken connection into an error result instead of a SIGPIPE that could
    // end the process.
    const ssize_t sent = ::sendto (socket, data, *size, MSG_NOSIGNAL,
                                   length > 0 ? reinterpret_cast<sockaddr*> (&target) : nullptr, length);

    if (sent < 0)
        return aud_socket_last_error();

    *size = (size_t) sent;
    return AUD_SUCCESS;
}

// Must be switched on before aud_socket_recv_destination can report the TTL, the destination or
// the interface, because the kernel attaches these only on request. The source address needs no
// option.
aud_error_t aud_socket_set_recv_destination (int socket, bool on)
{
    aud_error_t result = audSocketOptionInt (socket, IPPROTO_IP, IP_RECVTTL, on ? 1 : 0);

    if (result == AUD_SUCCESS)
        result = audSocketOptionInt (socket, IPPROTO_IP, IP_PKTINFO, on ? 1 : 0);

    return result;
}

aud_error_t aud_socket_recv_destination (int socket, void* buffer, size_t* size, aud_recv_destination* destination)
{
    if (destination == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    // flags is both request and answer: the wishes are saved, then the field is rebuilt from what
    // was delivered. A caller that reuses the record must set its wishes again before each call.
    const std::uint32_t wanted = destination->flags;
    destination->flags = 0;

    if (socket < 0 || buffer == nullptr || size == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    sockaddr_in sender {};
    iovec data { buffer, *size };
    // The CMSG macros read cmsghdr records straight from this buffer, so it needs their alignment.
    alignas (cmsghdr) unsigned char control[1024];

    msghdr message {};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof (control);

    if ((wanted & AUD_RECV_DEST_SOURCE) != 0)
    {
        message.msg_name = &sender;
        message.msg_namelen = sizeof (sender);
        destination->flags |= AUD_RECV_DEST_SOURCE;
    }

    const ssize_t received = ::recvmsg (socket, &message, 0);

    if (received < 0)
        return aud_socket_last_error();

    *size = (size_t) received;

    if ((wanted & AUD_RECV_DEST_SOURCE) != 0)
        aud_sockaddr_init_inet (&destination->source, sender.sin_addr.s_addr, ntohs (sender.sin_port));

    // With no control data, or a cut list, the call still succeeds. The payload and source are
    // valid, and the clear flags tell the caller that the other fields were not filled.
    if (message.msg_controllen < sizeof (cmsghdr) || (message.msg_flags & MSG_CTRUNC) != 0)
        return AUD_SUCCESS;

    for (cmsghdr* c = CMSG_FIRSTHDR (&message); c != nullptr; c = CMSG_NXTHDR (&message, c))
    {
        if (c->cmsg_level != IPPROTO_IP)
            continue;

        if (c->cmsg_type == IP_PKTINFO && c->cmsg_len >= CMSG_LEN (sizeof (in_pktinfo)))
        {
            in_pktinfo info {};
            // Copied out because control data is not guaranteed to be aligned for in_pktinfo; the
            // length test above ensures that a whole one is present.
            std::memcpy (&info, CMSG_DATA (c), sizeof (info));

            if ((wanted & AUD_RECV_DEST_DESTINATION) != 0)
            {
                // The packet info carries the destination address from the IP header but no port,
                // hence 0.
                aud_sockaddr_init_inet (&destination->destination, info.ipi_addr.s_addr, 0);
                destination->flags |= AUD_RECV_DEST_DESTINATION;
            }

            if ((wanted & AUD_RECV_DEST_IFINDEX) != 0)
            {
                destination->ifindex = (std::uint8_t) info.ipi_ifindex;
                destination->flags |= AUD_RECV_DEST_IFINDEX;
            }

            // This system reports the arrival interface by index only.
            char name[IF_NAMESIZE] = {};

            if ((wanted & AUD_RECV_DEST_IFNAME) != 0 && destination->ifname != nullptr && destination->ifnameSize > 0
                && if_indextoname ((unsigned) info.ipi_ifindex, name) != nullptr)
            {
                // room counts the terminator. For "eth0" and an ifnameSize of 3 it is min (5, 3) =
                // 3, so "et" and a zero are written; with 16 it is 5 and the whole name fits.
                const size_t room = std::min (std::strlen (name) + 1, (size_t) destination->ifnameSize);
                std::memcpy (destination->ifname, name, room - 1);
                destination->ifname[room - 1] = '\0';
                destination->flags |= AUD_RECV_DEST_IFNAME;
            }
        }
        else if ((c->cmsg_type == IP_TTL || c->cmsg_type == IP_RECVTTL) && c->cmsg_len >= CMSG_LEN (sizeof (int))
                 && (wanted & AUD_RECV_DEST_TTL) != 0)
        {
            // The kernel delivers the TTL as an int, though the header field has 8 bits, so the
            // narrowing below loses nothing.
            int ttl = 0;
            std::memcpy (&ttl, CMSG_DATA (c), sizeof (ttl));
            destination->ttl = (std::uint8_t) ttl;
            destination->flags |= AUD_RECV_DEST_TTL;
        }
    }

    return AUD_SUCCESS;
}
