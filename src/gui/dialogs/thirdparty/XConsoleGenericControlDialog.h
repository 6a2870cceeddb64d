#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

#include <base/parameters/XDSPGenericParameterID.h>

#include <memory>
#include <vector>

class XControlBaseComponent;
class XScrollWindow;
struct XGenericParameterIDDescription;

//==============================================================================
/**
    The screen of the generic-protocol binding dialog: the device's IP, the
    range and decimals of the control value, the protocol and its four
    messages, and one row per key attribute the protocol declares.

    Every edit goes to a working copy; texts are taken on Return and loss of
    focus, Escape reloads. Message thread only.
*/
class XConsoleGenericControlScreen : public juce::Component,
                                     public juce::Button::Listener,
                                     public juce::TextEditor::Listener,
                                     public juce::ComboBox::Listener
{
public:
    XConsoleGenericControlScreen();
    ~XConsoleGenericControlScreen() override;

    /** Takes control and its parameter (copied into the working copy). */
    void Xsetup (XControlBaseComponent* control, XDSPGenericParameterID* parameter);

    void xreconstructParamKeyFields();
    void xreconstructComboBox();
    void xreloadValueToScreen();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override     { xcommit (editor); }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override            { xreloadValueToScreen(); }
    void textEditorFocusLost (juce::TextEditor& editor) override            { xcommit (editor); }
    void textEditorTextChanged (juce::TextEditor&) override {}
    void comboBoxChanged (juce::ComboBox* box) override;

    XControlBaseComponent* control = nullptr;           ///< not owned
    XDSPGenericParameterID* parameter = nullptr;        ///< not owned
    XDSPGenericParameterID workingCopy;
    const int groupTops[4] = { 10, 75, 165, 330 };
    const juce::OwnedArray<XGenericParameterIDDescription>* descriptions = nullptr;   ///< the protocol's; null without one
    int descriptionCount = 0;

    juce::Label ipLabel, maxLabel, minLabel, decimalLabel;
    juce::Label messageLabels[5];
    juce::TextEditor ipEditor, maxEditor, minEditor;
    juce::ComboBox decimalBox, protocolBox, writeBox, writeReplyBox, readBox, readReplyBox;

    struct XRow
    {
        juce::Label name, kind;
        juce::TextEditor value;
    };

    std::vector<std::unique_ptr<XRow>> rows;

private:
    void xcommit (juce::TextEditor& editor);
    void xstoreAttribute (int index, const juce::String& text);
    void xfillMessages (bool withNone, int emptyLabel);
    bool xtakeProtocol (juce::uint32 id);
    bool reloading = false;

    JUCE_DECLARE_NON_COPYABLE (XConsoleGenericControlScreen)
};

//==============================================================================
/**
    Binds a control to messages of a generic protocol. "Ok" writes the working
    copy back, fills the control's unset range from it and ends with 0;
    "Cancel" ends with 1 and writes nothing.

    One per process, kept until shut-down; message thread.
*/
class XConsoleGenericControlDialog : public XBaseDialog,
                                     public juce::Component,
                                     public juce::Button::Listener
{
public:
    XConsoleGenericControlDialog();
    ~XConsoleGenericControlDialog() override;

    static XConsoleGenericControlDialog* XgetInstance();
    static void XdeleteInstance();

    /** Loads control and its first parameter. */
    void XsetupDialog (XControlBaseComponent* control, XDSPGenericParameterID* parameter);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    XControlBaseComponent* model = nullptr;         ///< not owned
    XDSPGenericParameterID* parameter = nullptr;    ///< not owned
    juce::TextButton okButton, cancelButton;

    /** The open dialog's screen and the scroll window that shows it, both
        owned by the dialog (not by these); null before the first dialog and
        after it is gone. */
    static XConsoleGenericControlScreen* C_genericScreen;
    static XScrollWindow* C_genericScroll;

private:
    std::unique_ptr<XConsoleGenericControlScreen> genericScreen;
    std::unique_ptr<XScrollWindow> genericScroll;

    JUCE_DECLARE_NON_COPYABLE (XConsoleGenericControlDialog)
};
