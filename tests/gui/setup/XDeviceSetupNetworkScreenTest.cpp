/*
 * Drives the device setup dialog's network page through its real widgets and checks what comes
 * back: texts, bounds, painted pixels, message boxes and the commands sent. Older-line devices sit
 * on proxies that record their commands, so a test plays the device's part by writing new values
 * into its identity and then sending an action letter or letting the page's timer run. The
 * presenter stands in for the user: answers are queued before the click that raises a question,
 * and the boxes shown are counted afterwards. Clicks and letters arrive through the message loop,
 * which has to be pumped before results are read.
 */
#include "XNetworkViewTestSupport.h"
#include "../XScopedLanguage.h"

#include <base/identities/XKavrelNetworkConfig.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/setup/device/XDeviceSetupNetworkScreen.h>
#include <gui/setup/device/XNetworkInterfaceSelectionDialog.h>
#include <gui/text/XTextTables.h>
#include <gui/text/XTooltips.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/physical/XDSPPhysicalDevice.h>
#include <proxy/physical/XOstrevinPhysicalDevice.h>
#include <proxy/pelmor/XPelmorDSPDeviceProxy.h>

#include <XScreenCapture.h>

#include <cstdlib>
#include <ctime>

namespace
{
    // Expected texts are fetched by their row in the message table, so the tests check which
    // message was chosen and not how it is worded.
    juce::String networkScreenTestMessage (int row)   { return XTextTables::XlookupMessage (row); }

    /** A Pelmor processor proxy whose clock reads block until released, and
        that records nothing else. */
    class XNetworkScreenTestClockProxy : public XPelmorDSPDeviceProxy
    {
    public:
        using XPelmorDSPDeviceProxy::XPelmorDSPDeviceProxy;
        using XPelmorDSPDeviceProxy::XperformRemoteCommand;

        // The using declaration above keeps the base class's other overloads visible, which this
        // override would otherwise hide. Commands other than the clock read succeed at once, so
        // activating the page never blocks here.
        bool XperformRemoteCommand (XProxyCommandType command) override
        {
            if (command != XPROXY_CMD_READ_CLOCK)
                return true;

            // Counted before the wait, so a test can see a read that has begun and is still
            // blocked.
            ++reads;
            // The limit of five seconds lets the reading thread finish even when a test fails
            // before it signals the event.
            release.wait (5000);
            return true;
        }

        // Atomic because the test polls it while the read runs on another thread.
        std::atomic<int> reads { 0 };
        // Constructed with true, the event is manual-reset: once signalled it stays so, and later
        // reads pass through without waiting.
        juce::WaitableEvent release { true };
    };

    /** Devices made on recording proxies (the older line) or heard from as
        Pelmor processors, and one Network page at the dialog's width. */
    class XDeviceSetupNetworkScreenTest : public XNetworkViewTest
    {
    protected:
        void SetUp() override
        {
            // The base fixture and the GUI constants are set up before the page is built, and
            // TearDown releases them in the opposite order, after the page is gone.
            XNetworkViewTest::SetUp();
            XGUIConstant::XinitializeConstant();
            screen = std::make_unique<XDeviceSetupNetworkScreen>();
            // The height is only a starting value. Activating a device of the processor lines
            // makes the page set its own height from the sections it shows.
            screen->setSize (480, 10);
            // With exactly one local address the statistic starts without asking for an interface.
            // The test of that question puts in a second address itself.
            XSystemSetting::XgetSettings().localAddressList = { "127.0.0.2" };
        }

        void TearDown() override
        {
            // The page goes first because it may still refer to a device, and the devices go
            // before the proxies they were made on.
            screen.reset();
            XNetworkInterfaceSelectionDialog::XdeleteInstance();
            devices.clear();
            proxies.clear();
            XSystemSetting::XgetSettings().localAddressList.clear();
            XGUIConstant::XreleaseConstant();
            XNetworkViewTest::TearDown();
        }

        /** An older-line device at 192.168.1.10/24 behind 192.168.1.1, with the
            definition of model when there is one. */
        XOstrevinPhysicalDevice& make (const juce::String& model, bool online = true)
        {
            auto* identity = new XOstrevinDeviceID();
            // The number of devices made so far gives each one its own ID and name: the first ends
            // in 00 and is "Dev 0", the second ends in 01 and is "Dev 1". Removing a device and
            // making another would use the same ID again.
            identity->deviceID = 0xAABBCCDDEE00 + (juce::uint64) devices.size();
            identity->deviceName = "Dev " + juce::String (devices.size());
            identity->deviceModelName = model;
            const juce::uint8 ip[] = { 192, 168, 1, 10 }, mask[] = { 255, 255, 255, 0 }, gw[] = { 192, 168, 1, 1 }, dns[] = { 8, 8, 4, 4 };
            std::memcpy (identity->deviceSubnetMask, mask, 4);
            identity->XsetDeviceIP (ip);
            std::memcpy (identity->deviceGateway, gw, 4);
            std::memcpy (identity->deviceDNSIP, dns, 4);
            identity->deviceDHCP = false;
            return XaddRecordedDevice (identity, model, online, proxies, devices);
        }

        // Works only for devices from make(). The cast result is dereferenced unchecked, so a
        // device on another kind of proxy would crash the test.
        XRecordingOstrevinProxy& proxyOf (XOstrevinPhysicalDevice& device)
        {
            return *dynamic_cast<XRecordingOstrevinProxy*> (device.XgetDeviceProxy());
        }

        /** The recorded commands but the online announcement (6). */
        std::vector<XRecordingOstrevinProxy::Call> sentBy (XOstrevinPhysicalDevice& device)
        {
            // This is a copy of the recorded list, so dropping the announcements here leaves the
            // proxy's own record whole for argsOf() and later calls.
            auto calls = proxyOf (device).calls();
            calls.erase (std::remove_if (calls.begin(), calls.end(), [] (const auto& c) { return c.command == XPROXY_CMD_DEVICE_ONLINE; }),
                         calls.end());
            return calls;
        }

