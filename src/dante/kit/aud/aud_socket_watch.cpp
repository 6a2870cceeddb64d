/*
 * Keeps the watched sockets of an event loop in three lists and calls their callbacks when they
 * are ready. A caller collects the descriptors as select sets or as poll entries, waits, hands the
 * result to the matching process call for each list, and then calls
 * aud_event_loop_process_sockets_done. Callbacks may add and remove watches: while a pass runs,
 * such changes are only marked in the watch's state and in the loop's pendingMask, and the done
 * call settles them.
 */
#include "aud_event_loop_internal.h"

#include <base/core/XLogger.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_set>

static_assert (FD_SETSIZE == AUD_EVENT_LOOP_MAX_DESCRIPTORS, "the watch sets are select's 1024-bit sets");

namespace
{
    aud_socket_watch* audWatchOf (aud_list_node* node)
    {
        return static_cast<aud_socket_watch*> (node->item);
    }

    bool audWatchFitsSelect (int socket)
    {
        return socket < AUD_EVENT_LOOP_MAX_DESCRIPTORS;
    }

    // A list holds at most one watch for a descriptor, and the descriptor's bit is set for as long
    // as that watch exists, even when it is marked REMOVED. A clear bit therefore answers without
    // a walk. Descriptors of 1024 and above have no bit and are always searched for.
    aud_socket_watch* audWatchFind (aud_watch_list& list, int socket)
    {
        if (audWatchFitsSelect (socket) && ! FD_ISSET (socket, &list.fds))
            return nullptr;

        for (aud_list_node* n = list.watches.head; n != nullptr; n = n->next)
            if (audWatchOf (n)->socket == socket)
                return audWatchOf (n);

        return nullptr;
    }

    // The node is part of the watch, so it has to leave the list before the delete. The list's
    // limit is not lowered, so it may stay above the highest descriptor still watched.
    void audWatchFree (aud_watch_list& list, aud_socket_watch* watch)
    {
        aud_list_remove (&watch->node);

        if (audWatchFitsSelect (watch->socket))
            FD_CLR (watch->socket, &list.fds);

        delete watch;
    }

    /** The caller's set gets every bit of ours: a word-wise OR of two select
        sets of the same layout. */
    void audWatchMergeSets (fd_set& into, const fd_set& from)
    {
        // 1024 bits make 16 words of 64 bits. Copying through arrays avoids reading an fd_set
        // through a pointer to another type.
        constexpr size_t words = sizeof (fd_set) / sizeof (std::uint64_t);
        std::uint64_t a[words], b[words];
        std::memcpy (a, &into, sizeof (fd_set));
        std::memcpy (b, &from, sizeof (fd_set));

        for (size_t i = 0; i < words; ++i)
            a[i] |= b[i];

        std::memcpy (&into, a, sizeof (fd_set));
    }
}

