/*
 * Lets the user tick which of a project's devices are connected and loaded when going online.
 * XsetDeviceList copies the caller's record into rows and builds a line of labels and a tick box
 * per device; clicks change flags in that copy, and xsetRowState derives the tick and remark from
 * them again. Ok has XacceptChoices write the choices back to the record, while Cancel only makes
 * the screen drop it. Both then end the dialog with their result. The list has to be set before
 * each showing, since Ok clears it.
 */
#include "XConsoleGoOnlineDialog.h"

#include <base/settings/XSystemSetting.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/windows/XScrollWindow.h>

namespace
{
    // An index outside the array gives the fallback, so the record's arrays may be shorter than
    // the row count: a missing flag reads as false and a missing kind as XNETLIST_NOT_COMPARED.
    template <typename T>
    T xConsoleGoOnlineAt (const juce::Array<T>& values, int index, T fallback)
    {
        return juce::isPositiveAndBelow (index, values.size()) ? values.getUnchecked (index) : fallback;
    }

    bool xConsoleGoOnlineFlag (const juce::Array<bool>& values, int index)
    {
        return xConsoleGoOnlineAt (values, index, false);
    }

    // Setting index 3 of an array with one entry first adds false at 1, 2 and 3 and then writes 3,
    // so the entries in the gap read as they did before.
    void xConsoleGoOnlineSetFlag (juce::Array<bool>& values, int index, bool value)
    {
        // A write past the end appends, as the record's reading rule expects.
        while (values.size() <= index)
            values.add (false);

        values.set (index, value);
    }

    void xConsoleGoOnlineFixedLabel (juce::Component& parent, juce::Label& label, const juce::String& text,
                                     juce::Colour colour, juce::Justification justification,
                                     juce::Rectangle<int> bounds)
    {
        label.setText (text, juce::dontSendNotification);
        label.setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));
        label.setColour (juce::Label::textColourId, colour);
        label.setJustificationType (justification);
        label.setBounds (bounds);
        parent.addAndMakeVisible (label);
    }
}

//==============================================================================
void XGoOnlineRecord::XclearRecord()
{
    devices.clear();
    deviceNames.clear();
    mapped.clear();
    physicalNames.clear();
    online.clear();
    connect.clear();
    kinds.clear();
    load.clear();
    backupMaster.clear();
    infoText = {};
    backupWanted = false;
    skipDante = false;
    backupTarget = {};
}

//==============================================================================
XConsoleGoOnlineScreen::XConsoleGoOnlineScreen()
{
    xConsoleGoOnlineFixedLabel (*this, title, XLiteral::XgetText (XLITERAL_SELECT_EACH_DEVICE_BELOW_THAT_YOU),
                                juce::Colours::black, juce::Justification::centred, { 50, 10, 750, 55 });
    xConsoleGoOnlineFixedLabel (*this, danteHint, XLiteral::XgetText (XLITERAL_IF_YOU_WISH_TO_CONFIGURE_DANTE),
                                juce::Colours::grey, juce::Justification::centred, { 50, 75, 750, 20 });
    xConsoleGoOnlineFixedLabel (*this, skipDanteLabel, XLabelText::XgetText (XLABEL_SKIP_DANTE_CONFIGURATION),
                                juce::Colours::red, juce::Justification::centredRight, { 50, 100, 720, 20 });

    skipDanteBox.setBounds (770, 100, 30, 20);
    skipDanteBox.addListener (this);
    addAndMakeVisible (skipDanteBox);

    xConsoleGoOnlineFixedLabel (*this, infoLine, {}, juce::Colours::grey, juce::Justification::centredLeft,
                                { 50, 130, 750, 20 });

    const XLabelTextID headerRows[] = { XLABEL_PROJECT_DEVICES, XLABEL_MAPPED_TO_PHYSICAL_DEVICES,
                                        XLABEL_ONLINE_STATUS, XLABEL_LOAD_TO_DEVICE, XLABEL_REMARKS };
    const juce::Rectangle<int> headerBounds[] = { { 50, 155, 150, 60 }, { 200, 155, 150, 60 }, { 350, 155, 70, 60 },
                                                  { 420, 155, 100, 60 }, { 520, 155, 330, 60 } };

    for (int i = 0; i < 5; ++i)
    {
        xConsoleGoOnlineFixedLabel (*this, headers[i], XLabelText::XgetText (headerRows[i]), juce::Colours::black,
                                    juce::Justification::centredLeft, headerBounds[i]);
        headers[i].setColour (juce::Label::backgroundColourId, juce::Colours::grey);
    }

    setBounds (0, 0, C_width, 50);
}

