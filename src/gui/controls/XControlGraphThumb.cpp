/*
 * Turns presses and drags on one band's marker into parameter values, and paints the marker.
 * mouseDown decides between the knob and a slider handle and records where the drag starts;
 * mouseDrag posts the movement to the mouse move filter, which brings it to
 * XmouseFilterEventHandler. There the offset becomes a display value, xwrite converts it for the
 * graph model, and the view recomputes the graph type. The knob's drag origin is kept in the view,
 * the handle's in the thumb. For painting, xlabelOffset looks for a place where the curve does not
 * cross the number.
 */
#include "XControlGraphThumb.h"

#include "XGUIControlGraphComponent.h"

#include <base/parameters/XControlGraphID.h>
#include <definitions/modules/XParameterDefinition.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/twins/XGUIConstant.h>

#include <climits>
#include <cmath>

namespace
{
    constexpr int xControlGraphThumbGrabRadius = 20;

    bool xControlGraphThumbWithin (juce::Point<int> p, int cx, int cy, int radius) noexcept
    {
        return p.getDistanceFrom ({ cx, cy }) < radius;
    }

    void xControlGraphThumbDisc (juce::Graphics& g, int cx, int cy, int diameter)
    {
        g.fillEllipse ((float) (cx - diameter / 2), (float) (cy - diameter / 2), (float) diameter, (float) diameter);
    }
}

XControlGraphThumb::XControlGraphThumb (int thumbKind, int type, juce::uint8 thumbBand, const juce::String& text,
                                        XGUIControlGraphComponent* view, bool isInactive)
    : kind (thumbKind), graphType (type), band (thumbBand), label (text), inactive (isInactive),
      withSlider (XhasSlider (thumbKind)), owner (view)
{
    setFill (juce::FillType (juce::Colours::transparentBlack));
    setSize (thumbWidth, thumbHeight);
}

XControlGraphThumb::~XControlGraphThumb()
{
    // Only a pressed thumb may cancel the waiting movement; otherwise deleting one thumb would
    // drop the drag of another.
    if (pressed)
        if (auto* filter = XMouseMoveEventFilter::C_Singleton)
            filter->XcancelMouseEvent();

    xleaveFilter();
}

void XControlGraphThumb::xleaveFilter()
{
    if (auto* filter = XMouseMoveEventFilter::C_Singleton)
        filter->listeners.remove (this);
}

void XControlGraphThumb::xplaceOnPosition()
{
    setBounds (posX - thumbWidth / 2, posY - thumbHeight / 2, thumbWidth, thumbHeight);
}

int XControlGraphThumb::XrawFromDisplay (double value, bool hasDefinition, int precision, int rawMinimum, int rawMaximum) noexcept
{
    if (! hasDefinition)
    {
        // Mirrored below zero, so that 2.5 gives 3 and -2.5 gives -3.
        const double rounded = value < 0.0 ? -std::floor (-value + 0.5) : std::floor (value + 0.5);
        return (int) juce::jlimit ((double) INT_MIN, (double) INT_MAX, rounded);
    }

    // The raw value is the display value times ten to the precision: at precision 1, 12.34 becomes
    // 123. Halves go up on this path, below zero too, so -2.25 becomes -22. The limits are applied
    // before the cast, since converting a double outside the range of int is undefined.
    const double raw = std::floor (value * std::pow (10.0, precision) + 0.5);
    return (int) juce::jlimit ((double) rawMinimum, (double) rawMaximum, raw);
}

//==============================================================================
void XControlGraphThumb::xsetLabel (const juce::String& text)
{
    if (text == label)
        return;

    label = text;
    repaint();
}

void XControlGraphThumb::xsetRestingSize (int side)
{
    side = juce::jlimit (1, C_size, side);

    if (side == restingSize)
        return;

    restingSize = side;

    // A selected thumb only remembers the new side; its present bounds stay as they are.
    if (! selected)
    {
        thumbWidth = thumbHeight = side;
        xplaceOnPosition();
        repaint();
    }
}

bool XControlGraphThumb::hitTest (int x, int y)
{
    const juce::Point<int> p (x, y);
    const int cx = getWidth() / 2, cy = getHeight() / 2;

    // A resting thumb answers within half its height, a selected one within 20 pixels of its
    // centre or of a handle. With the handles at 50, a point 25 pixels to the side of the centre
    // hits neither.
    if (xControlGraphThumbWithin (p, cx, cy, selected ? xControlGraphThumbGrabRadius : thumbHeight / 2))
        return true;

    return selected && withSlider
        && (xControlGraphThumbWithin (p, cx + sliderOffset, cy, xControlGraphThumbGrabRadius)
            || xControlGraphThumbWithin (p, cx - sliderOffset, cy, xControlGraphThumbGrabRadius));
}

