#include "XConsole3rdPartyDialog.h"

#include "XConsole3rdPartyTestDialog.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <base/utilities/XUtility.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/windows/XScrollWindow.h>
#include <model/controls/XControlBaseComponent.h>
#include <proxy/generic/XDSP3rdPartyProxy.h>

namespace
{
    XComponentSingletonHolder<XConsole3rdPartyDialog> console3rdPartyDialogSingleton;

    constexpr int x3rdPartyNoEndItem = 1000;

    void x3rdPartyStyle (juce::Label& label, bool right = true, bool medium = false)
    {
        label.setFont (juce::Font (medium ? XLookAndFeel::C_fontSizeMedium : XLookAndFeel::C_fontSizeLarge));
        label.setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
        label.setJustificationType (right ? juce::Justification::centredRight : juce::Justification::centredLeft);
    }

    void x3rdPartyBackground (juce::Component& c, bool enabled)
    {
        const auto colour = enabled ? XGUIConstant::C_dialogEditorBackgroundColour : XGUIConstant::C_fieldDisabledColour;
        c.setColour (juce::TextEditor::backgroundColourId, colour);
        c.setColour (juce::ComboBox::backgroundColourId, colour);
        c.setEnabled (enabled);
    }

    void x3rdPartyFill (juce::ComboBox& box, int from, int to)
    {
        for (int i = from; i <= to; ++i)
            box.addItem (juce::String (i), i);
    }

    // A position fits a message of size bytes when its last byte is inside it.
    bool x3rdPartyFits (int start, int length, size_t size)
    {
        return start < 0 || length < 0 || (int) size >= start + length - 1;
    }

    int x3rdPartyFormatLength (int format)
    {
        switch (format)
        {
            case THIRD_PARTY_VALUE_INT32:   return 4;
            case THIRD_PARTY_VALUE_UINT16:  return 2;
            case THIRD_PARTY_VALUE_INT8:    return 1;
            case THIRD_PARTY_VALUE_TOVRIN:  return 3;
            default:                        return 0;
        }
    }

    void x3rdPartySelect (juce::ComboBox& box, int id)
    {
        if (box.indexOfItemId (id) >= 0)
            box.setSelectedId (id, juce::dontSendNotification);
        else
            box.setSelectedId (0, juce::dontSendNotification);
    }
}

const int XConsole3rdPartyScreen::C_transportTypeNameID[2] = { 451, 452 };
const int XConsole3rdPartyScreen::C_valueFormatNameID[8] = { 453, 466, 467, 468, 469, 460, 0, 0 };
const int XConsole3rdPartyScreen::C_checkSumTypeNameID[4] = { 453, 458, 459, 460 };

XConsole3rdPartyScreen* XConsole3rdPartyDialog::C_3rdPartyScreen = nullptr;
XScrollWindow* XConsole3rdPartyDialog::C_3rdPartyScroll = nullptr;

