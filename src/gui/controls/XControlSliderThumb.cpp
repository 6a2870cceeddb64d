/*
 * Turns mouse work on one part of a dial into start, drag and end actions for the owner, and
 * paints that part by its kind. A plain left press joins the shared mouse filter, sends the start
 * and sets pressed; movements are posted to the filter and come back through
 * XmouseFilterEventHandler, which scales them by divisor. The release cancels a waiting movement,
 * leaves the filter and then sends the end, so no drag follows it. With Ctrl or Command held the
 * events go to the owner as a view instead. The setters store what paint reads and ask for a
 * repaint.
 */
#include "XControlSliderThumb.h"

#include <base/core/XLogger.h>
#include <gui/twins/XGUISizableComponent.h>
#include <gui/twins/XGUIConstant.h>

#include <cmath>

namespace
{
    const juce::Colour xControlSliderThumbFrame (0xFF555555);
    const juce::Colour xControlSliderThumbMarker (0xFF008000);

    bool xControlSliderThumbHasModifier (const juce::MouseEvent& e) noexcept
    {
        // JUCE treats Ctrl as the command key on Windows and Linux, so the two tests differ only
        // on Apple systems, where they are separate keys.
        return e.mods.isCtrlDown() || e.mods.isCommandDown();
    }

    juce::ColourGradient xControlSliderThumbBody (float w, float h)
    {
        // The last argument makes the gradient radial: it is centred on the top left corner and
        // reaches black at the distance of the bottom right one.
        return juce::ColourGradient (juce::Colour (0xFF2F4F4F), 0.0f, 0.0f, juce::Colours::black, w, h, true);
    }
}

XControlSliderThumb::XControlSliderThumb (int thumbKind, XGUIComponent* thumbOwner, bool isNonControllable)
    : kind (thumbKind), owner (thumbOwner), nonControllable (isNonControllable)
{
    // A drawable passes clicks on; the thumb works them itself.
    setInterceptsMouseClicks (true, false);
    setFill (juce::FillType (juce::Colours::transparentBlack));

    // An invalid kind is still constructed, but keeps the default cursor; paint logs it again and
    // draws nothing.
    if (! XisValidKind (kind))
    {
        XLogger::Xlog (XLOG_ERROR, "XControlSliderThumb->XControlSliderThumb: Invalid thumb type!");
        return;
    }

    // Without a stop cursor a locked thumb falls back to the cursor of its kind.
    if (nonControllable && XGUIConstant::C_customStopCursorPtr != nullptr)
        setMouseCursor (*XGUIConstant::C_customStopCursorPtr);
    else
        xapplyKindCursor();
}

XControlSliderThumb::~XControlSliderThumb()
{
    // The filter is shared by all thumbs, so only a pressed one cancels the waiting movement; an
    // idle thumb being deleted would otherwise drop another thumb's drag.
    if (pressed)
        if (auto* filter = XMouseMoveEventFilter::C_Singleton)
            filter->XcancelMouseEvent();

    xleaveFilter();
}

bool XControlSliderThumb::XisValidKind (int k) noexcept
{
    // 17 lies between the two ranges and is refused, like everything below 7 or above 20.
    return (k >= C_verticalSlider && k <= C_scaleX10) || (k >= C_verticalCustomSlider && k <= C_customKnob);
}

void XControlSliderThumb::xapplyKindCursor()
{
    switch (kind)
    {
        case C_verticalSlider: case C_knob: case C_textDial: case C_verticalCustomSlider: case C_customKnob:
            setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
            break;

        case C_horizontalSlider: case C_compactDial: case C_horizontalCustomSlider:
            setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
            break;

        default:
            setMouseCursor (juce::MouseCursor::PointingHandCursor);
            break;
    }

    // Knobs and the compact surface redraw with every value; the rest keeps a picture.
    setBufferedToImage (kind != C_knob && kind != C_customKnob && kind != C_textDial && kind != C_compactDial);
}

void XControlSliderThumb::xleaveFilter()
{
    if (auto* filter = XMouseMoveEventFilter::C_Singleton)
        filter->listeners.remove (this);
}