        // Hands out the live identity that the page reads too. Writing to it is how a test makes
        // the device report new settings.
        XOstrevinDeviceID& identityOf (XOstrevinPhysicalDevice& device)
        {
            return *dynamic_cast<XOstrevinDeviceID*> (device.XgetDeviceProxy()->XgetDeviceID());
        }

        /** Starts a change, types the four texts and presses Apply. */
        void applyAddress (const juce::String& ip, const juce::String& mask, const juce::String& gw, bool dhcp = false)
        {
            // The change has to be started first, as the editors are disabled until then. If the
            // texts are acceptable, Apply asks a question, so the answer must already be queued in
            // the presenter when this is called.
            click (screen->changeNetworkButton);
            screen->ipEditor.setText (ip, false);
            screen->maskEditor.setText (mask, false);
            screen->gatewayEditor.setText (gw, false);
            // The texts are set without notification, but the toggle notifies synchronously, so
            // the page has reacted to the DHCP state before Apply is pressed.
            screen->dhcpToggle.setToggleState (dhcp, juce::sendNotificationSync);
            click (screen->addressApplyButton);
        }

        static void click (juce::Button& button)
        {
            // triggerClick() only posts a message. Without the pump the button's handler would not
            // have run when the caller checks its effect.
            button.triggerClick();
            pump (5);
        }

        juce::Image paintScreen()
        {
            // The image starts out cleared to transparent, so a pixel with colour in it was
            // painted by the page.
            juce::Image image (juce::Image::ARGB, screen->getWidth(), screen->getHeight(), true);
            juce::Graphics g (image);
            // Paints the page with its child components straight into the image, with no window
            // needed.
            screen->paintEntireComponent (g, false);
            return image;
        }

        std::unique_ptr<XDeviceSetupNetworkScreen> screen;
        std::vector<std::unique_ptr<XRecordingOstrevinProxy>> proxies;
        std::vector<std::unique_ptr<XOstrevinPhysicalDevice>> devices;
    };
}

//==============================================================================
TEST_F (XDeviceSetupNetworkScreenTest, SectionsFollowTheFamilyAndTheModelFlags)
{
    // Not of the processor lines: an empty page 10 high.
    auto danteProxy = XnetworkViewTestDanteDevice (0x001DC1000001, "Stage-A", 2, 2);
    XProxyPhysicalDevice dante (danteProxy.get());
    screen->XactivateScreen (&dante);
    EXPECT_EQ (screen->getHeight(), 10);
    EXPECT_EQ (screen->getNumChildComponents(), 0);
    screen->XdeActivateScreen();

    const juce::String noSetNet = XTooltips::XgetText (177);
    // The heights are sums of a 10 px top margin and the sections shown: address 190, time 215,
    // test 110. So 310 is 10 + 190 + 110, 200 is the address section alone, and 525 has all three.
    const struct { juce::String model; bool time, test, setNet; int height; } cases[] =
    {
        { "QEV-OSTREVIN-0808", false, true, true, 310 },
        { "OSTREVIN-PC", false, false, false, 200 },
        { "NO-SUCH-MODEL", false, false, false, 200 },
        { "OSTREVIN-SM", true, true, true, 525 },
    };

    // The page goes from one device to the next without being deactivated in between. As 200
    // follows 310, the test also shows that sections of the previous device are removed again.
    for (const auto& c : cases)
    {
        auto& device = make (c.model);
        screen->XactivateScreen (&device);
        EXPECT_TRUE (screen->XisSectionShown (XDeviceSetupNetworkScreen::XSECTION_ADDRESS)) << c.model;
        EXPECT_EQ (screen->XisSectionShown (XDeviceSetupNetworkScreen::XSECTION_TIME), c.time) << c.model;
        EXPECT_EQ (screen->XisSectionShown (XDeviceSetupNetworkScreen::XSECTION_TEST), c.test) << c.model;
        EXPECT_EQ (screen->getHeight(), c.height) << c.model;
        EXPECT_EQ (screen->changeNetworkButton.isEnabled(), c.setNet) << c.model;
        EXPECT_EQ (screen->changeNetworkButton.getTooltip(), c.setNet ? juce::String() : noSetNet) << c.model;
        EXPECT_EQ (screen->ipEditor.getText(), "192.168.1.10");
        EXPECT_FALSE (screen->ipEditor.isEnabled());
        // The colour is checked apart from the enabled state, because a disabled editor does not
        // change its background by itself.
        EXPECT_EQ (screen->ipEditor.findColour (juce::TextEditor::backgroundColourId), XGUIConstant::C_fieldDisabledColour);
        EXPECT_FALSE (screen->addressDNSEditor.isVisible()) << "older line: the DNS server is in the time section";
        EXPECT_EQ (screen->timeDNSEditor.isVisible(), c.time);
        // Centred, at least 150 wide and as wide as its text needs.
        const int changeWidth = XDeviceSetupScreen::XgetButtonWidth (screen->changeNetworkButton, { "Change Network Configuration" }, 150, 25);
        // Makes sure that the text needs more than the minimum. Otherwise the bounds below would
        // also fit a page that ignored the text and used 150.
        EXPECT_GT (changeWidth, 150);
        EXPECT_EQ (screen->changeNetworkButton.getBounds(), juce::Rectangle<int> ((480 - changeWidth) / 2, 10 + 145, changeWidth, 25));
    }

    // A Pelmor processor: every section, the DNS server in the address section, a clock.
    auto* brasky = XPhysicalDeviceManager::XgetInstance()->XgetDevice (brask (1, true));
    ASSERT_NE (brasky, nullptr);
    screen->XactivateScreen (brasky);
    // A timer tick starts a clock read on this kind of device. Stopping the timer keeps the page
    // still while it is examined.
    screen->stopTimer();
    // The test section holds its three buttons; the histogram's room comes with the statistic.
    EXPECT_EQ (screen->getHeight(), 10 + 190 + 215 + 110);
    // The margin of 10 and the address section's 190 put the time section at 200. Its 215 then put
    // the test section at 415.
    EXPECT_EQ (screen->XgetSectionTop (XDeviceSetupNetworkScreen::XSECTION_TIME), 200);
    EXPECT_EQ (screen->XgetSectionTop (XDeviceSetupNetworkScreen::XSECTION_TEST), 415);
    EXPECT_TRUE (screen->addressDNSEditor.isVisible());
    EXPECT_FALSE (screen->timeDNSEditor.isVisible());
    // The test buttons are as wide as the longest of their texts, at least 100.
    EXPECT_EQ (screen->tcpTestButton.getBounds().withWidth (100), juce::Rectangle<int> (75, 435, 100, 20));
    EXPECT_GE (screen->tcpTestButton.getWidth(), 100);
    EXPECT_EQ (screen->tcpTestButton.getWidth(), screen->statisticButton.getWidth());
    EXPECT_EQ (screen->statisticButton.getButtonText(), "Start Network Statistic");
    screen->XdeActivateScreen();
}

