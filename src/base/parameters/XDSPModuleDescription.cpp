#include "XDSPModuleDescription.h"

#include <base/utilities/XUtility.h>
#include <base/settings/XXMLUtility.h>

#include <limits>

const juce::String XDSPModuleDescription::C_moduleNameAttribute ("MN");
const juce::String XDSPModuleDescription::C_modulePermIDAttribute ("MID");
const juce::String XDSPModuleDescription::C_devicePhysicalIDAttribute ("DEVICE_PHYSICAL_ID");
const juce::String XDSPModuleDescription::C_deviceProjectPermIDAttribute ("DEVICE_PERM_ID");
const juce::String XDSPModuleDescription::C_legacyModuleNameAttribute ("MOD_DEF_NAME");
const juce::String XDSPModuleDescription::C_legacyModulePermIDAttribute ("MOD_ID");
const juce::String XDSPModuleDescription::C_legacyDevicePermIDAttribute ("DEV_ID");

const juce::String XDSPModuleDescription::C_moduleNameTag (" MN=\"");
const juce::String XDSPModuleDescription::C_modulePermIDTag (" MID=\"");
const juce::String XDSPModuleDescription::C_devicePhysicalIDTag (" DEVICE_PHYSICAL_ID=\"");
const juce::String XDSPModuleDescription::C_deviceProjectPermIDTag (" DEVICE_PERM_ID=\"");

namespace
{
    bool dspModuleDescriptionWriteAttribute (juce::OutputStream* stream, const juce::String& tag, const juce::String& value)
    {
        return XXMLUtility::XappendText (stream, tag + XXMLUtility::XconvertTextForXML (value) + "\"");
    }
}

//==============================================================================
bool XDSPModuleDescription::XupdateDSPModuleDescriptionXMLAttribute (juce::OutputStream* stream) const
{
    if (! dspModuleDescriptionWriteAttribute (stream, C_moduleNameTag, moduleDefinitionName))
        return false;

    if (modulePermID != 0 && ! dspModuleDescriptionWriteAttribute (stream, C_modulePermIDTag, juce::String (modulePermID)))
        return false;

    if (devicePhysicalID != 0
        && ! dspModuleDescriptionWriteAttribute (stream, C_devicePhysicalIDTag, juce::String ((juce::uint64) devicePhysicalID)))
        return false;

    if (deviceProjectPermID != 0
        && ! dspModuleDescriptionWriteAttribute (stream, C_deviceProjectPermIDTag, juce::String (deviceProjectPermID)))
        return false;

    return true;
}

void XDSPModuleDescription::XloadDSPModuleDescriptionXMLAttribute (const juce::XmlElement* element)
{
    if (element == nullptr)
        return;

    const auto legacyName = element->getStringAttribute (C_legacyModuleNameAttribute);

    if (legacyName.isNotEmpty())
    {
        moduleDefinitionName = legacyName;
        modulePermID = (unsigned short) XUtility::XatoiText (element->getStringAttribute (C_legacyModulePermIDAttribute));
        devicePhysicalID = 0;   // the long form predates physical ids
        deviceProjectPermID = (unsigned short) XUtility::XatoiText (element->getStringAttribute (C_legacyDevicePermIDAttribute));
        return;
    }

    moduleDefinitionName = element->getStringAttribute (C_moduleNameAttribute);
    modulePermID = (unsigned short) XUtility::XatoiText (element->getStringAttribute (C_modulePermIDAttribute));
    devicePhysicalID = XUtility::XparseUnsigned64 (element->getStringAttribute (C_devicePhysicalIDAttribute));
    deviceProjectPermID = (unsigned short) XUtility::XatoiText (element->getStringAttribute (C_deviceProjectPermIDAttribute));
}

bool XDSPModuleDescription::operator== (const XDSPModuleDescription& other) const noexcept
{
    return devicePhysicalID == other.devicePhysicalID
        && deviceProjectPermID == other.deviceProjectPermID
        && modulePermID == other.modulePermID
        && moduleDefinitionName == other.moduleDefinitionName;
}

