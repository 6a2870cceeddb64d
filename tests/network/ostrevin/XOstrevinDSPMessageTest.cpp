#include "XOstrevinTestSupport.h"

#include <network/ostrevin/XOstrevinDSPMessage.h>

namespace
{
    class XOstrevinDSPCodecTest : public XNetworkTest
    {
    protected:
        std::unique_ptr<XOstrevinDeviceID> self = XmakeOstrevinIdentity ({ 0x00, 0x11, 0x22, 0x33, 0x44, 0x55 });
        XScopedSystemDevice scopedSelf { self.get() };
        const juce::uint8 target[6] = { 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF };
    };
}

TEST_F (XOstrevinDSPCodecTest, WriteFrameGolden)
{
    auto id = XmakeParameter ("EQ1", 7, 0x1234, 2, 3, 4);

    XOstrevinDSPWriteMessage m;
    ASSERT_TRUE (m.XinitializeMessage());
    m.Xpayload().XloadDSPParameter (id.get());
    m.Xpayload().value.Xset (-1);
    m.XstampAddresses (target, XOSTREVIN_MARKER_TCP);
    ASSERT_TRUE (m.XupdateMessageLengthAndCRC());

    const XBytes expected { 0x04, 0x00, 0x24, 0xB8, 0x01,
                            0x00, 0x11, 0x22, 0x33, 0x44, 0x55,
                            0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF,
                            0x00, 0x00,
                            'E', 'Q', '1', 0, 0, 0, 0, 0,
                            0x07, 0x92, 0x34, 0x02, 0x03, 0x04,
                            0xFF, 0xFF, 0xFF, 0xFF,
                            0x05 };
    EXPECT_EQ (XframeOf (m), expected);
}

TEST_F (XOstrevinDSPCodecTest, ModuleIdCarriesTheWriteFlagInBit15AndReadsBackWithoutIt)
{
    auto id = XmakeParameter ("MIXER", 1, 0x1234, 0, 0, 9);

    XOstrevinDSPReadMessage read;
    ASSERT_TRUE (read.XinitializeMessage());
    read.Xpayload().XloadDSPParameter (id.get());
    ASSERT_TRUE (read.XupdateMessageLengthAndCRC());
    EXPECT_EQ (read.XgetLengthField(), 32);
    EXPECT_EQ (read.XgetBuffer()[28], 0x12);
    EXPECT_EQ (read.XgetBuffer()[29], 0x34);

    XOstrevinDSPWriteMessage write;
    ASSERT_TRUE (write.XinitializeMessage());
    write.Xpayload().XloadDSPParameter (id.get());
    write.Xpayload().value.Xset (123456);
    ASSERT_TRUE (write.XupdateMessageLengthAndCRC());
    EXPECT_EQ (write.XgetLengthField(), 36);
    EXPECT_EQ (write.XgetBuffer()[28], 0x92);

    // Both read back as module 0x1234.
    XDSPKavrelParameterID fromRead;
    XOstrevinDSPReadPayload::XreadAddress (read.XgetBuffer() + 19, fromRead);
    EXPECT_EQ (fromRead.XgetModulePermID(), 0x1234);

    auto frame = XframeOf (write);
    XOstrevinDSPWriteMessage reply;
    ASSERT_TRUE (reply.XinitializeMessage (frame.data(), (juce::uint32) frame.size()));
    XDSPKavrelParameterID back;
    juce::int32 value = 0;
    reply.XreadDSPParameter (&back, &value);
    EXPECT_EQ (back.XgetModulePermID(), 0x1234);
    EXPECT_EQ (back.XgetModuleDefinitionName(), "MIXER");
    EXPECT_EQ (back.XgetDSPModType(), 1);
    EXPECT_EQ (back.XgetDSPParamID(), 9);
    EXPECT_EQ (value, 123456);
}

