/*
 * Loads, rewrites and copies protocol definitions whose content is mostly opaque to this class.
 * Loading lets the base read its own attributes and then keeps a private copy of the whole
 * element; writing emits the known attributes from members and takes everything else from that
 * copy. The library part keeps a register of names in step with the definitions it holds.
 */
#include "XGenericProtocolDefinition.h"
#include "XDefinitionXML.h"

#include <base/settings/XXMLUtility.h>

// Highest custom id seen so far, shared by all definitions. It only rises: loading custom ids
// 2500003 and then 2500001 leaves it at 2500003.
juce::uint32 XGenericProtocolDefinition::C_maxCustomProtocolID = 2500000;

const juce::String XGenericProtocolDefinition::C_customTag ("CUSTOM");
const juce::String XGenericProtocolDefinition::C_definitionTag ("DEFINITION");

namespace
{
    /** Attributes the definition reads and writes itself; every other attribute
        of the element belongs to the protocol description. */
    bool isDefinitionAttribute (const juce::String& name)
    {
        // An attribute that is written from a member must be listed here, or it would appear twice
        // in the written tag, which is not well-formed XML.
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

    // On id 0 the flag and the stored copy keep their former values.
    if (id == 0)
        return 0;

    custom = XDefinitionXML::XreadFlag (*element, C_customTag);

    if (custom && C_maxCustomProtocolID < id)
        C_maxCustomProtocolID = id;

    // A deep copy, so the definition does not depend on the lifetime of the caller's element.
    protocolXML = std::make_unique<juce::XmlElement> (*element);
    return id;
}

bool XGenericProtocolDefinition::XupdateXML (juce::OutputStream* stream)
{
    // The start tag stays open here so that attributes can follow. Any failed write ends the
    // method at once, leaving a partial element in the stream.
    if (! XXMLUtility::XappendText (stream, XXMLUtility::C_snewline + XXMLUtility::C_slt + C_definitionTag))
        return false;

    if (! XManufacturerDefinition::XupdateXML (stream))
        return false;

    if (custom && ! XDefinitionXML::XwriteAttribute (stream, C_customTag, XXMLUtility::C_strue))
        return false;

    // Null when no element was loaded; then only the member values are written.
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
        // Without this each child would carry its own XML declaration, which is not allowed inside
        // a document.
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

    // The cast also gives null for a target of another type, which then receives only the base's
    // data.
    if (other == nullptr || other == this)
        return;

    other->custom = custom;
    other->protocolXML = protocolXML != nullptr ? std::make_unique<juce::XmlElement> (*protocolXML) : nullptr;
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

    // The name is registered only after the base accepts the definition, so a refused one leaves
    // no entry behind.
    if (! XObjectDefinitionLibrary::xaddDefinition (definition))
        return false;

    names->XaddName (name);
    return true;
}

void XGenericProtocolDefinitionLibrary::xremoveDefinition (XObjectDefinition* definition)
{
    // The holding check keeps a foreign definition with the same name from releasing a name still
    // in use here. It has to run before the base call removes the definition.
    if (definition != nullptr && xholdsDefinition (definition))
        names->XreleaseName (definition->XgetName());

    XObjectDefinitionLibrary::xremoveDefinition (definition);
}

bool XGenericProtocolDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* element)
{
    return xloadDefinitionWith (std::make_unique<XGenericProtocolDefinition>(), element,
                                "XGenericProtocolDefinitionLibrary");
}
