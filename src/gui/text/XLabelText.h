#pragma once

#include "XLabelTextID.h"
#include "XTextTable.h"

#include <atomic>

//==============================================================================
/**
    The label table: every short user-visible text (menus, buttons, titles,
    property names, progress texts) in seven language columns, named by row id.

    Code never holds a label as a literal; it looks the row up at the moment of
    use in the current language:

    @code
    button.setButtonText (XLabelText::XgetText (XLABEL_OK));
    @endcode

    Static data only. The table is complete before main and never written (its
    texts are converted once, on first use); any thread may read it. C_CurrentLanguage is written on the message thread during
    start-up only, always together with the message and tool-tip tables
    (XTextTables::XsetCurrentLanguage).
*/
class XLabelText
{
public:
    static constexpr int C_rowCount = 1207;

    /** The cells, 1207 rows of 7; cell (r, c) is C_LabelText[r * 7 + c]. */
    static const XTextTable C_LabelText;

    /** The column every lookup reads: 0 English ... 6 Spanish; 0 until set. */
    static std::atomic<int> C_CurrentLanguage;

    /** The row's text in the current language, or its English text when that
        cell is empty. For row ids the caller knows to be valid. */
    static const juce::String& XgetText (XLabelTextID id)
    {
        return C_LabelText.XgetText ((int) id, C_CurrentLanguage.load (std::memory_order_relaxed));
    }

    /** As XgetText, for a row id taken from data: an id outside 0 to 1000 gives
        d_UnknownLabel. */
    static const juce::String& XgetGuardedText (XLabelTextID id);

    XLabelText() = delete;
};

/** "*** Unknown ***", the guarded lookup's text for an id outside the table;
    the same in every language. */
extern const XStaticText d_UnknownLabel;
