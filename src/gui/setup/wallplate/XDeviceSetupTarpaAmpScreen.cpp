/*
 * Lets the user watch, configure and test a multi-channel amplifier. Reads requested by the timer
 * end up in the proxy's identity; the status handler then copies the identity into the page's own
 * state, and the controls and the drawing work from that copy. User actions go the other way, as
 * commands that start from the copied state. The modify flag decides whether a refresh may
 * overwrite the name and loudspeaker fields, so it has to be cleared before a refresh that is
 * meant to restore them. Volume changes pass through a small pending and in-flight scheme, because
 * a slider produces values faster than they should be sent.
 */
#include "XDeviceSetupTarpaAmpScreen.h"

#include <gui/controls/XValueTextFit.h>
#include <gui/text/XTextTables.h>

#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/pelmor/XPelmorZNBIODeviceProxy.h>
#include <proxy/physical/XPelmorZNBIOPhysicalDevice.h>

namespace
{
    // Channels count from 0 in the arrays and from 1 for the user, so index 0 gives "Channel 1 ".
    // The trailing space lets a name follow directly; a caller that wants punctuation there trims
    // it.
    juce::String xTarpaAmpChannelPrefix (int index)   { return "Channel " + juce::String (index + 1) + " "; }

    /** The item of a configuration value: 0, 2 and 3 have one, 1 and the rest none. */
    int xTarpaAmpConfigItem (int value)
    {
        // Item IDs are the value plus one because a ComboBox reserves 0 for "nothing selected".
        // Value 2 gives ID 3, "2 Speakers", and value 3 gives ID 4, "1 Speaker"; value 1 gives 0
        // and leaves the box blank.
        return value == 0 || value == 2 || value == 3 ? value + 1 : 0;
    }
}

//==============================================================================
XDeviceSetupTarpaAmpScreen::XDeviceSetupTarpaAmpScreen()
{
    // The cycle's buttons read as on the other setup screens, in the
    // interface's language.
    modifyButton.setButtonText (XTextTables::XlookupLabel (220));
    applyButton.setButtonText (XTextTables::XlookupLabel (225));
    cancelButton.setButtonText (XTextTables::XlookupLabel (80));
    autoDetectButton.setButtonText ("Auto Detect");

    for (int n = 0; n < C_channels; ++n)
    {
        // The IDs, not the order of the items, carry the meaning: each is the device's
        // configuration value plus one. Renumbering them to match the list order would send wrong
        // configurations, since xapply subtracts one from the chosen ID.
        configBox[n].addItem ("No Speaker", 1);
        configBox[n].addItem ("1 Speaker", 4);
        configBox[n].addItem ("2 Speakers", 3);
        configBox[n].addListener (this);
        nameEditor[n].setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        nameEditor[n].addListener (this);
        muteButton[n].addListener (this);
        testButton[n].addListener (this);
    }

    // Tone IDs follow the same rule, the device's value plus one, so "White Noise" with ID 2 is
    // tone 1.
    toneBox.addItem ("Pink Noise", 1);
    toneBox.addItem ("White Noise", 2);
    toneBox.addItem ("1KHz", 3);
    toneBox.addListener (this);

    volumeSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    volumeSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // Whole steps from 0 to 50, so the later cast of the slider value to int loses nothing. No
    // value is negative, which leaves -1 free to mean "no volume pending".
    volumeSlider.setRange (0.0, 50.0, 1.0);
    volumeSlider.addListener (this);

    for (auto* b : { &powerButton, &applyButton, &modifyButton, &cancelButton, &autoDetectButton, &masterMuteButton })
        b->addListener (this);

    for (juce::Component* c : { (juce::Component*) &powerButton, (juce::Component*) &applyButton, (juce::Component*) &modifyButton,
                                (juce::Component*) &cancelButton, (juce::Component*) &autoDetectButton,
                                (juce::Component*) &masterMuteButton, (juce::Component*) &toneBox, (juce::Component*) &volumeSlider })
        addAndMakeVisible (c);

    for (int n = 0; n < C_channels; ++n)
        for (juce::Component* c : { (juce::Component*) &nameEditor[n], (juce::Component*) &configBox[n],
                                    (juce::Component*) &muteButton[n], (juce::Component*) &testButton[n] })
            addAndMakeVisible (c);

    // Runs last, when the controls have their items and listeners, and sets captions, visibility
    // and enablement from the default state. No button therefore appears without its text before
    // the first activation.
    xupdateAmpModifyState();
}

