/*
 * Checks what the Bluetooth, USB and amplifier setup pages show, which commands they send and when
 * they ask the device for a read. A test writes values into a device's identity, opens the page or
 * calls notify so that the page takes them up, then works the controls. Commands end as strings in
 * the shared sender, whose answer flag decides whether the device takes them and whose hold flag
 * keeps them unanswered. settle has to run between a click and the checks that depend on the
 * device's answer. Message boxes are caught by a presenter, which also supplies the user's
 * replies.
 */
#include "XWallPlateTestSupport.h"
#include "../XClipCheck.h"
#include "../XScopedLanguage.h"

#include <gui/text/XTextTables.h>

using namespace XWallPlateTest;

//==============================================================================
TEST_F (XWallPlateSetupScreensTest, BluetoothShowsTheDeviceAndItsSwitchesMoveOnlyOnceTheDeviceTookTheState)
{
    auto& device = make ("ZNB-IO-BT");
    // A reference, so what is assigned through it later changes the identity the page shows.
    auto& id = idOf (device);
    id.deviceBTEnabled = true;
    id.deviceBTConnectionMode = 1;
    id.deviceBTSupportedProfile = 0;
    id.deviceBTPINEnabled = true;
    id.deviceBTBroadcastName = "Lobby";
    id.deviceBTPinCode = "0000";

    // Through the dialog, as a tile opens it.
    auto* dialog = XDeviceSetupDialog::XgetInstance();
    dialog->XsetupDevice (&device);
    dialog->setCurrentTabIndex (3);
    auto& page = *XDeviceSetupDialog::C_bluetoothScreen;
    ASSERT_EQ (page.XgetDevice(), &device);

    // Comparing the whole list also proves that opening the page asks for one read and not two.
    EXPECT_EQ (proxyOf (device).reads(), juce::Array<int> ({ XPROXY_CMD_READ_BLUETOOTH }));
    EXPECT_EQ (page.getHeight(), 310);
    EXPECT_EQ (page.connectionModeBox.getText(), "Reconnect - Allow reconnection from host device");
    EXPECT_EQ (page.profileBox.getText(), "HFP");
    EXPECT_EQ (page.nameEditor.getText(), "Lobby");
    EXPECT_EQ (page.pinEditor.getText(), "0000");
    EXPECT_EQ (page.radioButton.getButtonText(), "Radio Enabled");
    EXPECT_EQ (xButtonColour (page.radioButton), juce::Colours::blue);
    EXPECT_EQ (page.pinButton.getButtonText(), "PIN Code Enabled") << "blue whatever the radio does";
    EXPECT_EQ (xButtonColour (page.pinButton), juce::Colours::blue);
    // The LED flag was not set above, so this switch shows the off state beside two that are on.
    EXPECT_EQ (page.ledButton.getButtonText(), "Bluetooth LED Disabled");
    EXPECT_EQ (xButtonColour (page.ledButton), juce::Colours::grey);
    EXPECT_EQ (page.radioButton.getBounds(), juce::Rectangle<int> (195, 30, 100, 18));
    EXPECT_EQ (page.disconnectButton.getBounds(), juce::Rectangle<int> (330, 255, 130, 18));
    // Outside an edit cycle only Modify is offered and the fields are locked.
    EXPECT_TRUE (page.modifyButton.isVisible());
    EXPECT_FALSE (page.applyButton.isVisible());
    EXPECT_FALSE (page.nameEditor.isEnabled());

    // Refused by the device: the switch stays as it was.
    sender.answer = false;
    click (page.radioButton);
    settle (page);
    EXPECT_EQ (sender.sent(), juce::StringArray ({ "Set /CPU/BT/Enable 0" }));
    EXPECT_EQ (page.radioButton.getButtonText(), "Radio Enabled");
    // The button is usable again after the refusal, so the user can try once more.
    EXPECT_TRUE (page.radioButton.isEnabled());

    sender.answer = true;
    sender.clear();
    click (page.radioButton);
    settle (page);
    // Again Enable 0: had the refused click changed the page's state, this one would have sent
    // Enable 1.
    EXPECT_EQ (sender.sent(), juce::StringArray ({ "Set /CPU/BT/Enable 0" }));
    EXPECT_EQ (page.radioButton.getButtonText(), "Radio " + XTextTables::XlookupLabel (941));
    EXPECT_EQ (xButtonColour (page.radioButton), juce::Colours::grey);

    // A status change before the next Bluetooth read keeps what the device took.
    notify (device);
    // The identity was filled with the radio on, so "Disabled" after a refresh means that the
    // accepted state was kept and not just painted on the button.
    EXPECT_EQ (page.radioButton.getButtonText(), "Radio Disabled");

    sender.clear();

    for (auto* b : { &page.pairingButton, &page.ledButton, &page.clearPairingButton, &page.disconnectButton })
    {
        click (*b);
        // Each command is finished before the next click, which keeps the order of the list below
        // fixed.
        settle (page);
    }

    // The LED was off, so its click sends 1. Pairing, clearing and disconnecting are requests and
    // send 1 as well.
    EXPECT_EQ (sender.sent(), juce::StringArray ({ "Set /CPU/BT/Pairing 1", "Set /CPU/BT/LED 1", "Set /CPU/BT/ClearPairing 1",
                                                   "Set /CPU/BT/Disconnect 1" }));
    EXPECT_EQ (xButtonColour (page.ledButton), juce::Colours::blue);
    // The command has to be addressed to the device on the page, not merely have the right text.
    EXPECT_EQ (sender.targets.getLast(), id.deviceID);
    click (dialog->doneButton);
}

