#include "XOstrevinServiceFixture.h"

#include <network/ostrevin/XOstrevinCPUDataLoad.h>
#include <network/ostrevin/XOstrevinCPUPayloads.h>
#include <network/ostrevin/XOstrevinService.h>

namespace
{
    XBytes ostrevinServiceTCPCountingImage (size_t n)
    {
        XBytes bytes (n);

        for (size_t i = 0; i < n; ++i)
            bytes[i] = (juce::uint8) (i * 7 + i / 256);

        return bytes;
    }
}

//==============================================================================
TEST_F (XOstrevinServiceTest, ExchangeOutcomesFollowTheReplyResult)
{
    struct Case { const char* name; int busy; juce::uint8 result; bool badChecksum; bool succeeds; int requests; const char* logged; };

    const Case cases[] = {
        { "ok",               0, 0, false, true,  1, nullptr },
        { "busy then ok",     1, 0, false, true,  2, "Device Busy waiting to retry" },
        { "busy twice",       2, 0, false, false, 2, "xtcpSendCommandAndGetReply: Failed after all retry" },
        { "result 5",         0, 5, false, false, 1, "xtcpSendCommandAndGetReply: Error in reply result code :5" },
        { "bad checksum",     1, 0, true,  false, 1, "xtcpSendCommandAndGetReply: Error in message length:60" },
    };

    ASSERT_TRUE (device.isListening());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto before = device.requests().size();
        device.busyReplies = c.busy;
        device.failureResult = c.result;
        device.badChecksum = c.badChecksum;

        unsigned int size = 0;
        juce::String hash;
        EXPECT_EQ (c.succeeds, XOstrevinService::XsendNetlistInfoRequest (target.get(), &size, hash));
        EXPECT_EQ ((size_t) c.requests, device.requests().size() - before);

        if (c.succeeds)
        {
            EXPECT_EQ (65536u, size);
            EXPECT_EQ (juce::String ("0123456789abcdef0123456789abcdef"), hash);
        }
        else
        {
            EXPECT_EQ (0u, size);
            EXPECT_TRUE (log.contains ("XOstrevinService->XsendNetlistInfoRequest: Error sending Netlist Info Request to device!"));
        }

        if (c.logged != nullptr)
            EXPECT_TRUE (log.contains (c.logged)) << log.text();

        device.busyReplies = 0;
    }

    // The retry resends the same bytes.
    const auto sent = device.requests();
    EXPECT_EQ (sent[1].frame, sent[2].frame);
}

TEST_F (XOstrevinServiceTest, DownloadSendsBeginSegmentsAndEndWithProgressFromZeroToOne)
{
    device.image = ostrevinServiceTCPCountingImage (2048);
    XBytes buffer (2048, 0);

    ASSERT_TRUE (XOstrevinService::XreadNetlistFromDevice (target.get(), buffer.data(), 2048));
    EXPECT_EQ (device.image, buffer);

    const auto sent = device.requests();
    ASSERT_EQ (4u, sent.size());
    EXPECT_EQ (19, sent[0].command());
    EXPECT_EQ (21, sent[1].command());
    EXPECT_EQ (0, sent[1].sequence());
    EXPECT_EQ (21, sent[2].command());
    EXPECT_EQ (1, sent[2].sequence());
    EXPECT_EQ (23, sent[3].command());

    for (const auto& request : sent)
    {
        EXPECT_EQ (1, request.frame[4]) << "transport marker of TCP";
        EXPECT_TRUE (std::equal (target->deviceMAC, target->deviceMAC + 6, request.frame.begin() + 11));
    }

    ASSERT_EQ (2u, listener.progress.size());
    EXPECT_TRUE (listener.progress[0].first);
    EXPECT_FALSE (listener.progress[0].last);
    EXPECT_EQ (0.0, listener.progress[0].fraction);
    EXPECT_FALSE (listener.progress[1].first);
    EXPECT_TRUE (listener.progress[1].last);
    EXPECT_EQ (1.0, listener.progress[1].fraction);
}

