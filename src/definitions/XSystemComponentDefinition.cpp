/*
 * Supplies the shared loader with a fresh system component definition for each XML element.
 */
#include "XSystemComponentDefinition.h"

bool XSystemComponentDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* element)
{
    return xloadDefinitionWith (std::make_unique<XSystemComponentDefinition>(), element,
                                "XSystemComponentDefinitionLibrary");
}
