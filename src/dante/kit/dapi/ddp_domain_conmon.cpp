#include "ddp_domain.h"

#include "ddp_bytes.h"

#include <cstring>

namespace
{
    constexpr std::uint16_t ddpConmonMonitoringMinimum = 24;
    constexpr std::uint16_t ddpConmonStatusMinimum = 60;
    constexpr size_t ddpConmonStatusSize = 48;
    constexpr size_t ddpConmonStatusAt = DDP_MESSAGE_HEADER_SIZE + DDP_REQUEST_HEAD_SIZE;

    /** Allocates and clears a fixed payload. */
    aud_error_t ddpConmonPayload (ddp_message_writer* message, size_t size)
    {
        const aud_error_t result = ddp_message_allocate_payload (message, size);

        if (result == AUD_SUCCESS)
            std::memset (message->payload, 0, size);

        return result;
    }

    aud_error_t ddpConmonReadMonitoring (const ddp_message_reader* message, std::uint16_t* requestId,
                                         ddp_conmon_message_info* info)
    {
        if (message == nullptr || message->message == nullptr)
            return AUD_ERR_INVALIDPARAMETER;

        if (message->opcode != DDP_OP_CONMON_MONITORING || message->length < ddpConmonMonitoringMinimum)
            return AUD_ERR_INVALIDDATA;

        const std::uint8_t* m = message->message;

        if (requestId != nullptr)
            *requestId = ddp_get_u16 (m + 8);

        if (info != nullptr)
        {
            *info = {};
            info->conmon_message_length = ddp_get_u16 (m + 12);
            info->channel_type = ddp_get_u16 (m + 16);
            info->conmon_message = ddp_heap_resolve_sized (message, ddp_get_u16 (m + 14), info->conmon_message_length);
            info->sender_name = ddp_heap_read_string (message, ddp_get_u16 (m + 18));
        }

        return AUD_SUCCESS;
    }

    aud_error_t ddpConmonReadStatusMessage (const ddp_message_reader* message, std::uint16_t opcode,
                                            std::uint16_t* requestId, ddp_conmon_subscription_status* status)
    {
        if (message == nullptr || message->message == nullptr)
            return AUD_ERR_INVALIDPARAMETER;

        if (message->opcode != opcode || message->length < ddpConmonStatusMinimum)
            return AUD_ERR_INVALIDDATA;

        if (requestId != nullptr)
            *requestId = ddp_get_u16 (message->message + 8);

        if (status != nullptr)
            return ddp_conmon_read_conmon_subscription_status (message, message->message + ddpConmonStatusAt, status);

        return AUD_SUCCESS;
    }
}

aud_error_t ddp_domain_write_arcp_message (ddp_message_writer* message, const std::uint8_t* arcp, std::uint16_t length)
{
    if (arcp == nullptr || length == 0)
        return AUD_ERR_INVALIDPARAMETER;

    const aud_error_t result = ddpConmonPayload (message, 8);

    if (result != AUD_SUCCESS)
        return result;

    std::uint8_t* payload = message->payload;
    ddp_put_u16 (payload, length);
    std::uint16_t offset = 0;

    if (ddp_message_allocate_data (message, &offset, length, arcp) == nullptr)
        return AUD_ERR_NOMEMORY;

    std::memcpy (payload + 2, &offset, 2);
    return AUD_SUCCESS;
}

