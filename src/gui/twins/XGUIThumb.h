#pragma once

#include "KavrelGUITypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

class XGUIComponent;

//==============================================================================
/**
    A small square handle of a twin: the corner thumbs of a selected block and
    the corner thumbs of a wire. It lies on the editor's canvas, always on
    top, and passes presses, drags and releases of the left button to its
    owner's XperformThumbAction with its kind and index; the drag carries the
    distance from the press, in whole pixels.

    Its kind chooses the mouse cursor (KavrelThumbType). Owned by its twin.

    Message thread only.
*/
class XGUIThumb : public juce::DrawableRectangle
{
public:
    XGUIThumb (KavrelThumbType kind, juce::Colour colour, int width, int height, XGUIComponent* owner);
    ~XGUIThumb() override = default;

    /** Places the thumb with its top-left at (x, y) in the canvas; the shape
        is rebuilt only when the place changed. */
    void XsetThumbPosition (int x, int y);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** A thumb lies in its owner's corner and comes with the owner's
        selection, so the second press of a double click on that corner
        lands on the thumb the first press made: it is the owner's double
        click, and goes to the owner. */
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    /** The cursor shown over a thumb of kind. */
    static juce::MouseCursor XgetCursorFor (KavrelThumbType kind);

    const KavrelThumbType kind;
    const juce::Colour colour;
    const int thumbWidth;
    const int thumbHeight;
    XGUIComponent* const owner;     ///< not owned; may be null
    int index = -1;                 ///< passed on to the owner

private:
    juce::Point<int> placed { -1, -1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XGUIThumb)
};
