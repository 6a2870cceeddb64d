// The project's system canvas with 200 component blocks of 10 inputs and 10
// outputs and 2,000 cables (every output of a block to the same input of the
// next): a full repaint of the 4000 x 2000 sheet into an image on one core
// (also with the painting shortcuts off, for comparison; "blitted" counts the
// blocks drawn from their kept copies), and the repaint that one cable's
// selection costs (select, paint its bounds, deselect, paint again).

#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/editor/XBaseEditor.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/system/XGUISystemLink.h>
#include <gui/twins/XCanvasPainting.h>
#include <gui/twins/XGUIConnectivityComponent.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUIIO.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <model/connectivity/XIO.h>
#include <model/connectivity/XLink.h>
#include <model/container/XModelRegistration.h>
#include <model/container/XUndoableContainer.h>
#include <model/system/XSystemComponent.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
    constexpr int systemCanvasBenchmarkWidth = 4000;
    constexpr int systemCanvasBenchmarkHeight = 2000;
    constexpr int systemCanvasBenchmarkBlocks = 200;
    constexpr int systemCanvasBenchmarkPorts = 10;

    // The sheet all the blocks and cables live on; its size matches the editor's bounds and the
    // images painted into, so sheet coordinates are also image coordinates.
    class SystemCanvasBenchmarkSheet : public XUndoableContainer
    {
    public:
        SystemCanvasBenchmarkSheet()
        {
            containerWidth = systemCanvasBenchmarkWidth;
            containerHeight = systemCanvasBenchmarkHeight;
        }

        // Runs before the base class's destructor, so the undo records go while the container and
        // its contents still exist.
        ~SystemCanvasBenchmarkSheet() override     { XclearUndoBuffer(); }
    };

    struct SystemCanvasBenchmarkWorld
    {
        SystemCanvasBenchmarkWorld()
        {
            XDefinitionLibraryManager::XcleanupLibraries();
            XDefinitionLibraryManager::XloadLibraryResources (XDefinitionLibraryManager::C_libraryResources, 19);
            XModelRegistration::XregisterClasses();
            XGUITwinRegistration::XregisterClasses();
            XGUIConstant::XinitializeConstant();

            // The counts are set before the points are rebuilt, because the wiring loop below
            // indexes outputPoints 0 to 9 of each block.
            for (int i = 0; i < systemCanvasBenchmarkBlocks; ++i)
            {
                auto* block = dynamic_cast<XSystemComponent*> (XBaseObject::XcreateObject (70000, &sheet, nullptr));
                block->numInGroups = block->numOutGroups = systemCanvasBenchmarkPorts;
                block->XreConstructIOPointsFromDefinition();
                // Twenty blocks to a row, ten rows. Block 199 is in column 19 and row 9, so it
                // lies at x = 40 + 19 * 195 = 3745 and y = 40 + 9 * 190 = 1750; with its 100 x 150
                // size it ends at 3845 x 1900, inside the sheet.
                block->compX = 40 + (i % 20) * 195;
                block->compY = 40 + (i / 20) * 190;
                block->compWidth = 100;
                block->compHeight = 150;
                sheet.XaddChild (block);
                blocks.add (block);
            }

            // Wiring waits for a second pass because a cable needs the componentID of its target,
            // and that block may come later in the list.
            for (int i = 0; i < systemCanvasBenchmarkBlocks; ++i)
            {
                auto* from = blocks[i];
                // The modulo closes the ring: block 199 feeds block 0, which gives 200 * 10 =
                // 2,000 cables instead of 1,990.
                auto* to = blocks[(i + 1) % systemCanvasBenchmarkBlocks];

                for (int k = 0; k < systemCanvasBenchmarkPorts; ++k)
                {
                    auto* link = dynamic_cast<XLink*> (from->outputPoints[k]->XcreateNewOutputLink (
                        (unsigned short) from->componentID, k, (unsigned short) to->componentID, k));
                    juce::ignoreUnused (link);
                }
            }

            sheet.XclearUndoBuffer();
            // Made only once the sheet is complete: firstCable and the two counting methods find
            // their views through this editor.
            editor = std::make_unique<XBaseEditor> (&sheet);
            editor->setBounds (0, 0, systemCanvasBenchmarkWidth, systemCanvasBenchmarkHeight);
            editor->XinstantiateContainerGUIComponent();
        }

        ~SystemCanvasBenchmarkWorld()
        {
            // The editor goes first, ahead of the shared constants and the side panels, and ahead
            // of the sheet it was made on, which is destroyed only after this body ends.
            editor.reset();
            XGUIConstant::XreleaseConstant();
            // The editor's property feed makes the side panels on first use.
            XObjectPropertyPanel::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            delete XMouseMoveEventFilter::C_Singleton;
            // Cleared so that nothing finds a pointer to the deleted filter; if none was ever
            // made, the delete above does nothing.
            XMouseMoveEventFilter::C_Singleton = nullptr;
        }

        // The cable from output 0 of block 0 to input 0 of block 1. A missing twin, point or link
        // gives null, which the caller has to check.
        XGUISystemLink* firstCable() const
        {
            auto* twin = dynamic_cast<XGUIConnectivityComponent*> (editor->XgetTwinOf (blocks[0]->componentID));
            auto* point = twin != nullptr ? twin->XgetOutputPoint (0) : nullptr;
            return point != nullptr && ! point->outputLinks.isEmpty() ? dynamic_cast<XGUISystemLink*> (point->outputLinks[0]) : nullptr;
        }

        /** Blocks whose last paint was a blit of their kept copy. */
        int countBlittedBlocks() const
        {
            // Reads the state each cache has now, so the result describes the latest paint and is
            // no total over several. Blocks without a twin or without this kind of cache count as
            // not blitted.
            int n = 0;

            for (auto* block : blocks)
                if (auto* twin = dynamic_cast<juce::Component*> (editor->XgetTwinOf (block->componentID)))
                    if (auto* kept = dynamic_cast<XBlockImageCache*> (twin->getCachedComponentImage()))
                        n += kept->XwasBlitted() ? 1 : 0;

            return n;
        }

        // Looks at the editor's direct children only; a fully wired canvas should give 2,000.
        int countCables() const
        {
            int n = 0;

            for (auto* c : editor->getChildren())
                n += dynamic_cast<XGUISystemLink*> (c) != nullptr ? 1 : 0;

            return n;
        }

        // Members are destroyed in reverse order, so the JUCE initialiser stands first to outlive
        // the sheet and the editor. The blocks array holds plain pointers and deletes nothing.
        juce::ScopedJuceInitialiser_GUI gui;
        SystemCanvasBenchmarkSheet sheet;
        juce::Array<XSystemComponent*> blocks;
        std::unique_ptr<XBaseEditor> editor;
    };

    // Held by a pointer, not as a function's static object, so that main can destroy it at a
    // chosen moment and not during static destruction.
    std::unique_ptr<SystemCanvasBenchmarkWorld> systemCanvasBenchmarkInstance;

    // Builds the world on first use and shares it between the benchmarks, so kept block copies
    // survive from one run to the next. The null check has no lock: call it from one thread.
    SystemCanvasBenchmarkWorld& systemCanvasBenchmarkWorld()
    {
        if (systemCanvasBenchmarkInstance == nullptr)
            systemCanvasBenchmarkInstance = std::make_unique<SystemCanvasBenchmarkWorld>();

        return *systemCanvasBenchmarkInstance;
    }
}

