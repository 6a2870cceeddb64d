#include "XCanvasPainting.h"

#include <map>

bool XCanvasPainting::C_shortcutsEnabled = true;

bool XCanvasPainting::XisUnscaled (const juce::Graphics& g)
{
    return g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f;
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

void XTiledFill::XfillArea (juce::Graphics& g, const juce::Image& tile, juce::Rectangle<int> area)
{
    if (! tile.isValid() || area.isEmpty())
        return;

    if (! XCanvasPainting::C_shortcutsEnabled || ! XCanvasPainting::XisUnscaled (g))
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setTiledImageFill (tile, 0, 0, 1.0f);
        g.fillRect (area);
        return;
    }

    if (tile.getPixelData() != analysed.getPixelData())
        xanalyse (tile);

    const int tileWidth = tile.getWidth(), tileHeight = tile.getHeight();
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
