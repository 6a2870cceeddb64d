#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

class XControlBaseComponent;
class XScrollWindow;

//==============================================================================
/**
    The native commands a third-party program could send to a maker device for
    one control: the write of the control's current value (unless the device
    broadcasts the parameter by itself) and the read. The texts come from the
    control's first attached DSP proxy; they are read-only but selectable, so
    they can be copied.
    Message thread only.
*/
class XConsoleNativeControlStringScreen : public juce::Component
{
public:
    XConsoleNativeControlStringScreen();
    ~XConsoleNativeControlStringScreen() override;

    /** Asks control's first proxy for both texts and lays the groups out;
        a null control shows neither group. */
    void Xsetup (XControlBaseComponent* control);

    void paint (juce::Graphics& g) override;
    void resized() override;

    XControlBaseComponent* control = nullptr;   ///< not owned
    bool showWrite = false, showRead = false;
    juce::String writeString, readString;
    juce::TextEditor writeBox, readBox;
    int writeTop = 10, readTop = 100;

private:
    JUCE_DECLARE_NON_COPYABLE (XConsoleNativeControlStringScreen)
};

//==============================================================================
/**
    Shows the native control strings of one control; "Ok" ends it with 1 and
    nothing is written anywhere.

    One per process, kept until shut-down; message thread.
*/
class XConsoleNativeControlStringDialog : public XBaseDialog,
                                          public juce::Component,
                                          public juce::Button::Listener
{
public:
    XConsoleNativeControlStringDialog();
    ~XConsoleNativeControlStringDialog() override;

    static XConsoleNativeControlStringDialog* XgetInstance();
    static void XdeleteInstance();

    /** Loads the command texts of control (may be null). */
    static void XsetupDialog (XControlBaseComponent* control);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton okButton;

    /** The open dialog's screen and the scroll window that shows it, both
        owned by the dialog (not by these); null before the first dialog and
        after it is gone. */
    static XConsoleNativeControlStringScreen* C_nativeScreen;
    static XScrollWindow* C_nativeScroll;

private:
    std::unique_ptr<XConsoleNativeControlStringScreen> nativeScreen;
    std::unique_ptr<XScrollWindow> nativeScroll;

    JUCE_DECLARE_NON_COPYABLE (XConsoleNativeControlStringDialog)
};
