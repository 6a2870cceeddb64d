#include "XPathCoverage.h"
#include "XCanvasPainting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
    constexpr int xcoverageScale = 256;   // JUCE's edge tables count 256 steps to a pixel

    /** One row of an edge table handed to a filler, pixel by pixel as
        EdgeTable::iterate hands it: the same calls with the same levels. */
    /** A row as the table keeps it. */
    struct XPackedRow
    {
        const juce::uint32* items;
        int base;

        int x (int i) const noexcept        { return base + (int) (items[i] >> 8); }
        int level (int i) const noexcept    { return (int) (items[i] & 0xff); }
    };

    /** A row worked out for one clip. */
    template <typename Item>
    struct XWorkedRow
    {
        const Item* items;

        int x (int i) const noexcept        { return items[i].x; }
        int level (int i) const noexcept    { return items[i].level; }
    };

    template <typename Filler, typename Row>
    void xcoverageIterateRow (Filler& filler, int y, const Row& row, int count)
    {
        if (count < 2)
            return;

        int x = row.x (0);
        int levelAccumulator = 0;
        filler.setEdgeTableYPos (y);

        for (int i = 0; i + 1 < count; ++i)
        {
            const int level = row.level (i);
            const int endX = row.x (i + 1);
            const int endOfRun = endX / xcoverageScale;

            if (endOfRun == x / xcoverageScale)
            {
                levelAccumulator += (endX - x) * level;
            }
            else
            {
                levelAccumulator += (0x100 - (x & 0xff)) * level;
                levelAccumulator /= xcoverageScale;
                x /= xcoverageScale;

                if (levelAccumulator > 0)
                {
                    if (levelAccumulator >= 255)
                        filler.handleEdgeTablePixelFull (x);
                    else
                        filler.handleEdgeTablePixel (x, levelAccumulator);
                }

                if (level > 0)
                {
                    const int numPix = endOfRun - ++x;

                    if (numPix > 0)
                        filler.handleEdgeTableLine (x, numPix, level);
                }

                levelAccumulator = (endX & 0xff) * level;
            }

            x = endX;
        }

        levelAccumulator /= xcoverageScale;

        if (levelAccumulator > 0)
        {
            x /= xcoverageScale;

            if (levelAccumulator >= 255)
                filler.handleEdgeTablePixelFull (x);
            else
                filler.handleEdgeTablePixel (x, levelAccumulator);
        }
    }

    struct XCoverageSpan
    {
        int left, right;
    };
}

juce::Rectangle<int> XPathCoverage::XgetBox (const juce::Path& path)
{
    return path.getBounds().getSmallestIntegerContainer().expanded (1);
}

size_t XPathCoverage::XgetFootprint() const noexcept
{
    return items.capacity() * sizeof (juce::uint32) + rowEnds.capacity() * sizeof (juce::uint32);
}

void XPathCoverage::XprefetchTarget (const juce::Image::BitmapData& pixels) const noexcept
{
    // A wire between neighbouring blocks spans a few rows; a long one's
    // box holds mostly rows it draws nothing on, and it waits as before.
    constexpr int mostRows = 16, mostBytes = 1024;
    const auto box = keptBox.getIntersection ({ pixels.width, pixels.height });

    if (! valid || box.isEmpty() || box.getHeight() > mostRows || box.getWidth() * pixels.pixelStride > mostBytes)
        return;

    for (int y = box.getY(); y < box.getBottom(); ++y)
    {
        const int row = y - keptBox.getY();

        if (rowEnds[(size_t) row] == (row == 0 ? 0 : rowEnds[(size_t) row - 1]))
            continue;

        // For writing: the blend reads each pixel and writes it back.
        const auto* first = pixels.getPixelPointer (box.getX(), y);
        const auto* last = first + (box.getWidth() - 1) * pixels.pixelStride;

        for (auto line = reinterpret_cast<std::uintptr_t> (first) & ~(std::uintptr_t) 63; line <= reinterpret_cast<std::uintptr_t> (last); line += 64)
            __builtin_prefetch (reinterpret_cast<const void*> (line), 1);
    }
}