XDeviceSetupTarpaAmpScreen::~XDeviceSetupTarpaAmpScreen()
{
    // The polling ends before the page lets go of its device, so that no tick works with a page
    // that is half taken down.
    stopTimer();

    for (auto& e : nameEditor)
        e.removeListener (this);

    xbind (nullptr);
}

//==============================================================================
void XDeviceSetupTarpaAmpScreen::XactivateScreen (XProxyPhysicalDevice* newDevice)
{
    XWallPlateSetupScreen::XactivateScreen (newDevice);
    y1 = 10;
    y2 = 150;
    y3 = 295;

    // Without a wall plate the page stops here, with no read requested and no timer started.
    if (xgetWallPlate() == nullptr)
        return;

    // Whatever an earlier activation left behind is cleared before the first read is requested.
    // The order matters: xrequestAmpRead sets the outstanding flag again, and a later reset would
    // let the next tick request a second read at once.
    modifyMode = false;
    readOutstanding = false;
    volumeDragging = false;
    volumeInFlight = false;
    volumePending = -1;
    passwordValid = xisPasswordValid();
    statusWord = 0;

    if (auto* proxy = device->XgetDeviceProxy())
        if (auto* identity = proxy->XgetDeviceID())
        {
            // The status word belongs to the proxy's identity and is read under the device mutex.
            // It was zeroed above, so a device without an identity starts with no fault or warning
            // bits.
            const juce::ScopedLock sl (proxy->XgetDeviceMutex());
            statusWord = identity->deviceStatusFlag;
        }

    if (xisWallPlateOnline())
        xrequestAmpRead();

    // Shows what the identity already holds, without waiting for the read just requested; its
    // values come in later through XdeviceStatusFlagChangedHandler.
    xupdateAmpInfo();
    xupdateAmpModifyState();
    startTimer (1000);
    setBounds (0, 0, getWidth(), C_height);
    // setBounds calls resized only when the size changes, so a page shown again at the same size
    // needs this explicit call to lay out its controls.
    resized();
    repaint();
}

void XDeviceSetupTarpaAmpScreen::XdeActivateScreen()
{
    stopTimer();
    XWallPlateSetupScreen::XdeActivateScreen();
}

void XDeviceSetupTarpaAmpScreen::timerCallback()
{
    if (! isShowing())
        stopTimer();

    // A read that failed on the pool never reports back.
    if (readOutstanding && juce::Time::getMillisecondCounter() - readRequestedAt > (juce::uint32) C_readTimeoutMs)
        readOutstanding = false;

    // A tick requests a read only outside the modify cycle, with none outstanding and the plate
    // online. At one tick a second, a read that takes 2.5 seconds simply causes the ticks in
    // between to pass without a request.
    if (! modifyMode && ! readOutstanding && xisWallPlateOnline())
        xrequestAmpRead();
}

void XDeviceSetupTarpaAmpScreen::xrequestAmpRead()
{
    // The flag and its time are set only if the request was accepted. A refused one leaves the
    // flag alone, so the next tick can try again.
    if (xrequestRead (XPROXY_CMD_READ_AMPLIFIER))
    {
        readOutstanding = true;
        // The age of the read is an unsigned difference, which stays right when the millisecond
        // counter wraps: requested at 4294967000 and checked at 704 gives 1000 ms.
        readRequestedAt = juce::Time::getMillisecondCounter();
    }
}

