#include "XControlDefinition.h"
#include <definitions/library/XDefinitionXML.h>

const juce::String XControlDefinition::C_templateTag ("TEMPLATE");
const juce::String XControlDefinition::C_pelmorOnlyTag ("PELMOR_ONLY");

juce::uint32 XControlDefinition::XloadXML (juce::XmlElement* element)
{
    const auto result = XDragableDefinition::XloadXML (element);

    if (result == 0)
        return 0;

    controlTemplate = XDefinitionXML::XreadText (*element, C_templateTag);
    pelmorOnly      = XDefinitionXML::XreadFlag (*element, C_pelmorOnlyTag);
    return result;
}

void XControlDefinition::XcloneObject (XObjectDefinition* target)
{
    XDragableDefinition::XcloneObject (target);

    if (auto* control = dynamic_cast<XControlDefinition*> (target))
    {
        control->controlTemplate = controlTemplate;
        control->pelmorOnly = pelmorOnly;
    }
}

//==============================================================================
juce::uint32 XContainerDefinition::XloadXML (juce::XmlElement* element)
{
    return XConnectivityObjectDefinition::XloadXML (element);
}