void XPathCoverage::xbuild (const juce::Path& path, juce::Point<int> offset, juce::Rectangle<int> box)
{
    // What EdgeTable (box, path, translation) does, step for step and with
    // the same arithmetic, so that its rows come out the same.
    thread_local std::vector<std::vector<XItem>> edges;

    if (edges.size() < (size_t) box.getHeight())
        edges.resize ((size_t) box.getHeight());

    for (int i = 0; i < box.getHeight(); ++i)
        edges[(size_t) i].clear();

    const auto leftLimit = xcoverageScale * box.getX();
    const auto topLimit = xcoverageScale * box.getY();
    const auto rightLimit = xcoverageScale * box.getRight();
    const auto heightLimit = xcoverageScale * box.getHeight();
    const auto transform = juce::AffineTransform::translation ((float) offset.x, (float) offset.y);

    juce::PathFlatteningIterator iter (path, transform);

    while (iter.next())
    {
        auto y1 = juce::roundToInt (iter.y1 * 256.0f);
        auto y2 = juce::roundToInt (iter.y2 * 256.0f);

        if (y1 == y2)
            continue;

        y1 -= topLimit;
        y2 -= topLimit;

        const auto startY = y1;
        int direction = -1;

        if (y1 > y2)
        {
            std::swap (y1, y2);
            direction = 1;
        }

        if (y1 < 0)
            y1 = 0;

        if (y2 > heightLimit)
            y2 = heightLimit;

        if (y1 >= y2)
            continue;

        const double startX = 256.0f * iter.x1;
        const double multiplier = (iter.x2 - iter.x1) / (iter.y2 - iter.y1);
        const auto stepSize = juce::jlimit (1, 256, 256 / (1 + (int) std::abs (multiplier)));

        do
        {
            const auto step = juce::jmin (stepSize, y2 - y1, 256 - (y1 & 255));
            auto x = juce::roundToInt (startX + multiplier * ((y1 + (step >> 1)) - startY));

            if (x < leftLimit)
                x = leftLimit;
            else if (x >= rightLimit)
                x = rightLimit - 1;

            edges[(size_t) (y1 / xcoverageScale)].push_back ({ x, direction * step });
            y1 += step;
        }
        while (y1 < y2);
    }

    // EdgeTable::sanitiseLevels: sorted by x, the windings of one x summed,
    // and each turned into the level that follows it.
    const bool nonZero = path.isUsingNonZeroWinding();
    // Into the kept vectors, reusing what they hold: a wire laid again or
    // scrolled builds its rows afresh at about the same size.
    auto& newItems = items;
    auto& newRowEnds = rowEnds;
    newItems.clear();
    newRowEnds.resize ((size_t) box.getHeight());

    for (int r = 0; r < box.getHeight(); ++r)
    {
        auto& row = edges[(size_t) r];
        if (row.size() > 1)
            std::sort (row.begin(), row.end(), [] (const XItem& a, const XItem& b) { return a.x < b.x; });
        const size_t first = newItems.size();
        int level = 0;

        for (size_t i = 0; i < row.size();)
        {
            const int x = row[i].x;

            while (i < row.size() && row[i].x == x)
                level += row[i++].level;

            auto corrected = std::abs (level);

            if (corrected / xcoverageScale)
            {
                if (nonZero)
                {
                    corrected = 255;
                }
                else
                {
                    corrected &= 511;

                    if (corrected / xcoverageScale)
                        corrected = 511 - corrected;
                }
            }

            newItems.push_back ((juce::uint32) (x - leftLimit) << 8 | (juce::uint32) corrected);
        }

        // The table forces the last level to 0, in case of a broken path.
        if (newItems.size() > first)
            newItems.back() &= ~(juce::uint32) 0xff;

        newRowEnds[(size_t) r] = (juce::uint32) newItems.size();
    }

    keptBox = box;
    keptOffset = offset;
    keptSourceBounds = path.getBounds();
    keptPathBounds = path.getBoundsTransformed (transform).getSmallestIntegerContainer();
    valid = true;
}

