/*
 * Sleeps in a single poll() on two descriptors: the caller's socket and an eventfd that another
 * thread writes to when the sleep must end. The eventfd's counter holds a wake that comes between
 * two waits, so the next wait returns at once.
 */
#include "XSocketReadWait.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

XSocketReadWait::XSocketReadWait()
{
    wakeHandle = ::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);
}

XSocketReadWait::~XSocketReadWait()
{
    if (wakeHandle >= 0)
        ::close (wakeHandle);
}

XSocketReadWait::XResult XSocketReadWait::Xwait (int handle, int timeoutMs)
{
    if (wakeHandle < 0)
        timeoutMs = std::min (timeoutMs, C_fallbackSliceMs);

    pollfd entries[2] {};
    nfds_t count = 0;

    // Placed first, so entries[0] is the wake descriptor whenever there is one.
    if (wakeHandle >= 0)
        entries[count++] = { wakeHandle, POLLIN, 0 };

    if (handle >= 0)
        entries[count++] = { handle, POLLIN, 0 };

    int result;

    do
    {
        result = ::poll (entries, count, std::max (0, timeoutMs));
    }
    while (result < 0 && errno == EINTR);

    if (result <= 0)
        return XTIMEOUT;

    if (wakeHandle >= 0 && (entries[0].revents & POLLIN) != 0)
    {
        // Reading sets the counter back to zero: three wakes before a wait give one XWOKEN, and
        // without the read later waits would end at once too.
        std::uint64_t value = 0;
        (void) ::read (wakeHandle, &value, sizeof (value));
        return XWOKEN;
    }

    return XREADY;
}

void XSocketReadWait::Xwake()
{
    const std::uint64_t one = 1;

    if (wakeHandle >= 0)
        (void) ::write (wakeHandle, &one, sizeof (one));
}
