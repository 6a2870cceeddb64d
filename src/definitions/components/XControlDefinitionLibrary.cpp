#include "XControlDefinitionLibrary.h"

bool XControlDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* element)
{
    return xloadDefinitionWith (std::make_unique<XControlDefinition>(), element, "XControlDefinitionLibrary");
}

bool XContainerDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* element)
{
    return xloadDefinitionWith (std::make_unique<XContainerDefinition>(), element, "XContainerDefinitionLibrary");
}