TEST_F (XOstrevinServiceTest, DownloadWithAWrongSequenceFailsAtThatSegmentWithoutEnd)
{
    device.image = ostrevinServiceTCPCountingImage (2048);
    device.wrongSequenceAt = 1;
    XBytes buffer (2048, 0);

    EXPECT_FALSE (XOstrevinService::XreadNetlistFromDevice (target.get(), buffer.data(), 2048));
    EXPECT_TRUE (log.contains ("XOstrevinService->xtcpSendCommandSequenceAndGetReply: return buffer wrong at segment:1"));
    EXPECT_EQ ((std::vector<juce::uint16> { 19, 21, 21 }), device.commands());
}

TEST_F (XOstrevinServiceTest, UploadCutsTheImageIntoSegmentsAndTheLastIsShort)
{
    auto image = ostrevinServiceTCPCountingImage (1500);

    ASSERT_TRUE (XOstrevinService::XloadSchematicToDevice (target.get(), image.data(), 1500));

    const auto sent = device.requests();
    ASSERT_EQ (5u, sent.size());
    EXPECT_EQ (28, sent[0].command());
    EXPECT_EQ (32, sent[4].command());

    XBytes received;
    const size_t sizes[] = { 512, 512, 476 };

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (30, sent[i + 1].command());
        EXPECT_EQ (i, sent[i + 1].sequence());
        EXPECT_EQ (sizes[i], sent[i + 1].chunk().size());
        const auto chunk = sent[i + 1].chunk();
        received.insert (received.end(), chunk.begin(), chunk.end());
    }

    EXPECT_EQ (image, received);
}

TEST_F (XOstrevinServiceTest, EmptyOrOversizedImagesAreRefusedBeforeTheBegin)
{
    XBytes buffer (16, 0);

    EXPECT_FALSE (XOstrevinService::XloadSchematicToDevice (target.get(), buffer.data(), 0));
    EXPECT_TRUE (log.contains ("xtcpSendCommandSequenceAndGetReply: Number of segment is less than or equal zero"));

    // 65536 segments of 1 byte cannot be numbered.
    XOstrevinCPUSchematicLoadMessage data;
    data.XinitializeMessage();
    data.XloadCommand (XOSTREVIN_CPU_LOAD_SCHEMATIC_DATA, 0);
    XBytes large (65536, 1);
    EXPECT_FALSE (XOstrevinService::xtcpSendCommandSequenceAndGetReply (target.get(), XOSTREVIN_SEQUENCE_UPLOAD, 28, 32, 1, &data,
                                                                        large.data(), 65536, false, 259));
    EXPECT_TRUE (device.requests().empty());
}

TEST_F (XOstrevinServiceTest, ARequestLargerThanItsBufferIsNotSent)
{
    juce::HeapBlock<juce::uint8> small (30, true);
    XOstrevinCPUNetlistInfoMessage request;    // 48 bytes when finished
    request.XinitializeMessage (small.get(), 30);
    XOstrevinCPUCommandMessage reply;
    reply.XinitializeMessage();

    EXPECT_FALSE (XOstrevinService::xtcpSendCommandAndGetReply (target.get(), &request, &reply));
    EXPECT_TRUE (device.requests().empty());
}

