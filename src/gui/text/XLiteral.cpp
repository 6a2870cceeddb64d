/*
 * Defines the message table over the generated cells, and the lookup that answers a fixed text for
 * rows outside it.
 */
#include "XLiteral.h"

#include "XTextTableData.h"

const XTextTable XLiteral::C_Literal { XTextTableData::C_messageCells, XTextTableData::C_messageRowCount };
std::atomic<int> XLiteral::C_CurrentLanguage { 0 };

const XStaticText d_LiteralUnknownMessage { "*** Unknown Message ***" };

const juce::String& XLiteral::XgetGuardedText (int row)
{
    if (! C_Literal.XisValidRow (row))
        return d_LiteralUnknownMessage;

    return XgetText (row);
}
