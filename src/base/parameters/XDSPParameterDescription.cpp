#include "XDSPParameterDescription.h"

#include "XDSPModuleDescription.h"
#include <base/utilities/XUtility.h>
#include <base/settings/XXMLUtility.h>

const juce::String XDSPParameterDescription::C_modTypeAttribute ("MT");
const juce::String XDSPParameterDescription::C_channelAttribute ("C");
const juce::String XDSPParameterDescription::C_auxAttribute ("A");
const juce::String XDSPParameterDescription::C_paramAttribute ("P");
const juce::String XDSPParameterDescription::C_legacyModTypeAttribute ("MOD_TYPE");
const juce::String XDSPParameterDescription::C_legacyChannelAttribute ("CHNL_ID");
const juce::String XDSPParameterDescription::C_legacyAuxAttribute ("AUX_ID");
const juce::String XDSPParameterDescription::C_legacyParamAttribute ("PARAM_ID");

const juce::String XDSPParameterDescription::C_modTypeTag (" MT=\"");
const juce::String XDSPParameterDescription::C_channelTag (" C=\"");
const juce::String XDSPParameterDescription::C_auxTag (" A=\"");
const juce::String XDSPParameterDescription::C_paramTag (" P=\"");

//==============================================================================
bool XDSPParameterDescription::XupdateDSPParamDescriptionXMLAttribute (juce::OutputStream* stream) const
{
    const juce::String* tags[] = { &C_modTypeTag, &C_channelTag, &C_auxTag, &C_paramTag };
    const unsigned char values[] = { dspModType, dspChannelID, dspAuxID, dspParamID };

    for (int i = 0; i < 4; ++i)
        if (! XXMLUtility::XappendText (stream, *tags[i] + juce::String ((int) values[i]) + "\""))
            return false;

    return true;
}

template <typename Find>
void XDSPParameterDescription::loadFrom (Find&& find)
{
    // The module name decides the form for the whole element, so a long-form
    // element that happens to carry a short name is still read by long names.
    const bool longForm = find (XDSPModuleDescription::C_legacyModuleNameAttribute).isNotEmpty();

    auto read = [&find] (const juce::String& name)
    {
        return (unsigned char) XUtility::XatoiText (find (name));
    };

    dspModType   = read (longForm ? C_legacyModTypeAttribute : C_modTypeAttribute);
    dspChannelID = read (longForm ? C_legacyChannelAttribute : C_channelAttribute);
    dspAuxID     = read (longForm ? C_legacyAuxAttribute     : C_auxAttribute);
    dspParamID   = read (longForm ? C_legacyParamAttribute   : C_paramAttribute);
}

void XDSPParameterDescription::XloadDSPParamDescriptionXMLAttribute (const juce::XmlElement* element)
{
    if (element == nullptr)
        return;

    loadFrom ([element] (const juce::String& name) -> const juce::String&
    {
        return element->getStringAttribute (name);
    });
}

void XDSPParameterDescription::XloadDSPParamDescriptionXMLAttribute (const XXMLFlatChildren::Row& row)
{
    loadFrom ([&row] (const juce::String& name) -> const juce::String&
    {
        static const juce::String absent;
        const auto* value = row.XfindValue (name);
        return value != nullptr ? *value : absent;
    });
}

int XDSPParameterDescription::XgetParamKey() const noexcept
{
    return (int) (((juce::uint32) dspModType << 24) | ((juce::uint32) dspChannelID << 16)
                  | ((juce::uint32) dspAuxID << 8) | (juce::uint32) dspParamID);
}

bool XDSPParameterDescription::operator== (const XDSPParameterDescription& other) const noexcept
{
    return dspModType == other.dspModType && dspChannelID == other.dspChannelID
        && dspAuxID == other.dspAuxID && dspParamID == other.dspParamID;
}
