#pragma once

#include "XDialogPresenter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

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

    /** Shows a box through show, which hands the box the callback it is to
        call with its answer (e.g. the last argument of juce::AlertWindow::
        showYesNoCancelBox), and waits for that answer as the application's
        main loop waits for its next message: the framework's modal loop looks
        at the queue every millisecond, which costs a box left open a share of
        a core. Timers, messages and input keep being delivered meanwhile, and
        the keyboard goes back where it was afterwards. The answer, or 0 (a
        dismissal) when the application quits first. Message thread. */
    static int XwaitForAnswer (const std::function<void (juce::ModalComponentManager::Callback*)>& show);

    /** The name of the text editor of a text-entry box. */
    static const char* const C_userInputName;     ///< "UserInput"
};
