#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

//==============================================================================
/** What a message box shows: the kind, the texts and, for text entry, whether
    the line is a password. The texts arrive already looked up. */
struct XMessageBoxRequest
{
    enum Kind
    {
        XINFO,          ///< information icon, one button, does not wait
        XWARNING,       ///< warning icon, two buttons, or one when secondButton is empty
        XQUESTION,      ///< question icon, two buttons
        XTEXT_INPUT     ///< question icon, a one-line text editor, two buttons
    };

    Kind kind = XINFO;
    juce::String title;
    juce::String message;
    juce::String firstButton;
    juce::String secondButton;      ///< empty for XINFO and for a one-button warning
    juce::String thirdButton;       ///< XpresentChoiceBox only
    bool password = false;          ///< XTEXT_INPUT only: typed characters show as bullets
    bool secondIsDefault = false;   ///< XQUESTION only: Return presses the second button, which holds the keyboard as the box opens

    /** XINFO only: the dialog (a component in it) that the box reports on and
        should not cover, where the screen has room beside it; not owned. */
    juce::Component::SafePointer<juce::Component> keepClearOf;

    /** XINFO only: called once on the message thread when the user has
        dismissed the box; may be empty. */
    std::function<void()> onDismissed;
};

//==============================================================================
/**
    The one seam through which every modal dialog and message box reaches the
    screen. XModalDialog and XMessageBox decide what is shown and how results
    are routed; a presenter only shows it and reports what the user chose.

    The application uses the on-screen presenter (XJuceDialogPresenter), which
    is the default. Tests of code that asks the user install a scripted
    presenter with XModalDialog::XsetPresenter and answer without a display.

    Called on the message thread only.
*/
class XDialogPresenter
{
public:
    virtual ~XDialogPresenter() = default;

    /** Shows content (not owned; it outlives the dialog) as a modal dialog and
        returns at once. When the dialog ends, onEnd, when set, is called once
        on the message thread with the result: the code the content passed to
        exitModalState, or XModalDialog::C_dismissedResult when the user closed
        the window (close button, or Escape when escapeKeyCloses is set). */
    virtual void XpresentDialog (juce::Component& content, const juce::String& title,
                                 bool resizable, bool escapeKeyCloses,
                                 std::function<void (int result)> onEnd) = 0;

    /** Shows a message box. XINFO returns at once (the result means nothing);
        the others return when the user has chosen: true for the first button,
        false for the second and for any dismissal. For XTEXT_INPUT, text holds
        the initial line and receives the edited one only when true is
        returned. */
    virtual bool XpresentMessageBox (const XMessageBoxRequest& request, juce::String& text) = 0;

    /** Shows a question with three buttons and returns when the user has
        chosen: 0 for the first, 1 for the second, 2 for the third and for any
        dismissal. A presenter that has no such box offers the first and the
        third button only. */
    virtual int XpresentChoiceBox (const XMessageBoxRequest& request)
    {
        auto twoButtons = request;
        twoButtons.secondButton = request.thirdButton;
        juce::String unused;
        return XpresentMessageBox (twoButtons, unused) ? 0 : 2;
    }
};
