#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

#include <juce_gui_basics/juce_gui_basics.h>

class XProjectPresetContainer;

//==============================================================================
/**
    The new-preset dialog: a free preset number among the first count, a
    name unique in the project and the mute flag. "Ok" (or Return in the name)
    checks them, adds the preset to the container and ends the dialog with
    the new preset's number (0-199); a wrong choice shows a warning and the
    dialog stays open. "Cancel", or a container that refuses the preset, ends
    it with -1, as does closing the window: no ending other than a created
    preset is ever 0 or more.

    One instance, made on first use and kept until shut-down; shown through
    XModalDialog. Message thread only.
*/
class XConsoleNewPresetDialog : public XBaseDialog,
                                public juce::Component,
                                public juce::Button::Listener,
                                public juce::TextEditor::Listener
{
public:
    XConsoleNewPresetDialog();
    ~XConsoleNewPresetDialog() override;

    /** The dialog, made on first use. */
    static XConsoleNewPresetDialog* XgetInstance();

    /** Deletes the dialog (shut-down). */
    static void XdeleteInstance();

    /** Offers the free numbers of presets among the first count (shown from
        1), selects the lowest and proposes "Preset " and its number. With no
        container nothing but the two stored values changes. The mute toggle
        keeps its last state. */
    void XsetupDialog (XProjectPresetContainer* presets, unsigned int count, juce::String heading);

    /** What "Ok" does: the preset number added, C_stayOpen when a warning
        was shown and the dialog stays open, -1 when the container refused
        the preset or there is none. */
    int XapplyChoice();

    static constexpr int C_cancelResult = -1;
    static constexpr int C_stayOpen = -2;

    static XConsoleNewPresetDialog* C_Singleton;

    juce::Label heading, numberLabel, nameLabel;
    juce::ComboBox numberChoice;
    juce::TextEditor nameEditor;
    juce::ToggleButton muteToggle;
    juce::TextButton okButton, cancelButton;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

private:
    void xaccept();

    XProjectPresetContainer* presets = nullptr;
    unsigned int count = 0;

    JUCE_DECLARE_NON_COPYABLE (XConsoleNewPresetDialog)
};
