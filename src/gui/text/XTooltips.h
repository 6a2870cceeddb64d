#pragma once

#include "XTextTable.h"
#include "XTooltipsID.h"

#include <atomic>

//==============================================================================
/**
    The tool-tip table: the hover help of the whole user interface in seven
    language columns, named by row id. A widget looks its tip up when it is set
    up or when the state that selects the row changes, so it keeps the language
    current at that moment.

    Static data only, complete before main and never written (its texts are
    converted once, on first use); any thread may read it. C_CurrentLanguage changes only together with the other two tables
    (XTextTables::XsetCurrentLanguage).
*/
class XTooltips
{
public:
    static constexpr int C_rowCount = 291;

    /** The cells, 291 rows of 7; cell (r, c) is C_Tooltips[r * 7 + c]. */
    static const XTextTable C_Tooltips;

    /** The column every lookup reads: 0 English ... 6 Spanish; 0 until set. */
    static std::atomic<int> C_CurrentLanguage;

    /** The row's text in the current language, or its English text when that
        cell is empty. For row ids fixed in the calling code. */
    static const juce::String& XgetText (int row)
    {
        return C_Tooltips.XgetText (row, C_CurrentLanguage.load (std::memory_order_relaxed));
    }

    /** As XgetText, for a row id taken from data (a tree item's): an id outside
        0 to 239, negative ones included, gives d_TooltipsUnknownMessage. */
    static const juce::String& XgetGuardedText (int row);

    XTooltips() = delete;
};

/** "*** Unknown Message ***": the guarded tool-tip lookup's text for an id
    outside the table. */
extern const XStaticText d_TooltipsUnknownMessage;
