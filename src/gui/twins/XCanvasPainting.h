#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <typeinfo>
#include <vector>

//==============================================================================
/**
    Shortcuts for what the design canvases paint most: the tiled background
    and the small texts of their blocks. Each draws exactly the pixels of the
    JUCE routine it stands for, only with less work per paint; with
    C_shortcutsEnabled off they call that routine instead, so a test can
    compare the two.

    Message thread only.
*/
struct XCanvasPainting
{
    /** On (the default): the shortcuts below do their own work. */
    static bool C_shortcutsEnabled;

    /** True when g draws one to one onto its target's pixels, the only case
        in which a shortcut may stand in for JUCE's own routine. */
    static bool XisUnscaled (const juce::Graphics& g);

    /** False when g is known to clip to a shape other than whole
        rectangles. Its edges then blend each thing drawn in part, so two
        layers drawn one over the other differ from the two drawn as one. */
    static bool XclipsToRectangles (const juce::Graphics& g);

    /** The pixels a paint through a Graphics lands on, where they can be
        written directly: JUCE's software renderer into an ARGB or RGB image,
        moved but not scaled, clipped to whole rectangles. Valid while the
        Graphics's state stays as it was. */
    struct XPixelTarget
    {
        juce::Image image;
        juce::Point<int> origin;                          ///< the Graphics's (0, 0) in the image
        const juce::RectangleList<int>* clip = nullptr;   ///< in the image; null when nothing may be drawn
        /** Set by a pass over more pixels than C_streamedPassPixels, which
            fences the rows once it is done; XgetPixelTarget leaves it. */
        bool streamed = false;
    };

    /** Fills target when the shortcuts are on and g's pixels may be written
        directly; false (leave the drawing to JUCE) otherwise. */
    static bool XgetPixelTarget (juce::Graphics& g, XPixelTarget& target);

    /** Asks for the fields JUCE keeps of children[index] (if there is one)
        to be brought into the caches: a walk over thousands of children
        that asks a few ahead of itself overlaps the waits for them. */
    static void XprefetchComponent (const juce::Array<juce::Component*>& children, int index);

    /** Asks for the bytes bytes from start to be brought into the caches. */
    static void Xprefetch (const void* start, size_t bytes) noexcept
    {
        const auto* from = static_cast<const char*> (start);

        for (size_t offset = 0; offset < bytes; offset += 64)
            __builtin_prefetch (from + offset);
    }

    /** Writes width opaque pixels from source to (x, y) of a target's image
        (in the image's coordinates), as JUCE blends them: an opaque pixel
        replaces what lies under it. */
    static void XwriteOpaqueRow (juce::Image::BitmapData& target, int x, int y, const juce::PixelARGB* source, int width);

    /** Passes over more pixels than this (16 MB of ARGB, twice a full-HD
        window) write their opaque rows past the caches (see
        XstreamOpaqueRow). */
    static int C_streamedPassPixels;

    /** True when a pass over area (of a context's clip) writes more pixels
        than C_streamedPassPixels. */
    static bool XstreamsRows (juce::Rectangle<int> area) noexcept
    {
        return (juce::int64) area.getWidth() * area.getHeight() > (juce::int64) C_streamedPassPixels;
    }

    /** As XwriteOpaqueRow, with the same pixels, but the whole cache lines
        of an ARGB row are stored past the caches. A pass writing more pixels
        than the caches hold has each line read in from memory only to be
        overwritten whole, and pushes out what the rest of the paint reads;
        a smaller one (a window, which is blitted to the screen next) is
        better left in them. XfinishStreamedRows must follow before another
        thread or process reads the pixels. */
    static void XstreamOpaqueRow (juce::Image::BitmapData& target, int x, int y, const juce::PixelARGB* source, int width);

    /** Orders the rows streamed so far before every store that follows. */
    static void XfinishStreamedRows() noexcept;

    /** XstreamOpaqueRow when streamed, XwriteOpaqueRow otherwise. */
    static void XwriteOpaqueRow (juce::Image::BitmapData& target, int x, int y, const juce::PixelARGB* source, int width, bool streamed)
    {
        if (streamed)
            XstreamOpaqueRow (target, x, y, source, width);
        else
            XwriteOpaqueRow (target, x, y, source, width);
    }