//==============================================================================
XConsole3rdPartyScreen::XConsole3rdPartyScreen()
{
    const auto label = [this] (juce::Label& l, int row, bool right = true, bool medium = false)
    {
        l.setText (row > 0 ? XTextTables::XlookupLabel (row) : juce::String(), juce::dontSendNotification);
        x3rdPartyStyle (l, right, medium);
        addAndMakeVisible (l);
    };

    label (descriptionLabel, 559);
    label (ipLabel, 429);
    label (portLabel, 430);
    label (protocolLabel, 431);
    label (statusLabel, 510, false);
    label (formatLabel, 433);
    label (maxLabel, 0);
    label (minLabel, 0);
    label (decimalLabel, 0);
    maxLabel.setText ("Control Value Max", juce::dontSendNotification);
    minLabel.setText ("Control Value Min", juce::dontSendNotification);
    decimalLabel.setText ("Num of decimal", juce::dontSendNotification);
    label (sourceFormatLabel, 432);
    label (checkSumLabel, 445);
    label (checkSumStartLabel, 446);
    label (checkSumLengthLabel, 447);
    label (writeLabel, 434);
    label (readLabel, 436);
    label (expectedLabel, 437);
    label (writeValueLabel, 471, false);
    label (writeStartLabel, 446);
    label (writeLengthLabel, 447);
    label (replyValueLabel, 471, false);
    label (replyStartLabel, 446);
    label (replyLengthLabel, 447);

    for (int i = 0; i < 3; ++i)
    {
        label (previewEntered[i], 480, true, true);
        label (previewHex[i], 478, true, true);
    }

    for (auto* editor : { &descriptionEditor, &ipEditor, &portEditor, &maxEditor, &minEditor, &writeEditor, &readEditor, &expectedEditor })
    {
        editor->setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        editor->setColour (juce::TextEditor::textColourId, juce::Colours::black);
        x3rdPartyBackground (*editor, true);
        editor->addListener (this);
        addAndMakeVisible (editor);
    }

    for (int i = 0; i < 2; ++i)
        protocolBox.addItem (XTextTables::XlookupLabel (C_transportTypeNameID[i]), i + 1);

    for (int i = 0; i < 6; ++i)
        formatBox.addItem (XTextTables::XlookupLabel (C_valueFormatNameID[i]), i + 1);

    for (int i = 0; i < 4; ++i)
    {
        decimalBox.addItem (juce::String (i), i + 1);
        checkSumBox.addItem (XTextTables::XlookupLabel (C_checkSumTypeNameID[i]), i + 1);
    }

    sourceFormatBox.addItem (XTextTables::XlookupLabel (461), 1);
    sourceFormatBox.addItem (XTextTables::XlookupLabel (463), 2);
    startByteBox.addItem ("None", x3rdPartyNoEndItem);
    endByteBox.addItem ("None", x3rdPartyNoEndItem);
    endByteBox.addItem ("CR", x3rdPartyNoEndItem + 1);
    endByteBox.addItem ("LF", x3rdPartyNoEndItem + 2);

    for (int b = 1; b <= 255; ++b)
    {
        startByteBox.addItem (juce::String::toHexString (b).paddedLeft ('0', 2), b);
        endByteBox.addItem (juce::String::toHexString (b).paddedLeft ('0', 2), b);
    }

    for (auto* box : { &protocolBox, &formatBox, &decimalBox, &sourceFormatBox, &checkSumBox, &checkSumStartBox, &checkSumLengthBox,
                       &startByteBox, &endByteBox, &writeStartBox, &writeLengthBox, &replyStartBox, &replyLengthBox })
    {
        x3rdPartyBackground (*box, true);
        box->setColour (juce::ComboBox::textColourId, juce::Colours::black);
        box->setColour (juce::ComboBox::arrowColourId, juce::Colours::black);
        box->addListener (this);
        addAndMakeVisible (box);
    }

    keepConnectedToggle.setButtonText (XTextTables::XlookupLabel (450));
    connectionTestButton.setButtonText (XTextTables::XlookupLabel (509));
    testWriteButton.setButtonText (XTextTables::XlookupLabel (482));
    testReadButton.setButtonText (XTextTables::XlookupLabel (483));

    for (auto* button : std::initializer_list<juce::Button*> { &keepConnectedToggle, &connectionTestButton, &writeToggle, &readToggle,
                                                               &testWriteButton, &testReadButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }

    setSize (765, 370);
}

XConsole3rdPartyScreen::~XConsole3rdPartyScreen()
{
    target = nullptr;
    stopTimer();
    testThread.reset();   // waits at most 10 s for a test still running
}

void XConsole3rdPartyScreen::Xsetup (XControlBaseComponent* newControl, XDSP3rdPartyParameterID* newTarget, bool write, bool read)
{
    control = newControl;
    target = newTarget;
    writeAllowed = write;
    readAllowed = read;

    // Nothing of an earlier, cancelled edit may survive.
    const XDSP3rdPartyParameterID fresh;
    workingCopy.XcopyFromIDObject (target != nullptr ? target : const_cast<XDSP3rdPartyParameterID*> (&fresh));
    workingCopy.writeTokens.clear();
    workingCopy.readTokens.clear();
    workingCopy.readResultTokens.clear();

    workingCopy.testStatus = 0;
    xreconstructComboBox();
    xreloadValueToScreen();
    setSize (getWidth(), groupTops[2] + 700);
    resized();
}

//==============================================================================
juce::String XConsole3rdPartyScreen::XgetTestStatusText (int state)
{
    switch (state)
    {
        case 1:  return XTextTables::XlookupLabel (511);
        case 2:  return XTextTables::XlookupLabel (512);
        case 3:  return XTextTables::XlookupLabel (513);
        default: return XTextTables::XlookupLabel (510);
    }
}

void XConsole3rdPartyScreen::xreloadValueToScreen()
{
    const juce::ScopedValueSetter<bool> guard (reloading, true);
    auto& w = workingCopy;
    const bool tcp = w.transport == 0;
    const bool formatUsed = w.valueFormat != THIRD_PARTY_VALUE_NONE;

    descriptionEditor.setText (w.XgetParameterDescriptionName(), false);
    ipEditor.setText (w.ipAddress, false);
    portEditor.setText (juce::String (w.port), false);
    protocolBox.setSelectedId (w.transport + 1, juce::dontSendNotification);
    keepConnectedToggle.setToggleState (w.keepTCPConnection, juce::dontSendNotification);
    keepConnectedToggle.setVisible (tcp);

    const bool testable = tcp && w.port >= 1 && w.port <= 65535 && XUtility::XconvertStringToIPAddress (w.ipAddress) != 0;
    connectionTestButton.setVisible (testable);
    statusLabel.setVisible (testable);
    const int state = w.testStatus;
    statusLabel.setText (XgetTestStatusText (state), juce::dontSendNotification);
    statusLabel.setColour (juce::Label::textColourId, state == 1 ? juce::Colours::blue
                                                    : state == 2 ? juce::Colours::green
                                                    : state == 3 ? juce::Colours::red : XGUIConstant::C_dialogScreenTextColour);
    connectionTestButton.setEnabled (state != 1);

    formatBox.setSelectedId ((int) w.valueFormat + 1, juce::dontSendNotification);
    maxEditor.setText (w.XconvertDSPRawToDSPString (w.dspMax), false);
    minEditor.setText (w.XconvertDSPRawToDSPString (w.dspMin), false);

    for (auto* c : std::initializer_list<juce::Component*> { &maxEditor, &minEditor, &maxLabel, &minLabel })
        c->setVisible (formatUsed);

    decimalBox.setSelectedId (w.dspDecimals + 1, juce::dontSendNotification);
    decimalBox.setVisible (w.valueFormat == THIRD_PARTY_VALUE_DECIMAL);
    decimalLabel.setVisible (w.valueFormat == THIRD_PARTY_VALUE_DECIMAL);

    // Commands
    sourceFormatBox.setSelectedId (w.stringFormat + 1, juce::dontSendNotification);
    startByteBox.setSelectedId (w.startType == THIRD_PARTY_START_CUSTOM ? (int) w.customStartByte : x3rdPartyNoEndItem, juce::dontSendNotification);

    // CR+LF has no item: no selection, and the value stays until another is picked.
    if (w.endType == THIRD_PARTY_END_CRLF)
        endByteBox.setSelectedId (0, juce::dontSendNotification);
    else
        endByteBox.setSelectedId (w.endType == THIRD_PARTY_END_CUSTOM ? (int) w.customEndByte : x3rdPartyNoEndItem + (int) w.endType,
                                  juce::dontSendNotification);

    checkSumBox.setSelectedId ((int) w.checkSumType + 1, juce::dontSendNotification);
    x3rdPartySelect (checkSumStartBox, w.checkSumStart);
    x3rdPartySelect (checkSumLengthBox, w.checkSumLength);
    const bool summed = w.checkSumType == THIRD_PARTY_CHECKSUM_INCLUDE_START || w.checkSumType == THIRD_PARTY_CHECKSUM_EXCLUDE_START;

    for (auto* c : std::initializer_list<juce::Component*> { &checkSumStartBox, &checkSumLengthBox, &checkSumStartLabel, &checkSumLengthLabel })
        c->setVisible (summed);

    const bool writeOn = writeAllowed && w.writeEnable;
    writeToggle.setToggleState (writeOn, juce::dontSendNotification);
    writeToggle.setEnabled (writeAllowed);
    writeEditor.setText (w.writeRawString, false);
    x3rdPartyBackground (writeEditor, writeOn);
    const bool W = writeOn && ! w.writeBytes.isEmpty();
    previewEntered[0].setVisible (W);
    previewHex[0].setVisible (W);
    x3rdPartySelect (writeStartBox, w.writeValueStart);
    x3rdPartySelect (writeLengthBox, w.writeValueLength);

    for (auto* box : { &writeStartBox, &writeLengthBox })
    {
        box->setVisible (W && formatUsed);
        x3rdPartyBackground (*box, W);
    }

    testWriteButton.setVisible (W);

    const bool readOn = readAllowed && tcp && w.readEnable;

    // With click notification, so that a read turned off here is cleared in the binding.
    readToggle.setToggleState (readOn, juce::sendNotificationSync);
    readToggle.setEnabled (readAllowed && tcp);
    readEditor.setText (w.readRawString, false);
    expectedEditor.setText (w.readResultRawString, false);
    x3rdPartyBackground (readEditor, readOn);
    x3rdPartyBackground (expectedEditor, readOn);
    const bool readShown = readOn && ! w.readBytes.isEmpty();
    previewEntered[1].setVisible (readShown);
    previewHex[1].setVisible (readShown);
    const bool R = readOn && ! w.readResultBytes.isEmpty();
    previewEntered[2].setVisible (R);
    previewHex[2].setVisible (R);
    x3rdPartySelect (replyStartBox, w.readResultValueStart);
    x3rdPartySelect (replyLengthBox, w.readResultValueLength);

    for (auto* box : { &replyStartBox, &replyLengthBox })
    {
        box->setVisible (R && formatUsed);
        x3rdPartyBackground (*box, R && formatUsed);
    }

    const bool positions = formatUsed && (W || R);

    for (auto* l : { &writeValueLabel, &writeStartLabel, &writeLengthLabel, &replyValueLabel, &replyStartLabel, &replyLengthLabel })
        l->setVisible (positions);

    testReadButton.setVisible (readOn && ! w.readBytes.isEmpty() && ! w.readResultBytes.isEmpty());
    repaint();
}

void XConsole3rdPartyScreen::xreconstructComboBox()
{
    auto& w = workingCopy;
    const int S = w.startByteCount, E = w.endByteCount;

    for (auto* box : { &checkSumStartBox, &checkSumLengthBox, &writeStartBox, &writeLengthBox, &replyStartBox, &replyLengthBox })
    {
        box->setSelectedId (0, juce::dontSendNotification);
        box->clear (juce::dontSendNotification);
    }

    int N = 0;

    for (auto* m : { &w.writeBytes, &w.readBytes, &w.readResultBytes })
        if (! m->isEmpty() && (N == 0 || (int) m->getSize() < N))
            N = (int) m->getSize();

    const bool summed = w.checkSumType == THIRD_PARTY_CHECKSUM_INCLUDE_START || w.checkSumType == THIRD_PARTY_CHECKSUM_EXCLUDE_START;

    if (N > 0 && summed)
    {
        x3rdPartyFill (checkSumStartBox, S + 1, N - E - juce::jmax (w.checkSumLength, 1) + 1);
        x3rdPartyFill (checkSumLengthBox, 1, juce::jmin (2, N - E - w.checkSumStart + 1));
    }

    checkSumStartBox.setEnabled (N > 0 && summed);
    checkSumLengthBox.setEnabled (N > 0 && summed);

    const auto positions = [&] (const juce::MemoryBlock& message, int start, int length, juce::ComboBox& startBox, juce::ComboBox& lengthBox)
    {
        const int size = (int) message.getSize();
        const bool used = size > 0 && w.valueFormat != THIRD_PARTY_VALUE_NONE;

        if (used)
        {
            x3rdPartyFill (startBox, S + 1, size - E - juce::jmax (length, 1) + 1);

            if (w.valueFormat == THIRD_PARTY_VALUE_DECIMAL)
                x3rdPartyFill (lengthBox, 1, size - E - start + 1);
            else
                x3rdPartyFill (lengthBox, x3rdPartyFormatLength (w.valueFormat), x3rdPartyFormatLength (w.valueFormat));
        }

        startBox.setEnabled (used);
        lengthBox.setEnabled (used);
    };

    positions (w.writeBytes, w.writeValueStart, w.writeValueLength, writeStartBox, writeLengthBox);
    positions (w.readResultBytes, w.readResultValueStart, w.readResultValueLength, replyStartBox, replyLengthBox);
}

//==============================================================================
void XConsole3rdPartyScreen::xresetTestState()
{
    workingCopy.testStatus = 0;
}

void XConsole3rdPartyScreen::xcommitRange (bool maximum)
{
    auto& w = workingCopy;
    const auto text = (maximum ? maxEditor : minEditor).getText().trim();

    if (! XUtility::XisDoubleNumberString (text))
        return;

    const int raw = w.XconvertDSPDoubleToDSPRaw (text.getDoubleValue());

    if (maximum)
    {
        if (raw == w.dspMax)
            return;

        if (raw < w.dspMin)
        {
            XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (145));
            return;
        }

        w.dspMax = raw;
    }
    else
    {
        if (raw == w.dspMin)
            return;

        if (raw > w.dspMax)
        {
            XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (146));
            return;
        }

        w.dspMin = raw;
    }

    xreconstructComboBox();
}