XConsoleGoOnlineScreen::~XConsoleGoOnlineScreen()
{
    // Nothing is saved here: only Ok stores the Skip Dante choice.
    owner = nullptr;
    xclearList();
}

// Works on a copy and keeps owner as a bare pointer, so the record must stay alive until Ok or
// Cancel. initialLoad and initialConnect hold the proposal as it came, because rows.load and
// rows.connect change with the clicks.
void XConsoleGoOnlineScreen::XsetDeviceList (XGoOnlineRecord& record)
{
    owner = &record;
    rows = record;
    rowCount = record.XgetRowCount();
    initialLoad = record.load;
    initialConnect = record.connect;

    rows.skipDante = XSystemSetting::XgetSettings().skipDante;

    infoLineText = rows.infoText;
    juce::String warning;

    xclearList();

    // The rows are placed by xlayOutColumns, once their names are known.
    for (int i = 0; i < rowCount; ++i)
    {
        const bool mapped = xisRowMapped (i);

        auto* name = nameLabels.add (new juce::Label());
        name->setJustificationType (juce::Justification::centredLeft);
        name->setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        name->setColour (juce::Label::textColourId, juce::Colours::darkgrey);
        name->setText (rows.deviceNames[i], juce::dontSendNotification);
        addAndMakeVisible (name);

        auto* physical = physicalLabels.add (new juce::Label());
        physical->setJustificationType (juce::Justification::centredLeft);
        physical->setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        physical->setColour (juce::Label::textColourId, mapped ? juce::Colours::darkgrey : juce::Colours::red);
        physical->setText (mapped ? rows.physicalNames[i] : XLabelText::XgetText (XLABEL_DEVICE_NOT_MAPPED),
                           juce::dontSendNotification);
        addAndMakeVisible (physical);

        auto* tick = tickBoxes.add (new juce::ToggleButton());
        tick->addListener (this);
        addAndMakeVisible (tick);

        auto* remark = remarks.add (new juce::Label());
        remark->setJustificationType (juce::Justification::centredLeft);
        remark->setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        addAndMakeVisible (remark);

        // Needs the row's tick box and remark in their arrays already, as it finds them by index.
        xsetRowState (i);

        if (xConsoleGoOnlineAt (rows.kinds, i, XNETLIST_NOT_COMPARED) == XNETLIST_RATE_DIFFERENT)
            warning << "\"" << rows.physicalNames[i] << "\" : "
                    << XLabelText::XgetText (XLABEL_DEVICE_SAMPLING_RATE_DOES_NOT_MATCH);
    }

    skipDanteBox.setToggleState (rows.skipDante, juce::dontSendNotification);

    if (warning.isNotEmpty())
        XMessageBox::XshowWarningMessage (warning + XLiteral::XgetText (XLITERAL_PLEASE_FIX_THE_DEVICE_S_ISSUES));

    // Comes after the loop because xsetRowState clears the connect flag of rows with another
    // sampling rate, and a backup master among them must not count as connected.
    xfinishInfoLine();
    setBounds (0, 0, C_width, C_headHeight + C_rowHeight * rowCount);
    xlayOutColumns();
}

