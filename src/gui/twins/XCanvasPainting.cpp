#include "XCanvasPainting.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <utility>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

bool XCanvasPainting::C_shortcutsEnabled = true;
int XCanvasPainting::C_streamedPassPixels = 4 * 1024 * 1024;

bool XCanvasPainting::XisUnscaled (const juce::Graphics& g)
{
    return g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f;
}

namespace
{
    using XCanvasPaintingSavedState = juce::RenderingHelpers::SoftwareRendererSavedState;
    using XCanvasPaintingRectangles = juce::RenderingHelpers::ClipRegions<XCanvasPaintingSavedState>::RectangleListRegion;

    /** The software renderer's current state (its target image, clip and
        transform), which JUCE keeps to the renderer and its subclasses. */
    struct XCanvasPaintingRendererAccess : juce::LowLevelGraphicsSoftwareRenderer
    {
        static XCanvasPaintingSavedState* XgetState (juce::LowLevelGraphicsContext& context)
        {
            auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&context);

            if (renderer == nullptr)
                return nullptr;

            // A member pointer named through this class may be applied to any
            // renderer, not only to one of this type.
            const auto stackMember = &XCanvasPaintingRendererAccess::stack;
            return (renderer->*stackMember).operator->();
        }
    };
}

bool XCanvasPainting::XclipsToRectangles (const juce::Graphics& g)
{
    auto* state = XCanvasPaintingRendererAccess::XgetState (g.getInternalContext());
    return state == nullptr || state->clip == nullptr || dynamic_cast<const XCanvasPaintingRectangles*> (state->clip.get()) != nullptr;
}

bool XCanvasPainting::XgetPixelTarget (juce::Graphics& g, XPixelTarget& target)
{
    if (! C_shortcutsEnabled)
        return false;

    auto* state = XCanvasPaintingRendererAccess::XgetState (g.getInternalContext());

    if (state == nullptr || ! state->transform.isOnlyTranslated)
        return false;

    const auto format = state->image.getFormat();

    if (format != juce::Image::ARGB && format != juce::Image::RGB)
        return false;

    const XCanvasPaintingRectangles* region = nullptr;

    // A clip of any other shape blends its edges; only JUCE follows it.
    if (state->clip != nullptr && (region = dynamic_cast<const XCanvasPaintingRectangles*> (state->clip.get())) == nullptr)
        return false;

    target.image = state->image;
    target.origin = state->transform.offset;
    target.clip = region != nullptr ? &region->clip : nullptr;
    return true;
}

void XCanvasPainting::XprefetchComponent (const juce::Array<juce::Component*>& children, int index)
{
    if (index >= children.size())
        return;

    Xprefetch (children.getUnchecked (index), sizeof (juce::Component));
}

void XCanvasPainting::XwriteOpaqueRow (juce::Image::BitmapData& target, int x, int y, const juce::PixelARGB* source, int width)
{
    if (target.pixelFormat == juce::Image::ARGB)
    {
        std::memcpy (target.getPixelPointer (x, y), source, (size_t) width * sizeof (juce::PixelARGB));
        return;
    }

    jassert (target.pixelFormat == juce::Image::RGB);
    auto* dest = reinterpret_cast<juce::PixelRGB*> (target.getPixelPointer (x, y));

    for (int i = 0; i < width; ++i)
        dest[i].set (source[i]);
}

#if defined(__SSE2__)
namespace
{
    /** A copy of less than a cache line of whole pixels, without a call: a
        pass makes two per row it streams, around hundreds of thousands of
        short runs. */
    inline void xcanvasPaintingCopyPart (juce::uint8* dest, const juce::uint8* from, size_t bytes) noexcept
    {
        size_t i = 0;

        for (; i + 16 <= bytes; i += 16)
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (dest + i), _mm_loadu_si128 (reinterpret_cast<const __m128i*> (from + i)));

        for (; i < bytes; i += 4)
        {
            juce::uint32 pixel;
            std::memcpy (&pixel, from + i, 4);
            std::memcpy (dest + i, &pixel, 4);
        }
    }
}
#endif

void XCanvasPainting::XfinishStreamedRows() noexcept
{
   #if defined(__SSE2__)
    _mm_sfence();
   #endif
}

namespace
{
    /** An area a fill leaves out, in the target's pixels, and the inlay
        whose rows it writes there (null: the area is left as it was). */
    struct XCanvasPaintingHole
    {
        juce::Rectangle<int> area;
        const XCanvasPainting::XInlay* inlay = nullptr;
    };

    /** Moves inlays' areas (in a Graphics's coordinates) by origin into
        holes, sorted by their tops, as the sweep below takes them. An inlay
        whose rows are given and whose area, as far as clipBounds shows it,
        lies within device (the pixels the fill writes) is written by the
        fill and marked drawn; any other is left out. */
    void xcanvasPaintingHoles (std::vector<XCanvasPainting::XInlay>& inlays, juce::Point<int> origin, juce::Rectangle<int> device,
                               juce::Rectangle<int> clipBounds, std::vector<XCanvasPaintingHole>& holes)
    {
        holes.clear();

        for (auto& inlay : inlays)
        {
            if (inlay.area.isEmpty())
                continue;

            const auto area = inlay.area + origin;
            const auto shown = area.getIntersection (clipBounds);
            const bool written = inlay.rows != nullptr && (shown.isEmpty() || device.contains (shown));
            inlay.drawn = written;
            holes.push_back ({ area, written ? &inlay : nullptr });
        }

        std::sort (holes.begin(), holes.end(), [] (const auto& a, const auto& b) { return a.area.getY() < b.area.getY(); });
    }

    /** Plain areas left out, as inlays without rows. */
    std::vector<XCanvasPainting::XInlay>& xcanvasPaintingLeftOut (const std::vector<juce::Rectangle<int>>& areas)
    {
        thread_local std::vector<XCanvasPainting::XInlay> inlays;
        inlays.clear();

        for (const auto& area : areas)
            inlays.push_back ({ area });

        return inlays;
    }

