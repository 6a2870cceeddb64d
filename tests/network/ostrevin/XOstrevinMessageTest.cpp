#include "XOstrevinTestSupport.h"

#include <network/ostrevin/XOstrevinCPUDataLoad.h>
#include <network/ostrevin/XOstrevinCPUDeviceInfo.h>
#include <network/ostrevin/XOstrevinCPUPresetInfo.h>

namespace
{
    class XOstrevinCodecTest : public XNetworkTest
    {
    protected:
        std::unique_ptr<XOstrevinDeviceID> self = XmakeOstrevinIdentity ({ 0x00, 0x11, 0x22, 0x33, 0x44, 0x55 });
        XScopedSystemDevice scopedSelf { self.get() };
        const juce::uint8 target[6] = { 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF };
    };

    /** A normal frame of L length bytes whose covered bytes are all fill. */
    XBytes rawFrame (juce::uint16 length, juce::uint8 fill)
    {
        XBytes frame (length + 2u, fill);
        frame[0] = 0x04;
        frame[1] = (juce::uint8) (length >> 8);
        frame[2] = (juce::uint8) length;
        frame[length + 1u] = 0x05;
        return frame;
    }
}

//==============================================================================
TEST_F (XOstrevinCodecTest, GenericCPUMessageIs26BytesWithHeaderIdsPayloadAndEndByte)
{
    XOstrevinCPUCommandMessage m;
    ASSERT_TRUE (m.XinitializeMessage());
    m.XloadCommand (XOSTREVIN_CPU_HEART_BEAT, 0);
    m.XloadPayloadNubmer (0x1234);
    m.XstampAddresses (target, XOSTREVIN_MARKER_UDP);
    ASSERT_TRUE (m.XupdateMessageLengthAndCRC());

    const XBytes expected { 0x04, 0x00, 0x18, 0xDB, 0x02,
                            0x00, 0x11, 0x22, 0x33, 0x44, 0x55,
                            0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF,
                            0x01, 0x00,
                            0x80, 0x00, 0x00, 0x00, 0x12, 0x34,
                            0x05 };
    EXPECT_EQ (m.XgetBufferLength(), 26u);
    EXPECT_EQ (XframeOf (m), expected);
    EXPECT_TRUE (m.XvalidateMessageCRC());
    EXPECT_EQ (m.XgetSourceID(), 0x001122334455ull);
}

TEST_F (XOstrevinCodecTest, WithoutSystemDeviceTheSourceIdIsZero)
{
    XOstrevinMessage::C_systemDevice = nullptr;
    XOstrevinCPUCommandMessage m;
    ASSERT_TRUE (m.XinitializeMessage());
    m.XloadCommand (XOSTREVIN_CPU_DEVICE_INFO_REQUEST, 0);
    m.XstampAddresses (target, XOSTREVIN_MARKER_TCP);
    ASSERT_TRUE (m.XupdateMessageLengthAndCRC());

    const auto frame = XframeOf (m);
    EXPECT_EQ (XBytes (frame.begin() + 5, frame.begin() + 11), XBytes (6, 0));
    EXPECT_EQ (frame[4], 0x01);
}

TEST_F (XOstrevinCodecTest, ChecksumIsTheModulo256SumOfCoveredBytesWithoutStartEndOrItself)
{
    // Covered: 0x00 0x18, nineteen 0x16, 0x17 and 0x2E, summing to 0x1FF.
    auto frame = rawFrame (24, 0x16);
    frame[3] = 0x77;
    frame[23] = 0x17;
    frame[24] = 0x2E;

    int sum = 0;
    for (int i = 1; i <= 24; ++i)
        sum += i == 3 ? 0 : frame[(size_t) i];
    ASSERT_EQ (sum, 0x1FF);

    EXPECT_EQ (XOstrevinMessage::XcalculateChecksum (frame.data(), 24), 0xFF);

    auto changedEnds = frame;
    changedEnds[0] = 0x99;
    changedEnds[25] = 0x98;
    EXPECT_EQ (XOstrevinMessage::XcalculateChecksum (changedEnds.data(), 24), 0xFF);

    auto changedCovered = frame;
    changedCovered[12] ^= 0x40;
    EXPECT_NE (XOstrevinMessage::XcalculateChecksum (changedCovered.data(), 24), 0xFF);
}

