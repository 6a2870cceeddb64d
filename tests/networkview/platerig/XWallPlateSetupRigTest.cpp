/*
 * Drives the Bluetooth, USB and amplifier setup pages against a simulated wall plate and compares
 * three views of it: the page's controls, the values the plate holds and the requests it received.
 * A test writes the plate's starting values, calls plate() to build the proxy and physical device
 * for a model, then open() to bind a page to them. Clicks travel from the page through the service
 * to the plate, and the page's next read brings the result back. Sending runs beside the message
 * loop, so each step waits by pumping messages until the page is idle or shows the expected value.
 */
#include "XPelmorDSPRigFixture.h"

#include <gui/setup/wallplate/XDeviceSetupBluetoothScreen.h>
#include <gui/setup/wallplate/XDeviceSetupTarpaAmpScreen.h>
#include <gui/setup/wallplate/XDeviceSetupUSBScreen.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/pelmor/XPelmorZNBIODeviceProxy.h>
#include <proxy/physical/XPelmorZNBIOPhysicalDevice.h>

#include <XScriptedDialogPresenter.h>

namespace
{
    /** devsim's device 1 as a wall plate of a model, online, with the
        physical device the setup pages bind to. The pages send through the
        Pelmor service, as in the application. */
    class XWallPlateSetupRigTest : public XPelmorDSPRigFixture
    {
    protected:
        void SetUp() override
        {
            XPelmorDSPRigFixture::SetUp();
            XGUIConstant::XinitializeConstant();
            // With no sender set, the commands go on to the simulated plate, which the value()
            // checks depend on.
            XWallPlateCommandQueue::XsetSender (nullptr);
        }

        // Takes things down from the user inwards: pages, physical device, proxy, then the base
        // fixture with its service. A page that was never opened, or is already closed, is null
        // and is passed over.
        void TearDown() override
        {
            // The pages' workers use the service: they end before it stops.
            for (XWallPlateSetupScreen* page : { (XWallPlateSetupScreen*) bt.get(), (XWallPlateSetupScreen*) usb.get(),
                                                 (XWallPlateSetupScreen*) amp.get() })
                if (page != nullptr)
                    XpumpMessagesUntil ([page] { return ! page->XisSending(); }, 20000);

            // Done here and not in the test that turns it on, so that a failed assertion there
            // cannot leave the device silent for the next test.
            devsim.pelmor ("knob 1 silent off");
            bt.reset();
            usb.reset();
            amp.reset();
            device.reset();
            XpumpMessagesUntil ([] { return false; }, 100);
            releaseProxy();
            XGUIConstant::XreleaseConstant();
            XPelmorDSPRigFixture::TearDown();
        }

        // As the proxy manager does: a proxy goes only once no command of its
        // own (an online check set off by its status) still runs on it.
        void releaseProxy()
        {
            // There is no proxy yet when plate() calls this for the first time.
            if (proxy != nullptr)
                XpumpMessagesUntil ([this] { return proxy->XgetUseCount() == 0; }, 30000);

            proxy.reset();
        }

        // Replaces the plate under test by one of the given model. The physical device holds a
        // plain pointer to the proxy, so the old device goes before the old proxy. Any page bound
        // to the old device must be closed by the caller first. The reference returned holds until
        // the next call or TearDown.
        XPelmorZNBIOPhysicalDevice& plate (const juce::String& model)
        {
            device.reset();
            releaseProxy();
            auto* identity = new XPelmorDeviceID (XDevsim::identity (C_device));
            // Only the model name differs from the simulated device's own identity. It has to
            // match the definition looked up below, since both come from the same model string.
            identity->deviceModelName = model;
            proxy = std::make_unique<XPelmorZNBIODeviceProxy> (identity);
            proxy->XsetDeviceDefinitionCache (dynamic_cast<XPelmorDeviceDefinition*> (XDefinitionLibraryManager::XgetDefinition (model)));
            proxy->XsetDeviceOnlineStatus (true);
            device = std::make_unique<XPelmorZNBIOPhysicalDevice> (proxy.get());
            device->XobjectInitialize();
            // The condition never holds, so this simply runs the message loop for 50 ms and lets
            // work queued by the setup be done.
            XpumpMessagesUntil ([] { return false; }, 50);
            return *device;
        }