void XConsole3rdPartyScreen::xcommit (juce::TextEditor& editor, bool focusLost)
{
    if (target == nullptr || reloading)
        return;

    auto& w = workingCopy;
    const auto text = editor.getText();

    if (&editor == &descriptionEditor)
    {
        w.XsetParameterDescriptionName (text);
    }
    else if (&editor == &ipEditor)
    {
        if (text.isNotEmpty() && text != w.ipAddress)
        {
            juce::uint8 bytes[4] {};

            if (XUtility::XconvertStringToIPAddress (text, bytes) && XUtility::XconvertStringToIPAddress (text) != 0)
            {
                w.ipAddress = text;

                if (focusLost)
                    xresetTestState();
            }
            else
            {
                XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (53));
            }
        }
    }
    else if (&editor == &portEditor)
    {
        const int value = text.trim().getIntValue();

        if (value != w.port)
        {
            if (value < 1 || value > 65535)
            {
                XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (143));
            }
            else
            {
                w.port = value;

                if (focusLost)
                    xresetTestState();
            }
        }
    }
    else if (&editor == &maxEditor || &editor == &minEditor)
    {
        xcommitRange (&editor == &maxEditor);
    }
    else if (&editor == &readEditor)
    {
        bool changed = false;
        w.XsetReadRawString (text, changed);

        if (changed)
            xreconstructComboBox();
    }
    else if (&editor == &expectedEditor)
    {
        bool changed = false;
        w.XsetReadResultRawString (text, changed);

        if (changed)
            xreconstructComboBox();
    }
    else if (&editor == &writeEditor)
    {
        textEditorTextChanged (editor);
        return;
    }

    xreloadValueToScreen();
}

