/*
 * Lets the user bind a control to the messages of a generic protocol, editing a private copy of
 * the binding until Ok. Xsetup fills workingCopy, looks up its protocol and builds one row per key
 * attribute. Edits enter the copy through xcommit for texts and comboBoxChanged for lists, and
 * both then reload the text fields from it, so refused input disappears. Rows must match
 * descriptions before values are reloaded: a protocol change runs xtakeProtocol, then
 * xreconstructParamKeyFields, then xreloadValueToScreen. The dialog copies the result back on Ok.
 */
#include "XConsoleGenericControlDialog.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <base/parameters/XGenericAttributeText.h>
#include <base/utilities/XUtility.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/thirdparty/XGenericMessageDescription.h>
#include <definitions/thirdparty/XGenericProtocolDefinition.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/windows/XScrollWindow.h>
#include <model/controls/XControlBaseComponent.h>

#include <cmath>

namespace
{
    XComponentSingletonHolder<XConsoleGenericControlDialog> consoleGenericControlDialogSingleton;

    // Item id for "no message", which the binding stores as message ID 0. A juce::ComboBox
    // reserves id 0 for "nothing selected", so 0 cannot be an item; xreconstructComboBox and
    // comboBoxChanged convert between the two.
    constexpr int xGenericNoMessage = -1;

    void xGenericStyle (juce::Label& label)
    {
        label.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        label.setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
    }

    void xGenericStyle (juce::Component& field)
    {
        if (auto* editor = dynamic_cast<juce::TextEditor*> (&field))
            editor->setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));

        field.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
        field.setColour (juce::ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
        field.setColour (juce::TextEditor::textColourId, juce::Colours::black);
        field.setColour (juce::ComboBox::textColourId, juce::Colours::black);
        field.setColour (juce::ComboBox::arrowColourId, juce::Colours::black);
    }

    XGenericProtocolDefinition* xGenericProtocol (juce::uint32 id)
    {
        return id != 0 ? dynamic_cast<XGenericProtocolDefinition*> (XDefinitionLibraryManager::XgetDefinition (id)) : nullptr;
    }

    // A range text gives a value only when it is a number inside the 32-bit range.
    bool xGenericRangeValue (const juce::String& text, int& value)
    {
        if (! XUtility::XisDoubleNumberString (text.trim()))
            return false;

        // Halves round upwards: 2.5 gives 3 and -2.5 gives -2.
        const double rounded = std::floor (text.trim().getDoubleValue() + 0.5);

        // Written as a negated range test so that a NaN, which fails both comparisons, is refused
        // too. It must precede the cast, since converting a double outside the int range is
        // undefined.
        if (! (rounded >= -2147483648.0 && rounded <= 2147483647.0))
            return false;

        value = (int) rounded;
        return true;
    }
}

XConsoleGenericControlScreen* XConsoleGenericControlDialog::C_genericScreen = nullptr;
XScrollWindow* XConsoleGenericControlDialog::C_genericScroll = nullptr;

//==============================================================================
XConsoleGenericControlScreen::XConsoleGenericControlScreen()
{
    ipLabel.setText (XTextTables::XlookupLabel (429), juce::dontSendNotification);
    maxLabel.setText ("Control Value Max", juce::dontSendNotification);
    minLabel.setText ("Control Value Min", juce::dontSendNotification);
    decimalLabel.setText ("Num of decimal", juce::dontSendNotification);
    const int messageRows[5] = { 431, 630, 631, 632, 633 };

    for (int k = 0; k < 5; ++k)
        messageLabels[k].setText (XTextTables::XlookupLabel (messageRows[k]), juce::dontSendNotification);

    for (auto* l : { &ipLabel, &maxLabel, &minLabel, &decimalLabel, &messageLabels[0], &messageLabels[1], &messageLabels[2],
                     &messageLabels[3], &messageLabels[4] })
    {
        xGenericStyle (*l);
        addAndMakeVisible (l);
    }

    for (auto* e : { &ipEditor, &maxEditor, &minEditor })
    {
        xGenericStyle (static_cast<juce::Component&> (*e));
        e->addListener (this);
        addAndMakeVisible (e);
    }

    // Item ids are the decimal count plus one, because id 0 means no selection: 0 to 3 decimals
    // become ids 1 to 4.
    for (int i = 0; i < 4; ++i)
        decimalBox.addItem (juce::String (i), i + 1);

    // Id 1 stands for no protocol. The entries added below use the definition's own ID as item id,
    // so a selection converts straight to a protocolID.
    protocolBox.addItem (XTextTables::XlookupLabel (453), 1);

    // Built once: the list does not follow later changes of the library.
    if (auto* library = XDefinitionLibraryManager::XgetLibrary (XDefinitionLibraryManager::XLIB_GENERIC_PROTOCOL))
        for (auto id : library->XgetDefinitionIDList())
            if (auto* protocol = xGenericProtocol (id))
                protocolBox.addItem (protocol->XgetDescription().isNotEmpty() ? protocol->XgetDescription() : protocol->XgetName(), (int) id);

    for (auto* box : { &decimalBox, &protocolBox, &writeBox, &writeReplyBox, &readBox, &readReplyBox })
    {
        xGenericStyle (*box);
        box->addListener (this);
        addAndMakeVisible (box);
    }

    xfillMessages (true, 453);
    setSize (765, 370);
}

