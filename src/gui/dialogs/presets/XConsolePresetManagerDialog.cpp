#include "XConsolePresetManagerDialog.h"

#include "XConsoleNewPresetDialog.h"
#include "XConsolePresetDetailDialog.h"

#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/devices/ostrevin/XOstrevinDSPDevice.h>
#include <model/devices/ostrevin/XQevConsoleDevice.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>
#include <model/project/XProjectPreset.h>

XConsolePresetManagerDialog* XConsolePresetManagerDialog::C_Singleton = nullptr;
XConsolePresetManagerScreen* XConsolePresetManagerDialog::C_managerScreen = nullptr;
XScrollWindow* XConsolePresetManagerDialog::C_managerScroll = nullptr;

namespace
{
    constexpr int xPresetManagerInvalidNumber = 86, xPresetManagerEmptyName = 87, xPresetManagerDuplicateName = 88,
                  xPresetManagerDeleteQuestion = 91, xPresetManagerDeleteFailed = 92, xPresetManagerCopyFailed = 93,
                  xPresetManagerCopyAboveSeventy = 262;
    constexpr int xPresetManagerSeventyPresets = 70;

    const juce::String& xPresetManagerLabel (int row)   { return XLabelText::XgetText ((XLabelTextID) row); }

    void xPresetManagerWarn (int message)
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (message));
    }

    /** "(" number + 1 ") - " name: how the user sees a preset in texts. */
    juce::String xPresetManagerShown (int number, const XProjectPreset& preset)
    {
        return "(" + juce::String (number + 1) + ") - " + preset.presetName;
    }

    /** Calls act on every project child that keeps preset values (in child
        order, each family tested in turn); false when any call failed. Every
        device is asked, also after a failure, and a project with such a
        device is marked modified either way. */
    template <typename Act>
    bool xPresetManagerForEachDSPDevice (XProjectContainer& project, Act&& act)
    {
        bool ok = true;
        bool found = false;

        for (auto* child : project.children)
        {
            bool done = true;

            if (auto* ostrevin = dynamic_cast<XOstrevinDSPDevice*> (child))
                done = act (*ostrevin);
            else if (auto* console = dynamic_cast<XQevConsoleDevice*> (child))
                done = act (*console);
            else if (auto* pelmor = dynamic_cast<XPelmorDSPDevice*> (child))
                done = act (*pelmor);
            else
                continue;

            found = true;
            ok = ok && done;
        }

        if (found)
            project.XpropagateParentModifiedState (true);

        return ok;
    }
}

//==============================================================================
XConsolePresetManagerScreen::XConsolePresetManagerScreen()
{
    const juce::Font large (XLookAndFeel::C_fontSizeLarge);

    nameHeader.setText (xPresetManagerLabel (304), juce::dontSendNotification);
    muteHeader.setText (xPresetManagerLabel (305), juce::dontSendNotification);

    for (auto* header : { &nameHeader, &muteHeader })
    {
        header->setFont (large);
        header->setColour (juce::Label::textColourId, juce::Colours::darkgrey);
        addAndMakeVisible (header);
    }

    for (int r = 0; r < C_numRows; ++r)
    {
        auto* row = rows.add (new Row());
        row->number.setText ("Preset " + juce::String (r + 1) + " :", juce::dontSendNotification);
        row->number.setFont (large);
        row->name.setFont (large);
        row->name.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
        row->name.setColour (juce::TextEditor::textColourId, juce::Colours::black);
        row->name.addListener (this);
        row->details.setButtonText (xPresetManagerLabel (552));
        row->copy.setButtonText (xPresetManagerLabel (306));
        row->remove.setButtonText (xPresetManagerLabel (89));
        row->remove.setColour (juce::TextButton::buttonColourId, juce::Colours::pink);
        row->remove.setColour (juce::TextButton::textColourOffId, juce::Colours::black);

        for (juce::Button* button : { (juce::Button*) &row->mute, (juce::Button*) &row->details,
                                      (juce::Button*) &row->copy, (juce::Button*) &row->remove })
        {
            button->addListener (this);
            addAndMakeVisible (button);
        }

        addAndMakeVisible (row->number);
        addAndMakeVisible (row->name);
    }

    setSize (650, 5050);
}