TEST_F (XOstrevinCodecTest, ReceivedFrameWithWrongChecksumFailsAndLogsBothValuesReceivedFirst)
{
    XOstrevinCPUCommandMessage sent;
    ASSERT_TRUE (sent.XinitializeMessage());
    sent.XloadCommand (XOSTREVIN_CPU_TCP_TEST, 0);
    sent.XstampAddresses (target, XOSTREVIN_MARKER_TCP);
    ASSERT_TRUE (sent.XupdateMessageLengthAndCRC());

    auto frame = XframeOf (sent);
    const int good = frame[3];
    frame[3] = (juce::uint8) (good + 1);

    XOstrevinCPUCommandMessage received;
    ASSERT_TRUE (received.XinitializeMessage (frame.data(), (juce::uint32) frame.size()));
    EXPECT_FALSE (received.XvalidateMessageCRC());
    EXPECT_TRUE (log.contains ("XOstrevinMessage->XvalidateMessageCRC: Invalid CRC value " + juce::String (good + 1)
                               + " expected " + juce::String (good)));
}

TEST_F (XOstrevinCodecTest, BufferOneByteShortLeavesTheFrameUnfinished)
{
    XOstrevinCPUCommandMessage m;
    XBytes buffer (25, 0xEE);
    ASSERT_TRUE (m.XinitializeMessage (buffer.data(), (juce::uint32) buffer.size()));

    EXPECT_FALSE (m.XupdateMessageLengthAndCRC());
    EXPECT_TRUE (log.contains ("XOstrevinMessage->XupdateMessageLengthAndCRC: Message length larger than buffer"));
    EXPECT_EQ (buffer[0], 0xEE);
    EXPECT_EQ (buffer[1], 0xEE);
    EXPECT_EQ (buffer[2], 0xEE);
    EXPECT_EQ (buffer[24], 0xEE);
}

TEST_F (XOstrevinCodecTest, ExtendedFrameCarriesMarkerAnd32BitLength)
{
    constexpr juce::uint32 dataSize = 70000 - 60;
    XBytes buffer (dataSize + 62, 0);
    XBytes data (dataSize, 0x5A);

    XOstrevinCPUPCDataLoadMessage m;
    ASSERT_TRUE (m.XinitializeMessage (buffer.data(), (juce::uint32) buffer.size()));
    m.XloadCommand (XOSTREVIN_CPU_LOAD_PC_PANEL_CONFIG, 0);
    ASSERT_TRUE (m.XloadData ("ControlPanelConfig.xml", data.data(), dataSize));
    m.XstampAddresses (target, XOSTREVIN_MARKER_TCP);
    ASSERT_TRUE (m.XupdateExtendedMessageLengthAndCRC());

    EXPECT_EQ (m.XcalculateExtendedMessageLength(), 70000u);
    EXPECT_EQ (XBytes (buffer.begin() + 1, buffer.begin() + 3), (XBytes { 0xFF, 0xFF }));
    EXPECT_EQ (XBytes (buffer.begin() + 21, buffer.begin() + 25), (XBytes { 0x00, 0x01, 0x11, 0x70 }));
    EXPECT_EQ (buffer[17], XOSTREVIN_PAYLOAD_PC_DATA_LOAD);
    EXPECT_EQ (buffer[70001], 0x05);
    EXPECT_EQ (buffer[0], 0x04);
    EXPECT_EQ (buffer[3], XOstrevinMessage::XcalculateChecksum (buffer.data(), 70000));

    // The receiver finds the data again.
    XOstrevinCPUPCDataLoadMessage received;
    ASSERT_TRUE (received.XinitializeMessage (buffer.data(), 70002));
    juce::uint32 size = 0;
    const juce::uint8* at = nullptr;
    ASSERT_TRUE (received.XgetDataSizeAndBufferFromMessage (size, at));
    EXPECT_EQ (size, dataSize);
    EXPECT_EQ (XBytes (at, at + size), data);
    EXPECT_EQ (XOstrevinMessage::XgetPayloadType (buffer.data(), 70002), XOSTREVIN_PAYLOAD_PC_DATA_LOAD);
}