void XConsole3rdPartyScreen::textEditorTextChanged (juce::TextEditor& editor)
{
    if (target == nullptr || reloading)
        return;

    auto& w = workingCopy;
    const auto text = editor.getText();
    juce::StringArray ignored;

    if (&editor == &writeEditor)
    {
        if (text != w.writeRawString)
        {
            w.writeRawString = text;
            w.xconvertStringToBinary (text, w.writeBytes, ignored, false);

            if (! x3rdPartyFits (w.writeValueStart, w.writeValueLength, w.writeBytes.getSize()))
                w.writeValueStart = w.writeValueLength = -1;
        }

        xreconstructComboBox();
    }
    else if (&editor == &readEditor)
    {
        if (text != w.readRawString)
        {
            w.readRawString = text;
            w.xconvertStringToBinary (text, w.readBytes, ignored, false);
            w.XregenerateProxyKey();
            w.XregenerateParamKey();
            xreconstructComboBox();
        }
    }
    else if (&editor == &expectedEditor)
    {
        if (text != w.readResultRawString)
        {
            w.readResultRawString = text;
            w.xconvertStringToBinary (text, w.readResultBytes, ignored, false);

            if (! x3rdPartyFits (w.readResultValueStart, w.readResultValueLength, w.readResultBytes.getSize()))
                w.readResultValueStart = w.readResultValueLength = -1;
        }

        xreconstructComboBox();
    }
    else
    {
        return;
    }

    // The editor being typed in keeps its caret: only the rest is reloaded.
    const auto caret = editor.getCaretPosition();
    xreloadValueToScreen();
    editor.setCaretPosition (caret);
}