    /** Calls fill (y, left, right) for every run of pixels of part's rows
        outside holes (disjoint, sorted by their tops), and inlay (y, left,
        right, hole) for every run inside one that is written, row by row
        from the top and each row from the left, so that the target is
        written in the order it lies in memory. open is scratch. */
    template <typename Fill, typename Inlay>
    void xcanvasPaintingRuns (juce::Rectangle<int> part, const std::vector<XCanvasPaintingHole>& holes,
                              std::vector<XCanvasPaintingHole>& open, Fill&& fill, Inlay&& inlay)
    {
        open.clear();
        size_t next = 0;
        const auto byLeft = [] (const auto& a, const auto& b) { return a.area.getX() < b.area.getX(); };

        for (int y = part.getY(); y < part.getBottom();)
        {
            for (; next < holes.size() && holes[next].area.getY() <= y; ++next)
            {
                const auto& hole = holes[next];

                if (hole.area.getBottom() > y && hole.area.getRight() > part.getX() && hole.area.getX() < part.getRight())
                    open.insert (std::upper_bound (open.begin(), open.end(), hole, byLeft), hole);
            }

            open.erase (std::remove_if (open.begin(), open.end(), [y] (const auto& hole) { return hole.area.getBottom() <= y; }),
                        open.end());

            // Within the band up to the next hole's top or bottom, every row
            // has the same runs. Holes on one row are disjoint along it.
            int end = part.getBottom();

            if (next < holes.size())
                end = juce::jmin (end, holes[next].area.getY());

            for (const auto& hole : open)
                end = juce::jmin (end, hole.area.getBottom());

            for (; y < end; ++y)
            {
                int x = part.getX();

                for (const auto& hole : open)
                {
                    if (hole.area.getX() > x)
                        fill (y, x, juce::jmin (hole.area.getX(), part.getRight()));

                    if (hole.inlay != nullptr)
                        inlay (y, juce::jmax (x, hole.area.getX()), juce::jmin (hole.area.getRight(), part.getRight()), hole);

                    x = juce::jmax (x, hole.area.getRight());
                }

                if (x < part.getRight())
                    fill (y, x, part.getRight());
            }
        }
    }

    /** Writes one row of a target from left to right in runs that follow
        each other, from sources of their own, as XwriteOpaqueRow or
        XstreamOpaqueRow would write each run. Streamed, it stores whole
        cache lines past the caches even where two runs meet within one:
        the parts of such a line are gathered first. */
    class XCanvasPaintingRowWriter
    {
    public:
        XCanvasPaintingRowWriter (juce::Image::BitmapData& targetToWrite, bool streamedRows)
            : target (targetToWrite)
        {
           #if defined(__SSE2__)
            streamed = streamedRows && target.pixelFormat == juce::Image::ARGB;
           #else
            juce::ignoreUnused (streamedRows);
           #endif
        }

        ~XCanvasPaintingRowWriter()     { finishRow(); }

        /** The next run: width pixels from source at (x, y), the pixel after
            the last run's when they lie on one row. */
        void write (int x, int y, const juce::PixelARGB* source, int width)
        {
            if (width <= 0)
                return;

            if (! streamed)
                return XCanvasPainting::XwriteOpaqueRow (target, x, y, source, width);

           #if defined(__SSE2__)
            auto* at = target.getPixelPointer (x, y);

            if (at != dest + gathered)
            {
                finishRow();
                dest = at;
                // Up to the first line's edge the row shares its line with
                // pixels this pass does not write: stored as usual.
                head = (line - ((size_t) reinterpret_cast<std::uintptr_t> (at) & (line - 1))) & (line - 1);
            }

            xput (reinterpret_cast<const juce::uint8*> (source), (size_t) width * sizeof (juce::PixelARGB));
           #endif
        }

        /** Stores what is gathered of a line shared with pixels beyond the row's last run. */
        void finishRow() noexcept
        {
           #if defined(__SSE2__)
            if (gathered > 0)
                xcanvasPaintingCopyPart (dest, line_, gathered);
           #endif

            dest = nullptr;
            gathered = 0;
            head = 0;
        }

    private:
       #if defined(__SSE2__)
        void xput (const juce::uint8* from, size_t bytes) noexcept
        {
            if (head > 0)
            {
                const size_t part = std::min (head, bytes);
                xcanvasPaintingCopyPart (dest, from, part);
                dest += part;
                from += part;
                bytes -= part;
                head -= part;
            }

            if (gathered > 0 && bytes > 0)
            {
                const size_t part = std::min (line - gathered, bytes);
                xcanvasPaintingCopyPart (line_ + gathered, from, part);
                gathered += part;
                from += part;
                bytes -= part;

                if (gathered < line)
                    return;

                for (size_t i = 0; i < line; i += 16)
                    _mm_stream_si128 (reinterpret_cast<__m128i*> (dest + i), _mm_load_si128 (reinterpret_cast<const __m128i*> (line_ + i)));

                dest += line;
                gathered = 0;
            }

            const size_t whole = bytes & ~(line - 1);

            for (size_t i = 0; i < whole; i += line)
            {
                const auto a = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (from + i));
                const auto b = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (from + i + 16));
                const auto c = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (from + i + 32));
                const auto d = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (from + i + 48));
                _mm_stream_si128 (reinterpret_cast<__m128i*> (dest + i), a);
                _mm_stream_si128 (reinterpret_cast<__m128i*> (dest + i + 16), b);
                _mm_stream_si128 (reinterpret_cast<__m128i*> (dest + i + 32), c);
                _mm_stream_si128 (reinterpret_cast<__m128i*> (dest + i + 48), d);
            }

            dest += whole;

            if (bytes > whole)
            {
                xcanvasPaintingCopyPart (line_, from + whole, bytes - whole);
                gathered = bytes - whole;
            }
        }
       #endif

        static constexpr size_t line = 64;
        juce::Image::BitmapData& target;
        bool streamed = false;
        juce::uint8* dest = nullptr;      ///< where the next whole line goes (or the head's next byte)
        size_t head = 0;                  ///< bytes left before the row's first line edge
        size_t gathered = 0;              ///< bytes of the line at dest gathered in line_
        alignas (16) juce::uint8 line_[line] {};
    };

    /** Writes the run of an inlay's rows within hole on row y, from left to
        right, and asks for the inlay's next row of it to be brought into the
        caches: a sweep along the rows reads forty copies' rows by turns,
        which the processor does not foresee. */
    void xcanvasPaintingWriteInlay (XCanvasPaintingRowWriter& writer, const XCanvasPaintingHole& hole, int y, int left, int right)
    {
        const auto& inlay = *hole.inlay;
        const auto* row = inlay.rows + (size_t) (y - hole.area.getY()) * (size_t) inlay.stride;
        const auto* from = reinterpret_cast<const juce::PixelARGB*> (row) + (left - hole.area.getX());

        if (y + 1 < hole.area.getBottom())
            XCanvasPainting::Xprefetch (from + inlay.stride / (int) sizeof (juce::PixelARGB),
                                        (size_t) (right - left) * sizeof (juce::PixelARGB));

        writer.write (left, y, from, right - left);
    }
}

