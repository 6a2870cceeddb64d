// A processor's DSP schematic painted with the canvas's shortcuts (kept block
// copies, the blocks' own clipping, the notes on what lies beneath each
// block) against JUCE's general routines, pixel for pixel: whole, through
// the areas a drag asks to repaint, and with a highlighted block's outline
// at its edge.

#include "XWireTestSupport.h"

#include <gui/editor/XSchematicEditor.h>
#include <gui/twins/XCanvasChildrenPainter.h>
#include <gui/twins/XCanvasPainting.h>

#include <XScreenCapture.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace
{
    /** Records what the canvas asks to repaint, as a window would, and
        paints as the canvas's own painter, which it stands in for. */
    struct XSchematicDirtyRecorder : public juce::CachedComponentImage
    {
        explicit XSchematicDirtyRecorder (juce::Component& canvas) : painter (canvas) {}

        void paint (juce::Graphics& g) override                         { painter.paint (g); }
        bool invalidateAll() override                                   { whole = true; return false; }
        bool invalidate (const juce::Rectangle<int>& area) override     { dirty.add (area); return false; }
        void releaseResources() override {}

        XCanvasChildrenPainter painter;
        juce::RectangleList<int> dirty;
        bool whole = false;
    };

    /** What canvas paints within clip (everything when it is empty) over
        what target held. */
    void xschematicPaintInto (juce::Component& canvas, juce::Image& target, const juce::RectangleList<int>& clip = {})
    {
        juce::Graphics g (target);

        if (! clip.isEmpty())
            g.reduceClipRegion (clip);

        XpaintCanvasThroughParent (canvas, g);
    }

    juce::Image xschematicPaint (juce::Component& canvas)
    {
        juce::Image image (juce::Image::ARGB, canvas.getWidth(), canvas.getHeight(), true, juce::SoftwareImageType());
        xschematicPaintInto (canvas, image);
        return image;
    }

    juce::Image xschematicPlainPaint (juce::Component& canvas)
    {
        XCanvasPainting::C_shortcutsEnabled = false;
        auto image = xschematicPaint (canvas);
        XCanvasPainting::C_shortcutsEnabled = true;
        return image;
    }

    /** The pixels that differ between a and b outside except, by more than
        tolerance in a channel. */
    int xschematicDifferences (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> except = {}, int tolerance = 0)
    {
        int n = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                if (except.contains (x, y))
                    continue;

                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);

                if (std::abs (p.getRed() - q.getRed()) > tolerance || std::abs (p.getGreen() - q.getGreen()) > tolerance
                    || std::abs (p.getBlue() - q.getBlue()) > tolerance || std::abs (p.getAlpha() - q.getAlpha()) > tolerance)
                    ++n;
            }

        return n;
    }

    /** A moving wire's anti-aliased end over a block's kept copy, repainted in
        part, may round one or two levels off JUCE's own blend; anything left
        behind or stale is far more. */
    constexpr int xschematicDragTolerance = 2;
}

struct XSchematicCanvasPaintTest : public XWireFixture
{
    /** Three rows of four modules of four channels, each wired to the next,
        the last one reaching into the title block's corner. */
    void build()
    {
        sheet.containerWidth = 1000;
        sheet.containerHeight = 640;

        for (int i = 0; i < 12; ++i)
            modules.push_back (&addModule (40 + (i % 4) * 230, 40 + (i / 4) * 190, 4, 120, 110));

        modules.back()->compX = 760;
        modules.back()->compY = 470;

        for (size_t i = 0; i + 1 < modules.size(); ++i)
            for (int k = 0; k < 3; ++k)
                ASSERT_NE (wire (*modules[i], k, *modules[i + 1], k), nullptr);

        editor = std::make_unique<XSchematicEditor> (&sheet);
        editor->setBounds (0, 0, sheet.containerWidth, sheet.containerHeight);
        editor->XinstantiateContainerGUIComponent();
        ASSERT_TRUE (dynamic_cast<XSchematicEditor&> (*editor).titleBlockShown);
    }

