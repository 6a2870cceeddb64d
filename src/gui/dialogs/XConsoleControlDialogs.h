#pragma once

#include "XConsole3rdPartyControlConfigDialog.h"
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
/** The set-up of a third-party device binding: works on a copy of the bound
    parameter id; "Ok" writes the copy back into it and ends with 0. */
class XConsole3rdPartyDialog : public XConsoleControlDialogBase
{
public:
    static XConsole3rdPartyDialog* XgetInstance();
    static void XdeleteInstance();

    /** Takes model and its first parameter, the screen's two section
        switches and whether the control toggles. */
    void XsetupDialog (XControlBaseComponent* model, XDSP3rdPartyParameterID* parameter,
                       bool firstSection, bool secondSection, bool toggles);

    bool xapply() override;

    XControlBaseComponent* model = nullptr;
    XDSP3rdPartyParameterID* parameter = nullptr;
    std::unique_ptr<XDSP3rdPartyParameterID> workingCopy;
    bool firstSection = false, secondSection = false, toggles = false;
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