TEST_F (XWallPlateSetupScreensTest, BluetoothApplySendsTheCycleInOrderAndRefreshesLeaveTheEditsAlone)
{
    auto& device = make ("ZNB-IO-BT");
    auto& id = idOf (device);
    id.deviceBTConnectionMode = 1;
    id.deviceBTBroadcastName = "Lobby";
    auto& page = open (bt, device);

    // No cycle is open yet, so this click must change nothing.
    click (page.pinButton);
    EXPECT_EQ (page.pinButton.getButtonText(), "PIN Code Disabled") << "only a cycle changes the PIN switch";

    click (page.modifyButton);
    ASSERT_TRUE (page.XisModifying());
    EXPECT_TRUE (page.nameEditor.isEnabled());
    EXPECT_EQ (page.nameEditor.findColour (juce::TextEditor::backgroundColourId), XGUIConstant::C_fieldEnabledColour);
    EXPECT_TRUE (page.applyButton.isVisible() && page.cancelButton.isVisible());
    EXPECT_FALSE (page.modifyButton.isVisible());

    // The false suppresses the editor's change message; Apply reads the text from the editor
    // itself.
    page.nameEditor.setText ("Meeting Room", false);
    // Item ids are the device's value plus one, since id 0 means no selection in a JUCE combo box:
    // id 3 goes out below as SupportedProfile 2.
    page.profileBox.setSelectedId (3);
    page.pinEditor.setText ("1234", false);
    // Inside a cycle the switch turns on the page only; its command waits for Apply.
    click (page.pinButton);

    // The device's values arrive meanwhile: the user's edits stay.
    id.deviceBTBroadcastName = "Renamed elsewhere";
    id.deviceBTSupportedProfile = 1;
    notify (device);
    EXPECT_EQ (page.nameEditor.getText(), "Meeting Room");
    EXPECT_EQ (page.profileBox.getText(), "HFP + A2DP + AVRCP");
    EXPECT_EQ (page.pinButton.getButtonText(), "PIN Code Enabled");
    EXPECT_TRUE (sender.sent().isEmpty());

    // Drops the read made on opening, so that the list below holds only what Apply asked for.
    proxyOf (device).clearReads();
    click (page.applyButton);
    settle (page);
    // Apply sends the connection mode too, although it was not edited. ConfigApply has to come
    // after the five values it puts into effect.
    EXPECT_EQ (sender.sent(), juce::StringArray ({ "SetStr /CPU/BT/BroadcastName Meeting Room", "Set /CPU/BT/ConnectionMode 1",
                                                   "Set /CPU/BT/SupportedProfile 2", "SetStr /CPU/BT/PinCode 1234",
                                                   "Set /CPU/BT/PIN 1", "Set /CPU/BT/ConfigApply 1" }));
    EXPECT_EQ (proxyOf (device).reads(), juce::Array<int> ({ XPROXY_CMD_READ_BLUETOOTH })) << "read back after the apply";
    EXPECT_FALSE (page.XisModifying());

    // A mode the box does not have: no selection, and Apply sends none.
    id.deviceBTConnectionMode = 5;
    notify (device);
    // Id 0 is JUCE's empty selection: value 5 must not fall back to some other mode.
    EXPECT_EQ (page.connectionModeBox.getSelectedId(), 0);
    // The name is the identity's, not the "Meeting Room" just applied: on this page an applied
    // name reaches the identity only with a read, and none has delivered it here.
    EXPECT_EQ (page.nameEditor.getText(), "Renamed elsewhere");
    sender.clear();
    click (page.modifyButton);
    click (page.applyButton);
    settle (page);
    EXPECT_FALSE (sender.sent().joinIntoString ("|").contains ("ConnectionMode"));
    // The six commands of the full Apply less the connection mode.
    EXPECT_EQ (sender.sent().size(), 5);

    // Cancel takes the device's values back.
    click (page.modifyButton);
    page.nameEditor.setText ("Draft", false);
    click (page.cancelButton);
    EXPECT_EQ (page.nameEditor.getText(), "Renamed elsewhere");
}

