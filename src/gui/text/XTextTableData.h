#pragma once

//==============================================================================
/**
    The cells of the localised text tables (labels, messages, tooltips and colour names) as UTF-8 bytes, row after row,
    seven language columns per row; a null pointer is a cell without text.

    The definitions are generated at build time by kavrel_textgen from
    resources/text/<table>/<language>.tsv. They are constant data, complete
    before any code of the program runs.
*/
namespace XTextTableData
{
    constexpr int C_languageCount = 7;
    constexpr int C_labelRowCount   = 1207;
    constexpr int C_messageRowCount = 580;
    constexpr int C_tooltipRowCount = 291;
    constexpr int C_colourRowCount  = 140;   // one row per colour of XUtility's colour table

    extern const char* const C_labelCells[C_labelRowCount * C_languageCount];
    extern const char* const C_messageCells[C_messageRowCount * C_languageCount];
    extern const char* const C_tooltipCells[C_tooltipRowCount * C_languageCount];
    extern const char* const C_colourCells[C_colourRowCount * C_languageCount];
}
