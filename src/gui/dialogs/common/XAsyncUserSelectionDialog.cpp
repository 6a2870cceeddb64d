#include "XAsyncUserSelectionDialog.h"
#include "XPromptDialogLayout.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <gui/text/XLabelText.h>
#include <gui/lookandfeel/XLookAndFeel.h>

namespace
{
    XComponentSingletonHolder<XAsyncUserSelectionDialog> asyncUserSelectionDialogSingleton;
}

XAsyncUserSelectionDialog::XAsyncUserSelectionDialog()
{
    promptLabel.setColour (juce::Label::textColourId, juce::Colours::darkgrey);
    promptLabel.setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));
    XsetFieldColours (list);
    okButton.setButtonText (XLabelText::XgetText ((XLabelTextID) 79));
    cancelButton.setButtonText (XLabelText::XgetText ((XLabelTextID) 80));
    okButton.addListener (this);
    cancelButton.addListener (this);

    for (auto* child : std::initializer_list<juce::Component*> { &promptLabel, &list, &okButton, &cancelButton })
        addAndMakeVisible (child);

    // The entry is chosen already when the dialog opens: Return takes it,
    // from Ok or from the list, whose arrow keys still choose. Escape is
    // the window's, which these callers do not let close the dialog.
    XsetDialogKeys (*this, &okButton, &cancelButton, XDEFAULT_TAKES_KEYBOARD);
    setSize (400, 200);
}

XAsyncUserSelectionDialog* XAsyncUserSelectionDialog::XgetInstance()  { return asyncUserSelectionDialogSingleton.XgetInstance(); }
void XAsyncUserSelectionDialog::XdeleteInstance()             { asyncUserSelectionDialogSingleton.XdeleteInstance(); }

void XAsyncUserSelectionDialog::XsetOptionList (const juce::String& prompt, const juce::StringArray& options, int)
{
    promptLabel.setText (prompt, juce::dontSendNotification);
    list.clear (juce::dontSendNotification);

    for (int i = 0; i < options.size(); ++i)
        if (options[i].isNotEmpty())
            list.addItem (options[i], i + 1);

    if (list.getNumItems() > 0)
    {
        list.setSelectedItemIndex (0, juce::sendNotificationAsync);
        selectedIndex = 0;
    }
    else
    {
        selectedIndex = -1;
    }
}

void XAsyncUserSelectionDialog::paint (juce::Graphics& g)
{
    XPromptDialogLayout::XpaintBackground (g, *this);
}

void XAsyncUserSelectionDialog::resized()
{
    XPromptDialogLayout::XlayOut (*this, promptLabel, list, okButton, cancelButton, 25);
}

void XAsyncUserSelectionDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        selectedIndex = list.getSelectedItemIndex();
        XendDialog (*this, 0);
    }
    else if (button == &cancelButton)
    {
        selectedIndex = -1;
        XendDialog (*this, 1);
    }
}
