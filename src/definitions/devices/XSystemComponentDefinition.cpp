#include "XSystemComponentDefinition.h"

const juce::String XSystemComponentDefinition::C_imageTag ("IMAGE");

juce::uint32 XSystemComponentDefinition::XloadXML (juce::XmlElement* element)
{
    const auto id = XConnectivityObjectDefinition::XloadXML (element);

    if (element != nullptr)
        imageName = element->getStringAttribute (C_imageTag);

    return id;
}

bool XSystemComponentDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* element)
{
    return xloadDefinitionWith (std::make_unique<XSystemComponentDefinition>(), element,
                                "XSystemComponentDefinitionLibrary");
}
