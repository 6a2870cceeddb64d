#include "XGenericProtocolDefinition.h"
#include <definitions/library/XDefinitionXML.h>

#include <base/core/XLogger.h>
#include <base/settings/XXMLUtility.h>

#include <limits>

juce::uint32 XGenericProtocolDefinition::C_maxCustomProtocolID = 2500000;

const juce::String XGenericProtocolDefinition::C_customTag ("CUSTOM");
const juce::String XGenericProtocolDefinition::C_definitionTag ("DEFINITION");

juce::uint32 XGenericProtocolDefinition::XloadXML (juce::XmlElement* element)
{
    const auto id = XManufacturerDefinition::XloadXML (element);

    if (id == 0)
        return 0;

    custom = XDefinitionXML::XreadFlag (*element, C_customTag);

    if (custom && C_maxCustomProtocolID < id)
        C_maxCustomProtocolID = id;

    // Every protocol attribute has its reading default, so an emptied
    // description reads as a new one would.
    description->xcleanup();
    description->XloadXML (element);
    return id;
}

const XGenericValueTable* XGenericProtocolDefinition::XgetLookupTable (juce::uint32 writeMessage, juce::uint32 writeReply,
                                                                        juce::uint32 readMessage, juce::uint32 readReply) const
{
    for (const auto messageID : { writeMessage, readMessage, writeReply, readReply })
    {
        // Message ids are signed in the protocol; a key above the int range
        // names no message.
        if (messageID == 0 || messageID > (juce::uint32) std::numeric_limits<int>::max())
            continue;

        const auto* message = description->XgetMessage ((int) messageID);

        if (message == nullptr || message->lookupTable < 0)
            continue;

        if (const auto* table = description->XgetValueTable (message->lookupTable))
            return table;
    }

    return nullptr;
}

bool XGenericProtocolDefinition::XupdateXML (juce::OutputStream* stream)
{
    return XXMLUtility::XappendText (stream, XXMLUtility::C_snewline + XXMLUtility::C_slt + C_definitionTag)
        && XManufacturerDefinition::XupdateXML (stream)
        && (! custom || XDefinitionXML::XwriteAttribute (stream, C_customTag, XXMLUtility::C_strue))
        && description->XupdateXML (stream)
        && XXMLUtility::XappendText (stream, XXMLUtility::C_snewline + XXMLUtility::C_scloselt + C_definitionTag
                                                 + XXMLUtility::C_sgt);
}

void XGenericProtocolDefinition::XcloneObject (XObjectDefinition* target)
{
    XManufacturerDefinition::XcloneObject (target);

    auto* other = dynamic_cast<XGenericProtocolDefinition*> (target);

    if (other == nullptr || other == this)
        return;

    other->custom = custom;
    other->description->XcopyFrom (*description);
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
