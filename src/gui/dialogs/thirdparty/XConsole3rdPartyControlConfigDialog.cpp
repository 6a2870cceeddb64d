/*
 * Lets the user give, change or remove the third-party name of the DSP parameter behind one
 * control, and shows the parameter's type and range below it. XsetupDialog hands the control to
 * the screen, whose Xsetup loads the stored name and the read-only rows; without a control
 * xpressOk returns at once. The screen checks the text as it is typed, and Return reaches xpressOk
 * through the listener list, on the same path as a click on Ok. The dialog works directly on the
 * screen's storedName and enteredName, and xpressOk updates storedName only after a request has
 * succeeded.
 */
#include "XConsole3rdPartyControlConfigDialog.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/utilities/XUtility.h>
#include <definitions/modules/XParameterDefinition.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/windows/XScrollWindow.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/dsp/XDSPModuleComponent.h>

namespace
{
    XComponentSingletonHolder<XConsole3rdPartyControlConfigDialog> console3rdPartyConfigDialogSingleton;

    // Labels of the read-only rows from top to bottom. Their order has to match the indices Xsetup
    // fills in rows[], or a value appears beside the wrong label.
    constexpr int xConfigDialogRowLabels[XConsole3rdPartyControlConfigScreen::C_rowCount] = { 494, 159, 474, 475, 495, 496, 497, 498 };
    // Label 1163 is the data type's "Number"; 490 is a document's number.
    constexpr int xConfigDialogTypeNames[4] = { 453, 492, 491, 1163 };
    constexpr int xConfigDialogMaxNameLength = 32;

    enum : int
    {
        xConfigMessageEmpty = 90,
        xConfigMessageSetError = 152,
        xConfigMessageRemoveError = 153,
        xConfigMessageInvalidChar = 154,
        xConfigMessageNameUsed = 155,
        xConfigMessageCountReached = 156,
        xConfigMessageTooLong = 280
    };

    XDSPModuleComponent* xConfigDialogModule (XControlBaseComponent& control)
    {
        return dynamic_cast<XDSPModuleComponent*> (control.offlineModule);
    }

    // Null for a control kind other than 1 or a definition of another class. Xsetup then shows
    // type 0 and answers yes for toggle and increment.
    XDSPParameterDefinition* xConfigDialogDefinition (XControlBaseComponent& control)
    {
        return control.controlKind == 1 ? dynamic_cast<XDSPParameterDefinition*> (control.parameterDefinition) : nullptr;
    }

    // The binding a configuration can be attached to: one maker DSP parameter
    // of a DSP module.
    bool xConfigDialogUsable (XControlBaseComponent& control)
    {
        // Exactly one ID is required because the requests go out under that ID's key: no ID, or
        // two, would leave the target undefined. The module test is what lets xpressOk dereference
        // its module pointer after checking usable alone.
        return control.controlKind == 1 && control.parameterIDs.size() == 1 && control.parameterIDs.getFirst() != nullptr
            && xConfigDialogModule (control) != nullptr;
    }

    // Processors of DSP type 0 hold 100 configurations, all others 1000.
    unsigned int xConfigDialogLimit (XControlBaseComponent& control)
    {
        if (control.controlKind == 1 && ! control.parameterIDs.isEmpty())
            if (auto* kavrel = dynamic_cast<XDSPKavrelParameterID*> (control.parameterIDs.getFirst()); kavrel != nullptr && kavrel->dspType == 0)
                return 100;

        return 1000;
    }

    void xConfigDialogStyle (juce::Label& label)
    {
        label.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        label.setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
        label.setJustificationType (juce::Justification::centredRight);
    }

    void xConfigDialogStyle (juce::TextEditor& editor, juce::Colour background)
    {
        editor.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        editor.setColour (juce::TextEditor::backgroundColourId, background);
        editor.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    }

    juce::String xConfigDialogYesNo (bool yes)   { return XTextTables::XlookupLabel (yes ? 81 : 82); }
}

XConsole3rdPartyControlConfigScreen* XConsole3rdPartyControlConfigDialog::C_3rdPartyScreen = nullptr;
XScrollWindow* XConsole3rdPartyControlConfigDialog::C_3rdPartyScroll = nullptr;

