#include "XDrawingEllipseComponent.h"

#include <model/component/XComponentXML.h>
#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/utilities/XUtility.h>
#include <export/XDxfDocWriter.h>

const juce::String XDrawingEllipseComponent::C_elliLineThicknessTag (XComponentXML::XmakeTag ("LINE_THICKNESS"));
const juce::String XDrawingEllipseComponent::C_elliFillTag (XComponentXML::XmakeTag ("FILL_AREA"));

void XDrawingEllipseComponent::XobjectInitialize()
{
    lineThickness = 1;
    fillArea = false;
    xinitializeDrawing (60, 40, C_shapePasteTargets);
}

void XDrawingEllipseComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XExpandableComponent::XobjectClone (target, copy);

    auto* ellipse = dynamic_cast<XDrawingEllipseComponent*> (target);

    if (ellipse == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDrawingEllipseComponent::XobjectClone: Invalid object type!");
        return;
    }

    ellipse->lineThickness = lineThickness;
    ellipse->fillArea = fillArea;
}

bool XDrawingEllipseComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XExpandableComponent::XloadXMLAttribute (element);
    lineThickness = XComponentXML::XreadInt (element, C_elliLineThicknessTag, 1);
    fillArea = XComponentXML::XreadFlag (element, C_elliFillTag);
    return true;
}

bool XDrawingEllipseComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    return XExpandableComponent::XupdateXMLAttribute (stream, second, third)
        && XComponentXML::XwriteInt (stream, C_elliLineThicknessTag, lineThickness)
        && (! fillArea || XComponentXML::XwriteFlag (stream, C_elliFillTag));
}

bool XDrawingEllipseComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XSizableComponent::XloadPropertyAttributes (list, editing, dragAndDrop);
    const bool readOnly = xisReadOnlyRow (editing, dragAndDrop);
    list.XaddPropertyData (KPROP_LINE_THICKNESS, readOnly, lineThickness);
    list.XaddPropertyData (KPROP_FILL_AREA, readOnly, fillArea);
    return true;
}

bool XDrawingEllipseComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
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

bool XDrawingEllipseComponent::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                                                   juce::Point<int>*, unsigned int& handle, unsigned int)
{
    if (origin == nullptr || ! xisInDxfRange (*origin))
        return true;

    const auto topLeft = xgetDxfTopLeft (*origin);

    // The fill refers to its outline, so the outline's handle is taken first
    // even though the outline is written after the fill.
    const unsigned int outline = handle++;

    if (fillArea)
        XDxfDocWriter::XwriteFillEllipse (stream, handle, outline, topLeft, compWidth, compHeight,
                                          XUtility::XgetColourRGBForName (compColourName));

    auto outlineHandle = outline;
    XDxfDocWriter::XwriteEllipse (stream, outlineHandle, topLeft, compWidth, compHeight,
                                  XUtility::XgetColourRGBForName (compBorderColourName));
    return true;
}
