#include "XAsyncUserInputDialog.h"
#include "XPromptDialogLayout.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XFieldEscapeRelay.h>
#include <gui/text/XLabelText.h>

namespace
{
    XComponentSingletonHolder<XAsyncUserInputDialog> xAsyncUserInputDialogSingleton;
}

XAsyncUserInputDialog::XAsyncUserInputDialog()
    : fontSize ((int) XLookAndFeel::C_fontSizeTitle)
{
    promptLabel.setColour (juce::Label::textColourId, juce::Colours::darkgrey);
    promptLabel.setFont (juce::Font ((float) fontSize));
    editor.setFont (juce::Font ((float) fontSize));
    XsetFieldColours (editor);
    editor.addListener (this);

    // Escape in the editor is this dialog's Cancel (result 1), not the
    // window's dismissal.
    XFieldEscapeRelay::XkeepEscapeIn (editor);

    okButton.setButtonText (XLabelText::XgetText ((XLabelTextID) 79));
    cancelButton.setButtonText (XLabelText::XgetText ((XLabelTextID) 80));
    okButton.addListener (this);
    cancelButton.addListener (this);

    for (auto* child : std::initializer_list<juce::Component*> { &promptLabel, &editor, &okButton, &cancelButton })
        addAndMakeVisible (child);

    setSize (dialogWidth, dialogHeight);
}

XAsyncUserInputDialog::~XAsyncUserInputDialog()
{
    editor.removeListener (this);
}

XAsyncUserInputDialog* XAsyncUserInputDialog::XgetInstance()    { return xAsyncUserInputDialogSingleton.XgetInstance(); }
void XAsyncUserInputDialog::XdeleteInstance()                    { xAsyncUserInputDialogSingleton.XdeleteInstance(); }

void XAsyncUserInputDialog::XsetDialogSize (int, int, int, int newFontSize)
{
    dialogWidth = 350;
    dialogHeight = 150;
    rowHeight = 20;
    fontSize = newFontSize;
    promptLabel.setFont (juce::Font ((float) fontSize));
    editor.applyFontToAllText (juce::Font ((float) fontSize));
    editor.setFont (juce::Font ((float) fontSize));
    setSize (dialogWidth, dialogHeight);
}

void XAsyncUserInputDialog::paint (juce::Graphics& g)
{
    XPromptDialogLayout::XpaintBackground (g, *this);
}

void XAsyncUserInputDialog::resized()
{
    XPromptDialogLayout::XlayOut (*this, promptLabel, editor, okButton, cancelButton, rowHeight);
}

void XAsyncUserInputDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        xaccept();
    else if (button == &cancelButton)
        xcancel();
}

void XAsyncUserInputDialog::mouseDown (const juce::MouseEvent&)
{
    // A click beside the controls ends an edit the way a click elsewhere
    // would in any text field.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        if (isParentOf (focused))
            focused->giveAwayKeyboardFocus();
}

void XAsyncUserInputDialog::parentHierarchyChanged()
{
    // A new showing has no answer yet, so a window closed without one leaves
    // the text empty, as "Cancel" would.
    auto* parent = getParentComponent();

    if (parent != nullptr && parent != lastParent)
        enteredText.clear();

    lastParent = parent;
}

void XAsyncUserInputDialog::textEditorReturnKeyPressed (juce::TextEditor&)    { xaccept(); }
void XAsyncUserInputDialog::textEditorEscapeKeyPressed (juce::TextEditor&)    { xcancel(); }

void XAsyncUserInputDialog::xaccept()
{
    enteredText = editor.getText();
    juce::Component::unfocusAllComponents();
    XendDialog (*this, C_okResult);
}

void XAsyncUserInputDialog::xcancel()
{
    enteredText.clear();
    XendDialog (*this, C_cancelResult);
}