void XCanvasPainting::XstreamOpaqueRow (juce::Image::BitmapData& target, int x, int y, const juce::PixelARGB* source, int width)
{
    XCanvasPaintingRowWriter (target, true).write (x, y, source, width);
}

bool XCanvasPainting::XfillOpaqueColour (juce::Graphics& g, juce::Colour colour, juce::Rectangle<int> area,
                                         const std::vector<juce::Rectangle<int>>& leaveOut)
{
    return XfillOpaqueColour (g, colour, area, xcanvasPaintingLeftOut (leaveOut));
}

bool XCanvasPainting::XfillOpaqueColour (juce::Graphics& g, juce::Colour colour, juce::Rectangle<int> area,
                                         std::vector<XInlay>& inlays)
{
    XPixelTarget target;

    for (auto& inlay : inlays)
        inlay.drawn = false;

    if (! colour.isOpaque() || ! XgetPixelTarget (g, target))
        return false;

    if (target.clip == nullptr || area.isEmpty())
        return true;

    // An opaque colour is the same premultiplied or not, and replaces what
    // lies under it.
    const auto pixel = colour.getPixelARGB();
    std::vector<juce::PixelARGB> row ((size_t) area.getWidth(), pixel);
    std::vector<XCanvasPaintingHole> holes, open;
    const auto device = (area + target.origin).getIntersection (target.image.getBounds());
    xcanvasPaintingHoles (inlays, target.origin, device, target.clip->getBounds(), holes);
    juce::Image::BitmapData to (target.image, juce::Image::BitmapData::readWrite);

    const bool streamed = XstreamsRows (device.getIntersection (target.clip->getBounds()));

    {
        XCanvasPaintingRowWriter writer (to, streamed);

        for (auto part : *target.clip)
            xcanvasPaintingRuns (part.getIntersection (device), holes, open,
                                 [&] (int y, int left, int right) { writer.write (left, y, row.data(), right - left); },
                                 [&] (int y, int left, int right, const XCanvasPaintingHole& hole)
                                 { xcanvasPaintingWriteInlay (writer, hole, y, left, right); });
    }

    if (streamed)
        XfinishStreamedRows();

    return true;
}

void XCanvasPainting::XfillPathWithin (juce::Graphics& g, const juce::Path& path, const juce::FillType& fill, juce::Rectangle<int> box)
{
    // Below this many rectangles JUCE's own narrowing costs less than a
    // context of its own. A colour is all a fill takes from the context;
    // an image fill would also take its resampling quality.
    constexpr int fewRectangles = 4, manyRectangles = 8;
    XPixelTarget target;

    if (! fill.isColour() || ! XgetPixelTarget (g, target) || target.clip == nullptr
        || target.clip->getNumRectangles() <= fewRectangles)
    {
        g.reduceClipRegion (box);
        g.setFillType (fill);
        g.fillPath (path);
        return;
    }

    // What RectangleList::clipTo leaves of the clip: each rectangle that
    // meets box cut to it, in the clip's own order.
    const auto device = box + target.origin;
    // Reused by every wire of a repaint; per thread, as images may be
    // painted off the message thread.
    thread_local juce::RectangleList<int> parts;
    parts.clear();

    for (const auto& r : *target.clip)
        if (r.intersects (device))
            parts.addWithoutMerging (r.getIntersection (device));

    if (parts.isEmpty() || path.isEmpty())
        return;

    // JUCE cuts the fill's table to the parts by taking out, row by row,
    // every area of their bounds that lies between them: a long wire across
    // many dirty areas has hundreds of rows to cut and a line or two where
    // it draws anything. Rows where the table holds nothing are added to the
    // clip whole: the bounds, and with them the table, stay the same, and
    // every row that draws is cut exactly as before.
    if (parts.getNumRectangles() > manyRectangles)
        xaddRowsThePathMisses (parts, path, target.origin);

    // A context of the same target, origin and (only moved) transform: the
    // fill's edge table spans the same bounds and meets the same clip.
    juce::LowLevelGraphicsSoftwareRenderer within (target.image, target.origin, parts);
    within.setFill (fill);
    within.fillPath (path, {});
}

void XCanvasPainting::XblendRun (juce::PixelARGB* dest, juce::PixelARGB p, int width) noexcept
{
    // An opaque run replaces what it covers, as JUCE's does.
    if (p.getAlpha() >= 0xff)
    {
        for (; --width >= 0; ++dest)
            dest->set (p);

        return;
    }

   #if defined (__SSE2__)
    const auto zero = _mm_setzero_si128();
    const auto source = _mm_unpacklo_epi8 (_mm_set1_epi32 ((int) p.getNativeARGB()), zero);
    const auto keep = _mm_set1_epi16 ((short) (0x100 - p.getAlpha()));

    // A channel times at most 256 fits sixteen bits; the sum is at most 510, which the pack clamps.
    for (; width >= 4; width -= 4, dest += 4)
    {
        const auto pixels = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (dest));
        const auto low = _mm_add_epi16 (source, _mm_srli_epi16 (_mm_mullo_epi16 (_mm_unpacklo_epi8 (pixels, zero), keep), 8));
        const auto high = _mm_add_epi16 (source, _mm_srli_epi16 (_mm_mullo_epi16 (_mm_unpackhi_epi8 (pixels, zero), keep), 8));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (dest), _mm_packus_epi16 (low, high));
    }
   #endif

    for (; --width >= 0; ++dest)
        dest->blend (p);
}

bool XCanvasPainting::XblendPath (juce::Graphics& g, const juce::Path& path)
{
    XPixelTarget target;
    auto* state = XCanvasPaintingRendererAccess::XgetState (g.getInternalContext());

    if (state == nullptr || ! state->fillType.isColour() || state->fillType.colour.getAlpha() == 0xff
        || ! XgetPixelTarget (g, target) || target.image.getFormat() != juce::Image::ARGB)
        return false;

    // What fillPath does: an edge table of the path, moved to the target,
    // over the clip's bounds, cut to the clip's rectangles.
    if (target.clip == nullptr || path.isEmpty())
        return true;

    const auto moved = juce::AffineTransform::translation ((float) target.origin.x, (float) target.origin.y);
    const auto bounds = target.clip->getBounds();

    if (! path.getBoundsTransformed (moved).getSmallestIntegerContainer().intersects (bounds))
        return true;

    juce::EdgeTable table (bounds, path, moved);
    juce::RectangleList<int> outside (table.getMaximumBounds());

    if (outside.subtract (*target.clip))
        for (const auto& r : outside)
            table.excludeRectangle (r);

    if (table.isEmpty())
        return true;

    const juce::Image::BitmapData pixels (target.image, juce::Image::BitmapData::readWrite);

    if (pixels.pixelStride != (int) sizeof (juce::PixelARGB))
        return false;

    XRunBlendFiller filler { pixels, state->fillType.colour.getPixelARGB() };
    table.iterate (filler);
    return true;
}