XConsolePresetManagerScreen::~XConsolePresetManagerScreen()
{
    // A focused editor would report its focus loss while the rows go.
    for (int r = 0; r < rows.size(); ++r)
    {
        rows[r]->name.removeListener (this);
        xsetRowState (r, RowState::empty);
    }
}

int XConsolePresetManagerScreen::xrowOf (const juce::Component& child) const
{
    for (int r = 0; r < rows.size(); ++r)
    {
        const auto& row = *rows[r];

        if (&child == &row.name || &child == &row.mute || &child == &row.details || &child == &row.copy
            || &child == &row.remove)
            return r;
    }

    return -1;
}

void XConsolePresetManagerScreen::xsetRowState (int r, RowState state)
{
    auto& row = *rows[r];
    const bool present = state == RowState::present;
    auto* preset = present && presets != nullptr ? presets->XgetProjectPreset ((uint16_t) r) : nullptr;

    row.state = state;
    row.number.setColour (juce::Label::textColourId, present ? juce::Colours::black : juce::Colours::darkgrey);
    row.name.setText (preset != nullptr ? preset->presetName : juce::String(), false);
    row.name.setEnabled (present);
    row.name.setColour (juce::TextEditor::backgroundColourId, present ? XGUIConstant::C_dialogEditorBackgroundColour
                                                                      : XGUIConstant::C_dialogEditorDisabledBackgroundColour);
    row.mute.setToggleState (preset != nullptr && preset->noMute, juce::dontSendNotification);
    row.mute.setEnabled (present);

    for (auto* button : { &row.details, &row.copy, &row.remove })
    {
        button->setVisible (state != RowState::empty);
        button->setEnabled (present);
    }
}

void XConsolePresetManagerScreen::XloadRows()
{
    for (int r = 0; r < C_numRows; ++r)
    {
        const bool held = presets != nullptr && presets->XgetProjectPreset ((uint16_t) r) != nullptr;
        xsetRowState (r, held ? RowState::present : RowState::empty);
    }

    xcheckCopyStatus();
}

void XConsolePresetManagerScreen::xcheckCopyStatus()
{
    bool full = presets != nullptr;

    for (int r = 0; r < C_numRows && full; ++r)
        full = presets->XgetProjectPreset ((uint16_t) r) != nullptr;

    for (int r = 0; r < C_numRows; ++r)
        rows[r]->copy.setEnabled (! full && presets != nullptr && presets->XgetProjectPreset ((uint16_t) r) != nullptr);
}

void XConsolePresetManagerScreen::xmarkProjectModified()
{
    // Every change tells the views, also when the project was already modified.
    if (project != nullptr)
        project->XpropagateChildModifiedState (true);
}

void XConsolePresetManagerScreen::xsetPresetName (int r, const juce::String& name)
{
    if (r < 0 || r >= C_numRows || presets == nullptr)
    {
        xPresetManagerWarn (xPresetManagerInvalidNumber);
        return;
    }

    auto* own = presets->XgetProjectPreset ((uint16_t) r);

    // Leaving an editor untouched must not count as an edit.
    if (own != nullptr && own->presetName == name)
        return;

    if (name.isEmpty())
    {
        xPresetManagerWarn (xPresetManagerEmptyName);
        return;
    }

    for (int i = 0; i < C_numRows; ++i)
    {
        auto* other = i != r ? presets->XgetProjectPreset ((uint16_t) i) : nullptr;

        if (other != nullptr && other->presetName == name)
        {
            xPresetManagerWarn (xPresetManagerDuplicateName);
            return;
        }
    }

    if (own != nullptr)
    {
        presets->XmodifyProjectPresetName ((uint16_t) r, name);
    }
    else
    {
        if (! presets->XaddProjectPresetData ((uint16_t) r, name, true))
            return;

        xsetRowState (r, RowState::present);
    }

    xcheckCopyStatus();
    xmarkProjectModified();
}

