/*
 * Shows and controls an amplifier plate with several output channels. A one second timer asks the
 * device for a read; when the device reports a change, xupdateAmpInfo copies its values under the
 * proxy's lock into state, and the widgets, the button rules and paint work from that copy. Mutes,
 * tests, standby, tone and volume are sent when the user changes them, while channel names and
 * loudspeaker choices are gathered in modify mode and sent by xapply. XactivateScreen has to run
 * first, since it sets the layout offsets, clears the flags of an earlier device and starts the
 * timer.
 */
#include "XDeviceSetupTarpaAmpScreen.h"

#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/XPelmorZNBIODeviceProxy.h>
#include <proxy/XPelmorZNBIOPhysicalDevice.h>

namespace
{
    const int xTarpaAmpColumn[XDeviceSetupTarpaAmpScreen::C_channels] = { 165, 255, 345, 435 };
    // Left edges of the output discs, centred in the 80 pixel columns above to within a pixel: 198
    // + 8 is 206, and the middle of the first column is 165 + 40, or 205. If a column moves, both
    // tables have to change.
    const int xTarpaAmpOutputX[XDeviceSetupTarpaAmpScreen::C_channels] = { 198, 288, 378, 468 };

    /** The faults in the order their texts take precedence. */
    const std::pair<juce::uint32, const char*> xTarpaAmpFaults[] =
    {
        { 0x4000, "Output DC Voltage Fault" }, { 0x8000, "Over Current Fault" }, { 0x10000, "Over Voltage Fault" },
        { 0x20000, "Under Voltage Fault" }, { 0x40000, "Over Temperature Shutdown" }, { 0x100000, "Amp Shutdown" },
    };

    // Takes the zero-based index, so 0 gives "Channel 1 ". The trailing space belongs to the
    // prefix handed to xcheckName; the test question in buttonClicked trims it off.
    juce::String xTarpaAmpChannelPrefix (int index)   { return "Channel " + juce::String (index + 1) + " "; }

    /** The item of a configuration value: 0, 2 and 3 have one, 1 and the rest none. */
    int xTarpaAmpConfigItem (int value)
    {
        // A combo box keeps id 0 for no selection, so the ids are the value plus one: 2 gives item
        // 3, "2 Speakers", and 3 gives item 4, "1 Speaker". A value of 1 gives 0 and leaves the
        // box empty. xapply takes the one off again.
        return value == 0 || value == 2 || value == 3 ? value + 1 : 0;
    }
}

//==============================================================================
XDeviceSetupTarpaAmpScreen::XDeviceSetupTarpaAmpScreen()
{
    modifyButton.setButtonText ("Modify");
    applyButton.setButtonText ("Apply");
    cancelButton.setButtonText ("Cancel");
    autoDetectButton.setButtonText ("Auto Detect");

    for (int n = 0; n < C_channels; ++n)
    {
        // The ids follow the device's values and not the order in the list: "1 Speaker" is listed
        // second but has id 4, for value 3. Renumbering them would make xapply send a wrong
        // configuration.
        configBox[n].addItem ("No Speaker", 1);
        configBox[n].addItem ("1 Speaker", 4);
        configBox[n].addItem ("2 Speakers", 3);
        configBox[n].addListener (this);
        nameEditor[n].setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        nameEditor[n].addListener (this);
        muteButton[n].addListener (this);
        testButton[n].addListener (this);
    }

    // Ids are the tone value plus one, so "1KHz" with id 3 stands for tone 2; comboBoxChanged and
    // xupdateAmpInfo both rely on this.
    toneBox.addItem ("Pink Noise", 1);
    toneBox.addItem ("White Noise", 2);
    toneBox.addItem ("1KHz", 3);
    toneBox.addListener (this);

    volumeSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    volumeSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The step of 1 keeps the slider on whole numbers, so the cast to int in sliderValueChanged
    // drops nothing.
    volumeSlider.setRange (0.0, 50.0, 1.0);
    volumeSlider.addListener (this);

    for (auto* b : { &powerButton, &applyButton, &modifyButton, &cancelButton, &autoDetectButton, &masterMuteButton })
        b->addListener (this);

    // The casts give the braced list a single element type, which the loop could not deduce from
    // pointers to different widget classes.
    for (juce::Component* c : { (juce::Component*) &powerButton, (juce::Component*) &applyButton, (juce::Component*) &modifyButton,
                                (juce::Component*) &cancelButton, (juce::Component*) &autoDetectButton,
                                (juce::Component*) &masterMuteButton, (juce::Component*) &toneBox, (juce::Component*) &volumeSlider })
        addAndMakeVisible (c);

    for (int n = 0; n < C_channels; ++n)
        for (juce::Component* c : { (juce::Component*) &nameEditor[n], (juce::Component*) &configBox[n],
                                    (juce::Component*) &muteButton[n], (juce::Component*) &testButton[n] })
            addAndMakeVisible (c);

    xupdateAmpModifyState();
}