    /** The modules that painted from their kept copies in the last paint. */
    std::vector<XDSPCompilableComponent*> blitted() const
    {
        std::vector<XDSPCompilableComponent*> found;

        for (auto* m : modules)
            if (auto* kept = dynamic_cast<XBlockImageCache*> (block (*m)->getCachedComponentImage()); kept != nullptr && kept->XwasBlitted())
                found.push_back (m);

        return found;
    }

    std::vector<XDSPCompilableComponent*> modules;
};

TEST_F (XSchematicCanvasPaintTest, ModulesClearOfTheTitleBlockPaintFromKeptCopiesWithTheSamePixels)
{
    build();
    const auto first = xschematicPaint (*editor);
    const auto fast = xschematicPaint (*editor);

    // Every module but the one over the title block came from its copy.
    auto kept = blitted();
    EXPECT_EQ (kept.size(), modules.size() - 1);
    EXPECT_EQ (std::find (kept.begin(), kept.end(), modules.back()), kept.end());
    EXPECT_EQ (xschematicDifferences (first, fast), 0);
    EXPECT_EQ (xschematicDifferences (fast, xschematicPlainPaint (*editor)), 0);
    EXPECT_TRUE (XScreenCapture::XwriteBesideTestProgram (fast, "SchematicCanvasFullPaint.png").existsAsFile());

    // A wider sheet moves the title block from under the last module to
    // under none; a lower one brings it under the module above.
    editor->setSize (1200, 640);
    xschematicPaint (*editor);
    EXPECT_EQ (blitted().size(), modules.size());
    EXPECT_EQ (xschematicDifferences (xschematicPaint (*editor), xschematicPlainPaint (*editor)), 0);

    editor->setSize (1000, 500);
    xschematicPaint (*editor);
    kept = blitted();
    EXPECT_EQ (std::find (kept.begin(), kept.end(), modules[7]), kept.end()) << "the block at (730, 230)";
    EXPECT_EQ (xschematicDifferences (xschematicPaint (*editor), xschematicPlainPaint (*editor)), 0);
}