// Widens the two name columns to their longest text, between 150 pixels and C_widestNameColumn,
// and moves the columns after them right by the total gain, columnShift. If the longest project
// name needs 210 and the physical names fit in 150, the shift is 60: the second column starts at
// 50 + 210 = 260 and the online column at 350 + 60 = 410. paint adds the same shift to the online
// texts.
void XConsoleGoOnlineScreen::xlayOutColumns()
{
    // A label squeezes a text too wide for it to 70 % before it cuts it:
    // a long device name read cramped in the column's 150 px.
    auto widest = [] (const juce::OwnedArray<juce::Label>& labels)
    {
        int w = 150;

        for (auto* label : labels)
        {
            const auto border = label->getBorderSize().getLeftAndRight();
            const int needed = (int) std::ceil (label->getFont().getStringWidthFloat (label->getText())) + border + 2;
            w = juce::jmax (w, juce::jmin (C_widestNameColumn, needed));
        }

        return w;
    };

    const int nameWidth = widest (nameLabels), physicalWidth = widest (physicalLabels);
    const int physicalX = 50 + nameWidth;
    columnShift = nameWidth - 150 + physicalWidth - 150;

    headers[0].setBounds (50, 155, nameWidth, 60);
    headers[1].setBounds (physicalX, 155, physicalWidth, 60);
    headers[2].setBounds (350 + columnShift, 155, 70, 60);
    headers[3].setBounds (420 + columnShift, 155, 100, 60);
    headers[4].setBounds (520 + columnShift, 155, 330, 60);

    for (int i = 0; i < rowCount; ++i)
    {
        const int y = C_headHeight + C_rowHeight * i;
        nameLabels[i]->setBounds (50, y, nameWidth, 20);
        physicalLabels[i]->setBounds (physicalX, y, physicalWidth, 20);
        tickBoxes[i]->setBounds (430 + columnShift, y, 100, 20);
        remarks[i]->setBounds (520 + columnShift, y, 330, 20);

        for (auto* label : { nameLabels[i], physicalLabels[i] })
        {
            // Full scale keeps the letters unsqueezed; a name still too wide is cut and carries
            // its whole text as a tooltip.
            label->setMinimumHorizontalScale (1.0f);
            const bool cut = label->getFont().getStringWidthFloat (label->getText())
                               > (float) (label->getWidth() - label->getBorderSize().getLeftAndRight());
            label->setTooltip (cut ? label->getText() : juce::String());
        }
    }

    setSize (C_width + columnShift, getHeight());

    if (auto* dialog = findParentComponentOfClass<XConsoleGoOnlineDialog>())
    {
        // The table across, its scroll bar beside it, within the screen.
        int width = juce::jmax (900, getWidth() + 50);

        // A table 1300 wide asks for 1350, and a display with 1280 usable pixels limits that to
        // 1240. The lower bound is applied last, so the dialog keeps 900 even where the display
        // offers less.
        if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            width = juce::jmin (width, display->userArea.getWidth() - 40);

        dialog->setSize (juce::jmax (900, width), dialog->getHeight());
    }
}

void XConsoleGoOnlineScreen::xclearList()
{
    for (auto* list : { &nameLabels, &physicalLabels, &remarks })
        for (auto* label : *list)
            removeChildComponent (label);

    for (auto* tick : tickBoxes)
        removeChildComponent (tick);

    nameLabels.clear();
    physicalLabels.clear();
    tickBoxes.clear();
    remarks.clear();
}

bool XConsoleGoOnlineScreen::xisRowMapped (int row) const
{
    // A device that takes part without a box of its own (a user-defined
    // device, a wall volume control) comes with no name to show: it is not
    // mapped to anything, whatever its flag says.
    return xConsoleGoOnlineFlag (rows.mapped, row) && rows.physicalNames[row].isNotEmpty();
}

