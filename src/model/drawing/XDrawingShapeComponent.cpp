/*
 * Keeps the outline thickness and fill flag of the closed shapes through their whole life:
 * defaults, cloning, project file and property sheet. Each step lets the base class do its share
 * first, then handles the two fields, except initialisation, which sets them before the common
 * set-up. The concrete shape supplies only its class name and its starting size through the
 * constructor.
 */
#include "XDrawingShapeComponent.h"

#include <model/component/XComponentXML.h>
#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>

#include <typeinfo>

const juce::String XDrawingShapeComponent::C_shapeLineThicknessTag (XComponentXML::XmakeTag ("LINE_THICKNESS"));
const juce::String XDrawingShapeComponent::C_shapeFillTag (XComponentXML::XmakeTag ("FILL_AREA"));

void XDrawingShapeComponent::XobjectInitialize()
{
    lineThickness = 1;
    fillArea = false;
    xinitializeDrawing (defaultWidth, defaultHeight, C_shapePasteTargets);
}

void XDrawingShapeComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XExpandableComponent::XobjectClone (target, copy);

    // An ellipse and a rectangle share these fields, yet one is no copy of the other.
    auto* shape = dynamic_cast<XDrawingShapeComponent*> (target);

    // The cast lets any shape through, so the exact types are compared as well: a rectangle cloned
    // onto an ellipse stops here, with the base part already copied. The null test must come
    // first, because typeid of a dereferenced null pointer throws.
    if (shape == nullptr || typeid (*shape) != typeid (*this))
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (shapeClassName) + "::XobjectClone: Invalid object type!");
        return;
    }

    shape->lineThickness = lineThickness;
    shape->fillArea = fillArea;
}

bool XDrawingShapeComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XExpandableComponent::XloadXMLAttribute (element);
    lineThickness = XComponentXML::XreadInt (element, C_shapeLineThicknessTag, 1);
    fillArea = XComponentXML::XreadFlag (element, C_shapeFillTag);
    return true;
}

bool XDrawingShapeComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    // The chain stops at the first failed write. An unfilled shape writes no FILL_AREA, which
    // reads back as false.
    return XExpandableComponent::XupdateXMLAttribute (stream, second, third)
        && XComponentXML::XwriteInt (stream, C_shapeLineThicknessTag, lineThickness)
        && (! fillArea || XComponentXML::XwriteFlag (stream, C_shapeFillTag));
}

bool XDrawingShapeComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XSizableComponent::XloadPropertyAttributes (list, editing, dragAndDrop);
    const bool readOnly = xisReadOnlyRow (editing, dragAndDrop);
    list.XaddPropertyData (KPROP_LINE_THICKNESS, readOnly, lineThickness);
    list.XaddPropertyData (KPROP_FILL_AREA, readOnly, fillArea);
    return true;
}

bool XDrawingShapeComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    // An edit the base takes ends here; only ids it declines are compared with the two rows below.
    if (XSizableComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id == KPROP_LINE_THICKNESS)
        lineThickness = (int) value;
    else if (id == KPROP_FILL_AREA)
        fillArea = (bool) value;
    else
        return false;

    // Reached only when one of the two fields was stored; an unknown id has already returned
    // false.
    XpropagateParentModifiedState (true);
    return true;
}
