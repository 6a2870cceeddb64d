/*
 * Runs one device proxy against a simulated device on a loopback address and checks its commands,
 * status bits and posted action letters. Commands enter through one remote command call; the
 * simulated device records the requests, so tests can compare command numbers, order and bytes on
 * the wire. State the device would report is written straight into the proxy's identity. Timer
 * ticks and reply times are supplied by hand, which lets timeouts run without waiting, while
 * action letters arrive after the message loop is pumped. Firmware tests follow an image through
 * sending, reading back, comparing and the final run command.
 */
#include "XOstrevinProxyFixture.h"

#include <base/utilities/XUtility.h>
#include <proxy/ostrevin/XOstrevinDeviceProxy.h>
#include <proxy/core/XProxyProcessorPool.h>

namespace
{
    class XOstrevinDeviceProxyTest : public XOstrevinProxyTest
    {
    protected:
        void SetUp() override
        {
            XOstrevinProxyTest::SetUp();
            proxy = std::make_unique<XOstrevinDeviceProxy> (XmakeOstrevinIdentity ({ 0x00, 0x50, 0xC2, 0, 0, 2 }, { 127, 0, 0, 2 }).release());
            proxy->XobjectInitialize();
            proxy->addActionListener (&actions);
        }

        // Unregisters the counter while the proxy still exists, then deletes the processor pool
        // before the proxy and the base fixture last.
        void TearDown() override
        {
            proxy->removeActionListener (&actions);
            XProxyProcessorPool::XdeleteInstance();
            proxy.reset();
            XOstrevinProxyTest::TearDown();
        }

        // Refers to the proxy's own identity, so writing here changes what the proxy sees. The
        // cast is unchecked and holds because the proxy was built with this identity type; the
        // reference ends with the proxy.
        XOstrevinDeviceID& identity()  { return *static_cast<XOstrevinDeviceID*> (proxy->XgetDeviceID()); }

        XStatefulOstrevinDevice device { "127.0.0.2" };
        std::unique_ptr<XOstrevinDeviceProxy> proxy;
        XActionCounter actions;
    };
}

//==============================================================================
TEST_F (XOstrevinDeviceProxyTest, LoginComparesWithThePasswordTheDeviceReports)
{
    struct Case { const char* device; const char* typed; bool force; bool accepted; };
    // The comparison is case-sensitive, force overrides a mismatch, and a device without a
    // password accepts whatever is typed.
    const Case cases[] = {
        { "abc", "abc", false, true },
        { "abc", "ABC", false, false },
        { "abc", "ABC", true,  true },
        { "",    "any", false, true },
    };

    for (const auto& c : cases)
    {
        identity().devicePassword = c.device;
        EXPECT_EQ (proxy->XloginToDevice (c.typed, c.force), c.accepted) << c.device << " / " << c.typed;
        // The typed password is remembered even when the login is refused.
        EXPECT_EQ (proxy->XgetDeviceLocalPassword(), juce::String (c.typed));
        // Validity ignores force: typing ABC against abc with force logs in, yet the password
        // still counts as not valid.
        EXPECT_EQ (proxy->XisDevicePasswordValid(), juce::String (c.device).isEmpty() || juce::String (c.device) == c.typed);
    }
}

TEST_F (XOstrevinDeviceProxyTest, ANewPasswordGoesAsEightZeroPaddedBytesAndALongerOneIsRefused)
{
    ASSERT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_SET_PASSWORD, juce::var ("abc")));

    const auto requests = device.device.requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].command(), 0x0003);
    // The password field takes bytes 25 to 32 of the frame; abc fills three of them and five zeros
    // follow.
    const XBytes field (requests[0].frame.begin() + 25, requests[0].frame.begin() + 33);
    EXPECT_EQ (field, (XBytes { 'a', 'b', 'c', 0, 0, 0, 0, 0 }));
    // With the field ending at byte 32, a total of 34 leaves one byte behind it, so a field of
    // another width would show up here.
    EXPECT_EQ (requests[0].length() + 2, 34);

    // Nine characters do not fit the field. The refusal comes before anything is sent, so the
    // request count stays at 1.
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_SET_PASSWORD, juce::var ("123456789")));
    EXPECT_EQ (device.device.requests().size(), 1u);
    EXPECT_TRUE (log.contains ("longer than 8 bytes"));
    // The log may give the reason but must not reveal the password itself.
    EXPECT_FALSE (log.contains ("123456789"));
}

