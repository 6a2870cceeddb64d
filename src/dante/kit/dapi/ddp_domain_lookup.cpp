#include "ddp_domain.h"

#include "ddp_bytes.h"

#include <cstring>

namespace
{
    constexpr size_t ddpLookupRegisterSize = 32;
    constexpr size_t ddpLookupDeviceRecordSize = 8;
    constexpr size_t ddpLookupServiceRecordSize = 12;
    constexpr size_t ddpLookupMaxName = 31;

    /** The 8-byte big-endian value at offset; false when it is not inside the message. */
    bool ddpLookupReadU64 (const ddp_message_reader* message, std::uint16_t offset, std::uint64_t& value)
    {
        const std::uint8_t* p = ddp_heap_resolve_sized (message, offset, 8);

        if (p == nullptr)
            return false;

        value = ((std::uint64_t) ddp_get_u32 (p) << 32) | ddp_get_u32 (p + 4);
        return true;
    }

    /** The name at offset (host order), at most 31 characters, into field. */
    aud_error_t ddpLookupReadName (const ddp_message_reader* message, std::uint16_t offset, char* field)
    {
        const char* name = ddp_heap_read_string (message, offset);

        if (name == nullptr || std::strlen (name) > ddpLookupMaxName)
            return AUD_ERR_INVALIDDATA;

        std::strcpy (field, name);
        return AUD_SUCCESS;
    }

    aud_error_t ddpLookupReadInfo (const ddp_message_reader* message, std::uint16_t offset, ddp_lookup_device* device)
    {
        const std::uint8_t* info = ddp_heap_resolve_sized (message, offset, 8);

        if (info == nullptr)
            return AUD_ERR_INVALIDDATA;

        device->info_present = 1;
        const std::uint16_t flags = ddp_get_u16 (info);

        // The later fields are optional: the record must reach each one it flags.
        const size_t reach = (flags & 0x40) != 0 ? 20 : (flags & 0x20) != 0 ? 16 : (flags & 0x10) != 0 ? 12
                           : (flags & 0x8) != 0 ? 10 : 8;

        if (ddp_heap_resolve_sized (message, offset, reach) == nullptr)
            return AUD_ERR_INVALIDDATA;

        if ((flags & 0x1) != 0 && ddpLookupReadName (message, ddp_get_u16 (info + 2), device->second_name) != AUD_SUCCESS)
            return AUD_ERR_INVALIDDATA;

        if ((flags & 0x2) != 0 && ! ddpLookupReadU64 (message, ddp_get_u16 (info + 4), device->value_a))
            return AUD_ERR_INVALIDDATA;

        if ((flags & 0x4) != 0 && ! ddpLookupReadU64 (message, ddp_get_u16 (info + 6), device->value_b))
            return AUD_ERR_INVALIDDATA;

        if ((flags & 0x8) != 0)
        {
            const std::uint8_t* routing = ddp_heap_resolve_sized (message, ddp_get_u16 (info + 8), 6);

            if (routing == nullptr)
                return AUD_ERR_INVALIDDATA;

            device->routing_address = ddp_domain_routing_address_from_raw (routing);
        }

        if ((flags & 0x10) != 0)
        {
            const std::uint8_t state = info[11];
            const std::uint8_t nibble = state & 0x0F;
            device->state = state == 0 ? 0 : (nibble <= 2 ? nibble : 255);
        }

        if ((flags & 0x20) != 0)
            device->value_c = ddp_get_u32 (info + 12);

        if ((flags & 0x40) != 0)
            device->value_d = ddp_get_u32 (info + 16);

        return AUD_SUCCESS;
    }

    aud_error_t ddpLookupReadServices (const ddp_message_reader* message, std::uint16_t offset, ddp_lookup_device* device)
    {
        const std::uint8_t* head = ddp_heap_resolve_sized (message, offset, 4);

        if (head == nullptr)
            return AUD_ERR_INVALIDDATA;

        const std::uint16_t count = ddp_get_u16 (head);
        const std::uint8_t* list = ddp_heap_resolve_sized (message, offset, 4 + 2 * (size_t) count);

        if (list == nullptr)
            return AUD_ERR_INVALIDDATA;

        struct Slot { const char* type; std::uint16_t flag; ddp_lookup_service* service; };
        const Slot slots[] = { { "_netaudio-arc._udp", DDP_LOOKUP_SERVICE_ARC, &device->arc },
                               { "_netaudio-cmc._udp", DDP_LOOKUP_SERVICE_CMC, &device->cmc },
                               { "_netaudio-via._tcp", DDP_LOOKUP_SERVICE_VIA, &device->via } };

        for (std::uint16_t i = 0; i < count; ++i)
        {
            const std::uint16_t recordOffset = ddp_get_u16 (list + 4 + 2 * i);
            const std::uint8_t* record = ddp_heap_resolve_sized (message, recordOffset, ddpLookupServiceRecordSize);

            if (record == nullptr)
                return AUD_ERR_INVALIDDATA;

            const std::uint16_t flags = ddp_get_u16 (record);
            ddp_lookup_service service {};

            if ((flags & 0x1) != 0)
            {
                service.type = ddp_heap_read_string (message, ddp_get_u16 (record + 2));

                if (service.type == nullptr)
                    return AUD_ERR_INVALIDDATA;
            }

            if ((flags & 0x4) != 0)
                service.port = ddp_get_u16 (record + 8);

            if ((flags & 0x2) != 0)
            {
                service.txt_length = ddp_get_u16 (record + 6);

                if (service.txt_length != 0)
                {
                    service.txt = ddp_heap_resolve_sized (message, ddp_get_u16 (record + 4), service.txt_length);

                    if (service.txt == nullptr)
                        return AUD_ERR_INVALIDDATA;
                }
            }

            if (service.type == nullptr)
                continue;

            for (const auto& slot : slots)
            {
                if ((device->service_flags & slot.flag) == 0 && std::strcmp (service.type, slot.type) == 0)
                {
                    *slot.service = service;
                    device->service_flags |= slot.flag;
                }
            }
        }

        return AUD_SUCCESS;
    }
}