void XConsole3rdPartyScreen::comboBoxChanged (juce::ComboBox* box)
{
    if (target == nullptr || reloading)
        return;

    auto& w = workingCopy;
    const int id = box->getSelectedId();
    bool changed = false;

    if (box == &protocolBox && id > 0)
    {
        w.transport = id - 1;

        if (w.transport != 0)
            w.XsetReadEnable (false, changed);

        xreconstructComboBox();
    }
    else if (box == &formatBox && id > 0 && id != (int) w.valueFormat + 1)
    {
        w.valueFormat = (Kavrel3rdPartyValueFormat) (id - 1);
        const int forced = x3rdPartyFormatLength (w.valueFormat);

        for (auto* length : { &w.writeValueLength, &w.readResultValueLength })
            *length = forced > 0 ? forced : (*length <= 0 ? 4 : *length);

        w.xrebuildByteImages();
        xreconstructComboBox();
    }
    else if (box == &decimalBox && id > 0 && id <= 5 && id != w.dspDecimals + 1)
    {
        w.dspDecimals = id - 1;
        xreconstructComboBox();
    }
    else if (box == &sourceFormatBox && id > 0 && id != w.stringFormat + 1)
    {
        w.stringFormat = id - 1;
        juce::StringArray ignored;

        if (w.writeRawString.isNotEmpty())   w.xconvertStringToBinary (w.writeRawString, w.writeBytes, ignored, false);
        if (w.readRawString.isNotEmpty())    w.xconvertStringToBinary (w.readRawString, w.readBytes, ignored, false);
        if (w.readResultRawString.isNotEmpty()) w.xconvertStringToBinary (w.readResultRawString, w.readResultBytes, ignored, false);

        if (! x3rdPartyFits (w.writeValueStart, w.writeValueLength, w.writeBytes.getSize()))
            w.writeValueStart = w.writeValueLength = -1;

        if (! x3rdPartyFits (w.readResultValueStart, w.readResultValueLength, w.readResultBytes.getSize()))
            w.readResultValueStart = w.readResultValueLength = -1;

        w.XregenerateProxyKey();
        w.XregenerateParamKey();
        xreconstructComboBox();
    }
    else if (box == &startByteBox && id > 0)
    {
        bool second = false;

        if (id < x3rdPartyNoEndItem)
        {
            w.XsetStartByteType (THIRD_PARTY_START_CUSTOM, changed);
            w.XsetStartBytesCustom ((unsigned char) id, second);
        }
        else
        {
            w.XsetStartByteType (THIRD_PARTY_START_NONE, changed);
        }

        if (changed || second)
            xreconstructComboBox();
    }
    else if (box == &endByteBox && id > 0)
    {
        bool second = false;

        if (id < x3rdPartyNoEndItem)
        {
            w.XsetEndByteType (THIRD_PARTY_END_CUSTOM, changed);
            w.XsetEndBytesCustom ((unsigned char) id, second);
        }
        else
        {
            w.XsetEndByteType ((Kavrel3rdPartyStringEnd) (id - x3rdPartyNoEndItem), changed);
        }

        if (changed || second)
            xreconstructComboBox();
    }
    else if (box == &checkSumBox && id > 0)
    {
        w.XsetCheckSumType ((Kavrel3rdPartyCheckSumType) (id - 1), changed);

        if (changed)
            xreconstructComboBox();
    }
    else if (box == &checkSumStartBox && id > 0)
    {
        w.XsetCheckSumStart (id, changed);

        if (changed)
            xreconstructComboBox();
    }
    else if (box == &checkSumLengthBox && id > 0)
    {
        w.XsetCheckSumLength (id, changed);

        if (changed)
            xreconstructComboBox();
    }
    else if ((box == &writeStartBox || box == &writeLengthBox) && id > 0)
    {
        const int start = box == &writeStartBox ? id : w.writeValueStart;
        const int length = box == &writeLengthBox ? id : w.writeValueLength;

        if ((int) w.writeBytes.getSize() >= start + length - 1)
        {
            w.writeValueStart = start;
            w.writeValueLength = length;
            xreconstructComboBox();
        }
    }
    else if ((box == &replyStartBox || box == &replyLengthBox) && id > 0)
    {
        const int start = box == &replyStartBox ? id : w.readResultValueStart;
        const int length = box == &replyLengthBox ? id : w.readResultValueLength;

        if ((int) w.readResultBytes.getSize() >= start + length - 1)
        {
            w.readResultValueStart = start;
            w.readResultValueLength = length;
            xreconstructComboBox();
        }
    }

    xreloadValueToScreen();
}