void XPathCoverage::xclampRow (int row, int left, int right, std::vector<XItem>& out) const
{
    // JUCE's table over the clip's bounds moves every edge left of them to
    // their left side and every one at or beyond their last 1/256 of a
    // pixel to it, then sums the windings of each x: the level after a
    // gathered edge is that after the last one gathered.
    out.clear();
    const auto* begin = items.data() + (row == 0 ? 0 : rowEnds[(size_t) row - 1]);
    const auto* end = items.data() + rowEnds[(size_t) row];
    const int base = keptBox.getX() * xcoverageScale;
    const int leftLimit = left * xcoverageScale;
    const int lastX = right * xcoverageScale - 1;
    const auto xOf = [base] (juce::uint32 item) { return base + (int) (item >> 8); };
    const auto levelOf = [] (juce::uint32 item) { return (int) (item & 0xff); };

    const auto* p = begin;

    while (p != end && xOf (*p) <= leftLimit)
        ++p;

    if (p != begin)
        out.push_back ({ leftLimit, levelOf (p[-1]) });

    for (; p != end && xOf (*p) < lastX; ++p)
        out.push_back ({ xOf (*p), levelOf (*p) });

    if (p != end)
        out.push_back ({ lastX, 0 });

    if (! out.empty())
        out.back().level = 0;
}

