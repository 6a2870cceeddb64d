#pragma once

#include "XWallPlateSetupScreen.h"

#include <base/identities/XPelmorDeviceID.h>

//==============================================================================
/**
    The "Amp Config" page of a "TARPA-AMP" amplifier, in three sections:
    "Status" (input power, faults, microphone port power, amplifier power and
    the standby button), "Configuration" (channel names and loudspeakers per
    output, in a modify cycle) and "Loudspeakers" (automatic detection,
    output indicators, mutes, test tones and their volume).

    While it shows, the page reads the amplifier once a second, one read at a
    time, and not during a modify cycle. It draws from its own copy of the
    amplifier's state, taken from the proxy's identity in one piece.

    Commands go out on a worker; a switch takes its new state when the device
    has taken it. Test tones and the detection ask first; the volume slider
    sends at most five values a second while dragged, and the last one when
    let go. Apply sends the device's own configuration for an output left
    without a choice.

    Message thread only.
*/
class XDeviceSetupTarpaAmpScreen : public XWallPlateSetupScreen,
                                   public juce::TextEditor::Listener,
                                   public juce::ComboBox::Listener,
                                   public juce::Slider::Listener,
                                   public juce::Timer
{
public:
    static constexpr int C_channels = XPelmorDeviceID::C_numberOfAmpChannels;

    /** The left edge of each channel's column of controls. */
    static constexpr int C_channelX[C_channels] = { 165, 255, 345, 435 };

    /** The amplifier's state as the page shows it. */
    struct XAmpState
    {
        juce::String channelName[C_channels];
        int inputStatus = 0;
        int outputStatus[C_channels] = {};
        int outputConfig[C_channels] = {};
        int channelTest[C_channels] = {};
        int testTone = 0;
        int testVolume = 0;
        int startTest = 0;
        int inputPower = 0;
        bool standby = false;
        bool masterMute = false;
        bool channelMute[C_channels] = {};
    };

    /** The status-word bits of the amplifier status indicator. */
    static constexpr juce::uint32 C_faultMask = 0x17C000;
    static constexpr juce::uint32 C_warningBit = 0x80000;

    /** A pool read not answered in this time no longer holds up the polling. */
    static constexpr int C_readTimeoutMs = 60000;

    /** The least time between two volume sends while the slider is dragged. */
    static constexpr int C_volumeIntervalMs = 200;

    XDeviceSetupTarpaAmpScreen();
    ~XDeviceSetupTarpaAmpScreen() override;

    void XactivateScreen (XProxyPhysicalDevice* device) override;

    /** The page's height, whatever the plate reports. */
    static constexpr int C_height = 530;
    int XgetNeededHeight (XProxyPhysicalDevice*) const override   { return C_height; }

    /** Stops the polling, then unbinds. */
    void XdeActivateScreen() override;

    /** Going offline ends a cycle and disables what needs the device. */
    void XdeviceOnlineStatusChangedHandler (XPhysicalDevice*, bool) override;

    /** The device's values (each amplifier read ends with it) and its status word. */
    void XdeviceStatusFlagChangedHandler (XPhysicalDevice* device) override;

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor& e) override   { xcheckAmpName (e); }
    void textEditorEscapeKeyPressed (juce::TextEditor& e) override   { xcheckAmpName (e); }
    void textEditorFocusLost (juce::TextEditor& e) override          { xcheckAmpName (e); }
    void comboBoxChanged (juce::ComboBox* box) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;

    /** The poll (1000 ms). */
    void timerCallback() override;

    const XAmpState& XgetState() const noexcept   { return state; }
    juce::uint32 XgetStatusWord() const noexcept  { return statusWord; }
    bool XisModifying() const noexcept            { return modifyMode; }
    bool XisReadOutstanding() const noexcept      { return readOutstanding; }
    int XgetSectionTop (int section) const        { return section == 0 ? y1 : (section == 1 ? y2 : y3); }

    /** The amplifier status text and disc colour the page shows for a status
        word, online or not. */
    static juce::String XgetAmpStatusText (bool online, juce::uint32 statusWord);
    static juce::Colour XgetAmpStatusColour (bool online, juce::uint32 statusWord);

    juce::TextButton powerButton, applyButton, modifyButton, cancelButton, autoDetectButton, masterMuteButton;
    juce::TextEditor nameEditor[C_channels];
    juce::ComboBox configBox[C_channels], toneBox;
    juce::TextButton muteButton[C_channels], testButton[C_channels];
    juce::Slider volumeSlider;

private:
    /** The message rows of the questions asked before test signals sound. */
    static constexpr int C_autoDetectQuestionRow = 568;
    static constexpr int C_testToneQuestionRow = 569;

    void xupdateAmpInfo();
    void xupdateAmpModifyState();
    void xcheckAmpName (juce::TextEditor& editor);
    void xrequestAmpRead();
    void xapply();
    void xsendVolume (int volume);
    bool xisIdle() const noexcept   { return state.startTest == 0; }
    void xdrawDisc (juce::Graphics& g, int x, int y, juce::Colour colour, bool ring) const;

    XAmpState state;
    juce::uint32 statusWord = 0;
    bool modifyMode = false;
    int y1 = 10, y2 = 150, y3 = 295;

    bool readOutstanding = false;
    juce::uint32 readRequestedAt = 0;

    bool volumeDragging = false;
    bool volumeInFlight = false;
    int volumePending = -1;
    int volumeSent = -1;
    juce::uint32 volumeSentAt = 0;

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupTarpaAmpScreen)
};
