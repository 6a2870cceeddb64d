#include "dt_dnssd.h"

#include <dante/kit/aud/aud_log.h>
#include <dante/kit/aud/aud_socket.h>

#include <cstdlib>
#include <cstring>

namespace
{
    aud_error_t dtDnssdUnwatch (aud_event_loop* loop, int socket, const char* function, const void* owner)
    {
        const aud_error_t result = aud_event_loop_socket_update (loop, socket, AUD_EVENT_LOOP_READ, nullptr, nullptr,
                                                                 AUD_SOCKET_UPDATE_EXISTING);

        if (result != AUD_SUCCESS)
        {
            char text[AUD_ERROR_MESSAGE_SIZE];
            dt_log (5, "%s(%p): Failed to delete event for socket %d: %s (%d)", function, owner, socket,
                    aud_error_message (result, text), (int) result);
        }

        return result;
    }

    void dtDnssdFreeBlocks (dt_dnssd_deferred_block* block)
    {
        while (block != nullptr)
        {
            auto* next = block->next;
            std::free (block);
            block = next;
        }
    }
}

void dt_dnssd_release (dt_dnssd* handle)
{
    if (handle == nullptr)
        return;

    dt_dnssd_stop_processing (handle);
    dtDnssdFreeBlocks (handle->queue.pending);
    dtDnssdFreeBlocks (handle->queue.running);
    std::free (handle);
}

aud_error_t dt_dnssd_stop_processing (dt_dnssd* handle)
{
    if (handle == nullptr)
    {
        dt_log (4, "%s: null handle", "dt_dnssd_stop_processing");
        return AUD_ERR_INVALIDPARAMETER;
    }

    if ((handle->flags & DT_DNSSD_FLAG_SHARED) == 0)
        return AUD_SUCCESS;

    if (handle->shared == nullptr)
    {
        dt_log (4, "%s: null SD ref for handle 0x%p", "dt_dnssd_stop_processing", (void*) handle);
        return AUD_SUCCESS;
    }

    dtDnssdUnwatch (handle->loop, XDnsSdAdapter::XsocketOf (handle->shared), "dt_dnssd_stop_processing", handle);
    dt_dnssd_postprocess (&handle->queue);
    XDnsSdAdapter::Xdeallocate (handle->shared);
    handle->shared = nullptr;
    handle->flags &= ~DT_DNSSD_FLAG_SHARED;
    return AUD_SUCCESS;
}

