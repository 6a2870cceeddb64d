/*
 * Defines the label table over the generated cells, and the lookup that answers a fixed text for
 * ids outside it.
 */
#include "XLabelText.h"

#include "XTextTableData.h"

const XTextTable XLabelText::C_LabelText { XTextTableData::C_labelCells, XTextTableData::C_labelRowCount };
std::atomic<int> XLabelText::C_CurrentLanguage { 0 };

const XStaticText d_UnknownLabel { "*** Unknown ***" };

const juce::String& XLabelText::XgetGuardedText (XLabelTextID id)
{
    if (! C_LabelText.XisValidRow ((int) id))
        return d_UnknownLabel;

    return XgetText (id);
}