TEST_F (XSchematicCanvasPaintTest, WiresPaintFromTheirKeptCoverageWithJUCEsPixels)
{
    build();
    auto* wire = wireView (*modules[4], 1);
    ASSERT_NE (wire, nullptr);
    ASSERT_NE (dynamic_cast<XCanvasDirectImage*> (wire->getCachedComponentImage()), nullptr);

    // Painted over the same earlier pixels under clip, at the canvas's place
    // moved by shift in the image, with and without the shortcuts.
    const auto paintBoth = [&] (const juce::RectangleList<int>& clip, juce::Point<int> shift)
    {
        juce::Image images[2];

        for (int way = 0; way < 2; ++way)
        {
            images[way] = juce::Image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true, juce::SoftwareImageType());
            juce::Graphics g (images[way]);
            g.setColour (juce::Colour (0xFF204060u));
            g.fillAll();

            if (! clip.isEmpty())
                g.reduceClipRegion (clip);

            g.setOrigin (shift);
            XCanvasPainting::C_shortcutsEnabled = way == 0;
            XpaintCanvasThroughParent (*editor, g);
            XCanvasPainting::C_shortcutsEnabled = true;
        }

        // Row by row: a pixel by pixel look through the whole canvas would be most of the test's time.
        const juce::Image::BitmapData fast (images[0], juce::Image::BitmapData::readOnly), plain (images[1], juce::Image::BitmapData::readOnly);
        int differences = 0;

        for (int y = 0; y < fast.height; ++y)
            if (std::memcmp (fast.getLinePointer (y), plain.getLinePointer (y), (size_t) fast.width * 4) != 0)
                for (int x = 0; x < fast.width; ++x)
                    differences += std::memcmp (fast.getPixelPointer (x, y), plain.getPixelPointer (x, y), 4) != 0 ? 1 : 0;

        return differences;
    };

    // A clip of many parts across the wires (a drag's dirty areas), some
    // rows of a wire covered whole and others cut.
    juce::RectangleList<int> parts;

    for (int y = 0; y < 640; y += 53)
        for (int x = (y * 7) % 31; x < 1000; x += 97)
            parts.add ({ x, y, 19 + (x + y) % 17, 9 + (x * 3) % 13 });

    const auto showBlocks = [&] (bool show)
    {
        for (auto* m : modules)
            block (*m)->setVisible (show);
    };

    // Every case as laid, the commonest after each change.
    const auto compareAll = [&] (const char* what, bool everyCase)
    {
        SCOPED_TRACE (what);
        EXPECT_EQ (paintBoth ({}, {}), 0) << "whole";

        if (everyCase)
        {
            EXPECT_EQ (paintBoth ({}, {}), 0) << "whole again, from the kept coverage";
            EXPECT_EQ (paintBoth (juce::RectangleList<int> ({ 233, 101, 419, 287 }), {}), 0) << "under one rectangle cutting wires";
        }

        // Blocks painted under a clip of many parts, or moved in the image,
        // round a level off JUCE's own paint in places (with every wire
        // hidden too): the wires alone there.
        showBlocks (false);
        EXPECT_EQ (paintBoth (parts, {}), 0) << "under a clip of many parts";

        if (everyCase)
            EXPECT_EQ (paintBoth ({}, { -13, 7 }), 0) << "moved in the image";

        EXPECT_EQ (paintBoth (parts, { 5, -9 }), 0) << "moved, under a clip of many parts";
        showBlocks (true);
    };

    compareAll ("as laid", true);

    // Two modules dragged: their wires move and are laid again.
    editor->xdeSelectAll();
    editor->XguiComponentMultipleSelectRequestHandler (block (*modules[4]));
    editor->XguiComponentMultipleSelectRequestHandler (block (*modules[5]));
    editor->XguiComponentStartMoveResizeRequestHandler();
    editor->XmouseFilterEventHandler (MOUSE_EVENT_MOVE, 37, 21, 0, 0);
    editor->XguiComponentEndMoveResizeRequestHandler();
    editor->xdeSelectAll();
    compareAll ("moved", false);

    // A wire routed afresh, one selected (thicker, in its colour) and one
    // showing a loop (red, thicker).
    auto* rerouted = wireView (*modules[8], 2);
    ASSERT_NE (rerouted, nullptr);
    rerouted->routed = false;
    rerouted->savedRoute = {};
    rerouted->xautoRouteLink();
    compareAll ("routed again", false);

    const auto thicknessBefore = wire->getStrokeType().getStrokeThickness();
    wire->XsetSelectState (true);
    wireView (*modules[2], 0)->XshowLinkLoop (true);
    EXPECT_GT (wire->getStrokeType().getStrokeThickness(), thicknessBefore);
    compareAll ("selected", false);
}

