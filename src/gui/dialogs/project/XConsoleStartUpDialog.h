#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

//==============================================================================
/**
    The start-up menu: a new design project, an existing project, the network
    view, the Dante view, or leaving the application, with a tick box to stop
    showing the menu at later starts.

    Result codes: 1 new project, 2 open project, 3 network view, 4 Dante view,
    -1 Exit. Every button first stores DISPLAY_STARTUP as the opposite of the
    tick box and saves the settings. Return presses the focused button, or
    "New Design Project"; Escape closes the menu (XModalDialog::
    C_dismissedResult).

    One per process; message thread.
*/
class XConsoleStartUpDialog : public XBaseDialog,
                              public juce::Component,
                              public juce::Button::Listener
{
public:
    XConsoleStartUpDialog();

    static XConsoleStartUpDialog* XgetInstance();
    static void XdeleteInstance();

    /** Takes the logo from the embedded image resource named logoName (an
        unknown name keeps the previous logo, an empty one drops it) and shows
        title as the heading, right of the logo; every other text is taken
        again in the current language. */
    void XloadDialogData (const juce::String& logoName, const juce::String& title);

    /** True when the dialog last ended through its Exit button. A window closed
        without an answer ends with the same code as Exit; the caller tells the
        two apart with this. */
    bool XwasExitChosen() const noexcept { return exitChosen; }

    /** Where the logo is drawn; empty without a logo. */
    juce::Rectangle<int> XgetLogoArea() const;

    /** The result code of each choice button, in row order. */
    static constexpr int C_choiceResults[4] = { 1, 2, 3, 4 };
    static constexpr int C_exitResult = -1;

    juce::Image logo;
    int logoWidth = 0, logoHeight = 0;
    juce::Label titleLabel;
    juce::Label descriptions[4];
    juce::TextButton choiceButtons[4];
    juce::ToggleButton doNotShowBox;
    juce::Label doNotShowLabel;
    juce::TextButton exitButton;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    /** Button, description, tick-box and Exit texts in the current language. */
    void xloadTexts();
    void xfinish (int code);

    bool exitChosen = false;
};