    /** An area that the caller of a fill covers with opaque pixels later in
        the same paint, and those pixels when it has them at hand: a fill
        that writes its target directly then writes them itself, in the same
        sweep along each row as what lies around them, so that every row is
        written once, from left to right (a pass streaming its rows past the
        caches then stores whole cache lines only, where one writing the
        area's rows after the backdrop's has the lines at their edges read in
        twice). */
    struct XInlay
    {
        juce::Rectangle<int> area;               ///< in the fill's Graphics's coordinates
        const juce::uint8* rows = nullptr;       ///< ARGB, all opaque: the area's top-left pixel; null: left as it was
        int stride = 0;                          ///< bytes from one row of rows to the next
        /** Set by a fill that wrote the rows (within its target's clip):
            the caller then need not. */
        bool drawn = false;
    };

    /** Fills area (in g's coordinates) with an opaque colour, as
        g.fillRect (area) does with it, except within leaveOut: disjoint
        areas (in g's coordinates) that the caller covers with opaque pixels
        later in the same paint. False, having drawn nothing, when the pixels
        cannot be written directly or the colour is not opaque: the caller
        then fills the area itself. */
    static bool XfillOpaqueColour (juce::Graphics& g, juce::Colour colour, juce::Rectangle<int> area,
                                   const std::vector<juce::Rectangle<int>>& leaveOut);

    /** As above, with disjoint inlays in place of the areas left out: each
        one whose rows it writes (see XInlay) is marked drawn. */
    static bool XfillOpaqueColour (juce::Graphics& g, juce::Colour colour, juce::Rectangle<int> area,
                                   std::vector<XInlay>& inlays);

    /** Fills path with fill within box (both in g's coordinates), as
        g.reduceClipRegion (box), g.setFillType (fill) and g.fillPath (path)
        do, with the same pixels. g's clip and fill are left either as those
        calls leave them or as they were: the caller restores g's state (or
        draws nothing more through it).

        Under a clip of many rectangles (a drag's dirty areas) JUCE copies
        the whole clip to narrow it to box; here only the rectangles that
        meet box are taken, into a context of their own, which then holds
        exactly the clip g would have held. */
    static void XfillPathWithin (juce::Graphics& g, const juce::Path& path, const juce::FillType& fill, juce::Rectangle<int> box);

    /** Blends colour over width pixels as JUCE's solid-colour filler does for
        a run of one level: each channel becomes min (255, colour + channel *
        (256 - colour's alpha) / 256), four pixels at a time; an opaque colour
        replaces what it covers. */
    static void XblendRun (juce::PixelARGB* dest, juce::PixelARGB colour, int width) noexcept;

    /** JUCE's solid-colour edge-table filler for ARGB pixels of a stride of
        four, with the same pixels, its runs blended by XblendRun. */
    struct XRunBlendFiller
    {
        const juce::Image::BitmapData& data;
        const juce::PixelARGB colour;
        juce::PixelARGB* line = nullptr;

        void setEdgeTableYPos (int y) noexcept                          { line = reinterpret_cast<juce::PixelARGB*> (data.getLinePointer (y)); }
        void handleEdgeTablePixel (int x, int level) const noexcept     { line[x].blend (colour, (juce::uint32) level); }
        void handleEdgeTablePixelFull (int x) const noexcept            { line[x].blend (colour); }
        void handleEdgeTableLineFull (int x, int width) const noexcept  { XblendRun (line + x, colour, width); }

        void handleEdgeTableLine (int x, int width, int level) const noexcept
        {
            auto p = colour;
            p.multiplyAlpha (level);
            XblendRun (line + x, p, width);
        }
    };

    /** Fills path in g's current colour, as g.fillPath (path) does, with the
        same pixels, when that colour is see-through: its runs are blended
        four pixels at a time by the sums JUCE does for each pixel. False,
        having drawn nothing, when the pixels cannot be written directly or
        the fill is no see-through colour: the caller then fills the path. */
    static bool XblendPath (juce::Graphics& g, const juce::Path& path);

private:
    /** Adds to parts (a clip in device pixels) every whole row of their
        bounds on which path, moved by origin, draws nothing. */
    static void xaddRowsThePathMisses (juce::RectangleList<int>& parts, const juce::Path& path, juce::Point<int> origin);
};

//==============================================================================
/**
    The outline of a rounded rectangle as g.drawRoundedRectangle (area,
    corner, thickness) draws it, with the stroked path kept from one paint to
    the next while the rectangle, corner, thickness and scale stay the same.
*/
class XCachedRoundedOutline
{
public:
    void XdrawRoundedRectangle (juce::Graphics& g, juce::Rectangle<float> area, float corner, float thickness);

private:
    juce::Rectangle<float> strokedArea;
    float strokedCorner = 0.0f, strokedThickness = 0.0f, strokedScale = 0.0f;
    bool valid = false;
    juce::Path stroke;
};