TEST_F (XOstrevinDeviceProxyTest, FirmwareStatusFollowsTheModelsReferenceVersion)
{
    auto* definition = XDefinitionLibraryManager::XgetDefinition ("QEV-OSTREVIN-0808");
    ASSERT_NE (definition, nullptr);

    // The model's reference firmware is 3_8_2.
    struct Case { const char* version; unsigned int bits; };
    // Against 3.8.2, version 3.8.1 sets bit 0x04, while 2.9.9 and an empty version set 0x08. An
    // equal or newer version sets neither.
    const Case cases[] = { { "3.8.1", 0x04 }, { "2.9.9", 0x08 }, { "", 0x08 }, { "3.8.2", 0 }, { "4.0.0", 0 } };

    for (const auto& c : cases)
    {
        identity().deviceVersion = c.version;
        // Letters from the previous case would otherwise add to this count.
        actions.letters.clear();
        proxy->XsetDeviceDefinitionCache (definition);
        // The mask 0x0C picks out the two firmware bits and ignores other local status bits.
        EXPECT_EQ (identity().deviceLocalStatusFlag & 0x0C, c.bits) << c.version;
        XpumpMessages();
        EXPECT_EQ (actions.count ("f"), 2);
    }

    EXPECT_EQ (proxy->XgetNetworkViewGUIObjectID(), 410002);
    EXPECT_EQ (proxy->XgetDeviceImageName(), juce::String ("device_ostrevin_png"));
    EXPECT_EQ (proxy->XgetNumIOPoints (3, 0), 0);
}

TEST_F (XOstrevinDeviceProxyTest, IdentityUpdatesPostWhatChanged)
{
    XOstrevinDeviceID received;
    // Starts from a copy of the proxy's identity, so the name is the one difference found.
    received.XcopyFromIDObject (&identity(), false);
    received.deviceName = "Hall";
    EXPECT_TRUE (proxy->XcheckAndUpdateDeviceID (&received));
    XpumpMessages();
    EXPECT_EQ (actions.count ("d"), 1);
    EXPECT_EQ (actions.count ("a"), 0);
    EXPECT_EQ (proxy->XgetDeviceName(), juce::String ("Hall"));

    // Only the upgrade flag: "j", nothing copied.
    actions.letters.clear();
    XOstrevinDeviceID upgrading;
    upgrading.XcopyFromIDObject (&identity(), false);
    upgrading.deviceFirmwareUpgrade = true;

    // The check applies when the comparison treats both identities as equal in spite of the
    // upgrade flag.
    if (identity().XisTheSameID (&upgrading))
    {
        EXPECT_FALSE (proxy->XcheckAndUpdateDeviceID (&upgrading));
        XpumpMessages();
        EXPECT_EQ (actions.letters, juce::String ("j"));
    }

    identity().deviceVersion = "3.2.1";
    identity().deviceAnalogID = 1;
    identity().deviceAnalogVersion = 4;
    identity().devicePanelID = 2;
    identity().devicePanelVersion = 0;
    // The analog and panel parts are printed as ID and version, and a version of 0 is still shown.
    EXPECT_EQ (proxy->XgetDeviceFullVersionString(), juce::String ("Digital(3.2.1) Analog(1:4) Panel(2:0)"));
}

TEST_F (XOstrevinDeviceProxyTest, ComingOnlineTwiceMakesTheDeviceReadyOnce)
{
    proxy->XsetDeviceOnlineStatus (true);
    proxy->XsetDeviceOnlineStatus (true);
    // Becoming ready takes place after the online call has returned, so the test pumps messages
    // until the status is 1.
    ASSERT_TRUE (XpumpUntil ([&] { return proxy->XgetReadyStatus() == 1; }));
    // The extra pumping gives a second start-up, if the repeated call had caused one, time to post
    // its letters.
    XpumpMessages (200);
    EXPECT_EQ (actions.count ("c"), 1);
    EXPECT_EQ (actions.count ("b"), 1);
}

TEST_F (XOstrevinDeviceProxyTest, TCPTestPassesWithTheDeviceAndFailsWithoutIt)
{
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_TCP_TEST));
    // State 2 stands for a passed test and 3, below, for a failed one.
    EXPECT_EQ (proxy->XgetTCPTestState(), 2);
    EXPECT_EQ (device.device.commands(), (std::vector<juce::uint16> { 0x0036 }));

    auto absent = std::make_unique<XOstrevinDeviceProxy> (XmakeOstrevinIdentity ({ 0, 0x50, 0xC2, 0, 0, 9 }, { 127, 0, 0, 9 }).release());
    EXPECT_FALSE (absent->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_TCP_TEST));
    EXPECT_EQ (absent->XgetTCPTestState(), 3);
}

