#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

#include <base/parameters/XDeviceGenericParameterID.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>
#include <gui/widgets/XTextEditor.h>

#include <memory>
#include <vector>

class XScrollWindow;

//==============================================================================
/** One device-specific parameter the dialog asks for: its name, the type
    code of its value (the generic attribute codes 1 to 13) and whether it is
    a secret (a password), whose value shows as dots. */
struct XDeviceIPMappingParameter
{
    juce::String name;
    int kind = 0;
    bool secret = false;

    /** The rows of a driver's or protocol's device parameters, the one at
        secretIndex (-1: none) a secret. */
    static juce::Array<XDeviceIPMappingParameter> XfromDeviceParameters (
        const juce::Array<XLuaDeviceDriverDefinition::XDeviceParameter>& parameters, int secretIndex = -1);
};

//==============================================================================
/**
    The screen of the device IP mapping dialog: the control IP of a device
    and, below it, one row per device-specific parameter (name, value kind,
    value). It edits a working copy of the opener's attribute buffer and a
    working IP; texts are taken on Return and loss of focus, Escape reloads.
    Return on a text that was taken then asks the dialog to press its Ok
    (onReturn).
*/
class XConsoleDeviceIPMappingScreen : public juce::Component,
                                      public juce::TextEditor::Listener
{
public:
    XConsoleDeviceIPMappingScreen();
    ~XConsoleDeviceIPMappingScreen() override;

    void Xsetup (const juce::String& ip, XDeviceGenericParameterID* deviceParameter,
                 const juce::Array<XDeviceIPMappingParameter>* descriptions);

    /** Shows the working IP and every attribute of the working copy. */
    void XreloadValues();

    /** Takes a text still being typed in the IP editor (Ok pressed without
        Return or a focus change first). */
    void XcommitTypedIP();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override            { XreloadValues(); }
    void textEditorFocusLost (juce::TextEditor& editor) override            { xaccept (editor); }
    void textEditorTextChanged (juce::TextEditor&) override {}

    juce::Array<XDeviceIPMappingParameter> descriptions;
    XDeviceGenericParameterID* deviceParameter = nullptr;   ///< the opener's, not owned
    XDeviceGenericParameterID workingCopy;
    juce::String workingIP;
    int groupTops[2] = { 10, 75 };
    bool hasParameters = false;

    /** Called after Return on a text that was taken; may be empty. */
    std::function<void()> onReturn;

    juce::Label ipLabel;
    XTextEditor ipEditor;

    struct XRow
    {
        juce::Label name, kind;
        XTextEditor value;
    };

    std::vector<std::unique_ptr<XRow>> rows;

private:
    /** Takes the editor's text; false when it was refused with a warning. */
    bool xaccept (juce::TextEditor& editor);
    bool xstoreValue (int index, const juce::String& text);

    JUCE_DECLARE_NON_COPYABLE (XConsoleDeviceIPMappingScreen)
};

//==============================================================================
/**
    Asks for the IP address through which a device is controlled, with the
    values of the device-specific parameters its driver or protocol declares.
    "Ok" (0) writes the attributes back into the opener's buffer; the opener
    then reads the screen's working IP and applies it itself. "Cancel" (1)
    writes nothing.

    Return presses Ok (in a text field once its text was taken, see the
    screen), unless another button has the focus; the control holding the
    keyboard focus is ringed.

    One per process, kept until shut-down; message thread.
*/
class XConsoleDeviceIPMappingDialog : public XBaseDialog,
                                      public juce::Component,
                                      public juce::Button::Listener,
                                      private juce::FocusChangeListener
{
public:
    XConsoleDeviceIPMappingDialog();
    ~XConsoleDeviceIPMappingDialog() override;

    static XConsoleDeviceIPMappingDialog* XgetInstance();
    static void XdeleteInstance();

    /** Loads the IP text, the opener's buffer (may be null: the working copy
        starts empty) and the parameter descriptions (may be null). */
    void XsetupDialog (const juce::String& ip, XDeviceGenericParameterID* deviceParameter,
                       const juce::Array<XDeviceIPMappingParameter>* descriptions);

    /** The content size the opener gives the dialog: 640 x 130, or
        640 x (180 + 25 n) with n descriptions. */
    static juce::Point<int> XgetContentSize (int descriptionCount) noexcept;

    void paint (juce::Graphics& g) override;

    /** The ring around the focused control. */
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void focusGained (FocusChangeType) override;

    /** Where the ring of the focused control goes, in the dialog's
        coordinates; empty when the focus is elsewhere. */
    juce::Rectangle<int> XgetFocusRing() const;

    juce::TextButton okButton, cancelButton;

    /** The colour of the focus ring. */
    static const juce::Colour C_focusRingColour;

    /** The open dialog's screen and the scroll window that shows it, both
        owned by the dialog (not by these); null before the first dialog and
        after it is gone. */
    static XConsoleDeviceIPMappingScreen* C_genericScreen;
    static XScrollWindow* C_genericScroll;

private:
    std::unique_ptr<XConsoleDeviceIPMappingScreen> genericScreen;
    std::unique_ptr<XScrollWindow> genericScroll;

    void globalFocusChanged (juce::Component* focused) override;

    juce::Component::SafePointer<juce::Component> ringed;

    JUCE_DECLARE_NON_COPYABLE (XConsoleDeviceIPMappingDialog)
};
