/*
 * Exercises the network and config tabs of the Dante setup dialog, the way the dialog moves its
 * binding between its four tabs, and the tables that turn device values into text and buttons. The
 * fixture wraps a fake box with two interfaces, and its helpers network() and config() bind that
 * device and switch to the tab. Results are read from box.calls, the log of commands sent, and
 * from presenter.boxes, the messages shown. Box fields are set before binding or followed by a
 * report, because those are the moments when the widgets take them over. The last test replaces
 * the fake with an XOstrevinPhysicalDevice over a recording proxy and inspects the configuration
 * object it sends.
 */
#include "XDanteViewTestSupport.h"

#include <base/identities/XKavrelNetworkConfig.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <gui/dante/XDanteDeviceSetupDialog.h>
#include <proxy/physical/XOstrevinPhysicalDevice.h>

#include <algorithm>

namespace
{
    /** A Dante box whose two interfaces have addresses of their own. */
    class XTwoInterfaceBox : public XFakePhysicalDevice
    {
    public:
        XTwoInterfaceBox()
        {
            // The interfaces differ in address, mask and gateway, so a screen that mixed up its
            // columns would show a wrong value. Both start out static.
            set (0, { 192, 168, 1, 10 }, { 255, 255, 255, 0 }, { 192, 168, 1, 1 }, false);
            set (1, { 172, 16, 0, 5 }, { 255, 255, 0, 0 }, { 172, 16, 0, 1 }, false);
        }

        void set (int i, std::array<juce::uint8, 4> a, std::array<juce::uint8, 4> m, std::array<juce::uint8, 4> g, bool d)
        {
            std::copy (a.begin(), a.end(), address[i]);
            std::copy (m.begin(), m.end(), mask[i]);
            std::copy (g.begin(), g.end(), gateway[i]);
            dhcp[i] = d;
        }

        // Returns a pointer into the box's own array, so it stays valid as long as the box does
        // and shows later changes made with set(). An index other than 0 or 1 gives nullptr, and
        // the DHCP getter gives 0 for it.
        const juce::uint8* XgetDanteDeviceIp (int i) const override          { return i == 0 || i == 1 ? address[i] : nullptr; }
        const juce::uint8* XgetDanteDeviceSubnetMask (int i) const override  { return i == 0 || i == 1 ? mask[i] : nullptr; }
        const juce::uint8* XgetDanteDeviceGateway (int i) const override     { return i == 0 || i == 1 ? gateway[i] : nullptr; }
        int XgetDanteDeviceDHCP (int i) const override                        { return (i == 0 || i == 1) && dhcp[i] ? 1 : 0; }

        juce::uint8 address[2][4] {}, mask[2][4] {}, gateway[2][4] {};
        bool dhcp[2] {};
    };

    class XDanteSetupTabsTest : public XDanteDetailTest
    {
    protected:
        void SetUp() override
        {
            XDanteDetailTest::SetUp();
            box.danteName = "Console-A";
            box.interfaces = 2;
            device = XmakeDetailDevice (box);
            dialog = XDanteDeviceSetupDialog::XgetInstance();
        }

        void TearDown() override
        {
            // Deleting the singleton leaves the fixture's dialog pointer dangling, so nothing may
            // use it from here on. It goes before the device because it may still be bound to it.
            XDanteDeviceSetupDialog::XdeleteInstance();
            device.reset();
            XDanteDetailTest::TearDown();
        }

        // Binds before switching, so the tab change is what activates the network screen, unless
        // that tab is already current and the binding does it. The reference belongs to the dialog
        // and is good until TearDown.
        XDanteDeviceSetupNetworkScreen& network()
        {
            dialog->XsetupConnectionDetailDevice (device.get());
            dialog->setCurrentTabIndex (1);
            return dynamic_cast<XDanteDeviceSetupNetworkScreen&> (*dialog->XgetScreen (1));
        }

        XDanteDeviceSetupConfigScreen& config()
        {
            dialog->XsetupConnectionDetailDevice (device.get());
            dialog->setCurrentTabIndex (2);
            return dynamic_cast<XDanteDeviceSetupConfigScreen&> (*dialog->XgetScreen (2));
        }

