#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The third-party control list workbook: one sheet ("/xl/worksheets/sheet1.xml")
    of 15 columns, A to O, cut from a template into three parts between which
    the generated rows go.

    - start part: the sheet text before the first C_sheetDimension;
    - middle part: from the first C_sheetDataStart up to the first C_sheetDataEnd;
    - end part: from the first C_sheetDataEnd to the end of the sheet.

    The state is static and starts empty; an export resets and refills it, on
    the message thread.
*/
class XMSExcel3rdPartyDocWriter
{
public:
    XMSExcel3rdPartyDocWriter() = delete;

    //==============================================================================
    static const juce::String C_sheetDimension;   ///< "<dimension ref=" + '"' + "A1:O"
    static const juce::String C_sheetDataStart;   ///< "<sheetViews>"
    static const juce::String C_sheetDataEnd;     ///< "</sheetData>"

    //==============================================================================
    static juce::String C_sheetStartString;
    static juce::String C_sheetMiddleString;
    static juce::String C_sheetEndString;

    static juce::StringArray C_dataList;          ///< the generated rows
    static int C_dataRow;                         ///< 0 at load and at each export's start
};