void XCanvasPainting::xaddRowsThePathMisses (juce::RectangleList<int>& parts, const juce::Path& path, juce::Point<int> origin)
{
    const auto bounds = parts.getBounds();

    // The table JUCE's fillPath builds: the clip's bounds, the path moved
    // by the context's origin.
    const juce::EdgeTable table (bounds, path, juce::AffineTransform::translation ((float) origin.x, (float) origin.y));

    struct XDrawnRows
    {
        void setEdgeTableYPos (int y) noexcept                      { row = (size_t) (y - top); }
        void handleEdgeTablePixel (int, int) noexcept               { drawn[row] = 1; }
        void handleEdgeTablePixelFull (int) noexcept                { drawn[row] = 1; }
        void handleEdgeTableLine (int, int, int) noexcept           { drawn[row] = 1; }
        void handleEdgeTableLineFull (int, int) noexcept            { drawn[row] = 1; }

        std::vector<char>& drawn;
        int top = 0;
        size_t row = 0;
    };

    thread_local std::vector<char> drawn;
    drawn.assign ((size_t) bounds.getHeight(), 0);
    XDrawnRows rows { drawn, bounds.getY() };
    table.iterate (rows);

    for (int y = 0; y < bounds.getHeight();)
    {
        if (drawn[(size_t) y] != 0)
        {
            ++y;
            continue;
        }

        int end = y;

        while (end < bounds.getHeight() && drawn[(size_t) end] == 0)
            ++end;

        parts.add ({ bounds.getX(), bounds.getY() + y, bounds.getWidth(), end - y });
        y = end;
    }
}

//==============================================================================
void XCachedRoundedOutline::XdrawRoundedRectangle (juce::Graphics& g, juce::Rectangle<float> area, float corner, float thickness)
{
    if (! XCanvasPainting::C_shortcutsEnabled)
        return g.drawRoundedRectangle (area, corner, thickness);

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // The path drawRoundedRectangle strokes, stroked as strokePath does.
    if (! valid || area != strokedArea || corner != strokedCorner || thickness != strokedThickness || scale != strokedScale)
    {
        juce::Path outline;
        outline.addRoundedRectangle (area, corner);
        stroke.clear();
        juce::PathStrokeType (thickness).createStrokedPath (stroke, outline, {}, scale);
        strokedArea = area;
        strokedCorner = corner;
        strokedThickness = thickness;
        strokedScale = scale;
        valid = true;
    }

    g.fillPath (stroke);
}

//==============================================================================
void XTiledFill::xanalyse (const juce::Image& tile)
{
    analysed = tile;
    rows.clear();
    stripWidth = 0;
    opaqueRows.clear();
    opaqueRowWidth = 0;
    hasBackground = false;

    const juce::Image::BitmapData data (tile, juce::Image::BitmapData::readOnly);
    std::map<juce::uint32, int> solidCounts;
    bool allOpaque = true;

    for (int y = 0; y < tile.getHeight(); ++y)
    {
        XRow row;
        const auto first = data.getPixelColour (0, y);
        bool uniform = true;

        for (int x = 0; x < tile.getWidth(); ++x)
        {
            const auto pixel = data.getPixelColour (x, y);
            uniform = uniform && pixel == first;
            allOpaque = allOpaque && pixel.isOpaque();
        }

        // Only an opaque colour is a plain replacement of what lies under it
        // and comes back from a Colour exactly; a translucent row keeps the
        // tile's own premultiplied pixels and is blended as the tile would be.
        if (uniform && first.isOpaque())
        {
            row.kind = XRow::solid;
            row.colour = first;
            ++solidCounts[first.getARGB()];
        }
        else if (uniform && first.getAlpha() == 0)
        {
            row.kind = XRow::empty;
        }

        rows.push_back (std::move (row));
    }

    // One fill under everything only when every row then covers it whole:
    // under a see-through row the fill would show.
    opaqueTile = allOpaque;
    period = xfindPeriod (tile);

    if (! allOpaque)
        return;

    int most = 0;

    for (const auto& [argb, count] : solidCounts)
    {
        if (count > most)
        {
            most = count;
            background = juce::Colour (argb);
            hasBackground = true;
        }
    }
}

void XTiledFill::xwidenStrips (int width)
{
    const int tileWidth = analysed.getWidth();
    width = ((width + tileWidth - 1) / tileWidth) * tileWidth;

    if (width <= stripWidth)
        return;

    stripWidth = width;

    for (int y = 0; y < (int) rows.size(); ++y)
    {
        auto& row = rows[(size_t) y];

        if (row.kind != XRow::mixed)
            continue;

        row.strip = juce::Image (analysed.getFormat(), width, 1, false, juce::SoftwareImageType());
        const juce::Image::BitmapData source (analysed, 0, y, tileWidth, 1, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData dest (row.strip, juce::Image::BitmapData::writeOnly);

        // Raw copies of the tile's pixels, so the strip holds exactly what the
        // tiled fill would have read.
        for (int x = 0; x < width; x += tileWidth)
            std::memcpy (dest.getPixelPointer (x, 0), source.getLinePointer (0), (size_t) (tileWidth * source.pixelStride));
    }
}

void XTiledFill::xwidenOpaqueRows (int width)
{
    if (width <= opaqueRowWidth)
        return;

    const int tileWidth = analysed.getWidth(), tileHeight = analysed.getHeight();
    const juce::Image::BitmapData source (analysed, juce::Image::BitmapData::readOnly);
    opaqueRowWidth = width;
    opaqueRows.clear();
    opaqueRowOf.assign ((size_t) tileHeight, 0);

    // A tile row the same as an earlier one shares its repeated row: a grid
    // tile has two kinds of row, and a sheet's backdrop then reads its pixels
    // from a few rows that stay in the core's cache instead of a tile's
    // height of them, which do not beside the blocks' copies.
    for (int y = 0; y < tileHeight; ++y)
    {
        int same = 0;

        while (same < y && std::memcmp (source.getLinePointer (same), source.getLinePointer (y), (size_t) (tileWidth * source.pixelStride)) != 0)
            ++same;

        if (same < y)
        {
            opaqueRowOf[(size_t) y] = opaqueRowOf[(size_t) same];
            continue;
        }

        opaqueRowOf[(size_t) y] = opaqueRows.size();

        // An opaque pixel is the same premultiplied or not.
        for (int x = 0; x < width; ++x)
            opaqueRows.push_back (source.getPixelColour (x % tileWidth, y).getPixelARGB());
    }
}

juce::Point<int> XTiledFill::xfindPeriod (const juce::Image& tile)
{
    const juce::Image::BitmapData data (tile, juce::Image::BitmapData::readOnly);
    const int width = tile.getWidth(), height = tile.getHeight();

    // The raw pixels, premultiplied as the fill reads them.
    const auto repeatsAfter = [&] (int across, int down)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (std::memcmp (data.getPixelPointer (x, y), data.getPixelPointer ((x + across) % width, (y + down) % height),
                                 (size_t) data.pixelStride) != 0)
                    return false;

        return true;
    };

    juce::Point<int> found (width, height);

    for (int across = 1; across < width; ++across)
        if (width % across == 0 && repeatsAfter (across, 0))
        {
            found.x = across;
            break;
        }

    for (int down = 1; down < height; ++down)
        if (height % down == 0 && repeatsAfter (0, down))
        {
            found.y = down;
            break;
        }

    return found;
}

