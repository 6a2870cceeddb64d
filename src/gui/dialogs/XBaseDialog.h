#pragma once

#include <gui/modal/XModalDialog.h>

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The base of every dialog of the application's dialog set. A dialog only
    collects a choice and ends with a result code; whoever showed it acts on
    the code.

    Ending: when a juce::DialogWindow encloses the dialog, its modal state ends
    with the code; otherwise each listener of the dialog's own list is told,
    the most recently added first. The dialogs shown through XModalDialog leave
    that list empty.

    Message thread.
*/
class XBaseDialog
{
public:
    virtual ~XBaseDialog() = default;

    /** The id the dialog was last shown under; -1 when created. */
    int dialogId = -1;

    /** Listeners told of the ending when no dialog window encloses the dialog;
        not owned. */
    juce::Array<XModalDialogResultListener*> resultListeners;

    /** Takes logo and its size from the embedded image resource named
        imageName: an empty name drops the logo (size 0 x 0), an unknown name or
        one that is no image keeps the previous logo. */
    static void XloadLogo (const juce::String& imageName, juce::Image& logo, int& logoWidth, int& logoHeight);

protected:
    /** Ends the dialog shown in component with code. */
    void XendDialog (juce::Component& component, int code);
};
