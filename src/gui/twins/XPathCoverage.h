#pragma once

#include "XCanvasPainting.h"

#include <vector>

//==============================================================================
/**
    A path's coverage at one place in device pixels, as JUCE's software
    renderer rasterises it, kept so that each paint blends it again instead of
    flattening the path and sorting its edges anew.

    What is kept are the rows of the edge table JUCE builds for the path over
    its box (its bounds' smallest integer container, a pixel wider on every
    side). A fill under a clip derives from them the table JUCE would build
    over the clip's bounds (edges beyond its sides gathered at them) and cut
    to the clip's parts, and blends it with JUCE's own solid-colour filler:
    the same pixels as g.setColour (colour) and g.fillPath (path), as a
    drawable fills its stroke.

    The rows hold about 4 bytes per row of the box and 4 per edge crossing it
    (a 1-pixel wire of 150 rows: about 2 KB).

    Message thread only, or one thread at a time.
*/
class XPathCoverage
{
public:
    /** Fills path (in the coordinates of a context whose (0, 0) lies at
        offset in target's image) with colour (premultiplied) into target's
        pixels (open for writing), within target's clip. The rows are built
        again when path's bounds or offset differ from the kept ones; a path
        changed within the same bounds must be announced through Xforget.
        False, having drawn nothing, for a box too wide to keep (over 65,536
        pixels): the caller then fills through a context. */
    bool XfillInto (const XCanvasPainting::XPixelTarget& target, juce::Image::BitmapData& pixels,
                    const juce::Path& path, juce::Point<int> offset, juce::PixelARGB colour);

    /** Asks for the kept rows' first bytes to be brought into the caches. */
    void XprefetchRows() const noexcept
    {
        if (! items.empty())
            __builtin_prefetch (items.data());

        if (! rowEnds.empty())
            __builtin_prefetch (rowEnds.data());
    }

    /** Asks for the pixels of pixels (a target's, open for writing) that
        the kept rows blend onto to be brought into the caches, for a small
        box: a canvas pass streams its opaque rows past the caches, so
        each wire's blend would otherwise wait for its pixels to be read
        back from memory, a row at a time. */
    void XprefetchTarget (const juce::Image::BitmapData& pixels) const noexcept;

    /** Drops the kept rows: the path changed. */
    void Xforget() noexcept     { valid = false; }

    /** The bytes the kept rows take. */
    size_t XgetFootprint() const noexcept;

    /** The box the rows span, in the context's coordinates: nothing of
        path's fill lies outside it. */
    static juce::Rectangle<int> XgetBox (const juce::Path& path);

private:
    struct XItem
    {
        int x, level;
    };

    void xbuild (const juce::Path& path, juce::Point<int> offset, juce::Rectangle<int> box);

    /** The row of the table JUCE builds over clipBounds: the kept row with
        its edges clamped to clipBounds' sides. */
    void xclampRow (int row, int left, int right, std::vector<XItem>& out) const;

    juce::Rectangle<int> keptBox;           ///< in the image, the rows' extent
    juce::Rectangle<int> keptPathBounds;    ///< the path's bounds moved, as JUCE rounds them out
    juce::Rectangle<float> keptSourceBounds;
    juce::Point<int> keptOffset;
    std::vector<juce::uint32> items;        ///< per edge: x from the box's left in 1/256 pixel, shifted 8, and its level
    std::vector<juce::uint32> rowEnds;      ///< per row of the box: the end of its edges in items
    bool valid = false;
};