juce::Point<int> XTiledFill::XgetPeriod (const juce::Image& tile) const
{
    if (! tile.isValid())
        return { 1, 1 };

    return tile.getPixelData() == analysed.getPixelData() ? period : xfindPeriod (tile);
}

bool XTiledFill::XisOpaque (const juce::Image& tile)
{
    if (! tile.isValid())
        return false;

    if (tile.getPixelData() != analysed.getPixelData())
        xanalyse (tile);

    return opaqueTile;
}

void XTiledFill::XfillArea (juce::Graphics& g, const juce::Image& tile, juce::Rectangle<int> area,
                           const std::vector<juce::Rectangle<int>>& leaveOut)
{
    XfillArea (g, tile, area, xcanvasPaintingLeftOut (leaveOut));
}

void XTiledFill::XfillArea (juce::Graphics& g, const juce::Image& tile, juce::Rectangle<int> area,
                           std::vector<XCanvasPainting::XInlay>& inlays)
{
    for (auto& inlay : inlays)
        inlay.drawn = false;

    if (! tile.isValid() || area.isEmpty())
        return;

    if (! XCanvasPainting::C_shortcutsEnabled || ! XCanvasPainting::XisUnscaled (g) || ! XCanvasPainting::XclipsToRectangles (g))
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setTiledImageFill (tile, 0, 0, 1.0f);
        g.fillRect (area);
        return;
    }

    if (tile.getPixelData() != analysed.getPixelData())
        xanalyse (tile);

    const int tileWidth = tile.getWidth(), tileHeight = tile.getHeight();

    // An opaque tile replaces every pixel it covers: each row of the area is
    // a copy of one tile row repeated, written straight into the target.
    XCanvasPainting::XPixelTarget target;

    if (opaqueTile && XCanvasPainting::XgetPixelTarget (g, target))
    {
        if (target.clip == nullptr)
            return;

        xwidenOpaqueRows (area.getWidth() + tileWidth);
        const auto device = (area + target.origin).getIntersection (target.image.getBounds());
        juce::Image::BitmapData to (target.image, juce::Image::BitmapData::readWrite);
        // Scratch kept with its capacity from one fill to the next.
        thread_local std::vector<XCanvasPaintingHole> holes, openHoles;
        xcanvasPaintingHoles (inlays, target.origin, device, target.clip->getBounds(), holes);

        const bool streamed = XCanvasPainting::XstreamsRows (device.getIntersection (target.clip->getBounds()));
        // Each repeated row is at least the area's width and a tile wider,
        // so a run's pixels are read from where the row's pattern stands at
        // the area's left edge, worked out once per row rather than per run
        // (around the blocks of a sheet, forty runs a row).
        int rowOf = std::numeric_limits<int>::min();
        size_t rowStart = 0;

        {
            XCanvasPaintingRowWriter writer (to, streamed);

            for (auto part : *target.clip)
                xcanvasPaintingRuns (part.getIntersection (device), holes, openHoles, [&] (int y, int left, int right)
                {
                    if (y != rowOf)
                    {
                        rowOf = y;
                        const int row = juce::negativeAwareModulo (y - target.origin.y, tileHeight);
                        const int phase = juce::negativeAwareModulo (device.getX() - target.origin.x, tileWidth);
                        rowStart = opaqueRowOf[(size_t) row] + (size_t) phase;
                    }

                    writer.write (left, y, opaqueRows.data() + rowStart + (size_t) (left - device.getX()), right - left);
                },
                [&] (int y, int left, int right, const XCanvasPaintingHole& hole)
                { xcanvasPaintingWriteInlay (writer, hole, y, left, right); });
        }

        if (streamed)
            XCanvasPainting::XfinishStreamedRows();

        return;
    }

    const int left = area.getX() - juce::negativeAwareModulo (area.getX(), tileWidth);
    xwidenStrips (area.getRight() - left);

    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (area);
    g.setOpacity (1.0f);

    if (hasBackground)
    {
        g.setColour (background);
        g.fillRect (area);
    }

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        const auto& row = rows[(size_t) juce::negativeAwareModulo (y, tileHeight)];

        if (row.kind == XRow::empty || (row.kind == XRow::solid && hasBackground && row.colour == background))
            continue;

        if (row.kind == XRow::solid)
        {
            g.setColour (row.colour);
            g.fillRect (area.getX(), y, area.getWidth(), 1);
        }
        else
        {
            g.setColour (juce::Colours::black);
            g.drawImageAt (row.strip, left, y);
        }
    }
}

//==============================================================================
void XCachedTextLine::XdrawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                                 juce::Justification justification, bool useEllipsesIfTooBig)
{
    if (! XCanvasPainting::C_shortcutsEnabled)
        return g.drawText (text, area, justification, useEllipsesIfTooBig);

    const auto box = area.toFloat();

    // drawText's own early way out.
    if (text.isEmpty() || ! g.getInternalContext().clipRegionIntersects (box.getSmallestIntegerContainer()))
        return;

    const auto& font = g.getCurrentFont();

    if (! valid || text != laidText || box != laidArea || justification.getFlags() != laidJustification
        || useEllipsesIfTooBig != laidEllipses || font != laidFont)
    {
        // The layout drawText makes.
        arrangement.clear();
        arrangement.addCurtailedLineOfText (font, text, 0.0f, 0.0f, box.getWidth(), useEllipsesIfTooBig);
        arrangement.justifyGlyphs (0, arrangement.getNumGlyphs(), box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                                   justification);
        laidText = text;
        laidFont = font;
        laidArea = box;
        laidJustification = justification.getFlags();
        laidEllipses = useEllipsesIfTooBig;
        valid = true;
    }

    arrangement.draw (g, {});
}

