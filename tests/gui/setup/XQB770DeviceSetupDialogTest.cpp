/*
 * Tests the setup dialog of the QB770 bridge, one shared instance whose General, Network and
 * Serial screens are reached through static pointers. The fixture makes a bridge with a proxy that
 * keeps the records sent to it, and opens the dialog on a tab. A typical test starts an edit,
 * fills fields, applies and inspects the sent record. A call to reannounce then plays the bridge
 * reporting its settings, and that report, not the sending, completes a change. Because the dialog
 * can outlive a bridge, tests that make several in turn unbind it before they destroy the old one.
 */
#include "XQB770DeviceSetupTestSupport.h"
#include "../XClipCheck.h"
#include <gui/setup/device/XDeviceSetupScreen.h>
#include "../XScopedLanguage.h"

#include <proxy/qb770/XQB770Service.h>

#include <XScreenCapture.h>

namespace
{
    using Entry = XLoggingQB770Device::Entry;

    // Gives one "text=id" entry per item in list order, so a single comparison covers wording,
    // order and ids.
    juce::StringArray xQB770ItemTexts (const juce::ComboBox& box)
    {
        juce::StringArray texts;

        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (box.getItemText (i) + "=" + juce::String (box.getItemId (i)));

        return texts;
    }
}

//==============================================================================
TEST_F (XQB770SetupTest, DialogFrameTabsAndScreenWidths)
{
    auto* dialog = XQB770DeviceSetupDialog::XgetInstance();
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 600, 500));
    EXPECT_EQ (dialog->getTabBarDepth(), 25);
    EXPECT_EQ (dialog->getTabNames().joinIntoString ("|"), "General|Network|Serial Interface");
    EXPECT_EQ (dialog->doneButton.getButtonText(), "Done");
    EXPECT_EQ (dialog->doneButton.getBounds(), juce::Rectangle<int> (263, 456, 70, 30));

    // A screen is 24 narrower than the dialog but at least 480 wide: 503 would give 479 and is
    // raised to 480, 504 gives exactly 480, 505 gives 481. A dialog width of 600 gives 576, the
    // number the layout checks of later tests use.
    const struct { int dialogWidth, screenWidth; } widths[] = { { 490, 480 }, { 503, 480 }, { 504, 480 }, { 505, 481 }, { 700, 676 } };

    for (const auto& w : widths)
    {
        dialog->setSize (w.dialogWidth, 500);

        for (int tab = 0; tab < 3; ++tab)
            EXPECT_EQ (dialog->XgetScreen (tab)->getWidth(), w.screenWidth) << w.dialogWidth << " tab " << tab;

        EXPECT_EQ (XQB770DeviceSetupDialog::C_networkScroll->getWidth(), w.dialogWidth - 4);
        EXPECT_EQ (XQB770DeviceSetupDialog::C_networkScroll->getHeight(), 421);
    }
}

TEST_F (XQB770SetupTest, TabsMoveTheBindingOldScreenFirstAndDoneKeepsTheTab)
{
    auto& bridge = make();
    auto* dialog = XQB770DeviceSetupDialog::XgetInstance();
    auto* general = XQB770DeviceSetupDialog::C_generalScreen;
    auto* network = XQB770DeviceSetupDialog::C_networkScreen;
    auto* serial = XQB770DeviceSetupDialog::C_serialScreen;

    // Unbound, a tab change activates nothing.
    dialog->setCurrentTabIndex (1);
    dialog->setCurrentTabIndex (0);
    // The log belongs to the bridge and notes screens attaching to it, marked true, and detaching,
    // marked false. An empty log proves that no screen touched the bridge.
    EXPECT_TRUE (bridge.log.isEmpty());

    dialog->setCurrentTabIndex (1);
    dialog->XsetupDevice (&bridge);
    EXPECT_EQ (dialog->XgetActiveScreenIndex(), 1);
    EXPECT_EQ (network->XgetDevice(), &bridge);
    EXPECT_EQ (general->XgetDevice(), nullptr) << "the Network tab was current, not General";

    bridge.log.clearQuick();
    dialog->setCurrentTabIndex (2);
    // The two ends of the log are fixed, and further entries may stand between them. Had the new
    // screen attached before the old one let go, the first entry would be { true, serial }.
    ASSERT_GE (bridge.log.size(), 2);
    EXPECT_EQ (bridge.log.getFirst(), (Entry { false, network }));
    EXPECT_EQ (bridge.log.getLast(), (Entry { true, serial }));
    EXPECT_EQ (network->XgetDevice(), nullptr);
    EXPECT_EQ (serial->XgetDevice(), &bridge);

    XNetworkViewPresenter presenter;
    click (dialog->doneButton);
    pump (5);
    // Two indexes part here. The tab index keeps the last tab, 2, while the active screen index
    // falls to -1, which means that no screen is bound. The kept tab decides which screen the next
    // XsetupDevice binds.
    EXPECT_EQ (dialog->getCurrentTabIndex(), 2);
    EXPECT_EQ (dialog->XgetActiveScreenIndex(), -1);
    EXPECT_EQ (dialog->XgetDevice(), nullptr);
    EXPECT_EQ (serial->XgetDevice(), nullptr);

    dialog->XsetupDevice (&bridge);
    EXPECT_EQ (dialog->XgetActiveScreenIndex(), 2);
    EXPECT_EQ (serial->XgetDevice(), &bridge);
    EXPECT_EQ (network->XgetDevice(), nullptr);

    // Opened for no bridge: nothing is bound, the earlier screen included.
    dialog->XsetupDevice (nullptr);
    EXPECT_EQ (serial->XgetDevice(), nullptr);
    EXPECT_EQ (dialog->XgetActiveScreenIndex(), -1);
    dialog->setCurrentTabIndex (0);
    EXPECT_EQ (general->XgetDevice(), nullptr);
}

