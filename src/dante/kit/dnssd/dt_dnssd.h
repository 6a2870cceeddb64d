#pragma once

#include <dante/kit/aud/aud_error.h>
#include <dante/kit/aud/aud_event_loop.h>
#include <dante/kit/platform/XDnsSdAdapter.h>

#include <cstdint>

//==============================================================================
/**
    The kit's small DNS-SD layer (a handle on one DNS-SD connection, the
    operations made on it, and queries made of two operations) and its DNS
    name-lookup facility. The domain handler's manager discovery would own one
    of each; nothing in this program creates them, so what is here is their
    release: it leaves no watched socket, timer or allocation behind and is
    safe to call from inside a DNS-SD reply.

    Kit thread only. Deferred calls never nest: a run started from inside a
    deferred call returns at once.
*/

/** A deferred call: the function gets the address of a copy of its argument. */
typedef void (*dt_dnssd_deferred_fn) (void* argument);

struct dt_dnssd_service;

struct dt_dnssd_deferred_entry
{
    dt_dnssd_deferred_fn function;
    void* argument;
    dt_dnssd_service* operation;
};

enum { DT_DNSSD_DEFERRED_BLOCK_ENTRIES = 16 };

struct dt_dnssd_deferred_block
{
    std::uint32_t count;
    dt_dnssd_deferred_block* next;
    dt_dnssd_deferred_entry entries[DT_DNSSD_DEFERRED_BLOCK_ENTRIES];
};

struct dt_dnssd_deferred_queue
{
    dt_dnssd_deferred_block* pending;
    dt_dnssd_deferred_block* running;
};

/** A handle; it has a running shared connection while DT_DNSSD_FLAG_SHARED is set. */
struct dt_dnssd
{
    aud_event_loop* loop;
    XDnsSdRef shared;
    std::uint32_t flags;
    dt_dnssd_deferred_queue queue;
};

enum : std::uint32_t { DT_DNSSD_FLAG_SHARED = 0x4000 };

/** One DNS-SD operation. */
struct dt_dnssd_service
{
    dt_dnssd* handle;             ///< null when released
    XDnsSdRef ref;
    std::uint32_t shared;         ///< runs on the handle's connection: no socket of its own
    std::uint32_t words[2];
};

struct dt_dnssd_rdata_list
{
    std::uint32_t word;
    std::uint32_t count;
    void** items;                 ///< each allocated with malloc
};

enum : std::uint32_t
{
    DT_DNSSD_QUERY_DEFER_DELETE     = 0x100,   ///< deletion must wait (a reply is running)
    DT_DNSSD_QUERY_DELETE_REQUESTED = 0x200
};

struct dt_dnssd_query
{
    char* name;                   ///< malloc'd
    dt_dnssd_service operations[2];
    dt_dnssd_rdata_list rdata[2];
    std::uint32_t flags;
    void* callback;
    void* context;
};

//==============================================================================
/** Stops processing and frees the handle (malloc'd); null ignored. */
void dt_dnssd_release (dt_dnssd* handle);

/** INVALIDPARAMETER for null (logged); otherwise stops watching the shared
    connection, runs the deferred calls and ends the connection. */
aud_error_t dt_dnssd_stop_processing (dt_dnssd* handle);

/** Frees the query, or (while its deletion must wait) marks it and clears its callback. */
void dt_dnssd_query_delete (dt_dnssd_query* query);

/** Removes the operation's queued calls (shared) or socket watch (own), ends
    it and clears the record; the socket-removal result. */
aud_error_t dt_dnssd_release_service (dt_dnssd_service* operation);

/** INVALIDSTATE without handle or loop; SUCCESS for a shared operation or
    once its socket is no longer watched; else the loop's error. */
aud_error_t dt_dnssd_remove_handler (dt_dnssd_service* operation);

/** Queues a deferred call (NOMEMORY when no block can be made). */
aud_error_t dt_dnssd_postprocess_add (dt_dnssd_deferred_queue* queue, dt_dnssd_deferred_fn function, void* argument,
                                      dt_dnssd_service* operation);

/** Runs the queued calls; calls queued meanwhile wait for the next run. */
void dt_dnssd_postprocess (dt_dnssd_deferred_queue* queue);

/** Clears every queued call of the operation: 0, or -246 for a null
    operation or an empty queue. */
int dt_dnssd_postprocess_remove_service (dt_dnssd_deferred_queue* queue, dt_dnssd_service* operation);

aud_error_t dt_dnssd_rdata_list_clear (dt_dnssd_rdata_list* list);

/** The result of processing the operation's replies (the socket is not used). */
std::int32_t dt_dns_sd_process_result (int socket, XDnsSdRef ref);

//==============================================================================
struct aud_timer_event;

struct dt_nslookup_entry
{
    void* query;                  ///< the query handle this entry answers; null when done
    std::uint8_t rest[16];
};

struct dt_nslookup
{
    aud_event_loop* loop;
    aud_timer_event* timer;
    int socket;                   ///< -1 when none
    std::uint32_t count;
    dt_nslookup_entry* entries;   ///< malloc'd
};

/** Stops watching and closes the socket, removes the timer, frees the table and the lookup. */
void dt_nslookup_free (dt_nslookup* lookup);

/** Forgets the first entry that answers query, so no answer is delivered for it. */
aud_error_t dt_nslookup_query_done (dt_nslookup* lookup, void* query);
