/*
 * Builds message box requests and hands them to the presenter that XModalDialog supplies, giving
 * the presenter's answer back as a bool. The two-button boxes share present and differ in kind,
 * title and button texts. The information box and the text input fill in their own requests,
 * because one has a single button and the other needs the caller's string and the password flag.
 */
#include "XMessageBox.h"

#include "XDialogPresenter.h"
#include "XLabelText.h"
#include "XModalDialog.h"

namespace
{
    bool present (XMessageBoxRequest::Kind kind, const juce::String& title, const juce::String& message,
                  XLabelTextID first, XLabelTextID second)
    {
        XMessageBoxRequest request;
        request.kind = kind;
        request.title = title;
        request.message = message;
        request.firstButton = XLabelText::XgetText (first);
        request.secondButton = XLabelText::XgetText (second);

        // The presenter takes a string along with each request; a box without text input passes a
        // local one and drops it.
        juce::String unused;
        return XModalDialog::XgetPresenter().XpresentMessageBox (request, unused);
    }
}

void XMessageBox::XshowInfoMessage (const juce::String& message)
{
    // Filled in here because present would set a second button: secondButton keeps its default,
    // and the presenter's answer is ignored.
    XMessageBoxRequest request;
    request.kind = XMessageBoxRequest::XINFO;
    request.title = XLabelText::XgetText (XLABEL_APPLICATION_INFORMATION);
    request.message = message;
    request.firstButton = XLabelText::XgetText (XLABEL_OK_79);

    juce::String unused;
    XModalDialog::XgetPresenter().XpresentMessageBox (request, unused);
}

bool XMessageBox::XshowWarningMessage (const juce::String& message)
{
    return present (XMessageBoxRequest::XWARNING, XLabelText::XgetText (XLABEL_WARNING_DETECTED),
                    message, XLABEL_OK_79, XLABEL_CANCEL_80);
}

bool XMessageBox::XshowOkCancelMessage (const juce::String& message)
{
    return present (XMessageBoxRequest::XQUESTION, XLabelText::XgetText (XLABEL_PLEASE_SELECT),
                    message, XLABEL_OK_79, XLABEL_CANCEL_80);
}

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

    // The caller's own string goes to the presenter here, in place of the throwaway one the other
    // boxes use.
    return XModalDialog::XgetPresenter().XpresentMessageBox (request, text);
}
