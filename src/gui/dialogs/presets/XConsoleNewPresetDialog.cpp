/*
 * Collects a number, a name and a mute flag for a new project preset and writes them to a preset
 * container. XsetupDialog has to run before a showing: it stores the container and the count and
 * refills the fields from them. The Ok button and Return in the name field both go through xaccept
 * to XapplyChoice, which checks the input against the container's present content and returns a
 * result that either ends the dialog or keeps it open. The container is held by plain pointer and
 * not owned, so it must outlive the showing.
 */
#include "XConsoleNewPresetDialog.h"

#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <model/container/XProjectPresetContainer.h>

XConsoleNewPresetDialog* XConsoleNewPresetDialog::C_Singleton = nullptr;

namespace
{
    // Rows of the message table, one for each warning XapplyChoice can show.
    constexpr int xNewPresetInvalidNumber = 86, xNewPresetEmptyName = 87, xNewPresetDuplicateName = 88,
                  xNewPresetRefused = 89;

    /** The name holding number i, empty when the number is free. */
    juce::String xNewPresetNameAt (const XProjectPresetContainer& presets, int i)
    {
        // A null entry and an entry with an empty name read alike, so both count as free. The cast
        // needs i to be within 0 to 65535; callers stay below C_numPresetEntries.
        auto* entry = presets.XgetPresetNameEntry ((uint16_t) i);
        return entry != nullptr ? *entry : juce::String();
    }

    const juce::String& xNewPresetLabel (int row)   { return XLabelText::XgetText ((XLabelTextID) row); }
}

XConsoleNewPresetDialog::XConsoleNewPresetDialog()
{
    const juce::Font large (XLookAndFeel::C_fontSizeLarge);

    heading.setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));
    heading.setColour (juce::Label::textColourId, juce::Colours::black);

    numberLabel.setText (xNewPresetLabel (301), juce::dontSendNotification);
    nameLabel.setText (xNewPresetLabel (302), juce::dontSendNotification);

    for (auto* label : { &numberLabel, &nameLabel })
    {
        label->setFont (large);
        label->setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenLabelColour);
    }

    // Black text needs the light field of the dialogs' editors.
    numberChoice.setColour (juce::ComboBox::textColourId, juce::Colours::black);
    numberChoice.setColour (juce::ComboBox::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    numberChoice.setColour (juce::ComboBox::arrowColourId, juce::Colours::black);
    // Set while the editor is still empty, since font and text colour apply to text inserted
    // later.
    nameEditor.setFont (large);
    nameEditor.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    nameEditor.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    nameEditor.addListener (this);

    muteToggle.setButtonText (xNewPresetLabel (300));
    muteToggle.setColour (juce::ToggleButton::textColourId, XGUIConstant::C_dialogScreenLabelColour);
    muteToggle.setColour (juce::ToggleButton::tickDisabledColourId, XGUIConstant::C_dialogScreenLabelColour);
    okButton.setButtonText (xNewPresetLabel (79));
    cancelButton.setButtonText (xNewPresetLabel (80));
    okButton.addListener (this);
    cancelButton.addListener (this);

    // The element type is spelled out because pointers to different component classes have no
    // common type to deduce.
    for (auto* c : std::initializer_list<juce::Component*> { &heading, &numberLabel, &numberChoice, &nameLabel,
                                                            &nameEditor, &muteToggle, &okButton, &cancelButton })
        addAndMakeVisible (c);

    // Comes last, so the resized call it causes lays out finished children.
    setSize (480, 260);
}

XConsoleNewPresetDialog::~XConsoleNewPresetDialog()
{
    if (C_Singleton == this)
        C_Singleton = nullptr;
}

XConsoleNewPresetDialog* XConsoleNewPresetDialog::XgetInstance()
{
    // The instance is registered here and not by the constructor, so a dialog constructed directly
    // does not become the singleton.
    if (C_Singleton == nullptr)
        C_Singleton = new XConsoleNewPresetDialog();

    return C_Singleton;
}

void XConsoleNewPresetDialog::XdeleteInstance()
{
    delete C_Singleton;
    C_Singleton = nullptr;
}

