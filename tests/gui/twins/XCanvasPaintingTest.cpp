/*
 * Checks XTiledFill and XCanvasPainting by painting the same scene twice on software images and
 * comparing the pixels. The reference comes from plain juce::Graphics calls, or from
 * XwriteOpaqueRow in the case of streamed rows. Both paintings get the same background, clip,
 * origin and scale, so a difference can come only from the code under test. The XfillOpaqueColour
 * and XblendPath checks also read the bool result, where false means that the caller has to paint.
 * XScopedStreamedPasses changes a static threshold shared by the fills, so it must be destroyed
 * before a test that relies on the ordinary value.
 */
#include <gui/twins/XCanvasPainting.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace
{
    /** A tile with every kind of row: the commonest opaque colour, another
        opaque colour, no colour at all, a translucent colour and a mix. */
    juce::Image xcanvasPaintingTile (juce::Image::PixelFormat format)
    {
        // 7 by 5 divides neither side of the 64 by 48 target (64 = 9 * 7 + 1, 48 = 9 * 5 + 3), so
        // a full fill has to cut the last copies short in both directions.
        juce::Image tile (format, 7, 5, true, juce::SoftwareImageType());
        const juce::Colour rows[] = { juce::Colour (0xFFEAEAEAu), juce::Colour (0xFF336699u), juce::Colour (0xFFEAEAEAu),
                                      juce::Colour (0x80FF0000u), juce::Colour (0xFFEAEAEAu) };

        // An RGB image stores no alpha, so the translucent row is made opaque first: 0x80FF0000
        // goes in as 0xFFFF0000. An ARGB tile keeps the row at half strength.
        for (int y = 0; y < tile.getHeight(); ++y)
            for (int x = 0; x < tile.getWidth(); ++x)
                tile.setPixelAt (x, y, format == juce::Image::RGB ? rows[y].withAlpha (1.0f) : rows[y]);

        // One odd pixel in the middle turns row 2 from a single colour into a mixed row, in both
        // formats.
        tile.setPixelAt (3, 2, juce::Colour (0xFF969696u));

        // Only ARGB can hold clear pixels. In an RGB tile row 4 therefore stays the plain colour
        // it shares with row 0.
        if (format == juce::Image::ARGB)
        {
            for (int x = 0; x < tile.getWidth(); ++x)
                tile.setPixelAt (x, 4, juce::Colours::transparentBlack);

            // Row 4 ends up with six clear pixels and one translucent pixel at x = 5, so a fill
            // that skipped the row because it starts clear would be found out.
            tile.setPixelAt (5, 4, juce::Colour (0x40102030u));
        }

        return tile;
    }

    /** Every pass writes its rows past the caches while it lives, however
        few pixels it covers. */
    struct XScopedStreamedPasses
    {
        // The old threshold is swapped out for 0 and put back by the destructor. This also holds
        // when a failing ASSERT returns from the test early, so later tests see the value they
        // expect.
        XScopedStreamedPasses() : kept (std::exchange (XCanvasPainting::C_streamedPassPixels, 0)) {}
        ~XScopedStreamedPasses()    { XCanvasPainting::C_streamedPassPixels = kept; }
        int kept;
    };

    /** A background of its own under every fill, so blending shows. */
    enum class XCanvasPaintingClip { none, holes, ellipse };

    // Paints the background, sets up clip, origin and scale, then fills the area. A null fill
    // gives JUCE's own result as the reference; otherwise XfillArea paints it. leaveOut reaches
    // only XfillArea, and an empty area returns the background alone.
    juce::Image xcanvasPaintingFill (const juce::Image& tile, juce::Image::PixelFormat target, juce::Point<int> origin,
                                     juce::Rectangle<int> area, float scale, XCanvasPaintingClip clip, XTiledFill* fill,
                                     const std::vector<juce::Rectangle<int>>& leaveOut = {})
    {
        juce::Image image (target, 64, 48, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        // Painted before any clip or origin is set, so it covers the whole image. Its alpha runs
        // from half to full, which makes wrong blending visible on a target with alpha too.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x8000FF00u), 0.0f, 0.0f, juce::Colour (0xFF0000FFu), 64.0f, 48.0f, false));
        g.fillAll();

        if (clip == XCanvasPaintingClip::holes)
        {
            // The clip is cut while the origin is still at the image's corner, so these are image
            // pixels: the first hole takes x 5 to 13 and y 6 to 35, whatever origin the case uses.
            g.excludeClipRegion ({ 5, 6, 9, 30 });
            g.excludeClipRegion ({ 30, 0, 4, 4 });
        }
        else if (clip == XCanvasPaintingClip::ellipse)
        {
            // The fractional ellipse has partly covered edge pixels, which no list of whole-pixel
            // rectangles can describe.
            juce::Path shape;
            shape.addEllipse (2.5f, 3.0f, 57.0f, 40.0f);
            g.reduceClipRegion (shape);
        }

        // The origin is set before the scale, so it counts in unscaled pixels. At scale 1.5 the
        // area { 1, 1, 30, 20 } runs from 1.5 to 46.5 across and 1.5 to 31.5 down, giving edges
        // that cover pixels by half.
        g.setOrigin (origin);
        g.addTransform (juce::AffineTransform::scale (scale));

        if (fill != nullptr)
        {
            fill->XfillArea (g, tile, area, leaveOut);
        }
        else
        {
            // The tile is anchored at the Graphics's origin, not at the area's corner, and
            // XfillArea has to agree. With origin { 20, 17 } and an area starting at { -19, -16 },
            // the first image pixel is (1, 1) and shows tile pixel (2, 4), because -19 + 21 = 2
            // and -16 + 20 = 4.
            g.setTiledImageFill (tile, 0, 0, 1.0f);
            g.fillRect (area);
        }

        return image;
    }
}

TEST (XCanvasPaintingTest, ATiledFillDrawsWhatJUCEsTiledFillDraws)
{
    // An RGB tile is opaque, and is written straight into the target where
    // the clip is made of rectangles.
    using Clip = XCanvasPaintingClip;
    // The area is in the Graphics's coordinates. Some cases overhang the image on purpose: origin
    // { 11, 5 } with { -4, -9, 69, 60 } covers x 7 to 75 and y -4 to 55 of a 64 by 48 target.
    struct Case { juce::Image::PixelFormat tile, target; juce::Point<int> origin; juce::Rectangle<int> area; float scale; Clip clip = Clip::none; };
    const Case cases[] =
    {
        { juce::Image::RGB,  juce::Image::ARGB, {  0,  0 }, {   0,   0, 64, 48 }, 1.0f },
        { juce::Image::RGB,  juce::Image::RGB,  {  0,  0 }, {   3,   2, 50, 33 }, 1.0f },
        { juce::Image::ARGB, juce::Image::ARGB, { 20, 17 }, { -19, -16, 61, 45 }, 1.0f },
        { juce::Image::ARGB, juce::Image::RGB,  { 11,  5 }, {  -4,  -9, 29, 40 }, 1.0f },
        { juce::Image::RGB,  juce::Image::ARGB, {  0,  0 }, {   1,   1, 30, 20 }, 1.5f },
        { juce::Image::RGB,  juce::Image::ARGB, { 20, 17 }, { -19, -16, 61, 45 }, 1.0f, Clip::holes },
        { juce::Image::RGB,  juce::Image::RGB,  { 11,  5 }, {  -4,  -9, 69, 60 }, 1.0f, Clip::holes },
        { juce::Image::RGB,  juce::Image::ARGB, { -3,  2 }, {   0,   0, 64, 48 }, 1.0f, Clip::ellipse },
        { juce::Image::ARGB, juce::Image::RGB,  {  4,  1 }, {   2,   3, 50, 40 }, 1.0f, Clip::ellipse },
    };

    for (const auto& c : cases)
    {
        const auto tile = xcanvasPaintingTile (c.tile);
        // One fill serves all three passes of a case, so that state kept from the first is used
        // again, and each case starts with a new one.
        XTiledFill fill;
        const auto expected = xcanvasPaintingFill (tile, c.target, c.origin, c.area, c.scale, c.clip, nullptr);

        // Twice: the second fill works from the first one's analysis; then
        // once more with the rows written past the caches.
        for (int pass = 0; pass < 3; ++pass)
        {
            // Declared inside the loop body, so the threshold is restored at the end of the pass
            // and the next case starts with ordinary writes again.
            std::optional<XScopedStreamedPasses> streamed;

            if (pass == 2)
                streamed.emplace();

            const auto drawn = xcanvasPaintingFill (tile, c.target, c.origin, c.area, c.scale, c.clip, &fill);

            for (int y = 0; y < expected.getHeight(); ++y)
                for (int x = 0; x < expected.getWidth(); ++x)
                    ASSERT_EQ (drawn.getPixelAt (x, y).getARGB(), expected.getPixelAt (x, y).getARGB())
                        << "at " << x << "," << y << " in " << c.area.toString() << " pass " << pass;
        }
    }

    // A null tile fills nothing.
    juce::Image image (juce::Image::ARGB, 8, 8, true);
    juce::Graphics g (image);
    XTiledFill().XfillArea (g, {}, { 0, 0, 8, 8 });
    // The image was created cleared, so a pixel in the middle of the area that is still clear
    // shows that nothing was painted there.
    EXPECT_EQ (image.getPixelAt (4, 4), juce::Colours::transparentBlack);
}

TEST (XCanvasPaintingTest, FillsLeaveOutTheGivenAreasOnlyWhereTheyWriteThePixelsThemselves)
{
    // Disjoint areas in the Graphics's coordinates: two side by side on the
    // same rows, one reaching above and left of the fill, one across its
    // right edge, one wholly outside it, and an empty one.
    const std::vector<juce::Rectangle<int>> leaveOut = { { 2, 4, 6, 9 }, { 10, 6, 5, 20 }, { -30, -30, 33, 35 },
                                                         { 40, 20, 40, 5 }, { 100, 100, 4, 4 }, { 20, 30, 0, 9 } };
    using Clip = XCanvasPaintingClip;
    // leftOut says which reference holds inside the given areas: the bare background when true,
    // the complete fill when false.
    struct Case { juce::Image::PixelFormat tile, target; juce::Point<int> origin; juce::Rectangle<int> area; float scale; Clip clip; bool leftOut; };
    const Case cases[] =
    {
        { juce::Image::RGB,  juce::Image::ARGB, {  0,  0 }, {   0,   0, 64, 48 }, 1.0f, Clip::none,    true },
        { juce::Image::RGB,  juce::Image::RGB,  {  7,  3 }, {  -4,  -2, 60, 50 }, 1.0f, Clip::holes,   true },
        // A translucent tile, a scaled context and a curved clip go through
        // JUCE, which fills the areas as well.
        { juce::Image::ARGB, juce::Image::ARGB, {  7,  3 }, {  -4,  -2, 60, 50 }, 1.0f, Clip::none,    false },
        { juce::Image::RGB,  juce::Image::ARGB, {  0,  0 }, {   0,   0, 40, 30 }, 1.5f, Clip::none,    false },
        { juce::Image::RGB,  juce::Image::ARGB, { -3,  2 }, {   0,   0, 64, 48 }, 1.0f, Clip::ellipse, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.area.toString());
        const auto tile = xcanvasPaintingTile (c.tile);
        // An empty area draws nothing, so this is the background alone, made under the same clip
        // and origin as the other two images.
        const auto before = xcanvasPaintingFill (tile, c.target, c.origin, {}, c.scale, c.clip, nullptr);
        const auto whole = xcanvasPaintingFill (tile, c.target, c.origin, c.area, c.scale, c.clip, nullptr);
        XTiledFill fill;
        const auto drawn = xcanvasPaintingFill (tile, c.target, c.origin, c.area, c.scale, c.clip, &fill, leaveOut);
        int untouched = 0;

        for (int y = 0; y < whole.getHeight(); ++y)
            for (int x = 0; x < whole.getWidth(); ++x)
            {
                // The areas move with the origin: { 2, 4, 6, 9 } at { 7, 3 } covers x 9 to 14 and
                // y 7 to 15. The scale is not applied, which does not affect the comparison, as
                // the scaled case expects the complete fill everywhere.
                const bool inHole = std::any_of (leaveOut.begin(), leaveOut.end(),
                                                 [&] (const auto& r) { return (r + c.origin).contains (x, y); });
                const auto& expected = inHole && c.leftOut ? before : whole;
                ASSERT_EQ (drawn.getPixelAt (x, y).getARGB(), expected.getPixelAt (x, y).getARGB()) << "at " << x << "," << y;
                // Counts the pixels in the areas that a complete fill would change. Without a fair
                // number of them, a fill that ignored the areas could still pass.
                untouched += inHole && whole.getPixelAt (x, y) != before.getPixelAt (x, y) ? 1 : 0;
            }

        EXPECT_GT (untouched, 100) << "the areas left out lie where the fill draws";
    }

    // An opaque colour is written directly around the areas (its rows
    // streamed past the caches or not); a translucent one, or a scaled
    // context, is left to the caller.
    for (auto format : { juce::Image::ARGB, juce::Image::RGB })
    for (bool streamedPass : { false, true })
    {
        SCOPED_TRACE (streamedPass ? "streamed" : "cached");
        // Made anew for each round, so the cached rounds run with the ordinary threshold even
        // after a streamed one.
        std::optional<XScopedStreamedPasses> streamed;

        if (streamedPass)
            streamed.emplace();

        juce::Image image (format, 64, 48, true, juce::SoftwareImageType());
        image.clear (image.getBounds(), juce::Colour (0xFF102030u));
        juce::Graphics g (image);
        // Cut before the origin moves, so it takes image columns 50 to 63. The fill must respect
        // the clip as well as the areas it is told to leave out.
        g.excludeClipRegion ({ 50, 0, 14, 48 });
        g.setOrigin ({ 7, 3 });
        // The clip bounds come back in moved coordinates, here { -7, -3, 50, 48 }. This refused
        // call runs before the accepted one, so any translucent paint it left in the holes or the
        // clipped strip would fail the pixel check below.
        EXPECT_FALSE (XCanvasPainting::XfillOpaqueColour (g, juce::Colour (0x80FFFFFFu), g.getClipBounds(), leaveOut));
        EXPECT_TRUE (XCanvasPainting::XfillOpaqueColour (g, juce::Colour (0xFFC0D0E0u), g.getClipBounds(), leaveOut));

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const bool inHole = x >= 50 || std::any_of (leaveOut.begin(), leaveOut.end(),
                                                            [&] (const auto& r) { return (r + juce::Point<int> (7, 3)).contains (x, y); });
                ASSERT_EQ (image.getPixelAt (x, y).getARGB(), inHole ? 0xFF102030u : 0xFFC0D0E0u) << "at " << x << "," << y;
            }

        // The pixels have been read by now, so only the refusal counts here.
        g.addTransform (juce::AffineTransform::scale (2.0f));
        EXPECT_FALSE (XCanvasPainting::XfillOpaqueColour (g, juce::Colour (0xFFC0D0E0u), g.getClipBounds(), leaveOut));
    }
}