XDeviceSetupTarpaAmpScreen::~XDeviceSetupTarpaAmpScreen()
{
    stopTimer();

    for (auto& e : nameEditor)
        e.removeListener (this);

    xbind (nullptr);
}

//==============================================================================
void XDeviceSetupTarpaAmpScreen::XactivateScreen (XProxyPhysicalDevice* newDevice)
{
    XWallPlateSetupScreen::XactivateScreen (newDevice);
    // Set before the early return, because paint and resized measure from these offsets even
    // without a plate. They stack the group boxes with gaps of 10: the first spans 10 to 140, the
    // second 150 to 285 and the third 295 to 430.
    y1 = 10;
    y2 = 150;
    y3 = 295;

    if (xgetWallPlate() == nullptr)
        return;

    modifyMode = false;
    readOutstanding = false;
    volumeDragging = false;
    volumeInFlight = false;
    // -1 means that no volume is waiting; 0 could not serve, being a volume the slider can reach.
    volumePending = -1;
    passwordValid = xisPasswordValid();
    // Zero has no fault or warning bit set, and it stays if the proxy or its identity is missing.
    statusWord = 0;

    if (auto* proxy = device->XgetDeviceProxy())
        if (auto* identity = proxy->XgetDeviceID())
        {
            const juce::ScopedLock sl (proxy->deviceMutex);
            statusWord = identity->deviceStatusFlag;
        }

    // The first read goes out now, so the page need not wait a second for the timer.
    if (xisWallPlateOnline())
        xrequestAmpRead();

    // state has to be filled first, because the button texts and rules in the next call read it.
    xupdateAmpInfo();
    xupdateAmpModifyState();
    startTimer (1000);
    setBounds (0, 0, getWidth(), 530);
    // JUCE calls resized from setBounds only when the size changes, so a page opened again at the
    // same size is laid out by this call.
    resized();
    repaint();
}

void XDeviceSetupTarpaAmpScreen::XdeActivateScreen()
{
    // The page stops polling once it has been left; XactivateScreen starts the timer again.
    stopTimer();
    XWallPlateSetupScreen::XdeActivateScreen();
}

// Polls the device with one read under way at a time, and sends none in modify mode. The time
// check subtracts unsigned counters, so it holds when the millisecond counter wraps: a read sent
// at 0xFFFFFFF0 and looked at at 0x10 is 32 ms old. Once the timeout has passed, the same tick can
// send a new read.
void XDeviceSetupTarpaAmpScreen::timerCallback()
{
    if (! isShowing())
        stopTimer();

    // A read that failed on the pool never reports back.
    if (readOutstanding && juce::Time::getMillisecondCounter() - readRequestedAt > (juce::uint32) C_readTimeoutMs)
        readOutstanding = false;

    if (! modifyMode && ! readOutstanding && xisWallPlateOnline())
        xrequestAmpRead();
}

void XDeviceSetupTarpaAmpScreen::xrequestAmpRead()
{
    // The flag is set only when xrequestRead returns true; otherwise the next tick simply tries
    // again.
    if (xrequestRead (XPROXY_CMD_READ_AMPLIFIER))
    {
        readOutstanding = true;
        readRequestedAt = juce::Time::getMillisecondCounter();
    }
}

void XDeviceSetupTarpaAmpScreen::XdeviceOnlineStatusChangedHandler (XPhysicalDevice*, bool)
{
    // A read under way is no longer waited for, so the next tick may ask at once. Going offline
    // also ends modify mode, inside xupdateAmpModifyState.
    readOutstanding = false;
    xupdateAmpModifyState();
    repaint();
}