TEST_F (XOstrevinCodecTest, ComputerPanelLoadOf100000BytesHasL32Of100060AndNeedsItsBuffer)
{
    XBytes data (100000, 0x11);

    XBytes tight (100062);
    XOstrevinCPUPCDataLoadMessage m;
    ASSERT_TRUE (m.XinitializeMessage (tight.data(), (juce::uint32) tight.size()));
    ASSERT_TRUE (m.XloadData ("image.png", data.data(), 100000));
    ASSERT_TRUE (m.XupdateExtendedMessageLengthAndCRC());
    EXPECT_EQ (m.XgetExtendedLengthField(), 100060u);

    XBytes short1 (100061);
    XOstrevinCPUPCDataLoadMessage cut;
    ASSERT_TRUE (cut.XinitializeMessage (short1.data(), (juce::uint32) short1.size()));
    EXPECT_FALSE (cut.XloadData ("image.png", data.data(), 100000));
    EXPECT_TRUE (log.contains ("XOstrevinCPUPCDataLoadMessage->XloadData: Data of 100000 bytes larger than buffer"));

    // It cannot size a buffer for itself.
    XOstrevinCPUPCDataLoadMessage unbound;
    EXPECT_FALSE (unbound.XinitializeMessage());
    EXPECT_TRUE (log.contains ("Message cannot create buffer for Extended message. Need to provie buffer to this message."));
}

TEST_F (XOstrevinCodecTest, ComputerPanelDataWhoseSizeDisagreesWithL32IsRefused)
{
    XBytes buffer (200);
    XOstrevinCPUPCDataLoadMessage m;
    ASSERT_TRUE (m.XinitializeMessage (buffer.data(), (juce::uint32) buffer.size()));
    XBytes data (100, 1);
    ASSERT_TRUE (m.XloadData ("x", data.data(), 100));
    ASSERT_TRUE (m.XupdateExtendedMessageLengthAndCRC());

    buffer[19 + 38 + 3] = 101;   // the size field now says 101

    XOstrevinCPUPCDataLoadMessage received;
    ASSERT_TRUE (received.XinitializeMessage (buffer.data(), 162));
    juce::uint32 size = 0;
    const juce::uint8* at = nullptr;
    EXPECT_FALSE (received.XgetDataSizeAndBufferFromMessage (size, at));
}

TEST_F (XOstrevinCodecTest, BindingAReceivedFrameClearsItsResultCode)
{
    auto frame = rawFrame (24, 0);
    frame[17] = 1;
    frame[18] = 20;

    EXPECT_EQ (XOstrevinMessage::XgetResultCode (frame.data(), 26), 20);

    XOstrevinCPUCommandMessage m;
    ASSERT_TRUE (m.XinitializeMessage (frame.data(), 26));
    EXPECT_EQ (frame[18], 0);
}

TEST_F (XOstrevinCodecTest, BufferTooShortForAHeaderIsNeverBound)
{
    XBytes buffer (19, 0xEE);
    XOstrevinCPUCommandMessage m;
    EXPECT_FALSE (m.XinitializeMessage (buffer.data(), 19));
    EXPECT_EQ (buffer, XBytes (19, 0xEE));
    EXPECT_EQ (m.XgetBuffer(), nullptr);
}