void XControlGraphThumb::mouseDown (const juce::MouseEvent& e)
{
    if (inactive)
        return;

    const int clicks = e.getNumberOfClicks();
    fineFactor = clicks >= 2 ? 8 * (clicks - 1) : 1;

    if (owner == nullptr)
        return;

    if (e.mods.isLeftButtonDown())
    {
        auto* filter = XMouseMoveEventFilter::XgetInstance();

        // Entered once only, so that one movement is not applied twice.
        if (! filter->listeners.contains (this))
            filter->listeners.add (this);

        const auto p = e.getMouseDownPosition();
        const int cx = getWidth() / 2, cy = getHeight() / 2;
        bool grabKnob = true;
        sliderDrag = false;

        // The knob is tested first and wins where the discs overlap: with the handles at 30, a
        // press 15 pixels right of the centre lies in both and takes the knob.
        if (withSlider && ! xControlGraphThumbWithin (p, cx, cy, xControlGraphThumbGrabRadius))
        {
            if (xControlGraphThumbWithin (p, cx + sliderOffset, cy, xControlGraphThumbGrabRadius))
            {
                sliderDrag = rightHandle = true;
                grabKnob = false;
            }
            else if (xControlGraphThumbWithin (p, cx - sliderOffset, cy, xControlGraphThumbGrabRadius))
            {
                sliderDrag = true;
                rightHandle = false;
                grabKnob = false;
            }

            if (sliderDrag)
                sliderOffsetAtPress = sliderOffset;
        }

        // Offsets arrive measured from the press, so the origin is stored once and stays put while
        // the thumb moves. A handle drag leaves it alone and starts from sliderOffsetAtPress
        // instead.
        if (grabKnob && owner->xgetGraphModel() != nullptr)
        {
            owner->xselectControlThumb (graphType, band);
            owner->dragOriginX = posX;
            owner->dragOriginY = posY;
        }

        pressed = true;
        firstDragPending = true;
        // Raises the thumb above its neighbours without taking the keyboard focus.
        toFront (false);
    }

    repaint();
}

void XControlGraphThumb::mouseDrag (const juce::MouseEvent& e)
{
    if (inactive || owner == nullptr || ! e.mods.isLeftButtonDown() || ! pressed)
        return;

    XMouseMoveEventFilter::XpostThumbDrag (*this, e, firstDragPending);
}

void XControlGraphThumb::mouseUp (const juce::MouseEvent& e)
{
    // JUCE still lists the released button in the modifiers of a mouseUp, so the release of the
    // left button passes this test.
    if (owner == nullptr || ! e.mods.isLeftButtonDown())
        return;

    // A movement still waiting in the filter belongs to the drag that just ended.
    if (pressed)
        XMouseMoveEventFilter::XgetInstance()->XcancelMouseEvent();

    xleaveFilter();

    if (owner->xgetGraphModel() != nullptr)
        owner->dragOriginX = owner->dragOriginY = 0.0;

    pressed = firstDragPending = sliderDrag = false;
    fineFactor = 1;
    repaint();
}

//==============================================================================
void XControlGraphThumb::xwrite (int valueIndex, double value)
{
    // Relies on the caller having checked that owner and its graph model are not null, as
    // XmouseFilterEventHandler does.
    auto* graph = owner->xgetGraphModel();
    // Precision and limits come from the parameter that this graph type assigns to the index.
    // Without a definition the value is rounded to a whole number.
    const auto* definition = graph->XgetGraphRole (graphType, valueIndex).definition;
    const int raw = definition != nullptr
                  ? XrawFromDisplay (value, true, definition->XgetPrecision(), definition->XgetMinimum(), definition->XgetMaximum())
                  : XrawFromDisplay (value, false, 0, 0, 0);
    graph->XupdateGraphNetworkDSPValue (graphType, valueIndex, band, raw);
}