//==============================================================================
void XControlSliderThumb::XsetSize (int width, int height)
{
    // Painting works from these two fields, while hitTest uses the component's bounds, so the
    // owner has to keep both in step.
    thumbWidth = width;
    thumbHeight = height;

    if (kind == C_upButton)
    {
        arrow.clear();
        // A 30 by 20 thumb gets the corners (5, 15), (15, 5) and (25, 15), which leaves a margin
        // of 5 px on each side.
        arrow.addTriangle (5.0f, (float) (height - 5), (float) (width / 2), 5.0f, (float) (width - 5), (float) (height - 5));
    }
    else if (kind == C_downButton)
    {
        arrow.clear();
        arrow.addTriangle (5.0f, 5.0f, (float) (width - 5), 5.0f, (float) (width / 2), (float) (height - 5));
    }

    repaint();
}

void XControlSliderThumb::XsetNonControllable (bool isNonControllable)
{
    nonControllable = isNonControllable;

    if (! XisValidKind (kind))
    {
        XLogger::Xlog (XLOG_ERROR, "XControlSliderThumb->XsetNonControllable: Invalid thumb type!");
        return;
    }

    // When the flag is set and there is no stop cursor, the present cursor stays.
    if (nonControllable && XGUIConstant::C_customStopCursorPtr != nullptr)
        setMouseCursor (*XGUIConstant::C_customStopCursorPtr);
    else if (! nonControllable)
        xapplyKindCursor();
}

void XControlSliderThumb::XsetColours (juce::Colour knob, juce::Colour rail)
{
    knobColour = knob;
    railColour = rail;
    repaint();
}

void XControlSliderThumb::XsetSelected (bool isSelected)
{
    if (selected == isSelected)
        return;

    selected = isSelected;
    repaint();
}

void XControlSliderThumb::XsetFraction (float newFraction)
{
    if (fraction == newFraction)
        return;

    fraction = newFraction;
    repaint();
}

void XControlSliderThumb::XmouseFilterEventHandler (KavrelMouseEventType type, int a, int b, int, int)
{
    // Every thumb of the process listens while pressed; a drag belongs only to the pressed one.
    if (type != MOUSE_EVENT_THUMB_DRAG || nonControllable || ! pressed || owner == nullptr)
        return;

    // Dividing as double keeps the fine part of a slow drag: with a divisor of 8 an offset of 40
    // arrives as 5.0 and one of 3 as 0.375.
    owner->XperformThumbAction ((KavrelThumbType) kind, XTHUMB_ACTION_DRAG,
                                (double) a / (double) divisor, (double) b / (double) divisor, 0);
}

//==============================================================================
void XControlSliderThumb::mouseDown (const juce::MouseEvent& e)
{
    if (! nonControllable)
    {
        const int clicks = e.getNumberOfClicks();
        // One click gives 1, two give 8 and three give 16; for the text dial these become 8, 64
        // and 128. The divisor holds until the release sets it back to 1.
        divisor = clicks >= 2 ? 8 * (clicks - 1) : 1;

        if (kind == C_textDial)
            divisor *= 8;
    }

    auto* view = dynamic_cast<XGUISizableComponent*> (owner);

    if (owner == nullptr)
        return;

    // Tested before nonControllable, so a locked thumb still passes modified presses to its view.
    // pressed stays false, which makes mouseDrag ignore later movements without the modifier.
    if (xControlSliderThumbHasModifier (e))
    {
        if (view != nullptr)
            view->XperformControlThumbAction (XCONTROL_THUMB_MOUSE_DOWN, e.getEventRelativeTo (view));
        return;
    }

    if (nonControllable || ! e.mods.isLeftButtonDown())
        return;

    auto* filter = XMouseMoveEventFilter::XgetInstance();

    if (! filter->listeners.contains (this))
        filter->listeners.add (this);

    owner->XperformThumbAction ((KavrelThumbType) kind, XTHUMB_ACTION_START, 0.0, 0.0, 0);
    // Set after the owner has handled the start, so a filter event arriving during that call is
    // ignored by XmouseFilterEventHandler.
    pressed = true;
    firstDragPending = true;
    repaint();
}