//==============================================================================
XConsole3rdPartyControlConfigScreen::XConsole3rdPartyControlConfigScreen()
{
    nameLabel.setText (XTextTables::XlookupLabel (493), juce::dontSendNotification);
    xConfigDialogStyle (nameLabel);
    xConfigDialogStyle (nameField, XGUIConstant::C_dialogEditorBackgroundColour);
    nameField.addListener (this);
    addAndMakeVisible (nameLabel);
    addAndMakeVisible (nameField);

    for (int i = 0; i < C_rowCount; ++i)
    {
        labels[i].setText (XTextTables::XlookupLabel (xConfigDialogRowLabels[i]), juce::dontSendNotification);
        xConfigDialogStyle (labels[i]);
        xConfigDialogStyle (fields[i], XGUIConstant::C_fieldDisabledColour);
        fields[i].setReadOnly (true);
        fields[i].setEnabled (false);
        addAndMakeVisible (labels[i]);
        addAndMakeVisible (fields[i]);
    }

    setSize (580, 330);
}

XConsole3rdPartyControlConfigScreen::~XConsole3rdPartyControlConfigScreen()
{
    nameField.removeListener (this);
}

void XConsole3rdPartyControlConfigScreen::Xsetup (XControlBaseComponent* newControl)
{
    control = newControl;
    // Cleared first, so a control without a name can't keep the name of the one before it.
    storedName.clear();

    if (control != nullptr)
        control->Xget3rdPartyConfigName (storedName);

    enteredName = storedName;
    XrestoreStoredName();

    juce::String rows[C_rowCount];

    if (control != nullptr)
    {
        auto* definition = xConfigDialogDefinition (*control);
        auto* anyDefinition = control->parameterDefinition;

        const int type = definition != nullptr ? (int) definition->XgetThirdPartyType() : 0;
        rows[0] = XConsole3rdPartyControlConfigDialog::XgetDataTypeName (type);

        // The definitions carry no write protection of their own, so every
        // maker DSP parameter with a definition can be written.
        rows[1] = XTextTables::XlookupLabel (control->controlKind == 1 && anyDefinition != nullptr ? 503 : 504);

        // The effective range is the overlap of the control's limits and the definition's: 0 to
        // 1000 on the control and 10 to 800 in the definition give 10 to 800. Rows 2 and 3 show
        // these values as display text, rows 4 and 5 as raw numbers.
        int maximum = control->uiMax, minimum = control->uiMin;

        if (anyDefinition != nullptr)
        {
            maximum = juce::jmin (maximum, anyDefinition->XgetMaximum());
            minimum = juce::jmax (minimum, anyDefinition->XgetMinimum());
        }

        rows[2] = control->XgetDSPDisplayStirngFromDisplayRawValue (maximum);
        rows[3] = control->XgetDSPDisplayStirngFromDisplayRawValue (minimum);
        rows[4] = juce::String (maximum);
        rows[5] = juce::String (minimum);
        rows[6] = xConfigDialogYesNo (definition == nullptr || definition->XisThirdPartyToggle());
        rows[7] = xConfigDialogYesNo (definition == nullptr || definition->XisThirdPartyIncrement());
    }

    for (int i = 0; i < C_rowCount; ++i)
        fields[i].setText (rows[i], true);

    // The height becomes 75 + 250 = 325, which leaves 20 pixels below the second box, as that ends
    // at 75 + 230 = 305.
    setSize (getWidth(), secondGroupTop + 250);
    resized();
    repaint();
}

// A text change reported while restoring is set passes textEditorTextChanged unchecked; the guard
// puts the flag back when the scope ends.
void XConsole3rdPartyControlConfigScreen::XrestoreStoredName()
{
    const juce::ScopedValueSetter<bool> guard (restoring, true);
    nameField.setText (storedName, true);
}

