/*
 * Shows a device's name, identity and soft reset in three stacked groups, whose tops are set on
 * activation and shared by painting and layout. A rename is a small state machine around the
 * renaming flag: xbeginNameChange opens the editor, xapplyNameChange checks, asks and sends, and
 * xcancelNameChange puts the old name back. Return takes the same path as the second click on the
 * modify button, and Escape the same as Cancel. The command target is looked up at the moment of
 * sending, because a device can go while a question is open. XdeviceReturned carries an unfinished
 * rename over to the new binding.
 */
#include "XDanteDeviceSetupGeneralScreen.h"

#include <base/utilities/XUtility.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>

XDanteDeviceSetupGeneralScreen::XDanteDeviceSetupGeneralScreen()
{
    identifyButton.setButtonText (XTextTables::XlookupLabel (628));
    cancelButton.setButtonText (XTextTables::XlookupLabel (80));
    modifyButton.setButtonText (XTextTables::XlookupLabel (220));
    softResetButton.setButtonText (XTextTables::XlookupLabel (342));
    nameEditor.setFont (XLookAndFeel::C_fontSizeLarge);

    for (auto* button : { &identifyButton, &cancelButton, &modifyButton, &softResetButton })
        button->addListener (this);
}

juce::String XDanteDeviceSetupGeneralScreen::xcurrentName() const
{
    auto* physical = XgetPhysicalDevice();
    return physical != nullptr ? physical->XgetDanteDeviceName() : juce::String();
}

// Changes only what the user sees; the callers themselves clear renaming and remove the editor
// listener.
void XDanteDeviceSetupGeneralScreen::xshowEditorDisabled()
{
    nameEditor.setEnabled (false);
    nameEditor.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_fieldDisabledColour);
    modifyButton.setButtonText (XTextTables::XlookupLabel (220));
    removeChildComponent (&cancelButton);
}

void XDanteDeviceSetupGeneralScreen::XactivateScreen (XDanteConnectionDetailDevice* newDevice, bool standalone)
{
    // Must come first, since the flags below and XgetPhysicalDevice depend on the newly bound
    // device.
    xbind (newDevice);
    showName = showIdentity = showReset = device != nullptr;
    auto* physical = XgetPhysicalDevice();
    // Soft reset needs the capability bit of value 2: a capability of 6 offers it, one of 5 does
    // not. Paint makes the same test to choose the note shown in place of the button.
    softResetOffered = standalone && physical != nullptr && (physical->XgetDanteDeviceCapability() & 2) != 0;
    nameEditable = standalone && device != nullptr;
    // A rename still open from an earlier binding is dropped here; XdeviceReturned saves the typed
    // text beforehand when it is to survive.
    renaming = false;
    nameEditor.removeListener (this);

    int y = 10;

    if (device != nullptr)
    {
        nameTop = 10;
        addAndMakeVisible (nameEditor);
        nameEditor.setText (xcurrentName(), true);
        xshowEditorDisabled();

        if (nameEditable)
            addAndMakeVisible (modifyButton);
        else
            removeChildComponent (&modifyButton);

        y = 75;
    }
    else
    {
        removeChildComponent (&nameEditor);
        nameEditor.setVisible (false);
        removeChildComponent (&modifyButton);
        removeChildComponent (&cancelButton);
    }

    if (showIdentity)
    {
        // With a device the tops are 10 for the name, 75 for the identity and 315 for the reset,
        // giving a height of 380; without one the height is just 10.
        identityTop = y;
        y += 240;
    }

    // Added with or without a device, but resized gives it a place only while the identity group
    // is shown.
    addAndMakeVisible (identifyButton);

    if (showReset)
    {
        resetTop = y;
        y += 65;
    }

    if (softResetOffered)
        addAndMakeVisible (softResetButton);
    else
        removeChildComponent (&softResetButton);

    setBounds (0, 0, getWidth(), y);
    // Called explicitly because setBounds does not call it when the size is unchanged, although
    // the groups or the editable state may have changed.
    resized();
    repaint();
    xfinishBinding();
}

