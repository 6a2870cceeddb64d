#include "XDrawingRectangleComponent.h"

#include <model/component/XComponentXML.h>
#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/utilities/XUtility.h>
#include <export/XDxfDocWriter.h>

const juce::String XDrawingRectangleComponent::C_rectLineThicknessTag (XComponentXML::XmakeTag ("LINE_THICKNESS"));
const juce::String XDrawingRectangleComponent::C_rectFillTag (XComponentXML::XmakeTag ("FILL_AREA"));

void XDrawingRectangleComponent::XobjectInitialize()
{
    lineThickness = 1;
    fillArea = false;
    xinitializeDrawing (60, 60, C_shapePasteTargets);
}

void XDrawingRectangleComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XExpandableComponent::XobjectClone (target, copy);

    auto* rectangle = dynamic_cast<XDrawingRectangleComponent*> (target);

    if (rectangle == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDrawingRectangleComponent::XobjectClone: Invalid object type!");
        return;
    }

    rectangle->lineThickness = lineThickness;
    rectangle->fillArea = fillArea;
}

bool XDrawingRectangleComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XExpandableComponent::XloadXMLAttribute (element);
    lineThickness = XComponentXML::XreadInt (element, C_rectLineThicknessTag, 1);
    fillArea = XComponentXML::XreadFlag (element, C_rectFillTag);
    return true;
}

bool XDrawingRectangleComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    return XExpandableComponent::XupdateXMLAttribute (stream, second, third)
        && XComponentXML::XwriteInt (stream, C_rectLineThicknessTag, lineThickness)
        && (! fillArea || XComponentXML::XwriteFlag (stream, C_rectFillTag));
}

bool XDrawingRectangleComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XSizableComponent::XloadPropertyAttributes (list, editing, dragAndDrop);
    const bool readOnly = xisReadOnlyRow (editing, dragAndDrop);
    list.XaddPropertyData (KPROP_LINE_THICKNESS, readOnly, lineThickness);
    list.XaddPropertyData (KPROP_FILL_AREA, readOnly, fillArea);
    return true;
}

bool XDrawingRectangleComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    if (XSizableComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id == KPROP_LINE_THICKNESS)
        lineThickness = (int) value;
    else if (id == KPROP_FILL_AREA)
        fillArea = (bool) value;
    else
        return false;

    XpropagateParentModifiedState (true);
    return true;
}

bool XDrawingRectangleComponent::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                                                   juce::Point<int>*, unsigned int& handle, unsigned int)
{
    if (origin == nullptr || ! xisInDxfRange (*origin))
        return true;

    const auto topLeft = xgetDxfTopLeft (*origin);

    if (fillArea)
        XDxfDocWriter::XwriteFillRectangle (stream, handle, topLeft, compWidth, compHeight, 0,
                                            XUtility::XgetColourRGBForName (compColourName));

    XDxfDocWriter::XwriteRectangle (stream, handle, topLeft, compWidth, compHeight, 0,
                                    XUtility::XgetColourRGBForName (compBorderColourName));
    return true;
}
