// A path's kept coverage filled into an image against JUCE's own fillPath,
// pixel for pixel: single clips whose sides cut the
// stroke anywhere, clips of many parts, moved and changed paths, both pixel
// formats, opaque and translucent colours.

#include <gui/twins/XPathCoverage.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
    constexpr int xcoverageWidth = 130, xcoverageHeight = 72;

    /** A backdrop that every blend changes visibly. */
    juce::Image xcoverageBackdrop (juce::Image::PixelFormat format)
    {
        juce::Image image (format, xcoverageWidth, xcoverageHeight, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x8000FF00u), 0.0f, 0.0f, juce::Colour (0xFF0000FFu),
                                                 (float) xcoverageWidth, (float) xcoverageHeight, false));
        g.fillAll();
        return image;
    }

    /** JUCE's fill of path at origin under clip, as a drawable fills its stroke. */
    void xcoverageJUCEFill (juce::Image& image, const juce::RectangleList<int>& clip, juce::Point<int> origin,
                            const juce::Path& path, juce::Colour colour)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (clip);
        g.setOrigin (origin);
        g.setColour (colour);
        g.fillPath (path);
    }

    /** The kept coverage's fill of the same. */
    bool xcoverageKeptFill (XPathCoverage& coverage, juce::Image& image, const juce::RectangleList<int>& clip,
                            juce::Point<int> origin, const juce::Path& path, juce::Colour colour)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (clip);
        g.setOrigin (origin);
        XCanvasPainting::XPixelTarget target;

        if (! XCanvasPainting::XgetPixelTarget (g, target))
            return false;

        juce::Image::BitmapData pixels (target.image, juce::Image::BitmapData::readWrite);
        return coverage.XfillInto (target, pixels, path, target.origin, colour.getPixelARGB());
    }

    int xcoverageDifferences (const juce::Image& a, const juce::Image& b)
    {
        int n = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                n += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

        return n;
    }

    juce::Path xcoverageStroke (const juce::Path& route, float thickness)
    {
        juce::Path stroke;
        juce::PathStrokeType (thickness).createStrokedPath (stroke, route, {}, 4.0f);
        return stroke;
    }

    /** Strokes as wires have them: bent routes with rounded corners on
        whole and half pixels and off them, one pixel wide and thick, and an
        even-odd star. */
    std::vector<juce::Path> xcoveragePaths()
    {
        std::vector<juce::Path> paths;
        juce::Path route;
        route.startNewSubPath (3.0f, 7.5f);
        route.lineTo (41.0f, 7.5f);
        route.lineTo (41.0f, 38.0f);
        route.lineTo (96.0f, 38.0f);
        paths.push_back (xcoverageStroke (route.createPathWithRoundedCorners (10.0f), 1.0f));
        paths.push_back (xcoverageStroke (route.createPathWithRoundedCorners (10.0f), 4.0f));

        juce::Path back;
        back.startNewSubPath (100.3f, 6.2f);
        back.lineTo (112.7f, 6.2f);
        back.lineTo (112.7f, 33.9f);
        back.lineTo (2.1f, 33.9f);
        back.lineTo (2.1f, 57.4f);
        back.lineTo (20.0f, 57.4f);
        paths.push_back (xcoverageStroke (back.createPathWithRoundedCorners (10.0f), 1.0f));

        juce::Path slant;
        slant.startNewSubPath (5.0f, 60.0f);
        slant.quadraticTo (60.0f, -10.0f, 120.0f, 50.0f);
        paths.push_back (xcoverageStroke (slant, 1.5f));

        juce::Path star;
        star.addStar ({ 60.0f, 36.0f }, 7, 10.0f, 30.0f);
        star.setUsingNonZeroWinding (false);
        paths.push_back (star);
        return paths;
    }

    /** Clips of one rectangle whose sides cross the paths at many places. */
    std::vector<juce::RectangleList<int>> xcoverageSingleClips()
    {
        std::vector<juce::RectangleList<int>> clips { juce::RectangleList<int> ({ 0, 0, xcoverageWidth, xcoverageHeight }) };

        for (int i = 0; i < 40; ++i)
        {
            const int x = (i * 29) % 110, y = (i * 17) % 60;
            clips.push_back (juce::RectangleList<int> ({ x, y, 3 + (i * 13) % 70, 2 + (i * 7) % 40 }));
        }

        return clips;
    }

    /** Clips of many parts: scattered areas, a grid, and bands that cover
        some rows whole and cut others. */
    std::vector<juce::RectangleList<int>> xcoverageManyPartClips()
    {
        juce::RectangleList<int> scattered, grid, bands;

        for (int i = 0; i < 24; ++i)
            scattered.add ({ (i * 37) % 110, (i * 23) % 60, 6 + i % 9, 4 + (i * 5) % 11 });

        for (int y = 1; y < 64; y += 7)
            for (int x = 9; x < 120; x += 9)
                grid.add ({ x, y, 5 + (x + y) % 3, 4 + x % 3 });

        for (int y = 0; y < xcoverageHeight; y += 5)
            bands.add ({ (y * 7) % 11, y, xcoverageWidth - (y * 3) % 13, 3 });

        bands.add ({ 40, 0, 9, xcoverageHeight });
        return { scattered, grid, bands };
    }
}