        // Makes a new page and binds it to the current device, so plate() has to be called first.
        // The fixture keeps ownership, which lets TearDown wait for the page even when a test
        // stops early.
        template <typename Page>
        Page& open (std::unique_ptr<Page>& page)
        {
            page = std::make_unique<Page>();
            page->setSize (560, 100);
            page->XactivateScreen (device.get());
            return *page;
        }

        // Both go straight to the simulator and bypass the application, so a value seen here has
        // really reached the plate, and a value set here is news to the page until it reads.
        void set (const std::string& path, const std::string& value)  { devsim.pelmor ("setvalue 1 " + path + " " + value); }
        std::string value (const std::string& path)                    { return devsim.pelmor ("value 1 " + path); }

        // The click is posted as a message, and the short run of the loop delivers it. What the
        // click sends may still be under way on return, which is why settled() follows where the
        // result matters.
        static void click (juce::Button& b)
        {
            b.triggerClick();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }

        // False when the page is still sending after 20 seconds, so callers assert on it before
        // they look at the plate.
        static bool settled (XWallPlateSetupScreen& page)
        {
            return XpumpMessagesUntil ([&page] { return ! page.XisSending(); }, 20000);
        }

        // Declared in the order of dependence: members are destroyed from the last to the first,
        // so pages would go before the device and the device before its proxy.
        std::unique_ptr<XPelmorZNBIODeviceProxy> proxy;
        std::unique_ptr<XPelmorZNBIOPhysicalDevice> device;
        std::unique_ptr<XDeviceSetupBluetoothScreen> bt;
        std::unique_ptr<XDeviceSetupUSBScreen> usb;
        std::unique_ptr<XDeviceSetupTarpaAmpScreen> amp;
    };
}

//==============================================================================
TEST_F (XWallPlateSetupRigTest, BluetoothSettingsReachThePlateAndComeBackThroughItsRead)
{
    // The starting values are written before the page opens, so that its first read already finds
    // them.
    set ("/CPU/BT/Enable", "1");
    set ("/CPU/BT/ConnectionMode", "1");
    set ("/CPU/BT/SupportedProfile", "0");
    set ("/CPU/BT/BroadcastName", "Lobby");
    plate ("ZNB-IO-BT");
    auto& page = open (bt);

    ASSERT_TRUE (XpumpMessagesUntil ([&page] { return page.nameEditor.getText() == "Lobby"; }));
    EXPECT_EQ (page.connectionModeBox.getText(), "Reconnect - Allow reconnection from host device");
    EXPECT_EQ (page.radioButton.getButtonText(), "Radio Enabled");

    // The radio switch takes effect by itself, without the modify and apply that the other
    // settings need.
    click (page.radioButton);
    ASSERT_TRUE (settled (page));
    EXPECT_EQ (value ("/CPU/BT/Enable"), "0");
    EXPECT_EQ (page.radioButton.getButtonText(), "Radio Disabled");

    click (page.modifyButton);
    page.nameEditor.setText ("Rig Room", false);
    // The item's ID is one above the device's value, as a combo box keeps ID 0 for no selection: 3
    // here arrives as 2 in SupportedProfile.
    page.profileBox.setSelectedId (3);
    page.pinEditor.setText ("2468", false);
    // Drops the requests of the opening read and the radio switch, so that what is found below
    // belongs to this apply.
    clearLog();
    click (page.applyButton);
    ASSERT_TRUE (settled (page));
    EXPECT_EQ (value ("/CPU/BT/BroadcastName"), "Rig Room");
    EXPECT_EQ (value ("/CPU/BT/SupportedProfile"), "2");
    EXPECT_EQ (value ("/CPU/BT/ConnectionMode"), "1");
    EXPECT_EQ (value ("/CPU/BT/PinCode"), "2468");
    EXPECT_EQ (value ("/CPU/BT/ConfigApply"), "1");

    // The apply comes last, then the read that shows what the device took.
    ASSERT_TRUE (XpumpMessagesUntil ([this] { return logged ("GetStr /CPU/BT") > 0; }));
    // The search for the read begins at the apply's position. A read sent before the apply would
    // show the old settings and does not count.
    const auto log = requests();
    const auto apply = std::find (log.begin(), log.end(), "Set /CPU/BT/ConfigApply");
    ASSERT_NE (apply, log.end());
    EXPECT_NE (std::find (apply, log.end(), "Get /CPU/BT/Enable"), log.end());
    // The read writes the identity on the proxy's pool thread, under its lock.
    EXPECT_TRUE (XpumpMessagesUntil ([&]
    {
        const juce::ScopedLock sl (proxy->XgetDeviceMutex());
        return proxy->XgetPelmorDeviceID()->deviceBTSupportedProfile == 2;
    }));
    EXPECT_EQ (page.profileBox.getText(), "HFP + A2DP + AVRCP");
}