void XControlSliderThumb::mouseDrag (const juce::MouseEvent& e)
{
    if (owner == nullptr)
        return;

    // The modifier is read afresh at each event: holding Ctrl in the middle of a drag diverts the
    // movements to the view while the thumb stays pressed.
    if (xControlSliderThumbHasModifier (e))
    {
        if (auto* view = dynamic_cast<XGUISizableComponent*> (owner))
            view->XperformControlThumbAction (XCONTROL_THUMB_DRAG, e.getEventRelativeTo (view));
        return;
    }

    if (nonControllable || ! e.mods.isLeftButtonDown() || ! pressed)
        return;

    // The owner is not called here; filtered movements return through XmouseFilterEventHandler,
    // where the divisor is applied.
    XMouseMoveEventFilter::XpostThumbDrag (*this, e, firstDragPending);
}

void XControlSliderThumb::mouseUp (const juce::MouseEvent& e)
{
    if (owner == nullptr)
        return;

    if (xControlSliderThumbHasModifier (e))
    {
        // A thumb pressed without the modifier must not stay in the filter's list.
        if (pressed)
            XMouseMoveEventFilter::XgetInstance()->XcancelMouseEvent();

        xleaveFilter();
        pressed = false;
        firstDragPending = false;
        divisor = 1;

        if (auto* view = dynamic_cast<XGUISizableComponent*> (owner))
            view->XperformControlThumbAction (XCONTROL_THUMB_MOUSE_UP, e.getEventRelativeTo (view));

        repaint();
        return;
    }

    // In a mouseUp JUCE still reports the button being released as down, so this asks whether the
    // left button was let go.
    if (nonControllable || ! e.mods.isLeftButtonDown())
    {
        xleaveFilter();
        return;
    }

    // A movement still waiting in the filter belongs to the drag that just ended.
    XMouseMoveEventFilter::XgetInstance()->XcancelMouseEvent();
    xleaveFilter();
    owner->XperformThumbAction ((KavrelThumbType) kind, XTHUMB_ACTION_END, 0.0, 0.0, 0);
    pressed = false;
    firstDragPending = false;
    divisor = 1;
    repaint();
}

bool XControlSliderThumb::hitTest (int x, int y)
{
    if (kind != C_knob && kind != C_customKnob)
        return true;

    // Corners outside the round knob must not react. At 40 by 40 the centre is (20, 20) and the
    // squared radius 400: (34, 34) gives 392 and hits, (35, 35) gives 450 and misses.
    const int r = getWidth() / 2;
    const int cx = getWidth() / 2, cy = getHeight() / 2;
    const juce::int64 ddx = x - cx, ddy = y - cy;
    return ddx * ddx + ddy * ddy < (juce::int64) r * r;
}

//==============================================================================
void XControlSliderThumb::xpaintSlider (juce::Graphics& g, bool vertical)
{
    const int w = thumbWidth, h = thumbHeight;
    // The floors keep the inner shapes from getting a negative size: a vertical thumb 10 px wide
    // counts as 14, so its white grip is 14 - 13 = 1 px wide.
    const int wp = vertical ? juce::jmax (w, 14) : juce::jmax (w, 4);
    const int hp = vertical ? juce::jmax (h, 4) : juce::jmax (h, 14);

    g.setColour (xControlSliderThumbFrame);
    g.fillRoundedRectangle (0.0f, 0.0f, 4.0f, (float) hp, 5.0f);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) wp, 4.0f, 5.0f);
    g.fillRect (w - 1, 0, 1, hp);
    g.fillRect (0, h - 1, wp, 1);

    g.setGradientFill (xControlSliderThumbBody ((float) wp, (float) hp));
    g.fillRoundedRectangle (2.0f, 2.0f, (float) (wp - 3), (float) (hp - 3), 2.0f);

    g.setColour (juce::Colours::white);

    if (vertical)
        g.fillRoundedRectangle (7.0f, (float) ((h - 3) / 2), (float) (wp - 13), 4.0f, 2.0f);
    else if (h >= 14)
        g.fillRoundedRectangle ((float) ((w - 3) / 2), 7.0f, 4.0f, (float) (hp - 13), 2.0f);
}

