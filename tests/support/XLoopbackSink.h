#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

//==============================================================================
/**
    A TCP listener on 127.0.0.1 that takes every connection and never reads
    from it or answers: a client's send goes through and its request waits for
    ever. It holds what it took with one thread of its own, however many
    connect, so that a test can count the threads and descriptors of what it
    tests. Any thread.
*/
class XLoopbackSink
{
public:
    explicit XLoopbackSink (int portNumber) : port (portNumber)
    {
        listener = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt (listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof (one));
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = ::inet_addr ("127.0.0.1");
        address.sin_port = htons ((std::uint16_t) port);
        listening = ::bind (listener, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0 && ::listen (listener, 4096) == 0;

        taker = std::thread ([this]
        {
            while (! stopping)
            {
                pollfd readable { listener, POLLIN, 0 };

                if (::poll (&readable, 1, 20) <= 0)
                    continue;

                const int taken = ::accept4 (listener, nullptr, nullptr, SOCK_CLOEXEC);

                if (taken >= 0)
                {
                    const std::lock_guard<std::mutex> lock (mutex);
                    held.push_back (taken);
                }
            }
        });
    }

    ~XLoopbackSink()
    {
        stopping = true;
        taker.join();

        for (int fd : held)
            ::close (fd);

        ::close (listener);
    }

    XLoopbackSink (const XLoopbackSink&) = delete;
    XLoopbackSink& operator= (const XLoopbackSink&) = delete;

    /** The connections taken and held so far. */
    int heldCount() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return (int) held.size();
    }

    /** Closes every connection held, as a server that goes away would. */
    void dropAll()
    {
        const std::lock_guard<std::mutex> lock (mutex);

        for (int fd : held)
            ::close (fd);

        held.clear();
    }

    const int port;
    bool listening = false;

private:
    int listener = -1;
    std::atomic<bool> stopping { false };
    mutable std::mutex mutex;
    std::vector<int> held;
    std::thread taker;
};
