#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

//==============================================================================
/**
    Paints a design canvas and its children in place of JUCE's own walk, with
    the same pixels.

    JUCE paints a component with children by first looking at every child
    (and at the children of each that is not opaque) for opaque areas to take
    out of the parent's clip, then by saving and restoring the context's state
    around every child it paints. A canvas of a thousand blocks and three
    thousand wires spent a sixth of each repaint there, most of it waiting for
    the children's fields to come from memory. This painter walks the children
    once, reading ahead of itself, and copies each block whose kept image the
    canvas's pass promised (see XBlockImageCache::XbeginCanvasPass) straight
    into the target, without a state of its own. Each child's fields, kept
    image and what that paints from are asked for a few children ahead of
    its paint; a pass over more pixels than the caches hold writes the
    copies past them (see XCanvasPainting::XstreamOpaqueRow).

    It is installed as the canvas's CachedComponentImage, which JUCE calls
    whenever a parent paints the canvas; a paint of the canvas alone
    (paintEntireComponent) takes JUCE's walk, as does any paint the painter
    cannot stand in for (the shortcuts off, a transparent canvas, an effect).
    It keeps no pixels: every repaint JUCE asks for goes on to the window.

    The canvas's own paint runs over its whole clip: JUCE would leave out what
    its opaque children cover, which they paint over in any case.

    It also keeps the canvas's opaque flag as its XCanvasBackdrop says, since
    JUCE walks every child of a canvas that is not opaque (and their
    children) once for each ancestor it paints.

    The canvas owns it through setCachedComponentImage. Message thread only.
*/
class XCanvasChildrenPainter : public juce::CachedComponentImage
{
public:
    explicit XCanvasChildrenPainter (juce::Component& canvas);

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override                             { return true; }
    bool invalidate (const juce::Rectangle<int>&) override    { return true; }
    void releaseResources() override                          {}

private:
    /** As JUCE paints a child through its parent's context. */
    static void xpaintChild (juce::Component& child, juce::Graphics& g);

    juce::Component& canvas;
    std::vector<int> opaqueChildren;   ///< scratch: indices of the visible, opaque, untransformed children
};
