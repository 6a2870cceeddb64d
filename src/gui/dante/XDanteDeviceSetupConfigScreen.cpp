/*
 * Shows a Dante device's sample rate, encoding, clock and latency settings and sends a changed
 * choice to the device. XactivateScreen binds the device, fills the two boxes, stacks the three
 * groups from top to bottom and stores their positions, which resized and paint then read.
 * Listeners on the clock and latency buttons are taken off while device values are written into
 * them, so that only the user's own clicks become commands. XdanteDeviceDetailUpdatedHandler
 * repeats that refresh when the device's details change, and paint asks for the clock status
 * afresh each time.
 */
#include "XDanteDeviceSetupConfigScreen.h"

#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>

namespace
{
    constexpr int xConfigScreenNoRateRow = 106;         // "Does not support Sampling Rate Configuration"
    constexpr int xConfigScreenNoEncodingRow = 107;     // "Does not support Encoding Configuration"
    // JUCE groups radio buttons by this id among the children of one parent, and 0 means no group.
    // Another radio group on this screen would need a different number.
    constexpr int xConfigScreenLatencyGroup = 1234;
    constexpr int xConfigScreenMasterPortState = 6;     // "MASTER"
    constexpr int xConfigScreenServoSync = 3;           // "SYNC"
}

XDanteDeviceSetupConfigScreen::XDanteDeviceSetupConfigScreen()
{
    preferredMasterBox.setButtonText (XTextTables::XlookupLabel (361));

    for (int n = 0; n < C_numLatencies; ++n)
    {
        // Label 366 + n has to describe C_latencies[n]. The text is not derived from the value, so
        // a change to the latency table needs the matching label changed too.
        latencyButtons[(size_t) n].setButtonText (XTextTables::XlookupLabel (366 + n));
        latencyButtons[(size_t) n].setRadioGroupId (xConfigScreenLatencyGroup);
    }

    // These two listeners stay on permanently. xfillBox changes the boxes without notification, so
    // filling them does not reach comboBoxChanged.
    rateBox.addListener (this);
    encodingBox.addListener (this);
}

//==============================================================================
int XDanteDeviceSetupConfigScreen::XgetLatencyButtonFor (juce::uint64 latency) noexcept
{
    // Picks the first button whose value is not below the latency, which relies on C_latencies
    // being in ascending order. A value between two entries selects the larger one, 0 selects
    // button 0, and anything above the last but one entry falls to the last button.
    for (int n = 0; n < C_numLatencies - 1; ++n)
        if (latency <= C_latencies[n])
            return n;

    return C_numLatencies - 1;
}

bool XDanteDeviceSetupConfigScreen::XisLatencyButtonEnabled (int n, juce::uint64 minimum) noexcept
{
    if (! juce::isPositiveAndBelow (n, C_numLatencies))
        return false;

    // A minimum of 0 is replaced by 200, so entries below 200 stay disabled even then. With a
    // minimum of 1000, an entry of exactly 1000 is still enabled.
    return (minimum == 0 ? 200 : minimum) <= C_latencies[n];
}

juce::String XDanteDeviceSetupConfigScreen::XformatEncoding (juce::uint64 encoding)
{
    // 4864 is the one value with a name of its own; others are written as a number, so 24 becomes
    // PCM24.
    return encoding == 4864 ? juce::String ("RAW 32") : "PCM" + juce::String ((juce::int64) encoding);
}

