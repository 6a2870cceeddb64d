#pragma once

#include "XDrawingShapeComponent.h"

//==============================================================================
/**
    An ellipse inscribed in its box, outlined in the border colour and, when
    fillArea is set, filled with the object colour (XDrawingShapeComponent).

    Object ids 70017 (sheets and schematics) and 112104 (panels); 60 x 40 when
    new.

    In a DXF drawing the fill comes first and names the outline as its
    boundary; the outline is written last but keeps the handle reserved
    before the fill, so its handle is the lower one.

    Message thread only.
*/
class XDrawingEllipseComponent : public XDrawingShapeComponent
{
public:
    XDrawingEllipseComponent() noexcept : XDrawingShapeComponent ("XDrawingEllipseComponent", 60, 40) {}
    /** The object's object-list entry, then its HTML fragment. */
    bool XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                            XWebControlHash& map, int& pageIndex, int& objectIndex) override;
    ~XDrawingEllipseComponent() override = default;

    bool XprintDXFAttribute (juce::OutputStream* stream, juce::Point<int>* origin,
                             juce::Point<int>* extent, unsigned int& handle, unsigned int colour) override;

    //==============================================================================
    static const juce::String& C_elliLineThicknessTag;  ///< " LINE_THICKNESS=\""
    static const juce::String& C_elliFillTag;           ///< " FILL_AREA=\""

private:
    JUCE_DECLARE_NON_COPYABLE (XDrawingEllipseComponent)
};
