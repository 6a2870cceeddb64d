/*
 * Turns each message, question or text entry into an XMessageBoxRequest and hands it to the
 * presenter that XModalDialog supplies. Button labels come from XLabelText, and the request's kind
 * and second label decide which box appears. With the on-screen presenter, information boxes
 * return at once, while the other kinds wait for an answer with messages still being delivered, so
 * a caller's state can change during the call.
 */
#include "XMessageBox.h"

#include "XDialogPresenter.h"
#include <gui/text/XLabelText.h>
#include "XModalDialog.h"

namespace
{
    // An empty second label makes a warning a one-button box, whose result is true however it
    // ends. Information boxes give false without waiting, so their result says nothing about the
    // user.
    bool present (XMessageBoxRequest::Kind kind, const juce::String& title, const juce::String& message,
                  XLabelTextID first, const juce::String& second, bool secondIsDefault = false)
    {
        XMessageBoxRequest request;
        request.kind = kind;
        request.title = title;
        request.message = message;
        request.firstButton = XLabelText::XgetText (first);
        request.secondButton = second;
        request.secondIsDefault = secondIsDefault;

        // The presenter takes the text by reference, but only text entry reads or fills it.
        juce::String unused;
        return XModalDialog::XgetPresenter().XpresentMessageBox (request, unused);
    }

    // For two labels known by ID; a box without a second button needs the string form, since
    // emptiness is tested on the text.
    bool present (XMessageBoxRequest::Kind kind, const juce::String& title, const juce::String& message,
                  XLabelTextID first, XLabelTextID second)
    {
        return present (kind, title, message, first, XLabelText::XgetText (second));
    }
}

void XMessageBox::XshowInfoMessage (const juce::String& message)
{
    present (XMessageBoxRequest::XINFO, XLabelText::XgetText (XLABEL_APPLICATION_INFORMATION),
             message, XLABEL_OK_79, juce::String());
}

// The presenter uses keepClearOf before this call returns, but onDismissed runs later, when the
// box closes: whatever it captures must live until then. An empty onDismissed is allowed.
void XMessageBox::XshowInfoMessage (const juce::String& message, juce::Component& keepClearOf,
                                    std::function<void()> onDismissed)
{
    XMessageBoxRequest request;
    request.kind = XMessageBoxRequest::XINFO;
    request.title = XLabelText::XgetText (XLABEL_APPLICATION_INFORMATION);
    request.message = message;
    request.firstButton = XLabelText::XgetText (XLABEL_OK_79);
    request.keepClearOf = &keepClearOf;
    request.onDismissed = std::move (onDismissed);

    juce::String unused;
    XModalDialog::XgetPresenter().XpresentMessageBox (request, unused);
}

// Closing the box without choosing counts as Cancel and gives false.
bool XMessageBox::XshowWarningMessage (const juce::String& message)
{
    return present (XMessageBoxRequest::XWARNING, XLabelText::XgetText (XLABEL_WARNING_DETECTED),
                    message, XLABEL_OK_79, XLABEL_CANCEL_80);
}

// Unlike an information message, this holds the caller until the notice is closed.
void XMessageBox::XshowWarningNotice (const juce::String& message)
{
    present (XMessageBoxRequest::XWARNING, XLabelText::XgetText (XLABEL_WARNING_DETECTED),
             message, XLABEL_OK_79, juce::String());
}

// The two outcomes differ in timing: code after this call runs while a success box is still up,
// but only after a failure notice has been closed.
void XMessageBox::XshowSaveOutcome (bool saved, const juce::String& success, const juce::String& failure)
{
    if (saved)
        XshowInfoMessage (success);
    else
        XshowWarningNotice (failure);
}

bool XMessageBox::XshowOkCancelMessage (const juce::String& message)
{
    return present (XMessageBoxRequest::XQUESTION, XLabelText::XgetText (XLABEL_PLEASE_SELECT),
                    message, XLABEL_OK_79, XLABEL_CANCEL_80);
}

// Return and Escape both answer Cancel here, so a hasty key press gives false.
bool XMessageBox::XshowOkCancelMessageCancelByDefault (const juce::String& message)
{
    return XshowChoiceMessageSecondByDefault (message, XLABEL_OK_79, XLABEL_CANCEL_80);
}

// A dismissed box gives false, the same as No, so callers cannot tell the two apart.
bool XMessageBox::XshowYesNoMessage (const juce::String& message)
{
    return present (XMessageBoxRequest::XQUESTION, XLabelText::XgetText (XLABEL_PLEASE_SELECT),
                    message, XLABEL_YES_81, XLABEL_NO);
}

bool XMessageBox::XshowYesCancelMessage (const juce::String& message)
{
    return present (XMessageBoxRequest::XQUESTION, XLabelText::XgetText (XLABEL_PLEASE_SELECT),
                    message, XLABEL_YES_81, XLABEL_CANCEL_80);
}

bool XMessageBox::XshowChoiceMessage (const juce::String& message, XLabelTextID firstButton, XLabelTextID secondButton)
{
    return present (XMessageBoxRequest::XQUESTION, XLabelText::XgetText (XLABEL_PLEASE_SELECT),
                    message, firstButton, secondButton);
}

bool XMessageBox::XshowChoiceMessageSecondByDefault (const juce::String& message, XLabelTextID firstButton,
                                                     XLabelTextID secondButton)
{
    return present (XMessageBoxRequest::XQUESTION, XLabelText::XgetText (XLABEL_PLEASE_SELECT),
                    message, firstButton, XLabelText::XgetText (secondButton), true);
}

// Returns the chosen button's position from 0, so the second gives 1. Dismissal gives 2 like the
// third button, which should therefore carry the choice that suits a closed box.
int XMessageBox::XshowThreeChoiceMessage (const juce::String& message, XLabelTextID firstButton,
                                          XLabelTextID secondButton, XLabelTextID thirdButton)
{
    XMessageBoxRequest request;
    request.kind = XMessageBoxRequest::XQUESTION;
    request.title = XLabelText::XgetText (XLABEL_PLEASE_SELECT);
    request.message = message;
    request.firstButton = XLabelText::XgetText (firstButton);
    request.secondButton = XLabelText::XgetText (secondButton);
    request.thirdButton = XLabelText::XgetText (thirdButton);

    return XModalDialog::XgetPresenter().XpresentChoiceBox (request);
}

// The incoming text is the field's starting content. It is replaced only when the first button is
// chosen; on false it keeps its old value. With password set, the typed characters are masked.
bool XMessageBox::XgetUserStringInput (const juce::String& title, const juce::String& message,
                                       juce::String& text, bool password)
{
    XMessageBoxRequest request;
    request.kind = XMessageBoxRequest::XTEXT_INPUT;
    request.title = title;
    request.message = message;
    request.firstButton = XLabelText::XgetText (XLABEL_OK_79);
    request.secondButton = XLabelText::XgetText (XLABEL_CANCEL_80);
    request.password = password;

    return XModalDialog::XgetPresenter().XpresentMessageBox (request, text);
}