void XConsolePresetManagerScreen::xmuteClicked (int r)
{
    auto& toggle = rows[r]->mute;
    const bool state = toggle.getToggleState();
    auto* preset = presets != nullptr && r < C_numRows ? presets->XgetProjectPreset ((uint16_t) r) : nullptr;

    if (preset == nullptr)
    {
        xPresetManagerWarn (xPresetManagerInvalidNumber);
        return;
    }

    preset->noMute = state;
    toggle.setToggleState (state, juce::dontSendNotification);
    xcheckCopyStatus();
    xmarkProjectModified();
}

void XConsolePresetManagerScreen::xdeleteClicked (int r)
{
    auto* preset = presets != nullptr && r < C_numRows ? presets->XgetProjectPreset ((uint16_t) r) : nullptr;

    if (preset == nullptr)
    {
        xPresetManagerWarn (xPresetManagerInvalidNumber);
        return;
    }

    if (! XMessageBox::XshowYesNoMessage (XTextTables::XlookupMessage (xPresetManagerDeleteQuestion)
                                          + xPresetManagerShown (r, *preset)))
        return;

    if (! presets->XremoveProjectPresetData ((uint16_t) r))
    {
        xPresetManagerWarn (xPresetManagerDeleteFailed);
        return;
    }

    if (project != nullptr)
    {
        const bool ok = xPresetManagerForEachDSPDevice (*project, [r] (auto& device)
        {
            return device.XremovePresetValues ((juce::uint16) r);
        });

        if (! ok)
        {
            xPresetManagerWarn (xPresetManagerDeleteFailed);
            return;
        }
    }

    xsetRowState (r, RowState::deleted);
    xcheckCopyStatus();
    xmarkProjectModified();
}

void XConsolePresetManagerScreen::xcopyClicked (int r)
{
    auto* preset = presets != nullptr && r < C_numRows ? presets->XgetProjectPreset ((uint16_t) r) : nullptr;

    if (preset == nullptr)
        return;

    copySource = r;
    XModalDialog::XaddDialogResultListener (this);

    auto* dialog = XConsoleNewPresetDialog::XgetInstance();
    dialog->XsetupDialog (presets, (unsigned int) C_numRows, xPresetManagerLabel (310) + xPresetManagerShown (r, *preset));
    XModalDialog::XdisplayModalDialog (dialog, xPresetManagerLabel (308), true, true, C_copyDialogId);
}

void XConsolePresetManagerScreen::xdetailsClicked (int r)
{
    if (project == nullptr)
        return;

    XModalDialog::XaddDialogResultListener (this);

    if (XConsolePresetDetailDialog::C_Singleton == nullptr)
        new XConsolePresetDetailDialog();

    auto* dialog = XConsolePresetDetailDialog::C_Singleton;
    XConsolePresetDetailDialog::C_presetDetailScreen->XfillPresetValues (project, (juce::uint16) r);
    XModalDialog::XdisplayModalDialog (dialog, xPresetManagerLabel (553), true, true, C_detailDialogId);
}

void XConsolePresetManagerScreen::xcopyFinished (int result)
{
    const auto number = (juce::uint16) result;

    if (number >= C_numRows || copySource < 0 || presets == nullptr || (int) number == copySource)
    {
        xPresetManagerWarn (xPresetManagerCopyFailed);
        copySource = -1;
        return;
    }

    auto* created = presets->XgetProjectPreset (number);

    if (created == nullptr)
    {
        copySource = -1;
        return;
    }

    // The copy source stays set on the two failures below, as the row does.
    if (project == nullptr)
    {
        xPresetManagerWarn (xPresetManagerCopyFailed);
        return;
    }

    const auto source = (juce::uint16) copySource;
    const bool ok = xPresetManagerForEachDSPDevice (*project, [source, number] (auto& device)
    {
        return device.XcopyPresetValues (source, number);
    });

    if (! ok)
    {
        xPresetManagerWarn (xPresetManagerCopyFailed);
        return;
    }

    xsetRowState (number, RowState::present);
    xcheckCopyStatus();
    xmarkProjectModified();

    if (number >= xPresetManagerSeventyPresets)
        xPresetManagerWarn (xPresetManagerCopyAboveSeventy);

    copySource = -1;
}

