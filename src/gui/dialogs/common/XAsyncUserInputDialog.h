#pragma once

#include "XBaseDialog.h"

#include <gui/widgets/XTextEditor.h>

//==============================================================================
/**
    A one-line text entry under a prompt, with "Ok" and "Cancel". The caller
    sets the prompt label's and the editor's texts before showing it and reads
    enteredText after it has ended.

    Results: "Ok" or Return in the editor end it with 0 and the editor's text
    (also an empty one); "Cancel" or Escape with 1 and an empty text. A window
    closed through its title bar ends with XModalDialog::C_dismissedResult,
    which callers take as "Cancel": every showing starts with an empty
    enteredText, so a closed window leaves it empty too.

    One per process, kept until shut-down; message thread only.
*/
class XAsyncUserInputDialog : public XBaseDialog,
                              public juce::Component,
                              public juce::Button::Listener,
                              public juce::TextEditor::Listener
{
public:
    XAsyncUserInputDialog();
    ~XAsyncUserInputDialog() override;

    static XAsyncUserInputDialog* XgetInstance();
    static void XdeleteInstance();

    /** Makes the dialog 350 x 150 with 20-pixel rows and gives the prompt and
        the editor fontSize. The first three arguments are ignored: every
        caller wants the same compact dialog. */
    void XsetDialogSize (int unusedWidth, int unusedHeight, int unusedRowHeight, int fontSize);

    static constexpr int C_okResult = 0;
    static constexpr int C_cancelResult = 1;

    /** The answer of the last showing; see the class comment. */
    juce::String enteredText;

    int dialogWidth = 400, dialogHeight = 200;
    int rowHeight = 25;
    int fontSize;

    juce::Label promptLabel;
    XTextEditor editor;
    juce::TextButton okButton, cancelButton;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void mouseDown (const juce::MouseEvent&) override;
    void parentHierarchyChanged() override;

    void textEditorTextChanged (juce::TextEditor&) override {}
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override {}

private:
    void xaccept();
    void xcancel();

    juce::Component* lastParent = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XAsyncUserInputDialog)
};