        /** Types text into editor and presses Return. */
        static void type (XDanteDeviceSetupNetworkScreen& screen, juce::TextEditor& editor, const juce::String& text)
        {
            // Sets the text without notifying listeners, so the reaction under test comes from the
            // Return handler alone.
            editor.setText (text, false);
            screen.textEditorReturnKeyPressed (editor);
        }

        // Gives the texts in the order the boxes were opened, so messages()[1] is the second box
        // since the list was last cleared.
        juce::StringArray messages() const
        {
            juce::StringArray shown;

            for (const auto& b : presenter.boxes)
                shown.add (b.message);

            return shown;
        }

        // Paints the component and its children into an image, with no window on screen, and reads
        // one pixel in the component's own coordinates. Callers compare the colour exactly, so the
        // point has to lie in a flat area away from smoothed edges.
        static juce::Colour pixel (juce::Component& c, int x, int y)
        {
            juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
            juce::Graphics g (image);
            c.paintEntireComponent (g, false);
            return image.getPixelAt (x, y);
        }

        XTwoInterfaceBox box;
        std::unique_ptr<XDanteConnectionDetailDevice> device;
        XDanteDeviceSetupDialog* dialog = nullptr;
        XScriptedDialogPresenter presenter;
    };
}

//==============================================================================
TEST (XDanteSetupTables, UtilisationEncodingAndLatencyReadAsTheDeviceMeansThem)
{
    // Division by 1000 drops the remainder: 1500 becomes "1Mbps" and 2999999 becomes "2999Mbps".
    // Below 1000 the value stays in Kbps, and there is no unit above Mbps.
    const std::pair<juce::uint32, const char*> utilisations[] = { { 0, "0Kbps" }, { 999, "999Kbps" }, { 1000, "1Mbps" },
                                                                  { 1500, "1Mbps" }, { 2999999, "2999Mbps" } };

    for (const auto& [kbps, text] : utilisations)
        EXPECT_EQ (XDanteDeviceSetupNetworkScreen::XformatUtilisation (kbps), text) << kbps;

    const std::pair<juce::uint64, const char*> encodings[] = { { 16, "PCM16" }, { 24, "PCM24" }, { 32, "PCM32" }, { 4864, "RAW 32" } };

    for (const auto& [code, text] : encodings)
        EXPECT_EQ (XDanteDeviceSetupConfigScreen::XformatEncoding (code), text) << (int) code;

    // A latency takes the first button whose limit is not below it, with limits 150, 250, 500,
    // 1000 and 2000 for buttons 0 to 4. So 150 gives button 0 and 151 gives button 1, while 2001
    // and 3000 fall to the last button.
    const std::pair<juce::uint64, int> latencies[] = { { 0, 0 }, { 150, 0 }, { 151, 1 }, { 250, 1 }, { 251, 2 }, { 500, 2 },
                                                       { 1000, 3 }, { 1001, 4 }, { 2000, 4 }, { 2001, 5 }, { 3000, 5 } };

    for (const auto& [latency, button] : latencies)
        EXPECT_EQ (XDanteDeviceSetupConfigScreen::XgetLatencyButtonFor (latency), button) << (int) latency;

    // Character n of the string stands for button n, which is enabled when its latency is at least
    // the minimum: 1000 rules out 150, 250 and 500 and leaves "000111". Above 5000 none is left.
    // Button 0 is the exception at a minimum of 0, where it stays disabled although the others are
    // enabled.
    const std::pair<juce::uint64, const char*> minimums[] = { { 0, "011111" }, { 150, "111111" }, { 200, "011111" },
                                                              { 1000, "000111" }, { 5000, "000001" }, { 5001, "000000" } };

    for (const auto& [minimum, enabled] : minimums)
    {
        juce::String shown;

        for (int n = 0; n < 6; ++n)
            shown << (XDanteDeviceSetupConfigScreen::XisLatencyButtonEnabled (n, minimum) ? "1" : "0");

        EXPECT_EQ (shown, enabled) << (int) minimum;
    }
}

