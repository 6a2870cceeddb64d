#include "XDragableDefinition.h"
#include <definitions/library/XDefinitionXML.h>

const juce::String XDragableDefinition::C_imageTag ("IMAGE");
const juce::String XDragableDefinition::C_dragCursorTag ("DRAG_CUR");
const juce::String XDragableDefinition::C_dragTypeTag ("DRAG_TYPE");
const juce::String XDragableDefinition::C_displayOrderTag ("DISPLAY_ORDER");
const juce::String XDragableDefinition::C_limitedObjectTag ("LIMITED_OBJ");
const juce::String XDragableDefinition::C_totalLimitTag ("TOTAL_LIMIT");

juce::uint32 XDragableDefinition::XloadXML (juce::XmlElement* element)
{
    const auto id = XManufacturerDefinition::XloadXML (element);

    if (id == 0)
        return 0;

    image         = XDefinitionXML::XreadText (*element, C_imageTag);
    dragCursor    = XDefinitionXML::XreadText (*element, C_dragCursorTag);
    dragType      = XDefinitionXML::XreadText (*element, C_dragTypeTag);
    displayOrder  = XDefinitionXML::XreadInt (*element, C_displayOrderTag, 0);
    limitedObject = XDefinitionXML::XreadFlag (*element, C_limitedObjectTag);
    totalLimit    = XDefinitionXML::XreadInt (*element, C_totalLimitTag, 0);
    return id;
}

void XDragableDefinition::XcloneObject (XObjectDefinition* target)
{
    XManufacturerDefinition::XcloneObject (target);

    if (auto* other = dynamic_cast<XDragableDefinition*> (target))
    {
        other->image = image;
        other->dragCursor = dragCursor;
        other->dragType = dragType;
        other->displayOrder = displayOrder;
        other->limitedObject = limitedObject;
        other->totalLimit = totalLimit;
    }
}
