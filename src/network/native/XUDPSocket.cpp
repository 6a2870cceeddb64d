#include "XUDPSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
    bool resolveIPv4 (const juce::String& host, int port, sockaddr_in& out)
    {
        std::memset (&out, 0, sizeof (out));
        out.sin_family = AF_INET;
        out.sin_port = htons ((uint16_t) port);

        if (inet_pton (AF_INET, host.toRawUTF8(), &out.sin_addr) == 1)
            return true;

        addrinfo hints {};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* info = nullptr;

        if (getaddrinfo (host.toRawUTF8(), nullptr, &hints, &info) != 0 || info == nullptr)
            return false;

        out.sin_addr = reinterpret_cast<sockaddr_in*> (info->ai_addr)->sin_addr;
        freeaddrinfo (info);
        return true;
    }
}

//==============================================================================
XUDPSocket::XUDPSocket()
{
    const int h = ::socket (AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);

    if (h < 0)
        return;

    const int one = 1;
    ::setsockopt (h, SOL_SOCKET, SO_BROADCAST, &one, sizeof (one));

    // Hundreds of devices answer one discovery broadcast at once with about a
    // kilobyte each: the default receive buffer overflows before the port's
    // reader has drained it. The system caps the request at its own maximum.
    const int receiveBuffer = 4 * 1024 * 1024;
    ::setsockopt (h, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof (receiveBuffer));
    handle = h;
}

XUDPSocket::~XUDPSocket()
{
    Xclose();
}

bool XUDPSocket::Xbind (int port)
{
    const juce::ScopedLock sl (ioLock);
    const int h = handle.load();

    if (h < 0 || port < 0 || port > 65535)
        return false;

    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_ANY);
    address.sin_port = htons ((uint16_t) port);

    return ::bind (h, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0;
}

int XUDPSocket::XgetBoundPort() const
{
    const int h = handle.load();

    if (h < 0)
        return -1;

    sockaddr_in address {};
    socklen_t length = sizeof (address);

    if (::getsockname (h, reinterpret_cast<sockaddr*> (&address), &length) != 0)
        return -1;

    return (int) ntohs (address.sin_port);
}

void XUDPSocket::Xclose()
{
    const juce::ScopedLock sl (ioLock);
    const int h = handle.exchange (-1);

    if (h < 0)
        return;

    ::shutdown (h, SHUT_RDWR);
    ::close (h);

    // A thread still in poll() holds the socket, and with it the port, until
    // its poll returns: the shutdown wakes it, but on a loaded machine it may
    // run only much later, and a bind of the port meanwhile fails. Bounded,
    // in case a wait began on a number the system has handed out again.
    const auto end = juce::Time::getMillisecondCounter() + 2000;

    while (waits.load() > 0 && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (1);
}

int XUDPSocket::XwaitUntilReady (bool forReading, int timeoutMs) const
{
    // Waits without the lock, so Xclose never waits for the whole wait. A
    // handle closed meanwhile only ends this wait; no read or write follows
    // on it, because those check the handle under the lock. Counted before
    // the handle is read, so that a close after the read waits for the poll.
    struct Counted
    {
        explicit Counted (std::atomic<int>& c) : count (c)  { ++count; }
        ~Counted()                                          { --count; }
        std::atomic<int>& count;
    } counted (waits);

    const int h = handle.load();

    if (h < 0)
        return -1;

    pollfd entry { h, (short) (forReading ? POLLIN : POLLOUT), 0 };
    int result;

    do
    {
        result = ::poll (&entry, 1, timeoutMs);
    }
    while (result < 0 && errno == EINTR);

    if (result < 0 || handle.load() < 0)
        return -1;

    if (result == 0)
        return 0;

    if ((entry.revents & (forReading ? POLLIN : POLLOUT)) != 0)
        return 1;

    return (entry.revents & (POLLERR | POLLNVAL)) != 0 ? -1 : 0;
}

int XUDPSocket::Xreceive (void* buffer, int maxBytes, juce::String& senderIP, int& senderPort)
{
    const juce::ScopedLock sl (ioLock);
    const int h = handle.load();

    if (h < 0 || maxBytes < 0)
        return -1;

    sockaddr_in sender {};
    socklen_t senderLength = sizeof (sender);
    const auto n = ::recvfrom (h, buffer, (size_t) maxBytes, MSG_DONTWAIT | MSG_TRUNC,
                               reinterpret_cast<sockaddr*> (&sender), &senderLength);

    if (n < 0)
        return -1;

    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop (AF_INET, &sender.sin_addr, text, sizeof (text));
    senderIP = juce::String (text);
    senderPort = (int) ntohs (sender.sin_port);

    return (int) juce::jmin ((ssize_t) maxBytes, n);
}

int XUDPSocket::Xsend (const void* data, int size, const juce::String& ip, int port,
                       int interfaceIndex, juce::uint32 interfaceAddress)
{
    sockaddr_in destination;

    if (size < 0 || port < 0 || port > 65535 || ! resolveIPv4 (ip, port, destination))
        return -1;

    iovec vector { const_cast<void*> (data), (size_t) size };

    msghdr message {};
    message.msg_name = &destination;
    message.msg_namelen = sizeof (destination);
    message.msg_iov = &vector;
    message.msg_iovlen = 1;

    alignas (cmsghdr) char control[CMSG_SPACE (sizeof (in_pktinfo))] = {};

    if (interfaceIndex > 0)
    {
        message.msg_control = control;
        message.msg_controllen = sizeof (control);

        auto* header = CMSG_FIRSTHDR (&message);
        header->cmsg_level = IPPROTO_IP;
        header->cmsg_type = IP_PKTINFO;
        header->cmsg_len = CMSG_LEN (sizeof (in_pktinfo));

        in_pktinfo info {};
        info.ipi_ifindex = interfaceIndex;
        info.ipi_spec_dst.s_addr = interfaceAddress;
        std::memcpy (CMSG_DATA (header), &info, sizeof (info));
    }

    const juce::ScopedLock sl (ioLock);
    const int h = handle.load();

    if (h < 0)
        return -1;

    return (int) ::sendmsg (h, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
}

//==============================================================================
bool XUDPSocket::XfindInterface (const juce::String& address, XInterface& result)
{
    in_addr wanted {};

    if (inet_pton (AF_INET, address.toRawUTF8(), &wanted) != 1)
        return false;

    ifaddrs* list = nullptr;

    if (::getifaddrs (&list) != 0)
        return false;

    bool found = false;

    for (auto* entry = list; entry != nullptr && ! found; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET)
            continue;

        if (reinterpret_cast<sockaddr_in*> (entry->ifa_addr)->sin_addr.s_addr != wanted.s_addr)
            continue;

        const auto index = ::if_nametoindex (entry->ifa_name);

        if (index > 0)
        {
            result.index = (int) index;
            result.address = wanted.s_addr;
            found = true;
        }
    }

    ::freeifaddrs (list);
    return found;
}