void XDanteDeviceSetupGeneralScreen::XdeviceReturned (XDanteConnectionDetailDevice* returned)
{
    if (! renaming)
    {
        XactivateScreen (returned, true);
        return;
    }

    // The user may be typing: the name, and the focus, stay as they were.
    const auto typed = nameEditor.getText();
    // Text and focus must be read before the activation, which overwrites the text and disables
    // the editor.
    const bool focused = nameEditor.hasKeyboardFocus (true);
    XactivateScreen (returned, true);

    if (! nameEditable)
        return;

    // Begins while the editor still holds the returned device's own name, so that nameBeforeRename
    // gets that name and not the typed one, which is put back afterwards.
    xbeginNameChange (focused);
    nameEditor.setText (typed, false);
}

void XDanteDeviceSetupGeneralScreen::xbeginNameChange (bool focus)
{
    renaming = true;
    nameBeforeRename = nameEditor.getText();
    modifyButton.setButtonText (XTextTables::XlookupLabel (225));
    nameEditor.setEnabled (true);
    nameEditor.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_fieldEnabledColour);
    // The editor is listened to only during a rename; each way of ending one removes the listener
    // again.
    nameEditor.addListener (this);
    addAndMakeVisible (cancelButton);
    resized();

    // JUCE expects a component to be on screen before it is given the keyboard focus.
    if (focus && isShowing())
        nameEditor.grabKeyboardFocus();
}

bool XDanteDeviceSetupGeneralScreen::xtellWhenDeviceGone()
{
    // A screen that never showed a device offers none of these buttons but
    // Identify, which stays without a word, as it always has.
    if (device != nullptr || ! showName)
        return false;

    XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (C_deviceGoneRow));
    return true;
}

void XDanteDeviceSetupGeneralScreen::buttonClicked (juce::Button* button)
{
    // Cancel needs no device; a click that does would be lost without a
    // word while the device is gone.
    if (button == &cancelButton)
    {
        xcancelNameChange();
        return;
    }

    // The second test catches a screen that never showed a device, for which the first says
    // nothing and returns false.
    if (xtellWhenDeviceGone() || device == nullptr)
        return;

    if (button == &modifyButton)
    {
        // The first click opens the editor, the next one applies. A refused or declined name
        // counts as a cancel, so the editor goes back to the device's current name.
        if (! renaming)
            xbeginNameChange (true);
        else if (! xapplyNameChange())
            xcancelNameChange();
    }
    else if (button == &softResetButton)
    {
        const auto question = XTextTables::XlookupMessage (104) + "\"" + xcurrentName() + "\"";

        // The target is tested after the answer, not before the question, because the device may
        // go while the box is open; then neither the command nor the confirmation appears.
        if (XMessageBox::XshowChoiceMessageSecondByDefault (question, XLABEL_YES_81, XLABEL_NO) && xcommandTarget() != nullptr)
        {
            XgetPhysicalDevice()->XsendDeviceSoftReset();
            XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (105));
        }
    }
    else if (button == &identifyButton)
    {
        if (xcommandTarget() != nullptr)
        {
            XgetPhysicalDevice()->XsendDeviceIdentify();
            XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (222));
        }
    }
}

void XDanteDeviceSetupGeneralScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // With the device gone the warning is all that happens: the rename stays open with its typed
    // name.
    if (&editor != &nameEditor || ! renaming || xtellWhenDeviceGone())
        return;

    if (! xapplyNameChange())
        xcancelNameChange();
}

void XDanteDeviceSetupGeneralScreen::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    if (&editor == &nameEditor && renaming)
        xcancelNameChange();
}

