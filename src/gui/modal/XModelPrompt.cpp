/*
 * Turns a prompt of the component model, given as table rows, into a message box request in
 * displayable text, and returns the presenter's answer to the model.
 */
#include "XModelPrompt.h"

#include "XDialogPresenter.h"
#include "XModalDialog.h"

#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>

bool XModelPrompt::XshowPromptBox (const XComponentPromptBox& box)
{
    // Rows come from the model's code, not from files; the guarded lookups
    // still keep a wrong row from reading outside a table.
    XMessageBoxRequest request;
    // Any kind other than XQUESTION is shown as a warning.
    request.kind = box.kind == XComponentPromptBox::XQUESTION ? XMessageBoxRequest::XQUESTION
                                                               : XMessageBoxRequest::XWARNING;
    request.title = XLabelText::XgetGuardedText ((XLabelTextID) box.titleRow);
    // Row 0 is a valid table row; only a negative row, such as -1, selects the text carried in
    // box.message.
    request.message = box.messageRow >= 0 ? XLiteral::XgetGuardedText (box.messageRow) : box.message;
    request.firstButton = XLabelText::XgetGuardedText ((XLabelTextID) box.firstButtonRow);
    request.secondButton = XLabelText::XgetGuardedText ((XLabelTextID) box.secondButtonRow);

    // The presenter takes a text by reference; nothing reads it back here.
    juce::String unused;
    return XModalDialog::XgetPresenter().XpresentMessageBox (request, unused);
}

juce::String XModelPrompt::XgetMessageText (int row)
{
    return XLiteral::XgetGuardedText (row);
}

juce::String XModelPrompt::XgetLabelText (int row)
{
    return XLabelText::XgetGuardedText ((XLabelTextID) row);
}

void XModelPrompt::XinstallSeam()
{
    // Static, because the model is handed a bare pointer that must outlive this call.
    static XModelPrompt prompt;
    XComponentPrompt::XsetPrompt (&prompt);
}
