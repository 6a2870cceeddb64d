#include <lua/XLuaSandbox.h>
#include <lua/native/XThreadCPUClock.h>

#include <gtest/gtest.h>

#include <lua.hpp>

#include <atomic>
#include <cstring>
#include <thread>

namespace
{
    constexpr double xWatchdogLimitMs = 100.0;

    /** A call may use xWatchdogLimitMs of processor time, or runs until it is
        asked to stop; it is never refused by its count of instructions. */
    struct XClockBudget final : XLuaSandbox::XBudget
    {
        explicit XClockBudget (double limit) : limitMs (limit) {}

        XLuaSandbox::XCallLimit XbeginCall() override
        {
            return { XThreadCPUClock::XgetThreadMilliseconds(), limitMs };
        }

        const char* XcheckBudget (long long, bool ended) override
        {
            if (stop)
                return "stopped";

            return ended ? "out of time" : nullptr;
        }

        bool XisStopRequested() const override        { return stop; }

        const double limitMs;
        std::atomic<bool> stop { false };
    };

    /** burn (): uses a millisecond of the thread's processor time and counts
        none of it, as a long single operation; fails after 5,000 calls, so a
        call the watchdog misses ends all the same. */
    int xWatchdogBurn (lua_State* state)
    {
        lua_getfield (state, LUA_REGISTRYINDEX, "burnt");
        const auto calls = lua_tointeger (state, -1) + 1;
        lua_pop (state, 1);
        lua_pushinteger (state, calls);
        lua_setfield (state, LUA_REGISTRYINDEX, "burnt");

        if (calls > 5000)
            return luaL_error (state, "burnt out");

        const double start = XThreadCPUClock::XgetThreadMilliseconds();
        volatile unsigned sink = 0;

        while (XThreadCPUClock::XgetThreadMilliseconds() - start < 1.0)
            for (int i = 0; i < 1000; ++i)
                sink = sink + (unsigned) i;

        return 0;
    }

    /** Runs script as one call of a sandbox whose count hook comes only every
        billion instructions: the error text, and the processor time it took. */
    std::string xWatchdogRun (XLuaSandbox& sandbox, const char* script, double& cpuMs)
    {
        auto* state = sandbox.XgetState();
        lua_register (state, "burn", &xWatchdogBurn);
        const double start = XThreadCPUClock::XgetThreadMilliseconds();
        sandbox.XbeginCall();
        const bool ran = sandbox.XloadText (script, std::strlen (script), "=watched") == LUA_OK && lua_pcall (state, 0, 0, 0) == LUA_OK;
        sandbox.XendCall();
        cpuMs = XThreadCPUClock::XgetThreadMilliseconds() - start;
        std::string error = ran ? "no error" : lua_tostring (state, -1) != nullptr ? lua_tostring (state, -1) : "(not text)";
        lua_settop (state, 0);
        return error;
    }
}

//==============================================================================
TEST (XLuaWatchdog, ACallPastItsProcessorTimeEndsWithinTheOperationRunning)
{
    if (XThreadCPUClock::XgetThreadMilliseconds() == 0.0)
        GTEST_SKIP() << "no thread CPU clock here";

    // Single operations that count nothing: only the clock sees the time
    // go, in the main thread and in a coroutine, under pcall and in a
    // message handler too.
    const struct { const char* script; XLuaSandbox::XLibraries libraries; } cases[] = {
        { "while true do burn () end", XLuaSandbox::XLibraries::scriptBlock },
        { "while true do pcall (burn) end", XLuaSandbox::XLibraries::scriptBlock },
        { "xpcall (function () while true do burn () end end, function () while true do burn () end end)",
          XLuaSandbox::XLibraries::scriptBlock },
        { "while true do burn () end", XLuaSandbox::XLibraries::driver },
        { "coroutine.wrap (function () while true do burn () end end) ()", XLuaSandbox::XLibraries::driver },
        { "local co = coroutine.create (function () while true do burn () end end) while true do coroutine.resume (co) end",
          XLuaSandbox::XLibraries::driver },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.script);
        XClockBudget budget (xWatchdogLimitMs);
        XLuaSandbox sandbox (c.libraries, 8u << 20, &budget, 1'000'000'000);
        ASSERT_TRUE (sandbox.XisReady());
        double cpuMs = 0.0;
        const auto error = xWatchdogRun (sandbox, c.script, cpuMs);
        EXPECT_NE (error.find ("out of time"), std::string::npos) << error;
        // The limit, a look of the watchdog late at most, the operation running.
        EXPECT_LT (cpuMs, xWatchdogLimitMs + XLuaWatchdog::C_longestSleepMs + 50.0);

        // The next call has its whole time again.
        EXPECT_EQ (xWatchdogRun (sandbox, "burn () return 1", cpuMs), "no error");
    }
}

TEST (XLuaWatchdog, AStopEndsTheCallInsideAnOperationOrAParse)
{
    // A load whose parse takes seconds, and a loop of operations that count
    // nothing: the stop asked for from another thread ends either within a
    // look of the watchdog.
    const char* const scripts[] = {
        "while true do burn () end",
        "local lines = {} for i = 1, 30000 do lines[#lines + 1] = 'goto l' .. i end"
        " for i = 1, 30000 do lines[#lines + 1] = '::l' .. i .. ':: x = 1' end"
        " load (table.concat (lines, '\\n')) burn ()",
    };

    for (const char* script : scripts)
    {
        SCOPED_TRACE (script);
        XClockBudget budget (600000.0);
        XLuaSandbox sandbox (XLuaSandbox::XLibraries::driver, 16u << 20, &budget, 1'000'000'000);
        ASSERT_TRUE (sandbox.XisReady());

        std::atomic<double> stoppedAtMs { 0.0 };
        std::thread stopper ([&budget, &stoppedAtMs]
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (300));
            stoppedAtMs = XThreadCPUClock::XgetSteadyMilliseconds();
            budget.stop = true;
            XLuaWatchdog::XlookNow();
        });

        double cpuMs = 0.0;
        const auto error = xWatchdogRun (sandbox, script, cpuMs);
        const double endedAtMs = XThreadCPUClock::XgetSteadyMilliseconds();
        stopper.join();
        EXPECT_NE (error.find ("stopped"), std::string::npos) << error;
        EXPECT_LT (endedAtMs - stoppedAtMs, 1000.0);
    }
}
