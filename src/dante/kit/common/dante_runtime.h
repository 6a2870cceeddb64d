#pragma once

#include <dante/kit/aud/aud_env.h>

#include <cstdint>
#include <poll.h>
#include <sys/select.h>
#include <vector>

//==============================================================================
/**
    How a host thread drives the kit. Each turn the thread zeroes a sockets
    record, asks the runtime for the descriptors and the time-out, waits in
    select with them and hands the same record to
    dante_runtime_process_with_sockets, inside which every kit callback runs.

    @code
    dante_sockets sockets;
    dante_sockets_clear (&sockets);
    aud_utime timeout;
    dante_runtime_get_sockets_and_timeout (runtime, &sockets, &timeout);
    timeval wait { 0, 50000 };
    select (sockets.count, &sockets.read_fds, &sockets.write_fds, nullptr, &wait);
    dante_runtime_process_with_sockets (runtime, &sockets);
    @endcode

    A thread that may hold more than 1024 descriptors (a site of a few
    hundred devices) waits in poll instead, with the same turn:

    @code
    std::vector<pollfd> fds;
    dante_runtime_get_pollfds_and_timeout (runtime, &fds, &timeout);
    poll (fds.data(), fds.size(), 50);
    dante_runtime_process_with_pollfds (runtime, &fds);
    @endcode

    The runtime and everything it reaches run on that one thread.
*/
struct dante_runtime;

/** The descriptors a kit object wants watched: producers only set bits and
    raise the count (the highest descriptor plus one); the consumer clears the
    record before asking. */
struct dante_sockets
{
    std::int32_t count;
    fd_set read_fds;
    fd_set write_fds;
};

/** Empties both sets and the count. */
void dante_sockets_clear (dante_sockets* sockets);

/** Adds socket to the read set. A descriptor of 1024 or more does not fit the
    set: MFILE, logged, nothing changed. */
aud_error_t dante_sockets_add_read (dante_sockets* sockets, int socket);

//==============================================================================
/** A runtime on env's event loop; when env has none, one is created and handed
    to env, which deletes it. INVALIDPARAMETER for null arguments. */
aud_error_t dante_runtime_new (aud_env* env, dante_runtime** out);

/** Frees the runtime (not the loop). NOTINITIALISED for null. */
aud_error_t dante_runtime_delete (dante_runtime* runtime);

/** Merges the loop's read watches into sockets' read set and its write watches
    into the write set (when sockets is given), and writes the time until the
    next timer (when timeout is given): at most 60 s, zero while post-processing
    is queued or a timer is overdue. */
aud_error_t dante_runtime_get_sockets_and_timeout (dante_runtime* runtime, dante_sockets* sockets,
                                                   aud_utime* timeout);

/** Calls the watches of the ready descriptors in sockets (when given), runs
    post-processing, one timer pass for the current time and post-processing
    again. INVALIDSTATE when called from inside itself. */
aud_error_t dante_runtime_process_with_sockets (dante_runtime* runtime, dante_sockets* sockets);

/** Appends the loop's read and write watches to fds (when given; POLLIN and
    POLLOUT, any descriptor number) and writes the time-out as
    dante_runtime_get_sockets_and_timeout does. A host thread that may hold
    more than 1024 descriptors waits in poll with these: select's sets stop
    at descriptor 1023. */
aud_error_t dante_runtime_get_pollfds_and_timeout (dante_runtime* runtime, std::vector<pollfd>* fds, aud_utime* timeout);

/** As dante_runtime_process_with_sockets, with the entries poll filled in
    (entries of other descriptors are passed over). */
aud_error_t dante_runtime_process_with_pollfds (dante_runtime* runtime, const std::vector<pollfd>* fds);

/** The runtime's event loop. */
aud_event_loop* dante_runtime_get_event_loop (const dante_runtime* runtime);
