/*
 * Polls, sends and peeks on the raw handle of a JUCE stream socket. Each function first turns away
 * a socket that has no handle or is not connected, and repeats its system call when a signal
 * interrupts it.
 */
#include "XSocketWait.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

int XwaitUntilWritable (const juce::StreamingSocket& socket, int timeoutMs)
{
    const int handle = socket.getRawSocketHandle();

    if (handle < 0 || ! socket.isConnected())
        return -1;

    pollfd entry { handle, POLLOUT, 0 };
    int result;

    do
    {
        result = ::poll (&entry, 1, timeoutMs);
    }
    while (result < 0 && errno == EINTR);

    if (result < 0)
        return -1;

    if (result == 0)
        return 0;

    // A socket with a pending error can also poll as writable, so SO_ERROR is asked before POLLOUT
    // is believed.
    int error = 0;
    socklen_t length = sizeof (error);

    if ((entry.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0
         || ::getsockopt (handle, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
        return -1;

    return (entry.revents & POLLOUT) != 0 ? 1 : 0;
}

int XsendWithoutWaiting (const juce::StreamingSocket& socket, const void* data, int length)
{
    const int handle = socket.getRawSocketHandle();

    if (handle < 0 || ! socket.isConnected())
        return -1;

    ssize_t result;

    do
    {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE,
        // which would by default end the process. The count can be below length, and the caller
        // keeps the rest.
        result = ::send (handle, data, (size_t) juce::jmax (0, length), MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    while (result < 0 && errno == EINTR);

    if (result < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;

    return (int) result;
}

bool XpeerHasClosed (const juce::StreamingSocket& socket)
{
    const int handle = socket.getRawSocketHandle();

    if (handle < 0 || ! socket.isConnected())
        return false;

    char byte = 0;
    ssize_t result;

    do
    {
        result = ::recv (handle, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    }
    while (result < 0 && errno == EINTR);

    // Zero means end of stream; 1 means data is waiting, and -1 covers an idle connection as well
    // as errors.
    return result == 0;
}
