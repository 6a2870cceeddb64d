/*
 * Hands a fresh, empty XDeviceProcessorDefinition to the shared load routine, which fills it from
 * the element.
 */
#include "XDeviceProcessorDefinitionLibrary.h"

bool XDeviceProcessorDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* element)
{
    return xloadDefinitionWith (std::make_unique<XDeviceProcessorDefinition>(), element,
                                "XDeviceProcessorDefinitionLibrary");
}