TEST_F (XQB770SetupTest, DestroyingTheBridgeUnderTheDialogUnbindsIt)
{
    make();
    auto& dialog = open (1);
    auto& network = *XQB770DeviceSetupDialog::C_networkScreen;
    click (network.changeButton);
    network.ipEditor.setText ("192.168.1.30", false);
    click (network.applyButton);
    EXPECT_TRUE (dialog.configurationWatch.XisWaiting());

    // A change is still waiting for the bridge's report at this point. Destroying the bridge must
    // end that wait too, or the timeout would later announce a failure for a device that is gone.
    device.reset();
    pump (5);
    EXPECT_EQ (dialog.XgetDevice(), nullptr);
    EXPECT_EQ (network.XgetDevice(), nullptr);
    EXPECT_FALSE (dialog.configurationWatch.XisWaiting());
    // With no device held, a change of tab must not bind the newly shown screen to the destroyed
    // bridge.
    dialog.setCurrentTabIndex (2);
    EXPECT_EQ (XQB770DeviceSetupDialog::C_serialScreen->XgetDevice(), nullptr);
}

TEST_F (XQB770SetupTest, GeneralScreenShowsNameAndIdentityWithoutRename)
{
    make();
    open (0);
    auto& general = *XQB770DeviceSetupDialog::C_generalScreen;
    EXPECT_TRUE (general.XisNameSectionShown());
    EXPECT_EQ (general.XgetIdentityTop(), 75);
    EXPECT_EQ (general.getHeight(), 190);
    EXPECT_EQ (general.nameEditor.getText(), "Rack Bridge");
    EXPECT_FALSE (general.nameEditor.isEnabled());
    EXPECT_EQ (general.XgetIdentityValues().joinIntoString ("|"), "00-11-22-33-44-55|QLB-770|1.10");

    // No button on the screen: a bridge has no name to change.
    for (auto* child : general.getChildren())
        EXPECT_EQ (dynamic_cast<juce::Button*> (child), nullptr);
}

TEST_F (XQB770SetupTest, AChangeIsOfferedOnlyForABridgeOnlineWhenItsTabOpens)
{
    auto& bridge = make (false);
    auto& dialog = open (1);
    auto& network = *XQB770DeviceSetupDialog::C_networkScreen;
    auto& serial = *XQB770DeviceSetupDialog::C_serialScreen;
    const struct { int tab; juce::Button* edit; } screens[] = { { 1, &network.changeButton }, { 2, &serial.modifyButton } };

    for (const auto& s : screens)
    {
        SCOPED_TRACE (s.tab);
        // The first pass leaves the bridge online, so each pass takes it offline before the tab
        // opens. On the first pass tab 1 is already current and selecting it changes nothing: its
        // button was settled when open showed the offline bridge.
        proxy->XsetDeviceOnlineStatus (false);
        pump (5);
        dialog.setCurrentTabIndex (s.tab);
        EXPECT_EQ (s.edit->getParentComponent(), dialog.XgetScreen (s.tab));
        EXPECT_FALSE (s.edit->isEnabled());

        // Coming online while the tab shows only repaints; the next opening offers the change.
        proxy->XsetDeviceOnlineStatus (true);
        pump (5);
        EXPECT_FALSE (s.edit->isEnabled());
        // Binding the same bridge again counts as an opening: the screen looks at the online state
        // anew, and that enables the button.
        dialog.XsetupDevice (&bridge);
        EXPECT_TRUE (s.edit->isEnabled());
    }
}

