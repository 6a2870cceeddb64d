#include "XLabelText.h"

#include "XLiteral.h"
#include "XTextTableData.h"
#include "XTooltips.h"

const XTextTable XLabelText::C_LabelText { XTextTableData::C_labelCells, XTextTableData::C_labelRowCount };
std::atomic<int> XLabelText::C_CurrentLanguage { 0 };

const XStaticText d_UnknownLabel { "*** Unknown ***" };

const juce::String& XLabelText::XgetGuardedText (XLabelTextID id)
{
    if (! C_LabelText.XisValidRow ((int) id))
        return d_UnknownLabel;

    return XgetText (id);
}

namespace
{
    // The tables are usable from any static initialiser on their own; building
    // them here as well means that no later lookup, on any thread, pays for the
    // conversion, and that running out of memory stops the process before main.
    struct XBuildTextTablesBeforeMain
    {
        XBuildTextTablesBeforeMain()
        {
            (void) XLabelText::C_LabelText[0];
            (void) d_UnknownLabel.get();
            (void) XLiteral::C_Literal[0];
            (void) d_LiteralUnknownMessage.get();
            (void) XTooltips::C_Tooltips[0];
            (void) d_TooltipsUnknownMessage.get();
        }
    };

    const XBuildTextTablesBeforeMain buildTextTablesBeforeMain;
}
