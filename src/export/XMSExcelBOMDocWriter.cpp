/*
 * Builds a two-sheet workbook, equipment on the first sheet and cables on the second, from a
 * template that XMSExcelDocWriter unpacks, cuts and packs again. Preparing resets the static
 * state, registering the headers fixes the shared string positions, and adding rows collects row
 * XML while noting each cell's text for the column widths. Table rows are split here into
 * equipment rows and cable rows. Generating comes last, since it fits the columns to the texts
 * noted until then.
 */
#include "XMSExcelBOMDocWriter.h"

#include <base/settings/XXMLUtility.h>

const juce::String XMSExcelBOMDocWriter::C_resourceName ("BOM_Excel_xlsx");
const juce::String XMSExcelBOMDocWriter::C_tempFolderName ("BOM_Excel_temp");
// Each prefix ends in its sheet's last column, G for seven equipment columns and E for five cable
// columns; the row number after it depends on the data.
const juce::String XMSExcelBOMDocWriter::C_equipmentDimension ("<dimension ref=\"A1:G");
const juce::String XMSExcelBOMDocWriter::C_cableDimension ("<dimension ref=\"A1:E");
const juce::String XMSExcelBOMDocWriter::C_sheetDataStart ("<sheetViews>");
const juce::String XMSExcelBOMDocWriter::C_sheetDataEnd ("</sheetData>");

juce::String XMSExcelBOMDocWriter::C_equipemntStartString;
juce::String XMSExcelBOMDocWriter::C_equipmentMiddleString;
juce::String XMSExcelBOMDocWriter::C_equipmentEndString;

juce::String XMSExcelBOMDocWriter::C_cableStartString;
juce::String XMSExcelBOMDocWriter::C_cableMiddleString;
juce::String XMSExcelBOMDocWriter::C_cableEndString;

juce::StringArray XMSExcelBOMDocWriter::C_equipmentList;
juce::StringArray XMSExcelBOMDocWriter::C_cableList;
int XMSExcelBOMDocWriter::C_equipmentRow = 0;
int XMSExcelBOMDocWriter::C_cableRow = 0;
// Filled by the header and row methods and read once the rows are complete, so text that skips
// XnoteText has no effect on the fitted widths.
XMSExcelDocWriter::ColumnWidths XMSExcelBOMDocWriter::C_equipmentWidths;
XMSExcelDocWriter::ColumnWidths XMSExcelBOMDocWriter::C_cableWidths;

namespace
{
    const juce::String bomEquipmentSheet ("xl/worksheets/sheet1.xml");
    const juce::String bomCableSheet ("xl/worksheets/sheet2.xml");
    const juce::String bomPreparePrefix ("XMSExcelBOMDocWriter::XprepareBOMTempDocument: ");
    const juce::String bomGeneratePrefix ("XMSExcelBOMDocWriter::XgenerateBOMExcelFile: ");

    // Returns copies, so the caller can change a piece without touching the static template text.
    XMSExcelDocWriter::SheetPieces bomEquipmentPieces()
    {
        return { XMSExcelBOMDocWriter::C_equipemntStartString, XMSExcelBOMDocWriter::C_equipmentMiddleString,
                 XMSExcelBOMDocWriter::C_equipmentEndString };
    }

    XMSExcelDocWriter::SheetPieces bomCablePieces()
    {
        return { XMSExcelBOMDocWriter::C_cableStartString, XMSExcelBOMDocWriter::C_cableMiddleString,
                 XMSExcelBOMDocWriter::C_cableEndString };
    }

    // Only the given text is escaped; the fallback goes out as it stands and so must already be
    // valid XML text.
    juce::String bomOr (const juce::String& text, const char* fallback)
    {
        return text.isEmpty() ? juce::String (fallback) : XXMLUtility::XconvertTextForXML (text);
    }
}