//==============================================================================
TEST_F (XOstrevinCodecTest, RawAccessorsNeedTheLengthToCoverTheirFieldAndTheWholeFrame)
{
    struct Case { juce::uint16 length; juce::uint32 received; bool deviceID, payloadType, resultCode, command, preset, sequence; };

    const Case cases[] = {
        { 10, 12,   false, false, false, false, false, false },
        { 11, 13,   true,  false, false, false, false, false },
        { 17, 19,   true,  true,  false, false, false, false },
        { 18, 20,   true,  true,  true,  false, false, false },
        { 19, 21,   true,  true,  true,  false, false, false },   // the command's second byte is the end byte
        { 20, 22,   true,  true,  true,  true,  false, false },
        { 22, 24,   true,  true,  true,  true,  true,  false },
        { 24, 26,   true,  true,  true,  true,  true,  true },
        { 24, 25,   false, false, false, false, false, false },   // one byte missing
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.length) + " in " + juce::String (c.received));
        auto frame = rawFrame (c.length, 0);

        for (size_t i = 5; i <= c.length && i < frame.size() - 1; ++i)
            frame[i] = (juce::uint8) i;

        EXPECT_EQ (XOstrevinMessage::XgetDeviceID (frame.data(), c.received), c.deviceID ? 0x05060708090Aull : 0ull);
        EXPECT_EQ (XOstrevinMessage::XgetPayloadType (frame.data(), c.received), c.payloadType ? 17 : 99);
        EXPECT_EQ (XOstrevinMessage::XgetResultCode (frame.data(), c.received), c.resultCode ? 18 : 0);
        EXPECT_EQ (XOstrevinCPUMessage::XgetCPUCommand (frame.data(), c.received), c.command ? 0x1314 : 0xFFFF);
        EXPECT_EQ (XOstrevinCPUMessage::XgetCPUPresetNumber (frame.data(), c.received), c.preset ? 0x1516 : 0);
        EXPECT_EQ (XOstrevinCPUMessage::XgetCPUPayloadSequence (frame.data(), c.received), c.sequence ? 0x1718 : 0);
    }

    EXPECT_TRUE (log.contains ("XOstrevinMessage->XgetDeviceID: Message length too short %10"));
    EXPECT_TRUE (log.contains ("XOstrevinMessage->XgetPayloadType: Message length too short 11"));
    EXPECT_TRUE (log.contains ("XOstrevinCPUMessage->XgetCPUCommand: Message length too short %19"));
    EXPECT_TRUE (log.contains ("XOstrevinCPUMessage->XgetCPUPayloadSequence: Message length too short %24 (25 bytes received)"));
}

//==============================================================================
TEST_F (XOstrevinCodecTest, DataChunksTakeTheirLengthFromTheFrame)
{
    struct Case { juce::uint16 chunk; juce::uint16 length; };

    for (const auto c : { Case { 1024, 1048 }, Case { 100, 124 }, Case { 0, 24 } })
    {
        XOstrevinCPUNetlistLoadMessage m;
        ASSERT_TRUE (m.XinitializeMessage());
        EXPECT_EQ (m.XgetBufferLength(), 1050u);
        m.XloadCommand (XOSTREVIN_CPU_LOAD_NETLIST_DATA, 0);

        const auto data = XcountingBytes (c.chunk);
        ASSERT_TRUE (m.XreadDataSegment (data.getData(), 3, c.chunk));
        m.XstampAddresses (target, XOSTREVIN_MARKER_TCP);
        ASSERT_TRUE (m.XupdateMessageLengthAndCRC());

        auto frame = XframeOf (m);
        EXPECT_EQ (m.XgetLengthField(), c.length);
        EXPECT_EQ (frame.size(), c.length + 2u);
        EXPECT_EQ (XOstrevinBytes::XreadUint16 (frame.data() + 23), 3);
        EXPECT_EQ (XBytes (frame.begin() + 25, frame.end() - 1), XBytes ((const juce::uint8*) data.getData(), (const juce::uint8*) data.getData() + c.chunk));

        XOstrevinCPUNetlistLoadMessage received;
        ASSERT_TRUE (received.XinitializeMessage (frame.data(), (juce::uint32) frame.size()));
        juce::uint16 size = 0xFFFF;
        const juce::uint8* at = nullptr;
        ASSERT_TRUE (received.XgetDataSegmentSizeAndBufferFromMessage (size, at));
        EXPECT_EQ (size, c.chunk);
        EXPECT_EQ (at, frame.data() + 25);
    }
}

TEST_F (XOstrevinCodecTest, ChunksBeyondTheirMaximumAreRefused)
{
    XOstrevinCPUSchematicLoadMessage m;
    ASSERT_TRUE (m.XinitializeMessage());
    const auto data = XcountingBytes (513);
    EXPECT_FALSE (m.XreadDataSegment (data.getData(), 0, 513));
    EXPECT_FALSE (m.XsetupCurrentDataSize (513));

    // A received frame of 1024 data bytes read as a 512-byte kind.
    XOstrevinCPUNetlistLoadMessage big;
    ASSERT_TRUE (big.XinitializeMessage());
    ASSERT_TRUE (big.XreadDataSegment (XcountingBytes (1024).getData(), 0, 1024));
    ASSERT_TRUE (big.XupdateMessageLengthAndCRC());
    auto frame = XframeOf (big);

    XOstrevinCPUPresetLoadMessage preset;
    ASSERT_TRUE (preset.XinitializeMessage (frame.data(), (juce::uint32) frame.size()));
    juce::uint16 size = 0;
    const juce::uint8* at = nullptr;
    EXPECT_FALSE (preset.XgetDataSegmentSizeAndBufferFromMessage (size, at));
    EXPECT_TRUE (log.contains ("XgetDataSegmentSizeAndBufferFromMessage: Invalid chunk length 1048 for a maximum chunk of 512"));
}