static void BM_SystemCanvasFullRepaint (benchmark::State& state)
{
    auto& world = systemCanvasBenchmarkWorld();
    // Made once outside the timed loop, so allocating and clearing the image is not measured; the
    // software type keeps the pixels in main memory.
    juce::Image image (juce::Image::ARGB, systemCanvasBenchmarkWidth, systemCanvasBenchmarkHeight, true,
                       juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        world.editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }

    // Counted after the loop, so the walk over the children costs no measured time and "blitted"
    // describes the last repaint.
    state.counters["cables"] = (double) world.countCables();
    state.counters["blitted"] = (double) world.countBlittedBlocks();
}
BENCHMARK (BM_SystemCanvasFullRepaint)->Unit (benchmark::kMillisecond);

// The same repaint with the canvas's painting shortcuts off: JUCE's general
// routines alone, as the canvas painted before them, for comparison on the
// same machine and load.
static void BM_SystemCanvasFullRepaintGeneralRoutines (benchmark::State& state)
{
    // The switch is global to the process, so it must be set back below; otherwise the cable
    // selection benchmark, registered later, would also run without the shortcuts.
    XCanvasPainting::C_shortcutsEnabled = false;
    BM_SystemCanvasFullRepaint (state);
    XCanvasPainting::C_shortcutsEnabled = true;
}
BENCHMARK (BM_SystemCanvasFullRepaintGeneralRoutines)->Unit (benchmark::kMillisecond);

static void BM_SystemCanvasCableSelectionRepaint (benchmark::State& state)
{
    auto& world = systemCanvasBenchmarkWorld();
    auto* cable = world.firstCable();

    if (cable == nullptr)
    {
        state.SkipWithError ("no cable");
        return;
    }

    juce::Image image (juce::Image::ARGB, systemCanvasBenchmarkWidth, systemCanvasBenchmarkHeight, true,
                       juce::SoftwareImageType());
    // Four pixels are added on every side, so a cable with bounds of 100 x 50 repaints 108 x 58.
    // The area is taken once and serves both states.
    const auto area = cable->getBoundsInParent().expanded (4);

    for (auto _ : state)
    {
        // One iteration is two repaints, selected then deselected, so the reported time covers the
        // pair. Ending on false leaves the cable as the next iteration expects it.
        for (bool on : { true, false })
        {
            cable->XsetSelectState (on);
            // A new context for each paint starts with the full clip, which the next line narrows
            // to the cable's surroundings.
            juce::Graphics g (image);
            g.reduceClipRegion (area);
            world.editor->paintEntireComponent (g, true);
        }

        benchmark::DoNotOptimize (image.getPixelAt (area.getX(), area.getY()));
    }
}
BENCHMARK (BM_SystemCanvasCableSelectionRepaint)->Unit (benchmark::kMicrosecond);

// Written out instead of using the library's ready-made main, because the world has to be released
// before main returns.
int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The canvas goes while the framework that drew it still exists.
    systemCanvasBenchmarkInstance.reset();
    return 0;
}