TEST_F (XWallPlateSetupScreensTest, NamesOfOneTo32CharactersPassAndOthersAreRefusedWithTheStoredNameBack)
{
    auto& device = make ("ZNB-IO-BT");
    idOf (device).deviceBTBroadcastName = "Lobby";
    auto& page = open (bt, device);
    click (page.modifyButton);
    // Catches the message boxes from here on, so that a warning can be examined and does not wait
    // for a user.
    XNetworkViewPresenter presenter;

    // The limit counts characters, not bytes: 32 times the two-byte letter is 64 bytes of UTF-8
    // and still passes, while 33 plain letters do not. An empty warning marks a name that is
    // accepted.
    const struct { juce::String text; juce::String warning; } cases[] =
    {
        { juce::String::repeatedString ("a", 32), {} },
        { juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xbc"), 32), {} },
        { juce::String::repeatedString ("a", 33), "Bluetooth .name cannot be more than 32 characters" },
        { {}, "Bluetooth name cannot be empty." },
    };

    for (const auto& c : cases)
    {
        presenter.boxes.clear();
        page.nameEditor.setText (c.text, false);
        // Calls the listener directly, which runs the same check as pressing Return without
        // needing keyboard focus.
        page.textEditorReturnKeyPressed (page.nameEditor);

        if (c.warning.isEmpty())
        {
            EXPECT_TRUE (presenter.boxes.empty()) << c.text;
            EXPECT_EQ (page.nameEditor.getText(), c.text);
            continue;
        }

        ASSERT_EQ (presenter.boxes.size(), 1u) << c.text;
        EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XWARNING);
        EXPECT_EQ (presenter.boxes[0].title, XTextTables::XlookupLabel (341));
        EXPECT_EQ (presenter.boxes[0].message, c.warning);
        // The text falls back to the identity's name, not to the last accepted text: the 32-letter
        // names passed the check but were never applied.
        EXPECT_EQ (page.nameEditor.getText(), "Lobby");
    }

    // The PIN editor's Return checks the name too.
    presenter.boxes.clear();
    page.nameEditor.setText ({}, false);
    // The name is empty while Return is pressed in the other field, so the single box can only
    // come from the name check.
    page.textEditorReturnKeyPressed (page.pinEditor);
    ASSERT_EQ (presenter.boxes.size(), 1u);

    // The same check on the USB and amplifier pages, with their prefixes.
    auto& plate = make ("ZNB-IO-USB");
    idOf (plate).deviceUSBName = "Desk";
    auto& usbPage = open (usb, plate);
    presenter.boxes.clear();
    usbPage.nameEditor.setText (juce::String::repeatedString ("u", 33), false);
    // Losing the focus runs the check as Return does, and here without an edit cycle having been
    // started.
    usbPage.textEditorFocusLost (usbPage.nameEditor);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, "USB .name cannot be more than 32 characters");
    EXPECT_EQ (usbPage.nameEditor.getText(), "Desk");

    auto& amplifier = make ("TARPA-AMP");
    idOf (amplifier).deviceAmpChannelName[3] = "Patio";
    auto& ampPage = open (amp, amplifier);
    presenter.boxes.clear();
    ampPage.nameEditor[3].setText (juce::String::repeatedString ("c", 33), false);
    // Escape is the third way into the check. Index 3 is reported as channel 4, because the user
    // counts from one.
    ampPage.textEditorEscapeKeyPressed (ampPage.nameEditor[3]);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, "Channel 4 .name cannot be more than 32 characters");
    EXPECT_EQ (ampPage.nameEditor[3].getText(), "Patio");
}