void XDanteDeviceSetupGeneralScreen::xcancelNameChange()
{
    renaming = false;
    nameEditor.removeListener (this);
    // Without a device xcurrentName would be empty, so the name saved at the start of the rename
    // is shown instead.
    nameEditor.setText (device != nullptr ? xcurrentName() : nameBeforeRename, false);
    xshowEditorDisabled();
}

juce::String XDanteDeviceSetupGeneralScreen::XgetInvalidNameCharacters (const juce::String& name)
{
    juce::String invalid;

    // A character outside the set is added each time it occurs, so a repeated one is also listed
    // repeatedly.
    for (auto c : name)
        if (! XUtility::C_validDanteDeviceNameChar.containsChar (c))
            invalid << juce::String::charToString (c);

    // A hyphen may stand only between letters or digits.
    if (name.startsWithChar ('-'))
        invalid = "-" + invalid;

    // The length test keeps the name "-" from having its one hyphen reported at both ends.
    if (name.length() > 1 && name.endsWithChar ('-'))
        invalid << "-";

    return invalid;
}

bool XDanteDeviceSetupGeneralScreen::XisValidDeviceName (const juce::String& name)
{
    // Emptiness needs its own test, because an empty name has no invalid characters to report.
    return name.isNotEmpty() && name.length() <= C_maxNameLength && XgetInvalidNameCharacters (name).isEmpty();
}

bool XDanteDeviceSetupGeneralScreen::xapplyNameChange()
{
    // The rename ends before any box opens, so Return and Escape in the editor have no effect
    // meanwhile. The new name is copied too: a device that returns during the question resets the
    // editor's text, but not this copy.
    renaming = false;
    nameEditor.removeListener (this);
    const auto oldName = xcurrentName();
    const auto newName = nameEditor.getText();

    if (newName == oldName)
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (101));
        return false;
    }

    // Blanks alone count as no name. The text is trimmed for this test only; the later checks and
    // the command use it as typed.
    if (newName.trim().isEmpty())
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (51));
        return false;
    }

    if (const auto invalid = XgetInvalidNameCharacters (newName); invalid.isNotEmpty())
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (102) + invalid);
        return false;
    }

    // A name of 31 characters passes and one of 32 is refused. The rules are those of
    // XisValidDeviceName, tested one by one so that each has its own message.
    if (newName.length() > C_maxNameLength)
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (473) + juce::String (C_maxNameLength));
        return false;
    }

    const auto question = XTextTables::XlookupMessage (99) + "\"" + oldName + "\"" + XTextTables::XlookupMessage (100)
                        + "\"" + newName + "\"" + XTextTables::XlookupMessage (36);

    if (! XMessageBox::XshowYesNoMessage (question))
        return false;

    // The question waits for the user, and the device may go meanwhile.
    if (const auto before = nameBeforeRename; xtellWhenDeviceGone())
    {
        // Reopening the editor sets nameBeforeRename from its present text, which is the new name,
        // so the value saved before is restored after it. Returning true keeps the callers from
        // cancelling the rename that now waits.
        xbeginNameChange (false);
        nameEditor.setText (newName, false);
        nameBeforeRename = before;
        return true;
    }

    xshowEditorDisabled();

    if (xcommandTarget() != nullptr)
        XgetPhysicalDevice()->XconfigSetDeviceName (newName);

    return true;
}

