#include "aud_event_loop_internal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
    constexpr std::uint32_t audEventLoopPostprocCapacity = 16;
    constexpr std::uint32_t audEventLoopBufferBBit = 0x80000000u;

    std::uint32_t audEventLoopPostprocId (std::uint32_t buffer, std::uint32_t index)
    {
        return (index + 1) | (buffer == 1 ? audEventLoopBufferBBit : 0u);
    }

    void audEventLoopFreePostproc (aud_event_loop* loop)
    {
        for (auto& buffer : loop->postproc)
        {
            std::free (buffer.entries);
            buffer = {};
        }
    }
}

aud_error_t aud_event_loop_new (aud_event_loop** out)
{
    if (out == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    *out = nullptr;
    auto* loop = new (std::nothrow) aud_event_loop {};

    if (loop == nullptr)
        return AUD_ERR_NOMEMORY;

    for (auto& watchList : loop->watchLists)
        FD_ZERO (&watchList.fds);

    for (auto& buffer : loop->postproc)
        buffer.capacity = audEventLoopPostprocCapacity;

    *out = loop;
    return AUD_SUCCESS;
}

aud_error_t aud_event_loop_delete (aud_event_loop* loop)
{
    if (loop == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    aud_event_loop_release_timers (loop);
    aud_event_loop_release_watches (loop);

    const std::uint32_t active = loop->activePostproc;
    aud_postproc_buffer& buffer = loop->postproc[active];

    for (std::uint32_t i = 0; i < buffer.count; ++i)
    {
        const aud_postproc_entry entry = buffer.entries[i];

        if (entry.callback != nullptr)
        {
            buffer.entries[i].callback = nullptr;
            entry.callback (AUD_CALLBACK_REASON_CANCELLED, loop, audEventLoopPostprocId (active, i), entry.context);
        }
    }

    audEventLoopFreePostproc (loop);
    delete loop;
    return AUD_SUCCESS;
}

aud_error_t aud_event_loop_postproc_add (aud_event_loop* loop, std::uint32_t* id, aud_postproc_fn callback,
                                         void* context)
{
    if (loop == nullptr || callback == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const std::uint32_t active = loop->activePostproc;
    aud_postproc_buffer& buffer = loop->postproc[active];

    if (buffer.capacity == 0)
        return AUD_ERR_NOTINITIALISED;

    if (buffer.entries == nullptr)
    {
        const std::uint32_t capacity = std::max (loop->postproc[0].capacity, loop->postproc[1].capacity);
        auto* entries = static_cast<aud_postproc_entry*> (std::calloc (capacity, sizeof (aud_postproc_entry)));

        if (entries == nullptr)
            return AUD_ERR_NOMEMORY;

        buffer.entries = entries;
        buffer.capacity = capacity;
    }
    else if (buffer.count == buffer.capacity)
    {
        if (buffer.capacity > audEventLoopBufferBBit / 2)
            return AUD_ERR_NOMEMORY;

        const std::uint32_t capacity = buffer.capacity * 2;
        auto* entries = static_cast<aud_postproc_entry*> (std::realloc (buffer.entries,
                                                                        capacity * sizeof (aud_postproc_entry)));
        if (entries == nullptr)
            return AUD_ERR_NOMEMORY;

        std::memset (entries + buffer.capacity, 0, (capacity - buffer.capacity) * sizeof (aud_postproc_entry));
        buffer.entries = entries;
        buffer.capacity = capacity;
    }

    const std::uint32_t index = buffer.count++;
    buffer.entries[index] = { callback, context };

    if (id != nullptr)
        *id = audEventLoopPostprocId (active, index);

    return AUD_SUCCESS;
}

aud_error_t aud_event_loop_postproc_remove (aud_event_loop* loop, std::uint32_t id, aud_postproc_fn callback,
                                            void* context)
{
    if (loop == nullptr || id == 0 || callback == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    aud_postproc_buffer& buffer = loop->postproc[(id & audEventLoopBufferBBit) != 0 ? 1 : 0];
    const std::uint32_t index = (id & ~audEventLoopBufferBBit) - 1;

    if (index >= buffer.count || buffer.entries[index].callback != callback || buffer.entries[index].context != context)
        return AUD_ERR_NOTFOUND;

    buffer.entries[index].callback = nullptr;
    return AUD_SUCCESS;
}

aud_error_t aud_event_loop_postprocess_now (aud_event_loop* loop)
{
    if (loop == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    // A callback that asks for a run while one is going adds nothing: what it
    // queued waits in the other buffer for the next run anyway.
    if (loop->runningPostproc || loop->postproc[loop->activePostproc].count == 0)
        return AUD_SUCCESS;

    const std::uint32_t running = loop->activePostproc;
    loop->activePostproc = 1 - running;
    loop->postproc[loop->activePostproc].count = 0;
    loop->runningPostproc = true;

    aud_postproc_buffer& buffer = loop->postproc[running];

    for (std::uint32_t i = 0; i < buffer.count; ++i)
    {
        const aud_postproc_entry entry = buffer.entries[i];

        if (entry.callback != nullptr)
        {
            buffer.entries[i] = {};
            entry.callback (AUD_CALLBACK_REASON_NORMAL, loop, audEventLoopPostprocId (running, i), entry.context);
        }
    }

    buffer.count = 0;
    loop->runningPostproc = false;
    return AUD_SUCCESS;
}