XConsoleGenericControlScreen::~XConsoleGenericControlScreen()
{
    parameter = nullptr;
    rows.clear();
}

// Refills the four message boxes from the protocol in workingCopy, so protocolID has to be set
// first. Without a protocol each box holds a single "no message" entry labelled from emptyLabel;
// with one, that entry appears only if withNone is set, ahead of the protocol's messages under
// their own IDs.
void XConsoleGenericControlScreen::xfillMessages (bool withNone, int emptyLabel)
{
    auto* protocol = xGenericProtocol (workingCopy.protocolID);

    for (auto* box : { &writeBox, &writeReplyBox, &readBox, &readReplyBox })
    {
        box->clear (juce::dontSendNotification);

        if (protocol == nullptr || withNone)
            box->addItem (XTextTables::XlookupLabel (protocol == nullptr ? emptyLabel : 453), xGenericNoMessage);

        if (protocol != nullptr)
            for (auto& [id, message] : protocol->XgetProtocolDescription().messages)
                if (message != nullptr)
                    box->addItem (message->name.isNotEmpty() ? message->name : juce::String (id), id);
    }
}

// Points descriptions at the key list inside the library's definition; nothing is copied, so the
// pointer is good only while that definition lives. The rows and workingCopy are not touched, so
// the caller has to bring them into step.
bool XConsoleGenericControlScreen::xtakeProtocol (juce::uint32 id)
{
    auto* protocol = xGenericProtocol (id);
    descriptions = protocol != nullptr ? &protocol->XgetProtocolDescription().keyParameterIDs : nullptr;
    descriptionCount = descriptions != nullptr ? descriptions->size() : 0;
    return protocol != nullptr;
}

void XConsoleGenericControlScreen::Xsetup (XControlBaseComponent* newControl, XDSPGenericParameterID* newParameter)
{
    control = newControl;
    parameter = newParameter;

    XDSPGenericParameterID fresh;
    workingCopy.XcopyFromIDObject (parameter != nullptr ? parameter : &fresh);

    // A protocol the library does not hold counts as none.
    if (! xtakeProtocol (workingCopy.protocolID))
    {
        xtakeProtocol (0);
        protocolBox.setSelectedId (1, juce::dontSendNotification);
    }

    // The order matters: the boxes need their items before a selection can be made, and the rows
    // must exist before values are written to them.
    xfillMessages (true, 453);
    xreconstructParamKeyFields();
    xreconstructComboBox();
    xreloadValueToScreen();
    // The last group starts at 330 and needs 25 pixels per row plus 30: four attributes give 330 +
    // 100 + 30 = 460.
    setSize (getWidth(), groupTops[3] + 25 * descriptionCount + 30);
}

void XConsoleGenericControlScreen::xreconstructParamKeyFields()
{
    const int n = descriptions != nullptr ? descriptionCount : 0;

    // Existing rows are reused and only the shortfall is created, so each editor gets its listener
    // once. Rows are held by pointer because the screen keeps the addresses of its children, which
    // must not move when the vector grows.
    while ((int) rows.size() < n)
    {
        auto row = std::make_unique<XRow>();
        xGenericStyle (row->name);
        xGenericStyle (row->kind);
        xGenericStyle (static_cast<juce::Component&> (row->value));
        row->value.addListener (this);
        addAndMakeVisible (row->name);
        addAndMakeVisible (row->kind);
        addAndMakeVisible (row->value);
        rows.push_back (std::move (row));
    }

    // Surplus rows are destroyed here; a juce component leaves its parent in its destructor, so no
    // explicit removal is needed.
    rows.resize ((size_t) n);

    for (int i = 0; i < n; ++i)
    {
        const auto* description = (*descriptions)[i];
        const int kind = description != nullptr ? description->dataType : 0;
        rows[(size_t) i]->name.setText (description != nullptr ? description->name + " :" : juce::String(), juce::dontSendNotification);
        rows[(size_t) i]->kind.setText (juce::isPositiveAndBelow (kind, XDeviceGenericParameterID::C_paramTypeCount)
                                            ? XDeviceGenericParameterID::C_paramTypeName[kind] : XDeviceGenericParameterID::C_paramTypeName[0],
                                        juce::dontSendNotification);
    }

    // New rows have no bounds yet, and a later setSize would call resized() only if the size
    // really changed.
    resized();
    repaint();
}

