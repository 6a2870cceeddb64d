/*
 * Counts the threads this process starts and the names they end with. Ending threads report
 * through countEnded on their own thread, so the map is locked and readers get a copy.
 */
#include "XThreadStartCounter.h"
#include "XThreadStartHook.h"

#include <atomic>
#include <mutex>

namespace
{
    std::atomic<long> started { 0 };
    std::mutex namesLock;

    std::map<std::string, long>& endedByName()
    {
        // Built on first use, since a thread may end before this file's static objects are
        // constructed.
        static std::map<std::string, long> names;
        return names;
    }

    void countEnded (const char* name)
    {
        const std::lock_guard<std::mutex> l (namesLock);
        ++endedByName()[name];
    }
}

// Interposed over the C library's: this executable's definition is the one
// every caller in the process binds to.
extern "C" int pthread_create (pthread_t* thread, const pthread_attr_t* attributes,
                               void* (*routine) (void*), void* argument)
{
    // Counted before creation, so a short thread cannot end uncounted; a failure takes it back.
    ++started;
    const int result = XThreadStartHook::XcreateThread (thread, attributes, routine, argument, countEnded);

    if (result != 0)
        --started;

    return result;
}

long XThreadStartCounter::XgetStarted()
{
    return started.load();
}

std::map<std::string, long> XThreadStartCounter::XgetEndedByName()
{
    const std::lock_guard<std::mutex> l (namesLock);
    return endedByName();
}
