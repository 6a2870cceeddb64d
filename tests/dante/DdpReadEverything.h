#pragma once

#include <dante/kit/dapi/ddp_domain.h>

#include <cstddef>
#include <cstdint>

//==============================================================================
/**
    Runs every reader of the DDP codec over received bytes, as a receiver that
    trusted nothing would: the packet walk, the header extensions and routes,
    and every domain-message decoder on every message. check (condition, what)
    is called for each promise the readers make about what they return, above
    all that every pointer they hand out lies inside the bytes.

    Shared by the codec's corruption test and its fuzz targets.
*/
namespace ddp_read_everything
{
    template <typename Check>
    void inside (Check& check, const std::uint8_t* data, size_t size, const void* p, size_t n, const char* what)
    {
        const auto* bytes = static_cast<const std::uint8_t*> (p);
        check (p == nullptr || (bytes >= data && bytes + n <= data + size), what);
    }

    template <typename Check>
    void string (Check& check, const std::uint8_t* data, size_t size, const char* text, const char* what)
    {
        if (text == nullptr)
            return;

        inside (check, data, size, text, 1, what);
        size_t length = 0;

        while (text[length] != '\0')
            ++length;

        inside (check, data, size, text, length + 1, what);
    }

    /** Every domain decoder over one message; the message lies in data. */
    template <typename Check>
    void message (Check& check, const std::uint8_t* data, size_t size, const ddp_message_reader& m)
    {
        inside (check, data, size, m.message, m.length, "the message lies inside the bytes");
        inside (check, data, size, m.payload, m.payload_size, "the payload lies inside the message");

        ddp_lookup_update update {};

        if (ddp_domain_lookup_update_payload_read (&m, &update) == AUD_SUCCESS && update.device_present != 0)
        {
            const ddp_lookup_service* services[] = { &update.device.arc, &update.device.cmc, &update.device.via };

            for (const auto* s : services)
            {
                string (check, data, size, s->type, "a service type lies inside the message");
                inside (check, data, size, s->txt, s->txt_length, "TXT data lies inside the message");
            }
        }

        ddp_domain_list_info list {};

        if (ddp_domain_list_msg__read (&m, &list) == AUD_SUCCESS)
        {
            const std::uint16_t count = ddp_domain_list_item_count (&list);
            inside (check, data, size, list.item_table, 4 + 2 * (size_t) count, "the item table lies inside the message");

            for (std::uint16_t i = 0; i < count; ++i)
            {
                ddp_domain_list_entry entry {};

                if (ddp_domain_list_item__read (&m, ddp_domain_list_item_offset (&list, i), &entry) == AUD_SUCCESS)
                {
                    string (check, data, size, entry.name, "a domain name lies inside the message");
                    string (check, data, size, entry.second_text, "a domain text lies inside the message");
                    check (entry.capabilities.length <= 4, "a capability mask holds at most 4 bytes");
                }
            }
        }

        std::uint16_t status = 0, requestId = 0, length = 0;
        const std::uint8_t* arcp = nullptr;

        if (ddp_domain_read_arcp_response (&m, &status, &requestId, &arcp, &length) == AUD_SUCCESS)
            inside (check, data, size, arcp, length, "ARCP bytes lie inside the message");

        ddp_conmon_message_info info {};

        if (ddp_domain_read_conmon_monitoring_request (&m, &requestId, &info) == AUD_SUCCESS)
        {
            inside (check, data, size, info.conmon_message, info.conmon_message_length, "a conmon message lies inside");
            string (check, data, size, info.sender_name, "a sender name lies inside the message");
        }

        ddp_conmon_subscription_status subscription {};

        if (ddp_domain_read_conmon_subscribe_response (&m, &requestId, &subscription) == AUD_SUCCESS
            || ddp_domain_read_conmon_subscription_status_request (&m, &requestId, &subscription) == AUD_SUCCESS)
            string (check, data, size, subscription.device_name, "a subscribed name lies inside the message");
    }

    /** The packet walk as the kit's demultiplexer does it, then every message. */
    template <typename Check>
    int packet (Check check, const std::uint8_t* data, size_t size)
    {
        ddp_packet_reader reader {};

        if (ddp_packet_init_read (&reader, data, size) != AUD_SUCCESS)
            return 0;

        ddp_routing_headers route {};

        if (ddp_route_inbound_packet (&reader, 0, 1, 1, &route) == AUD_SUCCESS)
        {
            inside (check, data, size, route.destination, 8, "the destination extension lies inside the header");
            inside (check, data, size, route.source, 8, "the source extension lies inside the header");
        }

        ddp_route_inbound_packet (&reader, 0x0A000001, 2, 1, &route);

        ddp_extension_cursor cursor {};

        for (aud_error_t r = ddp_packet_header_extension_read_first (&reader, &cursor); r == AUD_SUCCESS;
             r = ddp_packet_header_extension_read_next (&cursor))
            inside (check, data, size, cursor.extension, cursor.length, "an extension lies inside the packet");

        int messages = 0;
        ddp_message_reader m {};

        if (ddp_packet_init_read_first_message (&reader, &m, data, size) == AUD_SUCCESS)
            message (check, data, size, m);

        for (std::uint16_t offset = 0;;)
        {
            const aud_error_t next = ddp_packet_next_message_offset (&reader, &offset, offset);

            if (next != AUD_SUCCESS)
                break;

            check (++messages <= (int) (size / 8), "every message moves the walk on");

            if (ddp_packet_read_message (&reader, &m, offset) == AUD_SUCCESS)
                message (check, data, size, m);
        }

        return messages;
    }
}
