#include "XGenericStringToValueTable.h"
#include <definitions/library/XDefinitionXML.h>
#include "XGenericProtocolXML.h"

#include <base/core/XLogger.h>

const juce::String XGenericStringToValueTable::C_emptyString;
const juce::String XGenericStringToValueTable::C_elementName ("STRING_TO_INT_TABLE");
const juce::String XGenericStringToValueTable::C_tableIDTag ("TABLE_ID");
const juce::String XGenericStringToValueTable::C_entryTag ("ENTRY");
const juce::String XGenericStringToValueTable::C_textTag ("DSP_STR");
const juce::String XGenericStringToValueTable::C_numberTag ("DSP_INT");

void XGenericStringToValueTable::XloadXML (const juce::XmlElement& element)
{
    tableID = XDefinitionXML::XreadInt (element, C_tableIDTag, -1);

    XDefinitionXML::XforEachChild (element, C_entryTag, [this] (const juce::XmlElement& entry)
    {
        const auto text = XDefinitionXML::XreadText (entry, C_textTag);
        const int number = XDefinitionXML::XreadInt (entry, C_numberTag, 0);

        if (text.isEmpty())
            return;

        if (textIndex.count (text) != 0 || numberIndex.count (number) != 0)
        {
            XLogger::Xlog (XLOG_ERROR, "XGenericStringToValueTable::XloadXML: Duplicate table entry:" + text + " : "
                                           + juce::String (number));
            return;
        }

        textIndex.emplace (text, number);
        numberIndex.emplace (number, text);
    });
}

bool XGenericStringToValueTable::XupdateXML (juce::OutputStream* stream) const
{
    if (! (XGenericProtocolXML::XopenStartTag (stream, C_elementName)
           && XGenericProtocolXML::XwriteNumber (stream, C_tableIDTag, tableID)
           && XGenericProtocolXML::XcloseStartTag (stream)))
        return false;

    for (const auto& entry : numberIndex)
    {
        if (! (XGenericProtocolXML::XopenStartTag (stream, C_entryTag)
               && XDefinitionXML::XwriteAttribute (stream, C_textTag, entry.second)
               && XGenericProtocolXML::XwriteNumber (stream, C_numberTag, entry.first)
               && XGenericProtocolXML::XcloseEmptyElement (stream, C_entryTag)))
            return false;
    }

    return XGenericProtocolXML::XwriteEndTag (stream, C_elementName);
}

const juce::String& XGenericStringToValueTable::XlookupString (int number) const
{
    const auto found = numberIndex.find (number);
    return found != numberIndex.end() ? found->second : C_emptyString;
}

int XGenericStringToValueTable::XlookupValue (const juce::String& text) const
{
    const auto found = textIndex.find (text);
    return found != textIndex.end() ? found->second : 0;
}
