#pragma once

#include "aud_error.h"
#include "aud_utime.h"

#include <cstdint>
#include <poll.h>
#include <sys/select.h>
#include <vector>

//==============================================================================
/**
    The kit's event loop: timers, socket watches and post-processing, on one
    thread, without a thread of its own.

    The owner asks the loop for the descriptors to wait on and the time limit
    (through the runtime), waits in poll (or select), and then lets the loop call the
    watches of the ready descriptors, the due timers and the queued
    post-processing callbacks. Callbacks run inside those processing calls and
    may add, change or remove watches, timers and post-processing entries of the
    same loop; such changes are deferred until the walk in progress is over.
    Deleting the loop from inside one of its callbacks is not supported.

    Any descriptor can be watched: a site of a few hundred devices holds more
    than a thousand sockets. The descriptors below 1024 are also kept in
    select's 1024-bit sets, which select's callers get; a descriptor of 1024
    or more is reported to poll's callers only (aud_event_loop_pollfds_get),
    and its watch logs once that a select set could not hold it.

    Kit thread only; nothing is locked.
*/
struct aud_event_loop;
struct aud_timer_event;

/** The first argument of every loop callback. */
enum : std::uint32_t
{
    AUD_CALLBACK_REASON_NORMAL    = 0,   ///< the callback's event happened
    AUD_CALLBACK_REASON_CANCELLED = 1    ///< a post-processing entry cancelled because its loop is deleted
};

/** The watch lists: 0 read readiness, 1 write readiness, 2 kept but never
    reported by the runtime. */
enum : std::uint32_t
{
    AUD_EVENT_LOOP_READ   = 0,
    AUD_EVENT_LOOP_WRITE  = 1,
    AUD_EVENT_LOOP_EXCEPT = 2
};

/** How aud_event_loop_socket_update treats an existing watch. */
enum : std::uint32_t
{
    AUD_SOCKET_UPDATE_ANY      = 0,   ///< add, replace or remove as needed
    AUD_SOCKET_UPDATE_EXISTING = 1,   ///< the watch must exist (NOTFOUND otherwise); used for removal
    AUD_SOCKET_UPDATE_NEW      = 2    ///< there must be none (ALREADY otherwise); used for adding
};

/** The number of descriptors a watch set holds. */
enum { AUD_EVENT_LOOP_MAX_DESCRIPTORS = 1024 };

typedef void (*aud_timer_event_fn) (std::uint32_t reason, aud_timer_event* timer);
typedef void (*aud_socket_event_fn) (std::uint32_t reason, int socket, std::uint32_t list, void* context);
typedef void (*aud_postproc_fn) (std::uint32_t reason, aud_event_loop* loop, std::uint32_t id, void* context);

/** A caller's descriptor set and its count (highest descriptor plus one). */
struct aud_fdset_ref
{
    std::int32_t* count;
    fd_set* fds;
};

//==============================================================================
/** Creates a loop; NOMEMORY leaves *out null. */
aud_error_t aud_event_loop_new (aud_event_loop** out);

/** Frees the scheduled timers (stopped reusable timers stay with their owners,
    detached), the watches, and calls every queued post-processing entry with
    reason CANCELLED. INVALIDPARAMETER for null. */
aud_error_t aud_event_loop_delete (aud_event_loop* loop);

//==============================================================================
/** A one-shot timer due at (start, or now when null) plus delay (none when
    null), freed after it fired unless its callback rescheduled it.
    INVALIDPARAMETER when loop, callback or out is null, or both start and
    delay are. */
aud_error_t aud_event_loop_timer_add_single (aud_event_loop* loop, aud_timer_event_fn callback,
                                             const aud_utime* start, const aud_utime* delay,
                                             void* context, aud_timer_event** out);

/** A recurring timer, first due at start (when given) or now plus period. The
    period must be positive. Each firing schedules the next one period after
    the pass time, so a late pass shifts every later firing. */
aud_error_t aud_event_loop_timer_add_recurring (aud_event_loop* loop, aud_timer_event_fn callback,
                                                const aud_utime* start, const aud_utime* period,
                                                void* context, aud_timer_event** out);

/** A reusable timer, stopped; schedule it with the update functions. It stays
    with its owner until aud_timer_event_remove. */
aud_error_t aud_event_loop_timer_alloc (aud_event_loop* loop, aud_timer_event_fn callback,
                                        void* context, aud_timer_event** out);