bool XPathCoverage::XfillInto (const XCanvasPainting::XPixelTarget& target, juce::Image::BitmapData& pixels,
                               const juce::Path& path, juce::Point<int> offset, juce::PixelARGB colour)
{
    const auto box = XgetBox (path) + offset;

    // Each edge keeps its x from the box's left in 24 bits.
    if (box.getWidth() >= (1 << 16))
        return false;

    // (An empty path has no edges: its rows draw nothing.)
    if (target.clip == nullptr)
        return true;

    // JUCE's fillPath builds its table over the clip's bounds and cuts it
    // to the clip's parts. Only the parts meeting the box can show the
    // stroke; whether the clip covers a row across its bounds (the table's
    // row then left as built) depends on every part on the row.
    const auto clipBounds = target.clip->getBounds();
    thread_local std::vector<juce::Rectangle<int>> parts;
    thread_local std::vector<int> rowCover;
    parts.clear();
    rowCover.assign ((size_t) box.getHeight() + 1, 0);

    for (const auto& r : *target.clip)
    {
        const int top = std::max (r.getY(), box.getY()), bottom = std::min (r.getBottom(), box.getBottom());

        if (top >= bottom)
            continue;

        // The parts of a clip do not overlap: their widths on a row add up to what they cover of it.
        rowCover[(size_t) (top - box.getY())] += r.getWidth();
        rowCover[(size_t) (bottom - box.getY())] -= r.getWidth();

        if (r.intersects (box))
            parts.push_back (r.getIntersection (box));
    }

    if (parts.empty())
        return true;

    if (! valid || offset != keptOffset || path.getBounds() != keptSourceBounds || box != keptBox)
        xbuild (path, offset, box);

    // SavedStateBase::fillPath draws nothing unless the path's bounds meet the clip's.
    if (! keptPathBounds.intersects (clipBounds))
        return true;

    for (size_t i = 1; i < rowCover.size(); ++i)
        rowCover[i] += rowCover[i - 1];

    thread_local std::vector<XItem> clamped, cut;
    thread_local std::vector<XCoverageSpan> spans;
    const int firstRow = std::max (box.getY(), clipBounds.getY()), endRow = std::min (box.getBottom(), clipBounds.getBottom());

    const auto fill = [&] (auto& filler)
    {
        for (int y = firstRow; y < endRow; ++y)
        {
            const int row = y - keptBox.getY();

            if (rowEnds[(size_t) row] == (row == 0 ? 0 : rowEnds[(size_t) row - 1]))
                continue;

            const bool covered = rowCover[(size_t) row] == clipBounds.getWidth();
            const auto first = row == 0 ? 0 : rowEnds[(size_t) row - 1], end = rowEnds[(size_t) row];
            const XPackedRow packed { items.data() + first, keptBox.getX() * xcoverageScale };

            // Mostly the clip's sides gather none of the edges, and a row it
            // covers across them is drawn as kept.
            if (covered && packed.x (0) > clipBounds.getX() * xcoverageScale
                && packed.x ((int) (end - first) - 1) < clipBounds.getRight() * xcoverageScale - 1)
            {
                xcoverageIterateRow (filler, y, packed, (int) (end - first));
                continue;
            }

            xclampRow (row, clipBounds.getX(), clipBounds.getRight(), clamped);

            if (clamped.size() < 2)
                continue;

            // A row the clip covers across its bounds is left as built;
            // on any other, excluding the rest keeps only the x where the
            // level, cut to the parts, changes.
            if (covered)
            {
                xcoverageIterateRow (filler, y, XWorkedRow<XItem> { clamped.data() }, (int) clamped.size());
                continue;
            }

            // The parts on this row near the stroke, joined where they touch.
            spans.clear();

            for (const auto& part : parts)
                if (y >= part.getY() && y < part.getBottom())
                    spans.push_back ({ part.getX(), part.getRight() });

            if (spans.empty())
                continue;

            if (spans.size() > 1)
            {
                std::sort (spans.begin(), spans.end(), [] (const XCoverageSpan& a, const XCoverageSpan& b) { return a.left < b.left; });
                size_t joined = 0;

                for (size_t i = 1; i < spans.size(); ++i)
                {
                    if (spans[i].left <= spans[joined].right)
                        spans[joined].right = std::max (spans[joined].right, spans[i].right);
                    else
                        spans[++joined] = spans[i];
                }

                spans.resize (joined + 1);
            }

            cut.clear();
            int lastLevel = 0, level = 0;
            size_t item = 0, span = 0;
            bool inside = false;

            while (item < clamped.size() || span < spans.size())
            {
                const int spanX = span < spans.size() ? (inside ? spans[span].right : spans[span].left) * xcoverageScale
                                                      : std::numeric_limits<int>::max();
                const int itemX = item < clamped.size() ? clamped[item].x : std::numeric_limits<int>::max();
                const int x = std::min (spanX, itemX);

                if (itemX == x)
                    level = clamped[item++].level;

                if (spanX == x)
                {
                    if (inside)
                        ++span;

                    inside = ! inside;
                }

                const int cutLevel = inside ? level : 0;

                if (cutLevel != lastLevel)
                {
                    cut.push_back ({ x, cutLevel });
                    lastLevel = cutLevel;
                }
            }

            xcoverageIterateRow (filler, y, XWorkedRow<XItem> { cut.data() }, (int) cut.size());
        }
    };

    // Most of a 1-pixel wire is a run of one translucent level across two
    // rows, which JUCE's own filler blends a pixel at a time.
    if (pixels.pixelFormat == juce::Image::ARGB && pixels.pixelStride == (int) sizeof (juce::PixelARGB))
    {
        XCanvasPainting::XRunBlendFiller filler { pixels, colour };
        fill (filler);
    }
    else if (pixels.pixelFormat == juce::Image::ARGB)
    {
        juce::RenderingHelpers::EdgeTableFillers::SolidColour<juce::PixelARGB, false> filler (pixels, colour);
        fill (filler);
    }
    else if (pixels.pixelFormat == juce::Image::RGB)
    {
        juce::RenderingHelpers::EdgeTableFillers::SolidColour<juce::PixelRGB, false> filler (pixels, colour);
        fill (filler);
    }
    else
    {
        return false;
    }

    return true;
}
