#include "XGenericProtocolDefinition.h"
#include <definitions/library/XDefinitionXML.h>

#include <base/core/XLogger.h>
#include <base/settings/XXMLUtility.h>

juce::uint32 XGenericProtocolDefinition::C_maxCustomProtocolID = 2500000;

const juce::String XGenericProtocolDefinition::C_customTag ("CUSTOM");
const juce::String XGenericProtocolDefinition::C_definitionTag ("DEFINITION");

namespace
{
    const juce::String startBytesTag ("START_BYTES");
    const juce::String stopBytesTag ("STOP_BYTES");
    const juce::String messageTag ("MSG");
    const juce::String messageIDTag ("ID");
    const juce::String messageLookupTableTag ("LOOKUP_TABLE");

    constexpr int longestByteListText = 30;

    /** True when the byte list attribute holds a piece above FF: the protocol
        reader then stops before the children, so such a protocol has neither
        tables nor messages. A text longer than 30 bytes is ignored unread. */
    bool byteListEndsReading (const juce::XmlElement& element, const juce::String& name)
    {
        const auto& text = element.getStringAttribute (name);

        if (text.getNumBytesAsUTF8() > (size_t) longestByteListText)
            return false;

        for (const auto& piece : juce::StringArray::fromTokens (text, " ", juce::String()))
        {
            juce::uint32 value = 0;

            // Characters that are no hexadecimal digit are skipped; the value
            // only grows, so it can be checked digit by digit without overflow.
            for (auto c = piece.getCharPointer(); ! c.isEmpty(); ++c)
            {
                const int digit = juce::CharacterFunctions::getHexDigitValue (*c);

                if (digit < 0)
                    continue;

                value = value * 16 + (juce::uint32) digit;

                if (value > 0xFF)
                    return true;
            }
        }

        return false;
    }

    /** Attributes the definition reads and writes itself; every other attribute
        of the element belongs to the protocol description. */
    bool isDefinitionAttribute (const juce::String& name)
    {
        return name == XObjectDefinition::C_idTag || name == XObjectDefinition::C_nameTag
            || name == XObjectDefinition::C_descTag || name == XObjectDefinition::C_cat1Tag
            || name == XObjectDefinition::C_cat2Tag || name == XObjectDefinition::C_hiddenTag
            || name == XManufacturerDefinition::C_manufacturerTag || name == XManufacturerDefinition::C_oemTag
            || name == XManufacturerDefinition::C_regionTag || name == XGenericProtocolDefinition::C_customTag;
    }
}

juce::uint32 XGenericProtocolDefinition::XloadXML (juce::XmlElement* element)
{
    const auto id = XManufacturerDefinition::XloadXML (element);

    if (id == 0)
        return 0;

    custom = XDefinitionXML::XreadFlag (*element, C_customTag);

    if (custom && C_maxCustomProtocolID < id)
        C_maxCustomProtocolID = id;

    protocolXML = std::make_unique<juce::XmlElement> (*element);
    xreadLookupTables (*element);
    return id;
}

void XGenericProtocolDefinition::xreadLookupTables (const juce::XmlElement& element)
{
    messageLookupTables.clear();
    valueTables.clear();

    if (byteListEndsReading (element, startBytesTag) || byteListEndsReading (element, stopBytesTag))
        return;

    // Tables first, wherever they stand: messages name them.
    XDefinitionXML::XforEachChild (element, XGenericValueTable::C_elementName, [this] (const juce::XmlElement& child)
    {
        XGenericValueTable table;
        table.XloadXML (child);
        const int tableID = table.XgetTableID();

        if (tableID < 0 || valueTables.count (tableID) != 0)
        {
            XLogger::Xlog (XLOG_ERROR, "XGenericProtocolDescription->XloadXML: Duplicate value lookup table ID :"
                                           + juce::String (tableID));
            return;
        }

        valueTables.emplace (tableID, std::move (table));
    });

    XDefinitionXML::XforEachChild (element, messageTag, [this] (const juce::XmlElement& child)
    {
        const int messageID = XDefinitionXML::XreadInt (child, messageIDTag, 0);

        if (messageID <= 0 || messageLookupTables.count (messageID) != 0)
        {
            XLogger::Xlog (XLOG_ERROR, "XGenericProtocolDescription->XloadXML: Duplicate message ID :"
                                           + juce::String (messageID));
            return;
        }

        messageLookupTables.emplace (messageID, XDefinitionXML::XreadInt (child, messageLookupTableTag, -1));
    });
}

