// A DSP schematic on the design canvas: 1,000 "Level" modules of 8 inputs and
// 8 outputs in a 40 x 25 grid, wired by 3,000 wires (outputs 0 to 2 of each
// module to inputs 0 to 2 of the next). Figures: opening it (twins built,
// wires reconnected and routed), a full repaint (the first one, which renders
// the blocks' kept copies, apart, the fastest one, and the plain copies of the
// same pixels as its anchor: the fastest of five passes after the repaints,
// and the fastest of as many passes as repaints, each taken right after one,
// with the repaint's ratio to it), the repaint the application makes of a
// full-HD window onto the middle of the sheet (a scroll window paints only
// what shows), routing 2,000 wires afresh (counters: the router's channel
// tests a pass, and the point views and wires looked at per test), a loop
// check along the 1,000-module chain, and a 20-step drag of 300 modules with
// their wires (counters: time per applied step, the first, which also records
// the moved objects for undo, and the later ones apart; the share of the
// canvas asked to repaint per step), and steps of work in the full-HD window:
// a drag step of the modules that show with the window painted where the
// canvas asked (and how many kept module images it rendered again), and a
// scroll step. Beside it, BM_OpenFanned/points/blocks: a schematic of one
// module of `points` outputs fanned to `blocks` modules stacked one below the
// other, each of their inputs fed from the same output, opened on the canvas
// as its file brings it (10 x 10 blocks, no wire routed): 64 x 16 = 1,024 and
// 256 x 16 = 4,096 wires to 16 blocks, 64 x 64 = 4,096 and 256 x 64 = 16,384
// to 64 (counters: the wire views, the router's channel tests per wire and the
// point views and wires looked at per test).

#include "XFannedSchematic.h"
#include "XProcessCPUTime.h"