//==============================================================================
/**
    Fills an area with a tile, as g.setTiledImageFill (tile, 0, 0, 1.0f)
    followed by g.fillRect (area) does.

    JUCE's tiled fill blends every pixel through a modulo of the tile's size.
    This one analyses the tile once: rows of one opaque colour become solid
    fills (for a tile without a see-through pixel, the commonest of them a
    single fill under everything), rows of no colour at all are left out, and
    every other row is drawn from a strip of the row repeated across the
    area, which JUCE blits without the modulo. Where the pixels may be
    written directly, an opaque tile's rows are copied in one pass.
    Blending an opaque pixel replaces what lies under it, and blending a
    fully transparent one leaves it, so the result is the same pixel for
    pixel.

    The strips grow with the widest area filled so far.
*/
class XTiledFill
{
public:
    /** Fills area (in g's coordinates) with tile anchored at (0, 0). A null
        tile fills nothing.

        leaveOut holds disjoint areas (in g's coordinates) that the caller
        covers with opaque pixels later in the same paint: where the pixels
        are written directly they are left as they were, elsewhere filled
        like the rest, since either way nothing of them shows. */
    void XfillArea (juce::Graphics& g, const juce::Image& tile, juce::Rectangle<int> area,
                    const std::vector<juce::Rectangle<int>>& leaveOut = {});

    /** As above, with disjoint inlays in place of the areas left out: where
        the pixels are written directly, those with rows are written in the
        same sweep and marked drawn (see XCanvasPainting::XInlay), the others
        left as they were. */
    void XfillArea (juce::Graphics& g, const juce::Image& tile, juce::Rectangle<int> area,
                    std::vector<XCanvasPainting::XInlay>& inlays);

    /** True when tile has no see-through pixel, from the analysis the fill
        keeps (made here if tile is not the one analysed). */
    bool XisOpaque (const juce::Image& tile);

    /** The shortest steps across and down after which tile repeats itself
        (its width and height at most): areas that many pixels apart are
        filled with the same pixels. Kept by the analysis of tile, worked
        out here for any other. */
    juce::Point<int> XgetPeriod (const juce::Image& tile) const;

private:
    struct XRow
    {
        enum Kind { solid, empty, mixed };
        Kind kind = mixed;
        juce::Colour colour;
        juce::Image strip;       ///< the row repeated, for mixed rows
    };

    void xanalyse (const juce::Image& tile);
    static juce::Point<int> xfindPeriod (const juce::Image& tile);
    void xwidenStrips (int width);
    void xwidenOpaqueRows (int width);

    juce::Image analysed;
    std::vector<XRow> rows;
    juce::Colour background;
    bool hasBackground = false;
    int stripWidth = 0;
    bool opaqueTile = false;
    juce::Point<int> period;
    std::vector<juce::PixelARGB> opaqueRows;   ///< every distinct row of an opaque tile repeated, opaqueRowWidth apart
    std::vector<size_t> opaqueRowOf;           ///< where in opaqueRows each tile row's repeat starts
    int opaqueRowWidth = 0;
};

//==============================================================================
/**
    One line of text drawn as g.drawText (text, area, justification,
    ellipses) draws it.

    JUCE keeps the layouts of the last 128 texts drawn anywhere, keyed by
    text, font and place; a canvas of thousands of port labels flushes that
    cache every paint and lays every label out again. Each label that keeps
    its own XCachedTextLine keeps its layout until its text, font or place
    changes.
*/
class XCachedTextLine
{
public:
    void XdrawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                    juce::Justification justification, bool useEllipsesIfTooBig);

private:
    juce::String laidText;
    juce::Font laidFont;
    juce::Rectangle<float> laidArea;
    int laidJustification = 0;
    bool laidEllipses = false;
    bool valid = false;
    juce::GlyphArrangement arrangement;
};

//==============================================================================
/**
    What a canvas paints under its blocks, as far as a block's retained image
    depends on it: a key that changes whenever that backdrop would, and the
    backdrop itself painted into a given context.

    A canvas offers it only while its paint draws nothing but the backdrop.
*/
struct XCanvasBackdrop
{
    struct XKey
    {
        const void* source = nullptr;    ///< the pixels the backdrop is drawn from, if any
        juce::uint32 colour = 0;
        int mode = 0;
        /** Where a repeating backdrop's pattern stands at the area's
            top-left corner: two areas of one size and one key lie on the
            same backdrop pixels wherever they are. */
        juce::Point<int> phase;