TEST_F (XWallPlateSetupScreensTest, OfflineOrWithoutThePasswordThePagesSendNothing)
{
    auto& offline = make ("ZNB-IO-BT", false);
    auto& page = open (bt, offline);
    // An offline device is not asked for a read when its page opens.
    EXPECT_TRUE (proxyOf (offline).reads().isEmpty());

    for (auto* b : { &page.radioButton, &page.pairingButton, &page.ledButton, &page.clearPairingButton, &page.modifyButton })
        click (*b);

    EXPECT_FALSE (page.XisModifying());
    // Gives a command queued by mistake the time to reach the sender; without it the empty list
    // would prove little.
    settle (page);
    EXPECT_TRUE (sender.sent().isEmpty());

    // A USB plate that went offline during the cycle: Apply only ends it.
    auto& plate = make ("ZNB-IO-USB");
    auto& usbPage = open (usb, plate);
    click (usbPage.modifyButton);
    ASSERT_TRUE (usbPage.XisModifying());
    // The state changes between Modify and Apply, so Apply has to look at it again and not rely on
    // what Modify saw.
    proxyOf (plate).XsetDeviceOnlineStatus (false);
    click (usbPage.applyButton);
    settle (usbPage);
    EXPECT_FALSE (usbPage.XisModifying());
    EXPECT_TRUE (sender.sent().isEmpty());

    // Cancel offline shows the device's last values, not the thrown-away edits.
    idOf (plate).deviceUSBName = "Desk";
    // Modify does nothing offline, so the plate is brought back first to get a cycle that can be
    // cancelled.
    proxyOf (plate).XsetDeviceOnlineStatus (true);
    click (usbPage.modifyButton);
    usbPage.nameEditor.setText ("Draft", false);
    proxyOf (plate).XsetDeviceOnlineStatus (false);
    click (usbPage.cancelButton);
    EXPECT_EQ (usbPage.nameEditor.getText(), "Desk");

    // A device password this computer does not know.
    auto& locked = make ("ZNB-IO-BT");
    // Only the device's own password is set, not the copy known to this computer, so the two
    // differ and the page locks its buttons.
    idOf (locked).devicePassword = "SECRET";
    auto& lockedPage = open (bt, locked);

    for (auto* b : { &lockedPage.radioButton, &lockedPage.pairingButton, &lockedPage.ledButton, &lockedPage.clearPairingButton,
                     &lockedPage.disconnectButton, &lockedPage.modifyButton })
        EXPECT_FALSE (b->isEnabled());

    idOf (locked).deviceLocalPassword = "SECRET";
    // The passwords now match; activating the page again makes it compare them anew.
    lockedPage.XactivateScreen (&locked);
    EXPECT_TRUE (lockedPage.radioButton.isEnabled());
}

//==============================================================================
TEST_F (XWallPlateSetupScreensTest, USBLineInOutAndApplySetTheTypeApplyAndReadBack)
{
    auto& device = make ("ZNB-IO-USB");
    auto& id = idOf (device);
    id.deviceUSBName = "Desk";
    // Value 0 is the first item, the speakerphone type checked below.
    id.deviceUSBID = 0;
    auto& page = open (usb, device);

    EXPECT_EQ (page.getHeight(), 185);
    EXPECT_EQ (page.connectionTypeBox.getText(), "Speakerphone: Disable Computer AEC");
    EXPECT_EQ (page.portButton.getButtonText(), "USB port Disabled");

    click (page.portButton);
    settle (page);
    EXPECT_EQ (sender.sent(), juce::StringArray ({ "Set /CPU/USB/Enable 1" }));
    EXPECT_EQ (page.portButton.getButtonText(), "USB port Enabled");
    EXPECT_EQ (xButtonColour (page.portButton), juce::Colours::grey) << "one colour whatever the state";
    notify (device);
    // As with the radio, the accepted state must survive a refresh that brings no new values.
    EXPECT_EQ (page.portButton.getButtonText(), "USB port Enabled") << "a refresh before the next read";

    sender.clear();
    proxyOf (device).clearReads();
    click (page.modifyButton);
    // Item id 3 stands for the device's value 2, as in the profile box.
    page.connectionTypeBox.setSelectedId (3);
    EXPECT_EQ (page.connectionTypeBox.getText(), "Line In/Out");
    click (page.applyButton);
    settle (page);

    // The name goes out although it was not edited. ConfigApply is last, once both values are with
    // the device.
    EXPECT_EQ (sender.sent(), juce::StringArray ({ "SetStr /CPU/USB/Name Desk", "Set /CPU/USB/ID 2", "Set /CPU/USB/ConfigApply 1" }));
    // Ties the page's string to the command class: the argument is the device's value 2, not the
    // item id 3.
    EXPECT_EQ (XWallPlateCommand::XusbConnectionType (2).XgetDescription(), "Set /CPU/USB/ID 2") << "what the device's setter sends";
    EXPECT_EQ (proxyOf (device).reads(), juce::Array<int> ({ XPROXY_CMD_READ_USB }));
    EXPECT_FALSE (page.XisModifying());
}