// Separates the two ways a bad text is met: Return resets that one field and leaves the page in
// change mode, while Apply ends the change. Neither sends a command to the device.
TEST_F (XDeviceSetupNetworkScreenTest, MalformedAddressesAreRefusedAndOnlyThatFieldReturnsToTheDevicesValue)
{
    auto& device = make ("QEV-OSTREVIN-0808");
    screen->XactivateScreen (&device);
    XNetworkViewPresenter presenter;

    // Too few parts, a part above 255, a leading sign that a lenient number parser would accept,
    // and a character that is no digit.
    const char* const texts[] = { "1.2.3", "256.1.1.1", "+1.2.3.4", "10.0.0.x" };
    juce::TextEditor* editors[] = { &screen->ipEditor, &screen->maskEditor, &screen->gatewayEditor };
    const juce::String deviceValues[] = { "192.168.1.10", "255.255.255.0", "192.168.1.1" };

    click (screen->changeNetworkButton);

    for (auto* text : texts)
    {
        for (int e = 0; e < 3; ++e)
        {
            // The other fields get a valid text that differs from the device's values, so a page
            // that reset all three would be noticed.
            for (auto* other : editors)
                other->setText ("10.1.1.1", false);

            presenter.boxes.clear();
            editors[e]->setText (text, false);
            // The listener method is called directly, as no window has the keyboard focus in the
            // test.
            screen->textEditorReturnKeyPressed (*editors[e]);

            ASSERT_EQ (presenter.boxes.size(), 1u) << text;
            EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XWARNING);
            EXPECT_EQ (presenter.boxes[0].message, networkScreenTestMessage (53));
            EXPECT_EQ (editors[e]->getText(), deviceValues[e]) << text;

            for (int o = 0; o < 3; ++o)
                if (o != e)
                    EXPECT_EQ (editors[o]->getText(), "10.1.1.1") << "only the bad field is reset";
        }
    }

    // A valid text on Return changes nothing on the device; on Apply a bad one ends the change.
    presenter.boxes.clear();
    screen->ipEditor.setText ("192.168.1.20", false);
    screen->textEditorReturnKeyPressed (screen->ipEditor);
    EXPECT_TRUE (presenter.boxes.empty());

    screen->gatewayEditor.setText ("1.2.3", false);
    click (screen->addressApplyButton);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, networkScreenTestMessage (53));
    EXPECT_FALSE (screen->XisAddressEditing());
    EXPECT_TRUE (screen->changeNetworkButton.isVisible());
    EXPECT_TRUE (sentBy (device).empty());
    screen->XdeActivateScreen();
}

TEST_F (XDeviceSetupNetworkScreenTest, InconsistentAddressesKeepTheChangeAndAGoodOneIsAskedSentAndConfirmedByTheDevice)
{
    auto& device = make ("QEV-OSTREVIN-0808");
    screen->XactivateScreen (&device);
    XNetworkViewPresenter presenter;

    const struct { const char* ip; const char* mask; const char* gw; int message; } refused[] =
    {
        { "192.168.1.10", "255.255.255.0", "192.168.2.1", 352 },
        { "192.168.1.10", "255.255.255.0", "0.0.0.0", 351 },
        { "10.1.2.3", "255.0.255.0", "10.9.2.4", 367 },
    };

    for (const auto& c : refused)
    {
        presenter.boxes.clear();
        applyAddress (c.ip, c.mask, c.gw);
        ASSERT_EQ (presenter.boxes.size(), 1u) << c.mask;
        EXPECT_EQ (presenter.boxes[0].message, networkScreenTestMessage (c.message));
        EXPECT_TRUE (screen->XisAddressEditing()) << "stays in change mode to be corrected";
        EXPECT_TRUE (screen->addressApplyButton.isVisible());
        EXPECT_FALSE (screen->tcpTestButton.isEnabled());
        // Leaves change mode, so the next round can begin with the change button again.
        click (screen->addressCancelButton);
        EXPECT_EQ (screen->ipEditor.getText(), "192.168.1.10") << "Cancel shows the device's values";
    }

    EXPECT_TRUE (sentBy (device).empty());

    // Declining the question sends nothing and keeps the change.
    presenter.boxes.clear();
    presenter.answers.push_back ({ false });
    applyAddress ("192.168.1.10", "255.255.0.0", "192.168.2.1");
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XQUESTION);
    EXPECT_TRUE (presenter.boxes[0].message.startsWith (networkScreenTestMessage (368)));
    EXPECT_TRUE (presenter.boxes[0].message.contains ("IP Addr. : 192.168.1.10"));
    EXPECT_TRUE (presenter.boxes[0].message.contains ("Subnet Mask : 255.255.0.0"));
    EXPECT_TRUE (sentBy (device).empty());
    click (screen->addressCancelButton);

    presenter.boxes.clear();
    presenter.answers.push_back ({ true });
    applyAddress ("192.168.1.10", "255.255.0.0", "192.168.2.1");
    // The command carries one argument, a configuration object that holds the whole set of address
    // values, including those the user did not alter.
    const auto sent = proxyOf (device).argsOf (XPROXY_CMD_SET_ETHERNET);
    ASSERT_EQ (sent.size(), 1);
    auto* config = dynamic_cast<XKavrelNetworkConfig*> (sent[0].getObject());
    ASSERT_NE (config, nullptr);
    EXPECT_EQ (XUtility::XconvertIpAddressToString (config->subnetMask), "255.255.0.0");
    EXPECT_EQ (XUtility::XconvertIpAddressToString (config->gateway), "192.168.2.1");
    EXPECT_EQ (XUtility::XconvertIpAddressToString (config->dnsServerAddress), "8.8.4.4") << "the older line's DNS field travels along";
    EXPECT_FALSE (config->dhcpOn);
    EXPECT_FALSE (screen->XisAddressEditing());
    EXPECT_TRUE (screen->XisAddressChangePending());
    // The single box is the question itself.
    ASSERT_EQ (presenter.boxes.size(), 1u) << "queued is not done: no success yet";

    // The device re-announces with the new settings.
    auto& identity = identityOf (device);
    const juce::uint8 mask[] = { 255, 255, 0, 0 }, gw[] = { 192, 168, 2, 1 };
    // The identity is changed before the letter goes out, because the page compares it with the
    // requested values when the letter arrives.
    std::memcpy (identity.deviceSubnetMask, mask, 4);
    std::memcpy (identity.deviceGateway, gw, 4);
    proxyOf (device).XsendActionLetter (XPROXY_ACTION_LOCAL_PROGRESS);
    // Such a short pump is enough because the letter prompts the check. A device that sends no
    // letter is found by the timer, which the waits of 1300 ms below allow for.
    pump (10);

    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (presenter.boxes[1].kind, XMessageBoxRequest::XINFO);
    EXPECT_TRUE (presenter.boxes[1].message.startsWith (networkScreenTestMessage (54)));
    EXPECT_FALSE (screen->XisAddressChangePending());
    EXPECT_EQ (screen->maskEditor.getText(), "255.255.0.0");

    // A device that stays silent: the failure box once the wait is over.
    screen->confirmationTimeoutMs = 50;
    presenter.boxes.clear();
    presenter.answers.push_back ({ true });
    // The zero gateway was refused with 351 above. It passes here only because DHCP is on and the
    // typed values don't count.
    applyAddress ("0.0.0.0", "0.0.0.0", "0.0.0.0", true);
    // The count of two includes the command of the earlier successful change.
    EXPECT_EQ (proxyOf (device).argsOf (XPROXY_CMD_SET_ETHERNET).size(), 2) << "DHCP skips the consistency checks";
    // Much longer than the 50 ms limit, to leave time for a timer tick that notices the limit has
    // passed.
    pump (1300);
    // The question and then the failure. The identity never took on the requested values, so no
    // success may be shown.
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (presenter.boxes[1].kind, XMessageBoxRequest::XWARNING);
    EXPECT_EQ (presenter.boxes[1].message, networkScreenTestMessage (55));
    screen->XdeActivateScreen();
}