//==============================================================================
bool XMSExcelBOMDocWriter::XprepareBOMTempDocument()
{
    if (! XMSExcelDocWriter::XprepareTempDocument (C_resourceName, C_tempFolderName))
        return false;

    // Both sheets count their rows separately, and both counters, lists and widths must start
    // afresh, or rows and widths of the previous export would carry over.
    C_equipmentRow = 0;
    C_cableRow = 0;
    C_equipemntStartString = C_equipmentMiddleString = C_equipmentEndString = {};
    C_cableStartString = C_cableMiddleString = C_cableEndString = {};
    C_equipmentList.clear();
    C_cableList.clear();
    C_equipmentWidths.Xclear();
    C_cableWidths.Xclear();

    XMSExcelDocWriter::SheetPieces equipment, cable;

    // The static pieces are set only after both cuts succeed; if the equipment sheet fails, the
    // cable sheet is not tried.
    if (! XMSExcelDocWriter::XcutSheetFile (C_tempFolderName, bomEquipmentSheet, C_equipmentDimension, equipment,
                                            bomPreparePrefix, "Cannot locate equipment dimension")
        || ! XMSExcelDocWriter::XcutSheetFile (C_tempFolderName, bomCableSheet, C_cableDimension, cable,
                                               bomPreparePrefix, "Cannot locate cable dimension"))
        return false;

    C_equipemntStartString = equipment.start;
    C_equipmentMiddleString = equipment.middle;
    C_equipmentEndString = equipment.end;
    C_cableStartString = cable.start;
    C_cableMiddleString = cable.middle;
    C_cableEndString = cable.end;
    return true;
}

void XMSExcelBOMDocWriter::XregisterBOMHeaders (const HeaderLabels& labels, const juce::String& projectName,
                                                const juce::String& companyName, const juce::String& author)
{
    // The template's header cells point at these positions, so each text gets
    // its own entry even when two of them read the same.
    for (const auto& text : { labels.equipmentList, labels.items, labels.deviceName, labels.manufacturer,
                              labels.modelPart, labels.inputConnections, labels.relatedCableItem, labels.cableList,
                              labels.cableNumber, labels.wireType, labels.cableID, labels.cableLength,
                              labels.description, labels.project, labels.company,
                              bomOr (projectName, " "), bomOr (companyName, "  "), labels.author,
                              bomOr (author, "   "), labels.deviceOptions })
        XMSExcelDocWriter::XaddUniqueStringIndex (text);

    // Both sheets head with the company, project and author rows.
    for (auto* widths : { &C_equipmentWidths, &C_cableWidths })
    {
        // Column index 0 holds the labels and index 1 the values beside them.
        for (const auto& text : { labels.company, labels.project, labels.author })
            widths->XnoteText (0, text);

        // The widths take the texts as given, not the escaped ones registered above: an ampersand
        // counts as one character here but is five in XML.
        for (const auto& text : { companyName, projectName, author })
            widths->XnoteText (1, text);
    }

    // These titles follow the sheet's columns, not the registration order: deviceOptions is the
    // fifth column here but the twentieth shared string.
    int column = 0;

    for (const auto& title : { labels.items, labels.deviceName, labels.manufacturer, labels.modelPart,
                               labels.deviceOptions, labels.inputConnections, labels.relatedCableItem })
        C_equipmentWidths.XnoteText (column++, title);

    // The cable sheet has its own widths, so counting starts again at column A.
    column = 0;

    for (const auto& title : { labels.cableNumber, labels.wireType, labels.cableID, labels.cableLength, labels.description })
        C_cableWidths.XnoteText (column++, title);
}

void XMSExcelBOMDocWriter::XaddBOMEquipmentRow (const juce::String& a, const juce::String& b, const juce::String& c,
                                                const juce::String& d, const juce::String& e, const juce::String& f,
                                                const juce::String& g)
{
    // Data starts at row 8 on this sheet, whatever the cable sheet has reached.
    const int row = 8 + C_equipmentRow++;
    auto text = XMSExcelDocWriter::XrowStart (row, 7);
    char column = 'A';

    // Comparing addresses, not contents, limits the number cell to column A. Fewer than ten digits
    // means at most 999999999, which fits an int; a longer digit string is written as text.
    for (const auto* cell : { &a, &b, &c, &d, &e, &f, &g })
    {
        // Turns the letter into an index, so 'C' gives 2; it has to run before column++ moves on.
        C_equipmentWidths.XnoteText (column - 'A', *cell);

        // The item number is a number in the workbook; the blank of an
        // item's further rows stays text.
        if (cell == &a && a.isNotEmpty() && a.containsOnly ("0123456789") && a.length() < 10)
            text << XMSExcelDocWriter::XnumberCell (column++, row, a.getIntValue());
        else
            text << XMSExcelDocWriter::XstringCell (column++, row, *cell);
    }

    C_equipmentList.add (text + "</row>");
}

