#include "dante_domain_handler_internal.h"

#include <dante/kit/dapi/ddp_domain.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
    const char* const danteDomainListFunction = "dapi_domain_handler_process_domain_list";
    constexpr std::uint16_t danteDomainListAdhocId = 0xFFFF;

    /** Room for count entries: the larger of twice the capacity and count. */
    bool danteDomainListReserve (dante_domain_list* list, std::uint32_t count)
    {
        if (count <= list->capacity)
            return true;

        const std::uint32_t capacity = std::max (list->capacity * 2, count);
        auto* entries = static_cast<dante_domain_info*> (std::realloc (list->entries, capacity * sizeof (dante_domain_info)));

        if (entries == nullptr)
            return false;

        std::memset (entries + list->capacity, 0, (capacity - list->capacity) * sizeof (dante_domain_info));
        list->entries = entries;
        list->capacity = capacity;
        return true;
    }

    const dante_domain_info* danteDomainListFindUuid (const dante_domain_list& list, const dante_domain_uuid& uuid)
    {
        for (std::uint32_t i = 0; i < list.count; ++i)
            if (dante_domain_uuid_cmp (list.entries[i].uuid, uuid) == 0)
                return &list.entries[i];

        return nullptr;
    }

    dante_domain_info danteDomainListFirstWith (const dante_domain_list& list, bool (*match) (const dante_domain_info&))
    {
        for (std::uint32_t i = 0; i < list.count; ++i)
            if (match (list.entries[i]))
                return list.entries[i];

        return dante_domain_info {};
    }

    /** Copies text into a 128-byte field; false when it does not fit. */
    bool danteDomainListCopyText (char (&field)[128], const char* text)
    {
        std::memset (field, 0, sizeof (field));

        if (text == nullptr)
            return true;

        const size_t length = strnlen (text, sizeof (field));
        std::memcpy (field, text, std::min (length, sizeof (field) - 1));
        return length < sizeof (field);
    }

    void danteDomainListReplaceAll (dante_domain_handler* handler, const dante_domain_list* received)
    {
        dante_domain_list& available = handler->available;

        if (available.count == received->count)
        {
            bool same = true;

            for (std::uint32_t i = 0; i < received->count && same; ++i)
                same = dante_domain_info_equals (&available.entries[i], &received->entries[i]);

            if (same)
                return;
        }

        if (! danteDomainListReserve (&available, received->count))
            return;

        if (received->count > 0)
            std::memcpy (available.entries, received->entries, received->count * sizeof (dante_domain_info));

        available.count = received->count;
        handler->changes.flags |= DANTE_DOMAIN_CHANGE_AVAILABLE_DOMAINS;
    }

    void danteDomainListReplaceRange (dante_domain_handler* handler, const dante_domain_list* received,
                                      std::uint32_t first, std::uint32_t last)
    {
        dante_domain_list& available = handler->available;
        const std::uint32_t room = available.count + received->count;
        std::vector<bool> used (received->count, false);
        std::vector<dante_domain_info> result;
        bool changed = false;

        result.reserve (room);

        for (std::uint32_t i = 0; i < available.count; ++i)
        {
            const dante_domain_info& old = available.entries[i];

            if (old.id < first || old.id > last)
            {
                result.push_back (old);
                continue;
            }

            const dante_domain_info* replacement = nullptr;

            for (std::uint32_t j = 0; j < received->count && replacement == nullptr; ++j)
            {
                if (received->entries[j].id == old.id)
                {
                    replacement = &received->entries[j];
                    used[j] = true;
                }
            }

            if (replacement == nullptr)
            {
                changed = true;
                continue;
            }

            changed = changed || ! dante_domain_info_equals (&old, replacement);
            result.push_back (*replacement);
        }

        for (std::uint32_t j = 0; j < received->count; ++j)
        {
            if (! used[j] && received->entries[j].id != 0)
            {
                result.push_back (received->entries[j]);
                changed = true;
            }
        }

        if (room > available.capacity)
        {
            auto* entries = static_cast<dante_domain_info*> (std::calloc (room, sizeof (dante_domain_info)));

            if (entries == nullptr)
                return;

            std::free (available.entries);
            available.entries = entries;
            available.capacity = room;
        }

        if (! result.empty())
            std::memcpy (available.entries, result.data(), result.size() * sizeof (dante_domain_info));

        available.count = (std::uint32_t) result.size();

        if (changed)
            handler->changes.flags |= DANTE_DOMAIN_CHANGE_AVAILABLE_DOMAINS;
    }
}