//==============================================================================
TEST_F (XWallPlateSetupScreensTest, AmplifierConfigurationShowsSpeakersAndApplyNeverSendsMinusOne)
{
    auto& device = make ("TARPA-AMP");
    auto& id = idOf (device);
    // Not a count of speakers: 3 shows as one speaker, 2 as two and 0 as none, while 1 has no item
    // in the list.
    const int configs[] = { 3, 2, 1, 0 };

    for (int n = 0; n < 4; ++n)
    {
        id.deviceAmpOutConfig[n] = configs[n];
        id.deviceAmpChannelName[n] = "Zone " + juce::String (n + 1);
    }

    auto& page = open (amp, device);
    EXPECT_EQ (page.getHeight(), 530);
    EXPECT_EQ (proxyOf (device).reads(), juce::Array<int> ({ XPROXY_CMD_READ_AMPLIFIER }));
    EXPECT_EQ (page.configBox[0].getText(), "1 Speaker");
    EXPECT_EQ (page.configBox[1].getText(), "2 Speakers");
    // An empty selection has id 0, which would turn into -1 if it were converted like the others.
    EXPECT_EQ (page.configBox[2].getSelectedId(), 0) << "1 has no item";
    EXPECT_EQ (page.configBox[3].getText(), "No Speaker");
    EXPECT_EQ (page.configBox[1].getBounds(), juce::Rectangle<int> (255, 225, 80, 20));
    EXPECT_EQ (page.volumeSlider.getBounds(), juce::Rectangle<int> (385, 395, 120, 20));

    click (page.modifyButton);
    ASSERT_TRUE (page.XisModifying());
    // Detection and editing exclude each other, so the button is locked during a cycle.
    EXPECT_FALSE (page.autoDetectButton.isEnabled());
    // Id 3 is value 2, so channel 1 goes from one speaker to two.
    page.configBox[0].setSelectedId (3);
    click (page.applyButton);
    settle (page);
    // The four values travel in one command, so a channel without a selection still needs one:
    // channel 3 sends the stored 1 and not 0 - 1 = -1. Unlike the Bluetooth and USB pages, this
    // one sends only names that were changed.
    EXPECT_EQ (sender.sent(), juce::StringArray ({ "AmpConfig 2 2 1 0" })) << "no name changed; box 3 keeps the device's 1";

    sender.clear();
    click (page.modifyButton);
    page.nameEditor[1].setText ("Bar", false);
    click (page.applyButton);
    settle (page);
    // Channel 1 is back at 3: the new cycle started from the identity, which no read has brought
    // up to the applied 2. Only the edited name, index 1 and so Ch2, is sent.
    EXPECT_EQ (sender.sent(), juce::StringArray ({ "SetStr /CPU/TARPA-AMP/Ch2Name Bar", "AmpConfig 3 2 1 0" }));
    EXPECT_EQ (id.deviceAmpChannelName[1], "Bar") << "the identity keeps what the device took";
}

TEST_F (XWallPlateSetupScreensTest, AmplifierTestsAskFirstAndSwitchesFollowTheDevice)
{
    auto& device = make ("TARPA-AMP");
    auto& page = open (amp, device);
    XNetworkViewPresenter presenter;

    EXPECT_EQ (page.testButton[2].getButtonText(), "Test Tone");
    EXPECT_TRUE (page.toneBox.isEnabled());

    // The reply has to be queued before the click, because the question takes it when it is
    // raised.
    presenter.answers.push_back ({ false });
    click (page.testButton[2]);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XQUESTION);
    // Lets a command sent in spite of the refusal show up before the list is checked.
    settle (page);
    EXPECT_TRUE (sender.sent().isEmpty()) << "cancelled";

    presenter.answers.push_back ({ true });
    click (page.testButton[2]);
    settle (page);
    // Index 2 becomes Ch3 in the command.
    EXPECT_EQ (sender.sent(), juce::StringArray ({ "Set /CPU/TARPA-AMP/Ch3Test 1" }));
    EXPECT_EQ (page.testButton[2].getButtonText(), "Testing");
    EXPECT_FALSE (page.toneBox.isEnabled()) << "no tone change while a channel tests";
    // The volume stays usable so that it can be set by ear while the tone plays.
    EXPECT_TRUE (page.volumeSlider.isEnabled());

    // Switching a test off does not ask.
    sender.clear();
    presenter.boxes.clear();
    click (page.testButton[2]);
    settle (page);
    // No reply was queued for this click, and none may be needed.
    EXPECT_TRUE (presenter.boxes.empty());
    EXPECT_EQ (sender.sent(), juce::StringArray ({ "Set /CPU/TARPA-AMP/Ch3Test 0" }));
    EXPECT_TRUE (page.toneBox.isEnabled());

    // Mutes and standby move once the device took them; a refusal leaves them.
    sender.clear();
    sender.answer = false;
    click (page.muteButton[0]);
    settle (page);
    EXPECT_EQ (page.muteButton[0].getButtonText(), "Mute");
    sender.answer = true;

    for (auto* b : { &page.muteButton[0], &page.masterMuteButton, &page.powerButton })
    {
        click (*b);
        settle (page);
    }

    // The first mute appears twice: the refused command was recorded too, and the repeated click
    // sends 1 again because the state had not moved.
    EXPECT_EQ (sender.sent(), juce::StringArray ({ "Set /CPU/TARPA-AMP/Ch1Mute 1", "Set /CPU/TARPA-AMP/Ch1Mute 1",
                                                   "Set /CPU/TARPA-AMP/MasterMute 1", "Set /CPU/TARPA-AMP/Standby 1" }));
    // These captions name what the next click will do, unlike the radio and PIN buttons, which
    // name the present state. In standby the power button therefore reads "Power On".
    EXPECT_EQ (page.muteButton[0].getButtonText(), "Unmute");
    EXPECT_EQ (page.masterMuteButton.getButtonText(), "Master Unmute");
    EXPECT_EQ (page.powerButton.getButtonText(), "Power On");
    EXPECT_TRUE (idOf (device).deviceAmpStandby);

    // The detection asks, then runs: the page waits for its end.
    sender.clear();
    presenter.answers.push_back ({ true });
    click (page.autoDetectButton);
    settle (page);
    EXPECT_EQ (sender.sent(), juce::StringArray ({ "Set /CPU/TARPA-AMP/StartTest 1" }));
    EXPECT_EQ (page.autoDetectButton.getButtonText(), "Test In Progress");
    EXPECT_FALSE (page.autoDetectButton.isEnabled());
    // No edit cycle can be started or ended while the detection runs; the mutes remain usable.
    EXPECT_FALSE (page.modifyButton.isVisible() || page.applyButton.isVisible() || page.cancelButton.isVisible());
    EXPECT_FALSE (page.powerButton.isEnabled());
    EXPECT_TRUE (page.muteButton[1].isEnabled());
}