//==============================================================================
TEST_F (XDanteSetupTabsTest, TheFourTabsStandInOrderAndOnlyTheCurrentOneIsBound)
{
    ASSERT_EQ (dialog->getNumTabs(), 4);
    EXPECT_EQ (dialog->getTabNames(), juce::StringArray ({ "Dante", "Dante Network Setup", "Dante Config", "Dante Channel Setup" }));

    // Picks the tab before any device is bound, so the binding on the next line has no tab change
    // to rely on and must activate the screen itself.
    dialog->setCurrentTabIndex (2);
    dialog->XsetupPhysicalDevice (&box);
    EXPECT_NE (dialog->XgetScreen (2)->XgetDevice(), nullptr) << "the tab left current is activated directly";

    for (int i : { 0, 1, 3 })
        EXPECT_EQ (dialog->XgetScreen (i)->XgetDevice(), nullptr) << i;

    dialog->setCurrentTabIndex (1);
    EXPECT_TRUE (box.statisticsQuery);
    dialog->setCurrentTabIndex (0);
    EXPECT_FALSE (box.statisticsQuery) << "the query ends with the tab";

    // A new binding lets go of the old wrapper first: the query it started ends.
    dialog->setCurrentTabIndex (1);
    XTwoInterfaceBox other;
    dialog->XsetupPhysicalDevice (&other);
    EXPECT_FALSE (box.statisticsQuery);
    EXPECT_TRUE (other.statisticsQuery);
    // Done has to end the query and release other while it still exists; it is a local and is
    // destroyed before TearDown deletes the dialog.
    dialog->doneButton.triggerClick();
    pump();
    EXPECT_FALSE (other.statisticsQuery);
}

//==============================================================================
TEST_F (XDanteSetupTabsTest, NetworkTabShowsEachInterfaceLockedUntilAChangeIsAsked)
{
    auto& screen = network();
    EXPECT_EQ (screen.getHeight(), 340);
    EXPECT_EQ (screen.XgetInterfaceCount(), 2);
    EXPECT_EQ (screen.interfaces[0].ipEditor.getText(), "192.168.1.10");
    EXPECT_EQ (screen.interfaces[1].maskEditor.getText(), "255.255.0.0");
    EXPECT_FALSE (screen.interfaces[0].ipEditor.isEnabled());
    EXPECT_FALSE (screen.interfaces[1].dhcpBox.isEnabled());
    EXPECT_TRUE (screen.changeButton.isVisible());
    // While viewing, Apply is not merely invisible but has no parent, so the check looks at the
    // component tree.
    EXPECT_EQ (screen.applyButton.getParentComponent(), nullptr);
    EXPECT_TRUE (box.statisticsQuery);

    screen.resetErrorButton.triggerClick();
    pump();
    EXPECT_EQ (box.calls, juce::StringArray ({ "ifstatclear" }));

    // One interface: one column, no secondary widgets.
    box.interfaces = 1;
    // The box now reports one interface, and a second wrapper is made for it so that the binding
    // below is a real change of device.
    auto single = XmakeDetailDevice (box);
    dialog->XsetupConnectionDetailDevice (single.get());
    EXPECT_EQ (screen.XgetInterfaceCount(), 1);
    EXPECT_TRUE (screen.interfaces[0].ipEditor.isVisible());
    EXPECT_EQ (screen.interfaces[1].ipEditor.getParentComponent(), nullptr);
    EXPECT_EQ (screen.interfaces[1].dhcpBox.getParentComponent(), nullptr);
    // Hands the dialog back to the fixture's device before single is destroyed at the end of the
    // test.
    dialog->XsetupConnectionDetailDevice (device.get());
}

