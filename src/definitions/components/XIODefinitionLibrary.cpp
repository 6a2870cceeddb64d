#include "XIODefinitionLibrary.h"

bool XIODefinitionLibrary::xloadComponentDefinition (juce::XmlElement* element)
{
    return xloadDefinitionWith (std::make_unique<XIODefinition>(), element,
                                "XIODefinitionLibrary");
}
