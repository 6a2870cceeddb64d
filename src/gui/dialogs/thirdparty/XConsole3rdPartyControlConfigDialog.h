#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

#include <gui/widgets/XTextEditor.h>

class XControlBaseComponent;
class XScrollWindow;

//==============================================================================
/**
    The screen of the configuration name dialog: the name under which the DSP
    parameter behind one control is offered to third-party controllers, and
    below it what the parameter offers (data type, access, effective range,
    toggle and increment support), read-only.

    The name is checked as it is typed (refused characters and more than 32
    characters put the stored name back); Return asks the hosting dialog to
    apply a changed name that is free in the device; Escape puts it back.
    Message thread only.
*/
class XConsole3rdPartyControlConfigScreen : public juce::Component,
                                            public juce::TextEditor::Listener
{
public:
    XConsole3rdPartyControlConfigScreen();
    ~XConsole3rdPartyControlConfigScreen() override;

    /** Binds the screen to control (never null) and fills every field. */
    void Xsetup (XControlBaseComponent* control);

    void paint (juce::Graphics& g) override;
    void resized() override;

    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;

    /** Puts the stored name back into the name field. */
    void XrestoreStoredName();

    /** The text of read-only row i (0 Data Type .. 7 Support Increment). */
    juce::String XgetRowText (int row) const   { return fields[row].getText(); }

    static constexpr int C_rowCount = 8;

    XControlBaseComponent* control = nullptr;   ///< not owned; null until the first setup
    juce::String storedName;
    juce::String enteredName;
    const int firstGroupTop = 10;
    const int secondGroupTop = 75;

    juce::Label nameLabel;
    XTextEditor nameField;
    juce::Label labels[C_rowCount];
    juce::TextEditor fields[C_rowCount];

    juce::Array<XDialogScreenListener*> dialogListeners;   ///< not owned

private:
    bool restoring = false;

    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyControlConfigScreen)
};

//==============================================================================
/**
    Creates, renames or removes the third-party control name of the DSP
    parameter a control is bound to. The dialog applies the change itself when
    "Ok" is pressed and then ends with 1; "Cancel" ends with 0 and changes
    nothing. A refused or failed change keeps the dialog open with the stored
    name shown again.

    One per process, kept until shut-down; message thread.
*/
class XConsole3rdPartyControlConfigDialog : public XBaseDialog,
                                            public juce::Component,
                                            public juce::Button::Listener
{
public:
    XConsole3rdPartyControlConfigDialog();
    ~XConsole3rdPartyControlConfigDialog() override;

    static XConsole3rdPartyControlConfigDialog* XgetInstance();
    static void XdeleteInstance();

    /** Binds the screen to control and fills every field. */
    static void XsetupDialog (XControlBaseComponent* control);

    /** The name of a third-party data type (0 None, 1 Boolean, 2 String,
        3 Number) in the interface language; empty for any other. The manager's
        list shows the same names. */
    static juce::String XgetDataTypeName (int type);

    /** 0 presses "Ok", 3 "Cancel"; others do nothing. */
    void XdialogScreenActionHandler (KavrelDialogScreenAction action) override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void focusGained (FocusChangeType cause) override;

    juce::TextButton okButton, cancelButton;

    /** The open dialog's screen and the scroll window that shows it, both
        owned by the dialog (not by these); null before the first dialog and
        after it is gone. */
    static XConsole3rdPartyControlConfigScreen* C_3rdPartyScreen;
    static XScrollWindow* C_3rdPartyScroll;

private:
    std::unique_ptr<XConsole3rdPartyControlConfigScreen> thirdPartyScreen;
    std::unique_ptr<XScrollWindow> thirdPartyScroll;

    void xpressOk();
    void xfail (int message);

    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyControlConfigDialog)
};