//==============================================================================
TEST_F (XQB770SetupTest, NetworkScreenRefusesBadPortsAndSendsTheBroadcastAddress)
{
    make();
    open (1);
    auto& network = *XQB770DeviceSetupDialog::C_networkScreen;
    EXPECT_EQ (network.getHeight(), 175);
    EXPECT_EQ (network.ipEditor.getText(), "192.168.1.10");
    EXPECT_EQ (network.portEditor.getText(), "4660");
    EXPECT_EQ (network.maskEditor.getText(), "255.255.255.0");
    EXPECT_EQ (network.gatewayEditor.getText(), "192.168.1.1");
    EXPECT_FALSE (network.ipEditor.isEnabled());
    // At least 150 px wide: as wide as its text needs.
    const int changeWidth = XDeviceSetupScreen::XgetButtonWidth (network.changeButton, { network.changeButton.getButtonText() }, 150, 25);
    EXPECT_EQ (network.changeButton.getBounds(), juce::Rectangle<int> ((576 - changeWidth) / 2, 130, changeWidth, 25));

    XNetworkViewPresenter presenter;

    // None of these texts gives a number from 1 to 65535: zero, one past the top, no digits, a
    // negative, nothing at all. A refusal ends the editing and restores the reported port, so each
    // round has to start the edit again. Clearing the boxes lets each round count exactly one
    // warning. A bad port is refused with the same message as a bad address.
    for (const char* bad : { "0", "65536", "abc", "-80", "" })
    {
        presenter.boxes.clear();
        click (network.changeButton);
        network.portEditor.setText (bad, false);
        click (network.applyButton);
        ASSERT_EQ (presenter.boxes.size(), 1u) << bad;
        EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XWARNING);
        EXPECT_EQ (presenter.boxes[0].message, "Invalid IP address format. Please retry.");
        EXPECT_EQ (network.portEditor.getText(), "4660") << bad;
        EXPECT_FALSE (network.XisEditing());
    }

    EXPECT_TRUE (proxy->sent().empty());

    presenter.boxes.clear();
    click (network.changeButton);
    EXPECT_TRUE (network.ipEditor.isEnabled());
    EXPECT_EQ (network.ipEditor.findColour (juce::TextEditor::backgroundColourId), XGUIConstant::C_fieldEnabledColour);
    network.ipEditor.setText ("192.168.1.20", false);
    network.portEditor.setText (" +80abc", false);
    network.maskEditor.setText ("255.255.255.0", false);
    network.gatewayEditor.setText ("192.168.1.254", false);
    click (network.applyButton);
    pump (5);

    ASSERT_EQ (proxy->sent().size(), 1u);
    auto sent = proxy->lastSent();
    EXPECT_EQ (dotted (sent->deviceIP), "192.168.1.20");
    EXPECT_EQ (sent->deviceIPText, "192.168.1.20");
    EXPECT_EQ (dotted (sent->deviceBroadcast), "192.168.1.255");
    EXPECT_EQ (sent->deviceBroadcastText, "192.168.1.255");
    EXPECT_EQ (dotted (sent->deviceGateway), "192.168.1.254");
    EXPECT_EQ (sent->devicePort, 80);
    EXPECT_EQ (sent->baudRate, 115200u) << "the bridge's other settings travel unchanged";
    EXPECT_EQ (sent->targetPort, 3000);
    // Writing into the proxy's own record would overwrite the reported settings, and those are
    // what the fields return to when a change fails or is cancelled.
    EXPECT_NE (sent.get(), &reported()) << "a fresh record, never the proxy's";
    EXPECT_TRUE (presenter.boxes.empty()) << "success is told when the bridge reports it, not when queued";

    // The datagram on the wire: addresses last number first, 16-bit values
    // and the baud rate least significant byte first, the line format byte
    // over the baud rate's top byte; bytes 6 to 11 are the bridges' code.
    const juce::uint8 golden[40] = {
        0x00, 0x11, 0x22, 0x33, 0x44, 0x55,     // MAC
        0, 0, 0, 0, 0, 0,                       // code, checked apart
        0x32, 0x01, 0xA8, 0xC0,                 // target 192.168.1.50
        0xB8, 0x0B,                             // target port 3000
        0x14, 0x01, 0xA8, 0xC0,                 // device 192.168.1.20
        0x50, 0x00,                             // device port 80
        0xFE, 0x01, 0xA8, 0xC0,                 // gateway 192.168.1.254
        0x01,                                   // mode
        0x00, 0xC2, 0x01, 0x03,                 // 115200 baud, 8N1
        0x00, 0x00, 0x00,                       // bridge id and its type
        0x00, 0xFF, 0xFF, 0xFF                  // mask 255.255.255.0
    };
    juce::uint8 datagram[40];
    XQB770Service::XbuildConfiguration (*sent, datagram);
    // The comparison steps round bytes 6 to 11: it takes 6 bytes from the start and 28 from byte
    // 12, which reaches the end at 40.
    EXPECT_EQ (std::memcmp (datagram, golden, 6), 0);
    EXPECT_EQ (std::memcmp (datagram + 12, golden + 12, 28), 0);

    // This report carries the settings that were sent, so it ends the wait with the success box.
    reannounce (*sent);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XINFO);
    EXPECT_EQ (presenter.boxes[0].message, "Device IP setup successful.");
    EXPECT_EQ (network.ipEditor.getText(), "192.168.1.20") << "the bridge's change message refills";
}