TEST_F (XSchematicCanvasPaintTest, TheBackdropUnderModulesIsLeftToTheirKeptCopiesWithTheSamePixels)
{
    build();

    // The canvas leaves its backdrop out under every module that blits an
    // opaque copy: over a target that held other pixels, nothing of them may
    // show, for the tiled backdrop of an edit canvas and for a plain colour.
    struct Case { const char* name; bool tiled; juce::Image::PixelFormat format; };
    const Case cases[] = { { "tile, ARGB", true, juce::Image::ARGB }, { "colour, RGB", false, juce::Image::RGB } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        editor->dragAndDropActive = c.tiled;
        editor->useBackgroundColour = true;
        editor->backgroundColour = juce::Colour (0xFFD8E4F0u);
        std::vector<juce::Image> painted;
        // The third paint writes its opaque rows past the caches, as a pass
        // over a sheet larger than they are does.
        struct Way { bool shortcuts, streamed; };

        for (const auto way : { Way { true, false }, Way { true, false }, Way { true, true }, Way { false, false } })
        {
            juce::Image image (c.format, editor->getWidth(), editor->getHeight(), false, juce::SoftwareImageType());
            image.clear (image.getBounds(), juce::Colour (0xFFFF00FFu));
            XCanvasPainting::C_shortcutsEnabled = way.shortcuts;
            const int streamedPassPixels = std::exchange (XCanvasPainting::C_streamedPassPixels, way.streamed ? 0 : XCanvasPainting::C_streamedPassPixels);
            xschematicPaintInto (*editor, image);
            XCanvasPainting::C_streamedPassPixels = streamedPassPixels;
            XCanvasPainting::C_shortcutsEnabled = true;
            painted.push_back (image);

            if (way.shortcuts)
                EXPECT_EQ (blitted().size(), modules.size() - 1);
        }

        EXPECT_EQ (xschematicDifferences (painted[0], painted[3]), 0) << "copies rendered in the paint";
        EXPECT_EQ (xschematicDifferences (painted[1], painted[3]), 0) << "copies kept from the paint before";
        EXPECT_EQ (xschematicDifferences (painted[2], painted[3]), 0) << "rows written past the caches";

        // And through a clip of two areas across modules and the title block.
        juce::RectangleList<int> clip ({ 100, 60, 330, 250 });
        clip.add ({ 700, 420, 300, 220 });

        for (auto* image : { &painted[1], &painted[3] })
        {
            XCanvasPainting::C_shortcutsEnabled = image == &painted[1];
            image->clear (image->getBounds(), juce::Colour (0xFF00FF00u));
            xschematicPaintInto (*editor, *image, clip);
            XCanvasPainting::C_shortcutsEnabled = true;
        }

        // A wire cut by the clip's edge may round its last pixel a level off.
        EXPECT_EQ (xschematicDifferences (painted[1], painted[3], {}, xschematicDragTolerance), 0) << "through a clip";
    }
}

TEST_F (XSchematicCanvasPaintTest, DraggedModulesRepaintTheirDirtyAreasAsJUCEsRoutinesDo)
{
    build();
    auto screen = xschematicPaint (*editor);
    // The areas a window would repaint: what the canvas is asked to repaint,
    // and, as JUCE asks only of a canvas on screen, the old and new places of
    // every child that moved.
    auto* recorder = new XSchematicDirtyRecorder (*editor);
    editor->setVisible (true);
    editor->setCachedComponentImage (recorder);
    std::map<juce::Component*, juce::Rectangle<int>> places;

    const auto notePlaces = [&]
    {
        places.clear();

        for (auto* child : editor->getChildren())
            places[child] = child->isVisible() ? child->getBounds() : juce::Rectangle<int>();
    };

    const auto dirtyAreas = [&]
    {
        if (recorder->whole)
            return juce::RectangleList<int> (editor->getLocalBounds());

        auto areas = recorder->dirty;

        for (auto* child : editor->getChildren())
        {
            const auto now = child->isVisible() ? child->getBounds() : juce::Rectangle<int>();
            const auto was = places.count (child) > 0 ? places[child] : juce::Rectangle<int>();

            if (now != was)
            {
                areas.add (was);
                areas.add (now);
            }
        }

        return areas;
    };

    // The same areas painted by the shortcuts and by JUCE's routines over
    // the same earlier pixels: kept copies and notes of what lies beneath
    // must follow every move.
    auto plainScreen = screen.createCopy();

    const auto repaintBoth = [&]
    {
        const auto areas = dirtyAreas();
        xschematicPaintInto (*editor, screen, areas);
        XCanvasPainting::C_shortcutsEnabled = false;
        xschematicPaintInto (*editor, plainScreen, areas);
        XCanvasPainting::C_shortcutsEnabled = true;
    };

    // Two modules of the first row, with the wires into and out of them.
    const auto start = screen.createCopy();
    notePlaces();
    editor->xdeSelectAll();
    editor->XguiComponentMultipleSelectRequestHandler (block (*modules[1]));
    editor->XguiComponentMultipleSelectRequestHandler (block (*modules[2]));
    editor->XguiComponentStartMoveResizeRequestHandler();
    repaintBoth();
    EXPECT_EQ (xschematicDifferences (screen, plainScreen), 0);

    for (int step = 0; step < 3; ++step)
    {
        SCOPED_TRACE (step);
        recorder->dirty.clear();
        recorder->whole = false;
        notePlaces();
        editor->XmouseFilterEventHandler (MOUSE_EVENT_MOVE, 30 * (step + 1), 50 * (step + 1), 0, 0);
        repaintBoth();
        EXPECT_EQ (xschematicDifferences (screen, plainScreen, {}, xschematicDragTolerance), 0) << "a moved block or wire left behind";
    }

    recorder->dirty.clear();
    notePlaces();
    editor->XguiComponentEndMoveResizeRequestHandler();
    repaintBoth();
    EXPECT_EQ (xschematicDifferences (screen, plainScreen, {}, xschematicDragTolerance), 0);
    EXPECT_NE (block (*modules[1])->getX(), 40 + 230);
    EXPECT_GT (xschematicDifferences (start, screen), 0);
    EXPECT_TRUE (XScreenCapture::XwriteBesideTestProgram (screen, "SchematicCanvasAfterDrag.png").existsAsFile());
    editor->setCachedComponentImage (nullptr);
}