// Works out a row's tick, its usability and its remark from the flags and the kind, so the flags
// stay the one source and the tick box mirrors them. XsetDeviceList calls it for each new row and
// buttonClicked after changing flags. In every case a row is ticked only if it is also usable, so
// a hidden box is not ticked and XacceptChoices can go by the toggle state.
void XConsoleGoOnlineScreen::xsetRowState (int row)
{
    auto* tick = tickBoxes[row];
    auto* remark = remarks[row];

    if (tick == nullptr || remark == nullptr)
        return;

    const bool m = xisRowMapped (row);
    const bool o = xConsoleGoOnlineFlag (rows.online, row);
    const bool l = xConsoleGoOnlineFlag (rows.load, row);
    const bool c = xConsoleGoOnlineFlag (rows.connect, row);
    const bool b = xConsoleGoOnlineFlag (rows.backupMaster, row);
    const auto kind = xConsoleGoOnlineAt (rows.kinds, row, XNETLIST_NOT_COMPARED);

    bool ticked = false, usable = false, remarkShown = true;
    juce::String text;
    juce::Colour colour = juce::Colours::green;

    switch (kind)
    {
        case XNETLIST_NOT_COMPARED:
            ticked = m && o && (c || l);
            usable = m && o;
            text = XLabelText::XgetText (XLABEL_LOAD_DESIGN_TO_DEVICE);
            remarkShown = ticked;
            break;

        // The load flag decides here, not connect. With connect set and load not, the box is
        // unticked although the connect flag stays, and the remark tells that the device keeps its
        // parameters.
        case XNETLIST_SAME:
            ticked = m && o && l;
            usable = m && o;
            text = XLabelText::XgetText (ticked ? XLABEL_LOAD_DESIGN_AND_PARAMETERS_TO_DEVICE
                                                : XLABEL_SKIP_LOADING_USE_DEVICE_CURRENT_PARAMETERS);
            break;

        case XNETLIST_DIFFERENT:
            ticked = m && o && (c || l);
            usable = m && o;
            text = ticked ? XLabelText::XgetText (XLABEL_LOAD_DESIGN_AND_PARAMETERS_TO_DEVICE) : juce::String();
            break;

        // The online flag is left out, as paint shows the state of such a device as unknown.
        case XNETLIST_CONTROL_IP:
            ticked = m && c;
            usable = m;
            colour = juce::Colours::grey;
            text = XLabelText::XgetText (XLABEL_CONNECT_TO_DEVICE);
            remarkShown = ticked;
            break;

        case XNETLIST_RATE_DIFFERENT:
            // A box at another rate is never loaded nor connected, whatever
            // the compile proposed.
            xConsoleGoOnlineSetFlag (rows.connect, row, false);
            // ticked and usable stay false, so the box is hidden. The cleared flags are in the
            // copy and reach the caller's record with Ok.
            xConsoleGoOnlineSetFlag (rows.load, row, false);
            colour = juce::Colours::red;
            text = XLabelText::XgetText (XLABEL_DEVICE_SAMPLING_RATE_DOES_NOT_MATCH);
            break;

        default:
            return;
    }

    // The row names where the backup goes; the info line keeps the size
    // check's verdict: nothing is saved before Ok, and the panel says so
    // once the saving starts.
    if (ticked && b && kind <= XNETLIST_DIFFERENT)
        text << XLabelText::XgetText (XLABEL_SAVE_PROJECT_BACKUP);

    // Without a notification the listener is not called, so setting the tick does not lead back
    // into buttonClicked.
    tick->setToggleState (ticked, juce::dontSendNotification);
    tick->setEnabled (usable);
    tick->setVisible (usable);
    remark->setColour (juce::Label::textColourId, colour);
    remark->setText (text, juce::dontSendNotification);
    remark->setVisible (remarkShown);
}

// Expects infoLineText to hold the record's own text and replaces it only when a backup is wanted
// and there is no master row, or none whose connect flag is set. One connected master is enough:
// with two masters and just the second connected, the text stays and is grey. When no backup is
// wanted, the text is red.
void XConsoleGoOnlineScreen::xfinishInfoLine()
{
    bool master = false, connectedMaster = false;

    for (int i = 0; i < rowCount; ++i)
    {
        if (xConsoleGoOnlineFlag (rows.backupMaster, i))
        {
            master = true;
            connectedMaster = connectedMaster || xConsoleGoOnlineFlag (rows.connect, i);
        }
    }

    if (rows.backupWanted && ! master)
        infoLineText = XLiteral::XgetText (XLITERAL_WARNING_PROJECT_BACKUP_FILE_WILL_NOT_457);
    else if (rows.backupWanted && ! connectedMaster)
        infoLineText = XLiteral::XgetText (XLITERAL_WARNING_PROJECT_BACKUP_FILE_WILL_NOT_458);

    infoLine.setText (infoLineText, juce::dontSendNotification);
    infoLine.setColour (juce::Label::textColourId,
                        rows.backupWanted && connectedMaster ? juce::Colours::grey : juce::Colours::red);
}

