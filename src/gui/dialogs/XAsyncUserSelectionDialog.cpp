/*
 * Asks for one entry of a drop-down list and leaves the answer in selectedIndex. A single shared
 * instance serves its callers, so XsetOptionList has to be called before a showing to replace the
 * previous prompt and entries. Ok stores the list's current position and ends with 0; Cancel
 * stores -1 and ends with 1.
 */
#include "XAsyncUserSelectionDialog.h"

#include <base/core/XSingletonHolder.h>
#include <gui/text/XLabelText.h>
#include <gui/lookandfeel/XLookAndFeel.h>

namespace
{
    XSingletonHolder<XAsyncUserSelectionDialog> asyncUserSelectionDialogSingleton;
}

XAsyncUserSelectionDialog::XAsyncUserSelectionDialog()
{
    promptLabel.setColour (juce::Label::textColourId, juce::Colours::darkgrey);
    promptLabel.setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));
    okButton.setButtonText (XLabelText::XgetText ((XLabelTextID) 79));
    cancelButton.setButtonText (XLabelText::XgetText ((XLabelTextID) 80));
    okButton.addListener (this);
    cancelButton.addListener (this);

    for (auto* child : std::initializer_list<juce::Component*> { &promptLabel, &list, &okButton, &cancelButton })
        addAndMakeVisible (child);

    setSize (400, 200);
}

XAsyncUserSelectionDialog* XAsyncUserSelectionDialog::XgetInstance()  { return asyncUserSelectionDialogSingleton.XgetInstance(); }
void XAsyncUserSelectionDialog::XdeleteInstance()             { asyncUserSelectionDialogSingleton.XdeleteInstance(); }

void XAsyncUserSelectionDialog::XsetOptionList (const juce::String& prompt, const juce::StringArray& options, int)
{
    promptLabel.setText (prompt, juce::dontSendNotification);
    list.clear (juce::dontSendNotification);

    // JUCE keeps item id 0 for "nothing selected", so the ids start at 1.
    for (int i = 0; i < options.size(); ++i)
        if (options[i].isNotEmpty())
            list.addItem (options[i], i + 1);

    if (list.getNumItems() > 0)
    {
        list.setSelectedItemIndex (0, juce::sendNotificationAsync);
        // Set directly as well, so the value matches the preselected first entry before a button
        // is pressed.
        selectedIndex = 0;
    }
    else
    {
        selectedIndex = -1;
    }
}

void XAsyncUserSelectionDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::whitesmoke);
    g.setColour (juce::Colours::darkgrey);
    g.drawRect (getLocalBounds());
}

void XAsyncUserSelectionDialog::resized()
{
    const int w = getWidth(), h = getHeight(), row = 25;
    // The initial width of 400 gives a content width of 340 with 30 at either side; from 460
    // upwards it stays at 400 and is centred.
    const int content = w < 460 ? w - 60 : 400;
    const int left = (w - content) / 2;
    const int y = (h - 3 * row - 40) / 2;

    promptLabel.setBounds (left, y, content, row);
    list.setBounds (left, y + 3 * row / 2, content, row);
    okButton.setBounds (w / 2 - 110, h - 40, 70, 30);
    cancelButton.setBounds (w / 2 + 40, h - 40, 70, 30);
}

void XAsyncUserSelectionDialog::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        // Read only now, so changes made in the list before Ok need no listener.
        selectedIndex = list.getSelectedItemIndex();
        XendDialog (*this, 0);
    }
    else if (button == &cancelButton)
    {
        selectedIndex = -1;
        XendDialog (*this, 1);
    }
}