//==============================================================================
void XDanteDeviceSetupConfigScreen::xfillBox (juce::ComboBox& box, juce::Array<juce::uint64>& list,
                                              const juce::Array<juce::uint64>& offered, juce::uint64 current,
                                              int unsupportedRow, bool encoding)
{
    auto text = [encoding] (juce::uint64 v) { return encoding ? XformatEncoding (v) : juce::String ((juce::int64) v); };

    // The copy is kept because comboBoxChanged turns an item id back into a value through it; list
    // and box must always be filled together.
    list = offered;
    box.clear (juce::dontSendNotification);

    if (list.isEmpty())
    {
        // With nothing offered, the single row shows the current value, or the unsupported message
        // if that is 0. Choosing it sends nothing, because comboBoxChanged rejects ids beyond the
        // empty list.
        box.addItem (current != 0 ? text (current) : XTextTables::XlookupMessage (unsupportedRow), C_currentValueItemId);
        box.setSelectedId (C_currentValueItemId, juce::dontSendNotification);
        return;
    }

    int selected = 0;

    for (int i = 0; i < list.size(); ++i)
    {
        // Ids start at 1 because JUCE uses 0 for no selection. With 44100, 48000 and 96000 offered
        // and 48000 current, the ids are 1 to 3 and id 2 is selected. A current value that is not
        // offered leaves the box without a selection.
        box.addItem (text (list.getUnchecked (i)), i + 1);

        if (list.getUnchecked (i) == current)
            selected = i + 1;
    }

    if (selected > 0)
        box.setSelectedId (selected, juce::dontSendNotification);
}

void XDanteDeviceSetupConfigScreen::xsetLatencyListening (bool listening)
{
    for (auto& button : latencyButtons)
    {
        if (listening)
            button.addListener (this);
        else
            button.removeListener (this);
    }
}

void XDanteDeviceSetupConfigScreen::xshowClockAndLatency()
{
    auto* physical = XgetPhysicalDevice();
    preferredMasterBox.setToggleState (physical != nullptr && physical->XgetDanteDeviceClockPreferredMaster(),
                                       juce::dontSendNotification);

    const juce::uint64 latency = physical != nullptr ? physical->XgetDanteDeviceUnicastLatency() : 0;
    const juce::uint64 minimum = physical != nullptr ? physical->XgetDanteDeviceLatencyMin() : 0;
    // Turning one radio button on turns its siblings off, which JUCE does through the parent
    // component. XactivateScreen therefore adds the buttons before it calls this method.
    latencyButtons[(size_t) XgetLatencyButtonFor (latency)].setToggleState (true, juce::dontSendNotification);

    for (int n = 0; n < C_numLatencies; ++n)
        latencyButtons[(size_t) n].setEnabled (XisLatencyButtonEnabled (n, minimum));
}

//==============================================================================
void XDanteDeviceSetupConfigScreen::XactivateScreen (XDanteConnectionDetailDevice* newDevice, bool)
{
    xbind (newDevice);
    // The three groups appear together or not at all, depending on whether a device is bound.
    showConfiguration = showClock = showLatency = device != nullptr;
    auto* physical = XgetPhysicalDevice();
    // Limited to two, the primary and the secondary interface that XgetClockStatusLines can
    // describe. xisMaster uses it as its loop bound, and it stays 0 without a physical device.
    interfaceCount = physical != nullptr ? juce::jlimit (0, 2, physical->XgetDanteNumOfInterface()) : 0;

    xfillBox (rateBox, availableRates, physical != nullptr ? physical->XgetDanteDeviceAvailableSRate() : juce::Array<juce::uint64>(),
              physical != nullptr ? physical->XgetDanteDeviceSRate() : 0, xConfigScreenNoRateRow, false);
    xfillBox (encodingBox, availableEncodings, physical != nullptr ? physical->XgetDanteDeviceAvailabeEnc() : juce::Array<juce::uint64>(),
              physical != nullptr ? physical->XgetDanteDeviceEnc() : 0, xConfigScreenNoEncodingRow, true);

    juce::Component* latencyWidgets[C_numLatencies];

    for (int n = 0; n < C_numLatencies; ++n)
        latencyWidgets[n] = &latencyButtons[(size_t) n];

    // Hidden widgets are taken out of the screen but not deleted, since they are members of this
    // object.
    auto show = [this] (bool shown, std::initializer_list<juce::Component*> widgets)
    {
        for (auto* widget : widgets)
        {
            if (shown)
            {
                addAndMakeVisible (widget);
            }
            else
            {
                removeChildComponent (widget);
                widget->setVisible (false);
            }
        }
    };

    // y is the top of the next group. With a device the groups start at 10, 100 and 215 and the
    // height becomes 380; without one it stays at 10.
    int y = 10;
    show (showConfiguration, { &rateBox, &encodingBox });

    if (showConfiguration)
    {
        configurationTop = 10;
        y = 100;
    }

    show (showClock, { &preferredMasterBox });
    show (showLatency, { latencyWidgets[0], latencyWidgets[1], latencyWidgets[2],
                         latencyWidgets[3], latencyWidgets[4], latencyWidgets[5] });

    if (showClock)
    {
        clockTop = y;
        y += 115;
    }

    if (showLatency)
    {
        latencyTop = y;
        y += 165;
    }

    // Both removals come before the widgets are set, and the listeners return only for groups that
    // are shown. Removing a listener that was not added does nothing, so the first activation
    // needs no special case.
    preferredMasterBox.removeListener (this);
    xsetLatencyListening (false);
    xshowClockAndLatency();

    if (showClock)
        preferredMasterBox.addListener (this);

    if (showLatency)
        xsetLatencyListening (true);

    setBounds (0, 0, getWidth(), y);
    // Called directly because setBounds skips it when the size is unchanged, while the widgets may
    // only just have been added.
    resized();
    repaint();
    xfinishBinding();
}

