/*
 * Adds the maker, OEM and region texts to the base definition's load, write, clone and Lua driver
 * set-up. Each override runs the base step first, then handles its own three fields.
 */
#include "XManufacturerDefinition.h"
#include <definitions/library/XDefinitionXML.h>

const juce::String XManufacturerDefinition::C_manufacturerTag ("MANUFACTURER");
const juce::String XManufacturerDefinition::C_oemTag ("OEM");
const juce::String XManufacturerDefinition::C_regionTag ("REGION");
const juce::String XManufacturerDefinition::C_userDefinedManufacturer ("User Defined");

juce::uint32 XManufacturerDefinition::XloadXML (juce::XmlElement* element)
{
    const auto id = XObjectDefinition::XloadXML (element);

    // With id 0 from the base, the three texts stay as they were.
    if (id == 0)
        return 0;

    manufacturer = XDefinitionXML::XreadText (*element, C_manufacturerTag);
    oem          = XDefinitionXML::XreadText (*element, C_oemTag);
    region       = XDefinitionXML::XreadText (*element, C_regionTag);
    return id;
}

bool XManufacturerDefinition::XupdateXML (juce::OutputStream* stream)
{
    // The order of the chain is the attribute order in the file. The first failing write ends it
    // with false, and attributes written before that remain in the stream.
    return XObjectDefinition::XupdateXML (stream)
        && XDefinitionXML::XwriteAttribute (stream, C_manufacturerTag, manufacturer)
        && XDefinitionXML::XwriteAttribute (stream, C_oemTag, oem)
        && XDefinitionXML::XwriteAttribute (stream, C_regionTag, region);
}

void XManufacturerDefinition::XcloneObject (XObjectDefinition* target)
{
    XObjectDefinition::XcloneObject (target);

    if (auto* other = dynamic_cast<XManufacturerDefinition*> (target))
    {
        other->manufacturer = manufacturer;
        other->oem = oem;
        other->region = region;
    }
}

void XManufacturerDefinition::XinitDefinitionForLuaDriver()
{
    XObjectDefinition::XinitDefinitionForLuaDriver();
    // Set after the base step; OEM and region are not touched here.
    manufacturer = C_userDefinedManufacturer;
}
