/*
 * Compares the fixed XML fragments of the workbook writers, and the static state of these and the
 * drawing writer, with their expected load-time values. The tests only read the static members and
 * call no export function, so they leave nothing to reset. An export run earlier in the same
 * process could fill that state and make them fail.
 */
#include <export/XDxfDocWriter.h>
#include <export/XMSExcel3rdPartyDocWriter.h>
#include <export/XMSExcelBOMDocWriter.h>
#include <export/XMSExcelDocWriter.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

// These run before any export in this program, so they see the load-time state.

TEST (XMSExcelDocWriter, SharedStringTextsAreExactAndStateStartsEmpty)
{
    // The heading stops inside the sst start tag, after a space, so what is appended next still
    // belongs to that tag, which has to be closed there.
    EXPECT_EQ (XMSExcelDocWriter::C_shareStringHeading,
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" ");
    EXPECT_EQ (XMSExcelDocWriter::C_shareStringEnding, "</sst>");
    EXPECT_EQ (XMSExcelDocWriter::C_stringBegin, "<si><t>");
    EXPECT_EQ (XMSExcelDocWriter::C_stringEnd, "</t></si>");

    EXPECT_TRUE (XMSExcelDocWriter::C_stringIndexMap.empty());
    EXPECT_TRUE (XMSExcelDocWriter::C_stringArray.isEmpty());
    EXPECT_EQ (XMSExcelDocWriter::C_numOfString, 0);
    EXPECT_EQ (XMSExcelDocWriter::C_numUniqueString, 0);
}

TEST (XMSExcel3rdPartyDocWriter, SheetMarkersAreExactAndPartsStartEmpty)
{
    // The text breaks off after the column letter, so a row number and the closing quote have to
    // follow: with row 12 the range reads A1:O12.
    EXPECT_EQ (XMSExcel3rdPartyDocWriter::C_sheetDimension, "<dimension ref=\"A1:O");
    EXPECT_EQ (XMSExcel3rdPartyDocWriter::C_sheetDataStart, "<sheetViews>");
    EXPECT_EQ (XMSExcel3rdPartyDocWriter::C_sheetDataEnd, "</sheetData>");

    EXPECT_TRUE (XMSExcel3rdPartyDocWriter::C_sheetStartString.isEmpty());
    EXPECT_TRUE (XMSExcel3rdPartyDocWriter::C_sheetMiddleString.isEmpty());
    EXPECT_TRUE (XMSExcel3rdPartyDocWriter::C_sheetEndString.isEmpty());
    EXPECT_TRUE (XMSExcel3rdPartyDocWriter::C_dataList.isEmpty());
    EXPECT_EQ (XMSExcel3rdPartyDocWriter::C_dataRow, 0);
}

TEST (XMSExcelBOMDocWriter, SheetMarkersAreExactAndPartsStartEmpty)
{
    // The two sheets differ in width: equipment runs to column G, seven columns, and cables to
    // column E, five.
    EXPECT_EQ (XMSExcelBOMDocWriter::C_equipmentDimension, "<dimension ref=\"A1:G");
    EXPECT_EQ (XMSExcelBOMDocWriter::C_cableDimension, "<dimension ref=\"A1:E");
    EXPECT_EQ (XMSExcelBOMDocWriter::C_sheetDataStart, "<sheetViews>");
    EXPECT_EQ (XMSExcelBOMDocWriter::C_sheetDataEnd, "</sheetData>");

    for (const auto* part : { &XMSExcelBOMDocWriter::C_equipemntStartString,
                              &XMSExcelBOMDocWriter::C_equipmentMiddleString,
                              &XMSExcelBOMDocWriter::C_equipmentEndString,
                              &XMSExcelBOMDocWriter::C_cableStartString,
                              &XMSExcelBOMDocWriter::C_cableMiddleString,
                              &XMSExcelBOMDocWriter::C_cableEndString })
        EXPECT_TRUE (part->isEmpty());

    EXPECT_TRUE (XMSExcelBOMDocWriter::C_equipmentList.isEmpty());
    EXPECT_TRUE (XMSExcelBOMDocWriter::C_cableList.isEmpty());
    EXPECT_EQ (XMSExcelBOMDocWriter::C_equipmentRow, 0);
    EXPECT_EQ (XMSExcelBOMDocWriter::C_cableRow, 0);
}

TEST (XDxfDocWriter, SingletonStartsEmptyWithOffsetAtFifty)
{
    const auto& dxf = XDxfDocWriter::C_SingletonDXF;

    EXPECT_TRUE (dxf.targetFolder.isEmpty());
    EXPECT_TRUE (dxf.targetBaseName.isEmpty());
    // The one number here that does not start at zero; XresetReportWriters has to put back the
    // same 50.
    EXPECT_EQ (dxf.xOffset, 50);
    EXPECT_EQ (dxf.originX, 0);
    EXPECT_EQ (dxf.originY, 0);
    EXPECT_TRUE (dxf.outputFolder.isEmpty());
    EXPECT_TRUE (dxf.imageList.isEmpty());
    EXPECT_FALSE (XDxfDocWriter::C_classDXFInitialized);
}
