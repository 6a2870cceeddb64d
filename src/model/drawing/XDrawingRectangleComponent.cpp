/*
 * Writes the rectangle into a DXF drawing from the size, colours and fill flag it inherits from
 * the shape base.
 */
#include "XDrawingRectangleComponent.h"

#include <base/utilities/XUtility.h>
#include <export/XDxfDocWriter.h>

// Binding a reference reads no string, so these two do not depend on the base's tags being
// constructed first.
const juce::String& XDrawingRectangleComponent::C_rectLineThicknessTag = XDrawingShapeComponent::C_shapeLineThicknessTag;
const juce::String& XDrawingRectangleComponent::C_rectFillTag = XDrawingShapeComponent::C_shapeFillTag;

bool XDrawingRectangleComponent::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                                                     juce::Point<int>*, unsigned int& handle, unsigned int)
{
    // No origin, or a position out of range, writes nothing and still counts as success.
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