void XDanteDeviceSetupGeneralScreen::paint (juce::Graphics& g)
{
    const int W = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    if (showName)       xpaintGroup (g, nameTop, 55, 131);
    if (showIdentity)   xpaintGroup (g, identityTop, 230, 196);
    if (showReset)      xpaintGroup (g, resetTop, 55, 198);

    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.setColour (XGUIConstant::C_dialogScreenTextColour);

    if (showName)
        g.drawText (XTextTables::XlookupLabel (199), 75, nameTop + 20, 120, 20, juce::Justification::centredLeft, true);

    // The first six captions pair by index with the six values drawn below, so both lists must
    // keep the same order. The seventh falls at identityTop + 20 + 25 * 6, or 170 down, level with
    // the Identify button placed in resized.
    const int identityCaptions[] = { 24, 343, 193, 353, 191, 192, 629 };

    if (showIdentity)
        for (int k = 0; k < 7; ++k)
            g.drawText (XTextTables::XlookupLabel (identityCaptions[k]), 75, identityTop + 20 + 25 * k, 120, 20,
                        juce::Justification::centredLeft, true);

    if (showName && ! nameEditable)
    {
        g.setColour (juce::Colours::red);
        g.drawText (XTextTables::XlookupLabel (345), xfixedNameNoteBounds(), juce::Justification::centredLeft, false);
    }

    auto* physical = XgetPhysicalDevice();

    if (showReset && device != nullptr && ! softResetOffered)
    {
        // A capable device gets here only when the screen is not standalone; message 109 covers
        // that case and 110 a device without the capability.
        const bool capable = physical != nullptr && (physical->XgetDanteDeviceCapability() & 2) != 0;
        g.setColour (XGUIConstant::C_dialogScreenTextColour);
        // The note may need a second line in a narrow dialog, never a cut.
        g.drawFittedText (XTextTables::XlookupMessage (capable ? 109 : 110), 60, resetTop + 15, W - 120, 36,
                          juce::Justification::centred, 2, 1.0f);
    }

    if (device != nullptr && showIdentity)
    {
        g.setColour (XGUIConstant::C_dialogScreenTextColour);

        if (physical != nullptr)
        {
            const juce::String values[] = { physical->XgetDanteDeviceVendor(), physical->XgetDanteDeviceProductType(),
                                            physical->XgetDanteDeviceProductVersion(), physical->XgetDanteDeviceModelName(),
                                            physical->XgetDanteDeviceSWVersion(), physical->XgetDanteDeviceFWVersion() };

            for (int k = 0; k < 6; ++k)
                g.drawText (values[k], 195, identityTop + 20 + 25 * k, W - 265, 20, juce::Justification::centredLeft, true);
        }

        g.drawFittedText (XTextTables::XlookupMessage (223), 195, identityTop + 195, W - 265, 40, juce::Justification::centredLeft, 2);
    }
}

juce::Rectangle<int> XDanteDeviceSetupGeneralScreen::xfixedNameNoteBounds() const
{
    const auto note = XTextTables::XlookupLabel (345);
    // Rounded up with 4 pixels to spare, since the text is drawn without an ellipsis. A text 120.3
    // wide gives 125; at a screen width of 576 the note runs from 391 to 516, ten pixels inside
    // the frame.
    const int width = (int) std::ceil (juce::Font (XLookAndFeel::C_fontSizeLarge).getStringWidthFloat (note)) + 4;

    // Right-aligned inside the group frame (which ends 50 pixels from the edge).
    return { getWidth() - 60 - width, nameTop + 20, width, 20 };
}

void XDanteDeviceSetupGeneralScreen::resized()
{
    const int W = getWidth();

    if (showName)
    {
        // A fixed name gives up room for its note, which is as wide as its text.
        const int editorRight = nameEditable ? W - 175 : xfixedNameNoteBounds().getX() - 10;
        // At a width of 576 an editable name gets 206 pixels, from 195 to 401, with the two
        // buttons at 406 and 456. The minimum of 60 keeps the editor usable when a long note
        // leaves little or no room.
        nameEditor.setBounds (195, nameTop + 20, juce::jmax (60, editorRight - 195), 20);
        modifyButton.setBounds (W - 170, nameTop + 20, 50, 25);
        cancelButton.setBounds (W - 120, nameTop + 20, 50, 25);
    }

    if (showIdentity)
        identifyButton.setBounds (195, identityTop + 170, 200, 25);

    if (showReset)
        softResetButton.setBounds ((W - 150) / 2, resetTop + 20, 150, 25);
}
