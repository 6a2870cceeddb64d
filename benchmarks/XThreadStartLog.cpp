// Preloaded into a whole program (LD_PRELOAD) by the rig benchmarks that run
// the application itself: every thread the program starts is written as one
// line to the file KAVREL_THREAD_START_LOG names, "start SECONDS" where it is
// created and "end SECONDS NAME" where it returns, SECONDS on the monotonic
// clock (the clock a benchmark's windows are timed on, from another process).
// A thread started and ended inside a quiet window is work a long-lived
// thread should have done; counting from outside (/proc/PID/task) misses the
// short ones. Without the variable no line is written.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include "XThreadStartHook.h"

namespace
{
    std::atomic<int> logFile { -2 };

    int openedLog()
    {
        int file = logFile.load();

        if (file != -2)
            return file;

        const char* path = std::getenv ("KAVREL_THREAD_START_LOG");
        int opened = path != nullptr && path[0] != 0 ? ::open (path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;

        if (! logFile.compare_exchange_strong (file, opened) && opened >= 0)
            ::close (opened);

        return logFile.load();
    }

    double monotonicSeconds()
    {
        timespec t {};
        clock_gettime (CLOCK_MONOTONIC, &t);
        return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
    }

    // One write per line: O_APPEND keeps lines of several threads whole.
    void writeLine (const char* event, const char* name)
    {
        const int file = openedLog();

        if (file < 0)
            return;

        char line[96];
        const int length = std::snprintf (line, sizeof (line), "%s %.6f%s%s\n", event, monotonicSeconds(),
                                          name != nullptr ? " " : "", name != nullptr ? name : "");

        if (length > 0)
            (void) ! ::write (file, line, (size_t) std::min (length, (int) sizeof (line) - 1));
    }

    void logEnded (const char* name)
    {
        writeLine ("end", name);
    }
}

// The framework names its threads with the whole name and the kernel refuses
// a name of more than 15 characters, which leaves such a thread with the
// program's name; the benchmarks tell the threads apart by their first 15.
extern "C" int pthread_setname_np (pthread_t thread, const char* name)
{
    using SetName = int (*) (pthread_t, const char*);
    static const auto original = reinterpret_cast<SetName> (dlsym (RTLD_NEXT, "pthread_setname_np"));

    char shortened[16] = {};

    if (name != nullptr)
        std::strncpy (shortened, name, sizeof (shortened) - 1);

    return original (thread, name != nullptr ? shortened : name);
}

extern "C" int pthread_create (pthread_t* thread, const pthread_attr_t* attributes,
                               void* (*routine) (void*), void* argument)
{
    const int result = XThreadStartHook::XcreateThread (thread, attributes, routine, argument, logEnded);

    if (result == 0)
        writeLine ("start", nullptr);

    return result;
}