void XDeviceSetupTarpaAmpScreen::XdeviceOnlineStatusChangedHandler (XPhysicalDevice*, bool)
{
    // A read that was under way when the connection changed may never be answered, so polling must
    // not wait for it until the timeout.
    readOutstanding = false;
    xupdateAmpModifyState();
    repaint();
}

void XDeviceSetupTarpaAmpScreen::XdeviceStatusFlagChangedHandler (XPhysicalDevice* notifier)
{
    // A notification counts as the answer to the outstanding read and opens the way for the next
    // tick to request another.
    readOutstanding = false;
    xupdateAmpInfo();
    xupdateAmpModifyState();

    // The status word comes from the device that sent the notification. If that is not a proxy
    // device the old word stays; if it is one without an identity the word becomes 0.
    if (auto* physical = dynamic_cast<XProxyPhysicalDevice*> (notifier))
    {
        auto* proxy = physical->XgetDeviceProxy();
        auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;

        if (identity != nullptr)
        {
            const juce::ScopedLock sl (proxy->XgetDeviceMutex());
            statusWord = identity->deviceStatusFlag;
        }
        else
        {
            statusWord = 0;
        }
    }

    repaint();
}

//==============================================================================
void XDeviceSetupTarpaAmpScreen::xupdateAmpInfo()
{
    if (xgetWallPlate() == nullptr)
        return;

    auto* proxy = xgetWallPlateProxy();

    // If there is no identity of this type, the copy keeps its last values and the controls below
    // are filled from those.
    if (auto* pelmor = proxy != nullptr ? dynamic_cast<XPelmorDeviceID*> (proxy->XgetDeviceID()) : nullptr)
    {
        // One snapshot: the proxy writes the whole group under this lock.
        const juce::ScopedLock sl (proxy->XgetDeviceMutex());

        for (int n = 0; n < C_channels; ++n)
        {
            state.channelName[n] = pelmor->deviceAmpChannelName[n];
            state.outputStatus[n] = pelmor->deviceAmpOutStatus[n];
            state.outputConfig[n] = pelmor->deviceAmpOutConfig[n];
            state.channelTest[n] = pelmor->deviceAmpChannelTest[n];
            state.channelMute[n] = pelmor->deviceAmpChannelMute[n];
        }

        state.inputStatus = pelmor->deviceAmpInStatus;
        state.testTone = pelmor->deviceAmpTestTone;
        state.testVolume = pelmor->deviceAmpTestVolume;
        state.startTest = pelmor->deviceAmpStartTest;
        state.inputPower = pelmor->deviceAmpInPower;
        state.standby = pelmor->deviceAmpStandby;
        state.masterMute = pelmor->deviceAmpMasterMute;
    }

    // During a modify cycle the fields hold the user's unsaved edits, so only the copy is
    // refreshed, not the fields.
    if (! modifyMode)
    {
        for (int n = 0; n < C_channels; ++n)
        {
            nameEditor[n].setText (state.channelName[n], false);
            // Filling a control must not look like a user's choice: with a notification, the
            // listener callbacks would run for values that just came from the device, and for the
            // tone box that would send them straight back.
            configBox[n].setSelectedId (xTarpaAmpConfigItem (state.outputConfig[n]), juce::dontSendNotification);
        }
    }

    // What the user is changing right now stays as it is.
    if (! toneBox.isPopupActive())
        toneBox.setSelectedId (state.testTone >= 0 && state.testTone < 3 ? state.testTone + 1 : 0, juce::dontSendNotification);

    // The slider follows the device only when no drag, send or pending value is left. Otherwise an
    // older value read from the device would pull the thumb back while a newer one is still on its
    // way.
    if (! volumeDragging && ! volumeInFlight && volumePending < 0)
        volumeSlider.setValue (state.testVolume, juce::dontSendNotification);

    repaint();
}