void XConsoleNewPresetDialog::XsetupDialog (XProjectPresetContainer* newPresets, unsigned int newCount, juce::String text)
{
    // Stored even when null, which makes a later XapplyChoice return C_cancelResult instead of
    // using an old container.
    presets = newPresets;
    count = newCount;

    if (presets == nullptr)
        return;

    heading.setText (text, juce::dontSendNotification);
    nameEditor.clear();
    numberChoice.clear (juce::dontSendNotification);

    // Limited while still unsigned, so a huge count cannot turn negative in the cast.
    const int offered = (int) juce::jmin (count, (unsigned int) XProjectPresetContainer::C_numPresetEntries);

    // Items carry the number shown, from 1.
    for (int i = 0; i < offered; ++i)
        if (xNewPresetNameAt (*presets, i).isEmpty())
            numberChoice.addItem (juce::String (i + 1), i + 1);

    // Items were added in rising order, so index 0 is the lowest free number. With 1 and 2 taken
    // and a count of 10, the list runs from 3 to 10, 3 is selected and the name becomes "Preset
    // 3"; XapplyChoice turns that id into number 2.
    if (numberChoice.getNumItems() > 0)
        numberChoice.setSelectedItemIndex (0, juce::dontSendNotification);

    nameEditor.setText ("Preset " + juce::String (numberChoice.getSelectedId()), false);
}

// Checks in a fixed order, number, then name, then duplicate, and stops at the first failure, so
// the user sees one warning at a time. Nothing is written before every check has passed.
int XConsoleNewPresetDialog::XapplyChoice()
{
    if (presets == nullptr)
        return C_cancelResult;

    // No selection reads as 65535, which no count reaches.
    const auto number = (uint16_t) (numberChoice.getSelectedId() - 1);
    const auto name = nameEditor.getText();

    // The number is tested again although the list offered free ones, because the list shows the
    // container as it was when XsetupDialog ran.
    if (number >= count || number >= XProjectPresetContainer::C_numPresetEntries
        || xNewPresetNameAt (*presets, number).isNotEmpty())
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (xNewPresetInvalidNumber));
        return C_stayOpen;
    }

    if (name.isEmpty())
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (xNewPresetEmptyName));
        return C_stayOpen;
    }

    // Searches every entry, not just the first count, so a name held beyond the offered range is
    // refused too. The comparison is exact and case-sensitive.
    for (int i = 0; i < XProjectPresetContainer::C_numPresetEntries; ++i)
    {
        if (xNewPresetNameAt (*presets, i) == name)
        {
            XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (xNewPresetDuplicateName));
            nameEditor.clear();
            return C_stayOpen;
        }
    }

    if (! presets->XaddProjectPresetData (number, name, muteToggle.getToggleState()))
    {
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (xNewPresetRefused));
        return C_cancelResult;
    }

    // Counted from 0, one less than the number shown in the list.
    return (int) number;
}

void XConsoleNewPresetDialog::xaccept()
{
    const int result = XapplyChoice();

    // C_stayOpen is filtered out here and never reaches XendDialog; C_cancelResult and preset
    // numbers pass through.
    if (result != C_stayOpen)
        XendDialog (*this, result);
}

void XConsoleNewPresetDialog::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::grey);
    g.drawRect (getLocalBounds(), 1);
}

void XConsoleNewPresetDialog::resized()
{
    const int w = getWidth(), h = getHeight();
    // The column is 400 wide with the rest split at the sides, or leaves margins of 20 when the
    // dialog is narrow: 480 gives 400 at x 40, and 420 gives 380 at x 20. Both rules agree at 440,
    // so nothing jumps while resizing.
    const int c = w < 440 ? w - 40 : 400;
    const int x = (w - c) / 2;

    heading.setBounds (x, 20, c, 25);
    numberLabel.setBounds (x, 50, c, 20);
    numberChoice.setBounds (x, 75, c, 20);
    nameLabel.setBounds (x, 100, c, 20);
    nameEditor.setBounds (x, 125, c, 20);
    muteToggle.setBounds (x, 165, c, 20);
    // The buttons are 70 wide and stand 40 either side of the middle: at a width of 480 they cover
    // 130 to 200 and 280 to 350.
    okButton.setBounds (w / 2 - 110, h - 40, 70, 30);
    cancelButton.setBounds (w / 2 + 40, h - 40, 70, 30);
}

void XConsoleNewPresetDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        xaccept();
    else if (button == &cancelButton)
        XendDialog (*this, C_cancelResult);
}

void XConsoleNewPresetDialog::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Compares addresses, so Return in any other editor would do nothing.
    if (&editor == &nameEditor)
        xaccept();
}
