#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

//==============================================================================
/**
    Lets a value box be changed by dragging its number up and down, as on a
    mixing console: a press that moves more than a few pixels vertically
    turns into a drag, and every pixel up adds so many steps (down takes
    them away), so that the whole range spans at most C_rangePixels pixels;
    with Shift held every pixel is one step. A frequency's range is crossed
    logarithmically: every pixel multiplies it by the same factor, so each
    octave takes C_octavePixels (with Shift ten times that). A press that
    does not move stays a click, so a double click still opens the box's editor.

    The listener is added to the box (juce::Component::addMouseListener)
    and reaches its owner through the functions below; a press with Ctrl or
    Command, or any but the left button, is left to the box. Message thread.
*/
class XValueBoxDrag : public juce::MouseListener
{
public:
    /** The range and step of the value, in display-raw units. */
    struct Range { juce::int64 minimum = 0, maximum = 0; int step = 1; bool logarithmic = false; };

    /** Whether a value of unit over minimum to maximum (display-raw) is dragged
        logarithmically: a frequency whose range lies above 0. */
    static bool XisLogarithmic (const juce::String& unit, juce::int64 minimum, juce::int64 maximum) noexcept;

    /** Whether the value may be dragged now (operate mode, controllable). */
    std::function<bool()> allowed;
    /** The value when a drag starts. */
    std::function<juce::int64()> current;
    /** The value's range and step when a drag starts. */
    std::function<Range()> range;
    /** A new value to take, within the range. */
    std::function<void (juce::int64)> send;
    /** The drag ended (after at least one value was sent). */
    std::function<void()> finished;

    /** The distance a press must move before it drags, in pixels. */
    static constexpr int C_startDistance = 3;

    /** The most pixels the whole range takes. */
    static constexpr int C_rangePixels = 200;

    /** The pixels a frequency's octave takes: 20 Hz to 20 kHz in 300. */
    static constexpr int C_octavePixels = 30;

    /** The value a drag of pixelsUp (negative: down) from start gives; the
        whole range takes rangePixels pixels, a logarithmic range's octave
        C_octavePixels scaled as rangePixels is to C_rangePixels (a fine drag:
        one step a pixel, or for a logarithmic range ten times the distance). */
    static juce::int64 XdraggedValue (juce::int64 start, double pixelsUp, const Range& range, bool fine,
                                      double rangePixels = C_rangePixels) noexcept;

    /** Whether a drag is under way. */
    bool XisDragging() const noexcept      { return dragging; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    bool armed = false, dragging = false;
    juce::int64 startValue = 0, lastSent = 0;
    Range startRange;
};