TEST_F (XOstrevinDSPCodecTest, ValuesAndNamesRoundTrip)
{
    struct Case { juce::String name; juce::String readBack; juce::int32 value; XBytes valueBytes; };

    const Case cases[] = {
        { "A", "A", -1, { 0xFF, 0xFF, 0xFF, 0xFF } },
        { "ABCDEFGH", "ABCDEFGH", 0x7FFFFFFF, { 0x7F, 0xFF, 0xFF, 0xFF } },
        { "ABCDEFGHIJK", "ABCDEFGH", (juce::int32) 0x80000000, { 0x80, 0x00, 0x00, 0x00 } },   // cut to 8, no terminator
        { "", "", 258, { 0x00, 0x00, 0x01, 0x02 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto id = XmakeParameter (c.name, 2, 77, 1, 1, 1);

        XOstrevinDSPWriteMessage m;
        ASSERT_TRUE (m.XinitializeMessage());
        m.Xpayload().XloadDSPParameter (id.get());
        m.Xpayload().value.Xset (c.value);
        ASSERT_TRUE (m.XupdateMessageLengthAndCRC());
        EXPECT_EQ (XBytes (m.XgetBuffer() + 33, m.XgetBuffer() + 37), c.valueBytes);

        XDSPKavrelParameterID back;
        juce::int32 value = 0;
        m.XreadDSPParameter (&back, &value);
        EXPECT_EQ (back.XgetModuleDefinitionName(), c.readBack);
        EXPECT_EQ (value, c.value);
    }
}

TEST_F (XOstrevinDSPCodecTest, ReadIntoNullOrFromShortBufferChangesNothing)
{
    XOstrevinDSPWriteMessage m;
    XBytes shortFrame (30, 0x41);
    ASSERT_TRUE (m.XinitializeMessage (shortFrame.data(), 30));

    auto id = XmakeParameter ("KEEP", 5, 5, 5, 5, 5);
    juce::int32 value = 42;
    m.XreadDSPParameter (id.get(), &value);
    EXPECT_EQ (value, 42);
    EXPECT_EQ (id->XgetModuleDefinitionName(), "KEEP");

    m.XreadDSPParameter (nullptr, &value);
    EXPECT_EQ (value, 42);
}

TEST_F (XOstrevinDSPCodecTest, MultiWriteLengthGrowsBy18PerEntryUpTo70)
{
    struct Case { juce::uint16 count; juce::uint16 length; };

    for (const auto c : { Case { 0, 20 }, Case { 3, 74 }, Case { 70, 1280 } })
    {
        XOstrevinDSPMultiWriteMessage m;
        ASSERT_TRUE (m.XinitializeMessage());
        EXPECT_EQ (m.XgetBufferLength(), 1282u);

        for (juce::uint16 i = 0; i < c.count; ++i)
        {
            auto id = XmakeParameter ("GAIN", 1, (juce::uint16) (100 + i), (juce::uint8) i, 0, 2);
            ASSERT_TRUE (m.XloadDSPParameter (i, *id, -100 * i));
        }

        m.Xpayload().count.Xset (c.count);
        ASSERT_TRUE (m.XupdateMessageLengthAndCRC());
        EXPECT_EQ (m.XgetLengthField(), c.length);
        EXPECT_EQ (m.XgetBuffer()[17], XOSTREVIN_PAYLOAD_DSP_MULTI_WRITE);

        auto frame = XframeOf (m);
        XOstrevinDSPMultiWriteMessage received;
        ASSERT_TRUE (received.XinitializeMessage (frame.data(), (juce::uint32) frame.size()));

        for (juce::uint16 i = 0; i < c.count; ++i)
        {
            XDSPKavrelParameterID id;
            juce::int32 value = 1;
            received.XreadDSPParameter (i, &id, &value);
            EXPECT_EQ (id.XgetModulePermID(), 100 + i);
            EXPECT_EQ (id.XgetDSPChannelID(), i);
            EXPECT_EQ (value, -100 * i);
        }
    }
}

TEST_F (XOstrevinDSPCodecTest, MultiWriteEntryBeyond69OrTheBufferLeavesEverythingUnchanged)
{
    XOstrevinDSPMultiWriteMessage m;
    ASSERT_TRUE (m.XinitializeMessage());
    auto keep = XmakeParameter ("KEEP", 1, 1, 1, 1, 1);
    EXPECT_FALSE (m.XloadDSPParameter (70, *keep, 5));

    juce::int32 value = 42;
    m.XreadDSPParameter (70, keep.get(), &value);
    EXPECT_EQ (value, 42);
    EXPECT_EQ (keep->XgetModuleDefinitionName(), "KEEP");

    // A received frame of three entries does not reach a fourth.
    XBytes frame (20 + 2 + 3 * 18, 0);
    XOstrevinDSPMultiWriteMessage received;
    ASSERT_TRUE (received.XinitializeMessage (frame.data(), (juce::uint32) frame.size()));
    received.XreadDSPParameter (3, keep.get(), &value);
    EXPECT_EQ (value, 42);
}