TEST_F (XOstrevinDeviceProxyTest, RepeatedUDPTestSortsReplyTimesAndCountsLostRequests)
{
    struct Case { juce::int64 ms; int slot; };
    // The limits are inclusive: 2000 ms still falls into slot 11 and 2001 ms into slot 12, which
    // is open upwards. A negative time, as after a clock change, counts in slot 0.
    const Case slots[] = { { -5, 0 }, { 1, 0 }, { 2, 1 }, { 3, 2 }, { 5, 3 }, { 10, 4 }, { 20, 5 }, { 30, 6 },
                           { 50, 7 }, { 100, 8 }, { 500, 9 }, { 1000, 10 }, { 2000, 11 }, { 2001, 12 }, { 3000, 12 } };

    for (const auto& c : slots)
        EXPECT_EQ (XOstrevinDeviceProxy::XgetUDPReplyTimeSlot (c.ms), c.slot) << c.ms;

    // Starting the repeated test sends the first request at once, without waiting for a tick.
    ASSERT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_UDP_TEST_INTERFACE, juce::var ("127.0.0.1")));
    EXPECT_EQ (proxy->XgetUDPRequestsSent(), 1);

    // Replies 2, 3000 and 5000 ms after their requests.
    for (juce::int64 delay : { 2, 3000, 5000 })
    {
        // A wait of 0 marks a request as awaited; without it the reply would be turned away, as
        // the last check after the loop shows.
        proxy->XsetUDPReplyWait (0);
        // The reply time is computed from the recorded send time, so a 5000 ms delay costs no real
        // waiting.
        const auto sent = proxy->XgetUDPRequestSendTime();
        EXPECT_TRUE (proxy->XtakeUDPTestReply (sent + delay));
    }

    EXPECT_EQ (proxy->XgetUDPReplyHistogramCount (1), 1);
    // Both 3000 and 5000 ms lie above 2000 and share the last slot.
    EXPECT_EQ (proxy->XgetUDPReplyHistogramCount (12), 2);
    EXPECT_EQ (proxy->XgetUDPRepliesReceived(), 3);
    EXPECT_FALSE (proxy->XtakeUDPTestReply (0));   // none awaited

    // An unanswered request is lost at the fifth tick and the next one goes out.
    proxy->XsetUDPReplyWait (0);
    // The count is taken now because only the one request sent after the loss is of interest.
    const int sentBefore = proxy->XgetUDPRequestsSent();

    for (int tick = 0; tick < 5; ++tick)
        proxy->XtimerCallback();

    EXPECT_EQ (proxy->XgetUDPRequestsLost(), 1);
    // A lost request also counts in the last slot, which goes from 2 to 3.
    EXPECT_EQ (proxy->XgetUDPReplyHistogramCount (12), 3);
    EXPECT_EQ (proxy->XgetUDPRequestsSent(), sentBefore + 1);

    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_UDP_TEST_STOP));
    EXPECT_FALSE (proxy->XisRepeatedUDPTestRunning());
    // Stopping returns the state to 0, neither passed nor failed.
    EXPECT_EQ (proxy->XgetUDPTestState(), 0);
}

TEST_F (XOstrevinDeviceProxyTest, ASingleUDPTestFailsAtTheSixtySecondTick)
{
    ASSERT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_UDP_TEST));
    EXPECT_EQ (proxy->XgetUDPTestState(), 1);

    // After 61 ticks the test is still running; the single tick below is the 62nd and turns state
    // 1 into 3.
    for (int tick = 0; tick < 61; ++tick)
        proxy->XtimerCallback();

    EXPECT_EQ (proxy->XgetUDPTestState(), 1);
    proxy->XtimerCallback();
    EXPECT_EQ (proxy->XgetUDPTestState(), 3);

    // A late reply still counts as an answer.
    EXPECT_TRUE (proxy->XtakeUDPTestReply (juce::Time::currentTimeMillis()));
    EXPECT_EQ (proxy->XgetUDPTestState(), 2);
}