void XConsole3rdPartyScreen::buttonClicked (juce::Button* button)
{
    if (target == nullptr)
        return;

    auto& w = workingCopy;

    if (button == &readToggle)
    {
        bool changed = false;
        w.XsetReadEnable (readToggle.getToggleState(), changed);

        if (changed && ! reloading)
            xreconstructComboBox();

        if (reloading)
            return;
    }
    else if (reloading)
    {
        return;
    }
    else if (button == &keepConnectedToggle)
    {
        w.keepTCPConnection = keepConnectedToggle.getToggleState();
    }
    else if (button == &writeToggle)
    {
        if (writeToggle.getToggleState() != w.writeEnable)
        {
            w.writeEnable = writeToggle.getToggleState();
            w.xrebuildByteImages();
            xreconstructComboBox();
        }
    }
    else if (button == &connectionTestButton)
    {
        xstartConnectionTest();
    }
    else if (button == &testWriteButton || button == &testReadButton)
    {
        xopenTest (button == &testReadButton);
    }

    xreloadValueToScreen();
}

void XConsole3rdPartyScreen::xstartConnectionTest()
{
    connectionTestButton.setEnabled (false);
    statusLabel.setColour (juce::Label::textColourId, juce::Colours::blue);
    statusLabel.setText (XgetTestStatusText (1), juce::dontSendNotification);

    if (testThread != nullptr && testThread->isThreadRunning())
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (158));
        return;
    }

    testThread.reset();
    workingCopy.testStatus = 1;
    testThread = std::make_unique<XDSP3rdPartyTestProcessor> (2, &workingCopy);
    testThread->startThread();
    startTimer (1000);
}

