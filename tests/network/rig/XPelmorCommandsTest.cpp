#include "XRigSupport.h"

#include <iterator>

//==============================================================================
TEST_F (XPelmorRigTest, DSPWritesTravelAsNumericSetsAndSucceedOnlyOnOk)
{
    auto device = XDevsim::identity (0);

    EXPECT_TRUE (service->XsendDSPWrite (&device, "/Dsp/Gain/1", -5));
    EXPECT_EQ (devsim.pelmor ("last 0 Set"), XrigHex ("\x1bSet /Dsp/Gain/1:-5\r"));
    EXPECT_EQ (devsim.pelmor ("value 0 /Dsp/Gain/1"), "-5");

    EXPECT_TRUE (service->XsendDSPWrite (&device, "/Dsp/Gain/1", std::numeric_limits<int>::min()));
    EXPECT_EQ (devsim.pelmor ("value 0 /Dsp/Gain/1"), "-2147483648");

    // Busy once: a pause, then the same frame again.
    devsim.pelmor ("knob 0 busy 1");
    const auto sets = devsim.count (0, "Set");
    auto before = juce::Time::getMillisecondCounter();
    EXPECT_TRUE (service->XsendDSPWrite (&device, "/Dsp/Gain/1", 3));
    EXPECT_GE (juce::Time::getMillisecondCounter() - before, 200u);
    EXPECT_EQ (devsim.count (0, "Set"), sets + 2);
    EXPECT_TRUE (log.contains ("Detect device busy and temperory not accepting command. IP:198.18.0.10:19150"));

    // Any other error fails at once: no pause for a busy device, no second frame.
    devsim.pelmor ("knob 0 error 1");
    const auto busyLines = log.text().length();
    EXPECT_FALSE (service->XsendDSPWrite (&device, "/Dsp/Gain/1", 4));
    EXPECT_EQ (devsim.count (0, "Set"), sets + 3);
    EXPECT_FALSE (log.text().substring (busyLines).contains ("Detect device busy"));
    EXPECT_TRUE (log.contains ("XPelmorService->XsendTCPCommand: Error sending message"));
}

TEST_F (XPelmorRigTest, CommandsSentWithoutWaitingKeepTheFrameKindOfTheirCommand)
{
    auto device = XDevsim::identity (3);
    const auto arrived = [this] (const std::string& word, int count)
    {
        return XrigWaitUntil ([&] { return devsim.count (3, word) >= count; });
    };

    // A "Set" is numeric, its value decimal text (the sampling rate goes so).
    EXPECT_TRUE (service->XsendTCPStringCommandNoReply (&device, PELMOR_COMMAND_SET, "/Dev/SamplingRate", "1"));
    ASSERT_TRUE (arrived ("Set", 1));
    EXPECT_EQ (devsim.pelmor ("last 3 Set"), XrigHex ("\x1bSet /Dev/SamplingRate:1\r"));
    EXPECT_EQ (devsim.pelmor ("value 3 /Dev/SamplingRate"), "1");

    EXPECT_TRUE (service->XsendTCPStringCommandNoReply (&device, PELMOR_COMMAND_SET_STR, "/Dev/Name", "Hall"));
    ASSERT_TRUE (arrived ("SetStr", 1));
    EXPECT_EQ (devsim.pelmor ("last 3 SetStr"), XrigHex (XrigBytes ("\x1bSetStr /Dev/Name:Hall\0\r")));
    EXPECT_EQ (devsim.pelmor ("value 3 /Dev/Name"), "Hall");
}

TEST_F (XPelmorRigTest, ReadsTakeOnlyTheAnswerThatNamesTheirPath)
{
    auto device = XDevsim::identity (1);
    devsim.pelmor ("setvalue 1 /Dsp/Gain/2 12abc");
    devsim.pelmor ("setvalue 1 /Ctl/Text hello");

    int value = -1;
    EXPECT_TRUE (service->XsendDSPRead (&device, "/Dsp/Gain/2", XrigTargetKey ("/Dsp/Gain/2"), &value));
    EXPECT_EQ (value, 12);

    juce::String text;
    EXPECT_TRUE (service->XsendCTLRead (&device, "/Ctl/Text", XrigTargetKey ("/Ctl/Text"), text));
    EXPECT_EQ (text, "hello");

    // An answer naming another path answers nothing: the read fails and
    // leaves the value alone.
    devsim.pelmor ("knob 1 wrongpath on");
    value = -1;
    EXPECT_FALSE (service->XsendDSPRead (&device, "/Dsp/Gain/2", XrigTargetKey ("/Dsp/Gain/2"), &value));
    EXPECT_EQ (value, -1);
}

