#pragma once

#include <base/core/XBaseObject.h>

#include <juce_graphics/juce_graphics.h>

class XBaseContainer;
class XConnectivityComponent;

//==============================================================================
/**
    Where a block's IO points stand and the least size they leave it: the
    geometry a schematic's editor shows and its drawing is made from, so the
    one is computed here for both, whether or not a window ever showed the
    block.

    Side codes: 0 no points, 1 top, 2 bottom, 3 left, 4 right, 5 grid (inputs
    as rows across the block, outputs as columns down it). The pitch between
    points is 10 with point style 0 and 13 with any other style. Positions are
    in the block's own coordinates, y downwards.

    @code
    const XBlockLayout layout;                       // inputs left, outputs right
    const auto least = layout.XgetMinimumSize (8, 8, XBlockLayout::C_moduleLeastSize);   // 100 x 130
    @endcode

    A plain value; any thread.
*/
struct XBlockLayout
{
    int inputSide = 3;
    int outputSide = 4;
    int marginX = 3;        ///< from the block's side to the first point
    int marginY = 35;       ///< from the block's top to the first point (below the name bar)
    int pointStyle = 0;

    /** Shown per side at most; a block with more shows none on that side. */
    static constexpr int C_maxPoints = 256;

    /** The least size of a DSP or control-logic module's view, and of a
        control-logic IO module's, whatever its points need. */
    static constexpr juce::Point<int> C_moduleLeastSize { 100, 50 };
    static constexpr juce::Point<int> C_controlIOModuleLeastSize { 120, 100 };

    //==============================================================================
    int XgetPitch() const noexcept                   { return pointStyle == 0 ? 10 : 13; }

    /** A point's size by the style: 15 x 10, 12 x 20 (style 1), 20 x 12 (style 2). */
    juce::Point<int> XgetPointSize() const noexcept;

    /** The least size of a block showing inputs and outputs points, not
        below least: a side's points need pitch x (n + 1) + margin + 9, down
        to the 10-grid, along it. */
    juce::Point<int> XgetMinimumSize (int inputs, int outputs, juce::Point<int> least) const;

    /** The box of the place-th point shown on one side of a block of size
        (never taken below minimum), the first point being pointSize large. */
    juce::Rectangle<int> XgetPointBox (bool inputs, int place, juce::Point<int> size, juce::Point<int> minimum,
                                       juce::Point<int> pointSize) const;

    /** Where a wire ends at an input point of box (and starts at an in-out
        point), and where it starts at an output point, in the same coordinates. */
    static juce::Point<int> XgetInputAnchor (juce::Rectangle<int> box) noexcept     { return { box.getX(), box.getY() + 10 }; }
    static juce::Point<int> XgetOutputAnchor (juce::Rectangle<int> box) noexcept    { return { box.getRight() + 8, box.getY() + 10 }; }

    /** A side's count as it is shown: 0 without the side or above C_maxPoints. */
    static int XgetShownCount (int count, int side) noexcept;

    //==============================================================================
    /** The least size of the view of a block whose view kind is guiObjectID
        (the schematic's module views); (0, 0) for any other kind. */
    static juce::Point<int> XgetLeastSizeOfView (KavrelObjectID guiObjectID) noexcept;

    /** The views that the schematic's module kinds are shown with. */
    static constexpr KavrelObjectID C_firstModuleView = 500000;
    static constexpr KavrelObjectID C_controlIOModuleView = 500005;
    static constexpr KavrelObjectID C_lastModuleView = 500008;
};

//==============================================================================
/**
    A block as the wire router sees it: its box, its points and the channels
    beside them that wires already take. The schematic's model and its
    editor's views each answer for themselves, through the same geometry.
*/
class XRoutingBlock
{
public:
    virtual ~XRoutingBlock() = default;

    /** The block's box on the sheet. */
    virtual juce::Rectangle<int> XgetBlockBounds() const = 0;

    /** The number of points a side shows (inputs: the input and in-out points). */
    virtual int XgetPointCount (bool inputs) const = 0;

    /** Whether point index of a side is shown. */
    virtual bool XhasPoint (bool inputs, int index) const = 0;

    /** Where a wire meets point index of a side, on the sheet; false when it
        is not shown. Inputs give the input anchor, outputs the output anchor. */
    virtual bool XgetAnchor (bool inputs, int index, juce::Point<int>& anchor) const = 0;

    /** Whether a wire at point index of a side already runs in channel c:
        vertical (an x) or horizontal (a y), next to the point. */
    virtual bool XisChannelUsed (bool inputs, int index, bool vertical, int c) const = 0;

    //==============================================================================
    /** Whether a side shows any point. By default each point is asked. */
    virtual bool XshowsAnyPoint (bool inputs) const;

    /** Whether a wire at any point a side shows already runs in channel c:
        the router's one question per channel it tries. By default each shown
        point is asked (XhasPoint, XisChannelUsed); a block that keeps its
        sides' channels indexed answers at once. */
    virtual bool XisSideChannelUsed (bool inputs, bool vertical, int c) const;
};
