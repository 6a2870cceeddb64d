// What the Lua sandbox lets a script do in one go. BM_LuaFixtureToItsError:
// the processor time from the start of a hostile fixture (tests/lua/fixtures)
// to the error that ends it, in a driver's state (64 MiB, CPU limit 2000 ms,
// a check every 10,000 instructions) and in the script block's (32 MiB,
// 20 million instructions or 2000 ms, a check every 1,000). BM_LuaSingleOperation:
// the longest single operations a script can build within a driver's memory
// limit, each timed alone, since no count hook cuts into one.

#include <lua/XLuaDriverCPUBudget.h>
#include <lua/XLuaSandbox.h>
#include <lua/native/XThreadCPUClock.h>

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <cstring>
#include <memory>
#include <string>

namespace
{
    /** The script block's limits, as its host keeps them. */
    struct XScriptBlockBudget final : XLuaSandbox::XBudget
    {
        // Each call gets a fresh allowance: instructions used by an earlier script do not count
        // against the next.
        XLuaSandbox::XCallLimit XbeginCall() override
        {
            instructions = 0;
            meter.XrestartAt (startMs);
            return { startMs, 2000.0 };
        }

        // Returns null while the script may go on, otherwise the text of the limit it met. The
        // instruction count is tested first; with ended set, the time text comes back whatever the
        // meter reads.
        const char* XcheckBudget (long long ran, bool ended) override
        {
            // ran is an increment, not a total: at 1,000 per check, the 20,000th check stands
            // exactly at the limit and passes, and the 20,001st fails.
            instructions += ran;

            if (instructions > 20'000'000)
                return "script ran too long (more than 20000000 instructions)";

            return ! ended && meter.XgetMilliseconds() - startMs <= 2000.0 ? nullptr
                                                                          : "script ran too long (more than 2000 ms of processor time)";
        }

        XThreadCPUMeter meter;
        double startMs = 0.0;
        long long instructions = 0;
    };

    const char* const xFixtures[] = {
        "steered/integer_keys_on_one_bucket.lua", "steered/colliding_literals_loaded.lua", "steered/index_chain_on_a_long_key.lua",
        "coroutines/ten_coroutines.lua", "coroutines/coroutines_to_the_memory_limit.lua", "costly/ephemeron_chain.lua",
        "costly/table_sort_long_strings.lua",
        "costly/compare_long_strings.lua", "costly/arithmetic_on_long_string.lua",
        "unhooked/handler_that_loops.lua", "unhooked/handler_that_catches_and_loops.lua",
        "unhooked/coroutine_with_a_looping_handler.lua", "unhooked/utf8_iterator_on_continuation_bytes.lua",
        "unhooked/gotos_and_labels_loaded.lua", "unhooked/or_chain_loaded.lua",
    };

    /** Runs text in state once; the error text, or "no error". */
    std::string xLuaBenchRun (XLuaSandbox& sandbox, const std::string& text)
    {
        auto* state = sandbox.XgetState();
        // Loading lies between begin and end as well, so a text that is costly to compile is
        // charged for it.
        sandbox.XbeginCall();
        const bool ran = sandbox.XloadText (text.data(), text.size(), "=bench") == LUA_OK && lua_pcall (state, 0, 0, 0) == LUA_OK;
        sandbox.XendCall();

        if (ran)
            return "no error";

        // Copied before the stack is cleared, because Lua's pointer is good only while the value
        // is there. An error value that is neither a string nor a number, such as a table, gives
        // null.
        std::string error = lua_tostring (state, -1) != nullptr ? lua_tostring (state, -1) : "(not text)";
        // Empties the whole stack, so a caller must not keep values on it across this function.
        lua_settop (state, 0);
        return error;
    }

    void BM_LuaFixtureToItsError (benchmark::State& state)
    {
        const bool driver = state.range (1) == 0;
        const auto* name = xFixtures[state.range (0)];
        auto text = juce::File (KAVREL_LUA_FIXTURE_DIR).getChildFile (name).loadFileAsString().toStdString();

        // The script block's state holds 32 MiB: the tests halve the shared key too.
        if (! driver)
            text = juce::String (text).replace ("16 << 20", "8 << 20").toStdString();

        std::string error;

        for (auto _ : state)
        {
            // Budgets and state are new in each iteration, so nothing a fixture leaves behind
            // alters the next run. The budgets are declared before the sandbox that is given their
            // address, and are therefore destroyed after it.
            XLuaDriverCPUBudget driverBudget (2000, [] { return false; });
            XScriptBlockBudget blockBudget;
            // The cast gives the conditional a common type, as the two budget classes share only
            // their base. 64u << 20 is 67,108,864 bytes, and 32u << 20 is half of that.
            XLuaSandbox sandbox (driver ? XLuaSandbox::XLibraries::driver : XLuaSandbox::XLibraries::scriptBlock,
                                 (driver ? 64u : 32u) << 20, driver ? static_cast<XLuaSandbox::XBudget*> (&driverBudget) : &blockBudget,
                                 driver ? 10000 : 1000);
            // Taken once the sandbox is built, so opening the state is not in the figure.
            const double startMs = XThreadCPUClock::XgetThreadMilliseconds();
            error = xLuaBenchRun (sandbox, text);
            state.SetIterationTime ((XThreadCPUClock::XgetThreadMilliseconds() - startMs) / 1000.0);
        }

        // The label shows how the fixture ended; "no error" means that it ran through without
        // meeting a limit.
        state.SetLabel (std::string (driver ? "driver " : "script block ") + name + ": " + error.substr (0, 70));
    }