TEST_F (XQB770SetupTest, NetworkScreenStopsAtAnInvalidAddressAndReturnChecksOneField)
{
    make();
    open (1);
    auto& network = *XQB770DeviceSetupDialog::C_networkScreen;
    XNetworkViewPresenter presenter;

    click (network.changeButton);
    network.ipEditor.setText ("192.168.1.300", false);
    network.portEditor.setText ("abc", false);
    network.maskEditor.setText ("255.255.0.0", false);
    // The address is checked first, and 300 is too large for one of its numbers. Checking ends
    // there, so a single box appears and the address alone goes back to its reported value.
    click (network.applyButton);
    ASSERT_EQ (presenter.boxes.size(), 1u) << "the port behind the address is never checked";
    EXPECT_EQ (network.ipEditor.getText(), "192.168.1.10");
    EXPECT_EQ (network.portEditor.getText(), "abc") << "the other fields keep their text until the next fill";
    EXPECT_EQ (network.maskEditor.getText(), "255.255.0.0");
    EXPECT_TRUE (proxy->sent().empty());

    // Return in the gateway: that field alone, nothing sent, still editing.
    presenter.boxes.clear();
    // Starting an edit does not refill the fields, which is why the bad port text survives until
    // Cancel.
    click (network.changeButton);
    network.gatewayEditor.setText ("10.0.0.1", false);
    // The handler is called directly in place of a key press. The port still holds "abc", so
    // checking more than the gateway would raise a box.
    network.textEditorReturnKeyPressed (network.gatewayEditor);
    EXPECT_TRUE (presenter.boxes.empty());
    EXPECT_TRUE (network.XisEditing());
    EXPECT_TRUE (proxy->sent().empty());

    // A report while editing leaves the typed values; Cancel shows the report.
    auto moved = bridgeRecord();
    const juce::uint8 ip[4] = { 192, 168, 1, 99 };
    moved->XsetDeviceIP (ip);
    reannounce (*moved);
    // The record belongs to the caller of bridgeRecord, so the test deletes it once reannounce has
    // returned.
    delete moved;
    EXPECT_EQ (network.gatewayEditor.getText(), "10.0.0.1");
    EXPECT_EQ (network.portEditor.getText(), "abc");
    // Cancel must fill from the latest report, with the address ending in 99, and not from values
    // remembered when the edit began.
    click (network.cancelButton);
    EXPECT_EQ (network.ipEditor.getText(), "192.168.1.99");
    EXPECT_EQ (network.gatewayEditor.getText(), "192.168.1.1");
    EXPECT_EQ (network.portEditor.getText(), "4660");
    EXPECT_FALSE (network.ipEditor.isEnabled());
}