TEST_F (XWallPlateSetupScreensTest, AmplifierVolumeAndPollingKeepOneRequestOutstanding)
{
    auto& device = make ("TARPA-AMP");
    idOf (device).deviceAmpTestVolume = 10;
    auto& page = open (amp, device);
    EXPECT_EQ ((int) page.volumeSlider.getValue(), 10);

    // A device that has not answered yet: new values collapse into the last.
    sender.hold = true;
    // The synchronous notification runs the page's listener inside setValue, so all three values
    // arrive before the first is answered: 11 is on its way, 12 waits and 13 takes its place.
    page.volumeSlider.setValue (11, juce::sendNotificationSync);
    page.volumeSlider.setValue (12, juce::sendNotificationSync);
    page.volumeSlider.setValue (13, juce::sendNotificationSync);
    pump (20);
    // An older value comes in while 13 is still waiting; following it would throw the slider back
    // to 10.
    idOf (device).deviceAmpTestVolume = 10;
    notify (device);
    EXPECT_EQ ((int) page.volumeSlider.getValue(), 13) << "a read does not move the slider under the user";
    // Once 11 is answered the waiting value goes out, and by then that is 13; 12 is never sent.
    sender.hold = false;
    settle (page);
    EXPECT_EQ (sender.sent(), juce::StringArray ({ "Set /CPU/TARPA-AMP/TestVol 11", "Set /CPU/TARPA-AMP/TestVol 13" }));

    // Dragged: the first value goes at once, those within the next 200 ms
    // wait, and the last goes when the slider is let go.
    sender.clear();
    // Longer than the 200 ms spacing, so the earlier values cannot delay the first one of the
    // drag.
    pump (250);
    page.sliderDragStarted (&page.volumeSlider);
    page.volumeSlider.setValue (14, juce::sendNotificationSync);
    page.volumeSlider.setValue (15, juce::sendNotificationSync);
    page.volumeSlider.setValue (16, juce::sendNotificationSync);
    settle (page);
    // 14 went at once; 15 was replaced by 16, which is still waiting because the drag has not
    // ended.
    EXPECT_EQ (sender.sent(), juce::StringArray ({ "Set /CPU/TARPA-AMP/TestVol 14" }));
    // Letting go sends the waiting 16, so the device ends on the value the slider shows.
    page.sliderDragEnded (&page.volumeSlider);
    settle (page);
    EXPECT_EQ (sender.sent(), juce::StringArray ({ "Set /CPU/TARPA-AMP/TestVol 14", "Set /CPU/TARPA-AMP/TestVol 16" }));

    // One read at a time; none during a cycle. Not on the screen, the page
    // stops its timer at the first tick, which still polls.
    EXPECT_TRUE (page.isTimerRunning());
    proxyOf (device).clearReads();
    // Called by hand, so the test does not depend on the timer's period.
    page.timerCallback();
    EXPECT_FALSE (page.isTimerRunning());
    page.timerCallback();
    // Two ticks but one read: the second found the first still unanswered.
    EXPECT_EQ (proxyOf (device).reads(), juce::Array<int> ({ XPROXY_CMD_READ_AMPLIFIER }));
    EXPECT_TRUE (page.XisReadOutstanding());
    // The status change counts as the answer and frees the page to poll again.
    notify (device);
    EXPECT_FALSE (page.XisReadOutstanding());
    click (page.modifyButton);
    page.timerCallback();
    // Still the one read from before: a poll during the cycle is skipped, and cancelling lets the
    // next tick ask again.
    EXPECT_EQ (proxyOf (device).reads().size(), 1);
    click (page.cancelButton);
    page.timerCallback();
    EXPECT_EQ (proxyOf (device).reads().size(), 2);

    page.XactivateScreen (&device);
    // Activating the page starts the timer that the first tick had stopped, and leaving the page
    // stops it.
    EXPECT_TRUE (page.isTimerRunning());
    page.XdeActivateScreen();
    EXPECT_FALSE (page.isTimerRunning());
}