    // The two texts are separate chunks, so the setup must leave in globals what the operation
    // needs; its locals are gone by then.
    struct XOperation
    {
        const char* name;
        const char* setup;      ///< runs once
        const char* operation;  ///< timed, as one function
    };

    // Equal strings are built twice because comparing a string with itself would end at once. Keys
    // such as i + 0.5 are no integers and so go to a table's hash part. The rehash entry swaps one
    // key per run, first 1.5 for 0.25, then 2.5 for 1.25, so the table still holds 2^19 keys each
    // time.
    const XOperation xOperations[] = {
        { "concatenation to 30 MiB", "S = string.rep ('x', 30 << 20)", "local t = S .. 'y'" },
        { "equality of two equal 20 MiB strings", "A = string.rep ('x', 20 << 20) B = string.rep ('x', 20 << 20)", "local e = A == B" },
        { "order of two equal 20 MiB strings", "A = string.rep ('x', 20 << 20) B = string.rep ('x', 20 << 20)", "local e = A < B" },
        { "lookup by an equal 20 MiB key", "A = string.rep ('k', 20 << 20) B = string.rep ('k', 20 << 20) T = { [A] = 1 }", "local v = T[B]" },
        { "conversion of 28 MiB of digits", "D = string.rep ('7', 28 << 20)", "local n = D + 0" },
        { "rehash of a full table of 2^19 keys", "T = {} N = 0 for i = 1, (1 << 19) do T[i + 0.5] = true end",
          "T[N + 1.5] = nil T[N + 0.25] = true N = N + 1" },
        { "next over 2^20 empty slots", "T = {} for i = 1, 1 << 20 do T[i + 0.5] = true end for k in pairs (T) do T[k] = nil end",
          "local k = next (T)" },
        { "length of a table built against the border search",
          "T = {} for i = 1, 1 << 20 do T[i] = true end for j = 21, 62 do T[1 << j] = true end", "local n = #T" },
        { "full collection of 500,000 tables", "T = {} for i = 1, 500000 do T[i] = { i } end", "collectgarbage ()" },
        { "full collection over a chain of 200,000 weak keys",
          "W = setmetatable ({}, { __mode = 'k' }) for i = 1, 200000 do W[{}] = true end local o = {}"
          " for k in pairs (W) do o[#o + 1] = k end for i = 2, #o do W[o[i]] = o[i - 1] end Root = o[#o]", "collectgarbage ()" },
        { "a call and return of 400,000 values", "V = {} for i = 1, 4e5 do V[i] = i end F = function (...) return ... end",
          "local n = select ('#', F (table.unpack (V)))" },
        { "__index chain of 100 tables", "T = {} for i = 1, 99 do T = setmetatable ({}, { __index = T }) end", "local v = T.missing" },
        { "table.sort of 200 references to two equal 16 MiB strings",
          "A = string.rep ('x', 16 << 20) B = string.rep ('x', 16 << 20) L = {} for i = 1, 200 do L[i] = i % 2 == 0 and A or B end",
          "table.sort (L)" },
        { "string.format of a 20 MiB string", "S = string.rep ('x', 20 << 20)", "local t = string.format ('%s', S)" },
        { "utf8.codes' iterator over 16 MiB of continuation bytes", "S = string.rep ('\\x80', 16 << 20) F = utf8.codes ('')",
          "F (S, 1)" },
    };

    void BM_LuaSingleOperation (benchmark::State& state)
    {
        const auto& operation = xOperations[state.range (0)];
        XLuaSandbox sandbox (XLuaSandbox::XLibraries::driver, 64u << 20, nullptr, 10000);
        auto* lua = sandbox.XgetState();
        const auto setup = xLuaBenchRun (sandbox, operation.setup);

        if (setup != "no error")
        {
            state.SkipWithError (("the set-up failed: " + setup).c_str());
            return;
        }

        // Compiles the operation once, ahead of the timing. Its locals end with each run, so a 30
        // MiB result is garbage by the next one.
        const std::string wrapped = std::string ("return function () ") + operation.operation + " end";
        sandbox.XloadText (wrapped.data(), wrapped.size(), "=operation");
        lua_call (lua, 0, 1);

        for (auto _ : state)
        {
            // lua_pcall consumes the function it calls, so a copy is run and the original is back
            // on top after each success.
            lua_pushvalue (lua, -1);
            const double startMs = XThreadCPUClock::XgetThreadMilliseconds();
            const bool ran = lua_pcall (lua, 0, 0, 0) == LUA_OK;
            state.SetIterationTime ((XThreadCPUClock::XgetThreadMilliseconds() - startMs) / 1000.0);

            if (! ran)
            {
                state.SkipWithError (lua_tostring (lua, -1));
                // The error now lies above the function, and another round would copy that
                // instead.
                break;
            }
        }

        state.SetLabel (operation.name);
    }
}

// The 15 fixtures in both states make 30 rows, with one iteration each because a fixture may run
// until a limit stops it.
BENCHMARK (BM_LuaFixtureToItsError)->ArgsProduct ({ benchmark::CreateDenseRange (0, std::size (xFixtures) - 1, 1), { 0, 1 } })
    ->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (1);
// The minimum of 0.2 s counts the manual times, so short operations are repeated many times and
// long ones only a few.
BENCHMARK (BM_LuaSingleOperation)->DenseRange (0, (int) std::size (xOperations) - 1)->UseManualTime()->Unit (benchmark::kMillisecond)
    ->MinTime (0.2);

BENCHMARK_MAIN();
