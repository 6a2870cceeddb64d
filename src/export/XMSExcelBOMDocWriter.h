#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The bill-of-materials workbook: the equipment sheet
    ("/xl/worksheets/sheet1.xml", 7 columns, A to G) and the cable sheet
    ("/xl/worksheets/sheet2.xml", 5 columns, A to E). Each sheet is cut from its
    template into a start, a middle and an end part, at that sheet's dimension
    text and at the common C_sheetDataStart and C_sheetDataEnd, in the same way
    as XMSExcel3rdPartyDocWriter does.

    The state is static and starts empty; an export resets and refills it, on
    the message thread.
*/
class XMSExcelBOMDocWriter
{
public:
    XMSExcelBOMDocWriter() = delete;

    //==============================================================================
    static const juce::String C_equipmentDimension;   ///< "<dimension ref=" + '"' + "A1:G"
    static const juce::String C_cableDimension;       ///< "<dimension ref=" + '"' + "A1:E"
    static const juce::String C_sheetDataStart;       ///< "<sheetViews>"
    static const juce::String C_sheetDataEnd;         ///< "</sheetData>"

    //==============================================================================
    static juce::String C_equipemntStartString;
    static juce::String C_equipmentMiddleString;
    static juce::String C_equipmentEndString;

    static juce::String C_cableStartString;
    static juce::String C_cableMiddleString;
    static juce::String C_cableEndString;

    static juce::StringArray C_equipmentList;         ///< the generated equipment rows
    static juce::StringArray C_cableList;             ///< the generated cable rows
    static int C_equipmentRow;                        ///< 0 at load
    static int C_cableRow;                            ///< 0 at load
};
