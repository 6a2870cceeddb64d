#pragma once

#include <gui/dialogs/common/XBaseDialog.h>
#include <gui/windows/XScrollWindow.h>
#include <gui/windows/XWorkAreaWindow.h>

//==============================================================================
/** The prompt and the list of the interface selection, centred in a content
    band 450 wide and 175 high. Message thread only. */
class XNetworkInterfaceSelectionScreen : public XWorkAreaWindow
{
public:
    XNetworkInterfaceSelectionScreen();

    void resized() override;

    juce::Label promptLabel;
    juce::ComboBox interfaceBox;

    /** Set by the dialog's layout. */
    int screenWidth = 460, screenHeight = 250, contentTop = 0;
};

//==============================================================================
/**
    Asks the user for one entry of a list of texts (the computer's network
    interfaces, for the UDP statistic) and ends with the entry's id: 1 for
    the first entry of the list it was given, 0 when nothing is selected. Empty
    texts are not offered, so the ids of the others stay their position + 1.

    The caller fills it, registers as a dialog result listener and shows it
    with XModalDialog::XdisplayModalDialog under its own id; a window closed
    without Ok ends with XModalDialog::C_dismissedResult, which the caller
    takes as no choice too.

    One per process, kept for the run and refilled for every question;
    message thread only.
*/
class XNetworkInterfaceSelectionDialog : public XBaseDialog,
                                         public juce::Component,
                                         public juce::Button::Listener
{
public:
    /** Use XgetInstance; public for the singleton holder. */
    XNetworkInterfaceSelectionDialog();
    ~XNetworkInterfaceSelectionDialog() override;

    /** The dialog, made on first use. */
    static XNetworkInterfaceSelectionDialog* XgetInstance();

    /** Deletes the dialog with its screen (shut-down). */
    static void XdeleteInstance();

    /** Shows prompt and offers the non-empty entries, the first selected.
        Nothing while the screen does not exist. */
    void XsetSelectionStringArray (const juce::String& prompt, const juce::StringArray& entries);

    /** The id Ok ends with: the selected entry's position + 1, or 0. */
    int XgetSelectedId() const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    juce::TextButton okButton;

    static XNetworkInterfaceSelectionDialog* C_Singleton;
    /** The open dialog's screen and the scroll window that shows it, both
        owned by the dialog (not by these); null before the first dialog and
        after it is gone. */
    static XNetworkInterfaceSelectionScreen* C_networkScreen;
    static XScrollWindow* C_networkScroll;

private:
    std::unique_ptr<XNetworkInterfaceSelectionScreen> networkScreen;
    std::unique_ptr<XScrollWindow> networkScroll;

    JUCE_DECLARE_NON_COPYABLE (XNetworkInterfaceSelectionDialog)
};