TEST (XCanvasPaintingTest, FillsWriteTheInlaysTheyCanInTheirOwnSweep)
{
    // The copies' pixels: opaque, a different colour at every place.
    juce::Image copies (juce::Image::ARGB, 80, 40, false, juce::SoftwareImageType());

    // The largest values are 79 * 3 = 237, 39 * 5 = 195 and 79 + 39 = 118. None wraps in eight
    // bits, so no two places share a colour and a copy taken from the wrong place shows.
    for (int y = 0; y < copies.getHeight(); ++y)
        for (int x = 0; x < copies.getWidth(); ++x)
            copies.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 3), (juce::uint8) (y * 5), (juce::uint8) (x + y), (juce::uint8) 0xFF));

    // The inlays hold raw pointers into this data, so it has to stay alive until the last fill
    // that is given a list.
    const juce::Image::BitmapData source (copies, juce::Image::BitmapData::readOnly);

    // In the Graphics's coordinates, disjoint: side by side on the same
    // rows (written), one whose pixels are not given, one across the
    // fill's right edge and one across its top (left out: the caller
    // writes them), and one wholly outside the fill.
    struct Inlay { juce::Rectangle<int> area; juce::Point<int> from; bool given, written; };
    // from is the corner in copies that belongs to the area's corner, and written is the flag
    // expected afterwards. The inlay wholly outside the fill counts as written, since it leaves
    // the caller nothing to do.
    const Inlay inlays[] = { { { 2, 4, 6, 9 }, { 0, 0 }, true, true }, { { 8, 4, 27, 20 }, { 30, 5 }, true, true },
                             { { 20, 30, 8, 8 }, { 0, 0 }, false, false }, { { 40, 20, 40, 5 }, { 0, 30 }, true, false },
                             { { 30, -5, 6, 8 }, { 70, 0 }, true, false }, { { 100, 100, 4, 4 }, { 0, 0 }, true, true } };
    const juce::Point<int> origin (7, 3);
    // Moved by the origin this is x 3 to 62 and y 1 to 50, so the fill also runs past the bottom
    // of the 48 rows.
    const juce::Rectangle<int> area (-4, -2, 60, 50);
    const juce::Colour colour (0xFFC0D0E0u);
    const auto tile = xcanvasPaintingTile (juce::Image::RGB);

    for (auto format : { juce::Image::ARGB, juce::Image::RGB })
    for (bool tiled : { true, false })
    for (bool streamedPass : { false, true })
    for (bool holes : { false, true })
    {
        SCOPED_TRACE (juce::String (tiled ? "tile " : "colour ") + (streamedPass ? "streamed " : "cached ") + (holes ? "holes" : "whole"));
        std::optional<XScopedStreamedPasses> streamed;

        if (streamedPass)
            streamed.emplace();

        // Built again for every combination, because the fill changes the drawn flags in it.
        std::vector<XCanvasPainting::XInlay> list;

        // Each flag starts as the opposite of what is expected, so the fill has to set it in both
        // directions; an entry it never touched would fail.
        for (const auto& inlay : inlays)
            list.push_back ({ inlay.area, inlay.given ? source.getPixelPointer (inlay.from.x, inlay.from.y) : nullptr, source.lineStride, ! inlay.written });

        // Paints one image: with shortcut false by JUCE and without inlays, with shortcut true by
        // the code under test. Only the second kind touches list.
        const auto paint = [&] (bool shortcut)
        {
            juce::Image image (format, 64, 48, false, juce::SoftwareImageType());
            image.clear (image.getBounds(), juce::Colour (0xFF102030u));
            juce::Graphics g (image);

            // Set before the origin, so in image pixels. The first inlay lands on x 9 to 14 and
            // the hole ends at x 13, which leaves one column of it visible; it is still expected
            // to be marked drawn.
            if (holes)
                g.excludeClipRegion ({ 5, 6, 9, 30 });

            g.setOrigin (origin);

            if (! shortcut)
            {
                // The colour set below replaces this tile as the current fill when the round is
                // not a tiled one.
                g.setTiledImageFill (tile, 0, 0, 1.0f);

                if (! tiled)
                    g.setColour (colour);

                g.fillRect (area);
            }
            else if (tiled)
            {
                XTiledFill().XfillArea (g, tile, area, list);
            }
            else
            {
                EXPECT_TRUE (XCanvasPainting::XfillOpaqueColour (g, colour, area, list));
            }

            return image;
        };

        const auto whole = paint (false), drawn = paint (true);
        juce::Image before (format, 64, 48, false, juce::SoftwareImageType());
        before.clear (before.getBounds(), juce::Colour (0xFF102030u));

        for (size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ (list[i].drawn, inlays[i].written) << "inlay " << i;

        for (int y = 0; y < whole.getHeight(); ++y)
            for (int x = 0; x < whole.getWidth(); ++x)
            {
                const bool clipped = holes && juce::Rectangle<int> (5, 6, 9, 30).contains (x, y);
                auto expected = whole.getPixelAt (x, y);

                // A written inlay shows its copy: image pixel (16, 8) lies one right and one down
                // in the inlay at (15, 7), so it comes from copies (31, 6). Clipped pixels, and
                // inlays left to the caller, keep the background rather than the fill.
                for (const auto& inlay : inlays)
                    if (const auto at = inlay.area + origin; at.contains (x, y))
                        expected = inlay.written && ! clipped ? copies.getPixelAt (inlay.from.x + x - at.getX(), inlay.from.y + y - at.getY())
                                                              : before.getPixelAt (x, y);

                ASSERT_EQ (drawn.getPixelAt (x, y).getARGB(), expected.getARGB()) << "at " << x << "," << y;
            }
    }

    // A context the fills leave to JUCE (scaled) fills the inlays' areas and
    // marks none drawn.
    std::vector<XCanvasPainting::XInlay> list { { { 2, 4, 6, 9 }, source.getPixelPointer (0, 0), source.lineStride, true } };
    juce::Image scaled[2];

    for (int way = 0; way < 2; ++way)
    {
        // Way 0 goes through XfillArea with an inlay and way 1 through JUCE without one. Equal
        // images therefore mean that the inlay's area was filled like the rest.
        scaled[way] = juce::Image (juce::Image::ARGB, 64, 48, true, juce::SoftwareImageType());
        juce::Graphics g (scaled[way]);
        g.addTransform (juce::AffineTransform::scale (1.5f));

        if (way == 0)
        {
            XTiledFill().XfillArea (g, tile, { 0, 0, 40, 30 }, list);
        }
        else
        {
            g.setTiledImageFill (tile, 0, 0, 1.0f);
            g.fillRect (0, 0, 40, 30);
        }
    }

    // The flag went in as true, so the fill must clear it even when it hands the work to JUCE.
    // Otherwise the caller would not draw the inlay.
    EXPECT_FALSE (list[0].drawn);

    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ (scaled[0].getPixelAt (x, y).getARGB(), scaled[1].getPixelAt (x, y).getARGB()) << "at " << x << "," << y;
}