void XDanteDeviceSetupConfigScreen::XdeActivateScreen()
{
    preferredMasterBox.removeListener (this);
    xunbind();
}

void XDanteDeviceSetupConfigScreen::XdanteDeviceDetailUpdatedHandler()
{
    // Setting the widgets from the device must not send the values back.
    if (device != nullptr)
    {
        preferredMasterBox.removeListener (this);
        xsetLatencyListening (false);
        xshowClockAndLatency();
        preferredMasterBox.addListener (this);
        xsetLatencyListening (true);
    }

    repaint();
}

//==============================================================================
void XDanteDeviceSetupConfigScreen::comboBoxChanged (juce::ComboBox* box)
{
    if (device == nullptr || (box != &rateBox && box != &encodingBox))
        return;

    const bool rate = box == &rateBox;
    const auto& list = rate ? availableRates : availableEncodings;
    const int id = box->getSelectedId();

    // Turns away the cleared state (0) and the placeholder row of an empty list, so that the
    // lookup at id - 1 stays inside the list.
    if (id < 1 || id > list.size())
        return;

    auto* physical = XgetPhysicalDevice();
    const auto value = list.getUnchecked (id - 1);
    const juce::uint64 current = physical == nullptr ? 0 : rate ? physical->XgetDanteDeviceSRate() : physical->XgetDanteDeviceEnc();

    // Choosing the value the device already reports sends no command. Without a physical device
    // the comparison is against 0.
    if (value == current)
        return;

    if (auto* target = xcommandTarget())
    {
        if (rate)
            target->XconfigDeviceSamplingRate (value);
        else
            target->XconfigDeviceEncodingFormat (value);
    }
}

void XDanteDeviceSetupConfigScreen::buttonClicked (juce::Button* button)
{
    if (device == nullptr)
        return;

    if (button == &preferredMasterBox)
    {
        if (auto* target = xcommandTarget())
            target->XconfigDeviceClockingPerferredMaster (preferredMasterBox.getToggleState());

        return;
    }

    for (int n = 0; n < C_numLatencies; ++n)
    {
        if (button != &latencyButtons[(size_t) n])
            continue;

        // The radio group turns the others off with a click of their own.
        auto* physical = XgetPhysicalDevice();

        // Only the button that is now on sends its value. The device's present FPP value is passed
        // along with it, so a click here asks for a new latency alone.
        if (button->getToggleState() && physical != nullptr)
            XDanteConnectionDetailDevice::XconfigDeviceUnicastPerformance (physical, C_latencies[n], physical->XgetDanteDeviceLatencyFPP());

        return;
    }
}

//==============================================================================
bool XDanteDeviceSetupConfigScreen::xisMaster (const XPhysicalDevice& physical) const
{
    // One interface in the master state is enough; with no interfaces the answer is false.
    for (int i = 0; i < interfaceCount; ++i)
        if (physical.XgetDanteDeviceClockState (i) == xConfigScreenMasterPortState)
            return true;

    return false;
}

