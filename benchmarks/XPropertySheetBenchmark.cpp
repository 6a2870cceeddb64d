// The property sheet: the feed of 1,000 selected blocks (every block's
// properties collected, merged and shown); one colour edit applied to all of
// them as one undo group of 1,000 modify entries (counter: the peak heap the
// edit takes); the relayout of a sheet showing all 212 property ids, the most
// rows a sheet can have, at alternating widths.

#include <gui/editor/XBaseEditor.h>
#include <gui/panels/XObjectPropertyDisplay.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUISizableComponent.h>
#include <model/component/XSizableComponent.h>
#include <model/container/XModelRegistration.h>
#include <model/container/XUndoableContainer.h>

#include "XCountingAllocator.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
    constexpr int sheetBenchmarkBlocks = 1000;

    XBaseObject* sheetBenchmarkMakeTwin (const XObjectExtra& extra)
    {
        auto* child = extra.XgetObject();
        return new XGUISizableComponent (dynamic_cast<XComponent*> (child));
    }

    class SheetBenchmarkSheet : public XUndoableContainer
    {
    public:
        SheetBenchmarkSheet()
        {
            containerWidth = 4000;
            containerHeight = 3000;
        }

        ~SheetBenchmarkSheet() override     { XclearUndoBuffer(); }
    };

    /** Supplies every property id once, each with a value of its kind. */
    class SheetBenchmarkEverything : public XBaseObject,
                                     public juce::Component
    {
    public:
        bool XloadPropertyAttributes (XPropertyDataList& list, bool, bool) override
        {
            for (int id = 0; id < KPROP_COUNT; ++id)
            {
                const int kind = XObjectPropertyDisplay::C_PropertyTable[id].kind;
                juce::var value = kind == 14 ? juce::var (37.5)
                                : kind == 13 ? juce::var (juce::Array<juce::var> { "a", "b" })
                                : kind == 7 || kind == 8 ? juce::var (true)
                                : kind == 2 || kind == 5 ? juce::var (2) : juce::var ("text");
                list.XaddPropertyData ((KavrelPropertyID) id, false, value);
            }

            return true;
        }
    };

    struct SheetBenchmarkWorld
    {
        SheetBenchmarkWorld()
        {
            XModelRegistration::XregisterClasses();
            XObjectFactory::XgetInstance().XregisterClass ("XGUIDrawingRectangleComponent", &sheetBenchmarkMakeTwin);
            XGUIConstant::XinitializeConstant();

            for (int i = 0; i < sheetBenchmarkBlocks; ++i)
            {
                auto* block = dynamic_cast<XSizableComponent*> (XBaseObject::XcreateObject (70011, nullptr, nullptr));
                block->compX = 20 + (i % 40) * 100;
                block->compY = 20 + (i / 40) * 100;
                block->compWidth = 80;
                block->compHeight = 50;
                sheet.XaddChild (block);
            }

            sheet.XclearUndoBuffer();
            editor = std::make_unique<XBaseEditor> (&sheet);
            editor->setBounds (0, 0, 4000, 3000);
            editor->XinstantiateContainerGUIComponent();

            // Selected directly: the selection handlers would feed the sheet on
            // every added block.
            for (auto* child : editor->children)
                if (auto* twin = dynamic_cast<XGUISizableComponent*> (child))
                    editor->selectedComponents.add (twin);

            panel = XObjectPropertyPanel::XgetInstance();
            panel->setBounds (0, 0, 280, 900);
        }

        ~SheetBenchmarkWorld()
        {
            panel->XgetPropertyDisplay()->XsetSelection ({}, {}, {}, nullptr, nullptr, false, false);
            editor->selectedComponents.clear();
            editor.reset();
            XObjectPropertyPanel::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
        }

        juce::ScopedJuceInitialiser_GUI gui;
        SheetBenchmarkSheet sheet;
        std::unique_ptr<XBaseEditor> editor;
        XObjectPropertyPanel* panel = nullptr;
    };

    SheetBenchmarkWorld& sheetBenchmarkWorld()
    {
        static SheetBenchmarkWorld world;
        return world;
    }

    void BM_SheetFeed1000 (benchmark::State& state)
    {
        auto& world = sheetBenchmarkWorld();

        for (auto _ : state)
        {
            world.editor->xupdatePropertyEditor (true);
            benchmark::DoNotOptimize (world.panel->XgetPropertyDisplay()->getHeight());
        }

        state.counters["selected"] = world.panel->XgetPropertyDisplay()->XgetSelection (0).size();
    }

    void BM_SheetColourEdit1000 (benchmark::State& state)
    {
        auto& world = sheetBenchmarkWorld();
        world.editor->xupdatePropertyEditor (true);
        auto* display = world.panel->XgetPropertyDisplay();
        int flip = 0;
        std::size_t peak = 0, entries = 0;

        for (auto _ : state)
        {
            juce::var colour (++flip % 2 == 0 ? "Red" : "Blue");
            XCountingAllocator::XresetPeak();
            const auto before = XCountingAllocator::XgetLiveBytes();
            display->XpropertyDataChangedHandler (KPROP_OBJECT_COLOR, colour);
            peak = std::max (peak, XCountingAllocator::XgetPeakBytes() - before);

            state.PauseTiming();
            entries = world.sheet.XgetUndoRecords().size();
            world.sheet.XclearUndoBuffer();
            state.ResumeTiming();
        }

        state.counters["undo entries"] = (double) entries;
        state.counters["peak heap MB"] = (double) peak / (1024.0 * 1024.0);
    }

    void BM_SheetRelayoutAllRows (benchmark::State& state)
    {
        sheetBenchmarkWorld();
        SheetBenchmarkEverything everything;
        {
            XObjectPropertyDisplay display;
            display.visibleHeight = 900;
            display.availableWidth = 280;
            display.XsetSelection ({ &everything }, {}, {}, nullptr, nullptr, true, true);
            display.XloadSelection();
            int width = 0;

            for (auto _ : state)
            {
                display.availableWidth = (++width % 2 == 0) ? 280 : 320;
                display.xrepositionAttributes();
                benchmark::DoNotOptimize (display.getHeight());
            }

            int rows = 0;
            for (int id = 0; id < KPROP_COUNT; ++id)
                rows += display.XgetRowTop (id) >= 0 ? 1 : 0;

            state.counters["rows"] = rows;
            state.counters["height"] = display.getHeight();
        }
    }
}

BENCHMARK (BM_SheetFeed1000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SheetColourEdit1000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SheetRelayoutAllRows)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