//==============================================================================
namespace
{
    /** A window onto an image that answers for a larger one: pixel (x, y) of
        this image is pixel (x - origin.x, y - origin.y) of the window. A
        context drawing into it, clipped to the window, draws at the same
        coordinates as into the whole canvas, and so rounds exactly alike. */
    class XBlockImageCacheWindowPixels : public juce::ImagePixelData
    {
    public:
        XBlockImageCacheWindowPixels (const juce::Image& windowToUse, juce::Point<int> originToUse)
            : juce::ImagePixelData (windowToUse.getFormat(), originToUse.x + windowToUse.getWidth(),
                                    originToUse.y + windowToUse.getHeight()),
              window (windowToUse),
              windowData (window, juce::Image::BitmapData::readWrite),
              origin (originToUse)
        {
        }

        std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
        {
            sendDataChangeMessage();
            return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
        }

        void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override
        {
            // Outside the window only the addresses are formed: the context is
            // clipped to the window and touches no pixel beyond it.
            const auto offset = (std::ptrdiff_t) (y - origin.y) * windowData.lineStride
                              + (std::ptrdiff_t) (x - origin.x) * windowData.pixelStride;
            const auto end = (std::ptrdiff_t) windowData.lineStride * window.getHeight();
            bitmap.data = windowData.data + offset;
            bitmap.size = (size_t) juce::jmax ((std::ptrdiff_t) 0, end - offset);
            bitmap.pixelFormat = pixelFormat;
            bitmap.lineStride = windowData.lineStride;
            bitmap.pixelStride = windowData.pixelStride;

            if (mode != juce::Image::BitmapData::readOnly)
                sendDataChangeMessage();
        }

        juce::ImagePixelData::Ptr clone() override
        {
            juce::Image copy (pixelFormat, width, height, true, juce::SoftwareImageType());
            const juce::Image::BitmapData dest (copy, origin.x, origin.y, window.getWidth(), window.getHeight(),
                                                juce::Image::BitmapData::writeOnly);

            for (int y = 0; y < window.getHeight(); ++y)
                std::memcpy (dest.getLinePointer (y), windowData.getLinePointer (y), (size_t) (window.getWidth() * windowData.pixelStride));

            return copy.getPixelData();
        }

        std::unique_ptr<juce::ImageType> createType() const override     { return std::make_unique<juce::SoftwareImageType>(); }

    private:
        juce::Image window;
        juce::Image::BitmapData windowData;
        juce::Point<int> origin;
    };

    /** Blocks larger than this paint directly rather than keep a copy. */
    constexpr int blockImageCacheMostPixels = 1 << 20;

}

XBlockImageCache::XBlockImageCache (juce::Component& ownerToUse)
    : owner (ownerToUse)
{
    // JUCE clips a clipped child by excluding every opaque sibling above it,
    // looking at each of them: thousands of blocks and wires made every
    // canvas paint quadratic. An opaque sibling above paints over the block
    // in any case, so the block clips itself to its bounds alone.
    owner.setPaintingIsUnclipped (true);
    knownBounds = owner.getBounds();
    owner.addComponentListener (&moveListener);
    listening = true;
}

XBlockImageCache::~XBlockImageCache()
{
    if (listening)
        owner.removeComponentListener (&moveListener);
}

void XBlockImageCache::XMoveListener::componentMovedOrResized (juce::Component&, bool, bool)
{
    cache.knownBounds = cache.owner.getBounds();
}

void XBlockImageCache::XMoveListener::componentBeingDeleted (juce::Component&)
{
    // The owner's listener list goes before its cached image does.
    cache.owner.removeComponentListener (this);
    cache.listening = false;
}

XCanvasBackdrop* XBlockImageCache::xbackdropBeneath (const juce::Graphics& g, juce::Component& parent)
{
    if (! XCanvasPainting::XisUnscaled (g) || ! XCanvasPainting::XclipsToRectangles (g))
        return nullptr;

    for (auto* ancestor = &parent; ancestor != nullptr; ancestor = ancestor->getParentComponent())
        if (ancestor->isTransformed())
            return nullptr;

    return dynamic_cast<XCanvasBackdrop*> (&parent);
}

bool XBlockImageCache::xcanBlit (const juce::Graphics& g, XCanvasBackdrop*& backdrop, XCanvasBackdrop::XKey& key,
                                 XCanvasBackdrop* passBackdrop) const
{
    if (! XCanvasPainting::C_shortcutsEnabled || owner.getAlpha() < 1.0f
        || owner.getComponentEffect() != nullptr || owner.getWidth() * owner.getHeight() > blockImageCacheMostPixels)
        return false;

    auto* parent = owner.getParentComponent();

    if (parent == nullptr || owner.isTransformed())
        return false;

    backdrop = passBackdrop != nullptr ? passBackdrop : xbackdropBeneath (g, *parent);

    if (backdrop == nullptr || ! backdrop->XgetBackdropKey (key, owner.getBounds()))
        return false;

    // The copy holds the backdrop alone under the block.
    return ! xisOverlappedBeneath();
}

bool XBlockImageCache::xisOverlappedBeneath() const
{
    if (passStamp == C_pass)
        return passOverlapped;

    const auto bounds = owner.getBounds();

    for (auto* sibling : owner.getParentComponent()->getChildren())
    {
        if (sibling == &owner)
            break;

        if (sibling->isVisible() && (sibling->isTransformed() || sibling->getBounds().intersects (bounds)))
            return true;
    }

    return false;
}

juce::uint32 XBlockImageCache::C_pass = 1;