// Adds, changes or (with a null callback) removes the watch of socket in one list. mode narrows
// this: UPDATE_NEW refuses a socket that is already watched, UPDATE_EXISTING one that is not.
// Removing a socket without a watch succeeds in the other modes.
aud_error_t aud_event_loop_socket_update (aud_event_loop* loop, int socket, std::uint32_t list,
                                          aud_socket_event_fn callback, void* context, std::uint32_t mode)
{
    if (loop == nullptr || list > AUD_EVENT_LOOP_EXCEPT || socket < 0)
        return AUD_ERR_INVALIDPARAMETER;

    aud_watch_list& watchList = loop->watchLists[list];
    aud_socket_watch* watch = audWatchFind (watchList, socket);

    // A watch marked REMOVED counts as absent for the caller, although its record still exists.
    // Adding the socket again revives that record, as a second one would break the rule of one
    // watch for each descriptor.
    if (watch != nullptr && watch->state == AUD_WATCH_REMOVED)
    {
        if (mode == AUD_SOCKET_UPDATE_EXISTING)
            return AUD_ERR_NOTFOUND;

        if (callback != nullptr)
        {
            watch->callback = callback;
            watch->context = context;
            // ADDED and not ACTIVE: the rest of the running pass must not call it, since the
            // readiness in hand was found before this registration.
            watch->state = AUD_WATCH_ADDED;
            loop->pendingMask |= 1u << list;
        }

        return AUD_SUCCESS;
    }

    if (watch != nullptr)
    {
        if (mode == AUD_SOCKET_UPDATE_NEW)
            return AUD_ERR_ALREADY;

        if (callback != nullptr)
        {
            watch->callback = callback;
            watch->context = context;
        }
        else if (loop->processingSockets)
        {
            // The walk in progress may hold this node as its current or next one, so freeing it
            // now would leave a dangling pointer.
            watch->state = AUD_WATCH_REMOVED;
            loop->pendingMask |= 1u << list;
        }
        else
        {
            audWatchFree (watchList, watch);
        }

        return AUD_SUCCESS;
    }

    if (mode == AUD_SOCKET_UPDATE_EXISTING)
        return AUD_ERR_NOTFOUND;

    if (callback == nullptr)
        return AUD_SUCCESS;

    watch = new (std::nothrow) aud_socket_watch {};

    if (watch == nullptr)
        return AUD_ERR_NOMEMORY;

    watch->socket = socket;
    watch->list = list;
    watch->callback = callback;
    watch->context = context;
    watch->node.item = watch;

    // Added from a callback, the watch joins the list at once, where the running walk may still
    // reach it; the ADDED state makes the walk pass over it.
    if (loop->processingSockets)
    {
        watch->state = AUD_WATCH_ADDED;
        loop->pendingMask |= 1u << list;
    }

    aud_list_insert_tail (&watchList.watches, &watch->node);

    if (audWatchFitsSelect (socket))
        FD_SET (socket, &watchList.fds);

    // One above the highest descriptor, as select wants its first argument: descriptor 7 gives 8.
    if (watchList.limit < socket + 1)
        watchList.limit = socket + 1;

    return AUD_SUCCESS;
}

