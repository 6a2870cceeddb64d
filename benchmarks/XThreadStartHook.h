#pragma once

#include <dlfcn.h>
#include <pthread.h>

//==============================================================================
/** The part of a pthread_create interposed over the C library's that the
    benchmarks' thread counters share: the thread is created by the library's
    own function and runs its routine inside a wrapper that, as the routine
    returns, hands the name the thread then has ("?" for none) to ended. */
namespace XThreadStartHook
{
    using Ended = void (*) (const char* name);

    namespace Detail
    {
        struct Start
        {
            void* (*routine) (void*);
            void* argument;
            Ended ended;
        };

        inline void* run (void* raw)
        {
            const Start start = *static_cast<Start*> (raw);
            delete static_cast<Start*> (raw);
            void* result = start.routine (start.argument);

            char name[32] = {};

            if (pthread_getname_np (pthread_self(), name, sizeof (name)) != 0 || name[0] == 0)
                name[0] = '?', name[1] = 0;

            start.ended (name);
            return result;
        }
    }

    /** pthread_create's result; ended is called on the new thread. */
    inline int XcreateThread (pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*routine) (void*), void* argument, Ended ended)
    {
        using Create = int (*) (pthread_t*, const pthread_attr_t*, void* (*) (void*), void*);
        static const auto original = reinterpret_cast<Create> (dlsym (RTLD_NEXT, "pthread_create"));

        auto* start = new Detail::Start { routine, argument, ended };
        const int result = original (thread, attributes, Detail::run, start);

        if (result != 0)
            delete start;

        return result;
    }
}