aud_error_t dt_dnssd_postprocess_add (dt_dnssd_deferred_queue* queue, dt_dnssd_deferred_fn function, void* argument,
                                      dt_dnssd_service* operation)
{
    if (queue == nullptr || function == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    dt_dnssd_deferred_block* tail = queue->pending;

    while (tail != nullptr && tail->next != nullptr)
        tail = tail->next;

    if (tail == nullptr || tail->count == DT_DNSSD_DEFERRED_BLOCK_ENTRIES)
    {
        auto* block = static_cast<dt_dnssd_deferred_block*> (std::calloc (1, sizeof (dt_dnssd_deferred_block)));

        if (block == nullptr)
            return AUD_ERR_NOMEMORY;

        (tail == nullptr ? queue->pending : tail->next) = block;
        tail = block;
    }

    tail->entries[tail->count++] = { function, argument, operation };
    return AUD_SUCCESS;
}

void dt_dnssd_postprocess (dt_dnssd_deferred_queue* queue)
{
    if (queue == nullptr || queue->running != nullptr)
        return;

    queue->running = queue->pending;
    queue->pending = nullptr;

    while (queue->running != nullptr)
    {
        dt_dnssd_deferred_block* block = queue->running;

        for (std::uint32_t i = 0; i < block->count; ++i)
        {
            dt_dnssd_deferred_entry& entry = block->entries[i];

            if (entry.function == nullptr)
                continue;

            const dt_dnssd_deferred_fn function = entry.function;
            void* copy = entry.argument;
            entry = {};
            function (&copy);
        }

        queue->running = block->next;
        std::free (block);
    }
}

int dt_dnssd_postprocess_remove_service (dt_dnssd_deferred_queue* queue, dt_dnssd_service* operation)
{
    if (operation == nullptr || queue == nullptr || (queue->pending == nullptr && queue->running == nullptr))
        return -246;

    for (auto* block : { queue->running, queue->pending })
        for (; block != nullptr; block = block->next)
            for (std::uint32_t i = 0; i < block->count; ++i)
                if (block->entries[i].function != nullptr && block->entries[i].operation == operation)
                {
                    dt_log (1, "%s: %p at index %u, context %p", "clear_nodes_for_service", (void*) operation,
                            (unsigned) i, block->entries[i].argument);
                    block->entries[i] = {};
                }

    return 0;
}

aud_error_t dt_dnssd_remove_handler (dt_dnssd_service* operation)
{
    if (operation == nullptr || operation->handle == nullptr || operation->handle->loop == nullptr)
        return AUD_ERR_INVALIDSTATE;

    if (operation->shared != 0)
        return AUD_SUCCESS;

    return dtDnssdUnwatch (operation->handle->loop, XDnsSdAdapter::XsocketOf (operation->ref), "dt_dnssd_remove_handler",
                           operation);
}

aud_error_t dt_dnssd_release_service (dt_dnssd_service* operation)
{
    if (operation == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (operation->shared != 0 && operation->handle != nullptr)
        dt_dnssd_postprocess_remove_service (&operation->handle->queue, operation);
    else
        operation->words[0] = operation->words[1] = 0;

    const aud_error_t result = operation->ref != nullptr ? dt_dnssd_remove_handler (operation) : AUD_SUCCESS;

    if (operation->handle != nullptr)
        XDnsSdAdapter::Xdeallocate (operation->ref);

    std::memset (operation, 0, sizeof (*operation));
    return result;
}

aud_error_t dt_dnssd_rdata_list_clear (dt_dnssd_rdata_list* list)
{
    if (list == nullptr)
        return AUD_SUCCESS;

    for (std::uint32_t i = 0; i < list->count && list->items != nullptr; ++i)
        std::free (list->items[i]);

    std::free (list->items);
    list->items = nullptr;
    list->count = 0;
    list->word = 0;
    return AUD_SUCCESS;
}

void dt_dnssd_query_delete (dt_dnssd_query* query)
{
    if (query == nullptr)
        return;

    if ((query->flags & DT_DNSSD_QUERY_DEFER_DELETE) != 0)
    {
        query->flags |= DT_DNSSD_QUERY_DELETE_REQUESTED;
        query->callback = nullptr;
        query->context = nullptr;
        return;
    }

    for (auto& operation : query->operations)
        dt_dnssd_release_service (&operation);

    for (auto& list : query->rdata)
        dt_dnssd_rdata_list_clear (&list);

    std::free (query->name);
    std::free (query);
}

std::int32_t dt_dns_sd_process_result (int, XDnsSdRef ref)
{
    return XDnsSdAdapter::XprocessResult (ref);
}

//==============================================================================
void dt_nslookup_free (dt_nslookup* lookup)
{
    if (lookup == nullptr)
        return;

    if (aud_socket_is_valid (lookup->socket))
    {
        if (lookup->loop != nullptr)
            aud_event_loop_socket_update (lookup->loop, lookup->socket, AUD_EVENT_LOOP_READ, nullptr, nullptr,
                                          AUD_SOCKET_UPDATE_ANY);

        aud_socket_close (&lookup->socket);
    }

    if (lookup->timer != nullptr)
        aud_timer_event_remove (lookup->timer);

    std::free (lookup->entries);
    std::free (lookup);
}

aud_error_t dt_nslookup_query_done (dt_nslookup* lookup, void* query)
{
    if (lookup == nullptr)
        return AUD_SUCCESS;

    for (std::uint32_t i = 0; i < lookup->count; ++i)
        if (lookup->entries[i].query == query)
        {
            lookup->entries[i].query = nullptr;
            break;
        }

    return AUD_SUCCESS;
}
