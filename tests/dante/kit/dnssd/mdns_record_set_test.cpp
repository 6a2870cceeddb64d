// The querier's records of one name: found by interface and data in one step,
// pointers without regard to case, in the order they came; and the keyed hash
// that finds them, against SipHash's reference vectors.
#include <dante/kit/dnssd/XMdnsRecordSet.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    struct RecordSetTestEntry
    {
        std::string data;
        std::uint32_t interfaceIndex = 0;
        int mark = 0;
    };

    std::string recordSetTestWire (const char* text)
    {
        std::string wire;
        EXPECT_TRUE (XmdnsNameFromText (text, wire)) << text;
        return wire;
    }
}

TEST (MdnsRecordSet, KeyedHashMatchesTheReferenceVectors)
{
    // Key 00..0f; messages 00.. of 0, 7, 8 and 15 bytes (the reference's
    // output bytes read as a little-endian word).
    const std::uint64_t k0 = 0x0706050403020100ULL, k1 = 0x0f0e0d0c0b0a0908ULL;
    std::vector<std::uint8_t> message;

    for (int i = 0; i < 15; ++i)
        message.push_back ((std::uint8_t) i);

    const struct { std::size_t size; std::uint64_t hash; } cases[] = {
        { 0, 0x726fdb47dd0e0e31ULL },
        { 7, 0xab0200f58b01d137ULL },
        { 8, 0x93f5f5799a932462ULL },
        { 15, 0xa129ca6149be45e5ULL },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XMdnsKeyedHash::Xsip (k0, k1, message.data(), c.size), c.hash) << c.size;

    // The process's own key is not the reference's.
    const std::string empty;
    EXPECT_NE ((std::uint64_t) XMdnsKeyedHash() (empty), 0x726fdb47dd0e0e31ULL);
}

TEST (MdnsRecordSet, FindsARecordByItsInterfaceAndDataAndKeepsTheOrderTheyCameIn)
{
    XMdnsRecordSet<RecordSetTestEntry> pointers;
    pointers.XsetType (XMdnsTypePTR);
    const std::string box = recordSetTestWire ("Box._kv._udp.local"), other = recordSetTestWire ("Other._kv._udp.local");

    pointers.Xadd ({ box, 3, 1 });
    pointers.Xadd ({ other, 3, 2 });
    pointers.Xadd ({ box, 4, 3 });

    const struct { std::string data; std::uint32_t interfaceIndex; int mark; } cases[] = {
        { box, 3, 1 },
        { recordSetTestWire ("BOX._KV._UDP.LOCAL"), 3, 1 },     // a name, whatever its case
        { other, 3, 2 },
        { box, 4, 3 },
        { other, 4, 0 },                                         // not by that interface
        { recordSetTestWire ("Bo._kv._udp.local"), 3, 0 },
    };

    for (const auto& c : cases)
    {
        const auto* found = pointers.Xfind (c.interfaceIndex, c.data);
        EXPECT_EQ (found != nullptr ? found->mark : 0, c.mark) << XmdnsNameText (c.data) << " " << c.interfaceIndex;
    }

    // Erasing keeps the others where they are, in order.
    pointers.Xerase (pointers.begin());
    EXPECT_EQ (pointers.Xfind (3, box), nullptr);
    ASSERT_EQ (pointers.size(), 2u);
    EXPECT_EQ (pointers.begin()->mark, 2);
    EXPECT_EQ (pointers.rbegin()->mark, 3);
    EXPECT_EQ (pointers.Xfind (4, box)->mark, 3);

    // Other data compares byte for byte.
    XMdnsRecordSet<RecordSetTestEntry> texts;
    texts.XsetType (XMdnsTypeTXT);
    texts.Xadd ({ "\x03" "a=B", 1, 7 });
    EXPECT_EQ (texts.Xfind (1, "\x03" "a=b"), nullptr);
    EXPECT_EQ (texts.Xfind (1, "\x03" "a=B")->mark, 7);
}
