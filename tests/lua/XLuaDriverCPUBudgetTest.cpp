#include <lua/XLuaDriverCPUBudget.h>

#include <gtest/gtest.h>

#include <atomic>

namespace
{
    /** Uses at least ms of this thread's CPU time. */
    void xBurnCPU (double ms)
    {
        const double start = XThreadCPUClock::XgetThreadMilliseconds();
        volatile unsigned sink = 0;

        while (XThreadCPUClock::XgetThreadMilliseconds() - start < ms)
            for (int i = 0; i < 10000; ++i)
                sink = sink + (unsigned) i;
    }
}

TEST (XLuaDriverCPUBudget, AStopRequestFailsTheRunningCodeAtItsNextCheck)
{
    std::atomic<bool> stop { false };
    XLuaDriverCPUBudget budget (1000, [&stop] { return stop.load(); });
    budget.XbeginCallback();
    EXPECT_EQ (budget.XcheckBudget (10000, false), nullptr);

    stop = true;
    ASSERT_NE (budget.XcheckBudget (10000, false), nullptr);
    EXPECT_STREQ (budget.XcheckBudget (10000, false), "Lua driver stopped");

    // Being stopped is no overrun of the limit.
    EXPECT_FALSE (budget.XisLimitHit());
}

TEST (XLuaDriverCPUBudget, ThreeCallbacksInARowOverTheLimitCallForAHalt)
{
    if (XThreadCPUClock::XgetThreadMilliseconds() == 0.0)
        GTEST_SKIP() << "no thread CPU clock here";

    // Each step: whether the callback burns past the limit, whether it
    // succeeded, and whether a halt is then due.
    const struct { const char* name; bool overrun; bool succeeded; bool halt; } steps[] =
    {
        { "first over",           true,  false, false },
        { "second over",          true,  false, false },
        { "a success resets",     false, true,  false },
        { "over again",           true,  false, false },
        { "another failure kind", false, false, false },
        { "over",                 true,  false, false },
        { "over",                 true,  false, false },
        { "third in a row",       true,  false, true },
    };

    XLuaDriverCPUBudget budget (2, [] { return false; });

    for (const auto& step : steps)
    {
        budget.XbeginCallback();

        if (step.overrun)
        {
            xBurnCPU (5.0);
            ASSERT_NE (budget.XcheckBudget (10000, false), nullptr) << step.name;
            EXPECT_TRUE (juce::String (budget.XcheckBudget (10000, false)).contains ("CPU time limit of 2 ms")) << step.name;
        }
        else
        {
            EXPECT_EQ (budget.XcheckBudget (10000, false), nullptr) << step.name;
        }

        EXPECT_EQ (budget.XisLimitHit(), step.overrun) << step.name;
        EXPECT_EQ (budget.XcallEnded (step.succeeded), step.halt) << step.name;
    }
}

TEST (XLuaDriverCPUBudget, ACallTheWatchdogEndedIsRefusedAsOverItsLimit)
{
    // The watchdog reads the thread's clock afresh; the budget's meter may be
    // a moment behind and still see time left.
    XLuaDriverCPUBudget budget (1000, [] { return false; });
    const auto limit = budget.XbeginCall();
    EXPECT_EQ (limit.limitMs, 1000.0);
    EXPECT_EQ (budget.XcheckBudget (10000, false), nullptr);
    EXPECT_TRUE (juce::String (budget.XcheckBudget (10000, true)).contains ("CPU time limit of 1000 ms"));
    EXPECT_TRUE (budget.XisLimitHit());
}
