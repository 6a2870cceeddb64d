/*
 * Stores a line's type and thickness, offers them as property rows and turns the type into DXF
 * geometry. The type number ties the parts together: it is the value saved in XML, it selects the
 * name on the property sheet, and its group of four decides the direction drawn. Loading and
 * editing accept any integer, so the drawing method has a branch of its own for types outside the
 * table.
 */
#include "XDrawingLineComponent.h"

#include <model/component/XComponentXML.h>
#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/utilities/XUtility.h>
#include <export/XDxfDocWriter.h>

#include <cstdlib>

const juce::String XDrawingLineComponent::C_lineThicknessTag (XComponentXML::XmakeTag ("LINE_THICKNESS"));
const juce::String XDrawingLineComponent::C_lineTypeTag (XComponentXML::XmakeTag ("LINE_TYPE"));

// The position carries the meaning: type n is shown as entry n - 1, so type 9 is "Upward line".
// The drawing code tests the same groups of four, and saved elements hold the numbers, so
// inserting or reordering entries would change what existing lines mean.
const juce::StringArray XDrawingLineComponent::C_lineTypeNames {
    "Horizontal line", "Horizontal with right arrow", "Horizontal with left arrow", "Horizontal with arrows",
    "Vertical line", "Vertical with up arrow", "Vertical with down arrow", "Vertical with arrows",
    "Upward line", "Upward with right arrow", "Upward with left arrow", "Upward with arrows",
    "Downward line", "Downward with right arrow", "Downward with left arrow", "Downward with arrows"
};

void XDrawingLineComponent::XobjectInitialize()
{
    lineType = 1;
    lineThickness = 1;
    xinitializeDrawing (60, 20, C_shapePasteTargets);
}

void XDrawingLineComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XExpandableComponent::XobjectClone (target, copy);

    auto* line = XBaseObject::XcloneTarget<XDrawingLineComponent> (target, "XDrawingLineComponent::XobjectClone: Invalid object type!");

    if (line == nullptr)
        return;

    line->lineType = lineType;
    line->lineThickness = lineThickness;
}

bool XDrawingLineComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XExpandableComponent::XloadXMLAttribute (element);
    // A missing thickness or type becomes 1, the same value a new line gets.
    lineThickness = XComponentXML::XreadInt (element, C_lineThicknessTag, 1);
    lineType = XComponentXML::XreadInt (element, C_lineTypeTag, 1);
    return true;
}

bool XDrawingLineComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    // Both numbers are written even when they equal the defaults. A failed write ends the chain,
    // and the attributes after it are not attempted.
    return XExpandableComponent::XupdateXMLAttribute (stream, second, third)
        && XComponentXML::XwriteInt (stream, C_lineThicknessTag, lineThickness)
        && XComponentXML::XwriteInt (stream, C_lineTypeTag, lineType);
}

bool XDrawingLineComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XSizableComponent::XloadPropertyAttributes (list, editing, dragAndDrop);
    const bool readOnly = xisReadOnlyRow (editing, dragAndDrop);
    list.XaddPropertyData (KPROP_LINE_THICKNESS, readOnly, lineThickness);
    list.XaddPropertyData (KPROP_LINE_TYPE, readOnly, lineType);

    juce::Array<int> values;

    // Values run from 1 while the names are indexed from 0. Taking the count from the name list
    // keeps both lists equally long, here 1 to 16.
    for (int type = 1; type <= C_lineTypeNames.size(); ++type)
        values.add (type);

    list.XsetPropertyOptions (KPROP_LINE_TYPE, C_lineTypeNames, values);
    return true;
}

bool XDrawingLineComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    if (XSizableComponent::XupdatePropertyAttributes (id, value))
        return true;

    // Either number is stored as given, with no range check. An id that is neither of the two
    // leaves through the last branch before anything is marked modified.
    if (id == KPROP_LINE_THICKNESS)
        lineThickness = (int) value;
    else if (id == KPROP_LINE_TYPE)
        lineType = (int) value;
    else
        return false;

    XpropagateParentModifiedState (true);
    return true;
}

bool XDrawingLineComponent::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                                                juce::Point<int>*, unsigned int& handle, unsigned int)
{
    // Widening to 64 bits before taking the absolute value matters for -2147483648, which has no
    // positive counterpart in a 32-bit int. A line rejected here is skipped and still reported as
    // success.
    if (origin == nullptr || ! xisInDxfRange (*origin)
        || std::abs ((juce::int64) lineThickness) > C_dxfCoordinateLimit)
        return true;

    // compY is subtracted because it counts downwards while y in the drawing grows upwards. With
    // origin (0, 1000) and a 60 x 20 box at (100, 200), x0 is 100, top is 800 and the bottom edge
    // is at 780.
    const int x0 = origin->x + compX, top = origin->y - compY, w = compWidth, h = compHeight;
    const auto colour = XUtility::XgetColourRGBForName (compBorderColourName);

    if (lineType >= 1 && lineType <= 4)
    {
        // The arrow box is centred on the line; its top edge is half its
        // height above the line (y grows upwards in the drawing).
        const int middle = top - h / 2;
        // In the example above, thickness 1 gives a height of 11; half of it truncates to 5, so
        // with middle at 790 the arrow box starts at 795.
        const int arrowHeight = lineThickness + 10;
        const int arrowTop = middle + arrowHeight / 2;

        if (lineType == 2 || lineType == 4)
            XDxfDocWriter::XwriteFillTriangle (stream, handle, { x0, arrowTop }, C_arrowLength, arrowHeight, true, colour);

        if (lineType == 3 || lineType == 4)
            XDxfDocWriter::XwriteFillTriangle (stream, handle, { x0 + w - C_arrowLength, arrowTop }, C_arrowLength,
                                               arrowHeight, false, colour);

        XDxfDocWriter::XwriteLine (stream, handle, { x0, middle }, { x0 + w, middle }, colour);
    }
    else if (lineType >= 5 && lineType <= 8)
    {
        XDxfDocWriter::XwriteLine (stream, handle, { x0 + w / 2, top }, { x0 + w / 2, top - h }, colour);
    }
    else if (lineType >= 9 && lineType <= 12)
    {
        // Bottom-left to top-right, in the example from (100, 780) to (160, 800).
        XDxfDocWriter::XwriteLine (stream, handle, { x0, top - h }, { x0 + w, top }, colour);
    }
    else if (lineType >= 13 && lineType <= 16)
    {
        // The other diagonal, in the example from (100, 800) to (160, 780).
        XDxfDocWriter::XwriteLine (stream, handle, { x0, top }, { x0 + w, top - h }, colour);
    }
    else
    {
        XDxfDocWriter::XwriteLine (stream, handle, { 0, 0 }, { 0, 0 }, colour);
    }

    return true;
}
