#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

#include <base/parameters/XDSP3rdPartyParameterID.h>

#include <memory>

class XControlBaseComponent;
class XDSP3rdPartyTestProcessor;
class XScrollWindow;

//==============================================================================
/**
    The screen of the third-party binding dialog: the device connection (with
    a TCP connection test), the value format and range, and the command
    strings with their framing, checksum, value positions and byte previews.

    Every edit goes to a working copy of the binding; after every handled
    event all widgets are reloaded from it, so a refused input is undone on
    screen. Message thread, apart from the connection-test thread, whose
    result the screen polls once a second.
*/
class XConsole3rdPartyScreen : public juce::Component,
                               public juce::Button::Listener,
                               public juce::TextEditor::Listener,
                               public juce::ComboBox::Listener,
                               public juce::Timer
{
public:
    XConsole3rdPartyScreen();
    ~XConsole3rdPartyScreen() override;

    /** Takes the control and its binding (copied into the working copy, test
        state 0) and what the control may do: write and read. */
    void Xsetup (XControlBaseComponent* control, XDSP3rdPartyParameterID* target, bool writeAllowed, bool readAllowed);

    /** Writes every widget from the working copy and repaints. */
    void xreloadValueToScreen();

    /** Rebuilds the items of the six position combos. */
    void xreconstructComboBox();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override     { xcommit (editor, false); }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override            { xreloadValueToScreen(); }
    void textEditorFocusLost (juce::TextEditor& editor) override            { xcommit (editor, true); }
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void timerCallback() override;

    /** The text the connection-test status shows for state. */
    static juce::String XgetTestStatusText (int state);

    XControlBaseComponent* control = nullptr;        ///< not owned
    XDSP3rdPartyParameterID* target = nullptr;       ///< not owned; null: every handler does nothing
    XDSP3rdPartyParameterID workingCopy;
    std::unique_ptr<XDSP3rdPartyTestProcessor> testThread;
    bool readAllowed = false, writeAllowed = false;
    const int groupTops[3] = { 10, 150, 265 };

    // Device config and value format
    juce::Label descriptionLabel, ipLabel, portLabel, protocolLabel, statusLabel;
    juce::TextEditor descriptionEditor, ipEditor, portEditor;
    juce::ComboBox protocolBox;
    juce::ToggleButton keepConnectedToggle;
    juce::TextButton connectionTestButton;
    juce::Label formatLabel, maxLabel, minLabel, decimalLabel;
    juce::ComboBox formatBox, decimalBox;
    juce::TextEditor maxEditor, minEditor;

    // Commands
    juce::Label sourceFormatLabel, checkSumLabel, checkSumStartLabel, checkSumLengthLabel;
    juce::ComboBox sourceFormatBox, checkSumBox, checkSumStartBox, checkSumLengthBox, startByteBox, endByteBox;
    juce::Label writeLabel, readLabel, expectedLabel;
    juce::ToggleButton writeToggle, readToggle;
    juce::TextEditor writeEditor, readEditor, expectedEditor;
    juce::Label writeValueLabel, writeStartLabel, writeLengthLabel, replyValueLabel, replyStartLabel, replyLengthLabel;
    juce::ComboBox writeStartBox, writeLengthBox, replyStartBox, replyLengthBox;
    juce::Label previewEntered[3], previewHex[3];
    juce::TextButton testWriteButton, testReadButton;

    static const int C_transportTypeNameID[2];
    static const int C_valueFormatNameID[8];
    static const int C_checkSumTypeNameID[4];

private:
    void xcommit (juce::TextEditor& editor, bool focusLost);
    void xcommitRange (bool maximum);
    void xresetTestState();
    void xstartConnectionTest();
    void xopenTest (bool read);
    void xpaintPreview (juce::Graphics& g, int top, juce::MemoryBlock& message, juce::StringArray& tokens,
                        const juce::String& text, int valueStart, int valueLength, bool dataColour);
    bool reloading = false;

    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyScreen)
};

//==============================================================================
/**
    Edits the third-party binding of a control. "Ok" copies the working copy
    into the binding, fills the control's unset range from it and ends with 0;
    "Cancel" ends with 1 and leaves the binding untouched.

    One per process, kept until shut-down; message thread.
*/
class XConsole3rdPartyDialog : public XBaseDialog,
                               public juce::Component,
                               public juce::Button::Listener
{
public:
    XConsole3rdPartyDialog();
    ~XConsole3rdPartyDialog() override;

    static XConsole3rdPartyDialog* XgetInstance();
    static void XdeleteInstance();

    /** Loads control and its first binding. Writing is allowed with
        writeSection; reading with readSection, or for a control that
        toggles. */
    void XsetupDialog (XControlBaseComponent* control, XDSP3rdPartyParameterID* parameter,
                       bool writeSection, bool readSection, bool toggles);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    XControlBaseComponent* model = nullptr;          ///< not owned
    XDSP3rdPartyParameterID* parameter = nullptr;    ///< not owned
    juce::TextButton okButton, cancelButton;

    /** The open dialog's screen and the scroll window that shows it, both
        owned by the dialog (not by these); null before the first dialog and
        after it is gone. */
    static XConsole3rdPartyScreen* C_3rdPartyScreen;
    static XScrollWindow* C_3rdPartyScroll;

private:
    std::unique_ptr<XConsole3rdPartyScreen> thirdPartyScreen;
    std::unique_ptr<XScrollWindow> thirdPartyScroll;

    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyDialog)
};
