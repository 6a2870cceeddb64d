// Emptying an undoable container of 2000 named children and taking one undo
// step afterwards: the time and the heap allocations per child.
//
// BM_ClearContainerThenUndo: XclearContainer (each child removed and kept for
// undo, then the buffer freed with everything it kept), then one undo, which
// finds the buffer empty and only tells the listeners and compacts.
// BM_DeleteAllAsOneGroupThenUndo: the editor's deletion of every child as one
// group, then the one undo that brings all of them back.

#include "XCountingAllocator.h"

#include <model/component/XNamedComponent.h>
#include <model/container/XUndoableContainer.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
    constexpr int numChildren = 2000;

    class BenchContainer : public XUndoableContainer
    {
    };

    class BenchChild : public XNamedComponent
    {
    };

    // Makes the starting state for one iteration: 2000 children with distinct names and an empty
    // undo buffer.
    std::unique_ptr<BenchContainer> makeFilledContainer()
    {
        auto container = std::make_unique<BenchContainer>();
        container->XobjectInitialize();
        // Set before the first child is added, so the container has its name set when named
        // children arrive.
        container->XsetUniqueNameSet (std::make_unique<XUniqueName>());

        for (int i = 0; i < numChildren; ++i)
        {
            auto* child = new BenchChild();
            child->XobjectInitialize();
            child->compName = "Module " + juce::String (i + 1);
            // Child 123 sits in column 23 of row 2: compX 460, compY 400.
            child->compX = 20 * (i % 50);
            child->compY = 200 * (i / 50);
            container->XaddChild (child);
        }

        // Without this, the undo in a benchmark could take back an addition made here instead of
        // meeting the state the benchmark set up.
        container->XclearUndoBuffer();
        return container;
    }

    void containerBenchmarkReport (benchmark::State& state, std::size_t allocations, int64_t runs)
    {
        state.counters["children"] = numChildren;
        // An inverted rate is time divided by children handled: 3 runs of 2000 children in 6 ms
        // give 1 microsecond per child.
        state.counters["ns_per_child"] = benchmark::Counter ((double) numChildren * (double) runs,
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        // Zero runs would divide by zero, so the counter is 0 then.
        state.counters["allocs_per_child"] = runs > 0 ? (double) allocations / ((double) runs * numChildren) : 0.0;
    }

    //==============================================================================
    void BM_ClearContainerThenUndo (benchmark::State& state)
    {
        std::size_t allocations = 0;
        int64_t runs = 0;

        for (auto _ : state)
        {
            // Filling the container is neither timed nor counted, as the allocation mark is taken
            // after it.
            state.PauseTiming();
            auto container = makeFilledContainer();
            state.ResumeTiming();

            const auto before = XCountingAllocator::XgetAllocationCount();
            container->XclearContainer();
            container->XperformUndoAction();
            // The difference covers the clearing and the undo together; the check below comes
            // after it and adds nothing to the count.
            allocations += XCountingAllocator::XgetAllocationCount() - before;
            ++runs;

            if (! container->children.isEmpty() || ! container->XgetUndoRecords().empty())
                state.SkipWithError ("the container or its buffer is not empty after clearing");

            state.PauseTiming();
            container.reset();
            state.ResumeTiming();
        }

        containerBenchmarkReport (state, allocations, runs);
    }

    void BM_DeleteAllAsOneGroupThenUndo (benchmark::State& state)
    {
        std::size_t allocations = 0;
        int64_t runs = 0;

        for (auto _ : state)
        {
            state.PauseTiming();
            auto container = makeFilledContainer();
            // A copy, because XremoveChild changes the list that the loop would otherwise be
            // walking. The pointers stay valid, as removed children are kept for undo.
            const auto snapshot = container->children;
            state.ResumeTiming();

            const auto before = XCountingAllocator::XgetAllocationCount();
            container->XpushUndoBufferStart();
            // While the group is open, the removals belong to one undo step. It has to be closed
            // before the undo, so that a single call brings back all 2000 children.
            container->groupOpen = true;

            for (auto* child : snapshot)
                container->XremoveChild (child);

            container->groupOpen = false;
            container->XperformUndoAction();
            allocations += XCountingAllocator::XgetAllocationCount() - before;
            ++runs;

            // Checks the number of children only, not their order.
            if (container->children.size() != numChildren)
                state.SkipWithError ("the undo did not bring every child back");

            state.PauseTiming();
            // Freed while the clock is stopped, so the timing covers only the deletion, the undo
            // and the check.
            container.reset();
            state.ResumeTiming();
        }

        containerBenchmarkReport (state, allocations, runs);
    }
}

BENCHMARK (BM_ClearContainerThenUndo)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DeleteAllAsOneGroupThenUndo)->Unit (benchmark::kMillisecond);