void XDeviceSetupTarpaAmpScreen::xupdateAmpModifyState()
{
    auto* plate = xgetWallPlate();

    // An offline amplifier leaves its cycle.
    if (plate != nullptr && ! xisWallPlateOnline())
        modifyMode = false;

    const bool m = modifyMode;
    const bool idle = xisIdle();
    const bool pw = plate != nullptr && xisWallPlateOnline() && xisPasswordValid();
    bool allTestsOff = true;

    // A single running channel test is enough to lock the tone choice further down.
    for (int n = 0; n < C_channels; ++n)
        allTestsOff = allTestsOff && state.channelTest[n] == 0;

    // A button whose own switch command is still under way stays disabled whatever the other
    // conditions say. Its next state is computed from the current one, so a second click before
    // the answer would ask for the same state again.
    auto enable = [this] (juce::Button& b, bool on) { b.setEnabled (on && ! switchesInFlight.contains (&b)); };

    powerButton.setButtonText (state.standby ? "Power On" : "Standby");
    enable (powerButton, pw && idle);

    for (int n = 0; n < C_channels; ++n)
    {
        xsetEditorEnabled (nameEditor[n], m && idle);
        configBox[n].setEnabled (m && idle);
        testButton[n].setButtonText (state.channelTest[n] == 0 ? "Test Tone" : "Testing");
        enable (testButton[n], ! m && idle && pw);
        muteButton[n].setButtonText (state.channelMute[n] ? "Unmute" : "Mute");
        // Muting needs only an online plate and a valid password, so it stays available during a
        // modify cycle and while the detection runs.
        enable (muteButton[n], pw);
    }

    modifyButton.setEnabled (! m && idle && pw);
    // Modify gives way to Apply and Cancel during a cycle. While the detection runs, all three are
    // hidden.
    modifyButton.setVisible (! m && idle);
    applyButton.setVisible (m && idle);
    cancelButton.setVisible (m && idle);
    autoDetectButton.setButtonText (idle ? "Auto Detect" : "Test In Progress");
    enable (autoDetectButton, ! m && idle && pw);
    // The tone can be chosen only while no channel is being tested; the volume below has no such
    // limit and can be adjusted while a tone sounds.
    toneBox.setEnabled (! m && idle && pw && allTestsOff);
    volumeSlider.setEnabled (! m && idle && pw);
    masterMuteButton.setButtonText (state.masterMute ? "Master Unmute" : "Master Mute");
    enable (masterMuteButton, pw);
}

void XDeviceSetupTarpaAmpScreen::xcheckAmpName (juce::TextEditor& editor)
{
    // All the name editors share this listener, so the address tells which channel is meant. The
    // channel's stored name goes along with the text to be checked.
    for (int n = 0; n < C_channels; ++n)
        if (&editor == &nameEditor[n])
            xcheckName (editor, xTarpaAmpChannelPrefix (n), state.channelName[n]);
}

