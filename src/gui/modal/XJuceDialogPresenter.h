#pragma once

#include "XDialogPresenter.h"

//==============================================================================
/**
    The on-screen presenter: JUCE dialog windows with the native title bar on a
    light grey background, centred on the screen, and JUCE's alert windows.
    Closing a dialog window in any way other than through its content reports
    XModalDialog::C_dismissedResult, so a close is never taken for an accept.

    Message thread only; the two-button boxes and text entry run a nested modal
    loop, during which timers and messages keep being delivered.
*/
class XJuceDialogPresenter : public XDialogPresenter
{
public:
    void XpresentDialog (juce::Component& content, const juce::String& title,
                         bool resizable, bool escapeKeyCloses,
                         std::function<void (int result)> onEnd) override;

    bool XpresentMessageBox (const XMessageBoxRequest& request, juce::String& text) override;

    int XpresentChoiceBox (const XMessageBoxRequest& request) override;

    /** The name of the text editor of a text-entry box. */
    static const char* const C_userInputName;     ///< "UserInput"
};