TEST (XPathCoverageTest, KeptCoverageFillsJUCEsPixelsUnderAnyClip)
{
    auto clips = xcoverageSingleClips();

    for (const auto& clip : xcoverageManyPartClips())
        clips.push_back (clip);

    const auto paths = xcoveragePaths();
    int compared = 0;

    for (auto format : { juce::Image::ARGB, juce::Image::RGB })
        for (size_t p = 0; p < paths.size(); ++p)
            for (const auto colour : { juce::Colour (0xFF000000u), juce::Colour (0x90FF2020u), juce::Colour (0xFFFFA000u) })
            {
                // One coverage for every clip and place, as a wire keeps one
                // from paint to paint: each move builds it again.
                XPathCoverage coverage;

                for (const juce::Point<int> origin : { juce::Point<int>(), juce::Point<int> (7, -3), juce::Point<int> (-5, 4) })
                    for (size_t c = 0; c < clips.size(); ++c)
                    {
                        SCOPED_TRACE ("format " + juce::String ((int) format) + ", path " + juce::String ((int) p) + ", colour "
                                      + colour.toString() + ", origin " + origin.toString() + ", clip " + juce::String ((int) c));
                        auto juceImage = xcoverageBackdrop (format), keptImage = juceImage.createCopy();
                        xcoverageJUCEFill (juceImage, clips[c], origin, paths[p], colour);
                        ASSERT_TRUE (xcoverageKeptFill (coverage, keptImage, clips[c], origin, paths[p], colour));
                        EXPECT_EQ (xcoverageDifferences (juceImage, keptImage), 0);
                        ++compared;
                    }
            }

    EXPECT_GT (compared, 1000);
}

TEST (XPathCoverageTest, AChangedPathIsFilledAsItIsNowOnceForgotten)
{
    // Two routes of the same bounds: the kept rows follow the second only
    // once told, as a wire tells its coverage whenever it lays its path.
    juce::Path first, second;
    first.startNewSubPath (10.0f, 10.5f);
    first.lineTo (60.0f, 10.5f);
    first.lineTo (60.0f, 50.5f);
    first.lineTo (110.0f, 50.5f);
    second.startNewSubPath (10.0f, 10.5f);
    second.lineTo (30.0f, 10.5f);
    second.lineTo (30.0f, 50.5f);
    second.lineTo (110.0f, 50.5f);
    const auto a = xcoverageStroke (first.createPathWithRoundedCorners (10.0f), 1.0f);
    const auto b = xcoverageStroke (second.createPathWithRoundedCorners (10.0f), 1.0f);
    ASSERT_EQ (a.getBounds(), b.getBounds());

    const juce::RectangleList<int> whole ({ 0, 0, xcoverageWidth, xcoverageHeight });
    XPathCoverage coverage;
    auto kept = xcoverageBackdrop (juce::Image::ARGB);
    ASSERT_TRUE (xcoverageKeptFill (coverage, kept, whole, {}, a, juce::Colours::black));
    EXPECT_GT (coverage.XgetFootprint(), 0u);

    coverage.Xforget();
    auto juceImage = xcoverageBackdrop (juce::Image::ARGB);
    kept = juceImage.createCopy();
    xcoverageJUCEFill (juceImage, whole, {}, b, juce::Colours::black);
    ASSERT_TRUE (xcoverageKeptFill (coverage, kept, whole, {}, b, juce::Colours::black));
    EXPECT_EQ (xcoverageDifferences (juceImage, kept), 0);
}
