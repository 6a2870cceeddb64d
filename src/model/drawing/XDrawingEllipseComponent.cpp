/*
 * Writes an ellipse to a DXF drawing as an optional fill followed by its outline, tied together by
 * a handle reserved up front.
 */
#include "XDrawingEllipseComponent.h"

#include <base/utilities/XUtility.h>
#include <export/XDxfDocWriter.h>

const juce::String& XDrawingEllipseComponent::C_elliLineThicknessTag = XDrawingShapeComponent::C_shapeLineThicknessTag;
const juce::String& XDrawingEllipseComponent::C_elliFillTag = XDrawingShapeComponent::C_shapeFillTag;

bool XDrawingEllipseComponent::XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                                                   juce::Point<int>*, unsigned int& handle, unsigned int)
{
    // An ellipse without an origin or outside the range counts as success; it writes nothing and
    // uses up no handle.
    if (origin == nullptr || ! xisInDxfRange (*origin))
        return true;

    const auto topLeft = xgetDxfTopLeft (*origin);

    // The fill refers to its outline, so the outline's handle is taken first
    // even though the outline is written after the fill.
    const unsigned int outline = handle++;

    if (fillArea)
        XDxfDocWriter::XwriteFillEllipse (stream, handle, outline, topLeft, compWidth, compHeight,
                                          XUtility::XgetColourRGBForName (compColourName));

    // The writer gets a copy of the reserved number, so handle keeps its advanced value. If 40
    // came in, the outline is 40 and the fill starts from 41.
    auto outlineHandle = outline;
    XDxfDocWriter::XwriteEllipse (stream, outlineHandle, topLeft, compWidth, compHeight,
                                  XUtility::XgetColourRGBForName (compBorderColourName));
    return true;
}