// Takes two models in one test, so the USB page and its plate make way for the amplifier's halfway
// through.
TEST_F (XWallPlateSetupRigTest, USBAndAmplifierSettingsRoundTrip)
{
    set ("/CPU/USB/Name", "Desk");
    plate ("ZNB-IO-USB");
    auto& usbPage = open (usb);
    ASSERT_TRUE (XpumpMessagesUntil ([&usbPage] { return usbPage.nameEditor.getText() == "Desk"; }));

    // The port switch is not waited for on its own: the one settled() below covers both it and the
    // apply.
    click (usbPage.portButton);
    click (usbPage.modifyButton);
    usbPage.nameEditor.setText ("Huddle", false);
    // ID 3 is value 2 on the plate, which the page shows as "Line In/Out" after its read.
    usbPage.connectionTypeBox.setSelectedId (3);
    click (usbPage.applyButton);
    ASSERT_TRUE (settled (usbPage));
    EXPECT_EQ (value ("/CPU/USB/Enable"), "1");
    EXPECT_EQ (value ("/CPU/USB/Name"), "Huddle");
    EXPECT_EQ (value ("/CPU/USB/ID"), "2");
    EXPECT_EQ (value ("/CPU/USB/ConfigApply"), "1");
    EXPECT_TRUE (XpumpMessagesUntil ([&usbPage] { return usbPage.connectionTypeBox.getText() == "Line In/Out"; }));
    // The page is bound to the device that the next plate() call destroys, so it has to go first.
    usb.reset();

    // The plate numbers channels and outputs from 1 and the page's arrays from 0: Ch1Name shows in
    // nameEditor[0], and Out1Config in configBox[0].
    set ("/CPU/TARPA-AMP/Ch1Name", "Lobby");
    set ("/CPU/TARPA-AMP/Out1Config", "3");
    set ("/CPU/TARPA-AMP/Out3Config", "1");
    set ("/CPU/TARPA-AMP/Out1Status", "3");
    plate ("TARPA-AMP");
    auto& ampPage = open (amp);
    ASSERT_TRUE (XpumpMessagesUntil ([&ampPage] { return ampPage.nameEditor[0].getText() == "Lobby"; }));
    EXPECT_EQ (ampPage.configBox[0].getText(), "1 Speaker");
    EXPECT_EQ (ampPage.XgetState().outputStatus[0], 3);

    click (ampPage.muteButton[1]);
    ASSERT_TRUE (settled (ampPage));
    click (ampPage.modifyButton);
    ampPage.nameEditor[1].setText ("Bar", false);
    // Output 2 gets value 2 from ID 3. Outputs 1 and 3 are left alone and must still hold their 3
    // and 1 after the apply.
    ampPage.configBox[1].setSelectedId (3);
    click (ampPage.applyButton);
    // Moved with no wait after the apply, so that a volume change close behind other commands is
    // shown to arrive as well.
    ampPage.volumeSlider.setValue (31, juce::sendNotificationSync);
    ASSERT_TRUE (settled (ampPage));

    EXPECT_EQ (value ("/CPU/TARPA-AMP/Ch2Mute"), "1");
    EXPECT_EQ (value ("/CPU/TARPA-AMP/Ch2Name"), "Bar");
    EXPECT_EQ (value ("/CPU/TARPA-AMP/Out1Config"), "3");
    EXPECT_EQ (value ("/CPU/TARPA-AMP/Out2Config"), "2");
    EXPECT_EQ (value ("/CPU/TARPA-AMP/Out3Config"), "1") << "the device's own value, never -1";
    EXPECT_EQ (value ("/CPU/TARPA-AMP/ConfigApply"), "1");
    EXPECT_EQ (value ("/CPU/TARPA-AMP/TestVol"), "31");

    // The next poll shows what the device holds.
    set ("/CPU/TARPA-AMP/Out2Status", "2");
    // Called directly in place of waiting for the page's timer. The status was changed on the
    // plate alone, so only a fresh read can bring the 2 into the page's state.
    ampPage.timerCallback();
    EXPECT_TRUE (XpumpMessagesUntil ([&ampPage] { return ampPage.XgetState().outputStatus[1] == 2; }));
    EXPECT_TRUE (ampPage.XgetState().channelMute[1]);
}