TEST_F (XDanteSetupTabsTest, NetworkTabRefusesBadAddressesAndSendsNothing)
{
    auto& screen = network();
    screen.changeButton.triggerClick();
    pump();
    ASSERT_TRUE (screen.XisEditing());
    EXPECT_TRUE (screen.interfaces[0].ipEditor.isEnabled());
    EXPECT_TRUE (screen.interfaces[1].dhcpBox.isEnabled());

    auto& ip = screen.interfaces[0].ipEditor;
    // 300 does not fit the 0 to 255 of an address byte, so Return refuses the text and puts the
    // old address back.
    type (screen, ip, "192.168.1.300");
    EXPECT_EQ (messages(), juce::StringArray ({ "Invalid IP address format. Please retry." }));
    EXPECT_EQ (presenter.boxes.back().title, "Warning Detected.");
    EXPECT_EQ (ip.getText(), "192.168.1.10") << "the device's address back";

    // Set without Return, so this time Apply is the one to find the bad address. The messages that
    // follow show the order: the question comes first, and the check runs once the user has
    // agreed.
    ip.setText ("192.168.1.300", false);
    presenter.answers.push_back ({ true });
    screen.applyButton.triggerClick();
    pump();
    EXPECT_EQ (messages()[1], "Setting IP address for Dante Device :Console-A\nDo you want to proceed?");
    EXPECT_EQ (messages()[2], "Invalid IP address format. Please retry.");
    EXPECT_TRUE (screen.XisEditing()) << "Apply and Cancel stay";
    EXPECT_TRUE (screen.applyButton.isVisible());

    type (screen, screen.interfaces[0].gatewayEditor, "192.168.2.1");
    presenter.answers.push_back ({ true });
    screen.applyButton.triggerClick();
    pump();
    EXPECT_EQ (messages().strings.getLast(), "IP and gateway need to be on the same network segment. Please fix the issue and try again.");
    EXPECT_TRUE (screen.XisEditing());
    EXPECT_TRUE (screen.cancelButton.isVisible());
    EXPECT_TRUE (box.calls.isEmpty()) << "nothing sent";

    screen.cancelButton.triggerClick();
    pump();
    EXPECT_FALSE (screen.XisEditing());
    EXPECT_EQ (screen.interfaces[0].gatewayEditor.getText(), "192.168.1.1");
    EXPECT_FALSE (screen.interfaces[0].gatewayEditor.isEnabled());
}

TEST_F (XDanteSetupTabsTest, NetworkTabSendsOnlyChangedInterfacesAndReportsOnlyWhatWasSent)
{
    auto& screen = network();
    // Queues the answer ahead of the click because the question opens while pump() is delivering
    // it. The caller must have started a change already.
    auto apply = [&] (bool confirm)
    {
        presenter.answers.push_back ({ confirm });
        screen.applyButton.triggerClick();
        pump();
    };

    // Nothing changed: no command, no box, back to viewing.
    screen.changeButton.triggerClick();
    apply (true);
    EXPECT_TRUE (box.calls.isEmpty());
    EXPECT_EQ (presenter.boxes.size(), 1u) << "the question only";
    EXPECT_FALSE (screen.XisEditing());
    EXPECT_FALSE (box.statisticsQuery) << "off after a confirmed Apply";

    // The secondary to DHCP while its gateway reads 0.0.0.0; the primary to a new static address.
    screen.changeButton.triggerClick();
    screen.interfaces[1].gatewayEditor.setText ("0.0.0.0", false);
    // The synchronous notification runs the screen's handler at once, so the address field is
    // already locked on the next line.
    screen.interfaces[1].dhcpBox.setToggleState (true, juce::sendNotificationSync);
    EXPECT_FALSE (screen.interfaces[1].ipEditor.isEnabled());
    type (screen, screen.interfaces[0].ipEditor, "192.168.1.20");
    presenter.boxes.clear();
    apply (true);
    EXPECT_EQ (box.calls, juce::StringArray ({ "static 0 c0a80114 ffffff00 00000000 c0a80101", "dhcp 1" }));
    // The question and a single report, although two commands were sent.
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (presenter.boxes[1].kind, XMessageBoxRequest::XINFO);
    EXPECT_TRUE (presenter.boxes[1].message.startsWith ("Dante Network configuration successful."));

    // Declined: nothing sent, the change ends, the typed text stays until the device reports.
    box.calls.clear();
    screen.changeButton.triggerClick();
    screen.interfaces[0].ipEditor.setText ("192.168.1.30", false);
    apply (false);
    EXPECT_TRUE (box.calls.isEmpty());
    EXPECT_FALSE (screen.XisEditing());
    EXPECT_EQ (screen.interfaces[0].ipEditor.getText(), "192.168.1.30");

    // A box that takes no Dante command gets none and no report of success.
    box.dante = false;
    presenter.boxes.clear();
    screen.changeButton.triggerClick();
    type (screen, screen.interfaces[0].ipEditor, "192.168.1.40");
    apply (true);
    EXPECT_TRUE (box.calls.isEmpty());
    // Just the question; a report here would claim success for a command that was not sent.
    EXPECT_EQ (presenter.boxes.size(), 1u);
}

