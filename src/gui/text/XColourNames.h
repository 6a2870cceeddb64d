#pragma once

#include "XTextTable.h"

//==============================================================================
/**
    The names of the colours of XUtility's colour table as the user reads
    them, one row per colour row and seven language columns like the other
    tables. A colour keeps its English name in project files and in what a
    colour box reports; only what the box shows is read here.

    Static data only, complete before main; any thread may read it. The
    language is the label table's (XLabelText::C_CurrentLanguage).
*/
class XColourNames
{
public:
    static constexpr int C_rowCount = 140;

    static const XTextTable C_ColourNames;

    /** The name of colour row in the interface language; the row's English
        name where the language has none, the empty text outside the table. */
    static const juce::String& XgetText (int row);

    XColourNames() = delete;
};