// Works out each value afresh from the whole offset since the press, never from the previous call,
// so a movement the filter skips loses nothing.
void XControlGraphThumb::XmouseFilterEventHandler (KavrelMouseEventType type, int dx, int dy, int, int)
{
    // Every pressed thumb of the process listens; a drag belongs only to the pressed one.
    if (type != MOUSE_EVENT_THUMB_DRAG || ! pressed || inactive || owner == nullptr || owner->xgetGraphModel() == nullptr)
        return;

    const double fine = (double) fineFactor;

    if (sliderDrag)
    {
        const double s = rightHandle ? 1.0 : -1.0;
        // Handle offsets from 30 to 85 pixels map to 0 to 1. A handle pressed at 50 stands for 20
        // / 55, about 0.36, and reaches 1 when dragged 35 pixels outwards. The sign s makes
        // outwards count as growth on the left handle too.
        const double v = juce::jlimit (0.0, 1.0, ((dx / fine) * s + sliderOffsetAtPress - 30.0) / 55.0);

        // Spans about 0.01 to 4 octaves before the conversion to Q; the small constant keeps the
        // bandwidth above zero.
        if (kind == 3 || kind == 5)
            xwrite (XControlGraphID::XGRAPH_PARAM_BAND, XGraphFilterResponse::xqFromOctaves (3.990000009536743 * v + 0.009999999776482582));
        else if (kind == 4)
            xwrite (XControlGraphID::XGRAPH_PARAM_ANGLE, XGraphFilterResponse::C_maxAllPassAngle * v);
    }
    else if (kind <= 5)
    {
        if (kind == 0 || kind == 2 || kind == 3)
        {
            const double H = owner->plotHeight;
            // The distance below the plot's top edge, held inside the plot. The inner jmax keeps
            // the upper limit from falling below the lower one when the height is negative.
            const double e = juce::jlimit (0.0, juce::jmax (0.0, H), dy / fine + owner->dragOriginY - XGUIControlGraphComponent::C_plotTop);
            const double range = owner->gainMaximum - owner->gainMinimum;
            // The top edge is the largest gain and values fall going down: with gains from -12 to
            // 12 and a height of 240, a distance of 60 gives 12 - 24 * 60 / 240 = 6.
            xwrite (XControlGraphID::XGRAPH_PARAM_GAIN, H > 0.0 ? owner->gainMaximum - range * e / H : owner->gainMaximum);
        }

        if (kind >= 1)
        {
            const double W = owner->plotWidth;
            const double e = juce::jlimit (0.0, juce::jmax (0.0, W), dx / fine + owner->dragOriginX - XGUIControlGraphComponent::C_plotLeft);

            // The axis is logarithmic, so equal steps in pixels multiply the frequency by equal
            // factors. A plot without width has no scale to read, and nothing is written.
            if (W > 0.0)
                xwrite (XControlGraphID::XGRAPH_PARAM_FREQUENCY,
                        std::pow (10.0, e * XGUIControlGraphComponent::C_freqRangeLog10 / W + XGUIControlGraphComponent::C_freqLowLog10));
        }
    }

    // Comes after both writes, so a diagonal drag that changes gain and frequency recomputes the
    // graph once.
    owner->xrecomputeGraphType (graphType);
}

//==============================================================================
juce::Colour XControlGraphThumb::xpressedColour() const
{
    if (fineFactor == 1)
        return XGUIConstant::C_controlButtonPressedCoverColour;

    // The factor is 8 after a double click and 16 after a triple click, so the limit of 9
    // separates the two.
    return fineFactor < 9 ? XGUIConstant::C_controlButtonPressedCoverColour2x : XGUIConstant::C_controlButtonPressedCoverColour4x;
}

void XControlGraphThumb::paint (juce::Graphics& g)
{
    const int cx = getWidth() / 2, cy = getHeight() / 2;

    if (! selected)
    {
        // A thumb among close bands is as small as their distance, its dot with it.
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x33));
        xControlGraphThumbDisc (g, cx, cy, restingSize);
        g.setColour (XGUIControlGraphComponent::C_lightGrey);
        // The dot is two fifths of the disc, 16 at the full side of 40 and 8 at 20.
        xControlGraphThumbDisc (g, cx, cy, juce::jmin (16, restingSize * 2 / 5));
    }
    else
    {
        const auto lime = XGUIControlGraphComponent::C_lime.withAlpha ((juce::uint8) 0xB2);
        g.setColour (pressed && ! sliderDrag ? xpressedColour() : lime);
        xControlGraphThumbDisc (g, cx, cy, 40);

        if (withSlider)
        {
            g.setColour (sliderDrag ? xpressedColour() : lime);
            xControlGraphThumbDisc (g, cx + sliderOffset, cy, 20);
            xControlGraphThumbDisc (g, cx - sliderOffset, cy, 20);

            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (pressed ? 0x80 : 0xB2)));
            // The gap left between a handle's radius of 10 and the knob's radius of 20: 20 pixels
            // at an offset of 50. At 30 or less the discs touch, and no line is drawn.
            const int inner = sliderOffset - 10 - 20;

            if (inner > 0)
            {
                g.fillRect (cx - sliderOffset + 10, cy, inner, 1);
                g.fillRect (cx + 20, cy, inner, 1);
            }
        }

        g.setColour (XGUIControlGraphComponent::C_darkGreen);
        auto line = [&g, cx, cy] (int x1, int y1, int x2, int y2)
        {
            g.drawLine ((float) (cx + x1), (float) (cy + y1), (float) (cx + x2), (float) (cy + y2), 1.0f);
        };

        // The arrows show the directions that act on this kind, so these tests must agree with
        // those in XmouseFilterEventHandler.
        if (kind == 0 || kind == 2 || kind == 3)
        {
            line (-4, -10, 0, -14);  line (4, -10, 0, -14);
            line (-4, 10, 0, 14);    line (4, 10, 0, 14);
        }

        if (kind >= 1 && kind <= 5)
        {
            line (-14, 0, -10, -4);  line (-14, 0, -10, 4);
            line (14, 0, 10, -4);    line (14, 0, 10, 4);
        }

        if (withSlider)
        {
            g.setColour (XGUIControlGraphComponent::C_lightGrey);
            g.setFont (juce::Font (XLookAndFeel::C_fontSizeTinny));
            const juce::String caption = kind == 4 ? "Angle" : "Bandwidth";
            g.drawText (caption, cx - 20 - sliderOffset, cy + 10, 40, 10, juce::Justification::centred, false);
            g.drawText (caption, cx - 20 + sliderOffset, cy + 10, 40, 10, juce::Justification::centred, false);
        }
    }

    // Numbers of close bands would run into each other: a small thumb is named when selected.
    if (! selected && restingSize < C_size * 3 / 4)
        return;

    g.setColour (XGUIControlGraphComponent::C_red);
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    // Stored for xfollowCurve, which compares against the place last painted.
    labelOffset = xlabelOffset();
    g.drawText (label, cx - 15 + labelOffset.x, cy - 10 + labelOffset.y, 30, 20, juce::Justification::centred, false);
}