//==============================================================================
void XDeviceSetupTarpaAmpScreen::buttonClicked (juce::Button* button)
{
    if (! xisWallPlateOnline())
        return;

    const auto refresh = [this] { xupdateAmpModifyState(); };

    if (button == &powerButton)
    {
        // The wanted state is fixed at the click and captured by value. The page's copy changes
        // only in the callback, so a poll that arrives meanwhile cannot turn the request round.
        const bool next = ! state.standby;
        xsendSwitch (powerButton, XWallPlateCommand::XampStandby (next), [this, next] { state.standby = next; }, refresh);
    }
    else if (button == &autoDetectButton)
    {
        // The connection is checked again after the question, because the plate may have gone
        // offline while the message box was open.
        if (xisIdle() && XMessageBox::XshowOkCancelMessage (XTextTables::XlookupMessage (C_autoDetectQuestionRow))
             && xisWallPlateOnline())
            xsendSwitch (autoDetectButton, XWallPlateCommand::XampStartTest(), [this] { xupdateAmpInfo(); }, refresh);
    }
    else if (button == &modifyButton)
    {
        modifyMode = true;
    }
    else if (button == &applyButton)
    {
        if (xisIdle())
            xapply();
    }
    else if (button == &cancelButton)
    {
        for (int n = 0; n < C_channels; ++n)
            nameEditor[n].setText (state.channelName[n], false);

        if (xisIdle())
        {
            // The flag has to fall first, since xupdateAmpInfo leaves the names and loudspeaker
            // boxes alone for as long as a cycle runs.
            modifyMode = false;
            // The loudspeaker choices go back too, not only the names.
            xupdateAmpInfo();
        }
    }
    else if (button == &masterMuteButton)
    {
        const bool next = ! state.masterMute;
        xsendSwitch (masterMuteButton, XWallPlateCommand::XampMasterMute (next), [this, next] { state.masterMute = next; }, refresh);
    }

    // The per-channel buttons are matched by address. Commands count channels from 1, so the
    // button at index 0 addresses channel 1.
    for (int n = 0; n < C_channels; ++n)
    {
        if (button == &muteButton[n])
        {
            const bool next = ! state.channelMute[n];
            xsendSwitch (muteButton[n], XWallPlateCommand::XampChannelMute (n + 1, next), [this, n, next] { state.channelMute[n] = next; },
                         refresh);
        }
        else if (button == &testButton[n])
        {
            const int next = state.channelTest[n] == 0 ? 1 : 0;

            // Only starting a tone asks the user; stopping one goes out at once. A refusal, or a
            // plate gone offline during the question, leaves the loop without sending, and the
            // controls are still refreshed below.
            if (next == 1 && ! (XMessageBox::XshowOkCancelMessage (xTarpaAmpChannelPrefix (n).trimEnd() + ": "
                                                                   + XTextTables::XlookupMessage (C_testToneQuestionRow))
                                && xisWallPlateOnline()))
                break;

            xsendSwitch (testButton[n], XWallPlateCommand::XampChannelTest (n + 1, next), [this, n, next] { state.channelTest[n] = next; },
                         refresh);
        }
    }

    xupdateAmpModifyState();
    repaint();
}

void XDeviceSetupTarpaAmpScreen::xapply()
{
    for (int n = 0; n < C_channels; ++n)
    {
        const auto text = nameEditor[n].getText();

        // Only names that differ from the page's copy are sent, one command for each changed
        // channel.
        if (text != state.channelName[n])
        {
            state.channelName[n] = text;
            xsend (XWallPlateCommand::XampChannelName (n + 1, text));
        }
    }

    // An output left without a choice keeps what the device has: -1 would
    // reach the device as a configuration of its own.
    int outputs[C_channels];

    for (int n = 0; n < C_channels; ++n)
    {
        const int item = configBox[n].getSelectedId();
        // Turns the item ID back into the device's value: ID 4, "1 Speaker", becomes 3. The
        // fallback matters for a device value of 1, which has no item and shows as a blank box.
        outputs[n] = item > 0 ? item - 1 : state.outputConfig[n];
    }

    // The configuration of all four outputs travels in one command, so it is sent even if just one
    // of them changed.
    xsend (XWallPlateCommand::XampChannelConfig (outputs[0], outputs[1], outputs[2], outputs[3]));
    modifyMode = false;
    xupdateAmpInfo();
}

void XDeviceSetupTarpaAmpScreen::comboBoxChanged (juce::ComboBox* box)
{
    if (! xisWallPlateOnline())
    {
        // The box already shows the new choice, but nothing can be sent, so the page's copy is put
        // back into the controls.
        xupdateAmpInfo();
        return;
    }

    // The loudspeaker boxes report here too, but their choices wait for Apply. ID 0 means no
    // selection and is not a tone to send.
    if (box == &toneBox && toneBox.getSelectedId() > 0)
    {
        state.testTone = toneBox.getSelectedId() - 1;
        xsend (XWallPlateCommand::XampTestTone (state.testTone));
    }
}

