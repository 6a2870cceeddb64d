#include "XOstrevinDeviceDefinitionLibrary.h"

bool XOstrevinDeviceDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* element)
{
    return xloadDefinitionWith (std::make_unique<XOstrevinDeviceDefinition>(), element,
                                "XOstrevinDeviceDefinitionLibrary");
}
