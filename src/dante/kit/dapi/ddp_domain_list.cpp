#include "ddp_domain.h"

#include "ddp_bytes.h"

#include <algorithm>
#include <cstring>

namespace
{
    constexpr std::uint16_t ddpListItemTable = 0x1;
    constexpr std::uint16_t ddpListIdRange = 0x2;

    enum : std::uint16_t
    {
        ddpListItemUuid        = 0x001,
        ddpListItemName        = 0x002,
        ddpListItemId          = 0x004,
        ddpListItemPolicy      = 0x008,
        ddpListItemValue       = 0x010,
        ddpListItemCapRecord   = 0x020,
        ddpListItemCapCount    = 0x040,
        ddpListItemCapValues   = 0x080,
        ddpListItemCapMasks    = 0x100,
        ddpListItemSecondText  = 0x200,
        ddpListItemCapArrays   = ddpListItemCapCount | ddpListItemCapValues | ddpListItemCapMasks
    };

    /** How far into the item its flags reach: each field's end. */
    size_t ddpListItemReach (std::uint16_t flags)
    {
        const struct { std::uint16_t flag; size_t end; } fields[] =
        {
            { ddpListItemSecondText, 50 }, { ddpListItemCapMasks, 48 }, { ddpListItemCapValues, 46 },
            { ddpListItemCapCount, 44 },   { ddpListItemCapRecord, 42 }, { ddpListItemValue, 40 },
            { ddpListItemPolicy, 24 },     { ddpListItemId, 22 },        { ddpListItemName, 20 },
            { ddpListItemUuid, 18 }
        };

        for (const auto& field : fields)
            if ((flags & field.flag) != 0)
                return field.end;

        return 2;
    }

    /** The text at the offset stored at field, or an error when it is not a
        whole string inside the message. */
    aud_error_t ddpListReadText (const ddp_message_reader* message, const std::uint8_t* field, const char*& text)
    {
        text = ddp_heap_read_string (message, ddp_get_u16 (field));
        return text != nullptr ? AUD_SUCCESS : AUD_ERR_INVALIDDATA;
    }
}

aud_error_t ddp_domain_list_msg__read (const ddp_message_reader* message, ddp_domain_list_info* info)
{
    if (message == nullptr || info == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    // The four fields of the payload must be there to be read.
    if (message->payload == nullptr || message->payload_size < 8)
        return AUD_ERR_INVALIDDATA;

    *info = {};
    info->message = message;

    const std::uint8_t* payload = message->payload;
    const std::uint16_t flags = ddp_get_u16 (payload);

    if ((flags & ddpListItemTable) != 0)
    {
        const std::uint16_t tableOffset = ddp_get_u16 (payload + 2);

        if (const std::uint8_t* head = ddp_heap_resolve_sized (message, tableOffset, 4))
            info->item_table = ddp_heap_resolve_sized (message, tableOffset, 4 + 2 * (size_t) ddp_get_u16 (head));
    }

    if ((flags & ddpListIdRange) != 0)
    {
        info->first_id = ddp_get_u16 (payload + 4);
        info->last_id = ddp_get_u16 (payload + 6);
    }

    return AUD_SUCCESS;
}

std::uint16_t ddp_domain_list_item_count (const ddp_domain_list_info* info)
{
    return info != nullptr && info->item_table != nullptr ? ddp_get_u16 (info->item_table) : 0;
}

std::uint16_t ddp_domain_list_item_offset (const ddp_domain_list_info* info, std::uint16_t index)
{
    if (index >= ddp_domain_list_item_count (info))
        return 0;

    std::uint16_t stored = 0;
    std::memcpy (&stored, info->item_table + 4 + 2 * index, 2);
    return stored;
}

aud_error_t ddp_domain_list_item__read (const ddp_message_reader* message, std::uint16_t offset,
                                        ddp_domain_list_entry* entry)
{
    if (message == nullptr || entry == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const std::uint16_t at = ddp_u16_from_stored (offset);
    const std::uint8_t* item = ddp_heap_resolve_sized (message, at, 20);

    if (item == nullptr)
        return AUD_ERR_INVALIDDATA;

    std::memset (entry, 0, sizeof (*entry));
    const std::uint16_t flags = ddp_get_u16 (item);

    if (ddp_heap_resolve_sized (message, at, ddpListItemReach (flags)) == nullptr)
        return AUD_ERR_INVALIDDATA;

    if ((flags & ddpListItemUuid) != 0)
        std::memcpy (entry->uuid.data, item + 2, 16);

    if ((flags & ddpListItemName) != 0 && ddpListReadText (message, item + 18, entry->name) != AUD_SUCCESS)
        return AUD_ERR_INVALIDDATA;

    if ((flags & ddpListItemId) != 0)
        entry->id = ddp_get_u16 (item + 20);

    if ((flags & ddpListItemPolicy) != 0)
        entry->access_policy = ddp_get_u16 (item + 22);

    if ((flags & ddpListItemValue) != 0)
        std::memcpy (entry->value, item + 24, 16);

    if ((flags & ddpListItemSecondText) != 0 && ddpListReadText (message, item + 48, entry->second_text) != AUD_SUCCESS)
        return AUD_ERR_INVALIDDATA;

    dante_capability_mask_init (&entry->capabilities);

    if ((flags & ddpListItemCapArrays) == ddpListItemCapArrays)
    {
        const size_t n = std::min<size_t> (ddp_get_u16 (item + 42), entry->capabilities.length);

        if (n > 0)
        {
            if (const std::uint8_t* values = ddp_heap_resolve_sized (message, ddp_get_u16 (item + 44), n))
                std::memcpy (entry->capabilities.values, values, n);

            if (const std::uint8_t* masks = ddp_heap_resolve_sized (message, ddp_get_u16 (item + 46), n))
                std::memcpy (entry->capabilities.mask, masks, n);
        }
    }
    else if ((flags & ddpListItemCapRecord) != 0)
    {
        const std::uint8_t* record = ddp_heap_resolve_sized (message, ddp_get_u16 (item + 40), 10);

        if (record == nullptr)
            return AUD_ERR_INVALIDDATA;

        // The record is the mask as the sender holds it in memory: its length
        // in the sender's byte order, then the mask and value bytes.
        dante_capability_mask carried {};
        std::memcpy (&carried.length, record, 2);
        std::memcpy (carried.mask, record + 2, 4);
        std::memcpy (carried.values, record + 6, 4);
        dante_capability_mask_copy (&entry->capabilities, &carried);
    }

    return AUD_SUCCESS;
}