TEST_F (XOstrevinCodecTest, DataLoadMessageWithoutPayloadLogsAndDoesNothing)
{
    XOstrevinCPUDataLoadMessage m (nullptr);
    ASSERT_TRUE (m.XinitializeMessage());
    m.XsetupFullMessageSize (10);
    EXPECT_FALSE (m.XreadDataSegment ("abc", 0, 3));
    m.XloadCommand (1, 2);

    EXPECT_TRUE (log.contains ("XOstrevinCPUDataLoadMessage->XsetupFullMessageSize: Null payload. Command aborted!"));
    EXPECT_TRUE (log.contains ("XOstrevinCPUDataLoadMessage->XreadDataSegment: Null payload. Command aborted!"));
    EXPECT_TRUE (log.contains ("XOstrevinCPUMessage->XloadCommand: Null payload. Command aborted!"));
}

TEST_F (XOstrevinCodecTest, PayloadClassesHaveTheirFixedSizes)
{
    struct Case { const char* name; std::unique_ptr<XOstrevinMessage> message; juce::uint32 payload; };

    Case cases[] = {
        { "Action",           std::make_unique<XOstrevinCPUActionMessage>(),            7 },
        { "Password",         std::make_unique<XOstrevinCPUPasswordMessage>(),          14 },
        { "DeviceName",       std::make_unique<XOstrevinCPUDeviceNameMessage>(),        38 },
        { "DNSSetup",         std::make_unique<XOstrevinCPUDeviceDNSSetupMessage>(),    10 },
        { "TimeZoneSetup",    std::make_unique<XOstrevinCPUDeviceTimeZoneSetupMessage>(), 87 },
        { "RTC",              std::make_unique<XOstrevinCPURTCMessage>(),               25 },
        { "LoadBegin",        std::make_unique<XOstrevinCPULoadBeginMessage>(),         7 },
        { "NetlistInfo",      std::make_unique<XOstrevinCPUNetlistInfoMessage>(),       42 },
        { "SchematicInfo",    std::make_unique<XOstrevinCPUSchematicInfoMessage>(),     42 },
        { "PresetEnableMask", std::make_unique<XOstrevinCPUPresetEnableMaskMessage>(),  76 },
        { "PresetInfo",       std::make_unique<XOstrevinCPUPresetInfoMessage>(),        71 },
        { "FileInfoRead",     std::make_unique<XOstrevinCPUFileInfoReadMessage>(),      126 },
        { "FileInfo",         std::make_unique<XOstrevinCPUFileInfoMessage>(),          42 },
        { "FileLoadBegin",    std::make_unique<XOstrevinCPUFileLoadBeginMessage>(),     162 },
        { "EthernetInfo",     std::make_unique<XOstrevinCPUEthernetInfoMessage>(),      45 },
        { "ShortDeviceInfo",  std::make_unique<XOstrevinCPUShortDeviceInfoMessage>(),   134 },
        { "OmbrelInfo",       std::make_unique<XOstrevinCPUDeviceOmbrelInfoMessage>(),  1030 },
        { "DeviceInfo",       std::make_unique<XOstrevinCPUDeviceInfoMessage>(),        1030 },
        { "PresetMultiRequest",  std::make_unique<XOstrevinCPUPresetInfoMultiRequestMessage>(),  60 },
        { "PresetMultiResponse", std::make_unique<XOstrevinCPUPresetInfoMultiResponseMessage>(), 710 },
        { "ZipFirmwareLoad",  std::make_unique<XOstrevinCPUZipFirmwareLoadMessage>(),   4096 + 6 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (c.message->XinitializeMessage());
        EXPECT_EQ (c.message->XgetBufferLength(), c.payload + 20);
        EXPECT_EQ (c.message->XcalculateMaxMessageLength(), c.payload + 20);
        EXPECT_EQ (c.message->XgetBuffer()[17], XOSTREVIN_PAYLOAD_CPU);
    }
}

TEST_F (XOstrevinCodecTest, FixedBodyFieldsSitAtTheirOffsets)
{
    XOstrevinCPUFileLoadBeginMessage begin;
    ASSERT_TRUE (begin.XinitializeMessage());
    begin.XloadCommand (XOSTREVIN_CPU_LOAD_FILE_BEGIN, 0);
    begin.Xpayload().filePath.XsetText ("web/index.html");
    begin.Xpayload().fileName.XsetText ("0123456789abcdef0123456789abcdef");
    begin.Xpayload().fileSize.Xset (4097);

    const auto* b = begin.XgetBuffer();
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) b + 25, 14), "web/index.html");
    EXPECT_EQ (b[25 + 14], 0);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) b + 145, 32), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ (XBytes (b + 177, b + 181), (XBytes { 0x00, 0x00, 0x10, 0x01 }));

    XOstrevinCPUNetlistInfoMessage info;
    ASSERT_TRUE (info.XinitializeMessage());
    info.Xpayload().size.Xset (65536);
    EXPECT_EQ (XBytes (info.XgetBuffer() + 25, info.XgetBuffer() + 29), (XBytes { 0x00, 0x01, 0x00, 0x00 }));

    // A text as long as its field is written without terminator, and read back whole.
    XOstrevinCPUDeviceNameMessage name;
    ASSERT_TRUE (name.XinitializeMessage());
    const juce::String longName ("abcdefghijklmnopqrstuvwxyz0123456789");
    name.Xpayload().deviceName.XsetText (longName);
    EXPECT_EQ (name.Xpayload().deviceName.XgetText(), longName.substring (0, 32));
}