void XBlockImageCache::XbeginCanvasPass (juce::Component& canvas, const juce::Graphics& g,
                                         std::vector<XCanvasPainting::XInlay>& covered)
{
    ++C_pass;
    covered.clear();

    // The visible children seen so far, by the cells of a coarse grid their
    // bounds touch: a block asks only the cells it lies in.
    constexpr int cellSize = 128;
    const auto area = canvas.getLocalBounds();
    const int columns = juce::jmax (1, (area.getWidth() + cellSize - 1) / cellSize);
    const int rows = juce::jmax (1, (area.getHeight() + cellSize - 1) / cellSize);

    // Kept from pass to pass with their capacity: built afresh, the grid's
    // thousand-odd lists cost more allocations than the blocks' blits. A
    // block rendering its copy below may hold a canvas of its own, whose
    // pass then takes the next grid.
    static std::vector<std::unique_ptr<std::vector<std::vector<juce::Rectangle<int>>>>> grids;
    static size_t depth = 0;

    struct XDepth
    {
        XDepth()   { ++depth; }
        ~XDepth()  { --depth; }
    } nested;

    if (grids.size() < depth)
        grids.push_back (std::make_unique<std::vector<std::vector<juce::Rectangle<int>>>>());

    auto& cells = *grids[depth - 1];

    if (cells.size() < (size_t) (columns * rows))
        cells.resize ((size_t) (columns * rows));

    for (size_t i = 0; i < (size_t) (columns * rows); ++i)
        cells[i].clear();

    bool transformedBeneath = false;
    // A child beneath that paints beyond its bounds may paint over a block
    // between the backdrop and the block's turn: the blocks above it blit
    // at their turn, over whatever it painted there.
    bool unclippedBeneath = false;
    const auto& children = canvas.getChildren();

    // What every block's blit depends on beside the block itself, the same
    // for all of them through the pass: looked at once (each block's
    // casts and walk up the ancestors cost more than its grid cells).
    auto* const passBackdrop = XCanvasPainting::C_shortcutsEnabled ? xbackdropBeneath (g, canvas) : nullptr;

    // A child clear of the clip paints nothing now, and a sibling beneath a
    // block that lies clear of it overlaps the block only where nothing is
    // painted: a block blitted over the backdrop alone shows the same
    // pixels within the clip as one painted over that sibling.
    const auto clipped = g.getClipBounds();

    // Children above the topmost block with a kept copy (a schematic's
    // wires, always on top) lie beneath none: nothing of them need be noted.
    int end = children.size();

    while (end > 0 && XfromImage (children.getUnchecked (end - 1)->getCachedComponentImage()) == nullptr)
        --end;

    // The blocks keep their places in the list until the pass ends.
    covered.reserve ((size_t) end);

    // Each block's kept image is a load behind its fields: asked for a few
    // blocks after them, a few before its turn.
    for (int i = 0; i < end; ++i)
    {
        XCanvasPainting::XprefetchComponent (children, i + 12);

        if (i + 6 < end)
            if (auto* image = children.getUnchecked (i + 6)->getCachedComponentImage())
                __builtin_prefetch (image);

        auto* child = children.getUnchecked (i);

        if (! child->isVisible())
            continue;

        const auto bounds = child->getBounds();

        if (! child->isTransformed() && ! bounds.intersects (clipped))
            continue;
        // Children reaching beyond the canvas share its edge cells.
        const int left = juce::jlimit (0, columns - 1, bounds.getX() / cellSize);
        const int right = juce::jlimit (0, columns - 1, (bounds.getRight() - 1) / cellSize);
        const int top = juce::jlimit (0, rows - 1, bounds.getY() / cellSize);
        const int bottom = juce::jlimit (0, rows - 1, (bounds.getBottom() - 1) / cellSize);

        auto* kept = XfromImage (child->getCachedComponentImage());

        // The clip's bounds are only the outline of a drag's scattered dirty
        // areas: a block clear of every one of them paints nothing now, and
        // its copy waits for a paint that shows it rather than being
        // rendered for none.
        if (kept != nullptr && ! child->isTransformed() && ! g.getInternalContext().clipRegionIntersects (bounds))
        {
            kept->backdropLeftOut = false;
            kept = nullptr;
        }

        if (kept != nullptr)
        {
            bool overlapped = transformedBeneath;

            for (int y = top; y <= bottom && ! overlapped; ++y)
                for (int x = left; x <= right && ! overlapped; ++x)
                    for (const auto& other : cells[(size_t) (y * columns + x)])
                        if (other.intersects (bounds))
                        {
                            overlapped = true;
                            break;
                        }

            kept->passStamp = C_pass;
            kept->passOverlapped = overlapped;
            kept->backdropLeftOut = kept->xpromiseBlit (g, passBackdrop);
            kept->passInlay = nullptr;

            if (kept->backdropLeftOut)
            {
                covered.push_back ({ bounds, unclippedBeneath ? nullptr : kept->keptRows, kept->keptStride });
                kept->passInlay = &covered.back();
            }
        }

        if (child->isTransformed())
            transformedBeneath = true;

        // A block's kept image keeps its paint to its bounds.
        if (kept == nullptr && child->isPaintingUnclipped() && XfromImage (child->getCachedComponentImage()) == nullptr)
            unclippedBeneath = true;

        if (bounds.isEmpty())
            continue;

        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                cells[(size_t) (y * columns + x)].push_back (bounds);
    }
}

void XBlockImageCache::XendCanvasPass()
{
    ++C_pass;
}

void XBlockImageCache::xrender (XCanvasBackdrop& backdrop)
{
    const auto area = owner.getBounds();
    ++renders;

    // The pixels of the last copy are taken again when they fit: a fresh
    // image for each block dragged costs more in page faults than its paint.
    juce::Image pixels;

    if (opaquePixels.isValid() && opaquePixels.getBounds() == area.withZeroOrigin()
        && opaquePixels.getPixelData()->getReferenceCount() == 1)
    {
        pixels = opaquePixels;
        pixels.clear (pixels.getBounds());
    }
    else
    {
        pixels = juce::Image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
    }

    opaquePixels = {};

    {
        juce::Image canvas (new XBlockImageCacheWindowPixels (pixels, area.getPosition()));
        juce::Graphics g (canvas);
        g.reduceClipRegion (area);

        {
            juce::Graphics::ScopedSaveState state (g);
            backdrop.XpaintBackdrop (g);
        }

        g.setOrigin (area.getPosition());
        owner.paintEntireComponent (g, false);
    }

    const juce::Image::BitmapData data (pixels, juce::Image::BitmapData::readOnly);
    opaque = true;

    // Every row's alphas folded together with no branch (nor call) per pixel.
    const int width = data.width, height = data.height;

    for (int y = 0; y < height && opaque; ++y)
    {
        const auto* line = reinterpret_cast<const juce::PixelARGB*> (data.getLinePointer (y));
        juce::uint8 alphas = 0xFF;

        for (int x = 0; x < width; ++x)
            alphas &= line[x].getAlpha();

        opaque = alphas == 0xFF;
    }

    opaquePixels = opaque ? pixels : juce::Image();
    keptRows = opaque ? data.getLinePointer (0) : nullptr;
    keptStride = data.lineStride;
}