TEST_F (XWallPlateSetupScreensTest, AmplifierStatusDiscsFollowTheStatusWordAndTheOnlineState)
{
    // A fault outranks a warning: 0x80000 alone is yellow, but with 0x20000 added the fault's text
    // and red win. Offline outranks both, so the last case reads "Off" although its word is not
    // zero.
    const struct { bool online; juce::uint32 word; const char* text; juce::Colour colour; } cases[] =
    {
        { true, 0x8000 | 0x40000, "Over Current Fault", juce::Colours::red },
        { true, 0x80000, "Over Temperature Warning", juce::Colours::yellow },
        { true, 0x80000 | 0x20000, "Under Voltage Fault", juce::Colours::red },
        { true, 0x100000, "Amp Shutdown", juce::Colours::red },
        { true, 0x1, "Active", juce::Colours::green },
        { false, 0x8000, "Off", juce::Colours::lightgrey },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (XDeviceSetupTarpaAmpScreen::XgetAmpStatusText (c.online, c.word), c.text) << c.word;
        EXPECT_EQ (XDeviceSetupTarpaAmpScreen::XgetAmpStatusColour (c.online, c.word), c.colour) << c.word;
    }

    // Painted: the discs' centres, and the offline rings.
    auto& device = make ("TARPA-AMP");
    auto& id = idOf (device);
    id.deviceStatusFlag = 0x8000 | 0x40000;
    id.deviceAmpInStatus = 1;
    id.deviceAmpOutStatus[0] = 3;
    id.deviceAmpOutStatus[1] = 1;
    auto& page = open (amp, device);
    // 0x8000 and 0x40000 combined, which shows that the page takes the word from the identity
    // unaltered.
    EXPECT_EQ (page.XgetStatusWord(), 0x48000u);

    // Paints the page afresh at every call, so a pixel read after a change shows the new state.
    auto at = [&page] (int x, int y) { return page.createComponentSnapshot (page.getLocalBounds()).getPixelAt (x, y); };
    // x 173 is a disc's centre and 165, used below, its left edge, so the radius is 8. The y is
    // the group's top at 10 plus the row's offset.
    EXPECT_EQ (at (173, 10 + 55), juce::Colours::red);
    EXPECT_EQ (at (173, 10 + 80), juce::Colours::green) << "microphone port active";
    EXPECT_EQ (at (173, 10 + 105), juce::Colours::green) << "amplifier on";
    EXPECT_EQ (at (202, 295 + 30), juce::Colours::green) << "output 1: one speaker";
    // Output status 1 leaves the middle unfilled, so only the absence of green is checked there.
    EXPECT_NE (at (288 + 8, 295 + 30), juce::Colours::green) << "output 2: a red ring only";

    proxyOf (device).XsetDeviceOnlineStatus (false);
    page.repaint();
    EXPECT_EQ (at (173, 10 + 55), juce::Colours::lightgrey);
    // Offline the disc is grey inside a black ring, so the edge is checked apart from the centre.
    EXPECT_EQ (at (165, 10 + 55), juce::Colours::black) << "ring";
    EXPECT_EQ (at (173, 10 + 105), juce::Colours::lightgrey);
    EXPECT_EQ (at (173, 10 + 80), juce::Colours::green) << "the microphone port keeps its last state";
}

