#pragma once

#include "XBaseDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

//==============================================================================
/** The screen of the remote-device dialog: the address entry, a prompt,
    three result lines, and the search and accept buttons. Message thread. */
class XConsoleWanDeviceScreen : public juce::Component
{
public:
    XConsoleWanDeviceScreen();

    void resized() override;

    juce::TextEditor ipAddressEntry;
    juce::Label promptLabel;
    juce::Label resultLabels[3];
    juce::TextButton searchButton, acceptButton;
};

//==============================================================================
/**
    The dialog in which the user names a device on another network segment by
    its IP address. The singleton is made on first use and deleted by the
    console at shut-down; the network view resets its screen before each show.

    Only the screen exists so far: searching the address and accepting the
    device found come with the console dialogs; until then its buttons do
    nothing and the dialog can only be closed.

    Message thread only.
*/
class XConsoleWanDeviceDialog : public juce::Component,
                                public XBaseDialog
{
public:
    static XConsoleWanDeviceDialog* XgetInstance();
    static void XdeleteInstance();

    void resized() override;

    /** Null until the dialog was first built. */
    std::unique_ptr<XConsoleWanDeviceScreen> C_wanScreen;

private:
    XConsoleWanDeviceDialog();

    JUCE_DECLARE_NON_COPYABLE (XConsoleWanDeviceDialog)
};
