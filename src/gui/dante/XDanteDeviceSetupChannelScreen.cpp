/*
 * Shows a two-sided table of Dante channels, receive on the left and transmit on the right, and
 * turns edits and clicks into commands for the bound device. XactivateScreen binds a device, adds
 * or removes rows to match its channel counts, loads the texts and registers for connection
 * reports. A mute click leaves its button as it is; the caption changes when a report arrives and
 * the state is read back from the physical device. Activation, layout, painting and the mute
 * commands all run over receiveRows and transmitRows, so these must be set before resized and
 * paint rely on them.
 */
#include "XDanteDeviceSetupChannelScreen.h"

#include <base/core/XLogger.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>

// Builds the widgets of all C_maxRows rows without adding them to the screen; XactivateScreen
// makes the needed ones children. A report about a row that is not shown therefore still has a
// widget to write to.
XDanteDeviceSetupChannelScreen::XDanteDeviceSetupChannelScreen()
{
    for (int r = 0; r < C_maxRows; ++r)
    {
        auto* name = receiveNames.add (new XStringInputTextBox());
        // The row is coded into the property id, and XpropertyDataChangedHandler subtracts the
        // base to get it back: row 4 has 1005 here and 2005 for its transmit label. The two bases
        // must stay at least C_maxRows apart, or the ranges would overlap.
        name->propertyId = C_receiveNameID + r;
        name->XaddPropertyListener (this);

        auto* label = transmitLabels.add (new XStringInputTextBox());
        label->propertyId = C_transmitLabelID + r;
        label->XaddPropertyListener (this);

        auto* shown = transmitNames.add (new juce::Label());
        shown->setJustificationType (juce::Justification::centredRight);
        shown->setColour (juce::Label::backgroundColourId, XGUIConstant::C_dialogEditorDisabledBackgroundColour);

        auto* mute = muteButtons.add (new juce::TextButton (XTextTables::XlookupLabel (288)));
        mute->addListener (this);
    }

    muteAllButton.setButtonText (XTextTables::XlookupLabel (290));
    unmuteAllButton.setButtonText (XTextTables::XlookupLabel (291));
    muteAllButton.addListener (this);
    unmuteAllButton.addListener (this);
}

// A true result also means that there is a physical device, which is why callers use the pointer
// after this test without a null check of their own.
bool XDanteDeviceSetupChannelScreen::xcanSend() const
{
    auto* physical = XgetPhysicalDevice();
    return physical != nullptr && physical->XisDanteCapable();
}

// Loads one transmit row from the device's current values, both at activation and after a refused
// label. Without a list the text becomes empty, and without a physical device the row counts as
// muted. Caption 289 marks a muted channel and 288 an unmuted one; the mute report handler must
// keep the same pairing.
void XDanteDeviceSetupChannelScreen::xshowTransmitRow (int r, const XPhysicalDevice* physical)
{
    const auto* names = physical != nullptr ? physical->XgetDanteTransmitChannelNames() : nullptr;
    const auto* labels = physical != nullptr ? physical->XgetDanteTransmitChannelLabels() : nullptr;
    transmitNames[r]->setText (names != nullptr ? (*names)[r] : juce::String(), juce::dontSendNotification);
    transmitLabels[r]->XsetTextValue (labels != nullptr ? (*labels)[r] : juce::String());
    const bool muted = physical == nullptr || physical->XgetDanteTransmitChannelMuteState (r);
    muteButtons[r]->setButtonText (XTextTables::XlookupLabel (muted ? 289 : 288));
}