aud_error_t ddp_domain_read_arcp_response (const ddp_message_reader* message, std::uint16_t* status,
                                           std::uint16_t* requestId, const std::uint8_t** arcp, std::uint16_t* length)
{
    if (message == nullptr || message->message == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (message->opcode != DDP_OP_ARCP || message->length < 12)
        return AUD_ERR_INVALIDDATA;

    const std::uint8_t* m = message->message;
    const std::uint16_t responseStatus = ddp_get_u16 (m + 10);
    const std::uint8_t* bytes = nullptr;
    std::uint16_t size = 0;

    if (responseStatus == 0)
    {
        if (message->length < 20)
            return AUD_ERR_INVALIDDATA;

        size = ddp_get_u16 (m + 12);
        bytes = ddp_heap_resolve_sized (message, ddp_get_u16 (m + 14), size);
    }

    if (arcp != nullptr)
        *arcp = bytes;

    if (length != nullptr)
        *length = bytes != nullptr ? size : 0;

    if (status != nullptr)
        *status = responseStatus;

    if (requestId != nullptr)
        *requestId = ddp_get_u16 (m + 8);

    return AUD_SUCCESS;
}

aud_error_t ddp_domain_write_conmon_set_domain_payload (ddp_message_writer* message, const dante_domain_uuid* domain)
{
    if (domain == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const aud_error_t result = ddp_message_allocate_payload (message, 16);

    if (result == AUD_SUCCESS)
        std::memcpy (message->payload, domain->data, 16);

    return result;
}

aud_error_t ddp_domain_write_conmon_control_payload (ddp_message_writer* message, std::uint16_t value,
                                                     const void* first, std::uint16_t firstLength,
                                                     const void* second, std::uint16_t secondLength)
{
    if (first == nullptr || firstLength == 0 || (secondLength != 0 && second == nullptr))
        return AUD_ERR_INVALIDPARAMETER;

    const std::uint32_t total = (std::uint32_t) firstLength + secondLength;

    if (total > 0xFFFF)
        return AUD_ERR_INVALIDPARAMETER;

    const aud_error_t result = ddpConmonPayload (message, 12);

    if (result != AUD_SUCCESS)
        return result;

    std::uint8_t* payload = message->payload;
    ddp_put_u16 (payload, (std::uint16_t) total);
    ddp_put_u16 (payload + 4, value);

    std::uint16_t offset = 0;
    std::uint8_t* data = ddp_message_allocate_on_heap_no_zero (message, &offset, total);

    if (data == nullptr)
        return AUD_ERR_NOMEMORY;

    std::memcpy (payload + 2, &offset, 2);
    std::memcpy (data, first, firstLength);

    if (secondLength != 0)
        std::memcpy (data + firstLength, second, secondLength);

    return AUD_SUCCESS;
}

aud_error_t ddp_domain_read_conmon_monitoring_request (const ddp_message_reader* message, std::uint16_t* requestId,
                                                       ddp_conmon_message_info* info)
{
    return ddpConmonReadMonitoring (message, requestId, info);
}

aud_error_t ddp_domain_read_conmon_monitoring_event (const ddp_message_reader* message, std::uint16_t* requestId,
                                                     ddp_conmon_message_info* info)
{
    return ddpConmonReadMonitoring (message, requestId, info);
}

aud_error_t ddp_domain_write_conmon_register_payload (ddp_message_writer* message, const ddp_conmon_register_info* info)
{
    if (info == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const aud_error_t result = ddpConmonPayload (message, 32);

    if (result != AUD_SUCCESS)
        return result;

    std::uint8_t* payload = message->payload;
    ddp_put_u16 (payload, info->register_flag != 0 ? 1 : 0);
    ddp_put_u16 (payload + 2, info->channel_type);
    ddp_put_u16 (payload + 4, info->handler_selector);
    ddp_put_u16 (payload + 6, info->unicast_port);
    std::memcpy (payload + 8, info->domain.data, 16);
    ddp_put_u32 (payload + 24, 1);
    std::memcpy (payload + 28, &info->address, 4);
    return AUD_SUCCESS;
}

aud_error_t ddp_domain_write_conmon_subscribe_payload (ddp_message_writer* message, const ddp_conmon_subscribe_info* info)
{
    if (info == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    const aud_error_t result = ddpConmonPayload (message, 36);

    if (result != AUD_SUCCESS)
        return result;

    std::uint8_t* payload = message->payload;
    ddp_put_u16 (payload, info->table_size);
    ddp_put_u16 (payload + 2, info->subscribe != 0 ? 1 : 0);
    ddp_put_u16 (payload + 4, info->channel_type);
    ddp_put_u16 (payload + 6, info->channel_type == 1 ? info->unicast_port : 0);
    std::memcpy (payload + 12, info->domain.data, 16);
    std::memcpy (payload + 28, &info->address, 4);

    if (info->device_name != nullptr && info->device_name[0] != '\0')
    {
        std::uint16_t offset = 0;

        if (ddp_message_allocate_string (message, &offset, info->device_name) == nullptr)
            return AUD_ERR_NOBUFS;

        std::memcpy (payload + 8, &offset, 2);
    }

    return AUD_SUCCESS;
}

aud_error_t ddp_domain_read_conmon_subscribe_response (const ddp_message_reader* message, std::uint16_t* requestId,
                                                       ddp_conmon_subscription_status* status)
{
    return ddpConmonReadStatusMessage (message, DDP_OP_CONMON_SUBSCRIBE, requestId, status);
}

aud_error_t ddp_domain_read_conmon_subscription_status_request (const ddp_message_reader* message,
                                                                std::uint16_t* requestId,
                                                                ddp_conmon_subscription_status* status)
{
    return ddpConmonReadStatusMessage (message, DDP_OP_CONMON_SUBSCRIPTION_STATUS, requestId, status);
}

aud_error_t ddp_conmon_read_conmon_subscription_status (const ddp_message_reader* message, const std::uint8_t* bytes,
                                                        ddp_conmon_subscription_status* status)
{
    if (message == nullptr || message->message == nullptr || bytes == nullptr || status == nullptr)
        return AUD_ERR_INVALIDPARAMETER;

    if (bytes < message->message || bytes + ddpConmonStatusSize > message->message + message->length)
        return AUD_ERR_INVALIDDATA;

    *status = {};
    status->index = ddp_get_u16 (bytes);
    status->channel_type = ddp_get_u16 (bytes + 2);
    status->port = ddp_get_u16 (bytes + 4);
    status->device_name = ddp_heap_read_string (message, ddp_get_u16 (bytes + 6));
    std::memcpy (status->domain.data, bytes + 8, 16);
    status->rx_status = ddp_get_u16 (bytes + 24);
    status->instance.process_id = ddp_get_u16 (bytes + 26);
    std::memcpy (status->instance.device_id.data, bytes + 28, 8);
    std::memcpy (&status->address, bytes + 36, 4);

    const std::uint32_t flags = ddp_get_u32 (bytes + 40);

    if ((flags & 0x1) != 0)
        status->connections_available = bytes[44];

    if ((flags & 0x2) != 0)
        status->connections_active = bytes[45];

    return AUD_SUCCESS;
}
