#pragma once

#include "XMSExcelDocWriter.h"

//==============================================================================
/**
    The bill-of-materials workbook: the equipment sheet
    ("xl/worksheets/sheet1.xml", columns A to G) and the cable sheet
    ("xl/worksheets/sheet2.xml", columns A to E), both with header rows 1 to 7
    and data from row 8, built from the embedded template "BOM_Excel_xlsx" in
    the temporary folder "BOM_Excel_temp".

    An export runs XprepareBOMTempDocument, XregisterBOMHeaders, one
    XaddBOMEquipmentRow (and XaddBOMCableRow for a cabled row) per table row,
    then XgenerateBOMExcelFile. Static state; message thread, one export at a
    time.
*/
class XMSExcelBOMDocWriter
{
public:
    XMSExcelBOMDocWriter() = delete;

    //==============================================================================
    /** The header labels in the user's language, in the order of the
        template's shared strings. */
    struct HeaderLabels
    {
        juce::String equipmentList, items, deviceName, manufacturer, modelPart, inputConnections,
                     relatedCableItem, cableList, cableNumber, wireType, cableID, cableLength,
                     description, project, company, author, deviceOptions;
    };

    /** Unpacks the template, resets the rows and cuts both worksheets. False,
        logged, when a step fails. */
    static bool XprepareBOMTempDocument();

    /** Registers the twenty header texts in the template's order; the
        project's texts are escaped here, and an empty one becomes " ", "  "
        or "   " (name, company, author). */
    static void XregisterBOMHeaders (const HeaderLabels& labels, const juce::String& projectName,
                                     const juce::String& companyName, const juce::String& author);

    /** Appends one equipment row of seven cell texts, A to G. */
    static void XaddBOMEquipmentRow (const juce::String& a, const juce::String& b, const juce::String& c,
                                     const juce::String& d, const juce::String& e, const juce::String& f,
                                     const juce::String& g);

    /** Appends one cable row: the cable number as a number cell, then the
        wire type, cable ID, length and description (" " stands for none). */
    static void XaddBOMCableRow (int cableNumber, const juce::String& wireType, const juce::String& cableID,
                                 const juce::String& cableLength, const juce::String& description);

    /** One row of the bill-of-materials table: a device (or the next input
        of the same item) and the cable on that input. */
    struct TableRow
    {
        int item = 0;                       ///< item number; rows of one device share it
        juce::String name, manufacturer, model, options;
        juce::String inputConnections;      ///< shown on every row
        int cableNumber = 0;                ///< 0 when the input has no cable
        juce::String wireType, cableID, cableLength, description;
    };

    /** Adds the equipment rows and cable rows of a table: the device's
        columns only on the row that starts an item; "Cable n" and a cable
        row only when the cable number is 1 or more and differs from the
        previous row's (a row without a cable carries the count reached so
        far). Empty texts become " ". */
    static void XaddBOMTableRows (const juce::Array<TableRow>& rows);

    /** Writes the shared strings and both worksheets, their columns fitted to
        their texts (the title in A5 excepted, which runs on as a title does),
        and packs the workbook at targetPath. False, logged, on failure; the old target then stays. */
    static bool XgenerateBOMExcelFile (const juce::String& targetPath);

    //==============================================================================
    static const juce::String C_resourceName;         ///< "BOM_Excel_xlsx"
    static const juce::String C_tempFolderName;       ///< "BOM_Excel_temp"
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
    static int C_equipmentRow;                        ///< equipment rows so far
    static int C_cableRow;                            ///< cable rows so far

    static XMSExcelDocWriter::ColumnWidths C_equipmentWidths;   ///< fitted to the equipment sheet's texts
    static XMSExcelDocWriter::ColumnWidths C_cableWidths;       ///< fitted to the cable sheet's texts
};