void XDeviceSetupTarpaAmpScreen::sliderValueChanged (juce::Slider* slider)
{
    if (! xisWallPlateOnline())
    {
        xupdateAmpInfo();
        return;
    }

    if (slider != &volumeSlider)
        return;

    state.testVolume = (int) volumeSlider.getValue();

    // While dragged, at most five values a second; the last one at the end.
    if (volumeDragging
         && juce::Time::getMillisecondCounter() - volumeSentAt < (juce::uint32) C_volumeIntervalMs)
        volumePending = state.testVolume;
    else
        xsendVolume (state.testVolume);

    repaint();
}

void XDeviceSetupTarpaAmpScreen::sliderDragStarted (juce::Slider* slider)
{
    if (slider == &volumeSlider)
        volumeDragging = true;
}

void XDeviceSetupTarpaAmpScreen::sliderDragEnded (juce::Slider* slider)
{
    if (slider != &volumeSlider)
        return;

    // Cleared before the send, because the completion callback passes on a pending value only when
    // no drag is running.
    volumeDragging = false;

    if (volumePending >= 0 && xisWallPlateOnline())
        xsendVolume (volumePending);
}

void XDeviceSetupTarpaAmpScreen::xsendVolume (int volume)
{
    // One send at a time: values that come meanwhile collapse into the last.
    if (volumeInFlight)
    {
        // A newer value replaces the one waiting. With 10 in flight, moves to 11, 12 and 13 leave
        // just 13 to be sent.
        volumePending = volume;
        return;
    }

    // Cleared before the send, so whatever is pending when the callback runs was set after this
    // value went out.
    volumePending = -1;
    volumeSent = volume;
    volumeSentAt = juce::Time::getMillisecondCounter();
    volumeInFlight = xsend (XWallPlateCommand::XampTestVolume (volume), [this] (bool)
    {
        // The flag must fall before the nested xsendVolume, which would otherwise just store the
        // value again. During a drag the pending value is kept for the next move or for the end of
        // the drag.
        volumeInFlight = false;

        if (volumePending >= 0 && volumePending != volumeSent && ! volumeDragging)
            xsendVolume (volumePending);
        else if (! volumeDragging)
            volumePending = -1;
    });
}

//==============================================================================
void XDeviceSetupTarpaAmpScreen::resized()
{
    powerButton.setBounds (265, y1 + 95, 100, 20);

    for (int n = 0; n < C_channels; ++n)
    {
        nameEditor[n].setBounds (C_channelX[n], y2 + 45, 80, 20);
        configBox[n].setBounds (C_channelX[n], y2 + 75, 80, 20);
        // "No Speaker" is wider than the channel's column: a smaller type.
        XValueTextFit::XfitComboBoxText (configBox[n]);
        muteButton[n].setBounds (C_channelX[n], y3 + 45, 80, 20);
        testButton[n].setBounds (C_channelX[n], y3 + 75, 80, 20);
    }

    // Apply and Cancel stand side by side, and Modify lies across the middle of the pair: both
    // arrangements centre on x = 335. The overlap does no harm because they are not visible at the
    // same time.
    applyButton.setBounds (225, y2 + 100, 100, 20);
    modifyButton.setBounds (285, y2 + 100, 100, 20);
    cancelButton.setBounds (345, y2 + 100, 100, 20);
    autoDetectButton.setBounds (55, y3 + 20, 90, 20);
    masterMuteButton.setBounds (55, y3 + 45, 90, 20);
    toneBox.setBounds (165, y3 + 100, 120, 20);
    volumeSlider.setBounds (385, y3 + 100, 120, 20);
}
