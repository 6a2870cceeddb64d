#include "DdpMessageBuilder.h"

namespace
{
    KitBytes sampleLookupUpdate()
    {
        MessageBuilder b (DDP_OP_LOOKUP_UPDATE, 24);
        ddp_put_u32 (b.payload() + 16, 0x00020001);
        b.put16 (b.payload() + 20, 0x2);

        const std::uint16_t device = b.reserve (8);
        const std::uint16_t info = b.reserve (20);
        const std::uint16_t services = b.reserve (8);
        const std::uint16_t arc = b.reserve (12);
        const std::uint16_t cmc = b.reserve (12);

        b.put16 (b.payload() + 22, device);
        b.put16 (b.item (device), b.string ("rack-amp"));
        b.put16 (b.item (device) + 2, 0x3);
        b.put16 (b.item (device) + 4, info);
        b.put16 (b.item (device) + 6, services);

        b.put16 (b.item (info), 0x7F);
        b.put16 (b.item (info) + 2, b.string ("amp"));
        b.put16 (b.item (info) + 4, b.data (kitBytes ("0011223344556677")));
        b.put16 (b.item (info) + 6, b.data (kitBytes ("8899AABBCCDDEEFF")));
        b.put16 (b.item (info) + 8, b.data (kitBytes ("0A0000070004")));
        b.item (info)[11] = 1;

        b.put16 (b.item (services), 2);
        b.put16 (b.item (services) + 4, arc);
        b.put16 (b.item (services) + 6, cmc);

        const char* types[] = { "_netaudio-arc._udp", "_netaudio-cmc._udp" };
        const std::uint16_t records[] = { arc, cmc };

        for (int i = 0; i < 2; ++i)
        {
            b.put16 (b.item (records[i]), 0x7);
            b.put16 (b.item (records[i]) + 2, b.string (types[i]));
            b.put16 (b.item (records[i]) + 4, b.data (kitBytes ("0776657273696F6E")));
            b.put16 (b.item (records[i]) + 6, 8);
            b.put16 (b.item (records[i]) + 8, (std::uint16_t) (4440 + i));
        }

        return b.packet();
    }

    KitBytes sampleDomainList()
    {
        MessageBuilder b (0x2001, 8);
        const std::uint16_t table = b.reserve (8);
        const std::uint16_t first = b.reserve (50);
        const std::uint16_t second = b.reserve (50);

        b.put16 (b.payload(), 0x3);
        b.put16 (b.payload() + 2, table);
        b.put16 (b.payload() + 6, 9);
        b.put16 (b.item (table), 2);
        b.put16 (b.item (table) + 4, first);
        b.put16 (b.item (table) + 6, second);

        b.put16 (b.item (first), 0x3DF);
        b.put16 (b.item (first) + 18, b.string ("Main Hall"));
        b.put16 (b.item (first) + 20, 9);
        b.put16 (b.item (first) + 42, 3);
        b.put16 (b.item (first) + 44, b.data (kitBytes ("010203")));
        b.put16 (b.item (first) + 46, b.data (kitBytes ("FFFFFF")));
        b.put16 (b.item (first) + 48, b.string ("hall"));

        b.put16 (b.item (second), 0x027);
        b.put16 (b.item (second) + 18, b.string ("Booth"));
        b.put16 (b.item (second) + 40, b.data (kitBytes ("0400 FFFFFF07 01000000")));
        return b.packet();
    }

    KitBytes sampleArcpResponse()
    {
        MessageBuilder b (DDP_OP_ARCP, 8, 3);
        b.put16 (b.payload(), 8);
        b.put16 (b.payload() + 2, b.data (kitBytes ("2729000811223344")));
        return b.packet();
    }

    KitBytes sampleMonitoring()
    {
        MessageBuilder b (DDP_OP_CONMON_MONITORING, 12, 4);
        b.put16 (b.payload(), 28);
        b.put16 (b.payload() + 2, b.data (KitBytes (28, 0x5A)));
        b.put16 (b.payload() + 4, 2);
        b.put16 (b.payload() + 6, b.string ("console"));
        return b.packet();
    }

    KitBytes sampleSubscriptionStatus()
    {
        MessageBuilder b (DDP_OP_CONMON_SUBSCRIPTION_STATUS, 48, 5);
        b.put16 (b.payload(), 1);
        b.put16 (b.payload() + 6, b.string ("stage-left"));
        ddp_put_u32 (b.payload() + 40, 0x3);
        return b.packet();
    }
}

std::vector<std::pair<std::string, KitBytes>> sampleDdpPackets()
{
    return { { "lookup_update", sampleLookupUpdate() },
             { "domain_list", sampleDomainList() },
             { "arcp_response", sampleArcpResponse() },
             { "conmon_monitoring", sampleMonitoring() },
             { "subscription_status", sampleSubscriptionStatus() } };
}