// A pending change belongs to the device it was sent to and not to the page's current device. It
// has to outlive both deactivation and a switch to another device.
TEST_F (XDeviceSetupNetworkScreenTest, AChangeIsStillToldAfterThePageMovedToAnotherDevice)
{
    auto& first = make ("QEV-OSTREVIN-0808");
    auto& second = make ("QEV-OSTREVIN-0808");
    // Replaces the page's device lookup, as these devices are held by the fixture. The pending
    // change is followed by device ID, and a null result tells the page that the device no longer
    // exists.
    screen->findDevice = [this] (juce::uint64 id) -> XProxyPhysicalDevice*
    {
        for (auto& d : devices)
            if (d->XgetDeviceProxy()->XgetDeviceID()->deviceID == id)
                return d.get();

        return nullptr;
    };

    XNetworkViewPresenter presenter;
    screen->XactivateScreen (&first);
    presenter.answers.push_back ({ true });
    applyAddress ("192.168.1.44", "255.255.255.0", "192.168.1.1");
    ASSERT_TRUE (screen->XisAddressChangePending());

    // Done, then the dialog opened for another device; the first one reports.
    screen->XdeActivateScreen();
    screen->XactivateScreen (&second);
    const juce::uint8 moved[] = { 192, 168, 1, 44 };
    // No letter is sent this time. The first device is not the one on the page, so its new address
    // has to be found by the timer through findDevice.
    identityOf (first).XsetDeviceIP (moved);
    pump (1300);

    // The question and the confirmation, which names the first device's new address while the page
    // shows the second one.
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (presenter.boxes[1].message, networkScreenTestMessage (54) + "\n\nIP Addr. : 192.168.1.44");
    EXPECT_EQ (screen->ipEditor.getText(), "192.168.1.10") << "the page still shows its own device";

    // A device gone before it reported: the failure box at the deadline, nothing touched.
    screen->confirmationTimeoutMs = 300;
    presenter.answers.push_back ({ true });
    // This change goes to the second device, which is the active one.
    applyAddress ("192.168.1.45", "255.255.255.0", "192.168.1.1");
    // The page must let go of the device before pop_back() destroys it. From then on only the ID
    // of the pending change is left, and looking it up yields null.
    screen->XdeActivateScreen();
    devices.pop_back();
    pump (1300);
    // Two questions and two results: the success for the first device and the failure for the
    // second.
    ASSERT_EQ (presenter.boxes.size(), 4u);
    EXPECT_EQ (presenter.boxes[3].message, networkScreenTestMessage (55));
    // With no page active and no change pending there is nothing left to poll, so the timer must
    // have stopped itself.
    EXPECT_FALSE (screen->isTimerRunning());
}