//==============================================================================
TEST_F (XDanteSetupTabsTest, ConfigTabListsWhatTheDeviceOffersAndSendsOnlyChanges)
{
    // These values have to be in the box before config() binds the device, because the lists and
    // buttons are filled from them at that point.
    box.danteRate = 48000;
    box.availableRates = { 48000, 96000 };
    box.encoding = 24;
    box.latency = 1000;
    box.latencyMinimum = 1000;
    box.framesPerPacket = 16;
    auto& screen = config();
    EXPECT_EQ (screen.getHeight(), 380);

    ASSERT_EQ (screen.rateBox.getNumItems(), 2);
    // Item indices start at 0 but item ids at 1, following the order of availableRates: 96000 is
    // index 1 with id 2, and the current 48000 has id 1.
    EXPECT_EQ (screen.rateBox.getItemText (1), "96000");
    EXPECT_EQ (screen.rateBox.getSelectedId(), 1);
    // No encodings were listed, so the box holds one entry made from the current value, and it
    // carries C_currentValueItemId rather than a list position.
    ASSERT_EQ (screen.encodingBox.getNumItems(), 1);
    EXPECT_EQ (screen.encodingBox.getText(), "PCM24");
    EXPECT_TRUE (screen.latencyButtons[3].getToggleState()) << "1 msec";
    // Button 2 stands for 500, which is below the minimum of 1000, while button 3 stands for
    // exactly 1000 and stays available.
    EXPECT_FALSE (screen.latencyButtons[2].isEnabled());
    EXPECT_TRUE (screen.latencyButtons[3].isEnabled());

    screen.rateBox.setSelectedId (2, juce::sendNotificationSync);
    // The fake logged the 96000 without taking it over, so its rate is still 48000 and going back
    // to id 1 counts as no change.
    screen.rateBox.setSelectedId (1, juce::sendNotificationSync);
    screen.encodingBox.setSelectedId (XDanteDeviceSetupConfigScreen::C_currentValueItemId, juce::sendNotificationSync);
    EXPECT_EQ (box.calls, juce::StringArray ({ "rate 96000" })) << "the current rate and the single entry send nothing";

    box.calls.clear();
    screen.latencyButtons[4].triggerClick();
    screen.preferredMasterBox.triggerClick();
    pump();
    // Button 4 sends its 2000 together with the box's current 16 frames per packet, as one
    // command.
    EXPECT_EQ (box.calls, juce::StringArray ({ "unicast 2000 16", "preferred 1" }));

    // The device's reports move the widgets and send nothing back.
    box.calls.clear();
    box.latency = 3000;
    box.preferredMaster = false;
    box.latencyMinimum = 0;
    // Raises the report by hand after the fields have changed. If updating the widgets counted as
    // user input, a report would send commands back to the device that made it.
    device->XdeviceDanteDeviceDetailChangedHandler();
    pump();
    EXPECT_TRUE (screen.latencyButtons[5].getToggleState());
    EXPECT_FALSE (screen.latencyButtons[4].getToggleState());
    EXPECT_FALSE (screen.preferredMasterBox.getToggleState());
    EXPECT_TRUE (screen.latencyButtons[1].isEnabled());
    EXPECT_TRUE (box.calls.isEmpty());

    // Without lists: the current value alone, or the device's word that it cannot.
    box.availableRates.clear();
    box.danteRate = 0;
    box.encoding = 0;
    // Binding the same device again refills both boxes. With no list and a current value of 0
    // there is nothing to offer, so the explanation takes the place of an entry.
    dialog->XsetupConnectionDetailDevice (device.get());
    EXPECT_EQ (screen.rateBox.getText(), "Does not support Sampling Rate Configuration");
    EXPECT_EQ (screen.encodingBox.getText(), "Does not support Encoding Configuration");

    box.availableRates = { 44100, 88200 };
    box.danteRate = 48000;
    dialog->XsetupConnectionDetailDevice (device.get());
    // Id 0 is how a ComboBox says that nothing is selected.
    EXPECT_EQ (screen.rateBox.getSelectedId(), 0) << "a rate not offered selects nothing";
}

