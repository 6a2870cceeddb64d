#include "XThreadWait.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

int XThreadWait::XcurrentThreadId() noexcept
{
    return (int) ::syscall (SYS_gettid);
}

bool XThreadWait::XisWaitingForDescriptors (int threadId) noexcept
{
    char path[64];
    std::snprintf (path, sizeof (path), "/proc/self/task/%d/syscall", threadId);
    const int file = ::open (path, O_RDONLY | O_CLOEXEC);

    if (file < 0)
        return false;

    // The number of the call the thread sleeps in, or "running", or -1 for a
    // thread that sleeps outside any call (a page fault).
    char text[32] = {};
    const auto got = ::read (file, text, sizeof (text) - 1);
    ::close (file);

    if (got <= 0)
        return false;

    char* end = nullptr;
    const long call = std::strtol (text, &end, 10);

    if (end == text)
        return false;

    static constexpr long waits[] =
    {
       #ifdef SYS_select
        SYS_select,
       #endif
       #ifdef SYS_poll
        SYS_poll,
       #endif
       #ifdef SYS_nanosleep
        SYS_nanosleep,
       #endif
        SYS_pselect6, SYS_ppoll, SYS_clock_nanosleep
    };

    for (const auto wait : waits)
        if (call == wait)
            return true;

    return false;
}
