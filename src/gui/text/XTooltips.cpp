/*
 * Defines the tool-tip table over the generated cells, and the lookup that answers a fixed text
 * for rows outside it.
 */
#include "XTooltips.h"

#include "XTextTableData.h"

const XTextTable XTooltips::C_Tooltips { XTextTableData::C_tooltipCells, XTextTableData::C_tooltipRowCount };
std::atomic<int> XTooltips::C_CurrentLanguage { 0 };

const XStaticText d_TooltipsUnknownMessage { "*** Unknown Message ***" };

const juce::String& XTooltips::XgetGuardedText (int row)
{
    if (! C_Tooltips.XisValidRow (row))
        return d_TooltipsUnknownMessage;

    return XgetText (row);
}