TEST_F (XWallPlateSetupRigTest, TheLoudspeakerDetectionRunsUntilThePlateReportsItsOutputs)
{
    // These two values decide the result: output 1 ends with status 3 from its configuration, and
    // output 2 with status 1 from what was detected.
    set ("/CPU/TARPA-AMP/Out1Config", "3");
    set ("/CPU/TARPA-AMP/Out2Detected", "1");
    plate ("TARPA-AMP");
    auto& page = open (amp);
    // Waits for the opening read to end, so that the status of 0 checked next is the plate's
    // answer.
    ASSERT_TRUE (XpumpMessagesUntil ([&page] { return ! page.XisReadOutstanding(); }));
    EXPECT_EQ (page.XgetState().outputStatus[0], 0);

    XScriptedDialogPresenter presenter;
    // The answer must be waiting before the click, because the page asks before it starts the
    // test.
    presenter.answers.push_back ({ true });
    click (page.autoDetectButton);
    ASSERT_TRUE (settled (page));
    ASSERT_EQ (presenter.boxes.size(), 1u) << "asked first";
    EXPECT_EQ (value ("/CPU/TARPA-AMP/StartTest"), "1");
    EXPECT_EQ (page.autoDetectButton.getButtonText(), "Test In Progress");

    // The page's polls watch the detection to its end.
    for (int i = 0; i < 10 && page.autoDetectButton.getButtonText() != "Auto Detect"; ++i)
    {
        // Each pass makes one poll and waits for its answer. Ten passes are the limit, so a
        // detection that never ends fails the checks below and does not hang the test.
        page.timerCallback();
        XpumpMessagesUntil ([&page] { return ! page.XisReadOutstanding(); });
    }

    EXPECT_EQ (page.autoDetectButton.getButtonText(), "Auto Detect");
    EXPECT_TRUE (page.autoDetectButton.isEnabled());
    EXPECT_EQ (page.XgetState().outputStatus[0], 3) << "one speaker, as configured";
    EXPECT_EQ (page.XgetState().outputStatus[1], 1) << "as detected";
}

// Covers a command that gets no answer: the page must stay responsive, bar a second press and fall
// back to the state last known from the device.
TEST_F (XWallPlateSetupRigTest, ADeviceThatNeverAnswersLeavesTheDialogLive)
{
    set ("/CPU/BT/Enable", "1");
    plate ("ZNB-IO-BT");
    auto& page = open (bt);
    ASSERT_TRUE (XpumpMessagesUntil ([&page] { return page.radioButton.getButtonText() == "Radio Enabled"; }));

    devsim.pelmor ("knob 1 silent on");
    click (page.radioButton);
    ASSERT_TRUE (page.XisSending());

    bool ran = false;
    // This runs only if the message loop is free. Were the click handler waiting for the device,
    // the flag would still be false when the second is over.
    juce::MessageManager::callAsync ([&ran] { ran = true; });
    ASSERT_TRUE (XpumpMessagesUntil ([&ran] { return ran; }, 1000));
    EXPECT_TRUE (page.XisSending()) << "the message loop served other work while the device kept silent";
    EXPECT_FALSE (page.radioButton.isEnabled()) << "no second press while the first waits";

    // The service gives up: the switch stays as the device has it.
    ASSERT_TRUE (settled (page));
    EXPECT_EQ (page.radioButton.getButtonText(), "Radio Enabled");
    EXPECT_TRUE (page.radioButton.isEnabled());
}