//==============================================================================
aud_error_t dante_domain_list_prepare (dante_domain_list* list, std::uint32_t n, bool withAdhoc)
{
    if (list == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (n == 0 && ! withAdhoc)
    {
        list->count = 0;
        return AUD_SUCCESS;
    }

    if (! danteDomainListReserve (list, n + (withAdhoc ? 1 : 0)))
        return AUD_ERR_NOMEMORY;

    list->count = 0;

    if (withAdhoc)
    {
        dante_domain_info& adhoc = list->entries[0];
        adhoc.id = danteDomainListAdhocId;
        adhoc.uuid = DANTE_DOMAIN_UUID_ADHOC;
        adhoc.name[0] = '\0';
        adhoc.second_text[0] = '\0';
        dante_capability_mask_init (&adhoc.capabilities);
        std::memcpy (adhoc.capabilities.values, adhoc.capabilities.mask, sizeof (adhoc.capabilities.values));
        list->count = 1;
    }

    return AUD_SUCCESS;
}

void dante_domain_list_free (dante_domain_list* list)
{
    if (list == nullptr)
        return;

    std::free (list->entries);
    *list = {};
}

bool dante_domain_info_equals (const dante_domain_info* a, const dante_domain_info* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;

    return dante_domain_uuid_cmp (a->uuid, b->uuid) == 0 && std::strncmp (a->name, b->name, sizeof (a->name)) == 0
        && std::strncmp (a->second_text, b->second_text, sizeof (a->second_text)) == 0 && a->id == b->id
        && a->access_policy == b->access_policy && std::memcmp (a->value, b->value, sizeof (a->value)) == 0
        && dante_capability_mask_equals (&a->capabilities, &b->capabilities);
}

//==============================================================================
void ddh__set_available_domains (dante_domain_handler* handler, const dante_domain_list* received,
                                 const std::uint32_t* range)
{
    if (range == nullptr || handler->available.count == 0)
        danteDomainListReplaceAll (handler, received);
    else
        danteDomainListReplaceRange (handler, received, range[0], range[1]);
}

void ddh__adopt_current_domain (dante_domain_handler* handler, const dante_domain_info& entry)
{
    if (dante_domain_uuid_cmp (entry.uuid, handler->current.uuid) != 0)
    {
        handler->current = entry;
        handler->changes.flags |= DANTE_DOMAIN_CHANGE_CURRENT_DOMAIN;

        if (handler->callbacks.active_domain_changed != nullptr)
            handler->callbacks.active_domain_changed (handler->context);
    }
    else if (entry.access_policy != handler->current.access_policy)
    {
        if (handler->callbacks.active_domain_changed != nullptr)
            handler->callbacks.active_domain_changed (handler->context);
    }
}

void ddh__choose_fallback_domain (dante_domain_handler* handler)
{
    const dante_domain_info fallback = handler->defaultToAdhoc != 0
        ? danteDomainListFirstWith (handler->available, [] (const dante_domain_info& d)
                                    { return dante_domain_uuid_cmp (d.uuid, DANTE_DOMAIN_UUID_ADHOC) == 0; })
        : danteDomainListFirstWith (handler->available, [] (const dante_domain_info& d)
                                    { return dante_domain_uuid_cmp (d.uuid, DANTE_DOMAIN_UUID_NONE) == 0; });
    ddh__adopt_current_domain (handler, fallback);
}

void ddh__process_domain_list (dante_domain_handler* handler, const void* data, std::uint32_t length)
{
    ddp_packet_reader packet {};
    ddp_message_reader message {};
    ddp_domain_list_info list {};

    if (ddp_packet_init_read (&packet, data, length) != AUD_SUCCESS)
    {
        std::fprintf (stderr, "%s: Failed to read domain list packet.\n", danteDomainListFunction);
        return;
    }

    aud_error_t result = ddp_packet_init_read_first_message (&packet, &message, data, length);

    if (result == AUD_SUCCESS)
        result = ddp_domain_list_msg__read (&message, &list);

    if (result != AUD_SUCCESS)
    {
        const char* text = aud_error_get_description (result);
        std::fprintf (stderr, "%s: Failed to read domain list message: %s (%d)\n", danteDomainListFunction,
                      text != nullptr ? text : "(null)", (int) result);
        return;
    }

    const std::uint16_t count = ddp_domain_list_item_count (&list);
    const std::uint32_t range[2] = { list.first_id, list.last_id };
    const bool fullList = list.last_id == 0;

    if (dante_domain_list_prepare (&handler->received, count, fullList && handler->includeAdhoc != 0) != AUD_SUCCESS)
        return;

    dante_capability_mask known {};
    dante_capability_mask_init (&known);
    std::memcpy (known.values, known.mask, sizeof (known.values));

    for (std::uint16_t i = 0; i < count; ++i)
    {
        ddp_domain_list_entry item {};

        if (ddp_domain_list_item__read (&message, ddp_domain_list_item_offset (&list, i), &item) != AUD_SUCCESS)
        {
            std::fprintf (stderr, "%s: Failed to read domain item in message.\n", danteDomainListFunction);
            break;
        }

        dante_domain_info& slot = handler->received.entries[handler->received.count];
        slot = {};
        slot.id = item.id;
        slot.uuid = item.uuid;

        if (! danteDomainListCopyText (slot.name, item.name))
        {
            std::fprintf (stderr, "%s: Domain label was longer than expected and was truncated.\n",
                          danteDomainListFunction);
            continue;
        }

        slot.access_policy = item.access_policy;
        std::memcpy (slot.value, item.value, sizeof (slot.value));
        slot.capabilities = item.capabilities;
        dante_capability_mask_logical_and (&slot.capabilities, &item.capabilities, &known);
        danteDomainListCopyText (slot.second_text, item.second_text);
        ++handler->received.count;
    }

    ddh__set_available_domains (handler, &handler->received, fullList ? nullptr : range);

    const dante_domain_info* found = danteDomainListFindUuid (handler->available, handler->current.uuid);

    if (found != nullptr && dante_domain_uuid_cmp (found->uuid, DANTE_DOMAIN_UUID_NONE) != 0)
    {
        bool changed = false;

        if (found->access_policy != handler->current.access_policy)
        {
            handler->current.access_policy = found->access_policy;
            changed = true;
        }

        if (! dante_capability_mask_equals (&found->capabilities, &handler->current.capabilities))
        {
            handler->current.capabilities = found->capabilities;
            changed = true;
        }

        if (changed && handler->callbacks.active_domain_changed != nullptr)
            handler->callbacks.active_domain_changed (handler->context);
    }
    else
    {
        const dante_domain_info picked = handler->includeAdhoc != 0
            ? danteDomainListFirstWith (handler->available, [] (const dante_domain_info& d) { return d.id == 0xFFFF; })
            : danteDomainListFirstWith (handler->available, [] (const dante_domain_info& d) { return d.id == 0; });
        ddh__adopt_current_domain (handler, picked);
    }

    ddh__flush_changes (handler);
}

void ddh__flush_changes (dante_domain_handler* handler)
{
    if (handler->suppressNotifications == 0 && handler->changes.flags != 0 && handler->changeListener != nullptr)
        handler->changeListener (&handler->changes, handler->changeContext);

    handler->changes.flags = 0;
}