        bool operator== (const XKey& other) const noexcept
        {
            return source == other.source && colour == other.colour && mode == other.mode && phase == other.phase;
        }
    };

    virtual ~XCanvasBackdrop() = default;

    /** False while the backdrop under area (a block's bounds, in the
        canvas's coordinates) cannot be keyed: the block then paints directly. */
    virtual bool XgetBackdropKey (XKey& key, juce::Rectangle<int> area) const = 0;

    /** Paints the backdrop within g's clip, in the canvas's own coordinates. */
    virtual void XpaintBackdrop (juce::Graphics& g) = 0;

    /** True while the canvas's paint covers every pixel of its bounds with
        opaque ones, so that it may call itself opaque (see
        XCanvasChildrenPainter). */
    virtual bool XcoversEveryPixel()     { return false; }
};

//==============================================================================
/**
    A kept image of a canvas's child that the canvas's painter (see
    XCanvasChildrenPainter) may ask to paint the child straight into the
    canvas's pixels, without the context's state saved, moved and restored
    around it.

    Message thread only.
*/
class XCanvasDirectImage : public juce::CachedComponentImage
{
public:
    /** For a child the running canvas pass reaches: its paint, done straight
        into the pixels of the canvas's target (pixels, open for writing),
        the child's (0, 0) at origin in target's image, within target's clip,
        with the pixels its paint through a context would give. False,
        having drawn nothing, when it cannot: the canvas then paints it
        through its context. */
    virtual bool XpaintInto (const XCanvasPainting::XPixelTarget& target, juce::Image::BitmapData& pixels, juce::Point<int> origin) = 0;

    /** True when the painter should pass the child by, unpainted, under a
        clip of many parts none of which meets its bounds (for a child that
        would otherwise clip itself to nothing through a copy of the whole
        clip). */
    virtual bool XskipsClipsMissingIt() const noexcept   { return false; }

    /** Asks for what XpaintInto reads first to be brought into the caches:
        the painter asks a few children ahead of the one it paints. pixels
        are the target's, open for writing, when the pass writes them
        directly (null otherwise). */
    virtual void XprefetchPaint (const juce::Image::BitmapData* pixels) const noexcept    { juce::ignoreUnused (pixels); }
};

//==============================================================================
/**
    The final pixels of a block on its canvas (the canvas's backdrop under it,
    the block, its children), rendered once and blitted while nothing they
    depend on changes.

    The block owns it through setCachedComponentImage. JUCE tells it of every
    repaint of the block or of its children, and of every move and resize;
    the backdrop is compared by key on each paint. It paints the block
    directly instead whenever the copy could differ from a direct paint: the
    shortcuts are off, the paint is scaled or transformed, the block is
    translucent or has an effect, the canvas offers no backdrop, a sibling
    beneath overlaps the block, or the rendered pixels are not all opaque
    (what lay under them would then show through differently).

    The copy is rendered at the block's place in canvas coordinates, so the
    rasteriser sees the same coordinates as in a paint of the whole canvas.
    A block that moves keeps its copy when the backdrop's pattern stands
    the same under it (see XCanvasBackdrop::XKey::phase) and the rasteriser
    rounds its coordinates alike at both places (see xmoveKeepsPixels);
    otherwise the copy is rendered again at the new place.

    While it is installed the block paints unclipped as far as JUCE knows, and
    the cache clips it to its bounds itself.

    Message thread only.
*/
class XBlockImageCache final : public XCanvasDirectImage
{
public:
    /** image when it is one of these (found without a cast's walk through
        the class hierarchies: a canvas asks it of every child each paint),
        null otherwise. */
    static XBlockImageCache* XfromImage (juce::CachedComponentImage* image) noexcept
    {
        return image != nullptr && typeid (*image) == typeid (XBlockImageCache) ? static_cast<XBlockImageCache*> (image) : nullptr;
    }

