#pragma once

#include <gui/widgets/XMouseMoveEventFilter.h>

#include <juce_gui_basics/juce_gui_basics.h>

class XGUIControlGraphComponent;

//==============================================================================
/**
    The draggable marker of one band of one graph type on a graph view
    (XGUIControlGraphComponent): a vertical drag changes the band's gain, a
    horizontal drag its frequency, and on a selected thumb of the parametric,
    shelving and all-pass kinds two slider handles change the bandwidth or the
    phase angle.

    Kinds: 0 gain (graphic EQ), 1 frequency (high and low pass), 2 gain and
    frequency, 3 gain, frequency and bandwidth (parametric EQ, shelves),
    4 frequency and angle (first-order all-pass), 5 frequency and bandwidth
    (second-order all-pass).

    Each change becomes the parameter's raw value, handed to the graph
    control model (XupdateGraphNetworkDSPValue); then the view recomputes the
    thumb's graph type and moves every thumb to the model's values, so the
    thumb follows the model, not the mouse. The first drag after a press is
    applied at once; later ones pass the process-wide mouse move filter (at
    most one per 40 ms, the latest offset). A double click divides the drag by
    8, a triple click by 16.

    The view creates, places, selects and deletes its thumbs; the geometry
    fields are the view's to set. Message thread only.
*/
class XControlGraphThumb : public XMouseFilterEventListener,
                           public juce::DrawableRectangle
{
public:
    /** A thumb of kind for band of graphType on owner (not owned), 40 by 40,
        with slider offset 50 and fine factor 1. An inactive thumb ignores
        presses for its whole life. */
    XControlGraphThumb (int kind, int graphType, juce::uint8 band, const juce::String& label,
                        XGUIControlGraphComponent* owner, bool inactive);

    /** Leaves the mouse move filter, dropping a drag it still holds. */
    ~XControlGraphThumb() override;

    //==============================================================================
    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    /** Keeps the bounds the view gave: a drawable would shrink itself to its
        (empty) shape whenever it joins a window. */
    void parentHierarchyChanged() override {}

    /** Applies the drag offset (dx, dy) in pixels from the press; the first
        drag directly, later ones from the filter. Message thread. */
    void XmouseFilterEventHandler (KavrelMouseEventType type, int dx, int dy, int, int) override;

    //==============================================================================
    /** Centres the thumb's bounds on its position with its width and height. */
    void xplaceOnPosition();

    /** Repaints the thumb when its curve, changed, moves its number to the
        other side. */
    void xfollowCurve();
    /** Renames the thumb and repaints it when the name changed. */
    void xsetLabel (const juce::String& text);

    /** The side of an unselected thumb: 40, or less where the view's bands
        stand closer (the 31 bands of a graphic equaliser); the view sets it
        and the thumb's size with it. */
    void xsetRestingSize (int side);

    /** Whether kind has the slider handles (3, 4, 5). */
    static bool XhasSlider (int kind) noexcept      { return kind >= 3 && kind <= 5; }

    /** The raw value of a display value for a parameter of the given
        precision and raw range; without a definition, rounded half away from zero. */
    static int XrawFromDisplay (double value, bool hasDefinition, int precision, int rawMinimum, int rawMaximum) noexcept;

    //==============================================================================
    const int kind;
    const int graphType;
    const juce::uint8 band;
    juce::String label;                 ///< the view may rename a crossing's thumb
    const bool inactive;

    int posX = 0, posY = 0;             ///< the centre, in the view's coordinates
    int thumbWidth = 40, thumbHeight = 40;
    int restingSize = 40;               ///< width and height while unselected
    bool pressed = false, firstDragPending = false, selected = false, markedForUpdate = true;
    bool sliderDrag = false, rightHandle = false;
    /** Whether the thumb shows and takes its slider's handles: a kind with a
        slider whose value the module has (a first-order all-pass set by its
        frequency alone has no angle to set). The view keeps it. */
    bool withSlider;
    double sliderValue = 0.0;
    int sliderOffset = 50;              ///< pixels from the centre to each handle
    int sliderOffsetAtPress = 50;
    int fineFactor = 1;
    juce::Point<int> labelOffset;       ///< where the number was last drawn, from its place on the centre

    static constexpr int C_size = 40;
    static constexpr int C_selectedSliderWidth = 200;
    static constexpr int C_selectedWidth = 42;
    /** How far a resting thumb's number stands from its centre, each way. */
    static constexpr int C_labelOffset = 10;

private:
    void xleaveFilter();
    void xwrite (int valueIndex, double value);
    juce::Colour xpressedColour() const;
    /** Where the number stands from its place on the centre: the first of
        the places round the centre whose number no curve comes within a
        pixel of, over the number's own columns, or else the least crossed. */
    juce::Point<int> xlabelOffset();
    /** The ink of the number drawn on the centre, from the centre. */
    juce::Rectangle<int> xlabelInk();

    XGUIControlGraphComponent* owner;
    juce::String inkLabel;              ///< the number xlabelInk measured
    juce::Rectangle<int> ink;

    JUCE_DECLARE_NON_COPYABLE (XControlGraphThumb)
};