TEST (XCanvasPaintingTest, AStreamedRowWritesWhatAPlainRowWrites)
{
    // Rows from every place in a cache line, shorter than one, ending on a
    // line's edge or just past it, and across several, in both formats: the
    // same bytes as the plain write, and the pixels either side untouched.
    std::vector<juce::PixelARGB> source (160);

    // The products wrap at 256, but 7 is odd, so the 160 red values all differ and a row written
    // one pixel off cannot match.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = juce::PixelARGB (0xFF, (juce::uint8) (i * 7), (juce::uint8) (i * 13), (juce::uint8) (i * 29));

    for (auto format : { juce::Image::ARGB, juce::Image::RGB })
        for (int x = 0; x < 20; ++x)
            for (int width : { 0, 1, 3, 15, 16, 17, 31, 32, 33, 47, 48, 64, 100, 140 })
            {
                // The furthest write ends before x = 19 + 140 = 159, so there are pixels to its
                // right in all cases. Writing to the middle of three rows leaves one above and one
                // below to show stray bytes.
                juce::Image plain (format, 180, 3, false, juce::SoftwareImageType());
                juce::Image streamed (format, 180, 3, false, juce::SoftwareImageType());

                for (auto* image : { &plain, &streamed })
                    image->clear (image->getBounds(), juce::Colour (0xFF123456u));

                {
                    juce::Image::BitmapData to (plain, juce::Image::BitmapData::readWrite);
                    XCanvasPainting::XwriteOpaqueRow (to, x, 1, source.data(), width);
                }

                {
                    juce::Image::BitmapData to (streamed, juce::Image::BitmapData::readWrite);
                    XCanvasPainting::XstreamOpaqueRow (to, x, 1, source.data(), width);
                    // Ends the streamed writes before the image is read back below.
                    XCanvasPainting::XfinishStreamedRows();
                }

                const juce::Image::BitmapData a (plain, juce::Image::BitmapData::readOnly);
                const juce::Image::BitmapData b (streamed, juce::Image::BitmapData::readOnly);

                // Compares only the pixels' bytes, width times pixel stride, so any padding at the
                // end of a line is left out.
                for (int y = 0; y < 3; ++y)
                    ASSERT_EQ (std::memcmp (a.getLinePointer (y), b.getLinePointer (y), (size_t) (a.width * a.pixelStride)), 0)
                        << "row " << y << " of a write of " << width << " at " << x << (format == juce::Image::RGB ? " (RGB)" : "");

                // (The source's first pixel is opaque black.)
                if (width > 0)
                    ASSERT_EQ (b.getPixelColour (x, 1).getARGB(), 0xFF000000u) << "nothing written at " << x;
            }
}

