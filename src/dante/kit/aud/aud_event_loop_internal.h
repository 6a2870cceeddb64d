#pragma once

#include "aud_event_loop.h"
#include "aud_list.h"

//==============================================================================
// The records of the event loop, shared by its three source files only.

enum : std::uint8_t
{
    AUD_TIMER_SCHEDULED   = 0,
    AUD_TIMER_PENDING     = 1,
    AUD_TIMER_DOOMED      = 2,
    AUD_TIMER_FIRED       = 3,
    AUD_TIMER_RESCHEDULED = 4,
    AUD_TIMER_STOPPED     = 5
};

struct aud_timer_event
{
    aud_event_loop* loop;             ///< null once the loop is deleted
    aud_timer_event_fn callback;
    void* context;
    bool reusable;
    aud_utime due;
    aud_utime period;                 ///< zero for a one-shot timer
    std::uint8_t state;
    const char* tagName;
    char tagLabel[16];
    aud_list_node node;               ///< in the scheduled or the pending list
    aud_list_node allNode;            ///< in the loop's list of every timer
};

enum : std::uint8_t
{
    AUD_WATCH_ACTIVE  = 0,
    AUD_WATCH_ADDED   = 1,            ///< added or re-armed during processing
    AUD_WATCH_REMOVED = 2             ///< removed during processing
};

struct aud_socket_watch
{
    int socket;
    std::uint32_t list;
    std::uint8_t state;
    bool beyondSelectLogged;          ///< a descriptor of 1024 or more, left out of a select set once
    aud_socket_event_fn callback;
    void* context;
    aud_list_node node;
};

struct aud_watch_list
{
    aud_list watches;                 ///< in registration order
    fd_set fds;                       ///< the watched descriptors below 1024
    std::int32_t limit;               ///< highest registered descriptor plus one; only grows
};

struct aud_postproc_entry
{
    aud_postproc_fn callback;
    void* context;
};

struct aud_postproc_buffer
{
    aud_postproc_entry* entries;
    std::uint32_t capacity;
    std::uint32_t count;
};

struct aud_event_loop
{
    // timers
    aud_list scheduled;
    aud_list pending;
    aud_list allTimers;
    bool inTimerPass;

    // socket watches
    aud_watch_list watchLists[3];
    bool processingSockets;
    std::uint32_t pendingMask;

    // post-processing: buffer 0 is A, buffer 1 is B
    aud_postproc_buffer postproc[2];
    std::uint32_t activePostproc;
    bool runningPostproc;
};

/** Frees every timer and watch of a loop that is being deleted. */
void aud_event_loop_release_timers (aud_event_loop* loop);
void aud_event_loop_release_watches (aud_event_loop* loop);