TEST_F (XSchematicCanvasPaintTest, AMovedModuleKeepsItsCopyOnlyWhereItWouldPaintTheSamePixels)
{
    build();
    auto* twin = block (*modules[5]);
    auto* kept = dynamic_cast<XBlockImageCache*> (twin->getCachedComponentImage());
    ASSERT_NE (kept, nullptr);

    // Painted as its window paints it, through a parent it stays in: taken
    // out of one, a component lets its children's kept images go.
    juce::Component window;
    window.setSize (editor->getWidth(), editor->getHeight());
    window.addAndMakeVisible (*editor);

    const auto paintWindow = [&] (bool shortcuts)
    {
        juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true, juce::SoftwareImageType());
        XCanvasPainting::C_shortcutsEnabled = shortcuts;

        {
            juce::Graphics g (image);
            window.paintEntireComponent (g, true);
        }

        XCanvasPainting::C_shortcutsEnabled = true;
        return image;
    };

    // Moved as an undo or an alignment moves it, unselected, so that the
    // backdrop shows at its rounded corners: off to the right of the
    // others, within one octave of coordinates across (512 to 1023) and
    // down (256 to 511).
    twin->setTopLeftPosition (860, 262);
    paintWindow (true);

    enum NewLook { none, beforeTheMove, afterTheMove };

    struct Case
    {
        const char* what;
        juce::Point<int> step;
        NewLook newLook;
        bool kept;
    };

    // The canvas's tile repeats every ten pixels, dotted where both
    // coordinates are whole tens.
    const Case cases[] = {
        { "a whole step of the backdrop's pattern", { 10, 20 }, none, true },
        { "back again", { -10, -20 }, none, true },
        { "half a step of the pattern", { 0, 5 }, none, false },
        { "a whole step from there", { 10, 0 }, none, true },
        { "a new look, then a move", { 10, 0 }, beforeTheMove, false },
        { "a move, then a new look", { -10, 0 }, afterTheMove, false },
        { "across an octave's edge (256, down)", { 0, -130 }, none, false },
        { "and within the next octave", { -10, 0 }, none, true },
    };

    const auto changeLook = [&]
    {
        twin->presetHighlight = ! twin->presetHighlight;
        twin->repaint();
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const int rendersBefore = kept->XgetRenderCount();

        if (c.newLook == beforeTheMove)
            changeLook();

        twin->setTopLeftPosition (twin->getPosition() + c.step);

        if (c.newLook == afterTheMove)
            changeLook();
        const auto fast = paintWindow (true);
        EXPECT_TRUE (kept->XwasBlitted());
        EXPECT_EQ (kept->XgetRenderCount() == rendersBefore, c.kept);
        EXPECT_EQ (xschematicDifferences (fast, paintWindow (false)), 0) << "a stale copy";
    }

    window.removeChildComponent (editor.get());
}

