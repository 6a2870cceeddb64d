// The layout of a schematic no window has shown, as the drawing export runs
// it before it draws (block sizes raised, every unrouted wire routed):
// - BM_LayOutFan/points/blocks: one module of `points` outputs fanned to
//   `blocks` modules stacked one below the other, each of its inputs fed from
//   the same output: 64 x 16 = 1,024 and 256 x 16 = 4,096 wires to 16
//   blocks, and 64 x 64 = 4,096 and 256 x 64 = 16,384 wires to 64 blocks;
// - BM_LayOutShippedLargest: the largest shipped schematic (the Ostrevin
//   16 x 16 Dante design: 17 modules, 208 wires);
// - BM_LayOutLargeSite: a large site's design, 1,000 "Level" modules of 8
//   inputs and 8 outputs in a 40 x 25 grid, outputs 0 to 2 of each wired to
//   inputs 0 to 2 of the next (3,000 wires), as the wire benchmark's sheet.
// Each pass starts from the design as its file brings it (10 x 10 blocks, no
// wire routed); the counter "wires" is the number routed.

#include "XBenchmarkModel.h"
#include "XFannedSchematic.h"

#include <model/connectivity/XConnectivityComponent.h>
#include <model/connectivity/XLink.h>
#include <model/connectivity/XLinkRouter.h>
#include <model/container/XUndoableContainer.h>
#include <model/schematic/XSchematicContainer.h>

#include <benchmark/benchmark.h>

namespace
{
    class LinkRouterBenchmarkSheet : public XUndoableContainer
    {
    public:
        ~LinkRouterBenchmarkSheet() override     { XclearUndoBuffer(); }
    };

    void linkRouterBenchmarkPrepare()
    {
        static const bool prepared = (XBenchmarkModel::XprepareModel(), true);
        juce::ignoreUnused (prepared);
    }

    void linkRouterBenchmarkLayOut (benchmark::State& state, XBaseContainer& container)
    {
        int wires = 0;

        for (auto _ : state)
        {
            state.PauseTiming();
            wires = XunshowSchematic (container);
            state.ResumeTiming();
            XLinkRouter::XlayOutUnshown (container);
        }

        state.counters["wires"] = wires;
    }

    void BM_LayOutFan (benchmark::State& state)
    {
        linkRouterBenchmarkPrepare();
        LinkRouterBenchmarkSheet sheet;

        if (XbuildFannedSchematic (sheet, (int) state.range (0), (int) state.range (1)).empty())
        {
            state.SkipWithError ("no Level module");
            return;
        }

        linkRouterBenchmarkLayOut (state, sheet);
    }

    void BM_LayOutShippedLargest (benchmark::State& state)
    {
        linkRouterBenchmarkPrepare();
        std::unique_ptr<XSchematicContainer> schematic (dynamic_cast<XSchematicContainer*> (
            XBaseObject::XcreateObject (XSchematicContainer::C_objectID, nullptr, nullptr)));

        if (schematic == nullptr || ! schematic->XloadContainerXMLFromResource ("Ostrevin_1616_N_Schematic_xml"))
        {
            state.SkipWithError ("the shipped schematic did not load");
            return;
        }

        linkRouterBenchmarkLayOut (state, *schematic);
    }

    void BM_LayOutLargeSite (benchmark::State& state)
    {
        constexpr int modules = 1000, columns = 40, wiresEach = 3;
        linkRouterBenchmarkPrepare();
        LinkRouterBenchmarkSheet sheet;
        std::vector<XDSPCompilableComponent*> made;

        for (int i = 0; i < modules; ++i)
        {
            auto* module = dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (28, &sheet, nullptr));

            if (module == nullptr)
            {
                state.SkipWithError ("no Level module");
                return;
            }

            module->numInGroups = module->numOutGroups = 8;
            module->XreConstructIOPointsFromDefinition();
            module->compX = 20 + (i % columns) * 150;
            module->compY = 20 + (i / columns) * 150;
            sheet.XaddChild (module);
            made.push_back (module);
        }

        for (size_t i = 0; i + 1 < made.size(); ++i)
            for (int k = 0; k < wiresEach; ++k)
                made[i]->outputPoints[k]->XcreateNewOutputLink ((unsigned short) made[i]->componentID, k,
                                                                (unsigned short) made[i + 1]->componentID, k);

        linkRouterBenchmarkLayOut (state, sheet);
    }
}

BENCHMARK (BM_LayOutFan)->Args ({ 64, 16 })->Args ({ 256, 16 })->Args ({ 64, 64 })->Args ({ 256, 64 })->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LayOutShippedLargest)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LayOutLargeSite)->Unit (benchmark::kMillisecond);