void XConsoleGoOnlineScreen::buttonClicked (juce::Button* button)
{
    if (button == &skipDanteBox)
    {
        rows.skipDante = skipDanteBox.getToggleState();
        return;
    }

    const int row = tickBoxes.indexOf (static_cast<juce::ToggleButton*> (button));

    if (rowCount <= 0 || row < 0 || row >= rowCount)
        return;

    if (button->getToggleState())
    {
        xConsoleGoOnlineSetFlag (rows.connect, row, true);
        xConsoleGoOnlineSetFlag (rows.load, row, true);
    }
    else
    {
        // The question is put only when loading was proposed for this row. Answering no leaves the
        // flags as they are, and xsetRowState below puts the tick back.
        const bool clear = ! xConsoleGoOnlineFlag (initialLoad, row)
                            || XMessageBox::XshowYesNoMessage (
                                   XLiteral::XgetText (XLITERAL_WARNING_DEVICE_CONFIGURATION_IN_THE_PROJECT));

        if (clear)
        {
            // A processor whose design equals the box's stays connected with
            // the box's own parameters ("Skip loading!"), as the compile
            // proposed; any other row is left out altogether.
            const bool keepConnect = xConsoleGoOnlineAt (rows.kinds, row, XNETLIST_NOT_COMPARED) == XNETLIST_SAME
                                      && xConsoleGoOnlineFlag (initialConnect, row);
            xConsoleGoOnlineSetFlag (rows.connect, row, keepConnect);
            xConsoleGoOnlineSetFlag (rows.load, row, false);
        }
    }

    nameLabels[row]->setText (rows.deviceNames[row], juce::dontSendNotification);
    physicalLabels[row]->setText (xisRowMapped (row)
                                      ? rows.physicalNames[row]
                                      : XLabelText::XgetText (XLABEL_DEVICE_NOT_MAPPED),
                                  juce::dontSendNotification);

    // Only the clicked row can name a master now; xsetRowState does when it
    // is a ticked master.
    infoLineText = rows.infoText;
    // The flags are settled by now, so the row is set from them first and the info line judged
    // after. Starting again from rows.infoText lets a backup warning vanish once its master is
    // ticked again.
    xsetRowState (row);
    xfinishInfoLine();
    repaint();
}

// Copies the choices into the caller's record and then forgets the record and the list, so a
// further call writes nothing to it. Of the record, just the connect and load flags, the Skip
// Dante choice and the backup target are written.
void XConsoleGoOnlineScreen::XacceptChoices()
{
    auto& settings = XSystemSetting::XgetSettings();

    if (owner != nullptr)
    {
        for (int i = 0; i < rowCount; ++i)
        {
            xConsoleGoOnlineSetFlag (owner->connect, i, xConsoleGoOnlineFlag (rows.connect, i));
            xConsoleGoOnlineSetFlag (owner->load, i, xConsoleGoOnlineFlag (rows.load, i));
        }

        owner->skipDante = rows.skipDante;
        // Emptied first, so that without a ticked master there is no target. With masters ticked
        // in rows 1 and 3, row 3 overwrites row 1.
        owner->backupTarget = {};

        // The last ticked master that takes the design, as its remark says.
        for (int i = 0; i < rowCount; ++i)
            if (auto* tick = tickBoxes[i])
                if (tick->getToggleState() && xConsoleGoOnlineFlag (rows.backupMaster, i)
                     && xConsoleGoOnlineAt (rows.kinds, i, XNETLIST_NOT_COMPARED) <= XNETLIST_DIFFERENT)
                    owner->backupTarget = rows.physicalNames[i];

        // The settings file is written only when the choice differs from the stored one.
        if (rows.skipDante != settings.skipDante)
        {
            settings.skipDante = rows.skipDante;
            settings.XsaveSystemXML();
        }
    }

    // Has to wait until here, as the loop above reads the tick boxes.
    xclearList();
    rowCount = 0;
    owner = nullptr;
}

