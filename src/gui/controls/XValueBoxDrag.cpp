/*
 * Turns vertical mouse movement into values handed to the owner. mouseDown records the value and
 * range, mouseDrag works out every new value from that record, and mouseUp clears the state and
 * reports the end of a drag. Because no value builds on the one before, rounding does not add up.
 */
#include "XValueBoxDrag.h"

#include <cmath>

bool XValueBoxDrag::XisLogarithmic (const juce::String& unit, juce::int64 minimum, juce::int64 maximum) noexcept
{
    return unit.trim().equalsIgnoreCase ("Hz") && minimum > 0 && maximum > minimum;
}

juce::int64 XValueBoxDrag::XdraggedValue (juce::int64 start, double pixelsUp, const Range& range, bool fine, double rangePixels) noexcept
{
    if (range.maximum <= range.minimum)
        return range.minimum;

    // At least 1, as the step is a divisor below.
    const juce::int64 step = juce::jmax (1, range.step);
    start = juce::jlimit (range.minimum, range.maximum, start);

    if (range.logarithmic && range.minimum > 0 && rangePixels > 0.0)
    {
        // Every pixel the same ratio, an octave in C_octavePixels (scaled as
        // rangePixels is): a wrist's 50 px stays under two octaves.
        const double octavePixels = C_octavePixels * rangePixels / C_rangePixels * (fine ? 10.0 : 1.0);
        // With the default rangePixels, 30 pixels up from 1000 gives 2000; a fine drag gives about
        // 1072.
        const double moved = (double) start * std::exp2 (pixelsUp / octavePixels);
        // Snaps to steps counted from the minimum, not from zero: minimum 20, step 10 and moved
        // 1004 give 20 + 98 * 10 = 1000.
        const auto snapped = range.minimum + (juce::int64) std::llround ((moved - (double) range.minimum) / (double) step) * step;
        return juce::jlimit (range.minimum, range.maximum, snapped);
    }

    const juce::int64 steps = (range.maximum - range.minimum) / step;
    const auto whole = (juce::int64) juce::jmax (1.0, rangePixels);
    // Rounded up so the range fits in the pixels: 1001 steps over 200 pixels make 6 a pixel, which
    // crosses it in 167.
    const juce::int64 perPixel = fine ? 1 : juce::jmax ((juce::int64) 1, (steps + whole - 1) / whole);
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
    // lastSent begins at the start value, so nothing is sent until the value differs from it.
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
    const auto v = XdraggedValue (startValue, (double) counted, startRange, e.mods.isShiftDown());

    if (v != lastSent)
    {
        lastSent = v;
        send (v);
    }
}

void XValueBoxDrag::mouseUp (const juce::MouseEvent&)
{
    const bool dragged = dragging;
    // Reset before the callback, so XisDragging is already false inside finished.
    armed = dragging = false;

    if (dragged && finished)
        finished();
}