TEST_F (XQB770SetupTest, ConfigurationsThatAreNotHandedOverOrNeverReportedSayTheyFailed)
{
    make();
    open (1);
    auto& network = *XQB770DeviceSetupDialog::C_networkScreen;
    XNetworkViewPresenter presenter;

    // A proxy that does not accept the record fails the change at once: the box is there without a
    // pump, and no wait has to run out.
    proxy->accepting = false;
    click (network.changeButton);
    network.ipEditor.setText ("192.168.1.21", false);
    click (network.applyButton);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, "Fail to set device IP to physical device. Please retry.");
    EXPECT_EQ (network.ipEditor.getText(), "192.168.1.10");

    // Handed over, but the bridge keeps reporting its old settings.
    presenter.boxes.clear();
    proxy->accepting = true;
    auto& watch = XQB770DeviceSetupDialog::XgetInstance()->configurationWatch;
    EXPECT_EQ (watch.timeoutMs, 15000);
    // Each pump of 1800 ms outlasts the shortened timeout by 300 ms. The setting also holds for
    // the serial change further down, which goes through the same watch.
    watch.timeoutMs = 1500;
    click (network.changeButton);
    network.ipEditor.setText ("192.168.1.22", false);
    click (network.applyButton);
    ASSERT_TRUE (watch.XisWaiting());
    // A report of the old settings counts neither as success nor as failure. The watch goes on
    // until a report shows the sent settings or the time runs out.
    reannounce (reported());
    EXPECT_TRUE (presenter.boxes.empty());
    EXPECT_TRUE (watch.XisWaiting());

    pump (1800);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, "Fail to set device IP to physical device. Please retry.");
    EXPECT_FALSE (watch.XisWaiting());
    EXPECT_EQ (network.ipEditor.getText(), "192.168.1.10");

    // A serial change that fails says so of the serial port, not of the address.
    presenter.boxes.clear();
    XQB770DeviceSetupDialog::XgetInstance()->setCurrentTabIndex (2);
    auto& serial = *XQB770DeviceSetupDialog::C_serialScreen;

    // The two ways to fail, in turn: a record that is not accepted tells at once, and an accepted
    // one that is never reported tells after the timeout.
    for (bool accepting : { false, true })
    {
        proxy->accepting = accepting;
        click (serial.modifyButton);
        choose (serial.baudList, 9601);
        click (serial.applyButton);

        if (accepting)
            pump (1800);

        ASSERT_EQ (presenter.boxes.size(), 1u) << accepting;
        EXPECT_EQ (presenter.boxes[0].message, "Fail to set device serial port to physical device. Please retry.") << accepting;
        presenter.boxes.clear();
    }
}

//==============================================================================
TEST_F (XQB770SetupTest, SerialListsOfferTheirItemsAndReadTheLineFormatByte)
{
    // The line format byte packs three settings: bits 0 and 1 hold the data size, bit 2 the stop
    // bits, bits 3 to 5 the parity. 0x1B is 27 = 3 + 0 + 24, which reads as 8 bits, 1 stop bit and
    // even parity.
    make (true, [] (XQB770DeviceID& r) { r.qb770Param = 0x1B; r.qb770Mode = 3; r.baudRate = 9600; });
    open (2);
    auto& serial = *XQB770DeviceSetupDialog::C_serialScreen;

    // An item id is the value plus 1, since JUCE keeps id 0 for no selection: mode 3 is item 4 and
    // 9600 baud is item 9601. In the three format lists the value already stands at its place in
    // the byte, so 2 stop bits, worth 4, is item 5 and even parity, worth 24, is item 25. A new
    // item has to keep to this rule, as Apply turns ids back into values.
    EXPECT_EQ (xQB770ItemTexts (serial.modeList).joinIntoString ("|"),
               "Controlling equipment with RS232/RS485=4|Controlling ethernet equipment through TCP=2");
    EXPECT_EQ (xQB770ItemTexts (serial.baudList).joinIntoString ("|"),
               "600=601|1200=1201|2400=2401|9600=9601|14400=14401|19200=19201|38400=38401|56000=56001|57600=57601|115200=115201");
    EXPECT_EQ (xQB770ItemTexts (serial.dataSizeList).joinIntoString ("|"), "5 bits=1|6 bits=2|7 bits=3|8 bits=4");
    EXPECT_EQ (xQB770ItemTexts (serial.stopBitList).joinIntoString ("|"), "1 stop bit=1|2 stop bits=5");
    EXPECT_EQ (xQB770ItemTexts (serial.parityList).joinIntoString ("|"), "None=1|Odd=9|Even=25|Mark=41|Clear=57");

    EXPECT_EQ (serial.getHeight(), 420);
    EXPECT_EQ (serial.dataSizeList.getText(), "8 bits");
    EXPECT_EQ (serial.stopBitList.getText(), "1 stop bit");
    EXPECT_EQ (serial.parityList.getText(), "Even");
    EXPECT_EQ (serial.baudList.getText(), "9600");
    EXPECT_EQ (serial.modeList.getSelectedId(), 4);
    EXPECT_FALSE (serial.XisTargetSectionShown());
    EXPECT_FALSE (serial.modeList.isEnabled());

    XNetworkViewPresenter presenter;
    click (serial.modifyButton);
    EXPECT_TRUE (serial.modeList.isEnabled());
    // Applying without a change must send the same byte and rate that were reported, so filling
    // the lists and reading them back have to be exact opposites.
    click (serial.applyButton);
    ASSERT_EQ (proxy->sent().size(), 1u);
    EXPECT_EQ (proxy->lastSent()->qb770Param, 0x1B);
    EXPECT_EQ (proxy->lastSent()->baudRate, 9600u);

    click (serial.modifyButton);
    // Taking 1 off each id and adding up gives 2 + 4 + 56 = 62, which is 0x3E.
    choose (serial.dataSizeList, 3);
    choose (serial.stopBitList, 5);
    choose (serial.parityList, 57);
    click (serial.applyButton);
    ASSERT_EQ (proxy->sent().size(), 2u);
    EXPECT_EQ (proxy->lastSent()->qb770Param, 0x3E);
    EXPECT_FALSE (serial.XisEditing());
}