TEST_F (XWallPlateSetupScreensTest, GalleryOfTheWallPlatePagesOnlineFaultedAndOffline)
{
    // One picture of each page and amplifier state, side by side, for a
    // person to look at; the test checks that each paints something of its own.
    auto& plate = make ("ZNB-IO-BT");
    auto& btId = idOf (plate);
    btId.deviceBTEnabled = true;
    btId.deviceBTLED = true;
    btId.deviceBTConnectionMode = 1;
    btId.deviceBTSupportedProfile = 2;
    btId.deviceBTPINEnabled = true;
    btId.deviceBTBroadcastName = "Boardroom Speakerphone";
    btId.deviceBTPinCode = "4071";

    auto& port = make ("ZNB-IO-USB");
    idOf (port).deviceUSBEnabled = true;
    idOf (port).deviceUSBName = "Huddle Room USB";
    idOf (port).deviceUSBID = 2;

    auto& amplifier = make ("TARPA-AMP");
    auto& ampId = idOf (amplifier);
    const char* names[] = { "Lobby", "Bar", "Terrace", "Office" };
    // Mixed values, so that the four channels do not all look alike in the picture.
    const int configs[] = { 3, 2, 0, 3 }, outputs[] = { 3, 2, 0, 1 };

    for (int n = 0; n < 4; ++n)
    {
        ampId.deviceAmpChannelName[n] = names[n];
        ampId.deviceAmpOutConfig[n] = configs[n];
        ampId.deviceAmpOutStatus[n] = outputs[n];
    }

    ampId.deviceAmpInPower = 1;
    ampId.deviceAmpInStatus = 1;
    ampId.deviceAmpTestVolume = 20;
    ampId.deviceAmpChannelMute[1] = true;

    const int width = 560;
    std::vector<juce::Image> pictures;

    // Keeps a picture of the page as it is now. This matters for the amplifier, where one page
    // object is taken in three states. Only the width is set; each page keeps its own height.
    auto take = [&] (juce::Component& page)
    {
        page.setSize (width, page.getHeight());
        pictures.push_back (page.createComponentSnapshot (page.getLocalBounds()));
    };

    take (open (bt, plate));
    take (open (usb, port));
    take (open (amp, amplifier));
    ampId.deviceStatusFlag = 0x8000 | 0x40000;
    notify (amplifier);
    take (*amp);
    proxyOf (amplifier).XsetDeviceOnlineStatus (false);
    // Activates the page again so that its controls take up the offline state before the picture.
    amp->XactivateScreen (&amplifier);
    take (*amp);

    juce::StringArray hashes;
    const auto folder = juce::File::getCurrentWorkingDirectory();
    // In the order of the take calls above and indexed alongside them: a further picture needs a
    // further name here.
    const char* files[] = { "bluetooth", "usb", "amplifier", "amplifier-faulted", "amplifier-offline" };

    for (size_t i = 0; i < pictures.size(); ++i)
    {
        juce::MemoryOutputStream bytes;
        juce::PNGImageFormat().writeImageToStream (pictures[i], bytes);
        // Equal pictures give equal hashes and are stored once: if the faulted and offline states
        // looked the same, four would remain for five pictures and the check below would fail.
        hashes.addIfNotAlreadyThere (juce::MD5 (bytes.getMemoryBlock()).toHexString());
        auto file = folder.getChildFile ("wallplate-setup-" + juce::String (files[i]) + ".png");
        // Replaces the picture of an earlier run, so the folder holds the latest state.
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getDataSize()));
    }

    EXPECT_EQ (hashes.size(), (int) pictures.size()) << "every page and state looks different";
}

TEST_F (XWallPlateSetupScreensTest, EveryWallPlatePageShowsItsLabelsAndButtonsWholeInEnglishAndChinese)
{
    for (const bool online : { true, false })
    {
        auto& bluetooth = make ("ZNB-IO-BT", online);
        auto& usbPlate = make ("ZNB-IO-USB", online);
        auto& amplifier = make ("TARPA-AMP", online);

        for (int language : { 0, 1 })
        {
            XScopedLanguage scoped (language);
            // The language is switched first and the dialog then built anew, so that its pages are
            // created in the language under test.
            XDeviceSetupDialog::XdeleteInstance();
            auto* dialog = XDeviceSetupDialog::XgetInstance();

            for (auto* plate : { &bluetooth, &usbPlate, &amplifier })
            {
                dialog->XsetupDevice (plate);
                dialog->setCurrentTabIndex (3);
                pump (5);
                // Comparing the joined list with an empty string prints every fault found when the
                // check fails, not just their number.
                EXPECT_EQ (XClipCheck::faultsOf (*dialog, "setup " + idOf (*plate).deviceModelName).joinIntoString ("\n"), juce::String())
                    << language << (online ? " online" : " offline");
            }

            // The amplifier's cycle reads in the interface's language, as the
            // other pages' do.
            const auto& amp = *XDeviceSetupDialog::C_tarpaAmpScreen;
            // The expected texts are looked up in the language now in force, so the same three
            // lines serve both rounds.
            EXPECT_EQ (amp.modifyButton.getButtonText(), XTextTables::XlookupLabel (220));
            EXPECT_EQ (amp.applyButton.getButtonText(), XTextTables::XlookupLabel (225));
            EXPECT_EQ (amp.cancelButton.getButtonText(), XTextTables::XlookupLabel (80));

            dialog->doneButton.triggerClick();
            // triggerClick only posts the click; the messages have to run before the next round
            // deletes the dialog.
            pump (5);
        }
    }
}