aud_error_t ddp_domain_lookup_query_register_payload_write (ddp_message_writer* message, const ddp_lookup_query* query)
{
    if (query == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    aud_error_t result = ddp_message_allocate_payload (message, ddpLookupRegisterSize);

    if (result != AUD_SUCCESS)
        return result;

    std::uint8_t* payload = message->payload;
    std::memset (payload, 0, ddpLookupRegisterSize);
    std::memcpy (payload, query->domain.data, 16);
    ddp_put_u32 (payload + 16, query->key);
    ddp_put_u16 (payload + 20, (std::uint16_t) (query->mode & 3));
    std::uint16_t presence = 0;

    if ((query->flags & DDP_LOOKUP_QUERY_DEVICE_NAME) != 0)
    {
        if (strnlen (query->device_name, sizeof (query->device_name)) >= sizeof (query->device_name))
            return AUD_ERR_INVALIDDATA;

        std::uint16_t offset = 0;

        if (ddp_message_allocate_string (message, &offset, query->device_name) == nullptr)
            return AUD_ERR_NOMEMORY;

        std::memcpy (payload + 24, &offset, 2);
        presence |= DDP_LOOKUP_QUERY_DEVICE_NAME;
    }

    if ((query->flags & DDP_LOOKUP_QUERY_DEVICE_ID) != 0)
    {
        std::uint16_t offset = 0;

        if (ddp_message_allocate_data (message, &offset, sizeof (query->device_id.data), query->device_id.data) == nullptr)
            return AUD_ERR_NOMEMORY;

        std::memcpy (payload + 26, &offset, 2);
        presence |= DDP_LOOKUP_QUERY_DEVICE_ID;
    }

    if ((query->flags & DDP_LOOKUP_QUERY_FILTER) != 0)
    {
        ddp_put_u16 (payload + 30, query->filter);
        presence |= DDP_LOOKUP_QUERY_FILTER;
    }

    ddp_put_u16 (payload + 22, presence);
    return AUD_SUCCESS;
}

aud_error_t ddp_domain_lookup_query_deregister_payload_write (ddp_message_writer* message, const std::uint32_t* key)
{
    if (key == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const aud_error_t result = ddp_message_allocate_payload (message, 4);

    if (result == AUD_SUCCESS)
        ddp_put_u32 (message->payload, *key);

    return result;
}

aud_error_t ddp_domain_lookup_update_payload_read (const ddp_message_reader* message, ddp_lookup_update* update)
{
    if (message == nullptr || update == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (message->payload == nullptr || message->payload_size < 24)
        return AUD_ERR_INVALIDDATA;

    const std::uint8_t* payload = message->payload;
    std::memset (update, 0, sizeof (*update));
    std::memcpy (update->domain.data, payload, 16);
    update->key = ddp_get_u32 (payload + 16);

    const std::uint16_t flags = ddp_get_u16 (payload + 20);
    update->final = (flags & 0x1) != 0 ? 1 : 0;

    std::uint16_t deviceOffset = 0;
    std::memcpy (&deviceOffset, payload + 22, 2);

    if ((flags & 0x2) != 0 && deviceOffset != 0)
    {
        update->device_present = 1;
        return ddp_domain_lookup_device_read (message, deviceOffset, &update->device);
    }

    return AUD_SUCCESS;
}

aud_error_t ddp_domain_lookup_device_read (const ddp_message_reader* message, std::uint16_t offset,
                                           ddp_lookup_device* device)
{
    if (message == nullptr || device == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const std::uint16_t at = ddp_u16_from_stored (offset);
    const std::uint8_t* record = ddp_heap_resolve_sized (message, at, ddpLookupDeviceRecordSize);

    if (record == nullptr)
        return AUD_ERR_INVALIDDATA;

    std::memset (device, 0, sizeof (*device));

    if (ddpLookupReadName (message, ddp_get_u16 (record), device->name) != AUD_SUCCESS)
        return AUD_ERR_INVALIDDATA;

    const std::uint16_t flags = ddp_get_u16 (record + 2);
    const std::uint16_t infoOffset = ddp_get_u16 (record + 4);
    const std::uint16_t servicesOffset = ddp_get_u16 (record + 6);

    if ((flags & 0x1) != 0 && infoOffset != 0)
    {
        const aud_error_t result = ddpLookupReadInfo (message, infoOffset, device);

        if (result != AUD_SUCCESS)
            return result;
    }

    if ((flags & 0x2) != 0 && servicesOffset != 0)
        return ddpLookupReadServices (message, servicesOffset, device);

    return AUD_SUCCESS;
}
