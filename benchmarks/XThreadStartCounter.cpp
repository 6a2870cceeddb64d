#include "XThreadStartCounter.h"

#include <atomic>
#include <dlfcn.h>
#include <mutex>
#include <pthread.h>

namespace
{
    std::atomic<long> started { 0 };
    std::mutex namesLock;

    std::map<std::string, long>& endedByName()
    {
        static std::map<std::string, long> names;
        return names;
    }

    struct Start
    {
        void* (*routine) (void*);
        void* argument;
    };

    void* runCounted (void* raw)
    {
        const Start start = *static_cast<Start*> (raw);
        delete static_cast<Start*> (raw);
        void* result = start.routine (start.argument);

        char name[32] = {};

        if (pthread_getname_np (pthread_self(), name, sizeof (name)) != 0 || name[0] == 0)
            name[0] = '?', name[1] = 0;

        const std::lock_guard<std::mutex> l (namesLock);
        ++endedByName()[name];
        return result;
    }
}

// Interposed over the C library's: this executable's definition is the one
// every caller in the process binds to.
extern "C" int pthread_create (pthread_t* thread, const pthread_attr_t* attributes,
                               void* (*routine) (void*), void* argument)
{
    using Create = int (*) (pthread_t*, const pthread_attr_t*, void* (*) (void*), void*);
    static const auto original = reinterpret_cast<Create> (dlsym (RTLD_NEXT, "pthread_create"));

    ++started;
    auto* start = new Start { routine, argument };
    const int result = original (thread, attributes, runCounted, start);

    if (result != 0)
    {
        --started;
        delete start;
    }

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