void XConsoleGenericControlScreen::xreconstructComboBox()
{
    // While this is set comboBoxChanged returns at once, so selecting items here cannot be taken
    // for a user's choice and written back.
    const juce::ScopedValueSetter<bool> guard (reloading, true);
    auto& w = workingCopy;

    // A stored decimal count outside the list is shown as it is and kept.
    if (w.dspDecimals >= 0 && w.dspDecimals <= 3)
        decimalBox.setSelectedId (w.dspDecimals + 1, juce::dontSendNotification);
    else
        decimalBox.setText (juce::String (w.dspDecimals), juce::dontSendNotification);

    protocolBox.setSelectedId (w.protocolID == 0 ? 1 : (int) w.protocolID, juce::dontSendNotification);

    const juce::uint32 ids[4] = { w.writeMessageID, w.writeReplyMessageID, w.readMessageID, w.readReplyMessageID };
    juce::ComboBox* boxes[4] = { &writeBox, &writeReplyBox, &readBox, &readReplyBox };

    for (int k = 0; k < 4; ++k)
        boxes[k]->setSelectedId (ids[k] == 0 ? xGenericNoMessage : (int) ids[k], juce::dontSendNotification);
}

// Overwrites the text fields with the working copy, discarding text that was not accepted; Escape
// relies on this. Rows exist only while descriptions is set, hence no null test of it in the loop.
void XConsoleGenericControlScreen::xreloadValueToScreen()
{
    auto& w = workingCopy;
    ipEditor.setText (w.ipAddress, false);
    maxEditor.setText (juce::String (w.dspMax), false);
    minEditor.setText (juce::String (w.dspMin), false);
    const auto& attributes = w.keyAttributes;

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const int index = (int) i;
        const auto* description = (*descriptions)[index];
        juce::String shown;

        // Only a value stored with the kind its description gives is shown.
        if (description != nullptr && index < attributes.count && attributes.typeList[index] == description->dataType)
            shown = XGenericAttributeText::Xformat (description->dataType, attributes.locationList[index], attributes.lengthList[index]);

        rows[i]->value.setText (shown, false);
    }
}

//==============================================================================
void XConsoleGenericControlScreen::xstoreAttribute (int index, const juce::String& text)
{
    // Stores one row's text in the key attribute of the same index. A value out of range is
    // reported; other text that does not parse, or an index past the stored attributes, is ignored
    // silently. In each case the copy keeps its old value.
    auto& attributes = workingCopy.keyAttributes;
    const auto* description = descriptions != nullptr ? (*descriptions)[index] : nullptr;

    if (description == nullptr)
        return;

    const int kind = description->dataType;
    juce::MemoryBlock bytes;
    const auto outcome = XGenericAttributeText::Xparse (kind, text, bytes);

    if (outcome == XGenericAttributeText::XOUT_OF_RANGE)
    {
        XMessageBox::XshowWarningMessage (description->name + ": " + text.trim() + " - "
                                          + XDeviceGenericParameterID::C_paramTypeName[kind]);
        return;
    }

    if (outcome != XGenericAttributeText::XSTORED || index >= attributes.count)
        return;

    // Kinds 1 and 12 are replaced through XreplaceKeyAttr, kind 12 with the text as typed and kind
    // 1 with the parsed bytes. The other kinds are copied in place below, where the length must
    // match because a longer value would run past the stored one.
    if (kind == 1 || kind == 12)
    {
        if (kind == 12)
            workingCopy.XreplaceKeyAttr ((unsigned int) index, text);
        else
            workingCopy.XreplaceKeyAttr ((unsigned int) index, static_cast<const unsigned char*> (bytes.getData()), (unsigned int) bytes.getSize());

        return;
    }

    // The fixed kinds are written in place, and only over a value of the same kind.
    if (attributes.typeList[index] == kind && attributes.lengthList[index] == (juce::uint32) bytes.getSize())
        std::memcpy (attributes.locationList[index], bytes.getData(), bytes.getSize());
}