/** Makes the timer one-shot, due at (start or now) plus delay, and schedules
    it. INVALIDSTATE for a timer whose loop was deleted. */
aud_error_t aud_timer_event_update_single (aud_timer_event* timer, const aud_utime* start, const aud_utime* delay);

/** Makes the timer recurring with a positive period, due at start or now plus
    period, and schedules it. */
aud_error_t aud_timer_event_update_recurring (aud_timer_event* timer, const aud_utime* start,
                                              const aud_utime* period);

/** Stops a reusable timer (INVALIDPARAMETER for others). */
aud_error_t aud_timer_event_stop (aud_timer_event* timer);

/** Frees the timer; during a timer pass a listed timer is freed at the end of
    the pass. */
aud_error_t aud_timer_event_remove (aud_timer_event* timer);

/** For a reusable timer: scheduled and not yet fired. False otherwise. */
bool aud_timer_event_is_active (const aud_timer_event* timer);

/** The context given at creation. */
void* aud_timer_event_user (const aud_timer_event* timer);

/** The due time, or null when the timer is stopped. */
const aud_utime* aud_timer_event_time (const aud_timer_event* timer);

/** Keeps name (not copied) and a copy of label (at most 15 characters); the
    loop does not use them. */
aud_error_t aud_timer_event_set_tag (aud_timer_event* timer, const char* name, const char* label);

/** Runs one timer pass for the time now: calls every timer due at or before
    now in due order (equal due times in insertion order). Timers added or
    changed by callbacks take effect after the pass. INVALIDSTATE when the pass
    found an inconsistent timer (it is still scheduled) or is already running. */
aud_error_t aud_event_loop_process_timers_and_polls (aud_event_loop* loop, const aud_utime* now);

/** Lowers *limit to the first timer's due time, and to zero while
    post-processing entries are queued. */
aud_error_t aud_event_loop_update_limit (aud_event_loop* loop, aud_utime* limit);

//==============================================================================
/** Adds, replaces (callback not null) or removes (callback null) the watch of
    socket in list, as mode allows. INVALIDPARAMETER for a null loop, a list
    above 2 or a negative socket. */
aud_error_t aud_event_loop_socket_update (aud_event_loop* loop, int socket, std::uint32_t list,
                                          aud_socket_event_fn callback, void* context, std::uint32_t mode);

/** Sets every watched descriptor of list below 1024 in the caller's set and
    raises its count to the list's limit (1024 at most). Bits already set stay
    set. */
aud_error_t aud_event_loop_sockets_get (aud_event_loop* loop, std::uint32_t list, aud_fdset_ref fds);

/** Calls the watches of list whose descriptors are set in the caller's set,
    clearing each bit as its watch is called. */
aud_error_t aud_event_loop_process_socket_fds (aud_event_loop* loop, std::uint32_t list, aud_fdset_ref fds);

/** Appends one entry for each watched descriptor of the read list (POLLIN)
    and of the write list (POLLOUT), whatever its number; list 2 is not
    reported. INVALIDPARAMETER for a null loop. */
aud_error_t aud_event_loop_pollfds_get (aud_event_loop* loop, std::vector<pollfd>& fds);

/** Calls the watches of list whose descriptors poll found ready in fds (read:
    POLLIN, POLLHUP or POLLERR, as select reports them readable; write:
    POLLOUT, POLLHUP or POLLERR), each watch once. */
aud_error_t aud_event_loop_process_pollfds (aud_event_loop* loop, std::uint32_t list, const std::vector<pollfd>& fds);

/** Applies the watch changes deferred during processing. */
aud_error_t aud_event_loop_process_sockets_done (aud_event_loop* loop);

//==============================================================================
/** Queues callback to run once at the next post-processing point; *id (when
    not null) receives the entry's id, never 0. Callers keep the id while the
    entry is queued and set it back to 0 in the callback: once run, the id may
    name a new entry. */
aud_error_t aud_event_loop_postproc_add (aud_event_loop* loop, std::uint32_t* id, aud_postproc_fn callback,
                                         void* context);

/** Cancels a queued entry; NOTFOUND when id does not name it (any more). */
aud_error_t aud_event_loop_postproc_remove (aud_event_loop* loop, std::uint32_t id, aud_postproc_fn callback,
                                            void* context);

/** Runs the queued entries once; entries queued meanwhile wait for the next run. */
aud_error_t aud_event_loop_postprocess_now (aud_event_loop* loop);