TEST_F (XQB770SetupTest, ValuesWithoutAnItemShowNoSelectionAndAreSentAsReported)
{
    // The lists have no item for mode 0, mode 2 or 4800 baud, so nothing is selected and the box
    // gives id 0. Apply then has to take the value from the bridge's record instead of working it
    // out from the id.
    const struct { int mode; juce::uint32 baud; } cases[] = { { 0, 4800 }, { 2, 4800 } };

    for (const auto& c : cases)
    {
        make (true, [c] (XQB770DeviceID& r) { r.qb770Mode = (juce::uint8) c.mode; r.baudRate = c.baud; });
        open (2);
        auto& serial = *XQB770DeviceSetupDialog::C_serialScreen;
        EXPECT_EQ (serial.modeList.getSelectedId(), 0) << c.mode;
        EXPECT_EQ (serial.baudList.getSelectedId(), 0);
        EXPECT_FALSE (serial.XisTargetSectionShown());
        EXPECT_TRUE (XQB770DeviceSetupSerialScreen::XgetModeDescription (c.mode).isEmpty());

        XNetworkViewPresenter presenter;
        click (serial.modifyButton);
        click (serial.applyButton);
        ASSERT_EQ (proxy->sent().size(), 1u);
        EXPECT_EQ (proxy->lastSent()->qb770Mode, c.mode) << "never id - 1 = 255";
        EXPECT_EQ (proxy->lastSent()->baudRate, c.baud) << "never id - 1 = 4294967295";
        // The target goes out with mode 1. Neither mode here is 1, so the port is sent as 0.
        EXPECT_EQ (proxy->lastSent()->targetPort, 0);

        // The dialog lets go of the bridge before the bridge is destroyed, and the proxy goes
        // last. The next round's make then starts with no screen still bound to the old bridge.
        XQB770DeviceSetupDialog::XgetInstance()->XsetupDevice (nullptr);
        device.reset();
        proxy.reset();
    }
}

TEST_F (XQB770SetupTest, TheForwardingModeShowsTheTargetAndMovesTheButtons)
{
    make (true, [] (XQB770DeviceID& r) { r.qb770Mode = 3; });
    open (2);
    auto& serial = *XQB770DeviceSetupDialog::C_serialScreen;
    // The bounds are kept so that the move can be checked as a difference. The target section
    // takes 90, which brings the button row from 265 to 355 as soon as the mode is chosen, before
    // anything is applied.
    const auto modifyBefore = serial.modifyButton.getBounds();
    EXPECT_EQ (serial.XgetButtonRowTop(), 265);
    EXPECT_EQ (serial.targetIPEditor.getParentComponent(), nullptr);

    click (serial.modifyButton);
    const auto applyBefore = serial.applyButton.getBounds();
    choose (serial.modeList, 2);      // "Controlling ethernet equipment through TCP"
    EXPECT_TRUE (serial.XisTargetSectionShown());
    EXPECT_EQ (serial.XgetButtonRowTop(), 355);
    EXPECT_EQ (serial.applyButton.getBounds(), applyBefore.translated (0, 90));
    EXPECT_EQ (serial.targetIPEditor.getParentComponent(), &serial);
    EXPECT_EQ (serial.targetIPEditor.getBounds(), juce::Rectangle<int> (195, 285, 576 - 265, 20));

    // Cancel has to undo the layout together with the selection: item 4 returns, the target
    // section leaves the screen and the buttons move back up.
    click (serial.cancelButton);
    EXPECT_FALSE (serial.XisTargetSectionShown());
    EXPECT_EQ (serial.modifyButton.getBounds(), modifyBefore);
    EXPECT_EQ (serial.modeList.getSelectedId(), 4);
    EXPECT_TRUE (proxy->sent().empty());
}

