#pragma once

#include "XLiteralID.h"
#include "XTextTable.h"

#include <atomic>

//==============================================================================
/**
    The message table: every message put in front of the user (warnings,
    questions, progress and error texts) in seven language columns, named by
    row id. Messages are often joined from several rows and values; a row that
    begins or ends with a blank, a colon, a quote or a line feed is such a
    fragment and is used exactly as stored.

    Static data only, complete before main and never written (its texts are
    converted once, on first use); any thread (the
    device-proxy threads too) may read it. C_CurrentLanguage changes only
    together with the other two tables (XTextTables::XsetCurrentLanguage).
*/
class XLiteral
{
public:
    static constexpr int C_rowCount = 542;

    /** The cells, 509 rows of 7; cell (r, c) is C_Literal[r * 7 + c]. */
    static const XTextTable C_Literal;

    /** The column every lookup reads: 0 English ... 6 Spanish; 0 until set. */
    static std::atomic<int> C_CurrentLanguage;

    /** The row's text in the current language, or its English text when that
        cell is empty; rows without English text give the empty text. */
    static const juce::String& XgetText (int row)
    {
        return C_Literal.XgetText (row, C_CurrentLanguage.load (std::memory_order_relaxed));
    }

    /** As XgetText, for a row id taken from data: an id outside 0 to 499 gives
        d_LiteralUnknownMessage. */
    static const juce::String& XgetGuardedText (int row);

    XLiteral() = delete;
};

/** "*** Unknown Message ***": the guarded message lookup's text for an id
    outside the table. */
extern const XStaticText d_LiteralUnknownMessage;
