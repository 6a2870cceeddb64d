/*
 * Lets a host thread drive an event loop from its own select or poll. One call collects
 * descriptors and a time-out, the host waits, and a second call hands the results back, which runs
 * watches, post-processing and timers. Both ways of waiting share one time-out helper and one
 * processing routine, and a flag in the runtime refuses nested processing.
 */
#include "dante_runtime.h"

#include <base/core/XLogger.h>

#include <new>

// Owns neither pointer: deleting the runtime leaves env and its loop alone, so both must outlive
// it.
struct dante_runtime
{
    aud_env* env;
    aud_event_loop* loop;
    // Nonzero while a processing call is running. It is a plain integer, which suffices because
    // the runtime stays on one thread.
    std::int32_t processing;
};

void dante_sockets_clear (dante_sockets* sockets)
{
    if (sockets == nullptr)
        return;

    sockets->count = 0;
    FD_ZERO (&sockets->read_fds);
    FD_ZERO (&sockets->write_fds);
}

aud_error_t dante_sockets_add_read (dante_sockets* sockets, int socket)
{
    if (sockets == nullptr || socket < 0)
        return AUD_ERR_INVALIDPARAMETER;

    // FD_SET with a larger descriptor would write past the end of the set.
    if (socket >= AUD_EVENT_LOOP_MAX_DESCRIPTORS)
    {
        XLogger::Xlog (XLOG_ERROR, "dante_sockets_add_read: descriptor " + juce::String (socket)
                                       + " does not fit a 1024-descriptor set; not watched");
        return AUD_ERR_MFILE;
    }

    FD_SET (socket, &sockets->read_fds);

    // select wants the highest descriptor plus one: socket 7 raises the count to 8, and adding 5
    // later leaves it at 8.
    if (sockets->count < socket + 1)
        sockets->count = socket + 1;

    return AUD_SUCCESS;
}

aud_error_t dante_runtime_new (aud_env* env, dante_runtime** out)
{
    if (env == nullptr || out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    *out = nullptr;
    // Allocated before the loop, so running out of memory here leaves env without a new loop to
    // clean up.
    auto* runtime = new (std::nothrow) dante_runtime {};

    if (runtime == nullptr)
        return AUD_ERR_NOMEMORY;

    if (env->eventLoop == nullptr)
    {
        const aud_error_t result = aud_event_loop_new (&env->eventLoop);

        if (result != AUD_SUCCESS)
        {
            delete runtime;
            return result;
        }

        // Set only for a loop created here; a loop env already had keeps its ownership as it was.
        env->flags |= AUD_ENV_FLAG_OWN_LOOP;
    }

    runtime->env = env;
    runtime->loop = env->eventLoop;
    *out = runtime;
    return AUD_SUCCESS;
}

aud_error_t dante_runtime_delete (dante_runtime* runtime)
{
    if (runtime == nullptr)
        return AUD_ERR_NOTINITIALISED;

    delete runtime;
    return AUD_SUCCESS;
}

namespace
{
    void danteRuntimeTimeout (dante_runtime* runtime, aud_utime* timeout)
    {
        if (timeout == nullptr)
            return;

        aud_utime now {};
        aud_utime_get (&now);
        // The 60 s from now is the upper limit, which the loop may bring forward for earlier work.
        aud_utime limit = aud_utime_add (now, { 60, 0 });
        aud_event_loop_update_limit (runtime->loop, &limit);

        *timeout = aud_utime_compare (limit, now) > 0 ? aud_utime_sub (limit, now) : AUD_UTIME_ZERO;
    }

    // The ready watches (through callSockets), post-processing, a timer pass
    // and post-processing again, once at a time.
    template <typename CallSockets>
    aud_error_t danteRuntimeProcess (dante_runtime* runtime, CallSockets&& callSockets)
    {
        if (runtime == nullptr)
            return AUD_ERR_INVALIDPARAMETER;

        // A callback that calls back into processing is turned away here, before the flag or the
        // loop is touched.
        if (runtime->processing != 0 || runtime->loop == nullptr)
            return AUD_ERR_INVALIDSTATE;

        runtime->processing = 1;
        aud_event_loop* loop = runtime->loop;
        // Returns nothing, so the result below comes from post-processing, the clock and the
        // timers.
        callSockets (loop);

        aud_error_t result = aud_event_loop_postprocess_now (loop);

        if (result == AUD_SUCCESS)
        {
            aud_utime now {};
            // Read after the watches and post-processing have run, so time spent in them counts
            // towards the timers that are due.
            result = aud_utime_get (&now);

            if (result == AUD_SUCCESS)
                result = aud_event_loop_process_timers_and_polls (loop, &now);

            if (result == AUD_SUCCESS)
                result = aud_event_loop_postprocess_now (loop);
        }

        // Failures above fall through to this line instead of returning early; a flag left set
        // would block later turns.
        runtime->processing = 0;
        return result;
    }
}

aud_error_t dante_runtime_get_sockets_and_timeout (dante_runtime* runtime, dante_sockets* sockets,
                                                   aud_utime* timeout)
{
    if (runtime == nullptr || runtime->loop == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (sockets != nullptr)
    {
        // Both calls share one count, which has to cover the highest descriptor of either set.
        aud_event_loop_sockets_get (runtime->loop, AUD_EVENT_LOOP_READ, { &sockets->count, &sockets->read_fds });
        aud_event_loop_sockets_get (runtime->loop, AUD_EVENT_LOOP_WRITE, { &sockets->count, &sockets->write_fds });
    }

    danteRuntimeTimeout (runtime, timeout);
    return AUD_SUCCESS;
}

aud_error_t dante_runtime_get_pollfds_and_timeout (dante_runtime* runtime, std::vector<pollfd>* fds, aud_utime* timeout)
{
    if (runtime == nullptr || runtime->loop == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (fds != nullptr)
        aud_event_loop_pollfds_get (runtime->loop, *fds);

    danteRuntimeTimeout (runtime, timeout);
    return AUD_SUCCESS;
}

aud_error_t dante_runtime_process_with_sockets (dante_runtime* runtime, dante_sockets* sockets)
{
    return danteRuntimeProcess (runtime, [sockets] (aud_event_loop* loop)
    {
        // Without a record, the turn still runs post-processing and timers.
        if (sockets == nullptr)
            return;

        aud_event_loop_process_socket_fds (loop, AUD_EVENT_LOOP_READ, { &sockets->count, &sockets->read_fds });
        aud_event_loop_process_socket_fds (loop, AUD_EVENT_LOOP_WRITE, { &sockets->count, &sockets->write_fds });
        // Called once after both directions, so the loop learns that the whole set of results has
        // been delivered.
        aud_event_loop_process_sockets_done (loop);
    });
}

aud_error_t dante_runtime_process_with_pollfds (dante_runtime* runtime, const std::vector<pollfd>* fds)
{
    return danteRuntimeProcess (runtime, [fds] (aud_event_loop* loop)
    {
        if (fds == nullptr)
            return;

        aud_event_loop_process_pollfds (loop, AUD_EVENT_LOOP_READ, *fds);
        aud_event_loop_process_pollfds (loop, AUD_EVENT_LOOP_WRITE, *fds);
        aud_event_loop_process_sockets_done (loop);
    });
}

aud_event_loop* dante_runtime_get_event_loop (const dante_runtime* runtime)
{
    return runtime != nullptr ? runtime->loop : nullptr;
}