//==============================================================================
TEST_F (XOstrevinCodecTest, PresetRequestCarriesTenConsecutivePresetNumbers)
{
    XOstrevinCPUPresetInfoMultiRequestMessage m;
    ASSERT_TRUE (m.XinitializeMessage());
    m.XloadMultiCommand (XOSTREVIN_CPU_PRESET_INFO_REQUEST, 20);
    ASSERT_TRUE (m.XupdateMessageLengthAndCRC());

    EXPECT_EQ (m.XgetLengthField(), 78);

    for (int i = 0; i < 10; ++i)
    {
        const auto* header = m.XgetBuffer() + 19 + 6 * i;
        EXPECT_EQ (XOstrevinBytes::XreadUint16 (header), 15);
        EXPECT_EQ (XOstrevinBytes::XreadUint16 (header + 2), 20 + i);
        EXPECT_EQ (XOstrevinBytes::XreadUint16 (header + 4), 0);
    }
}

TEST_F (XOstrevinCodecTest, PresetResponseFillsItsTenEntriesAtTheirIndexes)
{
    XOstrevinCPUPresetInfoMultiResponseMessage reply;
    ASSERT_TRUE (reply.XinitializeMessage());
    EXPECT_EQ (reply.XcalculateMessageLength(), 728u);

    for (int i = 0; i < 10; ++i)
    {
        auto* entry = reply.XgetEntry (i);
        ASSERT_NE (entry, nullptr);
        entry->state.Xset ((juce::uint8) (i + 1));
        entry->name.XsetText ("Preset " + juce::String (60 + i));
        entry->text.XsetText ("hash" + juce::String (i));
    }

    EXPECT_EQ (reply.XgetEntry (10), nullptr);

    juce::uint8 states[70] = {};
    juce::String names[70], texts[70];
    reply.XreadPresetInfo (60, states, names, texts);

    EXPECT_EQ (states[59], 0);
    EXPECT_TRUE (names[59].isEmpty());

    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ (states[60 + i], i + 1);
        EXPECT_EQ (names[60 + i], "Preset " + juce::String (60 + i));
        EXPECT_EQ (texts[60 + i], "hash" + juce::String (i));
    }

    // Entry 9 of the wire format starts at payload offset 9 x 71.
    EXPECT_EQ (reply.XgetBuffer()[19 + 9 * 71 + 6], 10);
}