void XControlSliderThumb::xpaintKnob (juce::Graphics& g, bool custom)
{
    const int w = thumbWidth;
    // 17 is the smallest size at which the inner disc, 16 px less, still has a pixel.
    const int wp = juce::jmax (thumbWidth, 17), hp = juce::jmax (thumbHeight, 17);

    g.setColour (custom ? railColour : xControlSliderThumbFrame);
    g.fillEllipse (2.0f, 2.0f, (float) (wp - 4), (float) (hp - 4));

    if (custom)
        g.setColour (knobColour);
    else
        g.setGradientFill (xControlSliderThumbBody ((float) wp, (float) hp));

    g.fillEllipse (8.0f, 8.0f, (float) (wp - 16), (float) (hp - 16));

    const float r = (float) ((w - 8) / 2);
    // The marker sweeps 270 degrees: fraction 0 gives -45 degrees, 0.5 gives 90, which is the top,
    // and 1 gives 225. The sine is subtracted below because y grows downwards.
    const float a = fraction * 1.5f * juce::MathConstants<float>::pi - juce::MathConstants<float>::pi / 4.0f;
    g.setColour (xControlSliderThumbMarker);
    g.fillEllipse ((float) (int) (r * (1.0f + std::cos (a))), (float) (int) (r * (1.0f - std::sin (a))), 8.0f, 8.0f);
}

void XControlSliderThumb::xpaintPressedCover (juce::Graphics& g)
{
    const int w = thumbWidth, h = thumbHeight;

    // A divisor of 1 takes the plain tint, 8 the 2x tint and more the 4x tint. A text dial pressed
    // once already has 8, so it shows the 2x one.
    if (divisor <= 1)
        g.setColour (XGUIConstant::C_controlButtonPressedCoverColour);
    else if (divisor <= 8)
        g.setColour (XGUIConstant::C_controlButtonPressedCoverColour2x);
    else
        g.setColour (XGUIConstant::C_controlButtonPressedCoverColour4x);

    // The compact dial tints just its filled part: 200 px wide at fraction 0.25, the cover is 50
    // px.
    if (kind == C_knob || kind == C_customKnob)
        g.fillEllipse (0.0f, 0.0f, (float) w, (float) h);
    else if (kind == C_compactDial)
        g.fillRect (0, 0, (int) ((float) w * fraction), h);
    else
        g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 2.0f);
}

void XControlSliderThumb::paint (juce::Graphics& g)
{
    const int w = thumbWidth, h = thumbHeight;

    switch (kind)
    {
        case C_verticalSlider:
            xpaintSlider (g, true);
            break;

        case C_horizontalSlider:
            if (h <= 0)
                break;
            xpaintSlider (g, false);
            break;

        case C_knob:
        case C_customKnob:
            xpaintKnob (g, kind == C_customKnob);
            break;

        case C_textDial:
            g.setColour (xControlSliderThumbMarker);
            // The 2 px line stays inside the thumb because the travel is h - 2: at a height of 42,
            // fraction 0 gives y = 40, 0.25 gives 30 and 1 gives 0.
            g.fillRect (0, (int) ((1.0f - fraction) * (float) (h - 2)), w < 2 ? 1 : w, 2);
            break;

        case C_compactDial:
            // The surface has no picture of its own; the pressed cover below is all it shows.
            break;

        case C_upButton:
        case C_downButton:
            g.setColour (juce::Colour (0xFF2F4F4F));
            g.fillPath (arrow);
            break;

        case C_scaleX1:
        case C_scaleX5:
        case C_scaleX10:
        {
            static const char* const captions[] = { "1x", "5x", "10x" };
            g.setColour (selected ? juce::Colour (0xFF2F4F4F) : juce::Colours::black);
            g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 2.0f);
            g.setColour (juce::Colours::white);
            g.setFont (juce::Font ((float) juce::jmax (1, h - 3)));
            // The index relies on the three scale kinds being consecutive: 16 - 14 = 2 picks
            // "10x".
            g.drawText (captions[kind - C_scaleX1], 0, 0, w, h, juce::Justification::centred, true);
            break;
        }

        case C_verticalCustomSlider:
        case C_horizontalCustomSlider:
        {
            const int wp = juce::jmax (w, 3), hp = juce::jmax (h, 3);
            g.setColour (knobColour);
            g.fillRoundedRectangle (0.0f, 0.0f, (float) wp, (float) hp, 6.0f);
            g.setColour (railColour);
            g.drawRoundedRectangle (1.0f, 1.0f, (float) (wp - 2), (float) (hp - 2), 6.0f, 1.0f);
            break;
        }

        default:
            XLogger::Xlog (XLOG_ERROR, "XControlSliderThumb->paint: Invalid thumb type!");
            // Returning instead of breaking skips the pressed cover as well.
            return;
    }

    if (pressed)
        xpaintPressedCover (g);
}