void XDanteDeviceSetupChannelScreen::XactivateScreen (XDanteConnectionDetailDevice* newDevice, bool)
{
    // The registration sits on the old device, so it has to come off before xbind replaces the
    // pointer. Otherwise that device would go on reporting into rows that now show another one.
    if (device != nullptr)
        device->XremoveConnectionListener (this);

    xbind (newDevice);
    auto* physical = XgetPhysicalDevice();
    // The counts are limited to the widgets that exist: a device reporting 200 inputs gets 128
    // rows, and no physical device gives 0 on both sides.
    const int nIn = physical != nullptr ? juce::jlimit (0, C_maxRows, physical->XgetDanteNumOfInput()) : 0;
    const int nOut = physical != nullptr ? juce::jlimit (0, C_maxRows, physical->XgetDanteNumOfOutput()) : 0;

    // Testing the parent first makes a repeated call do nothing. Removing a child does not delete
    // it, since the widgets belong to this object's arrays and members.
    auto show = [this] (juce::Component& c, bool shown)
    {
        if (shown && c.getParentComponent() != this)
            addAndMakeVisible (c);
        else if (! shown && c.getParentComponent() == this)
            removeChildComponent (&c);
    };

    // The children change only when the count does, so going from one device to another of equal
    // size just reloads the texts.
    if (nIn != receiveRows)
    {
        for (int r = 0; r < C_maxRows; ++r)
            show (*receiveNames[r]->XgetPropertyUI(), r < nIn);

        receiveRows = nIn;
    }

    if (nOut != transmitRows)
    {
        for (int r = 0; r < C_maxRows; ++r)
        {
            show (*transmitLabels[r]->XgetPropertyUI(), r < nOut);
            show (*transmitNames[r], r < nOut);
            show (*muteButtons[r], r < nOut);
        }

        transmitRows = nOut;
    }

    show (muteAllButton, nOut >= 1);
    show (unmuteAllButton, true);

    if (const auto* names = physical != nullptr ? physical->XgetDanteReceiveChannelNames() : nullptr)
        for (int r = 0; r < receiveRows; ++r)
            receiveNames[r]->XsetTextValue ((*names)[r]);

    for (int r = 0; r < transmitRows; ++r)
        xshowTransmitRow (r, physical);

    // 95 pixels above the first row, 23 for each row and 20 below: 64 receive and 32 transmit rows
    // give 23 * 64 + 115 = 1587.
    setBounds (0, 0, getWidth(), 23 * juce::jmax (receiveRows, transmitRows) + 115);
    // setBounds calls resized only when the size changes. This call places rows that were added at
    // an unchanged height, as when the transmit side grows from 32 to 64 rows beside 64 receive
    // rows.
    resized();
    repaint();

    if (device != nullptr)
        device->XaddConnectionListener (this);

    xfinishBinding();
}

void XDanteDeviceSetupChannelScreen::XdeActivateScreen()
{
    // Done before the base class call, while device still names the object this screen registered
    // with.
    if (device != nullptr)
        device->XremoveConnectionListener (this);

    XDanteDeviceSetupScreen::XdeActivateScreen();
}

void XDanteDeviceSetupChannelScreen::buttonClicked (juce::Button* button)
{
    if (device == nullptr)
        return;

    auto* physical = XgetPhysicalDevice();

    if (button == &muteAllButton || button == &unmuteAllButton)
    {
        // One command per channel; each returns at once, the Dante layer
        // sends them in turn.
        if (xcanSend())
            for (int r = 0; r < transmitRows; ++r)
                physical->XconfigSetDeviceTransmitChannelMute (r, button == &muteAllButton);

        return;
    }

    // indexOf gives -1 for a button outside the array, which the range test rejects. The state
    // sent is the opposite of what the device reports now, not of what the caption says.
    const int r = muteButtons.indexOf (dynamic_cast<juce::TextButton*> (button));

    if (juce::isPositiveAndBelow (r, transmitRows) && xcanSend())
        physical->XconfigSetDeviceTransmitChannelMute (r, ! physical->XgetDanteTransmitChannelMuteState (r));
}

