#include "tls_tcp_client_link.h"

#include <dante/kit/aud/aud_socket.h>

#include <stdexcept>

namespace
{
    constexpr std::uint32_t tlsEventQueueSignal = 0xFFFFFFFFu;

    [[noreturn]] void tlsEventQueueFail (aud_error_t result, int& first, int& second)
    {
        aud_socket_close (&first);
        aud_socket_close (&second);
        char text[AUD_ERROR_MESSAGE_SIZE];
        throw std::runtime_error (aud_error_message (result, text));
    }
}

EventQueue::EventQueue()
{
    aud_sockaddr loopback {}, sender {};
    aud_sockaddr_init (&loopback, AUD_AF_INET, "127.0.0.1", 0);

    aud_error_t result = aud_socket_init_datagram (&signalSocket, AUD_AF_INET);

    if (result == AUD_SUCCESS)
        result = aud_socket_set_blocking (signalSocket, false);

    if (result == AUD_SUCCESS)
        result = aud_socket_bind (signalSocket, &loopback);

    // The sending socket gets an address of its own so that the signal socket
    // can take wake-ups from it alone: nobody else on the machine can nudge
    // the kit's loop.
    if (result == AUD_SUCCESS)
        result = aud_socket_bind_datagram (&sendSocket, &loopback);

    if (result == AUD_SUCCESS)
        result = aud_socket_get_name (sendSocket, &sender);

    if (result == AUD_SUCCESS)
        result = aud_socket_get_name (signalSocket, &destination);

    if (result == AUD_SUCCESS)
        result = aud_socket_connect (signalSocket, &sender);

    if (result != AUD_SUCCESS)
        tlsEventQueueFail (result, signalSocket, sendSocket);
}

EventQueue::~EventQueue()
{
    aud_socket_close (&signalSocket);
    aud_socket_close (&sendSocket);
}

void EventQueue::Push (std::function<void()> fn)
{
    if (! fn)
        return;

    {
        std::lock_guard<std::mutex> guard (lock);
        queue.push_back (std::move (fn));
    }

    // A lost wake-up only delays the call to the next round.
    const std::uint32_t signal = tlsEventQueueSignal;
    size_t size = sizeof (signal);
    aud_socket_sendto (sendSocket, &signal, &size, &destination);
}

void EventQueue::Process()
{
    drainSignal();

    for (auto& fn : takeAll())
        fn();
}

void EventQueue::Clear()
{
    drainSignal();
    takeAll();
}

int EventQueue::GetSignalSocket() const
{
    return signalSocket;
}

void EventQueue::drainSignal()
{
    for (;;)
    {
        std::uint32_t signal = 0;
        size_t size = sizeof (signal);

        if (aud_socket_recv (signalSocket, &signal, &size) != AUD_SUCCESS || size == 0)
            return;
    }
}

std::deque<std::function<void()>> EventQueue::takeAll()
{
    std::deque<std::function<void()>> taken;
    std::lock_guard<std::mutex> guard (lock);
    taken.swap (queue);
    return taken;
}
