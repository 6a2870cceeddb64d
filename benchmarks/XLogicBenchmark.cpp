// The control logic of a project with 5,000 blocks and 20,000 links: the
// time of its compile (ordering, buffers, dynamic ids) and the passes per
// second the logic runner makes over it; and a 2,000-block schematic with
// one Lua block run 10,000 passes with 1% of its wires changing each pass:
// passes per second and heap allocations per pass.
//
// The schematic: four logic feedback blocks of four channels start it; 4,996
// AND blocks of four inputs follow, each input fed by one of the 64 blocks
// before it; the last sixteen outputs feed the feedback blocks back. 4,996 x 4
// + 4 x 4 = 20,000 links.

#include "XBenchmarkModel.h"
#include "XCountingAllocator.h"

#include <base/core/KavrelPropertyID.h>
#include <lua/XLuaScriptHost.h>

#include <model/container/XControlSchematicContainer.h>
#include <model/logic/XCTLCompilableComponent.h>

#include <XLogicRunner.h>

#include <benchmark/benchmark.h>

namespace
{
    constexpr int numBlocks = 5000;
    constexpr int numFeedback = 4;
    constexpr int inputsPerBlock = 4;
    constexpr KavrelObjectID andBlock = 800100, logicFeedback = 800600;

    struct LogicBenchmarkWorld
    {
        LogicBenchmarkWorld()
        {
            XBenchmarkModel::XprepareModel();
            project = XBenchmarkModel::XmakeProject();
            auto& logic = *project->controlSchematic;
            std::vector<XCTLCompilableComponent*> blocks;

            for (int i = 0; i < numBlocks; ++i)
            {
                const bool feedback = i < numFeedback;
                auto* block = dynamic_cast<XCTLCompilableComponent*> (
                    XBaseObject::XcreateObject (feedback ? logicFeedback : andBlock, &logic, nullptr));
                block->componentID = (juce::uint16) (i + 1);
                block->numInGroups = inputsPerBlock;
                block->numOutGroups = 1;
                block->XreConstructIOPointsFromDefinition();
                logic.XaddChild (block);
                blocks.push_back (block);
            }

            auto wire = [] (XCTLCompilableComponent& from, int output, XCTLCompilableComponent& to, int input)
            {
                if (from.outputPoints[output]->XcreateNewOutputLink (from.componentID, output, to.componentID, input) != nullptr)
                    ++links;
            };

            for (int i = numFeedback; i < numBlocks; ++i)
                for (int j = 0; j < inputsPerBlock; ++j)
                {
                    const int reach = juce::jmin (i, 64);
                    auto& from = *blocks[(size_t) (i - 1 - (i * 31 + j * 17) % reach)];
                    wire (from, j % from.outputPoints.size(), *blocks[(size_t) i], j);
                }

            for (int k = 0; k < numFeedback; ++k)
                for (int j = 0; j < inputsPerBlock; ++j)
                    wire (*blocks[(size_t) (numBlocks - 1 - k * inputsPerBlock - j)], 0, *blocks[(size_t) k], j);
        }

        std::unique_ptr<XProjectContainer> project;
        static inline int links = 0;
    };

    LogicBenchmarkWorld& logicBenchmarkWorld()
    {
        static LogicBenchmarkWorld w;
        return w;
    }

    void BM_CompileControlLogic (benchmark::State& state)
    {
        auto& w = logicBenchmarkWorld();

        for (auto _ : state)
        {
            juce::String message;
            KavrelResultStatus status = XRESULT_OK;

            if (! w.project->XcompileControlLogic (message, status))
            {
                state.SkipWithError (message.toRawUTF8());
                break;
            }
        }

        state.counters["blocks"] = numBlocks;
        state.counters["links"] = LogicBenchmarkWorld::links;
        state.counters["buffers"] = w.project->controlSchematic->maxIOBuffer;
    }
    BENCHMARK (BM_CompileControlLogic)->Unit (benchmark::kMillisecond);

