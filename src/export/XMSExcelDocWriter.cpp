#include "XMSExcelDocWriter.h"

const juce::String XMSExcelDocWriter::C_shareStringHeading
    ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
     "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" ");
const juce::String XMSExcelDocWriter::C_shareStringEnding ("</sst>");
const juce::String XMSExcelDocWriter::C_stringBegin ("<si><t>");
const juce::String XMSExcelDocWriter::C_stringEnd ("</t></si>");

juce::HashMap<juce::String, int> XMSExcelDocWriter::C_stringIndexMap (101);
juce::StringArray XMSExcelDocWriter::C_stringArray;

int XMSExcelDocWriter::C_numOfString = 0;
int XMSExcelDocWriter::C_numUniqueString = 0;