// The online column has no labels of its own: its texts are drawn here from the kinds and online
// flags, one per row, beside the labels that xlayOutColumns has placed.
void XConsoleGoOnlineScreen::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));

    for (int i = 0; i < rowCount; ++i)
    {
        const int y = 227 + C_rowHeight * i;

        if (xConsoleGoOnlineAt (rows.kinds, i, XNETLIST_NOT_COMPARED) == XNETLIST_CONTROL_IP)
        {
            g.setColour (juce::Colours::black);
            g.drawText (XLabelText::XgetText (XLABEL_UNKNOWN), 355 + columnShift, y, 70, 20, juce::Justification::centredLeft);
        }
        else
        {
            const bool on = xConsoleGoOnlineFlag (rows.online, i);
            g.setColour (on ? juce::Colours::green : juce::Colours::red);
            g.drawText (XLabelText::XgetText (on ? XLABEL_ON : XLABEL_OFF), 362 + columnShift, y, 26, 13,
                        juce::Justification::centred);
        }
    }
}

//==============================================================================
XConsoleGoOnlineDialog* XConsoleGoOnlineDialog::C_Singleton = nullptr;
XConsoleGoOnlineScreen* XConsoleGoOnlineDialog::C_onlineScreen = nullptr;
XScrollWindow* XConsoleGoOnlineDialog::C_onlineScroll = nullptr;

XConsoleGoOnlineDialog::XConsoleGoOnlineDialog()
{
    screen = std::make_unique<XConsoleGoOnlineScreen>();
    C_onlineScreen = screen.get();

    scroll = std::make_unique<XScrollWindow>();
    // False leaves the screen with its unique_ptr, so the scroll window does not delete it.
    scroll->setViewedComponent (screen.get(), false);
    C_onlineScroll = scroll.get();
    addAndMakeVisible (*scroll);

    okButton.setButtonText (XLabelText::XgetText (XLABEL_OK_79));
    cancelButton.setButtonText (XLabelText::XgetText (XLABEL_CANCEL_80));
    okButton.addListener (this);
    cancelButton.addListener (this);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);

    // Return takes the list as it stands, as Ok; the window keeps Escape,
    // which does not close it.
    XsetDialogKeys (*this, &okButton, nullptr, XDEFAULT_TAKES_KEYBOARD);

    setBounds (0, 0, 900, 490);
}

XConsoleGoOnlineDialog::~XConsoleGoOnlineDialog()
{
    // The scroll window outlives the screen here, so it lets go of it first. Each static pointer
    // is cleared before its object is destroyed.
    scroll->setViewedComponent (nullptr, false);
    C_onlineScreen = nullptr;
    screen.reset();
    C_onlineScroll = nullptr;
    scroll.reset();

    // Covers a dialog deleted by other means than XdeleteInstance, so that XgetInstance makes a
    // new one instead of returning a dangling pointer.
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XConsoleGoOnlineDialog* XConsoleGoOnlineDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XConsoleGoOnlineDialog();

    return C_Singleton;
}

void XConsoleGoOnlineDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

void XConsoleGoOnlineDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

// At 900 by 490 the buttons start at 343 and 483, each 70 wide with a gap of 70, and the scroll
// window takes 896 by 436. The lower bounds of 0 keep a very small dialog from giving it a
// negative size.
void XConsoleGoOnlineDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    okButton.setBounds ((w - 214) / 2, h - 44, 70, 30);
    cancelButton.setBounds ((w + 66) / 2, h - 44, 70, 30);
    scroll->setBounds (0, 0, juce::jmax (0, w - 4), juce::jmax (0, h - 54));
}

// The record is filled before XendDialog, so the caller finds the choices there when the result
// arrives. Cancel calls XdropOwner in place of XacceptChoices, and a button other than these two
// does not end the dialog.
void XConsoleGoOnlineDialog::buttonClicked (juce::Button* button)
{
    int result;

    if (button == &okButton)
    {
        if (screen != nullptr)
            screen->XacceptChoices();

        result = C_okResult;
    }
    else if (button == &cancelButton)
    {
        if (screen != nullptr)
            screen->XdropOwner();

        result = C_cancelResult;
    }
    else
    {
        return;
    }

    XendDialog (*this, result);
}
