#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    An outline rectangle drawn over a canvas: the rubber band of a selection
    box and the outlines shown in place of twins during a large move. Fully
    transparent fill, red outline 2 pixels thick unless its user restyles it;
    it does not take the mouse.

    Its own x, y, width and height are the last rectangle set. A width or
    height below 0 (a band dragged up or left) draws the rectangle flipped.

    Message thread only.
*/
class XGUIRectangle : public juce::DrawableRectangle
{
public:
    XGUIRectangle();
    ~XGUIRectangle() override = default;

    /** Keeps (x, y, w, h) and redraws unless the drawn corners are already
        (x, y), (x + w, y) and (x, y + h). */
    void XsetRectangle (int x, int y, int w, int h);

    int rectX = 0;
    int rectY = 0;
    int rectWidth = 0;
    int rectHeight = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIRectangle)
};
