#pragma once

#include "XDragableComponent.h"

//==============================================================================
/**
    The base of the drawing objects placed on control panels and sheets
    (ellipse, image, label, line, page button, rectangle, web browser).

    Drawing objects draw themselves in a DXF drawing, so the component box is
    left out for them. The kinds and their drawing come with the panels.
*/
class XDrawingComponent : public XDragableComponent
{
public:
    XDrawingComponent() = default;
    ~XDrawingComponent() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE (XDrawingComponent)
};