void XDanteDeviceSetupChannelScreen::XpropertyDataChangedHandler (int propertyId, juce::var& value)
{
    // Ids 1001 to 1128 are receive rows and 2001 to 2128 transmit rows, so 2005 becomes channel 4.
    // Other ids are logged and dropped before they can serve as an index.
    const bool receive = propertyId >= C_receiveNameID && propertyId < C_receiveNameID + C_maxRows;
    const bool transmit = propertyId >= C_transmitLabelID && propertyId < C_transmitLabelID + C_maxRows;

    if (! receive && ! transmit)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteDeviceSetupChannelScreen::XpropertyDataChangedHandler: Invalid Property ID:" + juce::String (propertyId));
        return;
    }

    if (device == nullptr)
        return;

    const auto text = value.toString();
    const int channel = propertyId - (receive ? C_receiveNameID : C_transmitLabelID);
    auto* physical = XgetPhysicalDevice();

    // The device keeps at most 31 characters: a longer text is refused here
    // rather than cut short there.
    if (text.length() > C_maxNameLength)
    {
        // 31 characters pass and 32 are refused. The box still holds the refused text, so the
        // branches below put the device's own value back.
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (473) + juce::String (C_maxNameLength));

        if (receive)
        {
            const auto* names = physical != nullptr ? physical->XgetDanteReceiveChannelNames() : nullptr;
            receiveNames[channel]->XsetTextValue (names != nullptr ? (*names)[channel] : juce::String());
        }
        else
        {
            xshowTransmitRow (channel, physical);
        }

        return;
    }

    if (! xcanSend())
        return;

    if (receive)
        physical->XconfigSetDeviceReceiveChannelName (channel, text);
    else
        physical->XconfigSetDeviceTransmitChannelLabel (channel, text);
}

void XDanteDeviceSetupChannelScreen::XdanteConnectionInputModifiedHandler (KavrelDanteConnectionChangeType type, XBaseDevice* reporter, int channel,
                                                                           const XDanteChannelValue&)
{
    // Channels count from 0 and index the widget arrays directly, so both ends are checked first:
    // 128 and above is logged, a negative one is ignored without a message.
    if (channel >= C_maxRows)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteDeviceSetupChannelScreen::XdanteConnectionInputModifiedHandler: channel number too large:" + juce::String (channel));
        return;
    }

    if (channel < 0 || reporter == nullptr || (type != XDANTE_RX_NAME_CHANGED && type != XDANTE_RX_NAME_CONFIRMED))
        return;

    // The name is read from the reporter's physical device and the value passed in is left unused,
    // so a changed and a confirmed name take the same path.
    const auto* physical = reporter->mappedPhysicalDevice;
    const auto* names = physical != nullptr ? physical->XgetDanteReceiveChannelNames() : nullptr;
    receiveNames[channel]->XsetTextValue (names != nullptr ? (*names)[channel] : juce::String());
}

void XDanteDeviceSetupChannelScreen::XdanteConnectionOutputModifiedHandler (KavrelDanteConnectionChangeType type, XBaseDevice* reporter, int channel,
                                                                            const XDanteChannelValue&)
{
    if (channel >= C_maxRows)
    {
        XLogger::Xlog (XLOG_ERROR, "XDanteDeviceSetupChannelScreen::XdanteConnectionOutputModifiedHandler: channel number too large:" + juce::String (channel));
        return;
    }

    if (channel < 0 || reporter == nullptr)
        return;

    const auto* physical = reporter->mappedPhysicalDevice;

    // A report refreshes only the widget it concerns; name, label and mute of one channel arrive
    // as separate types.
    switch (type)
    {
        case XDANTE_TX_NAME_CHANGED: case XDANTE_TX_NAME_CONFIRMED:
        {
            const auto* names = physical != nullptr ? physical->XgetDanteTransmitChannelNames() : nullptr;
            transmitNames[channel]->setText (names != nullptr ? (*names)[channel] : juce::String(), juce::dontSendNotification);
            break;
        }
        case XDANTE_TX_LABEL_CHANGED: case XDANTE_TX_LABEL_CONFIRMED:
        {
            const auto* labels = physical != nullptr ? physical->XgetDanteTransmitChannelLabels() : nullptr;
            transmitLabels[channel]->XsetTextValue (labels != nullptr ? (*labels)[channel] : juce::String());
            break;
        }
        case XDANTE_TX_MUTE_CHANGED: case XDANTE_TX_MUTE_CONFIRMED:
            muteButtons[channel]->setButtonText (XTextTables::XlookupLabel (physical == nullptr || physical->XgetDanteTransmitChannelMuteState (channel) ? 289 : 288));
            break;
        default:
            break;
    }
}

