/*
 * Fills a one-sheet workbook template with header texts and rows of fifteen cells, leaving the
 * zip, XML and shared string work to XMSExcelDocWriter. Static members carry one export from call
 * to call: preparing resets them and stores the cut worksheet, adding rows fills the list, and
 * generating hands both over to be written. The headers must be registered after preparing and
 * before other texts, because the template refers to them by position.
 */
#include "XMSExcel3rdPartyDocWriter.h"

#include <base/settings/XXMLUtility.h>

const juce::String XMSExcel3rdPartyDocWriter::C_resourceName ("ThirdParty_Excel_xlsx");
const juce::String XMSExcel3rdPartyDocWriter::C_tempFolderName ("ThirdParty_Excel_temp");
// Stops after the column letter because the last row number varies; the same prefix serves to cut
// the sheet and to write it.
const juce::String XMSExcel3rdPartyDocWriter::C_sheetDimension ("<dimension ref=\"A1:O");
const juce::String XMSExcel3rdPartyDocWriter::C_sheetDataStart ("<sheetViews>");
const juce::String XMSExcel3rdPartyDocWriter::C_sheetDataEnd ("</sheetData>");

juce::String XMSExcel3rdPartyDocWriter::C_sheetStartString;
juce::String XMSExcel3rdPartyDocWriter::C_sheetMiddleString;
juce::String XMSExcel3rdPartyDocWriter::C_sheetEndString;

juce::StringArray XMSExcel3rdPartyDocWriter::C_dataList;
int XMSExcel3rdPartyDocWriter::C_dataRow = 0;

namespace
{
    const juce::String thirdPartySheet ("xl/worksheets/sheet1.xml");
    const juce::String thirdPartyPreparePrefix ("XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument: ");
    const juce::String thirdPartyGeneratePrefix ("XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile: ");
}

//==============================================================================
bool XMSExcel3rdPartyDocWriter::Xprepare3rdPartyTempDocument()
{
    if (! XMSExcelDocWriter::XprepareTempDocument (C_resourceName, C_tempFolderName))
        return false;

    // Static state outlives an export, so without this reset the next workbook would repeat the
    // old rows and start below row 8.
    C_dataRow = 0;
    C_sheetStartString = C_sheetMiddleString = C_sheetEndString = {};
    C_dataList.clear();

    XMSExcelDocWriter::SheetPieces pieces;

    // The cut goes into a local first, so the static pieces stay empty when it fails.
    if (! XMSExcelDocWriter::XcutSheetFile (C_tempFolderName, thirdPartySheet, C_sheetDimension, pieces,
                                            thirdPartyPreparePrefix, "Cannot locate sheet dimension"))
        return false;

    C_sheetStartString = pieces.start;
    C_sheetMiddleString = pieces.middle;
    C_sheetEndString = pieces.end;
    return true;
}

void XMSExcel3rdPartyDocWriter::Xregister3rdPartyHeaders (const HeaderLabels& labels, const juce::String& projectName,
                                                          const juce::String& companyName, const juce::String& author)
{
    juce::StringArray texts { labels.project, labels.company, XXMLUtility::XconvertTextForXML (projectName),
                              companyName.isEmpty() ? juce::String ("N/A") : XXMLUtility::XconvertTextForXML (companyName),
                              labels.author,
                              author.isEmpty() ? juce::String ("Unknown") : XXMLUtility::XconvertTextForXML (author),
                              labels.controlElementList };

    // Seven texts plus fifteen titles make 22 entries. A StringArray returns an empty string for
    // an index past its end, so a short title list still fills every position.
    for (int column = 0; column < 15; ++column)
        texts.add (labels.columnTitles[column]);

    // One entry each: the template's header cells point at these positions.
    for (const auto& text : texts)
        XMSExcelDocWriter::XaddUniqueStringIndex (text);
}

void XMSExcel3rdPartyDocWriter::Xadd3rdPartyRow (const juce::String& a, const juce::String& b, const juce::String& c,
                                                 const juce::String& d, const juce::String& e, const juce::String& f,
                                                 const juce::String& g, const juce::String& h, const juce::String& i,
                                                 const juce::String& j, const juce::String& k, const juce::String& l,
                                                 const juce::String& m, const juce::String& n, const juce::String& o)
{
    // The first row added gets sheet row 8 and the third gets 10.
    const int row = 8 + C_dataRow++;
    auto text = XMSExcelDocWriter::XrowStart (row, 15);
    char column = 'A';

    // The order of this list decides the column: a goes to A, o to O.
    for (const auto* cell : { &a, &b, &c, &d, &e, &f, &g, &h, &i, &j, &k, &l, &m, &n, &o })
        text << XMSExcelDocWriter::XstringCell (column++, row, *cell);

    C_dataList.add (text + "</row>");
}

bool XMSExcel3rdPartyDocWriter::Xgenerate3rdPartyExcelFile (const juce::String& targetPath)
{
    // Passed by address below, so it has to live until XwriteWorkbook returns.
    const XMSExcelDocWriter::SheetPieces pieces { C_sheetStartString, C_sheetMiddleString, C_sheetEndString };

    return XMSExcelDocWriter::XwriteWorkbook (C_tempFolderName, thirdPartyGeneratePrefix,
        { { thirdPartySheet, &pieces, C_sheetDimension, &C_dataList, "cannot create sheet file" } },
        targetPath);
}