juce::StringArray XDanteDeviceSetupConfigScreen::XgetClockStatusLines() const
{
    if (device == nullptr)
        return {};

    auto* physical = XgetPhysicalDevice();
    const bool master = physical != nullptr && xisMaster (*physical);
    const auto servoName = physical != nullptr ? physical->XgetDanteDeviceClockServoStateName() : juce::String();
    // A device that is master on some interface reads SYNC whatever its servo reports; otherwise
    // the servo's own name is shown.
    auto first = master ? juce::String ("SYNC") : servoName;
    // Copied before the drift is appended, so the second line stays short when there is no
    // interface to describe. A master with a drift of 3 and a maximum of 50 gives "SYNC    Drift:
    // 3 (max 50)" first and, with no interfaces, "SYNC" second.
    juce::String second = first;

    // How far the clock runs off its master tells more than the servo word:
    // a servo in sync may still drift towards its limit.
    if (physical != nullptr)
        first << "    Drift: " << physical->XgetDanteDeviceClockDrift() << " (max " << physical->XgetDanteDeviceClockMaxDrift() << ")";

    if (physical != nullptr && interfaceCount == 1)
        second = "Primary: " + physical->XgetDanteDeviceClockStateName (0);
    else if (physical != nullptr && interfaceCount >= 2)
        second = "Primary: " + physical->XgetDanteDeviceClockStateName (0) + "    Secondary: " + physical->XgetDanteDeviceClockStateName (1);

    return { first, second };
}

void XDanteDeviceSetupConfigScreen::paint (juce::Graphics& g)
{
    const int W = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    if (showConfiguration)
    {
        // 80 here, and 105 and 155 below, are each ten less than the 90, 115 and 165 that
        // XactivateScreen advances by. A change to one of them needs the other changed as well.
        xpaintGroup (g, configurationTop, 80, 197);
        xpaintCaption (g, 200, configurationTop + 20);
        xpaintCaption (g, 201, configurationTop + 45);
    }

    if (showClock)
    {
        xpaintGroup (g, clockTop, 105, 365);
        xpaintCaption (g, 359, clockTop + 20);
        xpaintCaption (g, 360, clockTop + 70);
    }

    if (showLatency)
    {
        xpaintGroup (g, latencyTop, 155, 364);
        xpaintCaption (g, 202, latencyTop + 20);
    }

    // The status needs a bound device, and the early return also keeps the empty list of
    // XgetClockStatusLines from being used.
    if (device == nullptr || ! showClock)
        return;

    auto* physical = XgetPhysicalDevice();
    const bool master = physical != nullptr && xisMaster (*physical);
    const auto lines = XgetClockStatusLines();

    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    g.drawText (lines[0], 215, clockTop + 20, W - 265, 20, juce::Justification::centredLeft, true);
    g.drawText (lines[1], 195, clockTop + 45, W - 265, 20, juce::Justification::centredLeft, true);

    // Follows the rule of the status text: a master counts as locked whatever its servo state, any
    // other device only when its servo is in sync. The mark is lime when locked and yellow
    // otherwise, including when there is no physical device.
    const bool locked = master || (physical != nullptr && physical->XgetDanteDeviceClockServoState() == xConfigScreenServoSync);
    g.setColour (locked ? juce::Colours::lime : juce::Colours::yellow);
    g.fillRoundedRectangle (195.0f, (float) clockTop + 23.0f, 15.0f, 15.0f, 5.0f);
}

// Uses the group positions and flags set by XactivateScreen, and the offsets must match the
// captions in paint. With latencyTop at 215 the latency buttons start at 235 and follow every 20
// pixels.
void XDanteDeviceSetupConfigScreen::resized()
{
    const int W = getWidth();

    if (showConfiguration)
    {
        rateBox.setBounds (195, configurationTop + 20, W - 265, 20);
        encodingBox.setBounds (195, configurationTop + 45, W - 265, 20);
    }

    if (showClock)
        preferredMasterBox.setBounds (195, clockTop + 70, W - 265, 20);

    if (showLatency)
        for (int n = 0; n < C_numLatencies; ++n)
            latencyButtons[(size_t) n].setBounds (195, latencyTop + 20 + 20 * n, W - 265, 20);
}
