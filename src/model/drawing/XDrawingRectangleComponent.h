#pragma once

#include "XDrawingShapeComponent.h"

//==============================================================================
/**
    A square-cornered box outlined in the border colour and, when fillArea is
    set, filled with the object colour (XDrawingShapeComponent).

    Object ids 70011 (sheets and schematics) and 112102 (panels); 60 x 60 when
    new. In a DXF drawing: the fill (when set), then the outline.

    Message thread only.
*/
class XDrawingRectangleComponent : public XDrawingShapeComponent
{
public:
    XDrawingRectangleComponent() noexcept : XDrawingShapeComponent ("XDrawingRectangleComponent", 60, 60) {}
    /** The object's object-list entry, then its HTML fragment. */
    bool XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                            XWebControlHash& map, int& pageIndex, int& objectIndex) override;
    ~XDrawingRectangleComponent() override = default;

    bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                             juce::Point<int>* extent, unsigned int& handle, unsigned int colour) override;

    //==============================================================================
    static const juce::String& C_rectLineThicknessTag;  ///< " LINE_THICKNESS=\""
    static const juce::String& C_rectFillTag;           ///< " FILL_AREA=\""

private:
    JUCE_DECLARE_NON_COPYABLE (XDrawingRectangleComponent)
};
