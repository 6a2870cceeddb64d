#include "XProcessEndWatch.h"

#include <atomic>
#include <csignal>
#include <mutex>

#include <pthread.h>
#include <unistd.h>

namespace
{
    // Lock-free atomics: the handler reads and writes them.
    std::atomic<int> xProcessEndWatchOwed { 0 };
    std::atomic<int> xProcessEndWatchSignal { 0 };   // the signal noted, 0 for none

    void xProcessEndWatchEndNow (int signalNumber)
    {
        ::signal (signalNumber, SIG_DFL);
        ::raise (signalNumber);
    }

    void xProcessEndWatchNote (int signalNumber)
    {
        // Noted before the count is read: the last token to go reads the
        // note after it lowered the count, so one of the two always ends.
        xProcessEndWatchSignal = signalNumber;

        if (xProcessEndWatchOwed.load() <= 0)
        {
            xProcessEndWatchEndNow (signalNumber);
            return;
        }

        // SIGALRM's default ends the process should the work never finish.
        ::alarm (XProcessEndWatch::C_finishLimitSeconds);
    }

    void xProcessEndWatchInstall()
    {
        static_assert (std::atomic<int>::is_always_lock_free);

        // The child has no thread of its parent's to finish the work.
        ::pthread_atfork (nullptr, nullptr, [] { xProcessEndWatchOwed = 0; xProcessEndWatchSignal = 0; });

        struct sigaction action {};
        action.sa_handler = xProcessEndWatchNote;
        sigemptyset (&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction (SIGTERM, &action, nullptr);
        ::sigaction (SIGHUP, &action, nullptr);
    }
}

XProcessEndWatch::Token::Token()
{
    static std::once_flag installed;
    std::call_once (installed, xProcessEndWatchInstall);
    ++xProcessEndWatchOwed;
}

XProcessEndWatch::Token::~Token()
{
    if (--xProcessEndWatchOwed <= 0)
        if (const int noted = xProcessEndWatchSignal.load(); noted != 0)
            xProcessEndWatchEndNow (noted);
}
