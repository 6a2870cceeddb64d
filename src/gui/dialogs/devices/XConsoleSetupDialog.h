#pragma once

#include <functional>

#include <gui/dialogs/common/XBaseDialog.h>

//==============================================================================
/**
    The layout both first-run dialogs share: a message over a combo box of
    choices and an "Ok" button that ends the dialog with the selected index
    (item id minus one). The console reads the combo box itself afterwards.
    Return presses "Ok", also from the combo box, whose arrow keys choose;
    Escape closes the dialog (XModalDialog::C_dismissedResult).

    Message thread.
*/
class XConsoleSetupDialog : public XBaseDialog,
                            public juce::Component,
                            public juce::Button::Listener
{
public:
    /** The message label, the combo box of choices and the "Ok" button. */
    juce::Label messageLabel;
    juce::ComboBox choices;
    juce::TextButton okButton;

    void resized() override;
    void buttonClicked (juce::Button*) override;

protected:
    explicit XConsoleSetupDialog (const juce::String& message);

    /** Empties the list, adds an item named nameOf (index) for each index
        whose name is not empty (item id = index + 1) and selects the first. */
    void XfillChoices (const std::function<juce::String (int)>& nameOf, std::initializer_list<int> indices);
};

//==============================================================================
/** The first-run question for the user's region. One per process. */
class XConsoleRegionSetupDialog : public XConsoleSetupDialog
{
public:
    static XConsoleRegionSetupDialog* XgetInstance();
    static void XdeleteInstance();

    /** Offers the regions of the running edition and selects the first. */
    void XloadDialogData();

    XConsoleRegionSetupDialog();
};

//==============================================================================
/** The first-run question for the user's language. One per process. */
class XConsoleLanguageSetupDialog : public XConsoleSetupDialog
{
public:
    static XConsoleLanguageSetupDialog* XgetInstance();
    static void XdeleteInstance();

    /** Offers the languages of the running edition and selects "English". */
    void XloadDialogData();

    XConsoleLanguageSetupDialog();
};