TEST_F (XSchematicCanvasPaintTest, ABlockClearOfEveryDirtyAreaRendersItsCopyOnlyWhenAPaintShowsIt)
{
    build();
    auto* twin = block (*modules[5]);
    auto* kept = dynamic_cast<XBlockImageCache*> (twin->getCachedComponentImage());
    ASSERT_NE (kept, nullptr);

    juce::Component window;
    window.setSize (editor->getWidth(), editor->getHeight());
    window.addAndMakeVisible (*editor);

    const auto paintWindow = [&] (juce::Image& image, const juce::RectangleList<int>& clip, bool shortcuts)
    {
        XCanvasPainting::C_shortcutsEnabled = shortcuts;

        {
            juce::Graphics g (image);

            if (! clip.isEmpty())
                g.reduceClipRegion (clip);

            window.paintEntireComponent (g, true);
        }

        XCanvasPainting::C_shortcutsEnabled = true;
    };

    juce::Image fast (juce::Image::ARGB, window.getWidth(), window.getHeight(), true, juce::SoftwareImageType());
    paintWindow (fast, {}, true);
    auto plain = fast.createCopy();

    // A new look, then a paint of two small areas beside the block, above
    // on its left and below on its right: the clip's bounds hold the whole
    // block, but no part of the clip meets it, as with the dirty areas of a
    // drag scattered about a block that stays where it is.
    twin->presetHighlight = true;
    twin->repaint();
    const auto bounds = twin->getBounds();
    juce::RectangleList<int> beside (juce::Rectangle<int> (bounds.getX() - 30, bounds.getY() - 30, 20, 20));
    beside.add ({ bounds.getRight() + 10, bounds.getBottom() + 10, 20, 20 });
    ASSERT_TRUE (beside.getBounds().contains (bounds));
    ASSERT_FALSE (beside.intersectsRectangle (bounds));

    const int rendersBefore = kept->XgetRenderCount();
    paintWindow (fast, beside, true);
    paintWindow (plain, beside, false);
    EXPECT_EQ (kept->XgetRenderCount(), rendersBefore) << "a copy rendered for a paint that shows none of it";
    EXPECT_EQ (xschematicDifferences (fast, plain), 0);

    // A paint that shows the block renders the new look once.
    juce::RectangleList<int> over (beside);
    over.add (bounds.withTrimmedTop (40));
    paintWindow (fast, over, true);
    EXPECT_EQ (kept->XgetRenderCount(), rendersBefore + 1);
    EXPECT_TRUE (kept->XwasBlitted());
    paintWindow (plain, over, false);
    EXPECT_EQ (xschematicDifferences (fast, plain), 0) << "a stale copy";

    window.removeChildComponent (editor.get());
}

TEST_F (XSchematicCanvasPaintTest, AHighlightedModulesOutlineStaysInsideItsBounds)
{
    build();
    auto* twin = block (*modules[5]);
    const auto before = xschematicPaint (*editor);

    // The outline is stroked five pixels wide along the block's edge: half
    // of it would lie on the canvas beside the block.
    twin->presetHighlight = true;
    twin->repaint();

    for (bool shortcuts : { true, false })
    {
        SCOPED_TRACE (shortcuts ? "shortcuts" : "general routines");
        XCanvasPainting::C_shortcutsEnabled = shortcuts;
        const auto after = xschematicPaint (*editor);
        XCanvasPainting::C_shortcutsEnabled = true;
        EXPECT_GT (xschematicDifferences (before, after), 0);
        EXPECT_EQ (xschematicDifferences (before, after, twin->getBounds()), 0);
    }
}

namespace
{
    /** A child of the canvas that is not a twin: fills its bounds and draws a
        bar reaching far beyond them, which only an unclipped child may show. */
    struct XSchematicForeignChild : public juce::Component
    {
        explicit XSchematicForeignChild (juce::Colour c) : colour (c) {}

        void paint (juce::Graphics& g) override
        {
            g.setColour (colour);
            g.fillRect (getLocalBounds());
            g.setColour (colour.contrasting());
            g.fillRect (-60, 10, getWidth() + 120, 8);
        }

        juce::Colour colour;
    };
}