TEST_F (XDeviceSetupNetworkScreenTest, TimeZonesComeFromTheTableAndTheDaylightFlagFollowsTheRow)
{
    auto& device = make ("OSTREVIN-SM");
    auto& identity = identityOf (device);
    XNetworkViewPresenter presenter;

    // The sign in a rule is the reverse of the one in the name: "CST-08:00:00" is shown as
    // UTC+08:00. A rule with a second, daylight part such as PDT sets the flag. An empty rule and
    // one that the table doesn't hold both end up in row 1 with an empty editor.
    const struct { juce::String rule; int id; juce::String name, custom; bool daylight; } cases[] =
    {
        { "PST+08:00:00PDT+07:00:00", 6, "(UTC-08:00) Baja California", "PST+08:00:00PDT+07:00:00", true },
        { "", 1, "Custom TimeZone", "", false },
        { "MARS+00:00", 1, "Custom TimeZone", "", false },
        { "CST-08:00:00", 76, "(UTC+08:00) Beijing, Chongqing, Urumqi", "CST-08:00:00", false },
    };

    for (const auto& c : cases)
    {
        // Written before activation, since that is when the page takes the rule over from the
        // identity.
        identity.deviceTimeZone = c.rule;
        screen->XactivateScreen (&device);
        pump (10);
        EXPECT_EQ (screen->timeZoneBox.getSelectedId(), c.id) << c.rule;
        EXPECT_EQ (screen->timeZoneBox.getText(), c.name) << c.rule;
        EXPECT_EQ (screen->customZoneEditor.getText(), c.custom) << c.rule;

        // A device without a rule of the table: the editor's hint says so in
        // the interface language, and the rule it holds stays "none".
        if (c.custom.isEmpty())
        {
            EXPECT_EQ (screen->customZoneEditor.getTextToShowWhenEmpty(), "None") << c.rule;
            EXPECT_EQ (screen->XgetTimeZoneRule(), "none") << c.rule;
        }
        EXPECT_EQ (screen->daylightSavingToggle.getToggleState(), c.daylight) << c.rule;
        EXPECT_FALSE (screen->daylightSavingToggle.isEnabled());
        EXPECT_FALSE (screen->timeZoneBox.isEnabled());
    }

    // While changing: Fiji has no daylight saving, Eastern has; the custom row keeps the typed rule.
    click (screen->changeTimeButton);
    EXPECT_TRUE (screen->timeZoneBox.isEnabled());
    EXPECT_FALSE (screen->tcpTestButton.isEnabled());
    // Synchronous notification runs the page's handler before the next line, so the flag and the
    // editor can be checked without pumping.
    screen->timeZoneBox.setSelectedId (96, juce::sendNotificationSync);
    EXPECT_FALSE (screen->daylightSavingToggle.getToggleState());
    EXPECT_FALSE (screen->customZoneEditor.isEnabled());
    screen->timeZoneBox.setSelectedId (16, juce::sendNotificationSync);
    EXPECT_TRUE (screen->daylightSavingToggle.getToggleState());
    EXPECT_EQ (screen->customZoneEditor.getText(), "EST+05:00:00EDT+04:00:00,M3.2.0,M11.1.0");
    screen->timeZoneBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_TRUE (screen->customZoneEditor.isEnabled());
    // Choosing the custom row does not clear the editor. The rule of the row chosen before stays
    // as the starting text and is what would be sent.
    EXPECT_EQ (screen->XgetTimeZoneRule(), "EST+05:00:00EDT+04:00:00,M3.2.0,M11.1.0");

    // Apply: a bad DNS text is refused; a good one sends DNS and zone, confirmed by the device.
    screen->timeDNSEditor.setText ("1.2.3", false);
    click (screen->timeApplyButton);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, networkScreenTestMessage (53));
    EXPECT_EQ (screen->timeDNSEditor.getText(), "8.8.4.4");
    EXPECT_TRUE (sentBy (device).empty());

    click (screen->changeTimeButton);
    screen->timeDNSEditor.setText ("1.1.1.1", false);
    // No handler needs to run here. The state of the toggle is read on Apply and travels as the
    // first argument of the time zone command.
    screen->networkTimeToggle.setToggleState (true, juce::dontSendNotification);
    screen->timeZoneBox.setSelectedId (76, juce::sendNotificationSync);
    click (screen->timeApplyButton);

    // One byte for each part of 1.1.1.1. As the four are equal, the check says nothing about their
    // order.
    EXPECT_EQ (proxyOf (device).argsOf (XPROXY_CMD_SET_DNS), juce::Array<juce::var> (juce::var ((int) 0x01010101)));
    const auto calls = sentBy (device);
    // The DNS command goes first and the zone second. They are two separate commands, but they are
    // confirmed together by one box.
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_EQ (calls[1].command, XPROXY_CMD_SET_TIME_ZONE);
    EXPECT_EQ (calls[1].args, juce::Array<juce::var> ({ juce::var (true), juce::var ("CST-08:00:00") }));
    EXPECT_TRUE (screen->XisTimeChangePending());
    // Still the one box from the refused DNS text: a time change is sent without a question, and
    // being sent is not yet a success.
    ASSERT_EQ (presenter.boxes.size(), 1u);

    // The zone, the network time flag and the DNS server are all brought to the requested values
    // before the letter, so that the page finds the whole change carried out.
    identity.deviceTimeZone = "CST-08:00:00";
    identity.deviceNTPEnabled = true;
    const juce::uint8 dns[] = { 1, 1, 1, 1 };
    std::memcpy (identity.deviceDNSIP, dns, 4);
    proxyOf (device).XsendActionLetter (XPROXY_ACTION_NETWORK_SETTINGS);
    pump (10);
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (presenter.boxes[1].message, networkScreenTestMessage (486));
    screen->XdeActivateScreen();
}