void XConsole3rdPartyScreen::timerCallback()
{
    int state = 0;

    {
        // The test thread writes the state under this lock.
        const juce::ScopedLock sl (XDSP3rdPartyTestProcessor::C_testLock);
        state = workingCopy.testStatus;
    }

    if (state == 1)
        startTimer (1000);

    statusLabel.setText (XgetTestStatusText (state), juce::dontSendNotification);
    statusLabel.setColour (juce::Label::textColourId, state == 1 ? juce::Colours::blue
                                                    : state == 2 ? juce::Colours::green
                                                    : state == 3 ? juce::Colours::red : XGUIConstant::C_dialogScreenTextColour);
    connectionTestButton.setEnabled (state != 1);
}

void XConsole3rdPartyScreen::xopenTest (bool read)
{
    auto* dialog = XConsole3rdPartyTestDialog::XgetInstance();
    XConsole3rdPartyTestDialog::C_3rdPartyScreen->XactivateScreen (&workingCopy, read);
    XModalDialog::XdisplayModalDialog (dialog, XTextTables::XlookupLabel (read ? 483 : 482), true, false, 0);
}

//==============================================================================
XConsole3rdPartyDialog::XConsole3rdPartyDialog()
{
    XbuildScrollingScreen (*this, thirdPartyScreen, thirdPartyScroll, C_3rdPartyScreen, C_3rdPartyScroll);

    XaddOkCancelButtons (*this, *this, okButton, cancelButton);

    setSize (845, 610);
}

