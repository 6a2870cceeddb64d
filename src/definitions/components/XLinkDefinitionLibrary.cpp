#include "XLinkDefinitionLibrary.h"

bool XLinkDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* element)
{
    return xloadDefinitionWith (std::make_unique<XLinkDefinition>(), element,
                                "XLinkDefinitionLibrary");
}