const XGenericValueTable* XGenericProtocolDefinition::XgetLookupTable (juce::uint32 writeMessage, juce::uint32 writeReply,
                                                                        juce::uint32 readMessage, juce::uint32 readReply) const
{
    for (const auto messageID : { writeMessage, readMessage, writeReply, readReply })
    {
        if (messageID == 0)
            continue;

        // Message ids are signed in the protocol; a key above the int range
        // names no message.
        const auto message = messageLookupTables.find ((int) messageID);

        if (message == messageLookupTables.end() || message->second < 0)
            continue;

        const auto table = valueTables.find (message->second);

        if (table != valueTables.end())
            return &table->second;
    }

    return nullptr;
}

bool XGenericProtocolDefinition::XupdateXML (juce::OutputStream* stream)
{
    if (! XXMLUtility::XappendText (stream, XXMLUtility::C_snewline + XXMLUtility::C_slt + C_definitionTag))
        return false;

    if (! XManufacturerDefinition::XupdateXML (stream))
        return false;

    if (custom && ! XDefinitionXML::XwriteAttribute (stream, C_customTag, XXMLUtility::C_strue))
        return false;

    if (protocolXML != nullptr)
        for (int i = 0; i < protocolXML->getNumAttributes(); ++i)
        {
            const auto& attributeName = protocolXML->getAttributeName (i);

            if (! isDefinitionAttribute (attributeName)
                && ! XDefinitionXML::XwriteAttribute (stream, attributeName, protocolXML->getAttributeValue (i)))
                return false;
        }

    if (! XXMLUtility::XappendText (stream, XXMLUtility::C_sgt))
        return false;

    if (protocolXML != nullptr)
    {
        const auto format = juce::XmlElement::TextFormat().withoutHeader();

        for (auto* child : protocolXML->getChildIterator())
            if (! XXMLUtility::XappendText (stream, XXMLUtility::C_snewline + child->toString (format).trimEnd()))
                return false;
    }

    return XXMLUtility::XappendText (stream, XXMLUtility::C_snewline + XXMLUtility::C_scloselt + C_definitionTag
                                                 + XXMLUtility::C_sgt);
}

void XGenericProtocolDefinition::XcloneObject (XObjectDefinition* target)
{
    XManufacturerDefinition::XcloneObject (target);

    auto* other = dynamic_cast<XGenericProtocolDefinition*> (target);

    if (other == nullptr || other == this)
        return;

    other->custom = custom;
    other->protocolXML = protocolXML != nullptr ? std::make_unique<juce::XmlElement> (*protocolXML) : nullptr;
    other->messageLookupTables = messageLookupTables;
    other->valueTables = valueTables;
}

//==============================================================================
void XGenericProtocolDefinitionLibrary::XcleanupLibraries()
{
    XObjectDefinitionLibrary::XcleanupLibraries();
    names = std::make_unique<XUniqueName>();
}

bool XGenericProtocolDefinitionLibrary::xaddDefinition (XObjectDefinition* definition)
{
    // The base destroys a refused definition, so its name is taken first.
    const auto name = definition != nullptr ? definition->XgetName() : juce::String();

    if (! XObjectDefinitionLibrary::xaddDefinition (definition))
        return false;

    names->XaddName (name);
    return true;
}

void XGenericProtocolDefinitionLibrary::xremoveDefinition (XObjectDefinition* definition)
{
    if (definition != nullptr && xholdsDefinition (definition))
        names->XreleaseName (definition->XgetName());

    XObjectDefinitionLibrary::xremoveDefinition (definition);
}

bool XGenericProtocolDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* element)
{
    return xloadDefinitionWith (std::make_unique<XGenericProtocolDefinition>(), element,
                                "XGenericProtocolDefinitionLibrary");
}
