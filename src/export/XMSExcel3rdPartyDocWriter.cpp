#include "XMSExcel3rdPartyDocWriter.h"

const juce::String XMSExcel3rdPartyDocWriter::C_sheetDimension ("<dimension ref=\"A1:O");
const juce::String XMSExcel3rdPartyDocWriter::C_sheetDataStart ("<sheetViews>");
const juce::String XMSExcel3rdPartyDocWriter::C_sheetDataEnd ("</sheetData>");

juce::String XMSExcel3rdPartyDocWriter::C_sheetStartString;
juce::String XMSExcel3rdPartyDocWriter::C_sheetMiddleString;
juce::String XMSExcel3rdPartyDocWriter::C_sheetEndString;

juce::StringArray XMSExcel3rdPartyDocWriter::C_dataList;
int XMSExcel3rdPartyDocWriter::C_dataRow = 0;