TEST_F (XOstrevinDeviceProxyTest, ClockSyncFlagsADeviceClockOutsideThirtySeconds)
{
    struct Case { int aheadSeconds; bool notInTolerance; bool ahead; };
    // The cases lie one second to either side of the limit. At 31 seconds ahead both flags are
    // set; at 31 behind the clock is out of tolerance but not ahead.
    const Case cases[] = { { 29, false, false }, { 31, true, true }, { -31, true, false }, { 0, false, false } };

    for (const auto& c : cases)
    {
        {
            // The clock text is shared with the simulated device, hence the lock. The block ends
            // before the command goes out, so the lock is not held while the device answers.
            std::lock_guard<std::mutex> g (device.lock);
            device.clockText = (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (c.aheadSeconds)).formatted (XUtility::C_timeFormat);
        }

        ASSERT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_SYNC_CLOCK)) << c.aheadSeconds;
        // Bit 0x02 marks a clock out of tolerance and 0x10 one that runs ahead. The cases share
        // one proxy, so the last one also proves that earlier flags are cleared.
        EXPECT_EQ ((identity().deviceLocalStatusFlag & 0x02) != 0, c.notInTolerance) << c.aheadSeconds;
        EXPECT_EQ ((identity().deviceLocalStatusFlag & 0x10) != 0, c.ahead) << c.aheadSeconds;
    }

    // The first sync sends 0x0045 and then 0x0046, and their order matters here.
    const auto commands = device.device.commands();
    EXPECT_EQ (commands[0], 0x0045);
    EXPECT_EQ (commands[1], 0x0046);
}

TEST_F (XOstrevinDeviceProxyTest, ClearingUserDataLeavesTheDesignEmptyEvenWhenTheDeviceDoesNotAnswer)
{
    auto absent = std::make_unique<XOstrevinDeviceProxy> (XmakeOstrevinIdentity ({ 0, 0x50, 0xC2, 0, 0, 9 }, { 127, 0, 0, 9 }).release());
    EXPECT_FALSE (absent->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_CLEAR_USER_DATA));
    // Status 3 is reached although the command failed, just as with the answering device below.
    EXPECT_EQ (absent->XgetReadyStatus(), 3);
    EXPECT_TRUE (log.contains ("Command:0x  49"));

    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_CLEAR_USER_DATA));
    EXPECT_EQ (proxy->XgetReadyStatus(), 3);
}

TEST_F (XOstrevinDeviceProxyTest, SettingsCommandsCarryTheirCPUCommands)
{
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_SET_NAME, juce::var ("Hall")));
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_FLASH_PANEL, juce::var (true)));
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_MUTE, juce::var (false)));
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_SET_DNS, juce::var ((int) 0xC0A8010A)));
    // A string where an object is expected is refused without a request.
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_SET_ETHERNET, juce::var ("no object")));
    // Loading with an empty value succeeds but sends nothing, so six commands leave four requests.
    EXPECT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_LOAD_FIRMWARE, juce::var()));

    const auto requests = device.device.requests();
    ASSERT_EQ (requests.size(), 4u);
    EXPECT_EQ (requests[0].command(), 11);
    EXPECT_EQ (requests[1].command(), 13);
    EXPECT_EQ (requests[2].command(), 42);
    EXPECT_EQ (requests[3].command(), 0x004C);
    EXPECT_EQ (XBytes (requests[3].frame.begin() + 25, requests[3].frame.begin() + 29), (XBytes { 192, 168, 1, 10 }));
}

//==============================================================================
namespace
{
    // Builds firmware with a repeatable byte pattern, cut to eight bits: byte 0 is 1, byte 1 is 14
    // and byte 20 is 261 - 256 = 5. Neighbouring bytes differ, so a shifted copy does not compare
    // equal.
    XKavrelFirmware::Ptr xOstrevinTestFirmware (KavrelFirmwareType kind, juce::uint32 size)
    {
        XKavrelFirmware::Ptr firmware (new XKavrelFirmware());
        firmware->firmwareType = kind;
        firmware->firmwareSize = size;
        firmware->firmwareData.malloc (size);

        for (juce::uint32 i = 0; i < size; ++i)
            firmware->firmwareData[i] = (juce::uint8) (i * 13 + 1);

        return firmware;
    }

    // Counts how often one command number occurs, wherever it stands in the sequence.
    int xOstrevinTestCount (const std::vector<juce::uint16>& commands, juce::uint16 command)
    {
        return (int) std::count (commands.begin(), commands.end(), command);
    }
}

