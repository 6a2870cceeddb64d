/*
 * Extends the connectivity definition with a panel's width and height, read after the base load
 * and copied after the base clone.
 */
#include "XMiniPanelDefinition.h"
#include <definitions/library/XDefinitionXML.h>

const juce::String XMiniPanelDefinition::C_widthTag  ("WIDTH");
const juce::String XMiniPanelDefinition::C_heightTag ("HEIGHT");

juce::uint32 XMiniPanelDefinition::XloadXML (juce::XmlElement* element)
{
    const auto result = XConnectivityObjectDefinition::XloadXML (element);

    // A failed base load returns before either size is read, so both stay 0 in a fresh panel.
    if (result == 0)
        return 0;

    width  = XDefinitionXML::XreadInt (*element, C_widthTag);
    height = XDefinitionXML::XreadInt (*element, C_heightTag);
    return result;
}

void XMiniPanelDefinition::XcloneObject (XObjectDefinition* target)
{
    XConnectivityObjectDefinition::XcloneObject (target);

    if (auto* panel = dynamic_cast<XMiniPanelDefinition*> (target))
    {
        panel->width = width;
        panel->height = height;
    }
}