TEST_F (XDanteSetupTabsTest, ConfigTabLampIsLimeForAMasterOrALockedServo)
{
    // A clock state of 6 gives a lime lamp even with servo state 2, whereas state 9 needs servo
    // state 3 for lime and is yellow otherwise.
    struct Case { int clockState, servo; juce::Colour lamp; const char* first; };
    const Case cases[] = {
        { 6, 2, juce::Colours::lime, "SYNC" },
        { 9, 3, juce::Colours::lime, "SYNC" },
        { 9, 2, juce::Colours::yellow, "SYNCING" },
    };

    // The first line carries the clock's drift beside the servo's word.
    box.clockDrift = -12;
    box.clockMaxDrift = 250;

    for (const auto& c : cases)
    {
        box.clockState = c.clockState;
        box.servoState = c.servo;
        // In the first row the box itself says "SYNCING", yet the screen must show "SYNC": clock
        // state 6 overrides the servo's word as well as the lamp.
        box.servoStateName = c.servo == 3 ? "SYNC" : "SYNCING";
        auto& screen = config();
        EXPECT_EQ (pixel (screen, 202, 100 + 30), c.lamp) << c.clockState << " " << c.servo;
        EXPECT_EQ (screen.XgetClockStatusLines()[0], juce::String (c.first) + "    Drift: -12 (max 250)");
    }

    // No physical device: the defaults, nothing to send to.
    dialog->XsetupPhysicalDevice (nullptr);
    auto& screen = dynamic_cast<XDanteDeviceSetupConfigScreen&> (*dialog->XgetScreen (2));
    EXPECT_TRUE (screen.latencyButtons[0].getToggleState());
    EXPECT_FALSE (screen.latencyButtons[0].isEnabled());
    EXPECT_EQ (pixel (screen, 202, 130), juce::Colours::yellow);
    // Nothing is expected after this click; the test passes if delivering it with no device bound
    // does no harm.
    screen.latencyButtons[2].triggerClick();
    pump();
}

//==============================================================================
/** Pictures of the four tabs on a two-interface clock master, written beside
    the test program for a look by eye. */
TEST_F (XDanteSetupTabsTest, EachTabPaintsItsGroupsForALook)
{
    box.vendor = "Acme Audio";
    box.modelName = "CNSL-16";
    box.clockState = 6;
    box.clockStateName = "MASTER";
    box.servoState = 3;
    box.servoStateName = "SYNC";
    box.preferredMaster = true;
    box.danteRate = 48000;
    box.availableRates = { 44100, 48000, 88200, 96000 };
    box.encoding = 24;
    box.availableEncodings = { 16, 24, 32 };
    box.latency = 1000;
    box.latencyMinimum = 250;
    box.framesPerPacket = 16;
    const juce::uint8 macs[2][6] = { { 0x00, 0x1d, 0xc1, 0x2a, 0x00, 0x10 }, { 0x00, 0x1d, 0xc1, 0x2a, 0x00, 0x11 } };
    // Copies both addresses as one run of 12 bytes, which works because the two rows of six lie
    // next to each other in either array.
    std::copy (&macs[0][0], &macs[0][0] + 12, &box.mac[0][0]);
    box.txUtil[0] = 12500;
    box.rxUtil[0] = 999;
    box.rxErrors[0] = 3;

    for (int k = 0; k < 16; ++k)
    {
        box.receiveNames.add ("In " + juce::String (k + 1));
        box.transmitNames.add (juce::String (k + 1).paddedLeft ('0', 2));
        box.transmitLabels.add (k < 2 ? juce::String (k == 0 ? "Main L" : "Main R") : juce::String());
        box.transmitMuted.add (k == 3);
    }

    // The wrapper is made anew once the channels and values are in the box, so the four pictures
    // show them.
    device = XmakeDetailDevice (box);
    dialog->XsetupConnectionDetailDevice (device.get());
    const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
    const char* names[] = { "General", "Network", "Config", "Channels" };

    for (int tab = 0; tab < 4; ++tab)
    {
        dialog->setCurrentTabIndex (tab);
        juce::Image image (juce::Image::ARGB, dialog->getWidth(), dialog->getHeight(), true);
        {
            // Closing this block ends the Graphics, so painting is finished before the image is
            // encoded.
            juce::Graphics g (image);
            dialog->paintEntireComponent (g, false);
        }
        const auto file = folder.getChildFile (juce::String ("DanteSetup_") + names[tab] + ".png");
        // An existing file would be opened at its end and the new picture appended after the old
        // one, so it is removed first.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        // The test judges only whether the pictures could be written, not how they look.
        ASSERT_TRUE (stream.openedOk());
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream)) << names[tab];
    }
}

