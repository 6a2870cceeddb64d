#pragma once

#include <gui/XDialogPresenter.h>
#include <gui/XLabelText.h>
#include <gui/XLiteral.h>
#include <gui/XModalDialog.h>
#include <gui/XTooltips.h>

//==============================================================================
/** Short ways for the Console's files to name table rows and to ask the
    two-button boxes whose titles and buttons the Console chooses itself. */
namespace XConsoleTexts
{
    inline const juce::String& label (int row)      { return XLabelText::XgetGuardedText ((XLabelTextID) row); }
    inline const juce::String& message (int row)    { return XLiteral::XgetGuardedText (row); }
    inline const juce::String& tooltip (int row)    { return XTooltips::XgetGuardedText (row); }

    /** A two-button box through the dialog presenter: title, message and the two
        buttons given as label rows. True for the first button. */
    inline bool askBox (XMessageBoxRequest::Kind kind, int titleRow, const juce::String& text,
                        int firstButtonRow, int secondButtonRow)
    {
        XMessageBoxRequest request;
        request.kind = kind;
        request.title = label (titleRow);
        request.message = text;
        request.firstButton = label (firstButtonRow);
        request.secondButton = label (secondButtonRow);
        juce::String unused;
        return XModalDialog::XgetPresenter().XpresentMessageBox (request, unused);
    }

    /** The warning that needs no decision: "Warning Detected.", "Ok" / "Cancel". */
    inline void warningBox (const juce::String& text)
    {
        askBox (XMessageBoxRequest::XWARNING, 341, text, 79, 80);
    }

    /** A question titled "Please Select". */
    inline bool questionBox (const juce::String& text, int firstButtonRow, int secondButtonRow)
    {
        return askBox (XMessageBoxRequest::XQUESTION, 85, text, firstButtonRow, secondButtonRow);
    }
}
