/*
 * Draws a filled square with no visible outline and turns left-button gestures on it into
 * XperformThumbAction calls on its owner. A gesture runs as one start, any number of drags and one
 * end, each carrying the thumb's kind and index. The thumb does not move itself: its place changes
 * only through XsetThumbPosition.
 */
#include "XGUIThumb.h"

#include "XGUIComponent.h"

XGUIThumb::XGUIThumb (KavrelThumbType k, juce::Colour c, int w, int h, XGUIComponent* o)
    : kind (k), colour (c), thumbWidth (w), thumbHeight (h), owner (o)
{
    setFill (juce::FillType (colour));
    setStrokeFill (juce::FillType (juce::Colours::transparentBlack));
    setStrokeThickness (0.0f);
    setAlwaysOnTop (true);
    // A drawable lets clicks through to what lies below; a thumb is grabbed.
    setInterceptsMouseClicks (true, false);
    setMouseCursor (XgetCursorFor (kind));
    XsetThumbPosition (0, 0);
}

void XGUIThumb::XsetThumbPosition (int x, int y)
{
    // The constructor's call with (0, 0) gets past this test because placed starts at (-1, -1), so
    // the rectangle is built at once.
    if (placed == juce::Point<int> (x, y))
        return;

    placed = { x, y };
    setRectangle (juce::Rectangle<float> ((float) x, (float) y, (float) thumbWidth, (float) thumbHeight));
}

juce::MouseCursor XGUIThumb::XgetCursorFor (KavrelThumbType kind)
{
    switch (kind)
    {
        case XTHUMB_TOP_LEFT:       return juce::MouseCursor::TopLeftCornerResizeCursor;
        case XTHUMB_TOP_RIGHT:      return juce::MouseCursor::TopRightCornerResizeCursor;
        case XTHUMB_BOTTOM_LEFT:    return juce::MouseCursor::BottomLeftCornerResizeCursor;
        case XTHUMB_BOTTOM_RIGHT:   return juce::MouseCursor::BottomRightCornerResizeCursor;
        case XTHUMB_LEFT_RIGHT:     return juce::MouseCursor::LeftRightResizeCursor;
        case XTHUMB_UP_DOWN:        return juce::MouseCursor::UpDownResizeCursor;
        case XTHUMB_MOVE:           return juce::MouseCursor::UpDownLeftRightResizeCursor;
        case XTHUMB_POINTING:       return juce::MouseCursor::PointingHandCursor;
        default:                    break;
    }

    return juce::MouseCursor::NormalCursor;
}

//==============================================================================
void XGUIThumb::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown() && owner != nullptr)
        owner->XperformThumbAction (kind, XTHUMB_ACTION_START, 0.0, 0.0, index);
}

void XGUIThumb::mouseDrag (const juce::MouseEvent& e)
{
    // The distances are totals since the press, not steps: moving 3 and then 2 pixels right
    // reports 3, then 5. The owner must not add them up.
    if (e.mods.isLeftButtonDown() && owner != nullptr)
        owner->XperformThumbAction (kind, XTHUMB_ACTION_DRAG,
                                    (double) e.getDistanceFromDragStartX(), (double) e.getDistanceFromDragStartY(), index);
}

void XGUIThumb::mouseUp (const juce::MouseEvent& e)
{
    // In a JUCE mouseUp the modifiers still include the button being released, so this test holds
    // for a left release.
    if (e.mods.isLeftButtonDown() && owner != nullptr)
        owner->XperformThumbAction (kind, XTHUMB_ACTION_END, 0.0, 0.0, index);
}

void XGUIThumb::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The cast goes sideways from XGUIComponent to juce::Component. It gives null for a null owner
    // or one that is no on-screen component, and the click is then dropped. The event is converted
    // to the twin's coordinates first.
    if (auto* twin = dynamic_cast<juce::Component*> (owner))
        twin->mouseDoubleClick (e.getEventRelativeTo (twin));
}