// Refused text is replaced as a whole, so earlier edits are lost too: with "Hall" stored, a text
// that reaches 33 characters goes back to "Hall". Characters are checked before length, so one
// message appears even when both are wrong.
void XConsole3rdPartyControlConfigScreen::textEditorTextChanged (juce::TextEditor& editor)
{
    if (&editor != &nameField || restoring)
        return;

    const auto text = nameField.getText();
    juce::String refused;

    if (! XUtility::Xvalidate3rdPartyControlName (text, refused))
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (xConfigMessageInvalidChar) + refused);
        XrestoreStoredName();
    }
    else if (text.length() > xConfigDialogMaxNameLength)
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (xConfigMessageTooLong));
        XrestoreStoredName();
    }
}

// Return doesn't apply the name itself: it checks that the name is free and then tells the
// listeners, among them the dialog, to accept it. A taken name is refused here, with the dialog
// still open.
void XConsole3rdPartyControlConfigScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (&editor != &nameField || control == nullptr)
        return;

    auto text = nameField.getText();

    if (text == storedName)
        return;

    // The configuration's own name does not block a change of letter case.
    const bool free = text.equalsIgnoreCase (storedName)
                   || (control->controlKind == 1 && xConfigDialogModule (*control) != nullptr
                       && xConfigDialogModule (*control)->XpropagateParentCheck3rdPartyControlConfigNameRequest (0, text));

    if (free)
    {
        // Counts down, so a listener that removes itself during the call doesn't make the loop
        // skip another; juce::Array gives null for an index past the end, which the inner test
        // absorbs.
        for (int i = dialogListeners.size(); --i >= 0;)
            if (auto* listener = dialogListeners[i])
                listener->XdialogScreenActionHandler (XSCREEN_ACTION_ACCEPT);

        return;
    }

    XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (xConfigMessageNameUsed));
    XrestoreStoredName();
}

void XConsole3rdPartyControlConfigScreen::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    if (&editor == &nameField)
        XrestoreStoredName();
}

void XConsole3rdPartyControlConfigScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    auto group = [&g, w] (int top, int height, int title)
    {
        g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
        g.drawRoundedRectangle (50.0f, (float) top, (float) (w - 100), (float) height, 5.0f, 1.0f);
        g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
        g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
        g.drawText (XTextTables::XlookupLabel (title), 55, top + 2, 400, 15, juce::Justification::centredLeft, true);
    };

    group (firstGroupTop, 55, 502);
    group (secondGroupTop, 230, 477);
}

void XConsole3rdPartyControlConfigScreen::resized()
{
    const int fieldWidth = getWidth() - 260;
    nameLabel.setBounds (70, firstGroupTop + 20, 100, 20);
    nameField.setBounds (175, firstGroupTop + 20, fieldWidth, 20);

    for (int i = 0; i < C_rowCount; ++i)
    {
        // Rows are 25 pixels apart: row 0 starts at 95 and row 7 at 270, ending at 290 within the
        // second box. A ninth row would need a taller box.
        const int y = secondGroupTop + 20 + 25 * i;
        labels[i].setBounds (70, y, 100, 20);
        fields[i].setBounds (175, y, fieldWidth, 20);
    }
}

//==============================================================================
XConsole3rdPartyControlConfigDialog::XConsole3rdPartyControlConfigDialog()
{
    XbuildScrollingScreen (*this, thirdPartyScreen, thirdPartyScroll, C_3rdPartyScreen, C_3rdPartyScroll);
    thirdPartyScreen->dialogListeners.addIfNotAlreadyThere (this);

    XaddOkCancelButtons (*this, *this, okButton, cancelButton);

    setWantsKeyboardFocus (true);
    // Triggers resized(), which uses both the screen and the scroll window, so the size is set
    // after they have been built.
    setSize (600, 380);
}

XConsole3rdPartyControlConfigDialog::~XConsole3rdPartyControlConfigDialog()
{
    // The screen holds a plain pointer to this dialog, so that is taken out before the screen is
    // handed over for dropping.
    if (thirdPartyScreen != nullptr)
        thirdPartyScreen->dialogListeners.removeAllInstancesOf (this);

    XdropScrollingScreen (*this, thirdPartyScreen, thirdPartyScroll, C_3rdPartyScreen, C_3rdPartyScroll);
}

XConsole3rdPartyControlConfigDialog* XConsole3rdPartyControlConfigDialog::XgetInstance()  { return console3rdPartyConfigDialogSingleton.XgetInstance(); }
void XConsole3rdPartyControlConfigDialog::XdeleteInstance()                             { console3rdPartyConfigDialogSingleton.XdeleteInstance(); }