//==============================================================================
TEST_F (XOstrevinCodecTest, DeviceInformationTravelsAtItsFrameOffsets)
{
    auto device = XmakeOstrevinIdentity ({ 0x00, 0x1C, 0x44, 0x01, 0x02, 0x03 }, { 192, 168, 1, 20 });
    device->deviceSubnetMask[0] = 255; device->deviceSubnetMask[1] = 255; device->deviceSubnetMask[2] = 255; device->deviceSubnetMask[3] = 0;
    device->deviceGateway[0] = 192; device->deviceGateway[1] = 168; device->deviceGateway[2] = 1; device->deviceGateway[3] = 1;
    device->deviceModelName = "OST-8800";
    device->deviceVersion = "3.2.1";
    device->deviceName = "Hall A";
    device->devicePassword = "secret";
    device->deviceBootID = 0x0203;
    device->deviceAnalogID = 7;
    device->deviceDanteIP2[3] = 9;
    device->deviceDanteDHCP2 = 1;
    device->deviceConsoleApp = 3;
    device->deviceFirmwareUpgrade = false;

    XOstrevinCPUDeviceInfoMessage m;
    ASSERT_TRUE (m.XinitializeMessage());
    m.XloadCommand (XOSTREVIN_CPU_DEVICE_INFO, 0);
    m.XloadDeviceID (*device);
    m.XstampAddresses (target, XOSTREVIN_MARKER_UDP);
    ASSERT_TRUE (m.XupdateMessageLengthAndCRC());

    const auto frame = XframeOf (m);
    ASSERT_EQ (frame.size(), 1050u);
    EXPECT_EQ (m.XgetLengthField(), XOstrevinCPUDeviceInfoMessage::C_frameLength);
    EXPECT_EQ (frame[25], 7);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) frame.data() + 27, 8), "OST-8800");
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) frame.data() + 59, 5), "3.2.1");
    EXPECT_EQ (XBytes (frame.begin() + 75, frame.begin() + 139), XBytes (64, 0));   // never announced
    EXPECT_EQ (XBytes (frame.begin() + 139, frame.begin() + 145), (XBytes { 0x00, 0x1C, 0x44, 0x01, 0x02, 0x03 }));
    EXPECT_EQ (XBytes (frame.begin() + 145, frame.begin() + 149), (XBytes { 192, 168, 1, 20 }));
    EXPECT_EQ (XBytes (frame.begin() + 149, frame.begin() + 153), (XBytes { 192, 168, 1, 1 }));
    EXPECT_EQ (XBytes (frame.begin() + 153, frame.begin() + 157), (XBytes { 255, 255, 255, 0 }));
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) frame.data() + 157, 6), "Hall A");
    EXPECT_EQ (XBytes (frame.begin() + 192, frame.begin() + 194), (XBytes { 0x02, 0x03 }));
    EXPECT_EQ (frame[214], 9);
    EXPECT_EQ (frame[223], 1);
    EXPECT_EQ (frame[224], 3);
    EXPECT_EQ (frame[225], 255);   // no upgrade pending

    // What a receiver makes of it, with a password in slot 0.
    auto received = frame;
    std::memcpy (received.data() + 75, "pw", 2);
    XOstrevinCPUDeviceInfoMessage r;
    ASSERT_TRUE (r.XinitializeMessage (received.data(), (juce::uint32) received.size()));
    XOstrevinDeviceID back;
    r.XreadDeviceID (back);

    EXPECT_EQ (back.deviceID, 0x001C44010203ull);
    EXPECT_EQ (back.deviceIPText, "192.168.1.20");
    EXPECT_EQ (back.deviceBroadcastText, "192.168.1.255");
    EXPECT_EQ (back.deviceModelName, "OST-8800");
    EXPECT_EQ (back.deviceVersion, "3.2.1");
    EXPECT_EQ (back.deviceName, "Hall A");
    EXPECT_EQ (back.devicePassword, "pw");
    EXPECT_EQ (back.deviceBootID, 0x0203);
    EXPECT_EQ (back.deviceDanteIP2[3], 9);
    EXPECT_EQ (back.deviceConsoleApp, 3);
    EXPECT_FALSE (back.deviceFirmwareUpgrade);

    // Captures never show a password.
    XOstrevinCPUDeviceInfoMessage::XmaskPasswords (received.data(), (juce::uint32) received.size());
    EXPECT_EQ (XBytes (received.begin() + 75, received.begin() + 139), XBytes (64, '*'));
    EXPECT_EQ (received[139], 0x00);
}
