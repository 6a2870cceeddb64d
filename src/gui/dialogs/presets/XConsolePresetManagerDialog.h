#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

#include <gui/windows/XScrollWindow.h>

#include <memory>

class XProjectContainer;
class XProjectPresetContainer;

//==============================================================================
/**
    One row per preset number (0-199, shown from 1): the preset's name, its
    mute flag and the buttons "Details", "Copy to" and "Delete".

    A rename, a mute change, a delete or a finished copy changes the project
    at once and marks it modified; "Copy to" and "Details" open the new-preset
    and preset detail dialogs and hear their results. A result the screen
    waits for is taken once; the copy source is -1 outside a copy.

    Message thread only.
*/
class XConsolePresetManagerScreen : public XModalDialogResultListener,
                                    public juce::Component,
                                    public juce::Button::Listener,
                                    public juce::TextEditor::Listener
{
public:
    XConsolePresetManagerScreen();
    ~XConsolePresetManagerScreen() override;

    /** What a row shows: a preset, no preset, or a preset deleted here. */
    enum class RowState { present, empty, deleted };

    struct Row
    {
        juce::Label number;
        juce::TextEditor name;
        juce::ToggleButton mute;
        juce::TextButton details, copy, remove;
        RowState state = RowState::empty;
    };

    /** Puts every row into the state the container gives it. */
    void XloadRows();

    /** Renames the preset of row (or creates it when the row has none),
        refusing an empty name or another number's name with a warning. A
        name equal to the preset's own changes nothing. */
    void xsetPresetName (int row, const juce::String& name);

    /** Disables every "Copy to" when no number is free; otherwise enables
        those of rows holding a preset. */
    void xcheckCopyStatus();

    /** The new-preset dialog's result of a copy (dialog id 2) and the detail
        dialog's (dialog id 3). Message thread. */
    void XmodalDialogResultCallback (int dialogId, int result) override;

    static constexpr int C_numRows = 200;
    static constexpr int C_copyDialogId = 2;
    static constexpr int C_detailDialogId = 3;

    XProjectContainer* project = nullptr;
    XProjectPresetContainer* presets = nullptr;
    int copySource = -1;
    juce::Label nameHeader, muteHeader;
    juce::OwnedArray<Row> rows;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void textEditorTextChanged (juce::TextEditor&) override {}
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override {}
    void textEditorFocusLost (juce::TextEditor&) override;

private:
    void xsetRowState (int row, RowState state);
    void xmuteClicked (int row);
    void xdeleteClicked (int row);
    void xcopyClicked (int row);
    void xdetailsClicked (int row);
    void xcopyFinished (int result);
    void xmarkProjectModified();
    int xrowOf (const juce::Component& child) const;

    JUCE_DECLARE_NON_COPYABLE (XConsolePresetManagerScreen)
};

//==============================================================================
/**
    The preset manager: the screen in a scrolling view and "Done", which ends
    it with 0. The work is done on the screen while the dialog is open.

    One per process, made on first use and kept until shut-down; message
    thread only. The project and its containers are not owned and must
    outlive the showing.
*/
class XConsolePresetManagerDialog : public XBaseDialog,
                                    public juce::Component,
                                    public juce::Button::Listener
{
public:
    XConsolePresetManagerDialog();
    ~XConsolePresetManagerDialog() override;

    /** The dialog, made on first use. */
    static XConsolePresetManagerDialog* XgetInstance();

    /** Deletes the dialog, its screen and its view (shut-down). */
    static void XdeleteInstance();

    /** Shows the presets of presets (the project's container) on the rows;
        with a null container only the two pointers are stored. */
    void XsetupDialog (XProjectContainer* project, XProjectPresetContainer* presets);

    static constexpr int C_doneResult = 0;

    static XConsolePresetManagerDialog* C_Singleton;
    /** The open dialog's screen and the scroll window that shows it, both
        owned by the dialog (not by these); null before the first dialog and
        after it is gone. */
    static XConsolePresetManagerScreen* C_managerScreen;
    static XScrollWindow* C_managerScroll;

    XProjectContainer* project = nullptr;
    XProjectPresetContainer* presets = nullptr;
    juce::TextButton doneButton;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    std::unique_ptr<XConsolePresetManagerScreen> managerScreen;
    std::unique_ptr<XScrollWindow> managerScroll;

    JUCE_DECLARE_NON_COPYABLE (XConsolePresetManagerDialog)
};
