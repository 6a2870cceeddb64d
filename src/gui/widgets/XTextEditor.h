#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    A text field that selects its whole text 50 ms after it gains focus, so that
    typing replaces what it shows (the mixed marker "<-->" included). The delay
    lets JUCE place the caret for the click first; selecting at once would be
    undone by the click's own caret placement.

    The editor inside every text box and text cell, and the plain text field of
    several dialogs. Message thread only.
*/
class XTextEditor  : public juce::TextEditor,
                     public juce::Timer
{
public:
    /** The delay between gaining focus and selecting the text. */
    static constexpr int C_selectAllDelayMs = 50;

    XTextEditor();
    ~XTextEditor() override;

    /** Starts the select-all delay (when selectAllOnFocus is set). */
    void focusGained (FocusChangeType cause) override;

    /** Clears the selection and puts the caret at the start. */
    void focusLost (FocusChangeType cause) override;

    /** The end of the delay: selects the whole text when there is any. Called by
        the timer once per focus gain. */
    void timerCallback() override;

    /** The tip set on the field; without one, for a one-line field whose
        text is wider than the field shows (and not drawn as a secret), the
        whole text, so that a cut name or model can still be read. */
    juce::String getTooltip() override;

    /** Whether the field shows only part of its one line of text. */
    bool XisTextCut() const;

    /** True while the select-all delay runs. */
    bool XisSelectAllPending() const noexcept   { return isTimerRunning(); }

    bool selectAllOnFocus = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XTextEditor)
};
