// The design canvas with 1,000 block twins on a 4000 x 3000 sheet (a grid of
// 40 x 25 blocks of 80 x 50): a full repaint into an image of the sheet; a
// rubber band over the whole sheet selecting all; a 20-step drag of 300
// selected blocks, each step applied as the drag-event filter delivers it
// (counter: time per applied step); deleting 300 blocks as one undo group and taking it
// back.

#include <gui/editor/XBaseEditor.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUISizableComponent.h>
#include <model/component/XSizableComponent.h>
#include <model/container/XModelRegistration.h>
#include <model/container/XUndoableContainer.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
    // The sheet just holds the grid: the last column starts at 20 + 39 * 100 = 3920 and ends at
    // 4000, the last row ends at 2420 + 50 = 2470. A band from corner to corner therefore encloses
    // every block.
    constexpr int canvasBenchmarkWidth = 4000;
    constexpr int canvasBenchmarkHeight = 3000;
    constexpr int canvasBenchmarkBlocks = 1000;
    constexpr int canvasBenchmarkMoved = 300;

    // Creator the factory calls for a twin: it takes the model object out of extra and hands the
    // caller a new, raw twin for it.
    XBaseObject* canvasBenchmarkMakeTwin (const XObjectExtra& extra)
    {
        auto* child = extra.XgetObject();
        return new XGUISizableComponent (dynamic_cast<XComponent*> (child));
    }

    class CanvasBenchmarkSheet : public XUndoableContainer
    {
    public:
        CanvasBenchmarkSheet()
        {
            containerWidth = canvasBenchmarkWidth;
            containerHeight = canvasBenchmarkHeight;
        }

        // Runs before the base destructor, so the kept undo records go while the container is
        // still whole.
        ~CanvasBenchmarkSheet() override     { XclearUndoBuffer(); }
    };

    /** Counts the area the editor asks to repaint, as its peer would. */
    struct CanvasBenchmarkWorld
    {
        // The order matters: classes and the twin's creator are registered before anything is made
        // by ID or name, and the GUI constants exist before the editor does.
        CanvasBenchmarkWorld()
        {
            XModelRegistration::XregisterClasses();
            XObjectFactory::XgetInstance().XregisterClass ("XGUIDrawingRectangleComponent", &canvasBenchmarkMakeTwin);
            XGUIConstant::XinitializeConstant();

            for (int i = 0; i < canvasBenchmarkBlocks; ++i)
            {
                // The result is used unchecked, so 70011 has to be registered as a sizable
                // component by now.
                auto* block = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (70011, nullptr, nullptr));
                // Block 83 sits in column 3 of row 2, at (320, 220).
                block->compX = 20 + (i % 40) * 100;
                block->compY = 20 + (i / 40) * 100;
                block->compWidth = 80;
                block->compHeight = 50;
                sheet.XaddChild (block);
            }

            // Drops whatever records the set-up left, so that an undo in a benchmark can only take
            // back the benchmark's own edit.
            sheet.XclearUndoBuffer();
            editor = std::make_unique<XBaseEditor> (&sheet);
            editor->setBounds (0, 0, canvasBenchmarkWidth, canvasBenchmarkHeight);
            editor->XinstantiateContainerGUIComponent();
        }

        ~CanvasBenchmarkWorld()
        {
            // The editor points at the sheet and its twins may use the constants, so it goes
            // before both.
            editor.reset();
            XGUIConstant::XreleaseConstant();
        }

        // Clears the old selection first, so exactly the first count children end up selected;
        // count must not exceed the number of the editor's children.
        void selectFirst (int count)
        {
            editor->xdeSelectAll();

            for (int i = 0; i < count; ++i)
                editor->XguiComponentMultipleSelectRequestHandler (editor->children[i]);
        }

        // Declared first, so JUCE is started before the sheet and the editor are made and shut
        // down after they are destroyed.
        juce::ScopedJuceInitialiser_GUI gui;
        CanvasBenchmarkSheet sheet;
        std::unique_ptr<XBaseEditor> editor;
    };

    /** A left-button event at to, pressed at (0, 0). */
    juce::MouseEvent canvasBenchmarkMouse (juce::Component& c, juce::Point<float> to)
    {
        auto& source = *juce::Desktop::getInstance().getMouseSource (0);
        return { source, to, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &c, &c, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false };
    }

    CanvasBenchmarkWorld& canvasBenchmarkWorld()
    {
        // Built on the first call and shared by all the benchmarks, which is why each one sets up
        // or clears the selection it depends on.
        static CanvasBenchmarkWorld world;
        return world;
    }

    void BM_CanvasFullRepaint (benchmark::State& state)
    {
        auto& world = canvasBenchmarkWorld();
        // A selection left by an earlier benchmark would otherwise be painted too.
        world.editor->xdeSelectAll();
        juce::Image image (juce::Image::ARGB, canvasBenchmarkWidth, canvasBenchmarkHeight, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            world.editor->paintEntireComponent (g, false);
            benchmark::DoNotOptimize (image.getPixelAt (10, 10));
        }
    }

    void BM_CanvasSelectAllBand (benchmark::State& state)
    {
        auto& world = canvasBenchmarkWorld();
        auto& editor = *world.editor;

        for (auto _ : state)
        {
            // Press and release follow each other with no drag event between, so the release
            // position alone spans the band.
            editor.mouseDown (canvasBenchmarkMouse (editor, { 0, 0 }));
            editor.mouseUp (canvasBenchmarkMouse (editor, { (float) canvasBenchmarkWidth, (float) canvasBenchmarkHeight }));
            benchmark::DoNotOptimize (editor.selectedComponents.size());
        }

        // Shows whether the band caught all 1000 blocks.
        state.counters["selected"] = editor.selectedComponents.size();
    }

    void BM_CanvasDrag300 (benchmark::State& state)
    {
        auto& world = canvasBenchmarkWorld();
        auto& editor = *world.editor;
        // Selected once, outside the timing; the same 300 blocks are dragged in every iteration.
        world.selectFirst (canvasBenchmarkMoved);
        int steps = 0;

        for (auto _ : state)
        {
            editor.XguiComponentStartMoveResizeRequestHandler();

            for (int s = 1; s <= 20; ++s)
            {
                // The first offset alternates between 0 on odd steps and 10 on even ones, so two
                // steps in a row never pass the same values.
                editor.XmouseFilterEventHandler (MOUSE_EVENT_MOVE, (s % 2 == 0 ? 10 : 0), 10, 0, 0);
                ++steps;
            }

            editor.XguiComponentEndMoveResizeRequestHandler();
            // Keeps the undo buffer from growing from one iteration to the next.
            world.sheet.XclearUndoBuffer();
        }

        // An inverted rate is time divided by steps: 5 iterations make 100 steps, and 0.2 s for
        // them shows as 2 ms.
        state.counters["per_step"] = benchmark::Counter ((double) steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void BM_CanvasDelete300AndUndo (benchmark::State& state)
    {
        auto& world = canvasBenchmarkWorld();
        auto& editor = *world.editor;

        for (auto _ : state)
        {
            // Selected anew each round, because the deletion takes the selected blocks away and
            // the undo brings them back; this selecting is part of the measured time.
            world.selectFirst (canvasBenchmarkMoved);
            editor.XguiComponentDeleteRequestHandler();
            world.sheet.XperformUndoAction();
            editor.xdeSelectAll();
        }

        state.counters["children"] = world.sheet.children.size();
    }
}

BENCHMARK (BM_CanvasFullRepaint)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_CanvasSelectAllBand)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_CanvasDrag300)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_CanvasDelete300AndUndo)->Unit (benchmark::kMillisecond);

// Initialize reads the library's flags from argv, so it precedes the run. The canvas itself is
// built only when the first benchmark asks for it.
int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
