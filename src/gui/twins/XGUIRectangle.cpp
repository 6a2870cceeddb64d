/*
 * Styles an outline that lets mouse clicks through, and redraws it only when its corners really
 * change.
 */
#include "XGUIRectangle.h"

XGUIRectangle::XGUIRectangle()
{
    setFill (juce::FillType (juce::Colours::transparentBlack));
    setStrokeFill (juce::FillType (juce::Colours::red));
    setStrokeThickness (2.0f);
    setInterceptsMouseClicks (false, false);
}

void XGUIRectangle::XsetRectangle (int x, int y, int w, int h)
{
    rectX = x;
    rectY = y;
    rectWidth = w;
    rectHeight = h;

    const juce::Parallelogram<float> wanted (juce::Point<float> ((float) x, (float) y),
                                             juce::Point<float> ((float) (x + w), (float) y),
                                             juce::Point<float> ((float) x, (float) (y + h)));
    // The comparison uses the corners being drawn, not the fields just set, so a shape changed
    // through setRectangle directly is still put right.
    const auto drawn = getRectangle();

    if (drawn.topLeft == wanted.topLeft && drawn.topRight == wanted.topRight && drawn.bottomLeft == wanted.bottomLeft)
        return;

    setRectangle (wanted);
}