void XConsole3rdPartyControlConfigDialog::XsetupDialog (XControlBaseComponent* control)
{
    XgetInstance()->thirdPartyScreen->Xsetup (control);
}

void XConsole3rdPartyControlConfigDialog::XdialogScreenActionHandler (KavrelDialogScreenAction action)
{
    if (action == XSCREEN_ACTION_ACCEPT)
        buttonClicked (&okButton);
    else if (action == XSCREEN_ACTION_CANCEL)
        buttonClicked (&cancelButton);
}

void XConsole3rdPartyControlConfigDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsole3rdPartyControlConfigDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    thirdPartyScroll->setSize (w - 4, h - 54);
    // Below 604 the screen keeps its width of 580; from there on it follows the dialog without a
    // jump, as 604 - 24 = 580. The height stays as Xsetup chose it.
    thirdPartyScreen->setSize (w < 604 ? 580 : w - 24, thirdPartyScreen->getHeight());
    XplaceOkCancelButtons (okButton, cancelButton, w, h);
}

void XConsole3rdPartyControlConfigDialog::focusGained (FocusChangeType)
{
    thirdPartyScreen->nameField.grabKeyboardFocus();
}

void XConsole3rdPartyControlConfigDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        xpressOk();
    else if (button == &cancelButton)
        XendDialog (*this, 0);
}

// storedName still holds the old name after a failed request, so restoring it shows what is in
// force. The void result allows the "return xfail (...)" of xpressOk.
void XConsole3rdPartyControlConfigDialog::xfail (int message)
{
    XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (message));
    thirdPartyScreen->XrestoreStoredName();
}

// Chooses the request from the two names: "Hall" to "" removes, "" to "Hall" creates, and "Hall"
// to "Stage" renames. Success ends the dialog with 1; a failure shows a message and leaves it
// open.
void XConsole3rdPartyControlConfigDialog::xpressOk()
{
    auto& screen = *thirdPartyScreen;

    if (screen.control == nullptr)
        return;

    auto& control = *screen.control;
    screen.enteredName = screen.nameField.getText();

    const auto& stored = screen.storedName;
    auto entered = screen.enteredName;

    if (entered == stored)
        return;

    auto* module = xConfigDialogModule (control);
    const bool usable = xConfigDialogUsable (control);
    // 0 is a mere filler for an unusable binding; both requests that take the key test usable
    // first.
    const int key = usable ? control.parameterIDs.getFirst()->XgenerateParamKey() : 0;

    if (stored.isNotEmpty() && entered.isEmpty())
    {
        if (usable && module->XpropagateParentRemove3rdPartyControlConfigRequest (key, 0, module->componentID))
        {
            screen.storedName.clear();
            XendDialog (*this, 1);
        }
        else
        {
            xfail (xConfigMessageRemoveError);
        }

        return;
    }

    // The limit concerns new names; a rename adds none and skips it. With a limit of 100, a count
    // of 99 still passes and 100 is refused.
    if (stored.isEmpty())
    {
        if (control.controlKind != 1)
            return xfail (xConfigMessageSetError);

        if (module != nullptr)
        {
            const auto limit = xConfigDialogLimit (control);

            if ((unsigned int) module->XpropagateParentCheck3rdPartyControlConfigCountRequest (0) >= limit)
            {
                XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (xConfigMessageCountReached) + juce::String (limit));
                screen.XrestoreStoredName();
                return;
            }
        }
    }

    // Creating and renaming use the same request. usable is tested first, as module may be null
    // here.
    if (! usable || ! module->XpropagateParentSet3rdPartyControlConfigRequest (key, 0, module->componentID, entered))
        return xfail (xConfigMessageSetError);

    screen.storedName = entered;
    XendDialog (*this, 1);
}

juce::String XConsole3rdPartyControlConfigDialog::XgetDataTypeName (int type)
{
    // The range test protects the array index: 3 gives label 1163, while -1 and 4 give an empty
    // string.
    return juce::isPositiveAndBelow (type, 4) ? XTextTables::XlookupLabel (xConfigDialogTypeNames[type]) : juce::String();
}