bool XBlockImageCache::xmoveKeepsPixels (juce::Rectangle<int> from, juce::Rectangle<int> to)
{
    // The rasteriser adds the block's place to every coordinate the block
    // draws at, in floats, and keeps them to a 256th of a pixel.
    // Within one octave of magnitude (say 2048 to 4095) floats are spaced
    // evenly, by a fraction of a pixel that divides every whole number, so
    // adding one whole number or another rounds the fraction alike; across
    // an octave's edge the spacing doubles and a coordinate may round
    // differently. The swept span (with a margin for outlines drawn half a
    // pixel out) must lie in one octave, across and down.
    constexpr int margin = 2, mostCoordinate = 1 << 22;

    const auto withinOneOctave = [] (int low, int high)
    {
        if (low < 1 || high >= mostCoordinate)
            return false;

        return juce::findHighestSetBit ((juce::uint32) low) == juce::findHighestSetBit ((juce::uint32) high);
    };

    return from.withZeroOrigin() == to.withZeroOrigin()
        && withinOneOctave (juce::jmin (from.getX(), to.getX()) - margin, juce::jmax (from.getRight(), to.getRight()) + margin)
        && withinOneOctave (juce::jmin (from.getY(), to.getY()) - margin, juce::jmax (from.getBottom(), to.getBottom()) + margin);
}

bool XBlockImageCache::xisCurrent (const XCanvasBackdrop::XKey& key) const
{
    if (! valid || ! (renderedKey == key))
        return false;

    const auto bounds = owner.getBounds();
    return renderedBounds == bounds || xmoveKeepsPixels (renderedBounds, bounds);
}

void XBlockImageCache::xmakeCurrent (XCanvasBackdrop& backdrop, const XCanvasBackdrop::XKey& key)
{
    if (xisCurrent (key))
    {
        renderedBounds = owner.getBounds();
        return;
    }

    renderedBounds = owner.getBounds();
    renderedKey = key;
    xrender (backdrop);
    valid = true;
}

bool XBlockImageCache::xpromiseBlit (const juce::Graphics& g, XCanvasBackdrop* passBackdrop)
{
    // The block is painted through the canvas's context moved to its place
    // and clipped to its bounds: unscaled and clipped to rectangles exactly
    // when the canvas's is, so the paint below decides as this does.
    XCanvasBackdrop* backdrop = nullptr;
    XCanvasBackdrop::XKey key;

    if (! owner.isVisible() || owner.getBounds().isEmpty() || ! xcanBlit (g, backdrop, key, passBackdrop))
        return false;

    xmakeCurrent (*backdrop, key);

    return opaque;
}

void XBlockImageCache::xpaintDirectly (juce::Graphics& g)
{
    // Where the canvas left its backdrop out, the block must not paint over
    // whatever the target held before.
    if (std::exchange (backdropLeftOut, false))
    {
        if (auto* backdrop = dynamic_cast<XCanvasBackdrop*> (owner.getParentComponent()))
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (-owner.getPosition());
            backdrop->XpaintBackdrop (g);
        }
    }

    owner.paintEntireComponent (g, false);
}

void XBlockImageCache::paint (juce::Graphics& g)
{
    XCanvasBackdrop* backdrop = nullptr;
    XCanvasBackdrop::XKey key;
    blitted = false;

    // The canvas hands an unclipped block its own clip untouched (see the
    // constructor): the block keeps to its bounds here, as JUCE would.
    if (owner.isPaintingUnclipped() && ! g.reduceClipRegion (owner.getLocalBounds()))
    {
        backdropLeftOut = false;
        return;
    }

    if (! xcanBlit (g, backdrop, key))
        return xpaintDirectly (g);

    xmakeCurrent (*backdrop, key);

    // Under a see-through pixel, what the target held before would show
    // through the copy and the direct paint differently.
    if (! opaque)
        return xpaintDirectly (g);

    backdropLeftOut = false;

    blitted = true;

    // Plain row copies where the target is an image JUCE would blit into the
    // same way; drawImageAt everywhere else.
    XCanvasPainting::XPixelTarget target;

    if (XCanvasPainting::XgetPixelTarget (g, target))
    {
        juce::Image::BitmapData to (target.image, juce::Image::BitmapData::readWrite);
        xblitRows (target, to, target.origin);
        return;
    }

    juce::Graphics::ScopedSaveState state (g);
    g.setColour (juce::Colours::black);
    g.drawImageAt (opaquePixels, 0, 0);
}

void XBlockImageCache::xblitRows (const XCanvasPainting::XPixelTarget& target, juce::Image::BitmapData& to, juce::Point<int> origin) const
{
    if (target.clip == nullptr)
        return;

    // The kept pixels are read through the row pointer noted when they were
    // rendered: asking the image for them again each paint costs a visit to
    // its (long since evicted) header per block.
    const auto area = juce::Rectangle<int> (origin.x, origin.y, renderedBounds.getWidth(), renderedBounds.getHeight())
                          .getIntersection ({ to.width, to.height });

    for (auto part : *target.clip)
    {
        part = part.getIntersection (area);

        for (int y = part.getY(); y < part.getBottom(); ++y)
            XCanvasPainting::XwriteOpaqueRow (to, part.getX(), y,
                                              reinterpret_cast<const juce::PixelARGB*> (keptRows + (size_t) (y - origin.y) * (size_t) keptStride)
                                                  + (part.getX() - origin.x),
                                              part.getWidth(), target.streamed);
    }
}

bool XBlockImageCache::XpaintInto (const XCanvasPainting::XPixelTarget& target, juce::Image::BitmapData& pixels,
                                   juce::Point<int> origin)
{
    // The promise was made through the same context, between the same
    // children, in this pass; a pass nested since (a block rendering a canvas
    // of its own) leaves the block to paint as usual.
    if (passStamp != C_pass || ! backdropLeftOut || ! valid || ! opaque)
        return false;

    backdropLeftOut = false;
    blitted = true;

    // The backdrop's fill wrote the copy's rows along with its own.
    if (passInlay == nullptr || ! passInlay->drawn)
        xblitRows (target, pixels, origin);

    return true;
}

bool XBlockImageCache::invalidateAll()
{
    // JUCE drops the image of a component that moves while it is not on
    // screen (on screen a move repaints only the parent), before it tells
    // the listeners: a move alone changes nothing the copy holds, which
    // follows its block by itself (see xisCurrent).
    const auto bounds = owner.getBounds();

    if (owner.isShowing() || bounds == knownBounds || bounds.withZeroOrigin() != knownBounds.withZeroOrigin())
        valid = false;

    return true;
}

bool XBlockImageCache::invalidate (const juce::Rectangle<int>&)
{
    valid = false;
    return true;
}

void XBlockImageCache::releaseResources()
{
    valid = false;
    opaquePixels = {};
    keptRows = nullptr;
}
