#pragma once

#include <gui/XLabelText.h>
#include <gui/XLiteral.h>
#include <gui/XMessageBox.h>
#include <gui/XTooltips.h>

//==============================================================================
/** Short ways for the Console's files to name table rows; their boxes are
    XMessageBox's. */
namespace XConsoleTexts
{
    inline const juce::String& label (int row)      { return XLabelText::XgetGuardedText ((XLabelTextID) row); }
    inline const juce::String& message (int row)    { return XLiteral::XgetGuardedText (row); }
    inline const juce::String& tooltip (int row)    { return XTooltips::XgetGuardedText (row); }
}