void XConsolePresetManagerScreen::XmodalDialogResultCallback (int dialogId, int result)
{
    XModalDialog::C_callbackListener.remove (this);

    if (dialogId != C_copyDialogId)
        return;

    // Cancel, a close of the window and a refusal the new-preset dialog
    // already reported all end with -1: nothing was created, nothing to say.
    if (result == XConsoleNewPresetDialog::C_cancelResult)
    {
        copySource = -1;
        return;
    }

    xcopyFinished (result);
}

void XConsolePresetManagerScreen::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    g.setColour (juce::Colours::red);
    g.drawRect (10, 32, getWidth() - 20, 202, 1);
}

void XConsolePresetManagerScreen::resized()
{
    nameHeader.setBounds (125, 10, 300, 20);
    muteHeader.setBounds (430, 10, 80, 20);

    for (int r = 0; r < rows.size(); ++r)
    {
        auto& row = *rows[r];
        const int y = 35 + 25 * r;
        row.number.setBounds (50, y, 70, 20);
        row.name.setBounds (125, y, 300, 20);
        row.mute.setBounds (460, y, 30, 20);
        row.details.setBounds (495, y, 40, 17);
        row.copy.setBounds (538, y, 40, 17);
        row.remove.setBounds (581, y, 40, 17);
    }
}

void XConsolePresetManagerScreen::buttonClicked (juce::Button* button)
{
    const int r = xrowOf (*button);

    if (r < 0)
        return;

    auto& row = *rows[r];

    if (button == &row.mute)
        xmuteClicked (r);
    else if (button == &row.remove)
        xdeleteClicked (r);
    else if (button == &row.copy)
        xcopyClicked (r);
    else if (button == &row.details)
        xdetailsClicked (r);
}

void XConsolePresetManagerScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (const int r = xrowOf (editor); r >= 0)
        xsetPresetName (r, editor.getText());
}

void XConsolePresetManagerScreen::textEditorFocusLost (juce::TextEditor& editor)
{
    if (const int r = xrowOf (editor); r >= 0 && editor.isEnabled())
        xsetPresetName (r, editor.getText());
}

//==============================================================================
XConsolePresetManagerDialog::XConsolePresetManagerDialog()
{
    XbuildScrollingScreen (*this, managerScreen, managerScroll, C_managerScreen, C_managerScroll);

    doneButton.setButtonText (xPresetManagerLabel (219));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);
    setSize (670, 400);
}

XConsolePresetManagerDialog::~XConsolePresetManagerDialog()
{
    XdropScrollingScreen (*this, managerScreen, managerScroll, C_managerScreen, C_managerScroll);

    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XConsolePresetManagerDialog* XConsolePresetManagerDialog::XgetInstance()
{
    if (C_Singleton == nullptr)
        C_Singleton = new XConsolePresetManagerDialog();

    return C_Singleton;
}

void XConsolePresetManagerDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

void XConsolePresetManagerDialog::XsetupDialog (XProjectContainer* newProject, XProjectPresetContainer* newPresets)
{
    project = newProject;
    presets = newPresets;

    if (presets == nullptr)
        return;

    auto& screen = *managerScreen;
    screen.project = newProject;
    screen.presets = newPresets;
    screen.XloadRows();
}

void XConsolePresetManagerDialog::paint (juce::Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsolePresetManagerDialog::resized()
{
    const int w = getWidth(), h = getHeight();

    managerScroll->setBounds (0, 0, w - 4, juce::jmax (0, h - 54));
    doneButton.setBounds ((w - 74) / 2, h - 44, 70, 30);
}

void XConsolePresetManagerDialog::buttonClicked (juce::Button* button)
{
    if (button == &doneButton)
        XendDialog (*this, C_doneResult);
}
