#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class XProjectPresetContainer;

//==============================================================================
/**
    The new-preset dialog: a free preset number (among the first slotCount)
    and a name. "Ok" checks both, adds the preset to the container and ends
    the dialog with the new preset's index (0-199); a wrong choice shows a
    warning and the dialog stays open. "Cancel", or a container that refuses
    the preset, ends it with -1.

    One instance, made by its first caller; shown through XModalDialog.
    Message thread only.
*/
class XConsoleNewPresetDialog : public juce::Component
{
public:
    XConsoleNewPresetDialog();
    ~XConsoleNewPresetDialog() override;

    static XConsoleNewPresetDialog* XgetInstance();
    static void XdeleteInstance();

    /** Offers the free slots of container among the first slotCount, the
        first selected, with the name "Preset " and its number. */
    void XsetupDialog (XProjectPresetContainer* container, unsigned int slotCount, juce::String title);

    /** What "Ok" does: the preset index added, -2 when the dialog stays open
        (warning shown), -1 when the container refused it. */
    int XapplyChoice();

    void resized() override;

    juce::Label prompt;
    juce::ComboBox slotChoice;
    juce::TextEditor nameEditor;
    juce::ToggleButton noMute;

private:
    void xend (int result);

    XProjectPresetContainer* container = nullptr;
    unsigned int slotCount = 0;
    juce::TextButton okButton, cancelButton;

    JUCE_DECLARE_NON_COPYABLE (XConsoleNewPresetDialog)
};