    /** One pass with one changed wire: the driver's walk over every block. */
    void BM_RunnerPass (benchmark::State& state)
    {
        auto& w = logicBenchmarkWorld();
        XLogicRunner runner (*w.project);

        if (! runner.XcompileAndInitialise())
        {
            state.SkipWithError (runner.message.toRawUTF8());
            return;
        }

        bool value = false;

        for (auto _ : state)
        {
            runner.XwriteBuffer (2, value = ! value);
            benchmark::DoNotOptimize (runner.XrunPass());
        }

        state.SetItemsProcessed (state.iterations());
        state.counters["passes/s"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
    }
    BENCHMARK (BM_RunnerPass);

    //==============================================================================
    /** 1,999 AND blocks of four inputs, each fed by one of the 64 blocks before
        it, and one Lua block with the library's template script (three logic
        inputs copied to three outputs) halfway down the chain. */
    struct ScriptWorld
    {
        static constexpr int numBlocks = 2000, luaIndex = 1000, luaPins = 3;
        static constexpr KavrelObjectID luaBlock = 800800;

        ScriptWorld()
        {
            XBenchmarkModel::XprepareModel();
            XLuaScriptHost::XinstallSeam();
            project = XBenchmarkModel::XmakeProject();
            auto& logic = *project->controlSchematic;

            for (int i = 0; i < numBlocks; ++i)
            {
                auto* block = dynamic_cast<XCTLCompilableComponent*> (
                    XBaseObject::XcreateObject (i == luaIndex ? luaBlock : andBlock, &logic, nullptr));
                block->componentID = (juce::uint16) (i + 1);

                if (i == luaIndex)
                {
                    // Counts are option rows: the option index is the count plus one.
                    for (auto row : { KPROP_CTL_NUM_OF_LOGIC_IN, KPROP_CTL_NUM_OF_LOGIC_OUT })
                    {
                        juce::var value (luaPins + 1);
                        block->XupdatePropertyAttributes (row, value);
                    }
                }
                else
                {
                    block->numInGroups = inputsPerBlock;
                    block->numOutGroups = 1;
                    block->XreConstructIOPointsFromDefinition();
                }

                logic.XaddChild (block);
                blocks.push_back (block);
            }

            for (int i = 1; i < numBlocks; ++i)
            {
                auto& to = *blocks[(size_t) i];

                for (int j = 0; j < to.inputPoints.size(); ++j)
                {
                    const int reach = juce::jmin (i, 64);
                    auto& from = *blocks[(size_t) (i - 1 - (i * 31 + j * 17) % reach)];
                    const int output = j % from.outputPoints.size();
                    from.outputPoints[output]->XcreateNewOutputLink (from.componentID, output, to.componentID, j);
                }
            }
        }

        ~ScriptWorld()
        {
            XCTLScriptHost::XinstallMaker ({});
        }

        std::unique_ptr<XProjectContainer> project;
        std::vector<XCTLCompilableComponent*> blocks;
    };

    void BM_RunnerPassesWithScript (benchmark::State& state)
    {
        static ScriptWorld w;
        XLogicRunner runner (*w.project);

        if (! runner.XcompileAndInitialise())
        {
            state.SkipWithError (runner.message.toRawUTF8());
            return;
        }

        // 1% of the wires change each pass, a different set every time.
        const int wires = runner.XgetLargestBuffer() - 1;
        const int changing = juce::jmax (1, wires / 100);
        int next = 0;
        bool value = false;
        const auto allocationsBefore = XCountingAllocator::XgetAllocationCount();

        for (auto _ : state)
        {
            value = ! value;

            for (int k = 0; k < changing; ++k)
            {
                runner.XwriteBuffer (2 + next, value);
                next = (next + 97) % wires;
            }

            benchmark::DoNotOptimize (runner.XrunPass());
        }

        const auto passes = (double) state.iterations();
        state.counters["blocks"] = ScriptWorld::numBlocks;
        state.counters["wires_changed"] = changing;
        state.counters["lua_pins"] = w.blocks[(size_t) ScriptWorld::luaIndex]->inputPoints.size()
                                       + w.blocks[(size_t) ScriptWorld::luaIndex]->outputPoints.size();
        state.counters["passes/s"] = benchmark::Counter (passes, benchmark::Counter::kIsRate);
        state.counters["allocs_per_pass"] = passes > 0 ? (double) (XCountingAllocator::XgetAllocationCount() - allocationsBefore) / passes : 0.0;
    }
    BENCHMARK (BM_RunnerPassesWithScript)->Iterations (10000)->Unit (benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