//==============================================================================
TEST_F (XOstrevinServiceTest, EveryImageReadRunsItsCommandsAgainstTheDevice)
{
    struct Case
    {
        const char* name;
        std::function<bool (XDeviceID*, unsigned char*, unsigned int)> read;
        size_t size;
        juce::uint16 chunk;
        bool exact;
        std::vector<juce::uint16> commands;
        juce::uint16 parameter;
    };

    const Case cases[] = {
        { "netlist", XOstrevinService::XreadNetlistFromDevice, 1500, 1024, false, { 19, 21, 21, 23 }, 0 },
        { "schematic", XOstrevinService::XreadSchematicFromDevice, 1024, 512, false, { 27, 29, 29, 31 }, 0 },
        { "3rd party", XOstrevinService::Xread3rdPartyConfigFromDevice, 512, 512, false, { 82, 84, 86 }, 0 },
        { "mini panel", XOstrevinService::XreadMiniPanelConfigFromDevice, 2048, 1024, false, { 58, 52, 52, 60 }, 0 },
        { "preset 7", [] (XDeviceID* t, unsigned char* b, unsigned int n) { return XOstrevinService::XreadPresetDataFromDevice (t, 7, b, n); },
          1024, 512, false, { 43, 45, 45, 47 }, 7 },
        { "firmware", [] (XDeviceID* t, unsigned char* b, unsigned int n) { return XOstrevinService::XreadFirmwareFromDevice (t, b, n, 512); },
          1024, 512, false, { 33, 35, 35, 37 }, 0 },
        { "zip firmware", [] (XDeviceID* t, unsigned char* b, unsigned int n) { return XOstrevinService::XreadZipFirmwareFromDevice (t, b, n, 4096); },
          5000, 4096, true, { 33, 35, 35, 37 }, 0 },
    };

    juce::uint8 host = 10;

    // A device of its own per case: the client keeps its connection to each.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ++host;
        XSimulatedOstrevinDevice one ("127.0.0." + juce::String (host));
        ASSERT_TRUE (one.isListening());
        one.image = ostrevinServiceTCPCountingImage (c.size);
        one.readChunk = c.chunk;
        one.exactReadReplies = c.exact;

        auto other = XmakeOstrevinIdentity ({ 0x00, 0x50, 0xC2, 0x00, 0x00, host }, { 127, 0, 0, host });
        XBytes buffer (c.size, 0);

        ASSERT_TRUE (c.read (other.get(), buffer.data(), (unsigned int) c.size)) << log.text();
        EXPECT_EQ (one.image, buffer);
        EXPECT_EQ (c.commands, one.commands());

        for (const auto& request : one.requests())
            EXPECT_EQ (c.parameter, request.parameter());
    }
}

TEST_F (XOstrevinServiceTest, SingleExchangeOperationsSendTheirCommandAndReadTheAnswer)
{
    unsigned int size = 0;
    juce::String text, hash, fileName ("/sites/main.xml");

    ASSERT_TRUE (XOstrevinService::XsendSchematicInfoRequest (target.get(), &size, hash));
    EXPECT_EQ (65536u, size);
    ASSERT_TRUE (XOstrevinService::XloadNetlistInfoToDevice (target.get(), 1234, "abc"));
    ASSERT_TRUE (XOstrevinService::XloadSchematicInfoToDevice (target.get(), 99, "def"));
    ASSERT_TRUE (XOstrevinService::XreadDeviceRTClock (target.get(), text));
    EXPECT_EQ (juce::String ("2026-12-14 08:00:00"), text);
    ASSERT_TRUE (XOstrevinService::XreadFileInfoFromDevice (target.get(), fileName, hash, &size));
    EXPECT_EQ (4242u, size);
    EXPECT_EQ (juce::String ("fedcba9876543210fedcba9876543210"), hash);
    ASSERT_TRUE (XOstrevinService::XsendDeviceNameChangeRequest (target.get(), "Stage left"));
    ASSERT_TRUE (XOstrevinService::XsendDeviceNetlistRunRequest (target.get()));
    ASSERT_TRUE (XOstrevinService::xtcpSendSimpleCPUActionCommandMessage (target.get(), 42, 1));
    ASSERT_TRUE (XOstrevinService::XsendRemoteResetRequest (target.get(), false));

    const auto sent = device.requests();
    ASSERT_EQ (9u, sent.size());
    EXPECT_EQ ((std::vector<juce::uint16> { 25, 18, 26, 70, 67, 11, 39, 42, 1 }), device.commands());

    EXPECT_EQ (1234u, XOstrevinBytes::XreadUint32 (sent[1].frame.data() + 25));
    EXPECT_EQ (juce::String ("abc"), juce::String ((const char*) sent[1].frame.data() + 29, 3));
    EXPECT_EQ (juce::String ("/sites/main.xml"), juce::String ((const char*) sent[4].frame.data() + 25, 15));
    EXPECT_EQ (juce::String ("Stage left"), juce::String ((const char*) sent[5].frame.data() + 25, 10));
    EXPECT_EQ (27u, sent[7].frame.size());
    EXPECT_EQ (1, sent[7].frame[25]) << "the action byte";
}

