#include "XAWDSPModuleDefinition.h"
#include <definitions/library/XDefinitionXML.h>

#include <base/core/XLogger.h>

const juce::String XAWDSPModuleDefinition::C_channelParamTag ("CHANNEL_PARAM");
const juce::String XAWDSPModuleDefinition::C_parameterTag ("AW_DSP_PARAMETER");

juce::uint32 XAWDSPModuleDefinition::XloadXML (juce::XmlElement* element)
{
    const auto result = XObjectDefinition::XloadXML (element);

    if (element == nullptr)
        return result;

    if (result != 0)
        channelParameter = XDefinitionXML::XreadText (*element, C_channelParamTag);

    for (auto* child : element->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase (C_parameterTag))
            continue;

        auto parameter = std::make_unique<XAWDSPParameterDefinition>();

        // The module keys its parameters by the low 8 bits of the id, read as signed.
        const auto key = (int) (juce::int8) (juce::uint8) (parameter->XloadXML (child) & 0xFFu);

        if (key < 0 || parameterMap.contains (key))
        {
            XLogger::Xlog (XLOG_ERROR, "XAWDSPModuleDefinition->XloadXML: Duplicate parameter ID :" + juce::String (key));
            continue;
        }

        parameterMap.set (key, parameter.get());
        parameterOrder.add ((juce::int8) key);
        handleMap.set (parameter->XgetHandle().hashCode64(), parameter.get());
        parameters.add (parameter.release());
    }

    return result;
}

void XAWDSPModuleDefinition::XcloneObject (XObjectDefinition* target)
{
    XObjectDefinition::XcloneObject (target);

    if (auto* module = dynamic_cast<XAWDSPModuleDefinition*> (target))
        module->channelParameter = channelParameter;
}

XAWDSPParameterDefinition* XAWDSPModuleDefinition::XgetParameter (int parameterID) const
{
    return parameterMap[parameterID];
}

XAWDSPParameterDefinition* XAWDSPModuleDefinition::XgetParameterByHandle (const juce::String& handle) const
{
    return handleMap[handle.hashCode64()];
}

//==============================================================================
bool XAWDSPDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* element)
{
    return xloadDefinitionWith (std::make_unique<XAWDSPModuleDefinition>(), element, "XAWDSPDefinitionLibrary");
}