// Adds to what the caller already has: bits are merged in and the count is only ever raised, so
// several lists can be collected into one set.
aud_error_t aud_event_loop_sockets_get (aud_event_loop* loop, std::uint32_t list, aud_fdset_ref fds)
{
    if (loop == nullptr || list > AUD_EVENT_LOOP_EXCEPT || fds.count == nullptr || fds.fds == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const aud_watch_list& watchList = loop->watchLists[list];

    if (watchList.limit > 0)
        audWatchMergeSets (*fds.fds, watchList.fds);

    // With descriptor 1500 the list's limit is 1501, but a select set ends at 1024.
    const std::int32_t limit = std::min<std::int32_t> (watchList.limit, AUD_EVENT_LOOP_MAX_DESCRIPTORS);

    if (*fds.count < limit)
        *fds.count = limit;

    // A caller waiting in select never hears of these: said once for each.
    if (watchList.limit > AUD_EVENT_LOOP_MAX_DESCRIPTORS)
        for (aud_list_node* n = watchList.watches.head; n != nullptr; n = n->next)
            if (aud_socket_watch* watch = audWatchOf (n); ! audWatchFitsSelect (watch->socket) && ! watch->beyondSelectLogged)
            {
                watch->beyondSelectLogged = true;
                XLogger::Xlog (XLOG_ERROR, "aud_event_loop_sockets_get: descriptor " + juce::String (watch->socket)
                                               + " does not fit a select set; only a poll of the loop watches it");
            }

    return AUD_SUCCESS;
}

// Calls the watches of one list whose descriptors are set in fds. It has to be followed by
// aud_event_loop_process_sockets_done, which frees the watches removed by callbacks and activates
// the added ones.
aud_error_t aud_event_loop_process_socket_fds (aud_event_loop* loop, std::uint32_t list, aud_fdset_ref fds)
{
    if (loop == nullptr || list > AUD_EVENT_LOOP_EXCEPT || fds.fds == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    loop->processingSockets = true;

    for (aud_list_node* n = loop->watchLists[list].watches.head, *next = nullptr; n != nullptr; n = next)
    {
        next = n->next;
        aud_socket_watch* watch = audWatchOf (n);

        if (watch->state == AUD_WATCH_ACTIVE && audWatchFitsSelect (watch->socket) && FD_ISSET (watch->socket, fds.fds))
        {
            // Each bit is taken as its watch is called, so what is left in fds afterwards was not
            // claimed by this list.
            FD_CLR (watch->socket, fds.fds);
            watch->callback (AUD_CALLBACK_REASON_NORMAL, watch->socket, list, watch->context);
        }
    }

    loop->processingSockets = false;
    return AUD_SUCCESS;
}

// Appends to fds without clearing it. A socket in both lists gets two entries, told apart by their
// events, and descriptors beyond 1024 are included.
aud_error_t aud_event_loop_pollfds_get (aud_event_loop* loop, std::vector<pollfd>& fds)
{
    if (loop == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    for (std::uint32_t list : { AUD_EVENT_LOOP_READ, AUD_EVENT_LOOP_WRITE })
        for (aud_list_node* n = loop->watchLists[list].watches.head; n != nullptr; n = n->next)
            fds.push_back ({ audWatchOf (n)->socket, (short) (list == AUD_EVENT_LOOP_READ ? POLLIN : POLLOUT), 0 });

    return AUD_SUCCESS;
}

aud_error_t aud_event_loop_process_pollfds (aud_event_loop* loop, std::uint32_t list, const std::vector<pollfd>& fds)
{
    if (loop == nullptr || list > AUD_EVENT_LOOP_EXCEPT)
        return AUD_ERR_INVALIDPARAMETER;

    // List 2 is kept but never reported.
    if (list == AUD_EVENT_LOOP_EXCEPT)
        return AUD_SUCCESS;

    // The ready descriptors of this list; each is taken when its watch is called.
    const short asked = list == AUD_EVENT_LOOP_READ ? POLLIN : POLLOUT;
    std::unordered_set<int> ready;

    // Testing events picks this list's entry of a socket that has two. A hang-up or error counts
    // as ready for reading and for writing, since poll reports it without being asked and the
    // callback then learns of it from its own socket call.
    for (const pollfd& fd : fds)
        if ((fd.events & asked) != 0 && (fd.revents & (asked | POLLHUP | POLLERR)) != 0)
            ready.insert (fd.fd);

    if (ready.empty())
        return AUD_SUCCESS;

    loop->processingSockets = true;

    for (aud_list_node* n = loop->watchLists[list].watches.head, *next = nullptr; n != nullptr; n = next)
    {
        next = n->next;
        aud_socket_watch* watch = audWatchOf (n);

        // erase gives 1 only the first time, so a descriptor is reported once in a pass.
        if (watch->state == AUD_WATCH_ACTIVE && ready.erase (watch->socket) != 0)
            watch->callback (AUD_CALLBACK_REASON_NORMAL, watch->socket, list, watch->context);
    }

    loop->processingSockets = false;
    return AUD_SUCCESS;
}

// Must run outside the walks, because it frees nodes. Lists without a bit in pendingMask are
// skipped, so a pass that changed nothing costs three tests.
aud_error_t aud_event_loop_process_sockets_done (aud_event_loop* loop)
{
    if (loop == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    for (std::uint32_t list = 0; list < 3; ++list)
    {
        if ((loop->pendingMask & (1u << list)) == 0)
            continue;

        aud_watch_list& watchList = loop->watchLists[list];

        for (aud_list_node* n = watchList.watches.head, *next = nullptr; n != nullptr; n = next)
        {
            next = n->next;
            aud_socket_watch* watch = audWatchOf (n);

            if (watch->state == AUD_WATCH_ADDED)
                watch->state = AUD_WATCH_ACTIVE;
            else if (watch->state == AUD_WATCH_REMOVED)
                audWatchFree (watchList, watch);
        }
    }

    loop->pendingMask = 0;
    return AUD_SUCCESS;
}

// Frees every watch without calling its callback; the sockets themselves are not closed.
void aud_event_loop_release_watches (aud_event_loop* loop)
{
    for (auto& watchList : loop->watchLists)
        while (aud_list_node* n = watchList.watches.head)
            audWatchFree (watchList, audWatchOf (n));
}