#include <definitions/library/BinaryData.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/editor/XBaseEditor.h>
#include <gui/twins/XCanvasChildrenPainter.h>
#include <gui/twins/XCanvasPainting.h>
#include <gui/twins/XGUIConnectivityComponent.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUIIO.h>
#include <gui/twins/XGUILink.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <gui/windows/XScrollWindow.h>
#include <model/container/XModelRegistration.h>
#include <model/container/XUndoableContainer.h>
#include <model/connectivity/XLink.h>
#include <model/dsp/XDSPCompilableComponent.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
    constexpr int wireBenchmarkWidth = 6000;
    constexpr int wireBenchmarkHeight = 3800;
    constexpr int wireBenchmarkModules = 1000;
    constexpr int wireBenchmarkWiresPerModule = 3;
    constexpr int wireBenchmarkMoved = 300;

    class WireBenchmarkSheet : public XUndoableContainer
    {
    public:
        WireBenchmarkSheet()
        {
            containerWidth = wireBenchmarkWidth;
            containerHeight = wireBenchmarkHeight;
        }

        ~WireBenchmarkSheet() override     { XclearUndoBuffer(); }
    };

    struct WireBenchmarkWorld
    {
        WireBenchmarkWorld()
        {
            XModelRegistration::XregisterClasses();
            XGUITwinRegistration::XregisterClasses();
            XGUIConstant::XinitializeConstant();
            int size = 0;
            const char* shipped = BinaryData::getNamedResource ("KavrelDSPComponentConf_xml", size);
            XDefinitionLibraryManager::C_Singleton.dspLibrary.XloadLibraryText (juce::String::fromUTF8 (shipped, size));

            for (int i = 0; i < wireBenchmarkModules; ++i)
            {
                auto* module = dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (28, &sheet, nullptr));
                module->numInGroups = module->numOutGroups = 8;
                module->XreConstructIOPointsFromDefinition();
                module->compX = 20 + (i % 40) * 150;
                module->compY = 20 + (i / 40) * 150;
                module->compWidth = 100;
                module->compHeight = 120;
                sheet.XaddChild (module);
                modules.add (module);
            }

            for (int i = 0; i + 1 < wireBenchmarkModules; ++i)
                for (int k = 0; k < wireBenchmarkWiresPerModule; ++k)
                    modules[i]->outputPoints[k]->XcreateNewOutputLink ((unsigned short) modules[i]->componentID, k,
                                                                       (unsigned short) modules[i + 1]->componentID, k);

            sheet.XclearUndoBuffer();
        }

        ~WireBenchmarkWorld()
        {
            editor.reset();
            XGUIConstant::XreleaseConstant();
        }

        void open()
        {
            editor.reset();

            // Every wire is routed again on opening.
            for (auto* module : modules)
                for (auto* point : module->outputPoints)
                    for (auto* entry : point->ioOutputLinks)
                        if (auto* link = dynamic_cast<XLink*> (entry))
                        {
                            link->linkType = 0;
                            link->linkPointCount = 0;
                            link->linkCustomPath = false;
                        }

            editor = std::make_unique<XBaseEditor> (&sheet);
            editor->setBounds (0, 0, wireBenchmarkWidth, wireBenchmarkHeight);
            editor->XinstantiateContainerGUIComponent();
        }

        juce::ScopedJuceInitialiser_GUI gui;
        WireBenchmarkSheet sheet;
        juce::Array<XDSPCompilableComponent*> modules;
        std::unique_ptr<XBaseEditor> editor;
    };

    WireBenchmarkWorld& wireBenchmarkWorld()
    {
        static WireBenchmarkWorld world;
        return world;
    }

    juce::Array<XGUILink*> wireBenchmarkViews (XBaseEditor& editor)
    {
        juce::Array<XGUILink*> views;

        for (auto* child : editor.children)
            if (auto* block = dynamic_cast<XGUIConnectivityComponent*> (child))
                for (auto* point : block->outputPoints)
                    for (auto* view : point->outputLinks)
                        views.add (dynamic_cast<XGUILink*> (view));

        return views;
    }

    /** What the router's channel questions have cost the blocks of editor so far. */
    XGUIConnectivityComponent::XRoutingWork wireBenchmarkRoutingWork (XBaseEditor& editor)
    {
        XGUIConnectivityComponent::XRoutingWork work;

        for (auto* child : editor.children)
            if (auto* block = dynamic_cast<XGUIConnectivityComponent*> (child))
            {
                work.tests += block->XgetRoutingWork().tests;
                work.looks += block->XgetRoutingWork().looks;
            }

        return work;
    }

    /** The anchor of a full repaint: plain writes of the pixels a repaint
        writes, in thread CPU time: rows of one colour across the sheet,
        then a copy of a kept image of each module's size onto its place. It
        writes a little more than the canvas does (which leaves its
        backdrop out under the blocks) and draws no wire, so a repaint is read
        beside it: on a virtual machine the memory bandwidth a core gets
        varies by half from one hour to the next. */
    class WireBenchmarkPixelFloor
    {
    public:
        WireBenchmarkPixelFloor (juce::Image& imageToWrite, const juce::Array<XDSPCompilableComponent*>& modulesToCopy)
            : image (imageToWrite), modules (modulesToCopy)
        {
            for (auto* module : modules)
                kept.emplace_back ((size_t) (module->compWidth * module->compHeight), juce::PixelARGB (0xFF, 0x40, 0x40, 0x40));
        }

        /** One pass, in seconds of thread CPU time. */
        double pass()
        {
            juce::Image::BitmapData to (image, juce::Image::BitmapData::readWrite);
            row.resize ((size_t) to.width, juce::PixelARGB (0xFF, 0xEA, 0xEA, 0xEA));
            const double start = XgetThreadCPUSeconds();

            for (int y = 0; y < to.height; ++y)
                std::memcpy (to.getLinePointer (y), row.data(), (size_t) to.width * sizeof (juce::PixelARGB));

            for (int i = 0; i < modules.size(); ++i)
            {
                const auto* module = modules.getUnchecked (i);
                const auto area = juce::Rectangle<int> (module->compX, module->compY, module->compWidth, module->compHeight)
                                      .getIntersection ({ to.width, to.height });

                for (int y = area.getY(); y < area.getBottom(); ++y)
                    std::memcpy (to.getPixelPointer (area.getX(), y),
                                 kept[(size_t) i].data() + (size_t) ((y - module->compY) * module->compWidth + area.getX() - module->compX),
                                 (size_t) area.getWidth() * sizeof (juce::PixelARGB));
            }

            benchmark::DoNotOptimize (to.data);
            return XgetThreadCPUSeconds() - start;
        }

        /** The fastest of passes passes. */
        double fastest (int passes)
        {
            double best = 0;

            for (int i = 0; i < passes; ++i)
            {
                const double took = pass();
                best = best > 0 ? std::min (best, took) : took;
            }

            return best;
        }

    private:
        juce::Image& image;
        const juce::Array<XDSPCompilableComponent*>& modules;
        std::vector<std::vector<juce::PixelARGB>> kept;
        std::vector<juce::PixelARGB> row;
    };

    void BM_WireOpen (benchmark::State& state)
    {
        auto& world = wireBenchmarkWorld();

        for (auto _ : state)
            world.open();

        state.counters["wires"] = wireBenchmarkViews (*world.editor).size();
    }

    void BM_OpenFanned (benchmark::State& state)
    {
        // The classes, the constants and the DSP library of the wire world.
        wireBenchmarkWorld();
        WireBenchmarkSheet sheet;

        if (XbuildFannedSchematic (sheet, (int) state.range (0), (int) state.range (1)).empty())
        {
            state.SkipWithError ("no Level module");
            return;
        }

        sheet.XclearUndoBuffer();
        std::unique_ptr<XBaseEditor> editor;
        int wires = 0;

        for (auto _ : state)
        {
            state.PauseTiming();
            editor.reset();
            wires = XunshowSchematic (sheet);
            state.ResumeTiming();

            editor = std::make_unique<XBaseEditor> (&sheet);
            editor->setBounds (0, 0, wireBenchmarkWidth, wireBenchmarkHeight);
            editor->XinstantiateContainerGUIComponent();
        }

        // What the router's channel questions cost the last opening.
        const auto work = wireBenchmarkRoutingWork (*editor);
        editor.reset();
        state.counters["wires"] = wires;
        state.counters["tests_per_wire"] = wires > 0 ? (double) work.tests / wires : 0.0;
        state.counters["looks_per_test"] = work.tests > 0 ? (double) work.looks / (double) work.tests : 0.0;
    }

    void BM_WireFullRepaint (benchmark::State& state)
    {
        auto& world = wireBenchmarkWorld();

        if (world.editor == nullptr)
            world.open();

        juce::Image image (juce::Image::ARGB, wireBenchmarkWidth, wireBenchmarkHeight, true);

        // The canvas painted as the application paints it: by its parent
        // (the scroll window's), here one as large as the sheet.
        juce::Component parent;
        parent.setSize (wireBenchmarkWidth, wireBenchmarkHeight);
        parent.addAndMakeVisible (*world.editor);

        // The first paint renders every block's kept copy and touches every
        // page of the target: timed apart, so that the figure is a repaint.
        const double before = XgetThreadCPUSeconds();

        {
            juce::Graphics g (image);
            parent.paintEntireComponent (g, false);
        }

        const double first = XgetThreadCPUSeconds() - before;

        // And the fastest repaint in thread CPU time: on a loaded machine the
        // others' use of the caches and the memory bus spreads the mean.
        // Each repaint is followed by a pass of the anchor (untimed), so that
        // the two are also compared under the same load: the fastest of as
        // many of each, taken side by side.
        WireBenchmarkPixelFloor floor (image, world.modules);
        double fastest = 0, fastestPairedFloor = 0;

        for (auto _ : state)
        {
            const double start = XgetThreadCPUSeconds();

            {
                juce::Graphics g (image);
                parent.paintEntireComponent (g, false);
            }

            benchmark::DoNotOptimize (image.getPixelAt (10, 10));
            const double took = XgetThreadCPUSeconds() - start;
            fastest = fastest > 0 ? std::min (fastest, took) : took;

            state.PauseTiming();
            const double floorTook = floor.pass();
            fastestPairedFloor = fastestPairedFloor > 0 ? std::min (fastestPairedFloor, floorTook) : floorTook;
            state.ResumeTiming();
        }

        // What the wires keep of their strokes' coverage between paints
        // (let go when the canvas leaves its window).
        double keptBytes = 0;

        for (auto* view : wireBenchmarkViews (*world.editor))
            keptBytes += (double) view->XgetKeptCoverageBytes();

        parent.removeChildComponent (world.editor.get());
        world.editor->setVisible (false);

        state.counters["kept_coverage_kb"] = keptBytes / 1024.0;
        state.counters["first_paint_ms"] = 1000.0 * first;
        state.counters["fastest_ms"] = 1000.0 * fastest;
        state.counters["pixel_floor_ms"] = 1000.0 * floor.fastest (5);
        state.counters["paired_floor_ms"] = 1000.0 * fastestPairedFloor;
        state.counters["paired_ratio"] = fastestPairedFloor > 0 ? fastest / fastestPairedFloor : 0.0;
    }

    /** What the application paints when the whole window showing the
        schematic is repainted: the canvas sits in a scroll window, which
        paints only the part of it that shows. The visible area is that of a
        full-HD screen, scrolled to the middle of the sheet. */
    void BM_WireViewportRepaint (benchmark::State& state)
    {
        constexpr int shownWidth = 1920, shownHeight = 1080;
        auto& world = wireBenchmarkWorld();

        if (world.editor == nullptr)
            world.open();

        XScrollWindow window;
        window.setBounds (0, 0, shownWidth, shownHeight);
        window.setViewedComponent (world.editor.get(), false);
        window.setViewPosition ((wireBenchmarkWidth - shownWidth) / 2, (wireBenchmarkHeight - shownHeight) / 2);
        juce::Image image (juce::Image::ARGB, shownWidth, shownHeight, true);

        {
            juce::Graphics g (image);
            window.paintEntireComponent (g, false);
        }

        double fastest = 0;

        for (auto _ : state)
        {
            const double start = XgetThreadCPUSeconds();

            {
                juce::Graphics g (image);
                window.paintEntireComponent (g, false);
            }

            benchmark::DoNotOptimize (image.getPixelAt (10, 10));
            const double took = XgetThreadCPUSeconds() - start;
            fastest = fastest > 0 ? std::min (fastest, took) : took;
        }

        window.setViewedComponent (nullptr, false);
        world.editor->setTopLeftPosition (0, 0);
        state.counters["fastest_ms"] = 1000.0 * fastest;
        state.counters["shown_share"] = (double) shownWidth * shownHeight / ((double) wireBenchmarkWidth * wireBenchmarkHeight);
    }

    void BM_WireRoute2000 (benchmark::State& state)
    {
        auto& world = wireBenchmarkWorld();

        if (world.editor == nullptr)
            world.open();

        auto views = wireBenchmarkViews (*world.editor);
        views.removeRange (2000, views.size());
        const auto before = wireBenchmarkRoutingWork (*world.editor);

        for (auto _ : state)
            for (auto* view : views)
            {
                view->routed = false;
                view->savedRoute = {};
                view->xautoRouteLink();
            }

        const auto work = wireBenchmarkRoutingWork (*world.editor);
        const auto passes = (double) juce::jmax ((benchmark::IterationCount) 1, state.iterations());
        state.counters["routed"] = views.size();
        state.counters["tests_per_pass"] = (double) (work.tests - before.tests) / passes;
        state.counters["looks_per_test"] = work.tests > before.tests ? (double) (work.looks - before.looks) / (double) (work.tests - before.tests) : 0.0;
    }

    void BM_WireLoopCheckChain (benchmark::State& state)
    {
        auto& world = wireBenchmarkWorld();
        unsigned int pass = 1;

        for (auto _ : state)
        {
            // From the first module downstream to the last: no loop back to it.
            const bool free = world.modules.getFirst()->XcheckLinkLoop (world.modules.getLast(), false, ++pass);
            benchmark::DoNotOptimize (free);
        }
    }

    /** Stands in for the window's repaint bookkeeping: records what the
        canvas is asked to repaint, and paints nothing. */
    struct WireBenchmarkDirtyRecorder : public juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override               { ++whole; return false; }
        bool invalidate (const juce::Rectangle<int>& area) override   { dirty.push_back (area); return false; }
        void releaseResources() override {}

        std::vector<juce::Rectangle<int>> dirty;
        int whole = 0;
    };

    void BM_WireDrag300 (benchmark::State& state)
    {
        auto& world = wireBenchmarkWorld();

        if (world.editor == nullptr)
            world.open();

        auto& editor = *world.editor;
        editor.xdeSelectAll();

        for (int i = 0; i < wireBenchmarkMoved; ++i)
            editor.XguiComponentMultipleSelectRequestHandler (editor.children[i]);

        // Shown, so that repaints reach the canvas and are recorded.
        auto* recorder = new WireBenchmarkDirtyRecorder();
        editor.setVisible (true);
        editor.setCachedComponentImage (recorder);
        recorder->whole = 0;                // installing it repaints the canvas once
        int steps = 0;
        double dirtyArea = 0, wholeRepaints = 0;
        // Thread CPU time (the machine may be loaded): the first step of a
        // drag also records the moved objects for undo.
        double firstSteps = 0, laterSteps = 0;

        for (auto _ : state)
        {
            editor.XguiComponentStartMoveResizeRequestHandler();

            for (int s = 1; s <= 20; ++s)
            {
                recorder->dirty.clear();
                const double before = XgetThreadCPUSeconds();
                editor.XmouseFilterEventHandler (MOUSE_EVENT_MOVE, (s % 2 == 0 ? 10 : 0), 10, 0, 0);
                (s == 1 ? firstSteps : laterSteps) += XgetThreadCPUSeconds() - before;
                // What a window would paint for this step: the union of the areas asked for.
                state.PauseTiming();
                juce::RectangleList<int> region;

                for (const auto& r : recorder->dirty)
                    region.add (r);

                for (const auto& r : region)
                    dirtyArea += (double) r.getWidth() * r.getHeight();

                state.ResumeTiming();
                ++steps;
            }

            // Back where the drag began (untimed), so that every drag starts
            // from the same places: a drag ending 10 pixels off would walk
            // the modules across the sheet, the further the more often it runs.
            state.PauseTiming();
            editor.XmouseFilterEventHandler (MOUSE_EVENT_MOVE, 0, 0, 0, 0);
            state.ResumeTiming();
            editor.XguiComponentEndMoveResizeRequestHandler();
            world.sheet.XclearUndoBuffer();
        }

        wholeRepaints = recorder->whole;
        editor.setCachedComponentImage (new XCanvasChildrenPainter (editor));
        editor.setVisible (false);

        state.counters["per_step"] = benchmark::Counter ((double) steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["link_ends"] = editor.linkEnds.size();
        // Pixels asked to repaint per step, as a share of the canvas, and
        // whole-canvas repaints asked for during the drags.
        state.counters["dirty_share"] = steps > 0 ? dirtyArea / steps / ((double) wireBenchmarkWidth * wireBenchmarkHeight) : 0.0;
        state.counters["whole_repaints"] = wholeRepaints;
        const double drags = steps / 20.0;
        state.counters["first_step_ms"] = drags > 0 ? 1000.0 * firstSteps / drags : 0.0;
        state.counters["later_step_ms"] = drags > 0 ? 1000.0 * laterSteps / (19.0 * drags) : 0.0;
    }

    /** The canvas's own painter, noting every area the canvas is asked to
        repaint on its way to the window. */
    struct WireBenchmarkNotingPainter : public XCanvasChildrenPainter
    {
        using XCanvasChildrenPainter::XCanvasChildrenPainter;

        bool invalidateAll() override                                 { ++whole; return true; }
        bool invalidate (const juce::Rectangle<int>& area) override   { dirty.add (area); return true; }

        juce::RectangleList<int> dirty;
        int whole = 0;
    };

    /** A step of work in the full-HD window onto the middle of the sheet, as
        the application shows it: a 20-step drag of the modules that show
        (each step applied, then the window painted within the areas the
        canvas asked to repaint), and a scroll of 40 pixels (the window
        painted whole, since JUCE repaints all of a viewport that scrolls).
        Counters: thread CPU time per drag step and per scroll step (with
        nothing selected), the fastest of each, and the share of the window
        a drag step paints. */
    void BM_WireWindowStep (benchmark::State& state)
    {
        constexpr int shownWidth = 1920, shownHeight = 1080, scrollStep = 40;
        auto& world = wireBenchmarkWorld();

        if (world.editor == nullptr)
            world.open();

        auto& editor = *world.editor;
        const juce::Point<int> middle ((wireBenchmarkWidth - shownWidth) / 2, (wireBenchmarkHeight - shownHeight) / 2);
        const juce::Rectangle<int> shown (middle.x, middle.y, shownWidth, shownHeight);
        auto* painter = new WireBenchmarkNotingPainter (editor);
        editor.setCachedComponentImage (painter);
        editor.setVisible (true);

        XScrollWindow window;
        window.setBounds (0, 0, shownWidth, shownHeight);
        window.setViewedComponent (&editor, false);
        window.setViewPosition (middle);
        juce::Image image (juce::Image::ARGB, shownWidth, shownHeight, true);

        int moved = 0;

        const auto selectShown = [&]
        {
            editor.xdeSelectAll();
            moved = 0;

            for (int i = 0; i < wireBenchmarkModules; ++i)
                if (const auto* module = world.modules[i];
                    shown.contains (juce::Rectangle<int> (module->compX, module->compY, module->compWidth, module->compHeight)))
                {
                    editor.XguiComponentMultipleSelectRequestHandler (editor.children[i]);
                    ++moved;
                }
        };

        {
            juce::Graphics g (image);
            window.paintEntireComponent (g, false);
        }

        double dragTime = 0, scrollTime = 0, fastestDrag = 0, fastestScroll = 0, paintedShare = 0;
        int dragSteps = 0, scrollSteps = 0, rendersInDrags = 0;

        // How many kept block images have been rendered so far.
        const auto renders = [&]
        {
            int n = 0;

            for (auto* child : editor.getChildren())
                if (auto* kept = dynamic_cast<XBlockImageCache*> (child->getCachedComponentImage()))
                    n += kept->XgetRenderCount();

            return n;
        };

        const auto keepFastest = [] (double& fastest, double took) { fastest = fastest > 0 ? std::min (fastest, took) : took; };

        for (auto _ : state)
        {
            selectShown();
            editor.XguiComponentStartMoveResizeRequestHandler();
            const int rendersBefore = renders();

            for (int s = 1; s <= 20; ++s)
            {
                painter->dirty.clear();
                const double before = XgetThreadCPUSeconds();
                // To and fro, so that the modules stay in the window.
                editor.XmouseFilterEventHandler (MOUSE_EVENT_MOVE, (s % 2 == 0 ? -10 : 10), (s % 2 == 0 ? -10 : 10), 0, 0);

                // What the window's peer would paint: the areas asked for that show, in the window's coordinates.
                auto region = painter->dirty;
                region.clipTo (shown);
                region.offsetAll (window.getLocalPoint (&editor, juce::Point<int>()));

                if (! region.isEmpty())
                {
                    juce::Graphics g (image);
                    g.reduceClipRegion (region);
                    window.paintEntireComponent (g, false);
                }

                const double took = XgetThreadCPUSeconds() - before;
                benchmark::DoNotOptimize (image.getPixelAt (10, 10));
                dragTime += took;
                keepFastest (fastestDrag, took);

                for (const auto& r : region)
                    paintedShare += (double) r.getWidth() * r.getHeight();

                ++dragSteps;
            }

            rendersInDrags += renders() - rendersBefore;
            // Back where the drag began (untimed), as in BM_WireDrag300.
            editor.XmouseFilterEventHandler (MOUSE_EVENT_MOVE, 0, 0, 0, 0);
            editor.XguiComponentEndMoveResizeRequestHandler();
            world.sheet.XclearUndoBuffer();

            // A scroll with nothing selected, after one paint that brings
            // the moved modules' kept copies up to date.
            editor.xdeSelectAll();

            {
                juce::Graphics g (image);
                window.paintEntireComponent (g, false);
            }

            for (int s = 0; s < 20; ++s)
            {
                const double before = XgetThreadCPUSeconds();
                window.setViewPosition (middle.translated ((s % 2 == 0 ? scrollStep : 0), 0));

                {
                    juce::Graphics g (image);
                    window.paintEntireComponent (g, false);
                }

                const double took = XgetThreadCPUSeconds() - before;
                benchmark::DoNotOptimize (image.getPixelAt (10, 10));
                scrollTime += took;
                keepFastest (fastestScroll, took);
                ++scrollSteps;
            }
        }

        window.setViewedComponent (nullptr, false);
        editor.setTopLeftPosition (0, 0);
        editor.setCachedComponentImage (new XCanvasChildrenPainter (editor));
        editor.setVisible (false);
        editor.xdeSelectAll();

        state.counters["moved"] = moved;
        state.counters["drag_step_ms"] = dragSteps > 0 ? 1000.0 * dragTime / dragSteps : 0.0;
        state.counters["fastest_drag_step_ms"] = 1000.0 * fastestDrag;
        state.counters["scroll_step_ms"] = scrollSteps > 0 ? 1000.0 * scrollTime / scrollSteps : 0.0;
        state.counters["fastest_scroll_step_ms"] = 1000.0 * fastestScroll;
        state.counters["painted_share"] = dragSteps > 0 ? paintedShare / dragSteps / ((double) shownWidth * shownHeight) : 0.0;
        // Kept images of moved modules rendered again per drag step (the
        // first step of a drag renders the selected look of every one).
        state.counters["renders_per_drag_step"] = dragSteps > 0 ? (double) rendersInDrags / dragSteps : 0.0;
    }
}

BENCHMARK (BM_WireOpen)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_OpenFanned)->Args ({ 64, 16 })->Args ({ 256, 16 })->Args ({ 64, 64 })->Args ({ 256, 64 })
    ->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_WireFullRepaint)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_WireViewportRepaint)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_WireRoute2000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_WireLoopCheckChain)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_WireDrag300)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_WireWindowStep)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
