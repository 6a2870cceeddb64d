#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The palette's category table: which branch a definition's CAT1 or CAT2
    keyword goes under, the branch's text (a label-table row) and its sort
    order. Read once from the embedded "PaletteCategories.tsv" (keyword, label
    row, order per line; '#' starts a comment line); a malformed line is
    logged and skipped.

    Message thread (the palette reads it when it builds its trees).
*/
class XPaletteCategoryTable
{
public:
    struct XRow
    {
        juce::String keyword;
        int labelRow = 0;
        int order = 0;
    };

    /** The rows in file order. */
    static const juce::Array<XRow>& XgetRows();

    /** Parses the table text; malformed lines are logged and skipped. */
    static juce::Array<XRow> XparseTable (const juce::String& text);

    /** The order of branches whose keyword is in no row. */
    static constexpr int C_unknownCategoryOrder = 900;

    static const char* const C_resourceName;    ///< "PaletteCategories_tsv"

    XPaletteCategoryTable() = delete;
};
