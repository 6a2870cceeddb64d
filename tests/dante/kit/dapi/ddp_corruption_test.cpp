/*
 * Feeds the sample packets to the DDP readers whole, cut short at each length, and with one byte
 * changed at a time. Those three tests share readCopy, which turns each promise a reader breaks
 * into a test failure naming the packet and the damage. The first test also checks a few decoded
 * values, so that the damaged runs start from packets known to read. The last one builds a single
 * message by hand for a case at the very end of the data.
 */
#include "../../DdpMessageBuilder.h"
#include "../../DdpReadEverything.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    /** Runs every reader over an exact-size copy, so that a read past the end
        is caught by the address sanitizer; fails on any broken promise. */
    void readCopy (const KitBytes& bytes, size_t size, const std::string& what)
    {
        // At least one byte is allocated, so cut 0 still passes a real pointer together with size
        // 0. The size must not exceed bytes.size(), because memcpy takes that many bytes from it.
        std::unique_ptr<std::uint8_t[]> copy (new std::uint8_t[std::max<size_t> (size, 1)]);
        std::memcpy (copy.get(), bytes.data(), size);

        ddp_read_everything::packet ([&] (bool condition, const char* promise)
        {
            if (! condition)
                ADD_FAILURE() << what << ": " << promise;
        }, copy.get(), size);
    }
}

TEST (DdpCorruption, SamplesReadWhole)
{
    // The sample's name picks its reader, and the final else takes any name not listed above it. A
    // new kind of sample needs its own branch here, or it is read as a subscription status.
    for (const auto& [name, bytes] : sampleDdpPackets())
    {
        ddp_packet_reader r {};
        ddp_message_reader m {};
        ASSERT_EQ (ddp_packet_init_read_first_message (&r, &m, bytes.data(), bytes.size()), AUD_SUCCESS) << name;

        ddp_lookup_update update {};
        ddp_domain_list_info list {};
        ddp_domain_list_entry entry {};
        ddp_conmon_message_info info {};
        ddp_conmon_subscription_status status {};
        const std::uint8_t* arcp = nullptr;

        if (name == "lookup_update")
        {
            EXPECT_EQ (ddp_domain_lookup_update_payload_read (&m, &update), AUD_SUCCESS);
            EXPECT_EQ (update.device.service_flags, DDP_LOOKUP_SERVICE_ARC | DDP_LOOKUP_SERVICE_CMC);
        }
        else if (name == "domain_list")
        {
            EXPECT_EQ (ddp_domain_list_msg__read (&m, &list), AUD_SUCCESS);
            EXPECT_EQ (ddp_domain_list_item_count (&list), 2);
            // Item indexes start at zero, so 1 is the second of the two items.
            EXPECT_EQ (ddp_domain_list_item__read (&m, ddp_domain_list_item_offset (&list, 1), &entry), AUD_SUCCESS);
            EXPECT_STREQ (entry.name, "Booth");
        }
        else if (name == "arcp_response")
        {
            EXPECT_EQ (ddp_domain_read_arcp_response (&m, nullptr, nullptr, &arcp, nullptr), AUD_SUCCESS);
            EXPECT_NE (arcp, nullptr);
        }
        else if (name == "conmon_monitoring")
        {
            EXPECT_EQ (ddp_domain_read_conmon_monitoring_event (&m, nullptr, &info), AUD_SUCCESS);
            EXPECT_NE (info.conmon_message, nullptr);
        }
        else
        {
            EXPECT_EQ (ddp_domain_read_conmon_subscription_status_request (&m, nullptr, &status), AUD_SUCCESS);
            EXPECT_STREQ (status.device_name, "stage-left");
        }

        readCopy (bytes, bytes.size(), name);
    }
}

TEST (DdpCorruption, EveryCutPointIsRefusedCleanly)
{
    // The upper bound is inclusive: a packet of n bytes gives n + 1 runs, from nothing at all up
    // to the whole packet. No error code is asserted, only the promises that readCopy watches.
    for (const auto& [name, bytes] : sampleDdpPackets())
        for (size_t cut = 0; cut <= bytes.size(); ++cut)
            readCopy (bytes, cut, name + " cut at " + std::to_string (cut));
}

TEST (DdpCorruption, EveryChangedByteIsRefusedCleanly)
{
    // The casts matter: the arithmetic yields int, and a lambda converts to this function pointer
    // only if it returns exactly uint8_t. They also make 0xFF plus one wrap to 0x00. For 0x0F the
    // five results are F0, 00, FF, 10 and 0E.
    const struct { const char* name; std::uint8_t (*change) (std::uint8_t); } changes[] =
    {
        { "flipped",   [] (std::uint8_t b) { return (std::uint8_t) ~b; } },
        { "zeroed",    [] (std::uint8_t)   { return (std::uint8_t) 0x00; } },
        { "maximised", [] (std::uint8_t)   { return (std::uint8_t) 0xFF; } },
        { "plus one",  [] (std::uint8_t b) { return (std::uint8_t) (b + 1); } },
        { "low bit",   [] (std::uint8_t b) { return (std::uint8_t) (b ^ 0x01); } }
    };

    for (const auto& [name, bytes] : sampleDdpPackets())
    {
        for (size_t at = 0; at < bytes.size(); ++at)
        {
            for (const auto& change : changes)
            {
                // Starting again from the sample keeps the damage to one byte per run.
                KitBytes changed = bytes;
                changed[at] = change.change (changed[at]);
                readCopy (changed, changed.size(), name + " byte " + std::to_string (at) + " " + change.name);
            }
        }
    }
}

TEST (DdpCorruption, LookupInfoFlaggingARoutingAddressMustHoldItsOffset)
{
    // The info record is the message's last 8 bytes and flags a routing
    // address, whose offset would lie in the two bytes after the message.
    MessageBuilder b (DDP_OP_LOOKUP_UPDATE, 24);
    ddp_put_u32 (b.payload() + 16, 0x00020001);
    b.put16 (b.payload() + 20, 0x2);
    const std::uint16_t device = b.reserve (8);
    const std::uint16_t name = b.string ("rack-amp");
    // Reserved after the string so that the record ends the message; anything added later would
    // put readable bytes behind it.
    const std::uint16_t info = b.reserve (8);
    b.put16 (b.payload() + 22, device);
    b.put16 (b.item (device), name);
    b.put16 (b.item (device) + 2, 0x1);
    b.put16 (b.item (device) + 4, info);
    b.put16 (b.item (info), 0x8);

    const KitBytes bytes = b.packet();
    std::unique_ptr<std::uint8_t[]> copy (new std::uint8_t[bytes.size()]);
    std::memcpy (copy.get(), bytes.data(), bytes.size());

    ddp_packet_reader r {};
    ddp_message_reader m {};
    ASSERT_EQ (ddp_packet_init_read_first_message (&r, &m, copy.get(), bytes.size()), AUD_SUCCESS);
    ddp_lookup_update update {};
    EXPECT_EQ (ddp_domain_lookup_update_payload_read (&m, &update), AUD_ERR_INVALIDDATA);
}
