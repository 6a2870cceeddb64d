#pragma once

#include "XConsole3rdPartyControlConfigDialog.h"
#include "XConsole3rdPartyDialog.h"
#include "XConsoleNativeControlStringDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

class XControlBaseComponent;
class XDSP3rdPartyParameterID;
class XDSPGenericParameterID;

//==============================================================================
/**
    The small dialogs a control view opens for one of its bound parameters.
    Their full editing screens belong to the third-party control and console
    dialog work; until then each shows what it was set up with and ends
    truthfully: "Ok" with 0 only where it has applied something, otherwise
    every button ends it with 1.

    Each is one process-wide instance made by its first caller and shown
    through XModalDialog. Message thread only.
*/
class XConsoleControlDialogBase : public juce::Component
{
public:
    XConsoleControlDialogBase();
    ~XConsoleControlDialogBase() override = default;

    void resized() override;

    /** What "Ok" does before the dialog ends with 0; false keeps it open. */
    virtual bool xapply()     { return true; }

    /** Ends the dialog window holding this content with result. */
    void xend (int result);

    juce::Label text;
    juce::TextButton okButton, cancelButton;

private:
    JUCE_DECLARE_NON_COPYABLE (XConsoleControlDialogBase)
};

//==============================================================================
/** The binding of a control to a message of a generic-protocol device: shows
    the protocol and messages; nothing is changed, so both buttons end with 1. */
class XConsoleGenericControlDialog : public XConsoleControlDialogBase
{
public:
    static XConsoleGenericControlDialog* XgetInstance();
    static void XdeleteInstance();

    void XsetupDialog (XControlBaseComponent* model, XDSPGenericParameterID* parameter);
};