TEST_F (XQB770SetupTest, TargetChecksAndTheEthernetModeSendsNoTarget)
{
    make();
    open (2);
    auto& serial = *XQB770DeviceSetupDialog::C_serialScreen;
    ASSERT_TRUE (serial.XisTargetSectionShown());
    EXPECT_EQ (serial.targetIPEditor.getText(), "192.168.1.50");
    EXPECT_EQ (serial.targetPortEditor.getText(), "3000");
    XNetworkViewPresenter presenter;

    click (serial.modifyButton);
    serial.targetIPEditor.setText ("10.1.2", false);
    click (serial.applyButton);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, "Invalid IP address format. Please retry.");
    EXPECT_EQ (serial.targetIPEditor.getText(), "192.168.1.50") << "the bridge's stored target comes back";
    EXPECT_TRUE (proxy->sent().empty());

    presenter.boxes.clear();
    click (serial.modifyButton);
    serial.targetPortEditor.setText ("70000", false);
    // Return checks this one field: 70000 is above 65535, so the stored port comes back. Unlike a
    // refused Apply, it leaves the screen in editing, and the changes that follow need no new
    // click on Modify.
    serial.textEditorReturnKeyPressed (serial.targetPortEditor);
    EXPECT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (serial.targetPortEditor.getText(), "3000");
    EXPECT_TRUE (serial.XisEditing());

    serial.targetIPEditor.setText ("10.1.2.3", false);
    serial.targetPortEditor.setText ("5001", false);
    choose (serial.baudList, 57601);
    click (serial.applyButton);
    ASSERT_EQ (proxy->sent().size(), 1u);
    EXPECT_EQ (dotted (proxy->lastSent()->targetIP), "10.1.2.3");
    EXPECT_EQ (proxy->lastSent()->targetIPText, "10.1.2.3");
    EXPECT_EQ (proxy->lastSent()->targetPort, 5001);
    EXPECT_EQ (proxy->lastSent()->baudRate, 57600u);

    // Mode 3: whatever the hidden fields hold, no target goes out.
    click (serial.modifyButton);
    choose (serial.modeList, 4);
    // Item 4 has just taken this field off the screen, but it can still hold text. A record filled
    // from the fields without regard to the mode would carry 10.9.9.9.
    serial.targetIPEditor.setText ("10.9.9.9", false);
    click (serial.applyButton);
    ASSERT_EQ (proxy->sent().size(), 2u);
    EXPECT_EQ (proxy->lastSent()->qb770Mode, 3);
    EXPECT_EQ (dotted (proxy->lastSent()->targetIP), "0.0.0.0");
    EXPECT_EQ (proxy->lastSent()->targetPort, 0);
}

TEST_F (XQB770SetupTest, LeavingTheTabWhileEditingDropsTheUnsentSelections)
{
    make();
    auto& dialog = open (2);
    auto& serial = *XQB770DeviceSetupDialog::C_serialScreen;
    click (serial.modifyButton);
    // One choice affects a plain list and the other also the layout, since item 4 removes the
    // target section. Coming back has to restore the rate, the mode and the section from the
    // bridge's record.
    choose (serial.baudList, 1201);
    choose (serial.modeList, 4);

    dialog.setCurrentTabIndex (0);
    dialog.setCurrentTabIndex (2);
    EXPECT_FALSE (serial.XisEditing());
    EXPECT_EQ (serial.baudList.getText(), "115200");
    EXPECT_EQ (serial.modeList.getSelectedId(), 2);
    EXPECT_TRUE (serial.XisTargetSectionShown());
}

TEST_F (XQB770SetupTest, ASerialApplyAfterANetworkApplyKeepsTheNewAddress)
{
    make();
    auto& dialog = open (1);
    auto& network = *XQB770DeviceSetupDialog::C_networkScreen;
    auto& serial = *XQB770DeviceSetupDialog::C_serialScreen;
    XNetworkViewPresenter presenter;

    click (network.changeButton);
    network.ipEditor.setText ("192.168.1.40", false);
    click (network.applyButton);

    // The bridge has not re-announced yet: the serial change builds on what
    // was just sent, not on the address it last reported.
    dialog.setCurrentTabIndex (2);
    click (serial.modifyButton);
    choose (serial.baudList, 9601);
    click (serial.applyButton);
    // The second record has to carry both changes. Built from the last report, it would set the
    // address back to 192.168.1.10.
    ASSERT_EQ (proxy->sent().size(), 2u);
    EXPECT_EQ (dotted (proxy->lastSent()->deviceIP), "192.168.1.40");
    EXPECT_EQ (proxy->lastSent()->baudRate, 9600u);

    // The serial change replaced the address's in the wait: its box speaks
    // of the serial port.
    reannounce (*proxy->lastSent());
    // The single box shows that the replaced wait ends silently, although the report settles the
    // address as well.
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, "Device serial port setup successful.");

    // Once reported, a later change starts from the report.
    dialog.setCurrentTabIndex (1);
    click (network.changeButton);
    network.portEditor.setText ("4001", false);
    click (network.applyButton);
    ASSERT_EQ (proxy->sent().size(), 3u);
    EXPECT_EQ (dotted (proxy->lastSent()->deviceIP), "192.168.1.40");
    EXPECT_EQ (proxy->lastSent()->baudRate, 9600u);
    EXPECT_EQ (proxy->lastSent()->devicePort, 4001);
}

