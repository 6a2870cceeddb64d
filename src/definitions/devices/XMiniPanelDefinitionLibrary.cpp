/*
 * Supplies a new XMiniPanelDefinition to the shared routine that loads and adds it.
 */
#include "XMiniPanelDefinitionLibrary.h"

bool XMiniPanelDefinitionLibrary::xloadComponentDefinition (juce::XmlElement* element)
{
    return xloadDefinitionWith (std::make_unique<XMiniPanelDefinition>(), element,
                                "XMiniPanelDefinitionLibrary");
}
