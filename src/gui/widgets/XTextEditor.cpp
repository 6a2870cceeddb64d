/*
 * Turns focus changes into a delayed select-all through a one-shot timer, and measures the text to
 * choose a tooltip.
 */
#include "XTextEditor.h"

XTextEditor::XTextEditor() = default;

XTextEditor::~XTextEditor()
{
    stopTimer();
}

void XTextEditor::focusGained (FocusChangeType cause)
{
    if (selectAllOnFocus)
        startTimer (C_selectAllDelayMs);

    juce::TextEditor::focusGained (cause);
}

void XTextEditor::focusLost (FocusChangeType cause)
{
    setHighlightedRegion ({ 0, 0 });
    juce::TextEditor::focusLost (cause);
}

void XTextEditor::timerCallback()
{
    // JUCE timers repeat, so without this the text would be reselected every 50 ms while the user
    // types.
    stopTimer();

    const auto length = getTotalNumChars();

    if (length > 0)
        setHighlightedRegion ({ 0, length });
}

bool XTextEditor::XisTextCut() const
{
    // Reporting a password as cut would make getTooltip show it in plain text.
    if (isMultiLine() || getPasswordCharacter() != 0)
        return false;

    // Width 100, borders 1 + 1 and indent 4 leave 92, so text 93 wide is cut.
    const int shown = getWidth() - getBorder().getLeftAndRight() - getLeftIndent() - 2;
    return getFont().getStringWidthFloat (getText()) > (float) shown;
}

juce::String XTextEditor::getTooltip()
{
    const auto given = juce::TextEditor::getTooltip();

    if (given.isNotEmpty() || ! XisTextCut())
        return given;

    return getText();
}