TEST_F (XDeviceSetupNetworkScreenTest, TheClockTurnsRedFromThirtySecondsOffEitherWay)
{
    ::setenv ("TZ", "UTC", 1);
    ::tzset();

    auto* brasky = XPhysicalDeviceManager::XgetInstance()->XgetDevice (brask (2, true));
    ASSERT_NE (brasky, nullptr);
    screen->XactivateScreen (brasky);
    // Otherwise a tick could read the clock and replace the text that the loop below writes into
    // the identity.
    screen->stopTimer();

    auto* pelmor = dynamic_cast<XPelmorDeviceID*> (brasky->XgetDeviceProxy()->XgetDeviceID());
    ASSERT_NE (pelmor, nullptr);
    // Months count from zero in juce::Time, so 11 is December. The last argument makes it UTC,
    // which matches the time zone set above.
    const auto now = juce::Time (2026, 11, 16, 1, 0, 0, 0, false);
    // A fixed time takes the place of the system clock, so the offsets are exact however long the
    // test runs.
    screen->clockNow = [now] { return now; };

    // The limit belongs to the red side: 29 seconds off is still in step and 30 is not, whether
    // the device is ahead or behind.
    const struct { int offset; bool red; } cases[] = { { -29, false }, { 29, false }, { -30, true }, { 30, true }, { -31, true }, { 31, true } };

    for (const auto& c : cases)
    {
        pelmor->deviceRealTimeClock = XUtility::XformatTime (now + juce::RelativeTime::seconds (c.offset));
        bool red = false;
        const auto text = screen->XgetClockText (red);
        EXPECT_EQ (red, c.red) << c.offset;
        EXPECT_EQ (text, pelmor->deviceRealTimeClock + (c.red ? " (Clock not synchronized)" : "")) << c.offset;
    }

    // The red text is painted in red, in the clock row.
    const auto image = paintScreen();
    const int top = screen->XgetSectionTop (XDeviceSetupNetworkScreen::XSECTION_TIME);
    bool anyRed = false;

    // Looks for one strongly red pixel in the clock row and not at a fixed point, since the shapes
    // of the letters and their smoothed edges depend on the font.
    for (int x = 195; x < 400 && ! anyRed; ++x)
        for (int y = top + 22; y < top + 38 && ! anyRed; ++y)
            anyRed = image.getPixelAt (x, y).getRed() > 200 && image.getPixelAt (x, y).getGreen() < 80;

    EXPECT_TRUE (anyRed);
    screen->XdeActivateScreen();
}

TEST_F (XDeviceSetupNetworkScreenTest, OnlyOneClockReadIsUnderWayAtATime)
{
    auto* identity = new XPelmorDeviceID();
    identity->deviceID = 0x001A2B3C4DF0;
    identity->deviceModelName = "PELMOR_BRASK";
    XNetworkScreenTestClockProxy proxy (identity);
    // The definition has to be there before activation, because the page decides by it which
    // sections to show. Without the time section there would be no clock to read.
    proxy.XsetDeviceDefinitionCache (XDefinitionLibraryManager::XgetDefinition ("PELMOR_BRASK"));
    XPelmorDSPPhysicalDevice device (&proxy);
    device.XobjectInitialize();

    screen->XactivateScreen (&device);
    screen->stopTimer();
    ASSERT_TRUE (screen->XisSectionShown (XDeviceSetupNetworkScreen::XSECTION_TIME));

    // The first tick starts a read that blocks in the proxy. The other two come while it is under
    // way and must not start more.
    for (int i = 0; i < 3; ++i)
        screen->timerCallback();

    // The read begins on another thread, so the test gives it up to a second, 100 times 10 ms, and
    // goes on as soon as it is seen.
    for (int i = 0; i < 100 && proxy.reads == 0; ++i)
        juce::Thread::sleep (10);

    EXPECT_EQ (proxy.reads.load(), 1);
    EXPECT_TRUE (screen->XisClockReadOutstanding());

    proxy.release.signal();

    for (int i = 0; i < 100 && screen->XisClockReadOutstanding(); ++i)
        juce::Thread::sleep (10);

    EXPECT_FALSE (screen->XisClockReadOutstanding());
    // Once the first read has ended, a new tick may start the next. The event is still signalled,
    // so this one is not held up.
    screen->timerCallback();

    for (int i = 0; i < 100 && proxy.reads < 2; ++i)
        juce::Thread::sleep (10);

    EXPECT_EQ (proxy.reads.load(), 2);
    screen->XdeActivateScreen();

    // The device and its proxy are local to this test. A read still running after the closing
    // brace would use destroyed objects, so its end is awaited here.
    for (int i = 0; i < 100 && screen->XisClockReadOutstanding(); ++i)
        juce::Thread::sleep (10);
}

TEST_F (XDeviceSetupNetworkScreenTest, TestStatesAndTheHistogramDrawnFromOneSnapshot)
{
    auto& device = make ("QEV-OSTREVIN-0808");
    auto& proxy = proxyOf (device);
    screen->XactivateScreen (&device);

    const char* const states[] = { "Network test ready.", "Network test in progress...", "Network test OK.", "Network test FAILED." };

    for (int s = 0; s < 4; ++s)
    {
        proxy.XsetTCPTestState (s);
        // The two tests get opposite states, 0 with 3 and 1 with 2. They are never equal, so a
        // page that mixed up TCP and UDP would fail in every round.
        proxy.XsetUDPTestState (3 - s);
        EXPECT_EQ (screen->XgetTestStateText (true), states[s]);
        EXPECT_EQ (screen->XgetTestStateText (false), states[3 - s]);
    }

    // 10 of 40 is a quarter, drawn 24 px high and labelled 25.0%. 1 of 3 is labelled 33.0% and not
    // 33.3%, because the share is cut to a whole percentage before it is formatted.
    EXPECT_EQ (XDeviceSetupNetworkScreen::XgetBarHeight (10, 40), 24);
    EXPECT_EQ (XDeviceSetupNetworkScreen::XformatBucketPercentage (10, 40), "25.0%");
    EXPECT_EQ (XDeviceSetupNetworkScreen::XformatBucketPercentage (1, 3), "33.0%");

    click (screen->statisticButton);
    ASSERT_TRUE (screen->XisStatisticRunning());
    const int top = screen->XgetSectionTop (XDeviceSetupNetworkScreen::XSECTION_TEST);
    // One pixel to the right of the frame's edge, where the first column begins.
    const int left = screen->XgetValueX() + 1;
    // Whole-number division, so the few pixels that 13 columns leave over are not part of any
    // column. Samples are taken at a column's middle, c / 2 from its left.
    const int c = screen->XgetValueWidth (480) / 13;

    // Nothing sent: a white box without bars.
    auto image = paintScreen();

    for (int k = 0; k < 13; ++k)
        EXPECT_EQ (image.getPixelAt (left + k * c + c / 2, top + 208), juce::Colours::white) << k;

    // The counts are shares of the requests sent: 10 of 40 in column 3 and 4 of 40 in column 12.
    // The total is needed first, as nothing is drawn while it is zero.
    proxy.XsetUDPRequestsSent (40);
    proxy.XsetUDPReplyHistogramCount (3, 10);
    proxy.XsetUDPReplyHistogramCount (12, 4);
    image = paintScreen();

    const int x = left + 3 * c + c / 2;
    EXPECT_EQ (image.getPixelAt (x, top + 208), juce::Colours::lightblue);
    // The lowest row of a bar is top + 208, so a bar of 24 rows reaches up to top + 185, which is
    // the pixel sampled here.
    EXPECT_EQ (image.getPixelAt (x, top + 209 - 24), juce::Colours::lightblue) << "24 high";
    // The last column counts the requests that failed, so it has a colour of its own. Column 2 has
    // no count and must stay white.
    EXPECT_EQ (image.getPixelAt (left + 12 * c + c / 2, top + 208), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (left + 2 * c + c / 2, top + 208), juce::Colours::white);
    screen->XdeActivateScreen();
}