TEST (XCanvasPaintingTest, APathFilledWithinABoxUnderAClipOfManyRectanglesHasJUCEsPixels)
{
    // A wire's stroke: a bent route with rounded corners, one pixel wide,
    // and a thick translucent one across it.
    juce::Path route;
    // Coordinates at .5 put a line one pixel wide exactly on whole pixels: y = 7.5 covers row 7
    // from edge to edge. The curve between the straight runs adds partly covered pixels.
    route.startNewSubPath (3.0f, 7.5f);
    route.lineTo (41.0f, 7.5f);
    route.quadraticTo (47.3f, 8.1f, 47.5f, 19.0f);
    route.lineTo (47.5f, 38.0f);
    route.lineTo (96.0f, 38.0f);
    juce::Path stroke, thick;
    juce::PathStrokeType (1.0f).createStrokedPath (stroke, route, {}, 4.0f);
    juce::PathStrokeType (4.0f).createStrokedPath (thick, route, juce::AffineTransform::translation (2.0f, 3.0f), 4.0f);

    // Scattered dirty areas, some meeting the box, some not, some along its edges.
    juce::RectangleList<int> scattered;

    // The remainders spread the rectangles in a fixed pattern, the same on every run: i = 5 gives
    // x = 185 % 110 = 75, y = 115 % 60 = 55, width 11 and height 7.
    for (int i = 0; i < 24; ++i)
        scattered.add ({ (i * 37) % 110, (i * 23) % 60, 6 + i % 9, 4 + (i * 5) % 11 });

    // A long wire's route between rows of blocks: out, down, all the way
    // back across, down and in, across a grid of small dirty areas, most
    // of whose rows it draws nothing on.
    juce::Path back, across;
    back.startNewSubPath (100.0f, 6.5f);
    back.lineTo (112.5f, 6.5f);
    back.lineTo (112.5f, 33.5f);
    back.lineTo (2.5f, 33.5f);
    back.lineTo (2.5f, 57.5f);
    back.lineTo (20.0f, 57.5f);
    juce::PathStrokeType (1.0f).createStrokedPath (across, back.createPathWithRoundedCorners (10.0f), {}, 4.0f);
    juce::RectangleList<int> grid;

    // x is a multiple of 9, so x % 3 is 0 and each rectangle is 4 rows high, on rows 1 to 4, 8 to
    // 11 and so on. Widths stay between 5 and 7, so neighbours never touch and cannot merge into
    // larger rectangles.
    for (int y = 1; y < 64; y += 7)
        for (int x = 9; x < 110; x += 9)
            grid.add ({ x, y, 5 + (x + y) % 3, 4 + x % 3 });

    // Each path is drawn with both the opaque and the translucent colour, at both origins and
    // under both kinds of clip.
    for (const juce::Point<int> origin : { juce::Point<int>(), juce::Point<int> (7, -3) })
        for (const auto& fill : { juce::FillType (juce::Colour (0xFF000000u)), juce::FillType (juce::Colour (0x90FF2020u)) })
            for (const auto* path : { &stroke, &thick, &across })
                for (const bool covering : { false, true })
            {
                SCOPED_TRACE (juce::String (origin.x) + (covering ? " all of the stroke in many parts" : " scattered"));
                // In the path's own coordinates, with a ring of one pixel around everything the
                // path can cover. Adding the origin turns it into image pixels, as the clip checks
                // below do.
                const auto box = path->getBounds().getSmallestIntegerContainer().expanded (1);
                auto clip = path == &across ? grid : scattered;

                if (path == &across)
                {
                    // Counts the clip's parts inside the box, since parts elsewhere would not make
                    // this path's clip a complicated one.
                    auto within = clip;
                    within.clipTo (box + origin);
                    EXPECT_GT (within.getNumRectangles(), 8);
                }

                // The stroke's pixels wholly within the clip, cut into
                // overlapping bands and blocks (as a wire's own dirty area
                // meets its neighbours'), the ring around them in part.
                if (covering)
                {
                    // The box without its ring, in image pixels like the clip it is added to.
                    const auto reach = path->getBounds().getSmallestIntegerContainer() + origin;

                    // Bands 9 rows high start every 7 rows and so overlap by 2. Their left edges
                    // step in by up to 4 columns (y = 8 gives 24 % 5 = 4), while the right edge
                    // stays put because the width shrinks by the same amount.
                    for (int y = reach.getY(); y < reach.getBottom(); y += 7)
                        clip.add ({ reach.getX() + (y * 3) % 5, y, reach.getWidth() - (y * 3) % 5, 9 });

                    for (int x = reach.getX(); x < reach.getRight(); x += 17)
                        clip.add ({ x, reach.getY() - 1, 6, reach.getHeight() + 1 });

                    // Five columns close the gaps of up to four that the bands leave at the left,
                    // which the check that follows depends on.
                    clip.add ({ reach.getX(), reach.getY(), 5, reach.getHeight() });
                    EXPECT_TRUE (clip.containsRectangle (reach));
                    auto within = clip;
                    within.clipTo (box + origin);
                    EXPECT_GT (within.getNumRectangles(), 4);
                }
                juce::Image images[2];

                for (int way = 0; way < 2; ++way)
                {
                    images[way] = juce::Image (juce::Image::ARGB, 120, 64, true, juce::SoftwareImageType());
                    juce::Graphics g (images[way]);
                    g.setGradientFill (juce::ColourGradient (juce::Colour (0x8000FF00u), 0.0f, 0.0f, juce::Colour (0xFF0000FFu), 120.0f, 64.0f, false));
                    g.fillAll();
                    // The clip is in image pixels, so it has to be set before the origin moves.
                    g.reduceClipRegion (clip);
                    g.setOrigin (origin);
                    ASSERT_GT (clip.getNumRectangles(), 4);

                    if (way == 0)
                    {
                        XCanvasPainting::XfillPathWithin (g, *path, fill, box);
                    }
                    else
                    {
                        // Here the origin has already moved, so the box is in the path's
                        // coordinates, just as XfillPathWithin receives it. The reference limits
                        // itself to the box by its clip.
                        g.reduceClipRegion (box);
                        g.setFillType (fill);
                        g.fillPath (*path);
                    }
                }

                int differences = 0, painted = 0;

                for (int y = 0; y < 64; ++y)
                    for (int x = 0; x < 120; ++x)
                    {
                        differences += images[0].getPixelAt (x, y) != images[1].getPixelAt (x, y) ? 1 : 0;
                        // The background holds no opaque black, so such a pixel in the reference
                        // is one the opaque stroke covers fully. A translucent fill cannot produce
                        // it, which is why the check below excuses that case.
                        painted += images[1].getPixelAt (x, y).getARGB() == 0xFF000000u ? 1 : 0;
                    }

                EXPECT_EQ (differences, 0);
                EXPECT_TRUE (fill.colour.getAlpha() < 255 || painted > 0) << "the clip shows nothing of the stroke";
            }
}