void XDeviceSetupTarpaAmpScreen::XdeviceStatusFlagChangedHandler (XPhysicalDevice* notifier)
{
    // A status change counts as the answer to the outstanding read, which frees the timer to send
    // another. The values are copied before the buttons are worked out from them.
    readOutstanding = false;
    xupdateAmpInfo();
    xupdateAmpModifyState();

    // A notifier of another type leaves statusWord as it was, while one without a proxy or
    // identity resets it to 0, so that no old fault stays on show.
    if (auto* physical = dynamic_cast<XProxyPhysicalDevice*> (notifier))
    {
        auto* proxy = physical->XgetDeviceProxy();
        auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;

        if (identity != nullptr)
        {
            const juce::ScopedLock sl (proxy->deviceMutex);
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
    // Works in two steps, from the device to state and from state to the widgets. The second step
    // runs even when the identity is not an XPelmorDeviceID, and then shows the values last held.
    if (xgetWallPlate() == nullptr)
        return;

    auto* proxy = xgetWallPlateProxy();

    if (auto* pelmor = proxy != nullptr ? dynamic_cast<XPelmorDeviceID*> (proxy->XgetDeviceID()) : nullptr)
    {
        // One snapshot: the proxy writes the whole group under this lock.
        const juce::ScopedLock sl (proxy->deviceMutex);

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

    if (! modifyMode)
    {
        for (int n = 0; n < C_channels; ++n)
        {
            // Both setters run silently: false and dontSendNotification keep a refresh from coming
            // back through the listeners as if the user had made the edit. For the tone box below,
            // that would send a command to the device.
            nameEditor[n].setText (state.channelName[n], false);
            configBox[n].setSelectedId (xTarpaAmpConfigItem (state.outputConfig[n]), juce::dontSendNotification);
        }
    }

    // What the user is changing right now stays as it is.
    if (! toneBox.isPopupActive())
        toneBox.setSelectedId (state.testTone >= 0 && state.testTone < 3 ? state.testTone + 1 : 0, juce::dontSendNotification);

    // A reading older than the user's last move would pull the thumb back. With 30 in flight and
    // 20 still reported, the slider stays at 30 until nothing is dragged, under way or waiting.
    if (! volumeDragging && ! volumeInFlight && volumePending < 0)
        volumeSlider.setValue (state.testVolume, juce::dontSendNotification);

    repaint();
}

void XDeviceSetupTarpaAmpScreen::xupdateAmpModifyState()
{
    // Works out from modifyMode, the device and state which controls can be used, so it has to be
    // called after one of them changes. The offline check comes first, because m is read from
    // modifyMode after it.
    auto* plate = xgetWallPlate();

    // An offline amplifier leaves its cycle.
    if (plate != nullptr && ! xisWallPlateOnline())
        modifyMode = false;

    const bool m = modifyMode;
    const bool idle = xisIdle();
    const bool pw = plate != nullptr && xisWallPlateOnline() && xisPasswordValid();
    bool allTestsOff = true;

    // One running channel test is enough to lock the tone box, so the tone cannot be switched
    // while it sounds.
    for (int n = 0; n < C_channels; ++n)
        allTestsOff = allTestsOff && state.channelTest[n] == 0;

    // A button listed in switchesInFlight stays disabled whatever its own rule says, which keeps a
    // second click from sending the opposite switch before the first is settled.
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
        // Muting asks for pw alone, so a channel can still be silenced in modify mode or while a
        // detection runs; the master mute below follows the same rule.
        enable (muteButton[n], pw);
    }

    modifyButton.setEnabled (! m && idle && pw);
    // Modify overlaps Apply and Cancel on the page, so their conditions must exclude each other.
    // While the amplifier is not idle, none of the three is shown.
    modifyButton.setVisible (! m && idle);
    applyButton.setVisible (m && idle);
    cancelButton.setVisible (m && idle);
    autoDetectButton.setButtonText (idle ? "Auto Detect" : "Test In Progress");
    enable (autoDetectButton, ! m && idle && pw);
    toneBox.setEnabled (! m && idle && pw && allTestsOff);
    volumeSlider.setEnabled (! m && idle && pw);
    masterMuteButton.setButtonText (state.masterMute ? "Master Unmute" : "Master Mute");
    enable (masterMuteButton, pw);
}

void XDeviceSetupTarpaAmpScreen::xcheckAmpName (juce::TextEditor& editor)
{
    // The editor is recognised by its address, and one that is not a channel name does nothing
    // here.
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
        // next is fixed at the click and captured by value, so the lambda stores the value that
        // was sent even if a read has changed state meanwhile. The mute and test buttons below
        // work the same way.
        const bool next = ! state.standby;
        xsendSwitch (powerButton, XWallPlateCommand::XampStandby (next), [this, next] { state.standby = next; }, refresh);
    }
    else if (button == &autoDetectButton)
    {
        // The online test is repeated after the question, because the device can drop out while
        // the box is open. Testing for idle first means that no question appears while the
        // amplifier is busy.
        if (xisIdle() && XMessageBox::XshowOkCancelMessage ("Start the automatic loudspeaker detection? Test signals will sound "
                                                            "on every output of the amplifier.")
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
            // Has to be cleared before the refresh, since xupdateAmpInfo leaves names and choices
            // alone in modify mode.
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

    for (int n = 0; n < C_channels; ++n)
    {
        if (button == &muteButton[n])
        {
            // The commands count channels from 1, hence n + 1, while state and the widgets count
            // from 0.
            const bool next = ! state.channelMute[n];
            xsendSwitch (muteButton[n], XWallPlateCommand::XampChannelMute (n + 1, next), [this, n, next] { state.channelMute[n] = next; },
                         refresh);
        }
        else if (button == &testButton[n])
        {
            const int next = state.channelTest[n] == 0 ? 1 : 0;

            // Starting a test asks first, as it makes sound; stopping one goes straight through. A
            // refusal leaves the loop but still reaches the refresh at the end.
            if (next == 1 && ! (XMessageBox::XshowOkCancelMessage ("Play the test tone on " + xTarpaAmpChannelPrefix (n).trimEnd()
                                                                   + "? Its loudspeakers will sound.")
                                && xisWallPlateOnline()))
                break;

            xsendSwitch (testButton[n], XWallPlateCommand::XampChannelTest (n + 1, next), [this, n, next] { state.channelTest[n] = next; },
                         refresh);
        }
    }

    // Modify, Apply and Cancel change modifyMode without updating the buttons themselves, so they
    // depend on this call.
    xupdateAmpModifyState();
    repaint();
}

void XDeviceSetupTarpaAmpScreen::xapply()
{
    for (int n = 0; n < C_channels; ++n)
    {
        const auto text = nameEditor[n].getText();

        // A name equal to the one in state costs no command, so Apply without edits sends the
        // configuration alone.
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
        // Turns the item back into the device's value: item 4 gives 3 and item 1 gives 0. A
        // configuration of 1 leaves its box empty, so the item is 0 and the 1 is sent back
        // unchanged.
        outputs[n] = item > 0 ? item - 1 : state.outputConfig[n];
    }

    // One command carries the configuration of all the outputs, so an unchanged output needs a
    // value too.
    xsend (XWallPlateCommand::XampChannelConfig (outputs[0], outputs[1], outputs[2], outputs[3]));
    modifyMode = false;
    xupdateAmpInfo();
}

void XDeviceSetupTarpaAmpScreen::comboBoxChanged (juce::ComboBox* box)
{
    // Offline the choice cannot be sent, so the refresh puts the tone box back to the value in
    // state.
    if (! xisWallPlateOnline())
    {
        xupdateAmpInfo();
        return;
    }

    // The tone goes out at once; choices in the loudspeaker boxes do nothing here and wait for
    // xapply.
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

    // A change outside a drag goes to xsendVolume at once. During a drag, a value that comes too
    // soon after the last send is parked in volumePending, where a newer one replaces it.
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

    // Cleared before the send, because the callback in xsendVolume passes a waiting value on only
    // when no drag is going on. If a send is still under way, the value is parked again and that
    // callback sends it.
    volumeDragging = false;

    if (volumePending >= 0 && xisWallPlateOnline())
        xsendVolume (volumePending);
}

void XDeviceSetupTarpaAmpScreen::xsendVolume (int volume)
{
    // One send at a time: values that come meanwhile collapse into the last.
    if (volumeInFlight)
    {
        // Say 10 is under way when 20 and then 30 arrive: 30 overwrites 20, and once 10 is done
        // and the drag is over, 30 is sent.
        volumePending = volume;
        return;
    }

    // volumePending and volumeSent are settled before the send, since the callback compares them.
    // volumeInFlight takes what xsend returns, so a false result does not block the next value.
    volumePending = -1;
    volumeSent = volume;
    volumeSentAt = juce::Time::getMillisecondCounter();
    volumeInFlight = xsend (XWallPlateCommand::XampTestVolume (volume), [this] (bool)
    {
        // The result is ignored, so a failed send frees the slot as well. A waiting value equal to
        // the one sent is dropped; during a drag it is kept for the next change or for
        // sliderDragEnded.
        volumeInFlight = false;

        if (volumePending >= 0 && volumePending != volumeSent && ! volumeDragging)
            xsendVolume (volumePending);
        else if (! volumeDragging)
            volumePending = -1;
    });
}

//==============================================================================
juce::String XDeviceSetupTarpaAmpScreen::XgetAmpStatusText (bool online, juce::uint32 word)
{
    if (! online)
        return "Off";

    // The first match wins: a word of 0x108000 has both the over current and the shutdown bit and
    // reads "Over Current Fault".
    for (const auto& [mask, text] : xTarpaAmpFaults)
        if ((word & mask) != 0)
            return text;

    // Reached only when no bit from the table is set, so a warning never hides a fault.
    return (word & C_warningBit) != 0 ? "Over Temperature Warning" : "Active";
}

juce::Colour XDeviceSetupTarpaAmpScreen::XgetAmpStatusColour (bool online, juce::uint32 word)
{
    if (! online)
        return juce::Colours::lightgrey;

    // C_faultMask has to cover the same bits as xTarpaAmpFaults, or the disc and the text beside
    // it would disagree.
    if ((word & C_faultMask) != 0)
        return juce::Colours::red;

    return (word & C_warningBit) != 0 ? juce::Colours::yellow : juce::Colours::green;
}

void XDeviceSetupTarpaAmpScreen::xdrawDisc (juce::Graphics& g, int x, int y, juce::Colour colour, bool ring) const
{
    g.setColour (colour);
    g.fillEllipse ((float) x, (float) y, 16.0f, 16.0f);

    // The callers ask for the ring together with light grey, to mark something that is off.
    if (ring)
    {
        g.setColour (juce::Colours::black);
        g.drawEllipse ((float) x, (float) y, 16.0f, 16.0f, 2.0f);
    }
}

void XDeviceSetupTarpaAmpScreen::paint (juce::Graphics& g)
{
    // Paints the values last copied into state and statusWord and does not read the device's
    // identity itself, so a change shows only after a copy and a repaint.
    const float w = (float) getWidth();
    const bool online = xisWallPlateOnline();

    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    g.drawRoundedRectangle (50.0f, (float) y1, w - 100.0f, 130.0f, 5.0f, 1.0f);
    g.drawRoundedRectangle (50.0f, (float) y2, w - 100.0f, 135.0f, 5.0f, 1.0f);
    g.drawRoundedRectangle (50.0f, (float) y3, w - 100.0f, 135.0f, 5.0f, 1.0f);

    g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    g.drawText ("Status", 55, y1 + 2, 400, 15, juce::Justification::centredLeft, true);
    g.drawText ("Configuration", 55, y2 + 2, 400, 15, juce::Justification::centredLeft, true);
    g.drawText ("Loudspeakers", 55, y3 + 2, 400, 15, juce::Justification::centredLeft, true);

    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    const auto right = juce::Justification::centredRight;
    g.drawText ("Amp Status :", 55, y1 + 45, 90, 20, right, true);
    g.drawText ("Input Power :", 55, y1 + 20, 90, 20, right, true);
    g.drawText ("Mic Port PoE :", 55, y1 + 70, 90, 20, right, true);
    g.drawText ("Amp Power :", 55, y1 + 95, 90, 20, right, true);

    // The headings use the same column table as the controls in resized, which keeps them aligned.
    for (int n = 0; n < C_channels; ++n)
        g.drawText ("Channel " + juce::String (n + 1), xTarpaAmpColumn[n], y2 + 20, 80, 20, juce::Justification::centred, true);

    g.drawText ("Name :", 55, y2 + 45, 90, 20, right, true);
    g.drawText ("Spkr/Ch :", 55, y2 + 75, 90, 20, right, true);
    g.drawText ("Test Tone :", 55, y3 + 100, 90, 20, right, true);
    g.drawText ("Volume :", 275, y3 + 100, 90, 20, right, true);

    auto text = [&g] (const juce::String& s, int y)
    {
        g.setColour (juce::Colours::black);
        g.drawText (s, 195, y, 150, 20, juce::Justification::centredLeft, true);
    };

    if (online)
    {
        static const char* const powers[] = { "PoE", "PoE+", "PoE++" };
        g.setColour (juce::Colours::black);
        // The range test guards the index into the three texts; another value leaves the field
        // blank.
        g.drawText (state.inputPower >= 0 && state.inputPower < 3 ? powers[state.inputPower] : "",
                    165, y1 + 20, 150, 20, juce::Justification::centredLeft, true);
    }

    // Discs are 16 high in rows of 20, hence 2 pixels more than the text's y1 + 45. Old fault bits
    // do not show offline, since both helpers test online first.
    xdrawDisc (g, 165, y1 + 47, XgetAmpStatusColour (online, statusWord), ! online);
    text (XgetAmpStatusText (online, statusWord), y1 + 45);

    // The microphone port shows its last state whether online or not.
    if (state.inputStatus == 1 || state.inputStatus == 0)
    {
        xdrawDisc (g, 165, y1 + 72, state.inputStatus == 1 ? juce::Colours::green : juce::Colours::lightgrey, state.inputStatus == 0);
        text (state.inputStatus == 1 ? "Active" : "Power off", y1 + 70);
    }

    if (online)
        xdrawDisc (g, 165, y1 + 97, state.standby ? juce::Colours::red : juce::Colours::green, false);
    else
        xdrawDisc (g, 165, y1 + 97, juce::Colours::lightgrey, true);

    text (online ? (state.standby ? "Standby" : "On") : "Off", y1 + 95);

    for (int n = 0; n < C_channels; ++n)
    {
        const auto box = juce::Rectangle<float> ((float) xTarpaAmpOutputX[n], (float) (y3 + 22), 16.0f, 16.0f);

        // The drawn digit follows the coding of the configuration, where 2 is two loudspeakers and
        // 3 is one, so status 3 prints "1". 0 and 1 are bare rings in black and red, and other
        // values draw nothing.
        switch (state.outputStatus[n])
        {
            case 0:
            case 1:
                g.setColour (state.outputStatus[n] == 0 ? juce::Colours::black : juce::Colours::red);
                g.drawEllipse (box, 2.0f);
                break;

            case 2:
            case 3:
                g.setColour (juce::Colours::green);
                g.fillEllipse (box);
                g.setColour (juce::Colours::black);
                g.drawText (state.outputStatus[n] == 2 ? "2" : "1", box, juce::Justification::centred, false);
                break;

            default:
                break;
        }
    }
}

void XDeviceSetupTarpaAmpScreen::resized()
{
    powerButton.setBounds (265, y1 + 95, 100, 20);

    for (int n = 0; n < C_channels; ++n)
    {
        nameEditor[n].setBounds (xTarpaAmpColumn[n], y2 + 45, 80, 20);
        configBox[n].setBounds (xTarpaAmpColumn[n], y2 + 75, 80, 20);
        muteButton[n].setBounds (xTarpaAmpColumn[n], y3 + 45, 80, 20);
        testButton[n].setBounds (xTarpaAmpColumn[n], y3 + 75, 80, 20);
    }

    // Apply and Cancel together span 225 to 445 and Modify spans 285 to 385, so both arrangements
    // are centred on 335.
    applyButton.setBounds (225, y2 + 100, 100, 20);
    modifyButton.setBounds (285, y2 + 100, 100, 20);
    cancelButton.setBounds (345, y2 + 100, 100, 20);
    autoDetectButton.setBounds (55, y3 + 20, 90, 20);
    masterMuteButton.setBounds (55, y3 + 45, 90, 20);
    toneBox.setBounds (165, y3 + 100, 120, 20);
    volumeSlider.setBounds (385, y3 + 100, 120, 20);
}