//==============================================================================
TEST_F (XDanteSetupTabsTest, AModuleOfTheSecondFamilyGetsBothInterfacesInOneCommand)
{
    XRecordingOstrevinProxy proxy (new XOstrevinDeviceID());
    auto dante = XnetworkViewTestDanteDevice (0x001dc1000077, "Stagebox-DM", 4, 4);
    auto* module = dynamic_cast<XDanteDeviceID*> (dante->XgetDeviceID());
    ASSERT_NE (module, nullptr);
    const juce::uint8 ip[] = { 192, 168, 1, 10 }, mask[] = { 255, 255, 255, 0 }, gateway[] = { 192, 168, 1, 1 };
    // Fills in interface 0 alone, before the detail device is created, so the screen below finds a
    // module with a single interface.
    std::copy (ip, ip + 4, module->danteIP[0]);
    std::copy (mask, mask + 4, module->danteSubnetMask[0]);
    std::copy (gateway, gateway + 4, module->danteGateway[0]);

    // Holds plain pointers to the proxy and, after the next line, to dante. Both are declared
    // earlier and so outlive it.
    XOstrevinPhysicalDevice physical (&proxy);
    physical.XsetDanteAuxDeviceProxy (dante.get());
    auto detail = std::make_unique<XDanteConnectionDetailDevice> (&physical);
    detail->objectID = XDanteConnectionDetailDevice::C_objectID;
    detail->XobjectInitialize();
    dialog->XsetupConnectionDetailDevice (detail.get());
    dialog->setCurrentTabIndex (1);
    auto& screen = dynamic_cast<XDanteDeviceSetupNetworkScreen&> (*dialog->XgetScreen (1));
    ASSERT_EQ (screen.XgetInterfaceCount(), 1);

    screen.changeButton.triggerClick();
    type (screen, screen.interfaces[0].ipEditor, "192.168.1.20");
    presenter.answers.push_back ({ true });
    screen.applyButton.triggerClick();
    pump();

    const auto sent = proxy.argsOf (5);
    // One recorded call is the point here: its single configuration object has to describe both
    // interfaces, even though the screen shows one.
    ASSERT_EQ (sent.size(), 1);
    auto* config = dynamic_cast<XKavrelNetworkConfig*> (sent[0].getObject());
    ASSERT_NE (config, nullptr);
    EXPECT_EQ (config->danteIPAddress[0][3], 20);
    EXPECT_FALSE (config->danteDHCP[0]);
    EXPECT_TRUE (config->danteDHCP[1]) << "the interface the module lacks goes as DHCP, not as a static 0.0.0.0";
    ASSERT_EQ (presenter.boxes.size(), 2u);
    EXPECT_TRUE (presenter.boxes[1].message.startsWith ("Dante Network configuration successful."));

    // The order matters: the dialog lets go of detail, detail is destroyed while the physical
    // device it wraps still exists, and physical then drops its pointer to dante.
    dialog->XsetupConnectionDetailDevice (device.get());
    detail.reset();
    physical.XsetDanteAuxDeviceProxy (nullptr);
}
