#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

#include <gui/windows/XScrollWindow.h>

#include <memory>

class XProjectContainer;

//==============================================================================
/**
    The project password's screen: whether the project has a password, and
    the buttons that clear it and that add or change it.

    The password is an access gate of this application only: the project file
    keeps its 64-bit hash as KEY (XProjectContainer::XpasswordKey), which
    stops a casual opening in this program and protects nothing else. Entries
    are masked and never logged or kept.

    Every action asks through XMessageBox; status text, caption and the Clear
    button follow the project's key after each action. Message thread only.
*/
class XConsoleProjectPasswordScreen : public juce::Component,
                                      public juce::Button::Listener
{
public:
    XConsoleProjectPasswordScreen();
    ~XConsoleProjectPasswordScreen() override;

    /** Shows project's password state (null: an empty screen). Not owned. */
    void XsetProject (XProjectContainer* project);

    /** The text of the status line. */
    juce::String XgetStatusText() const;

    XProjectContainer* project = nullptr;
    bool hasProject = false;
    bool hasPassword = false;
    int topOffset = 0;

    juce::TextButton clearButton, changeButton;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    void xrefresh();
    bool xcheckCurrentPassword();
    void xclearPassword();
    void xchangePassword();

    JUCE_DECLARE_NON_COPYABLE (XConsoleProjectPasswordScreen)
};

//==============================================================================
/**
    The project password dialog: the screen in a scrolling view and "Ok"
    (result 0). Changes reach the project at once; its file records them when
    it is next saved.

    One per process, kept until shut-down; message thread only.
*/
class XConsoleProjectPasswordDialog : public XBaseDialog,
                                      public juce::Component,
                                      public juce::Button::Listener
{
public:
    XConsoleProjectPasswordDialog();
    ~XConsoleProjectPasswordDialog() override;

    static XConsoleProjectPasswordDialog* XgetInstance();
    static void XdeleteInstance();

    /** Shows project's state; before every showing. */
    void XsetupDialog (XProjectContainer* project);

    /** The open dialog's screen and the scroll window that shows it, both
        owned by the dialog (not by these); null before the first dialog and
        after it is gone. */
    static XConsoleProjectPasswordScreen* C_passwordScreen;
    static XScrollWindow* C_passwordScroll;

    XProjectContainer* project = nullptr;
    juce::TextButton okButton;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    std::unique_ptr<XConsoleProjectPasswordScreen> passwordScreen;
    std::unique_ptr<XScrollWindow> passwordScroll;

    JUCE_DECLARE_NON_COPYABLE (XConsoleProjectPasswordDialog)
};