TEST (XCanvasPaintingTest, BlendedPathMatchesJUCEsFillPixelForPixel)
{
    // A curve's fill and a stroke of it, with runs of every length and edges of every coverage.
    juce::Path fill;
    fill.startNewSubPath (3.0f, 40.0f);

    // The curve crosses the base line y = 40 near x = 45 and again near x = 90, so the closed
    // shape has parts both above and below it.
    for (int x = 3; x < 115; ++x)
        fill.lineTo ((float) x, 40.0f - 30.0f * std::sin ((float) x * 0.07f) * std::exp (-(float) x * 0.01f));

    fill.lineTo (114.0f, 40.0f);
    fill.closeSubPath();
    juce::Path stroke;
    juce::PathStrokeType (1.5f).createStrokedPath (stroke, fill);

    juce::RectangleList<int> scattered;

    for (int i = 0; i < 9; ++i)
        scattered.add ({ (i * 37) % 100, (i * 13) % 50, 23 + i, 11 + (i * 5) % 7 });

    // No value means that no clip is set and the image's own edges are the only limit.
    struct Clip { const char* what; std::optional<juce::RectangleList<int>> rectangles; };
    const Clip clips[] = { { "whole", std::nullopt }, { "scattered", scattered } };

    // The alphas include 0x01 and 0xFE, the two ends of the translucent range, where rounding
    // errors in the blending show most easily.
    for (const auto colour : { juce::Colour (0x80FFC0CBu), juce::Colour (0xB200BFFFu), juce::Colour (0x01FFFFFFu), juce::Colour (0xFE123456u) })
        for (const auto origin : { juce::Point<int> (0, 0), juce::Point<int> (5, -3) })
            for (const auto& clip : clips)
                for (const auto* path : { &fill, &stroke })
                {
                    SCOPED_TRACE (juce::String::toHexString ((int) colour.getARGB()) + " " + clip.what + " " + juce::String (origin.x));
                    juce::Image images[2];

                    for (int way = 0; way < 2; ++way)
                    {
                        images[way] = juce::Image (juce::Image::ARGB, 120, 64, true, juce::SoftwareImageType());
                        juce::Graphics g (images[way]);
                        // A background of every level, see-through at its top.
                        g.setGradientFill (juce::ColourGradient (juce::Colour (0x2000FF00u), 0.0f, 0.0f, juce::Colour (0xFFFF00FFu), 120.0f, 64.0f, false));
                        g.fillAll();

                        if (clip.rectangles)
                            g.reduceClipRegion (*clip.rectangles);

                        g.setOrigin (origin);
                        // Neither call below takes a colour, so both work from the one set on the
                        // Graphics.
                        g.setColour (colour);

                        if (way == 0)
                            EXPECT_TRUE (XCanvasPainting::XblendPath (g, *path));
                        else
                            g.fillPath (*path);
                    }

                    int differences = 0;

                    // Differences are counted over the whole image, so a failure reports how many
                    // pixels are off rather than stopping at the first.
                    for (int y = 0; y < 64; ++y)
                        for (int x = 0; x < 120; ++x)
                            differences += images[0].getPixelAt (x, y).getARGB() != images[1].getPixelAt (x, y).getARGB() ? 1 : 0;

                    EXPECT_EQ (differences, 0);
                }

    // An opaque colour is left to JUCE.
    juce::Image image (juce::Image::ARGB, 8, 8, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.setColour (juce::Colours::red);
    // The refusal leaves the painting to the caller, who would then use fillPath as the reference
    // above does.
    EXPECT_FALSE (XCanvasPainting::XblendPath (g, fill));
}
