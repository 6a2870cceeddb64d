#pragma once

#include <gui/twins/KavrelGUITypes.h>
#include <gui/widgets/XMouseMoveEventFilter.h>

#include <juce_gui_basics/juce_gui_basics.h>

class XGUIComponent;

//==============================================================================
/**
    A movable or pressable part of a dial view: a slider thumb, a knob, the
    text-dial indicator, the compact-dial surface, an up or down button or a
    x1, x5, x10 scale button.

    It draws itself by kind and reports presses (action 0), releases (1) and
    drags (2) to its owner's XperformThumbAction. The first drag after a press
    goes to the owner at once; every later one passes the process-wide mouse
    move filter, so at most one drag per 40 ms reaches the owner, carrying the
    latest offset. A press with a click count n of 2 or more divides the
    following drag by 8 x (n - 1) (the text dial by 8 more); a press with
    Ctrl or Command held goes to the owner's XperformControlThumbAction
    instead, so it acts on the view itself.

    Kinds: 7 vertical slider, 8 horizontal slider, 9 round knob, 10 text-dial
    indicator, 11 compact dial, 12 up, 13 down, 14-16 the x1, x5, x10 scale
    buttons, 18 vertical custom slider, 19 horizontal custom slider, 20 custom
    round knob. Any other kind is invalid: logged, drawn as nothing.

    The owner (not owned) sets the size with XsetSize and the position with
    setBounds. Message thread only.
*/
class XControlSliderThumb : public XMouseFilterEventListener,
                            public juce::DrawableRectangle
{
public:
    enum Kind : int
    {
        C_verticalSlider = 7,
        C_horizontalSlider = 8,
        C_knob = 9,
        C_textDial = 10,
        C_compactDial = 11,
        C_upButton = 12,
        C_downButton = 13,
        C_scaleX1 = 14,
        C_scaleX5 = 15,
        C_scaleX10 = 16,
        C_verticalCustomSlider = 18,
        C_horizontalCustomSlider = 19,
        C_customKnob = 20
    };

    XControlSliderThumb (int kind, XGUIComponent* owner, bool nonControllable);

    /** Leaves the mouse move filter (dropping a drag it still holds). */
    ~XControlSliderThumb() override;

    //==============================================================================
    /** Stores the size; the up and down kinds rebuild their arrow. */
    void XsetSize (int width, int height);

    /** Stores the flag and shows the stop cursor while set, the kind's cursor otherwise. */
    void XsetNonControllable (bool nonControllable);

    /** The filtered drag (type 3) of a pressed, controllable thumb, divided by
        the sensitivity divisor, to the owner. Message thread. */
    void XmouseFilterEventHandler (KavrelMouseEventType type, int a, int b, int c, int d) override;

    /** Knob colour for kinds 7, 8, 9, 18, 19, 20 and rail colour for 20, 18, 19. */
    void XsetColours (juce::Colour knob, juce::Colour rail);

    /** Scale buttons: this multiplier is the active one. */
    void XsetSelected (bool isSelected);

    /** The value position 0 .. 1 the knobs, the text dial and the compact dial draw. */
    void XsetFraction (float newFraction);

    //==============================================================================
    void paint (juce::Graphics& g) override;

    /** The owner places the thumb; a drawable would fit its bounds to its empty path here. */
    void parentHierarchyChanged() override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;

    //==============================================================================
    static bool XisValidKind (int kind) noexcept;

    const int kind;
    XGUIComponent* const owner;
    bool nonControllable = false;
    int thumbWidth = 0, thumbHeight = 0;
    float fraction = 0.0f;
    bool pressed = false;
    bool firstDragPending = false;
    bool selected = false;
    int divisor = 1;
    juce::Colour knobColour { 0xFF555555 };
    juce::Colour railColour { 0xFFFFFFFF };
    juce::Path arrow;

private:
    void xapplyKindCursor();
    void xleaveFilter();
    void xpaintSlider (juce::Graphics& g, bool vertical);
    void xpaintKnob (juce::Graphics& g, bool custom);
    void xpaintPressedCover (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE (XControlSliderThumb)
};