void XConsoleGenericControlScreen::xcommit (juce::TextEditor& editor)
{
    if (parameter == nullptr)
        return;

    auto& w = workingCopy;
    const auto text = editor.getText();

    if (&editor == &ipEditor)
    {
        if (text.isNotEmpty())
        {
            juce::uint8 bytes[4] {};

            // The first conversion checks the form, the second refuses an address whose value is
            // 0. Empty text skips both and gives no warning.
            if (XUtility::XconvertStringToIPAddress (text, bytes) && XUtility::XconvertStringToIPAddress (text) != 0)
                w.ipAddress = text;
            else
                XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (53));
        }
    }
    else if (&editor == &maxEditor || &editor == &minEditor)
    {
        const bool maximum = &editor == &maxEditor;
        int value = 0;

        // With a range of 0 to 100, typing 100.4 as maximum rounds to 100 and changes nothing,
        // while -5 lies below the minimum and is refused with a warning. A maximum equal to the
        // minimum is accepted. Text that is no number is dropped silently.
        if (xGenericRangeValue (text, value) && value != (maximum ? w.dspMax : w.dspMin))
        {
            if (maximum && value < w.dspMin)
                XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (145));
            else if (! maximum && value > w.dspMax)
                XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (146));
            else
                (maximum ? w.dspMax : w.dspMin) = value;

            xreconstructComboBox();
        }
    }
    else
    {
        for (size_t i = 0; i < rows.size(); ++i)
            if (&editor == &rows[i]->value)
                xstoreAttribute ((int) i, text);
    }

    // Runs after accepted and refused input alike, so the editors show what the copy holds: a
    // refused entry reverts and an accepted 99.6 turns into the stored 100.
    xreloadValueToScreen();
}

void XConsoleGenericControlScreen::comboBoxChanged (juce::ComboBox* box)
{
    if (parameter == nullptr || reloading)
        return;

    auto& w = workingCopy;
    // Id 0 comes from a box whose text matches no item, such as an unlisted decimal count; the
    // branches below leave the copy alone for it.
    const int id = box->getSelectedId();

    if (box == &decimalBox)
    {
        if (id > 0 && id <= 5 && id - 1 != w.dspDecimals)
            w.dspDecimals = id - 1;
    }
    else if (box == &protocolBox && id > 0)
    {
        const auto protocolID = id == 1 ? 0u : (juce::uint32) id;

        if (protocolID != w.protocolID)
        {
            w.protocolID = protocolID;

            if (! xtakeProtocol (protocolID))
            {
                xfillMessages (true, 60);
            }
            else
            {
                // The copy goes through the protocol's initialisation before the rows are rebuilt,
                // because the reload at the end reads keyAttributes and shows only values whose
                // kind matches the new descriptions. Picking the protocol already in use skips all
                // this and keeps the entered values.
                xGenericProtocol (protocolID)->XgetProtocolDescription().XinitializeParameterIDData (&w);
                xfillMessages (false, 60);
            }

            xreconstructParamKeyFields();
            setSize (getWidth(), groupTops[3] + 25 * descriptionCount + 30);
        }
    }
    else if (box == &writeBox || box == &writeReplyBox || box == &readBox || box == &readReplyBox)
    {
        // The "no message" item maps back to ID 0. The conditional below yields the chosen member
        // itself, so the assignment writes straight into the copy.
        const auto message = id == xGenericNoMessage || id <= 0 ? 0u : (juce::uint32) id;

        if (id != 0)
            (box == &writeBox ? w.writeMessageID : box == &writeReplyBox ? w.writeReplyMessageID
                              : box == &readBox ? w.readMessageID : w.readReplyMessageID) = message;
    }

    // xfillMessages may have cleared the selections, so they are set again from the copy.
    xreconstructComboBox();
    xreloadValueToScreen();
}

void XConsoleGenericControlScreen::buttonClicked (juce::Button*)
{
    if (parameter != nullptr)
        xreloadValueToScreen();
}

void XConsoleGenericControlScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    // Heights of the frames whose tops are in groupTops, with 10 pixels between frames: 75 + 80 =
    // 155, and the next starts at 165. The last height must follow the same formula as the setSize
    // calls, or the frame would not fit the screen.
    const int heights[4] = { 55, 80, 155, 25 * descriptionCount + 30 };
    const int titles[4] = { 634, 428, 635, 636 };

    for (int i = 0; i < 4; ++i)
    {
        g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
        g.drawRoundedRectangle (50.0f, (float) groupTops[i], (float) (w - 100), (float) heights[i], 5.0f, 1.0f);
        g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
        g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
        g.drawText (XTextTables::XlookupLabel (titles[i]), 55, groupTops[i] + 2, 400, 15, juce::Justification::centredLeft, true);
    }
}

void XConsoleGenericControlScreen::resized()
{
    const int w = getWidth();
    ipLabel.setBounds (70, 30, 100, 20);
    ipEditor.setBounds (175, 30, 200, 20);
    maxLabel.setBounds (70, 95, 100, 20);
    maxEditor.setBounds (175, 95, 200, 20);
    minLabel.setBounds (w / 2 + 20, 95, 100, 20);
    minEditor.setBounds (w / 2 + 125, 95, 200, 20);
    decimalLabel.setBounds (70, 120, 100, 20);
    decimalBox.setBounds (175, 120, 200, 20);
    juce::ComboBox* boxes[5] = { &protocolBox, &writeBox, &writeReplyBox, &readBox, &readReplyBox };

    for (int k = 0; k < 5; ++k)
    {
        messageLabels[k].setBounds (70, 185 + 25 * k, 100, 20);
        boxes[k]->setBounds (175, 185 + 25 * k, 200, 20);
    }

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const int y = 350 + 25 * (int) i;
        rows[i]->name.setBounds (70, y, 100, 20);
        rows[i]->kind.setBounds (175, y, 150, 20);
        rows[i]->value.setBounds (345, y, w - 365, 20);
    }
}

//==============================================================================
XConsoleGenericControlDialog::XConsoleGenericControlDialog()
{
    XbuildScrollingScreen (*this, genericScreen, genericScroll, C_genericScreen, C_genericScroll);

    XaddOkCancelButtons (*this, *this, okButton, cancelButton);

    setSize (845, 610);
}

XConsoleGenericControlDialog::~XConsoleGenericControlDialog()
{
    XdropScrollingScreen (*this, genericScreen, genericScroll, C_genericScreen, C_genericScroll);
}

XConsoleGenericControlDialog* XConsoleGenericControlDialog::XgetInstance()  { return consoleGenericControlDialogSingleton.XgetInstance(); }
void XConsoleGenericControlDialog::XdeleteInstance()                       { consoleGenericControlDialogSingleton.XdeleteInstance(); }

// Keeps bare pointers: control and parameter must stay alive until the dialog ends, as Ok writes
// through them. Call it for each use, since the single instance still holds the previous binding.
void XConsoleGenericControlDialog::XsetupDialog (XControlBaseComponent* newModel, XDSPGenericParameterID* newParameter)
{
    model = newModel;
    parameter = newParameter;
    genericScreen->Xsetup (model, parameter);
}

void XConsoleGenericControlDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsoleGenericControlDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    genericScroll->setSize (w - 4, h - 54);
    // At 849 both branches give 825, so the width grows without a jump. The height is kept because
    // it follows from the row count.
    genericScreen->setSize (w < 849 ? 825 : w - 24, genericScreen->getHeight());
    XplaceOkCancelButtons (okButton, cancelButton, w, h);
}

void XConsoleGenericControlDialog::buttonClicked (juce::Button* button)
{
    if (button == &cancelButton)
    {
        XendDialog (*this, 1);
        return;
    }

    if (button != &okButton)
        return;

    auto& screen = *genericScreen;

    if (screen.parameter != nullptr)
        screen.parameter->XcopyFromIDObject (&screen.workingCopy);

    // For a control of kind 3 the range comes from the control's own first parameter, read after
    // the copy above so that it already has the new limits when it is the one edited.
    // XfillUnsetRange takes the maximum first.
    if (auto* control = screen.control; control != nullptr && control->controlKind == 3 && ! control->parameterIDs.isEmpty())
    {
        if (auto* p = dynamic_cast<XDSPGenericParameterID*> (control->parameterIDs.getFirst()))
        {
            control->XfillUnsetRange (p->dspMax, p->dspMin);
        }
    }

    XendDialog (*this, 0);
}