TEST_F (XOstrevinServiceTest, PresetInformationStopsAtTheFirstFailedExchangeKeepingWhatCame)
{
    unsigned char states[70] = {};
    juce::String names[70], hashes[70];

    ASSERT_TRUE (XOstrevinService::XsendPresetInfoRequest (target.get(), states, names, hashes));
    EXPECT_EQ (70, states[69]);
    EXPECT_EQ (juce::String ("Preset 69"), names[69]);
    EXPECT_EQ (juce::String ("Hash 0"), hashes[0]);

    const auto sent = device.requests();
    ASSERT_EQ (7u, sent.size());
    EXPECT_EQ (78, sent[2].length());
    EXPECT_EQ (20, sent[2].parameter());
    EXPECT_EQ (29, XOstrevinBytes::XreadUint16 (sent[2].frame.data() + 19 + 9 * 6 + 2));

    XSimulatedOstrevinDevice failing ("127.0.0.4");
    failing.failPresetExchange = 3;
    auto other = XmakeOstrevinIdentity ({ 0x00, 0x50, 0xC2, 0x00, 0x00, 0x04 }, { 127, 0, 0, 4 });
    unsigned char partStates[70] = {};
    juce::String partNames[70], partHashes[70];

    EXPECT_FALSE (XOstrevinService::XsendPresetInfoRequest (other.get(), partStates, partNames, partHashes));
    EXPECT_TRUE (log.contains ("XOstrevinService->XsendPresetInfoRequest: Error sending Preset Info Request to device!"));
    EXPECT_EQ (juce::String ("Preset 29"), partNames[29]);
    EXPECT_EQ (juce::String (""), partNames[30]);
    EXPECT_EQ (4u, failing.requests().size());
}

TEST_F (XOstrevinServiceTest, ComputerPanelDataAndFilesTravelWhole)
{
    auto data = ostrevinServiceTCPCountingImage (100000);
    ASSERT_TRUE (XOstrevinService::XloadPCPanelConfigToDevice (target.get(), "panel.xml", data.data(), 100000));
    ASSERT_TRUE (XOstrevinService::XloadPCImageFileToDevice (target.get(), "logo.png", data.data(), 1000));

    auto sent = device.requests();
    ASSERT_EQ (2u, sent.size());
    EXPECT_EQ (0xFFFF, sent[0].length());
    EXPECT_EQ (100060u, XOstrevinBytes::XreadUint32 (sent[0].frame.data() + 21));
    EXPECT_EQ (100062u, sent[0].frame.size());
    EXPECT_EQ (3, sent[0].payloadType());
    EXPECT_EQ (0x8200, sent[0].command());
    EXPECT_TRUE (std::equal (data.begin(), data.end(), sent[0].frame.begin() + 61));
    EXPECT_EQ (0x8202, sent[1].command());

    juce::String name ("/data/site.bin"), hash ("00112233445566778899aabbccddeeff");
    auto file = ostrevinServiceTCPCountingImage (4097);
    ASSERT_TRUE (XOstrevinService::XloadFileToDevice (target.get(), name, hash, file.data(), 4097));

    sent = device.requests();
    ASSERT_EQ (6u, sent.size());
    EXPECT_EQ (61, sent[2].command());
    EXPECT_EQ (4097u, XOstrevinBytes::XreadUint32 (sent[2].frame.data() + 19 + 158));
    EXPECT_EQ (hash, juce::String ((const char*) sent[2].frame.data() + 19 + 126, 32));
    EXPECT_EQ (4096u, sent[3].chunk().size());
    EXPECT_EQ (1u, sent[4].chunk().size());
    EXPECT_EQ (1, sent[4].sequence());
    EXPECT_EQ (65, sent[5].command());
}

TEST_F (XOstrevinServiceTest, WithoutClientsNothingIsSent)
{
    XOstrevinService::XstopClients();
    unsigned int size = 0;
    juce::String hash;

    EXPECT_FALSE (XOstrevinService::XsendNetlistInfoRequest (target.get(), &size, hash));
    EXPECT_FALSE (XOstrevinService::XsendRemoteResetRequest (target.get(), false));
    EXPECT_TRUE (log.contains ("XOstrevinService->XsendRemoteResetRequest: Error sending TCP remote reset message to device!"));
    EXPECT_FALSE (log.contains ("Error sending UDP remote reset message"));
    XBytes buffer (100);
    EXPECT_FALSE (XOstrevinService::XreadNetlistFromDevice (target.get(), buffer.data(), 100));
    EXPECT_TRUE (log.contains ("cannot obtain TCP client! Message sending abort"));
    EXPECT_TRUE (device.requests().empty());
}
