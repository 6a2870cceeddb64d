#pragma once

#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTooltips.h>

//==============================================================================
/** Short ways for the Console's files to name table rows; their boxes are
    XMessageBox's. */
namespace XConsoleTexts
{
    inline const juce::String& label (int row)      { return XLabelText::XgetGuardedText ((XLabelTextID) row); }
    inline const juce::String& message (int row)    { return XLiteral::XgetGuardedText (row); }
    inline const juce::String& tooltip (int row)    { return XTooltips::XgetGuardedText (row); }
}
