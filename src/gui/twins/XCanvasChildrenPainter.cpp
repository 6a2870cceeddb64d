#include "XCanvasChildrenPainter.h"

#include "XCanvasPainting.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

XCanvasChildrenPainter::XCanvasChildrenPainter (juce::Component& canvasToPaint)
    : canvas (canvasToPaint)
{
}

void XCanvasChildrenPainter::xpaintChild (juce::Component& child, juce::Graphics& g)
{
    g.setOrigin (child.getPosition());

    if (auto* cached = child.getCachedComponentImage())
        cached->paint (g);
    else
        child.paintEntireComponent (g, false);
}

void XCanvasChildrenPainter::paint (juce::Graphics& g)
{
    // JUCE looks for opaque areas to leave out of every ancestor's paint
    // through all the children of a canvas that is not opaque: the
    // canvas says what it is before the next paint of its window. (A change
    // of backdrop that makes it see-through shows the pixels it held for one
    // paint, the repaint asked for here then paints what lies beneath.)
    if (auto* backdrop = dynamic_cast<XCanvasBackdrop*> (&canvas))
        if (const bool opaque = backdrop->XcoversEveryPixel(); opaque != canvas.isOpaque())
            canvas.setOpaque (opaque);

    if (! XCanvasPainting::C_shortcutsEnabled || canvas.getComponentEffect() != nullptr || canvas.getAlpha() < 1.0f)
        return canvas.paintEntireComponent (g, false);

    const auto clipBounds = g.getClipBounds();

    {
        juce::Graphics::ScopedSaveState state (g);
        canvas.paint (g);
    }

    const auto& children = canvas.getChildren();
    const int count = children.size();

    bool opaqueNoted = false;

    XCanvasPainting::XPixelTarget target;
    std::optional<juce::Image::BitmapData> pixels;

    if (XCanvasPainting::XgetPixelTarget (g, target))
        pixels.emplace (target.image, juce::Image::BitmapData::readWrite);

    // The blocks' copies of a pass larger than the caches go past them, as
    // the backdrop under them did.
    target.streamed = pixels.has_value() && XCanvasPainting::XstreamsRows (clipBounds);

    const bool scattered = target.clip != nullptr && target.clip->getNumRectangles() > 1;

    // The canvas's pass brought every child in once; the backdrop and the
    // blocks' copies since pushed them out of the caches again. Each child's
    // fields, its kept image and what that paints from are three loads, each
    // waiting for the one before: they are asked for in three steps ahead of
    // the child painted, the image found a few children before its paint.
    // (Children and their images do not change while a canvas paints.)
    constexpr int componentAhead = 12, imageAhead = 6, kindAhead = 3;
    std::array<XCanvasDirectImage*, kindAhead + 1> kinds {};

    // Only the children the clip shows are looked at further: a window's
    // step repaints a few of thousands.
    const auto shown = [&children, clipBounds] (int index)
    {
        const auto* child = children.getUnchecked (index);
        return child->isVisible() && clipBounds.intersects (child->getBounds());
    };

    const auto findKind = [&children, &shown, &pixels] (int index) -> XCanvasDirectImage*
    {
        if (! shown (index))
            return nullptr;

        auto* cached = children.getUnchecked (index)->getCachedComponentImage();
        XCanvasDirectImage* found = XBlockImageCache::XfromImage (cached);

        if (found == nullptr && cached != nullptr)
            found = dynamic_cast<XCanvasDirectImage*> (cached);

        if (found != nullptr)
            found->XprefetchPaint (pixels.has_value() ? &*pixels : nullptr);

        return found;
    };

    for (int i = 0; i < std::min (kindAhead, count); ++i)
        kinds[(size_t) i] = findKind (i);

    for (int i = 0; i < count; ++i)
    {
        XCanvasPainting::XprefetchComponent (children, i + componentAhead);

        if (i + imageAhead < count && shown (i + imageAhead))
            if (auto* image = children.getUnchecked (i + imageAhead)->getCachedComponentImage())
                __builtin_prefetch (image);

        if (i + kindAhead < count)
            kinds[(size_t) (i + kindAhead) % kinds.size()] = findKind (i + kindAhead);

        auto& child = *children[i];
        XCanvasDirectImage* const kept = kinds[(size_t) i % kinds.size()];

        if (! child.isVisible())
            continue;

        if (child.isTransformed())
        {
            juce::Graphics::ScopedSaveState state (g);
            g.addTransform (child.getTransform());

            if ((child.isPaintingUnclipped() && ! g.isClipEmpty()) || g.reduceClipRegion (child.getBounds()))
                xpaintChild (child, g);

            continue;
        }

        if (! clipBounds.intersects (child.getBounds()))
            continue;

        // Within the bounds of a clip of many parts (a drag's dirty areas),
        // a block may still miss every part, and would clip itself to
        // nothing through a copy of the whole clip. (A wire looks at the
        // parts near it itself.)
        if (kept != nullptr && scattered && kept->XskipsClipsMissingIt()
            && ! g.getInternalContext().clipRegionIntersects (child.getBounds()))
            continue;

        // The state JUCE saved and restored around the children before may
        // be another object now: its clip is asked for again.
        if (kept != nullptr && pixels.has_value())
            if (XCanvasPainting::XgetPixelTarget (g, target) && kept->XpaintInto (target, *pixels, target.origin + child.getPosition()))
                continue;

        juce::Graphics::ScopedSaveState state (g);

        if (child.isPaintingUnclipped())
        {
            xpaintChild (child, g);
        }
        else if (g.reduceClipRegion (child.getBounds()))
        {
            // A clipped child is clipped further by every opaque sibling
            // above it: those are noted once, when the first one asks, not
            // looked for among all the siblings for each.
            if (! std::exchange (opaqueNoted, true))
            {
                opaqueChildren.clear();

                for (int j = 0; j < count; ++j)
                    if (children[j]->isOpaque() && children[j]->isVisible() && ! children[j]->isTransformed())
                        opaqueChildren.push_back (j);
            }

            bool nothingClipped = true;

            for (auto it = std::upper_bound (opaqueChildren.begin(), opaqueChildren.end(), i); it != opaqueChildren.end(); ++it)
            {
                nothingClipped = false;
                g.excludeClipRegion (children[*it]->getBounds());
            }

            if (nothingClipped || ! g.isClipEmpty())
                xpaintChild (child, g);
        }
    }

    if (target.streamed)
        XCanvasPainting::XfinishStreamedRows();

    pixels.reset();
    juce::Graphics::ScopedSaveState state (g);
    canvas.paintOverChildren (g);
}