TEST_F (XDeviceSetupNetworkScreenTest, TheHistogramsLabelsShowWholeWithoutTouchingEachOther)
{
    // The page of the 600 px dialog and a wider one, in English and Chinese: each
    // label within its area, the areas apart, the last inside the frame.
    const juce::Font small (XLookAndFeel::C_fontSizeSmall);
    const char* const figures[12] = { "1", "2", "3", "5", "10", "20", "30", "50", "100", "500", "1000", "2000" };

    for (int language : { 0, 1 })
    {
        XScopedLanguage scoped (language);
        // Looked up after the language is switched, since the word's width differs between
        // languages. It labels the thirteenth column, which has no figure.
        const auto failed = XTextTables::XlookupLabel (768);

        for (int width : { 576, 700 })
        {
            const int x = screen->XgetValueX(), valueWidth = screen->XgetValueWidth (width);
            // The empty rectangle has its right edge at 0, so the first label passes the
            // comparison with the one before it.
            juce::Rectangle<int> before;

            for (int k = 0; k < XDeviceSetupNetworkScreen::C_histogramColumns; ++k)
            {
                const auto area = XDeviceSetupNetworkScreen::XgetHistogramLabelArea (k, x, valueWidth, 0);
                const auto text = k == 12 ? failed : juce::String (figures[k]);
                EXPECT_LE (small.getStringWidthFloat (text), (float) area.getWidth()) << text << " at " << width;
                EXPECT_LE (before.getRight(), area.getX()) << k;
                EXPECT_LE (area.getRight(), x + valueWidth + 20) << k;
                before = area;
            }
        }
    }
}

TEST_F (XDeviceSetupNetworkScreenTest, TheStatisticStartsOnTheOnlyInterfaceOrAsksAndStopsWhenThePageGoes)
{
    auto& device = make ("QEV-OSTREVIN-0808");
    auto& proxy = proxyOf (device);
    XNetworkViewPresenter presenter;
    screen->XactivateScreen (&device);

    EXPECT_EQ (screen->getHeight(), 200 + 110);
    click (screen->statisticButton);
    // The start command carries the address of the interface as text. With one address in the list
    // no dialog comes up.
    EXPECT_EQ (proxy.argsOf (XPROXY_CMD_UDP_TEST_INTERFACE), juce::Array<juce::var> (juce::var ("127.0.0.2")));
    EXPECT_EQ (screen->statisticButton.getButtonText(), "Stop Network Statistic");
    // The histogram's room opens while it is drawn, and closes with it.
    EXPECT_EQ (screen->getHeight(), 200 + 250);
    click (screen->statisticButton);
    EXPECT_EQ (screen->getHeight(), 200 + 110);
    click (screen->statisticButton);
    ASSERT_TRUE (screen->XisStatisticRunning());

    screen->XdeActivateScreen();
    // One stop came from the button and one from leaving the page, although the statistic was
    // started twice on the same device.
    EXPECT_EQ (proxy.argsOf (XPROXY_CMD_UDP_TEST_STOP).size(), 2) << "the statistic this page started stops with it";
    EXPECT_FALSE (screen->XisStatisticRunning());

    // Two interfaces: the question first; only this page's answer counts.
    XSystemSetting::XgetSettings().localAddressList = { "127.0.0.2", "127.0.0.3" };
    screen->XactivateScreen (&device);
    click (screen->statisticButton);
    ASSERT_EQ (presenter.dialogs.size(), 1u);
    EXPECT_EQ (presenter.dialogs[0].title, "Network Interface Selection");
    EXPECT_FALSE (presenter.dialogs[0].escapeKeyCloses);
    EXPECT_TRUE (screen->XisWaitingForInterface());
    EXPECT_EQ (XNetworkInterfaceSelectionDialog::C_networkScreen->interfaceBox.getNumItems(), 2);

    // Another dialog's answer meanwhile leaves the page waiting for its own.
    XModalDialog::XdialogExitCallback (0, 2);
    EXPECT_TRUE (screen->XisWaitingForInterface());

    // The result is the number of the chosen entry counted from 1, so 2 stands for 127.0.0.3.
    presenter.XendLastDialog (2);
    pump (5);
    EXPECT_EQ (proxy.argsOf (XPROXY_CMD_UDP_TEST_INTERFACE).getLast(), juce::var ("127.0.0.3"));
    EXPECT_TRUE (screen->XisStatisticRunning());

    click (screen->statisticButton);
    EXPECT_FALSE (screen->XisStatisticRunning());
    EXPECT_EQ (screen->statisticButton.getButtonText(), "Start Network Statistic");

    // A dismissed dialog, a result of 0 and a number beyond the two entries offered are treated
    // alike: the page warns and starts nothing.
    for (int result : { XModalDialog::C_dismissedResult, 0, 3 })
    {
        presenter.boxes.clear();
        click (screen->statisticButton);
        presenter.XendLastDialog (result);
        pump (5);
        ASSERT_EQ (presenter.boxes.size(), 1u) << result;
        EXPECT_EQ (presenter.boxes[0].message, "No Network Interface Selected.");
        EXPECT_FALSE (screen->XisStatisticRunning());
    }

    // A tile's dialog under the same id does not start anything here.
    const int starts = proxy.argsOf (XPROXY_CMD_UDP_TEST_INTERFACE).size();
    // The page is registered by hand although it has asked nothing. A result that names a valid
    // entry must then still be ignored.
    XModalDialog::XaddDialogResultListener (screen.get());
    XModalDialog::XdialogExitCallback (1, 1);
    EXPECT_EQ (proxy.argsOf (XPROXY_CMD_UDP_TEST_INTERFACE).size(), starts);
    screen->XdeActivateScreen();
}

