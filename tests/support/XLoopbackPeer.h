#pragma once

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

//==============================================================================
/**
    A TCP client of a server on 127.0.0.1 that connects from a source address
    of its choosing in 127.0.0.0/8, so that a test can play several hosts
    (juce::StreamingSocket cannot bind before it connects). The test's thread
    only.
*/
class XLoopbackPeer
{
public:
    XLoopbackPeer (const char* source, int port)
    {
        fd = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in from {}, to {};
        from.sin_family = to.sin_family = AF_INET;
        from.sin_addr.s_addr = ::inet_addr (source);
        to.sin_addr.s_addr = ::inet_addr ("127.0.0.1");
        to.sin_port = htons ((std::uint16_t) port);
        connected = fd >= 0 && ::bind (fd, reinterpret_cast<sockaddr*> (&from), sizeof (from)) == 0
                 && ::connect (fd, reinterpret_cast<sockaddr*> (&to), sizeof (to)) == 0;
    }

    ~XLoopbackPeer()
    {
        if (fd >= 0)
            ::close (fd);
    }

    XLoopbackPeer (const XLoopbackPeer&) = delete;
    XLoopbackPeer& operator= (const XLoopbackPeer&) = delete;

    bool send (const std::string& bytes) const
    {
        return connected && ::send (fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == (ssize_t) bytes.size();
    }

    /** True once the server has closed the connection, within timeoutMs. */
    bool closedByServer (int timeoutMs = 5000) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

        while (std::chrono::steady_clock::now() < end)
        {
            pollfd readable { fd, POLLIN, 0 };

            if (::poll (&readable, 1, 10) > 0)
            {
                char byte;

                if (::recv (fd, &byte, 1, MSG_DONTWAIT) <= 0)
                    return true;
            }
        }

        return false;
    }

    /** True when the server has closed the connection by now; never waits. */
    bool closedNow() const
    {
        pollfd readable { fd, POLLIN, 0 };

        if (::poll (&readable, 1, 0) <= 0)
            return false;

        char byte;
        const auto n = ::recv (fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }

    bool connected = false;

private:
    int fd = -1;
};
