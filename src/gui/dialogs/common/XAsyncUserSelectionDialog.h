#pragma once

#include "XBaseDialog.h"

//==============================================================================
/**
    A choice of one entry from a drop-down list under a prompt, with "Ok"
    (result 0) and "Cancel" (result 1). The caller reads the chosen position
    after the dialog has ended: the selected entry's position on "Ok", -1 on
    "Cancel" or when nothing is selected.

    One per process; message thread.
*/
class XAsyncUserSelectionDialog : public XBaseDialog,
                                  public juce::Component,
                                  public juce::Button::Listener
{
public:
    XAsyncUserSelectionDialog();

    static XAsyncUserSelectionDialog* XgetInstance();
    static void XdeleteInstance();

    /** Sets the prompt and the entries (empty texts are skipped), preselecting
        the first; the chosen position becomes 0, or -1 with no entry. The
        integer has no effect. */
    void XsetOptionList (const juce::String& prompt, const juce::StringArray& options, int unused = 0);

    int selectedIndex = -1;

    juce::Label promptLabel;
    juce::ComboBox list;
    juce::TextButton okButton, cancelButton;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
};