XConsole3rdPartyDialog::~XConsole3rdPartyDialog()
{
    XdropScrollingScreen (*this, thirdPartyScreen, thirdPartyScroll, C_3rdPartyScreen, C_3rdPartyScroll);
}

XConsole3rdPartyDialog* XConsole3rdPartyDialog::XgetInstance()  { return console3rdPartyDialogSingleton.XgetInstance(); }
void XConsole3rdPartyDialog::XdeleteInstance()                 { console3rdPartyDialogSingleton.XdeleteInstance(); }

void XConsole3rdPartyDialog::XsetupDialog (XControlBaseComponent* newModel, XDSP3rdPartyParameterID* newParameter,
                                           bool writeSection, bool readSection, bool toggles)
{
    model = newModel;
    parameter = newParameter;
    thirdPartyScreen->Xsetup (model, parameter, writeSection, readSection || toggles);
}

void XConsole3rdPartyDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsole3rdPartyDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    thirdPartyScroll->setSize (w - 4, h - 54);
    thirdPartyScreen->setSize (w < 849 ? 825 : w - 24, thirdPartyScreen->getHeight());
    XplaceOkCancelButtons (okButton, cancelButton, w, h);
}

void XConsole3rdPartyDialog::buttonClicked (juce::Button* button)
{
    if (button == &cancelButton)
    {
        XendDialog (*this, 1);
        return;
    }

    if (button != &okButton)
        return;

    auto& screen = *thirdPartyScreen;

    if (screen.target != nullptr)
    {
        // Commit what is still being typed in a field.
        if (auto* focused = dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()); focused != nullptr && screen.isParentOf (focused))
            screen.textEditorFocusLost (*focused);

        screen.target->XcopyFromIDObject (&screen.workingCopy);
    }

    if (auto* control = screen.control; control != nullptr && control->controlKind == 2 && ! control->parameterIDs.isEmpty())
    {
        if (auto* binding = dynamic_cast<XDSP3rdPartyParameterID*> (control->parameterIDs.getFirst()))
        {
            control->XfillUnsetRange (binding->dspMax, binding->dspMin);
        }
    }

    XendDialog (*this, 0);
}