TEST_F (XDeviceSetupNetworkScreenTest, InterfaceDialogOffersTheNonEmptyEntriesAndCentresItsContent)
{
    auto* dialog = XNetworkInterfaceSelectionDialog::XgetInstance();
    auto& box = XNetworkInterfaceSelectionDialog::C_networkScreen->interfaceBox;
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 460, 250));
    EXPECT_EQ (XNetworkInterfaceSelectionDialog::C_networkScreen->promptLabel.getText(), networkScreenTestMessage (27));

    dialog->XsetSelectionStringArray (networkScreenTestMessage (366), { "10.0.0.5", "", "192.168.7.2" });
    EXPECT_EQ (box.getNumItems(), 2);
    EXPECT_EQ (box.getItemId (0), 1);
    EXPECT_EQ (box.getItemId (1), 3);
    EXPECT_EQ (box.getSelectedId(), 1);

    juce::Array<int> results;

    struct Recorder : XModalDialogResultListener
    {
        juce::Array<int>& out;
        explicit Recorder (juce::Array<int>& o) : out (o) {}
        // Puts the ID and the result one after the other into the same array, so { -1, 1 } below
        // is a single call with ID -1 and result 1.
        void XmodalDialogResultCallback (int id, int result) override { out.add (id); out.add (result); }
    } recorder (results);

    dialog->resultListeners.add (&recorder);
    dialog->okButton.triggerClick();
    pump (5);
    // The dialog keeps a plain pointer to the recorder, which is local, so it has to be taken out
    // before the test ends.
    dialog->resultListeners.removeAllInstancesOf (&recorder);
    EXPECT_EQ (results, juce::Array<int> ({ -1, 1 })) << "outside a window Ok tells the listeners";

    dialog->XsetSelectionStringArray (networkScreenTestMessage (366), {});
    // With nothing to choose from the selection is 0, a result that the page answers with its
    // warning that no interface was selected.
    EXPECT_EQ (dialog->XgetSelectedId(), 0);

    auto& screen = *XNetworkInterfaceSelectionDialog::C_networkScreen;

    // At 300 wide a margin of 50 on either side leaves 200 for the box. At 650 the box is 350 wide
    // and centred: (650 - 350) / 2 = 150.
    for (auto [width, boxX, boxWidth] : { std::tuple<int, int, int> { 300, 50, 200 }, { 650, 150, 350 } })
    {
        dialog->setSize (width, 250);
        EXPECT_EQ (screen.getWidth(), width);
        EXPECT_EQ (screen.interfaceBox.getX(), boxX) << width;
        EXPECT_EQ (screen.interfaceBox.getWidth(), boxWidth) << width;
    }

    EXPECT_EQ (dialog->okButton.getBounds(), juce::Rectangle<int> ((650 - 70) / 2, 210, 70, 30));
}

// Writes pictures to be looked at and compares none of them. Apart from the device being found,
// only the page's height is checked.
TEST_F (XDeviceSetupNetworkScreenTest, GalleryOfTheNetworkPagePerFamilyAndARunningHistogram)
{
    screen->setSize (576, 10);
    auto& older = make ("QEV-OSTREVIN-0808");
    screen->XactivateScreen (&older);
    XScreenCapture::XwriteBesideTestProgram (paintScreen(), "setup-network-older-line.png");

    auto& proxy = proxyOf (older);
    click (screen->statisticButton);
    proxy.XsetTCPTestState (2);
    proxy.XsetUDPTestState (3);
    proxy.XsetUDPRequestsSent (200);
    proxy.XsetUDPRequestsLost (6);
    // The thirteen counts add up to the 200 requests sent, and the last equals the 6 lost, so the
    // picture shows figures that agree with each other.
    const int counts[13] = { 20, 34, 40, 30, 24, 16, 10, 8, 6, 4, 2, 0, 6 };

    for (int k = 0; k < 13; ++k)
        proxy.XsetUDPReplyHistogramCount (k, counts[k]);

    XScreenCapture::XwriteBesideTestProgram (paintScreen(), "setup-network-histogram-13.png");
    screen->XdeActivateScreen();

    auto& sm = make ("OSTREVIN-SM");
    // Set before activation, so the picture shows the table's row for this rule and the daylight
    // flag that goes with it.
    identityOf (sm).deviceTimeZone = "EST+05:00:00EDT+04:00:00,M3.2.0,M11.1.0";
    screen->XactivateScreen (&sm);
    pump (10);
    XScreenCapture::XwriteBesideTestProgram (paintScreen(), "setup-network-site-manager.png");
    screen->XdeActivateScreen();

    auto* brasky = XPhysicalDeviceManager::XgetInstance()->XgetDevice (brask (3, true));
    ASSERT_NE (brasky, nullptr);
    screen->XactivateScreen (brasky);
    screen->stopTimer();
    dynamic_cast<XPelmorDeviceID*> (brasky->XgetDeviceProxy()->XgetDeviceID())->deviceRealTimeClock = "2026-12-16 01:00:00";
    // Month 11 is December, so this is 31 seconds after the clock text above. That is past the
    // limit of 30, and the picture shows the clock as not synchronized.
    screen->clockNow = [] { return juce::Time (2026, 11, 16, 1, 0, 31, 0, true); };
    pump (10);
    XScreenCapture::XwriteBesideTestProgram (paintScreen(), "setup-network-pelmor.png");
    screen->XdeActivateScreen();

    // Deactivating leaves the height as it was, here the margin and the three sections.
    EXPECT_EQ (screen->getHeight(), 10 + 190 + 215 + 110);

    auto* dialog = XNetworkInterfaceSelectionDialog::XgetInstance();
    dialog->XsetSelectionStringArray (networkScreenTestMessage (366), { "192.168.10.24", "10.20.0.7" });
    pump (10);
    XScreenCapture::XwriteBesideTestProgram (dialog->createComponentSnapshot (dialog->getLocalBounds()), "setup-network-interface-dialog.png");
}