TEST_F (XPelmorRigTest, ConfigurationRecordIsOneSetStrOfFiveSegmentsInOrder)
{
    auto device = XDevsim::identity (2);

    EXPECT_TRUE (service->XsetDeviceConfigInfo (&device, "P-42", "H1", 4096, "H2", 0));
    EXPECT_EQ (devsim.pelmor ("last 2 SetStr"),
               XrigHex (XrigBytes ("\x1bSetStr /Dev/ProjectID:P-42\0;/Dev/Netlist/Hash:H1\0;/Dev/Netlist/Size:4096\0;"
                                   "/Dev/Schematic/Hash:H2\0;/Dev/Schematic/Size:0\0\r")));

    juce::String project, netlistHash, schematicHash;
    unsigned int netlistSize = 1, schematicSize = 1;
    EXPECT_TRUE (service->XreadDeviceConfigInfo (&device, project, netlistHash, netlistSize, schematicHash, schematicSize));
    EXPECT_EQ (project, "P-42");
    EXPECT_EQ (netlistHash, "H1");
    EXPECT_EQ (netlistSize, 4096u);
    EXPECT_EQ (schematicHash, "H2");
    EXPECT_EQ (schematicSize, 0u);

    // Upgrade type 9 does not exist: nothing is sent.
    const auto setStrs = devsim.count (2, "SetStr");
    EXPECT_FALSE (service->XsendDeviceFirmwareUpgradeSetRequest (&device, 9));
    EXPECT_EQ (devsim.count (2, "SetStr"), setStrs);
    EXPECT_TRUE (log.contains ("XPelmorService->XsendDeviceFirmwareUpgradeSetRequest: Error invalid Pelmor FW upgrade type"));

    // A device that answers the commands sent without a wait: the answers do
    // not pass for the next read's.
    devsim.pelmor ("knob 2 answernoreply on");
    devsim.pelmor ("setvalue 2 /Dsp/Level 77");
    EXPECT_TRUE (service->XsendDeviceFirmwareUpgradeSetRequest (&device, 0));
    EXPECT_TRUE (service->XsendDeviceFirmwareUpgradeRunRequest (&device));

    int value = 0;
    EXPECT_TRUE (service->XsendDSPRead (&device, "/Dsp/Level", XrigTargetKey ("/Dsp/Level"), &value));
    EXPECT_EQ (value, 77);
    EXPECT_EQ (devsim.pelmor ("value 2 /Dev/FirmwareRun"), "0");
    EXPECT_EQ (devsim.count (2, "Run"), 1);

    juce::String clock;
    devsim.pelmor ("setvalue 2 /Sys/Clock 2026-01-02T03:04:05");
    EXPECT_TRUE (service->XreadDeviceRTClock (&device, clock));
    EXPECT_EQ (clock, "2026-01-02T03:04:05");

    EXPECT_TRUE (service->XremoveDevicePreset (&device, { 0, 5 }));
    EXPECT_EQ (devsim.pelmor ("last 2 Set"), XrigHex ("\x1bSet /Dev/PresetDelete:0;/Dev/PresetDelete:5\r"));
}

TEST_F (XPelmorRigTest, CommandsToAnIdentityOfAnotherFamilyAreRefused)
{
    XDeviceID other;
    int value = 0;
    EXPECT_FALSE (service->XsendDeviceInfoRequest (&other));
    EXPECT_FALSE (service->XsendDSPRead (&other, "/A", XrigTargetKey ("/A"), &value));
    EXPECT_FALSE (service->XdisconnectRemoteDevice (&other, true));
    EXPECT_TRUE (log.contains ("XPelmorService::XsendDSPRead: Null device to send to! Operation aborted!"));
}

TEST_F (XPelmorRigTest, DisconnectWithdrawsTheStartUpSubscriptionsAndReconnectRenewsThem)
{
    values.subscribes = [] (juce::uint64 id) { return id == XDevsim::deviceID (3); };
    auto device = XDevsim::identity (3);

    service->XreconnectRemoteDeviceUpdateConnection (&device);
    ASSERT_TRUE (XrigWaitUntil ([&] { return devsim.pelmor ("subscriptions 3") == "2 /Dsp/Gain/1 /Dsp/Mute/1"; }));

    EXPECT_TRUE (service->XdisconnectRemoteDevice (&device, false));
    ASSERT_TRUE (XrigWaitUntil ([&] { return devsim.pelmor ("subscriptions 3") == "2"; }));
    EXPECT_EQ (devsim.pelmor ("last 3 Unsubscribe"), XrigHex ("\x1bUnsubscribe /Dsp/Gain/1:;/Dsp/Mute/1:\r"));

    // The released connection is never used again; a tick reaps it, and the
    // next request opens a new one.
    auto* updates = service->XgetUpdateClient();
    ASSERT_TRUE (XrigWaitUntil ([&]
    {
        updates->XtimerCallback();
        return ! updates->XcheckTCPConnectionExists (device.deviceID, device.deviceIPText, device.deviceUpdatePort);
    }));

    service->XreconnectRemoteDeviceUpdateConnection (&device);
    EXPECT_TRUE (XrigWaitUntil ([&] { return devsim.pelmor ("subscriptions 3") == "2 /Dsp/Gain/1 /Dsp/Mute/1"; }));
}

TEST_F (XPelmorRigTest, RepliesAreFoundWhateverShapeTheStreamHas)
{
    struct XCase
    {
        const char* knob;
        bool succeeds;
    };

    // Noise before the ESC, a reply split over two writes, a keep-alive status
    // frame written together with the reply, a late reply; a silent device
    // fails once the reply time-out has passed.
    const XCase cases[] = {
        { "noise on", true }, { "split on", true }, { "pair on", true }, { "delay 300", true }, { "silent on", false },
    };

    for (int i = 0; i < (int) std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.knob);
        auto device = XDevsim::identity (i);
        devsim.pelmor ("setvalue " + std::to_string (i) + " /Dsp/Gain/3 -7");
        devsim.pelmor ("knob " + std::to_string (i) + " " + c.knob);

        int value = 0;
        EXPECT_EQ (service->XsendDSPRead (&device, "/Dsp/Gain/3", XrigTargetKey ("/Dsp/Gain/3"), &value), c.succeeds);
        EXPECT_EQ (value, c.succeeds ? -7 : 0);
        EXPECT_EQ (service->XsendDSPWrite (&device, "/Dsp/Gain/3", 4), c.succeeds);
    }
}