TEST_F (XOstrevinDeviceProxyTest, AnImageGoesIn512ByteSegmentsIsReadBackAndRunWithoutReply)
{
    device.device.readChunk = 512;
    auto firmware = xOstrevinTestFirmware (XFIRMWARE_OSTREVIN_IMAGE, 1300);
    ASSERT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_LOAD_FIRMWARE, juce::var (firmware.get())));
    // The run command gets no reply, so the load can return before the device has recorded it.
    // Waiting for it as the last command makes the counts below final.
    ASSERT_TRUE (XwaitUntil ([&] { auto c = device.device.commands(); return ! c.empty() && c.back() == 0x0029; }));

    const auto commands = device.device.commands();
    EXPECT_EQ (commands.front(), 34);
    // 1300 bytes make two segments of 512 and one of 276, and reading back takes the same three
    // steps.
    EXPECT_EQ (xOstrevinTestCount (commands, 36), 3);
    EXPECT_EQ (xOstrevinTestCount (commands, 37), 2);   // the load's end and the read's
    EXPECT_EQ (xOstrevinTestCount (commands, 35), 3);
    EXPECT_EQ (device.images[XStatefulOstrevinDevice::firmware], XBytes (firmware->firmwareData.get(), firmware->firmwareData.get() + 1300));
    // The upgrade flag stays set after the run command, unlike after a failed validation.
    EXPECT_TRUE (proxy->XisFirmwareUpgrading());

    for (const auto& request : device.device.requests())
    {
        // The first segment, sequence 0, must be full; the last one is shorter and is not checked
        // here.
        if (request.command() == 36 && request.sequence() == 0)
            EXPECT_EQ (request.chunk().size(), 512u);
    }
}

TEST_F (XOstrevinDeviceProxyTest, AFlippedLastByteStopsTheUpgradeBeforeTheRun)
{
    device.device.readChunk = 512;
    // The device stores the image correctly but returns it altered, so the error can be found only
    // by reading back.
    device.flipReadBackOf = XStatefulOstrevinDevice::firmware;
    auto firmware = xOstrevinTestFirmware (XFIRMWARE_OSTREVIN_IMAGE, 1300);
    EXPECT_FALSE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_LOAD_FIRMWARE, juce::var (firmware.get())));
    // Positions count from 0, so 1299 is the last of 1300 bytes.
    EXPECT_TRUE (log.contains ("XOstrevinDeviceProxy::xloadDeviceFirmware: Validation error at positoin :1299 value:"));
    EXPECT_EQ (xOstrevinTestCount (device.device.commands(), 0x0029), 0);
    EXPECT_FALSE (proxy->XisFirmwareUpgrading());
}

TEST_F (XOstrevinDeviceProxyTest, AZipPackageGoesIn4096ByteSegmentsAndOtherKindsAreRefused)
{
    device.device.readChunk = 4096;
    device.device.exactReadReplies = true;
    auto zip = xOstrevinTestFirmware (XFIRMWARE_OSTREVIN_ZIP, 5000);
    ASSERT_TRUE (proxy->XprocessRemoteCommand (XPROXY_MODE_NOW, XPROXY_CMD_LOAD_FIRMWARE, juce::var (zip.get())));
    ASSERT_TRUE (XwaitUntil ([&] { return xOstrevinTestCount (device.device.commands(), 0x0029) == 1; }));
    // 5000 bytes make one segment of 4096 and one of 904.
    EXPECT_EQ (xOstrevinTestCount (device.device.commands(), 36), 2);

    const auto before = device.device.requests().size();
    auto pelmor = xOstrevinTestFirmware (XFIRMWARE_PELMOR, 100);
    // This loader refuses the foreign kind before any traffic, which the unchanged request count
    // proves.
    EXPECT_FALSE (proxy->xloadDeviceFirmware (pelmor.get()));
    EXPECT_EQ (device.device.requests().size(), before);

    // A package of 13 bytes is refused; the error text of a refused queue is the message row.
    auto small = xOstrevinTestFirmware (XFIRMWARE_ANDROID_ZIP, 13);
    EXPECT_FALSE (proxy->xloadAndroidDeviceFirmware (small.get()));
    EXPECT_TRUE (log.contains ("XOstrevinDeviceProxy::xloadAndroidDeviceFirmware: Invalid buffer size!"));

    juce::String error ("unchanged");
    // A null file fails and leaves the caller's error text as it was.
    EXPECT_FALSE (proxy->XloadFirmwareFile (nullptr, error));
    EXPECT_EQ (error, juce::String ("unchanged"));
}