void XMSExcelBOMDocWriter::XaddBOMCableRow (int cableNumber, const juce::String& wireType, const juce::String& cableID,
                                            const juce::String& cableLength, const juce::String& description)
{
    const int row = 8 + C_cableRow++;
    auto text = XMSExcelDocWriter::XrowStart (row, 5);
    // The number is written apart from the text cells, which is why the loop below starts at B.
    text << XMSExcelDocWriter::XnumberCell ('A', row, cableNumber);
    C_cableWidths.XnoteText (0, juce::String (cableNumber));
    char column = 'B';

    for (const auto* cell : { &wireType, &cableID, &cableLength, &description })
    {
        C_cableWidths.XnoteText (column - 'A', *cell);
        text << XMSExcelDocWriter::XstringCell (column++, row, *cell);
    }

    C_cableList.add (text + "</row>");
}

// Each row is compared only with the one before it, so rows of one item must be adjacent. Take
// item/cable pairs 1/1, 1/2 and 2/2: the equipment rows show item 1 with "Cable 1", a blank with
// "Cable 2", then item 2 with a blank, and the cable sheet gets rows 1 and 2.
void XMSExcelBOMDocWriter::XaddBOMTableRows (const juce::Array<TableRow>& rows)
{
    // A single space stands for no value; not being a digit, it also stays a text cell in the item
    // column.
    const juce::String blank (" ");
    auto orBlank = [&blank] (const juce::String& text) { return text.isEmpty() ? blank : text; };

    for (int i = 0; i < rows.size(); ++i)
    {
        const auto& row = rows.getReference (i);
        // Null for the first row, which therefore always opens a new item; the tests below check
        // it before using it.
        const auto* previous = i > 0 ? &rows.getReference (i - 1) : nullptr;
        const bool newItem = previous == nullptr || previous->item != row.item;

        // A row without a cable of its own carries the count reached so far,
        // which equals the previous row's.
        const bool newCable = row.cableNumber >= 1 && (previous == nullptr || previous->cableNumber != row.cableNumber);

        // The item's own details appear on its first row only, while input connections are written
        // on every row. The bare item digits become a number cell in XaddBOMEquipmentRow.
        XaddBOMEquipmentRow (newItem ? juce::String (row.item) : blank,
                             newItem ? orBlank (row.name) : blank,
                             newItem ? orBlank (row.manufacturer) : blank,
                             newItem ? orBlank (row.model) : blank,
                             newItem ? orBlank (row.options) : blank,
                             orBlank (row.inputConnections),
                             newCable ? "Cable " + juce::String (row.cableNumber) : blank);

        // Uses the same condition as the "Cable n" text above, so each cable named on the
        // equipment sheet has its row on the cable sheet.
        if (newCable)
            XaddBOMCableRow (row.cableNumber, orBlank (row.wireType), orBlank (row.cableID),
                             orBlank (row.cableLength), orBlank (row.description));
    }
}

bool XMSExcelBOMDocWriter::XgenerateBOMExcelFile (const juce::String& targetPath)
{
    auto equipment = bomEquipmentPieces();
    auto cable = bomCablePieces();
    // The fitted columns go into the local copies, so the static pieces keep the text as cut from
    // the template.
    equipment.middle = C_equipmentWidths.XfitColumns (equipment.middle);
    cable.middle = C_cableWidths.XfitColumns (cable.middle);

    // Each entry keeps a sheet's path, pieces, dimension prefix and rows together; mixing them
    // would put one sheet's rows under the other's columns.
    return XMSExcelDocWriter::XwriteWorkbook (C_tempFolderName, bomGeneratePrefix,
        { { bomEquipmentSheet, &equipment, C_equipmentDimension, &C_equipmentList, "cannot create equipment file" },
          { bomCableSheet, &cable, C_cableDimension, &C_cableList, "cannot create cable file" } },
        targetPath);
}