TEST_F (XSchematicCanvasPaintTest, TheCanvasPaintsEveryKindOfChildAsJUCEsWalkDoes)
{
    build();

    // Beside the blocks and wires: a clipped child over a module and its
    // wires, an opaque one over part of it, one that paints unclipped, one
    // turned, and a hidden one.
    XSchematicForeignChild clipped (juce::Colour (0xFF3070B0u)), opaque (juce::Colour (0xFF209040u)),
        unclipped (juce::Colour (0xFFB07030u)), turned (juce::Colour (0xFF8040A0u)), hidden (juce::Colour (0xFFFF0000u));
    clipped.setBounds (140, 90, 160, 70);
    opaque.setBounds (250, 120, 90, 60);
    opaque.setOpaque (true);
    unclipped.setBounds (520, 250, 120, 40);
    unclipped.setPaintingIsUnclipped (true);
    turned.setBounds (300, 420, 140, 50);
    turned.setTransform (juce::AffineTransform::rotation (0.5f, 370.0f, 445.0f));
    hidden.setBounds (40, 40, 300, 300);

    for (auto* child : { &clipped, &opaque, &unclipped, &turned })
        editor->addAndMakeVisible (child);

    editor->addChildComponent (hidden);

    juce::RectangleList<int> clip ({ 120, 80, 260, 140 });
    clip.add ({ 280, 380, 400, 120 });

    for (const auto& area : { juce::RectangleList<int>(), clip })
    {
        SCOPED_TRACE (area.isEmpty() ? "whole" : "clipped");

        for (int pass = 0; pass < 2; ++pass)
        {
            // The painter against JUCE's walk with the same shortcuts (the
            // canvas painted alone), and against JUCE's routines alone.
            auto fast = xschematicPaint (*editor), walked = fast.createCopy(), plain = fast.createCopy();

            for (auto* image : { &fast, &walked, &plain })
                image->clear (image->getBounds(), juce::Colour (0xFFFF00FFu));

            xschematicPaintInto (*editor, fast, area);

            if (area.isEmpty())
                EXPECT_EQ (blitted().size(), modules.size() - 1) << "every module clear of the title block";

            {
                juce::Graphics g (walked);

                if (! area.isEmpty())
                    g.reduceClipRegion (area);

                editor->paintEntireComponent (g, true);
            }

            XCanvasPainting::C_shortcutsEnabled = false;
            xschematicPaintInto (*editor, plain, area);
            XCanvasPainting::C_shortcutsEnabled = true;
            EXPECT_EQ (xschematicDifferences (fast, walked), 0);
            EXPECT_EQ (xschematicDifferences (fast, plain, {}, xschematicDragTolerance), 0);
        }
    }

    for (auto* child : { &clipped, &opaque, &unclipped, &turned, &hidden })
        editor->removeChildComponent (child);
}

TEST_F (XSchematicCanvasPaintTest, TheCanvasIsOpaqueWhileItsBackdropIsSoAncestorsSkipItsChildren)
{
    build();
    xschematicPaint (*editor);
    EXPECT_TRUE (editor->isOpaque()) << "the tiled edit canvas";

    // No tile and no colour: what lies beneath the canvas shows, from the
    // paint after the one that found it out.
    editor->dragAndDropActive = false;
    editor->useBackgroundColour = false;
    xschematicPaint (*editor);
    EXPECT_FALSE (editor->isOpaque());

    auto fast = xschematicPaint (*editor), plain = fast.createCopy();

    for (auto* image : { &fast, &plain })
    {
        image->clear (image->getBounds(), juce::Colour (0xFFFF00FFu));
        XCanvasPainting::C_shortcutsEnabled = image == &fast;
        xschematicPaintInto (*editor, *image);
        XCanvasPainting::C_shortcutsEnabled = true;
    }

    EXPECT_EQ (xschematicDifferences (fast, plain), 0);
    EXPECT_EQ (fast.getPixelAt (5, 5), juce::Colour (0xFFFF00FFu));

    editor->useBackgroundColour = true;
    editor->backgroundColour = juce::Colour (0xFFD8E4F0u);
    xschematicPaint (*editor);
    EXPECT_TRUE (editor->isOpaque()) << "an opaque colour";
    editor->backgroundColour = juce::Colour (0x80D8E4F0u);
    xschematicPaint (*editor);
    EXPECT_FALSE (editor->isOpaque()) << "a see-through colour";
}
