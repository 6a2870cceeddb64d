#include <lua/XLuaDriverTimer.h>

#include <gtest/gtest.h>

TEST (XLuaDriverTimer, TicksAWholeIntervalAfterTheLastCallbackReturned)
{
    XLuaDriverTimer timer;
    EXPECT_FALSE (timer.XisDue (1.0e9));
    EXPECT_EQ (timer.XwaitMs (0.0, 50.0), 50.0);

    timer.Xstart (100, 1000.0);
    const struct { double now; bool due; double waitMs; } cases[] =
    {
        { 1000.0, false, 50.0 },
        { 1060.0, false, 40.0 },
        { 1099.5, false, 1.0 },    // never a wait shorter than a millisecond
        { 1100.0, true,  1.0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (timer.XisDue (c.now), c.due) << c.now;
        EXPECT_EQ (timer.XwaitMs (c.now, 50.0), c.waitMs) << c.now;
    }

    // A callback that took 30 ms: the next tick is 100 ms after it returned.
    timer.XafterTick (1130.0, true);
    EXPECT_FALSE (timer.XisDue (1229.0));
    EXPECT_TRUE (timer.XisDue (1230.0));
}

TEST (XLuaDriverTimer, StopsWhenTheDriverMayNotGoOnOrTheIntervalWasStopped)
{
    const struct { const char* name; bool stop; bool pause; bool mayGoOn; bool runs; } cases[] =
    {
        { "goes on",              false, false, true,  true },
        { "driver halted",        false, false, false, false },
        { "XStopTimer inside",    true,  false, true,  false },
        // A pause keeps the interval: the next tick's end starts it again.
        { "paused, goes on",      false, true,  true,  true },
    };

    for (const auto& c : cases)
    {
        XLuaDriverTimer timer;
        timer.Xstart (100, 0.0);

        if (c.stop)
            timer.Xstop();

        if (c.pause)
            timer.Xpause();

        timer.XafterTick (100.0, c.mayGoOn);
        EXPECT_EQ (timer.XisRunning(), c.runs) << c.name;
        EXPECT_EQ (timer.XisDue (200.0), c.runs) << c.name;
    }
}
