#include "XValueBoxDrag.h"

juce::int64 XValueBoxDrag::XdraggedValue (juce::int64 start, int pixelsUp, const Range& range, bool fine) noexcept
{
    if (range.maximum <= range.minimum)
        return range.minimum;

    const juce::int64 step = juce::jmax (1, range.step);
    const juce::int64 steps = (range.maximum - range.minimum) / step;
    const juce::int64 perPixel = fine ? 1 : juce::jmax ((juce::int64) 1, (steps + C_rangePixels - 1) / C_rangePixels);
    return juce::jlimit (range.minimum, range.maximum, start + (juce::int64) pixelsUp * perPixel * step);
}

void XValueBoxDrag::mouseDown (const juce::MouseEvent& e)
{
    armed = dragging = false;

    if (! e.mods.isLeftButtonDown() || e.mods.isCtrlDown() || e.mods.isCommandDown() || ! allowed || ! allowed())
        return;

    if (! current || ! range || ! send)
        return;

    armed = true;
    startValue = lastSent = current();
    startRange = range();
}

void XValueBoxDrag::mouseDrag (const juce::MouseEvent& e)
{
    if (! armed)
        return;

    const int up = -e.getDistanceFromDragStartY();

    if (! dragging)
    {
        if (std::abs (up) < C_startDistance)
            return;

        dragging = true;
    }

    // The few pixels that told a drag from a click do not count.
    const int counted = up > 0 ? up - C_startDistance + 1 : up + C_startDistance - 1;
    const auto v = XdraggedValue (startValue, counted, startRange, e.mods.isShiftDown());

    if (v != lastSent)
    {
        lastSent = v;
        send (v);
    }
}

void XValueBoxDrag::mouseUp (const juce::MouseEvent&)
{
    const bool dragged = dragging;
    armed = dragging = false;

    if (dragged && finished)
        finished();
}