TEST_F (XQB770SetupTest, PortTextsReadAsTheirLeadingNumber)
{
    // Reading skips leading spaces and a plus sign and stops at the first character that is no
    // digit, so "1e3" is 1 and not 1000. The accepted range is 1 to 65535. The text of twenty
    // nines does not fit into 64 bits and must be refused, not wrapped round into some valid port.
    const struct { const char* text; bool ok; int port; } cases[] =
    {
        { "80", true, 80 }, { "80abc", true, 80 }, { "  +443", true, 443 }, { "65535", true, 65535 },
        { "0", false, 0 }, { "65536", false, 0 }, { "abc", false, 0 }, { "-1", false, 0 }, { "", false, 0 },
        { "99999999999999999999", false, 0 }, { "1e3", true, 1 },
    };

    for (const auto& c : cases)
    {
        // 7 is none of the expected ports, so it shows whether XparsePort wrote to its argument.
        // On a refusal the caller's value must stay as it was.
        juce::uint16 port = 7;
        EXPECT_EQ (XQB770DeviceSetupScreen::XparsePort (c.text, port), c.ok) << c.text;
        EXPECT_EQ (port, c.ok ? c.port : 7) << c.text;
    }
}

//==============================================================================
TEST_F (XQB770SetupTest, GalleryTheSerialScreenInBothModes)
{
    XNetworkViewPresenter presenter;

    for (int mode : { 1, 3 })
    {
        make (true, [mode] (XQB770DeviceID& r) { r.qb770Mode = (juce::uint8) mode; r.qb770Param = 0x1B; r.baudRate = 9600; });
        auto& dialog = open (2);
        // The image covers the dialog's own bounds at scale 1.0, so its pixels and the dialog's
        // coordinates are the same. The pixel check relies on that when it moves the serial
        // screen's origin into the dialog.
        auto image = dialog.createComponentSnapshot (dialog.getLocalBounds(), true, 1.0f);
        XScreenCapture::XwriteBesideTestProgram (image, "qb770-serial-mode-" + juce::String (mode) + ".png");

        // The target frame's top line crosses the screen only in mode 1.
        const auto origin = dialog.getLocalPoint (XQB770DeviceSetupDialog::C_serialScreen, juce::Point<int>());
        const auto line = image.getPixelAt (origin.x + 300, origin.y + XQB770DeviceSetupSerialScreen::C_targetTop);
        EXPECT_EQ (line != XGUIConstant::C_dialogScreenBackgroundColour, mode == 1) << mode;

        // This has to follow the pixel check, because it changes the tab and reuses the image
        // variable. One round is enough for the pictures of the other two tabs.
        if (mode == 1)
        {
            dialog.setCurrentTabIndex (1);
            image = dialog.createComponentSnapshot (dialog.getLocalBounds(), true, 1.0f);
            XScreenCapture::XwriteBesideTestProgram (image, "qb770-network.png");
            dialog.setCurrentTabIndex (0);
            image = dialog.createComponentSnapshot (dialog.getLocalBounds(), true, 1.0f);
            XScreenCapture::XwriteBesideTestProgram (image, "qb770-general.png");
        }

        dialog.XsetupDevice (nullptr);
        device.reset();
        proxy.reset();
    }
}

TEST_F (XQB770SetupTest, EveryTabShowsItsLabelsAndButtonsWholeInEnglishAndChinese)
{
    auto& bridge = make();

    for (int language : { 0, 1 })
    {
        XScopedLanguage scoped (language);
        // The old instance goes after the language is set, so that XgetInstance builds the new
        // dialog under that language.
        XQB770DeviceSetupDialog::XdeleteInstance();
        auto* dialog = XQB770DeviceSetupDialog::XgetInstance();
        dialog->XsetupDevice (&bridge);

        // The faults are joined and compared with an empty string, so a failure prints the whole
        // list and not just a count.
        EXPECT_EQ (XClipCheck::faultsOfEveryTab (*dialog, "QB770 setup", [] { pump (5); }).joinIntoString ("\n"), juce::String())
            << language;

        // In JUCE triggerClick posts the click instead of running it, so the pump is needed for
        // Done to unbind the bridge before the next round deletes the dialog.
        dialog->doneButton.triggerClick();
        pump (5);
    }
}