    explicit XBlockImageCache (juce::Component& owner);
    ~XBlockImageCache() override;

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>&) override;
    void releaseResources() override;

    /** True while the last paint was a blit of a kept copy. */
    bool XwasBlitted() const noexcept     { return blitted; }

    /** How many times the copy has been rendered. */
    int XgetRenderCount() const noexcept  { return renders; }

    /** For a block the running canvas pass promised to blit: the blit,
        done straight into the pixels of the canvas's target (pixels, open
        for writing), the block's (0, 0) at origin in target's image, within
        target's clip (nothing, when the backdrop's fill wrote the copy with
        its own rows: see XbeginCanvasPass). False, having drawn nothing,
        for any other block: the canvas then paints it through its context. */
    bool XpaintInto (const XCanvasPainting::XPixelTarget& target, juce::Image::BitmapData& pixels, juce::Point<int> origin) override;

    bool XskipsClipsMissingIt() const noexcept override     { return true; }

    void XprefetchPaint (const juce::Image::BitmapData*) const noexcept override
    {
        if (keptRows != nullptr)
            __builtin_prefetch (keptRows);
    }

    //==============================================================================
    /** Called by a canvas as its paint begins, with the context it paints
        into: notes for each of its blocks with a kept copy whether a visible
        sibling beneath overlaps it, which each would otherwise find by
        looking at every sibling below it. The notes hold until
        XendCanvasPass; a canvas that skips them leaves its blocks to look
        for themselves. Children do not change while a canvas paints.

        covered receives the bounds of the blocks that will blit an opaque
        copy (rendered here if it was not current) when the canvas paints its
        children: the canvas need not paint its backdrop there, since each of
        them replaces every pixel of its bounds. They are disjoint, as a
        block with another one beneath it paints directly. Each comes with
        its copy's pixels while nothing painted between the backdrop and the
        block can reach the block's bounds: a backdrop fill that writes them
        marks them drawn, and the block then blits nothing at its turn. The
        list holds its places until the pass ends. */
    static void XbeginCanvasPass (juce::Component& canvas, const juce::Graphics& g,
                                  std::vector<XCanvasPainting::XInlay>& covered);

    /** Called by the canvas once its children have painted. */
    static void XendCanvasPass();

private:
    /** The backdrop a block of parent blits over through g: parent itself,
        when it is one, g is unscaled and clipped to rectangles and neither
        parent nor an ancestor is transformed; otherwise null. */
    static XCanvasBackdrop* xbackdropBeneath (const juce::Graphics& g, juce::Component& parent);

    /** passBackdrop, when not null, is xbackdropBeneath of the parent, found
        once by the canvas pass: it is then not looked for again. */
    bool xcanBlit (const juce::Graphics& g, XCanvasBackdrop*& backdrop, XCanvasBackdrop::XKey& key,
                   XCanvasBackdrop* passBackdrop = nullptr) const;
    bool xisOverlappedBeneath() const;
    void xrender (XCanvasBackdrop& backdrop);
    bool xisCurrent (const XCanvasBackdrop::XKey& key) const;
    /** True when a copy rendered at from shows the same pixels as one
        rendered at to, a place of the same size on the same backdrop. */
    static bool xmoveKeepsPixels (juce::Rectangle<int> from, juce::Rectangle<int> to);

    /** Follows the owner's moves. A member rather than a second base: the
        canvas's paint asks every child's image whether it is one of these,
        and a cast to a class of one base is the quick kind. */
    struct XMoveListener : public juce::ComponentListener
    {
        explicit XMoveListener (XBlockImageCache& c) : cache (c) {}
        void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
        void componentBeingDeleted (juce::Component&) override;
        XBlockImageCache& cache;
    };
    /** Renders the copy again unless it is current for key. */
    void xmakeCurrent (XCanvasBackdrop& backdrop, const XCanvasBackdrop::XKey& key);
    bool xpromiseBlit (const juce::Graphics& g, XCanvasBackdrop* passBackdrop);
    void xpaintDirectly (juce::Graphics& g);
    /** Copies the kept pixels to origin (in target's image) within its clip. */
    void xblitRows (const XCanvasPainting::XPixelTarget& target, juce::Image::BitmapData& to, juce::Point<int> origin) const;

    juce::Component& owner;
    juce::Image opaquePixels;      ///< the rendered ARGB pixels, kept only when every one is opaque
    const juce::uint8* keptRows = nullptr;   ///< opaquePixels' first row, while they are kept
    int keptStride = 0;
    juce::Rectangle<int> renderedBounds;
    juce::Rectangle<int> knownBounds;   ///< the owner's bounds as its last move left them
    XCanvasBackdrop::XKey renderedKey;
    bool valid = false, opaque = false, blitted = false;
    bool listening = false;
    int renders = 0;
    XMoveListener moveListener { *this };
    juce::uint32 passStamp = 0;        ///< the canvas pass passOverlapped was noted in
    bool passOverlapped = false;
    bool backdropLeftOut = false;      ///< the canvas left its backdrop out under the block, to be blitted over
    const XCanvasPainting::XInlay* passInlay = nullptr;   ///< the block's place in the pass's list, while backdropLeftOut

    static juce::uint32 C_pass;
};