void XControlGraphThumb::xfollowCurve()
{
    if (xlabelOffset() != labelOffset)
        repaint();
}

juce::Rectangle<int> XControlGraphThumb::xlabelInk()
{
    // Measured again only when the label changes. A label without ink is measured at each call,
    // because its empty rectangle looks the same as one not yet filled in.
    if (label != inkLabel || ink.isEmpty())
    {
        // Laid out as paint draws it, centred in 30 x 20 round the centre.
        juce::GlyphArrangement glyphs;
        glyphs.addCurtailedLineOfText (juce::Font (XLookAndFeel::C_fontSizeLarge), label, 0.0f, 0.0f, 30.0f, false);
        glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), -15.0f, -10.0f, 30.0f, 20.0f, juce::Justification::centred);
        juce::Path outline;
        glyphs.createPath (outline);
        inkLabel = label;
        // Rounded outwards to whole pixels, so no edge of a digit is left out of the crossing
        // test.
        ink = outline.getBounds().getSmallestIntegerContainer();
    }

    return ink;
}

juce::Point<int> XControlGraphThumb::xlabelOffset()
{
    // The red number on the red curve hid a band's peak and a filter's corner:
    // a resting thumb names itself where its curve leaves room across the
    // number's own columns, above a peak or a flat line, below a dip, and
    // beside a curve that runs steeply through it (a narrow shelf's corner).
    if (selected || owner == nullptr || owner->xcurveRowsBetween (posX - C_size / 2, posX + C_size / 2).isEmpty())
        return {};

    // First the side away from the middle of the rows the curve runs in
    // across the thumb: below a dip, above a peak or a flat line.
    const auto number = xlabelInk() + juce::Point<int> (posX, posY);
    const auto across = owner->xcurveRowsBetween (posX - 15, posX + 15);
    // Compares the middle of the curve's rows, whose end is exclusive, with the thumb's centre.
    // With posY 100, rows 90 to 101 give 190 < 200, so the curve lies above and the number goes
    // below. A flat line, rows 100 to 101, gives 200 and sends it above.
    const int d = C_labelOffset, away = across.getStart() + across.getEnd() - 1 < 2 * posY ? d : -d;
    // In order of preference: straight above or below, then the diagonals, and level with the
    // centre last.
    const juce::Point<int> places[] = { { 0, away }, { 0, -away }, { -d, away }, { d, away }, { -d, -away }, { d, -away }, { -d, 0 }, { d, 0 } };
    juce::Point<int> best;
    int fewest = INT_MAX;

    for (const auto& place : places)
    {
        // A row clear above and below: the curve is drawn a pixel thick.
        const auto area = (number + place).expanded (0, 1);
        int crossed = 0;

        // Tested column by column, since a steep curve's rows taken over the whole width would
        // seem to cross places it only passes beside.
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto rows = owner->xcurveRowsBetween (x, x);
            crossed += ! rows.isEmpty() && rows.getStart() < area.getBottom() && area.getY() < rows.getEnd() ? 1 : 0;
        }

        if (crossed == 0)
            return place;

        // A tie keeps the earlier, preferred place. As fewest starts at INT_MAX, the first place
        // is always taken, so best never stays at its default.
        if (crossed < fewest)
        {
            fewest = crossed;
            best = place;
        }
    }

    return best;
}