void XDanteDeviceSetupChannelScreen::paint (juce::Graphics& g)
{
    if (device == nullptr)
        return;

    const int W = getWidth(), H = getHeight();
    // The same split as in resized, and the two must change together or captions and widgets drift
    // apart. A width of 1000 gives L = 400, R = 600 and k = 220: names span 490 to 710, labels 720
    // to 940, mute buttons 940 to 980.
    const int L = (int) (0.4 * W), R = (int) (0.6 * W), k = (R - 160) / 2;
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    g.drawRoundedRectangle (10.5f, 10.5f, (float) L - 21.0f, (float) H - 21.0f, 5.0f, 1.0f);
    g.drawRoundedRectangle ((float) L + 10.5f, 10.5f, (float) R - 21.0f, (float) H - 21.0f, 5.0f, 1.0f);

    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    g.drawText (XTextTables::XlookupLabel (286), 20, 10, L - 40, 20, juce::Justification::centred, true);
    g.drawText (XTextTables::XlookupLabel (287), L + 20, 10, R - 40, 20, juce::Justification::centred, true);
    g.drawText (XTextTables::XlookupLabel (114), 80, 75, L - 120, 20, juce::Justification::centred, true);
    g.drawText (XTextTables::XlookupLabel (114), L + 80, 75, k, 20, juce::Justification::centred, true);
    g.drawText (XTextTables::XlookupLabel (112), L + k + 100, 75, k, 20, juce::Justification::centred, true);

    const auto input = XTextTables::XlookupLabel (284), output = XTextTables::XlookupLabel (285);
    const auto clip = g.getClipBounds();

    for (int r = 0; r < juce::jmax (receiveRows, transmitRows); ++r)
    {
        const int y = 95 + 23 * r;

        // Skips rows outside the area being redrawn. With a clip from 100 to 200, row 4 (y = 187)
        // is drawn and row 5 (y = 210) is not.
        if (y > clip.getBottom() || y + 20 < clip.getY())
            continue;

        if (r < receiveRows)
            g.drawText (input + juce::String (r + 1), 20, y, 60, 20, juce::Justification::centredRight, true);

        if (r < transmitRows)
            g.drawText (output + juce::String (r + 1), L + 20, y, 60, 20, juce::Justification::centredRight, true);
    }
}

void XDanteDeviceSetupChannelScreen::resized()
{
    const int W = getWidth();
    const int L = (int) (0.4 * W), R = (int) (0.6 * W), k = (R - 160) / 2;

    // Only rows in use are placed; the others are not children and get their bounds once a later
    // activation shows them.
    for (int r = 0; r < receiveRows; ++r)
        receiveNames[r]->XgetPropertyUI()->setBounds (90, 95 + 23 * r, L - 120, 20);

    for (int r = 0; r < transmitRows; ++r)
    {
        const int y = 95 + 23 * r;
        transmitNames[r]->setBounds (L + 90, y, k, 20);
        transmitLabels[r]->XgetPropertyUI()->setBounds (L + k + 100, y, k, 20);
        muteButtons[r]->setBounds (W - 60, y, 40, 20);
    }

    muteAllButton.setBounds (W - 120, 30, 100, 20);
    unmuteAllButton.setBounds (W - 120, 50, 100, 20);
}
