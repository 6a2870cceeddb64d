// The Lua sandbox over a script from outside, as a driver's text is: the
// chunk is loaded as text and run in a driver's state under a small memory
// limit, a budget of instructions, which counts the work Lua itself
// charges for long operations (long strings compared, copied or converted,
// tables resized, values moved, the parser's walks), and a limit of
// processor time that the watchdog holds by the clock. Whatever the script
// does, the run must end with a result or an error, within the memory
// limit and within a fraction of a second of processor time (a slower run
// is a finding: an operation that neither counts its work nor lets the
// watchdog in), never a crash or a state that cannot run the next chunk.
//
// Input: the chunk's text.

#include "XFuzzTarget.h"

#include <lua/XLuaSandbox.h>
#include <lua/native/XThreadCPUClock.h>

#include <lua.hpp>

#include <cstring>

namespace
{
    struct XFuzzBudget final : XLuaSandbox::XBudget
    {
        XLuaSandbox::XCallLimit XbeginCall() override
        {
            counted = 0;
            return { XThreadCPUClock::XgetThreadMilliseconds(), C_limitMs };
        }

        const char* XcheckBudget (long long instructions, bool ended) override
        {
            counted += instructions;

            if (counted > C_budget)
                return "out of instructions";

            return ended ? "out of time" : nullptr;
        }

        static constexpr long long C_budget = 2'000'000;
        static constexpr double C_limitMs = 100.0;
        long long counted = 0;
    };

    constexpr size_t xLuaSandboxScriptBytes = 8u << 20;

    /** The most processor time a run may take, past the limit included. */
    constexpr double xLuaSandboxScriptMostMs = 400.0;

    bool xLuaSandboxScriptRun (XLuaSandbox& sandbox, const char* text, size_t length, int results)
    {
        auto* state = sandbox.XgetState();
        sandbox.XbeginCall();
        const bool ran = sandbox.XloadText (text, length, "=fuzz") == LUA_OK && lua_pcall (state, 0, results, 0) == LUA_OK;
        sandbox.XendCall();
        return ran;
    }
}

KAVREL_FUZZ_TARGET (LuaSandboxScript)
{
    XFuzzBudget budget;
    XLuaSandbox sandbox (XLuaSandbox::XLibraries::driver, xLuaSandboxScriptBytes, &budget, 1000);
    XfuzzCheck (sandbox.XisReady(), "no sandbox");
    auto* state = sandbox.XgetState();

    // Lua's print writes to the standard output, which the fuzzer's log is.
    const char* quiet = "print = function () end";
    XfuzzCheck (xLuaSandboxScriptRun (sandbox, quiet, std::strlen (quiet), 0), "the set-up failed");

    const double startMs = XThreadCPUClock::XgetThreadMilliseconds();
    xLuaSandboxScriptRun (sandbox, reinterpret_cast<const char*> (data), size, 0);
    XfuzzCheck (XThreadCPUClock::XgetThreadMilliseconds() - startMs <= xLuaSandboxScriptMostMs, "a run past its processor time");
    lua_settop (state, 0);
    XfuzzCheck (sandbox.XgetUsedBytes() <= xLuaSandboxScriptBytes, "a state past its memory limit");

    const char* probe = "return 1 + 1";
    XfuzzCheck (xLuaSandboxScriptRun (sandbox, probe, std::strlen (probe), 1) && lua_tointeger (state, -1) == 2,
                "a state that cannot run the next chunk");
    lua_settop (state, 0);
    return 0;
}
