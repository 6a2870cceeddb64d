#include "XMSExcelBOMDocWriter.h"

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
