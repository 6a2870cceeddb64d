#include "XLuaTestSupport.h"

#include <lua/XLuaTableLibrary.h>

#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstring>
#include <string>

namespace
{
    // Writes every value a case gives back, tables by their elements, as one text.
    constexpr const char* xLimitsProbe = R"lua(
        function show (...)
            local out = {}
            for i = 1, select ('#', ...) do
                local v = (select (i, ...))
                local text = tostring (v)
                if type (v) == 'table' then
                    local items = {}
                    for j = 1, rawlen (v) do items[j] = tostring (rawget (v, j)) end
                    text = '{' .. table.concat (items, ',') .. '}'
                end
                out[i] = type (v) .. ':' .. text
            end
            return table.concat (out, ' ')
        end
    )lua";

    /** A state that runs the cases: Lua's own libraries, or a driver's sandbox
        (the widest set). */
    struct XCaseState : XLuaComparedState
    {
        explicit XCaseState (bool sandboxed) : XLuaComparedState (sandboxed, XLuaSandbox::XLibraries::driver, xLimitsProbe) {}

        std::string run (const std::string& body)
        {
            const auto chunk = "return show (pcall (function () " + body + "\nend))";

            if (luaL_loadbuffer (state, chunk.data(), chunk.size(), "=case") != LUA_OK || lua_pcall (state, 0, 1, 0) != LUA_OK)
            {
                std::string failure = std::string ("case failed: ") + lua_tostring (state, -1);
                lua_settop (state, 0);
                return failure;
            }

            std::string result = lua_tostring (state, -1);
            lua_settop (state, 0);
            return result;
        }
    };
}

//==============================================================================
TEST (XLuaLibraryLimits, BoundedFunctionsGiveLuasResultsAndErrors)
{
    const char* const cases[] = {
        // table.move
        "local t = {1, 2, 3, 4, 5} table.move (t, 2, 4, 1) return t",
        "local t = {1, 2, 3, 4, 5} table.move (t, 1, 3, 3) return t",
        "return table.move ({1, 2, 3}, 1, 3, 2, {9})",
        "return table.move ({1, 2}, 1, 0, 5)",
        "return table.move ({}, -1, math.maxinteger, 1)",
        "return table.move ({}, 1, 2, math.maxinteger)",
        "return table.move (1, 1, 2, 1)",
        "return table.move ({}, 1, 2, 1, 7)",
        "local log = {}"
        " local src = setmetatable ({}, { __index = function (_, k) log[#log + 1] = 'get' .. k return k * 10 end })"
        " local dst = setmetatable ({}, { __newindex = function (t, k, v) log[#log + 1] = 'set' .. k .. '=' .. v rawset (t, k, v) end })"
        " table.move (src, 1, 3, 2, dst) return table.concat (log, ' ')",
        // table.insert
        "local t = {1, 2, 3} table.insert (t, 4) table.insert (t, 1, 0) table.insert (t, 3, 'x') return t",
        "return table.insert ({1}, 5, 2)",
        "return table.insert ({1}, 0, 2)",
        "return table.insert ({1}, 1, 2, 3)",
        "return table.insert ({})",
        "return table.insert (nil, 1)",
        "return table.insert ({}, 'a', 1)",
        "local t = setmetatable ({}, { __len = function () return 2 end }) table.insert (t, 1, 'a') return t[1], t[2], t[3]",
        // table.remove
        "local t = {1, 2, 3, 4} return table.remove (t), table.remove (t, 1), t",
        "return table.remove ({})",
        "return table.remove ({}, 0)",
        "return table.remove ({1}, 5)",
        "local t = {1, 2} return table.remove (t, 3), t",
        "return table.remove ('x')",
        // table.concat
        "return table.concat ({1, 2, 'x', 3.5}, ', ')",
        "return table.concat ({'a', 'b', 'c'}, '-', 2, 3)",
        "return table.concat ({}, 'x')",
        "return table.concat ({1, {}, 3})",
        "return table.concat ({'a'}, '', 1, 3)",
        "return table.concat ({'a', 'b'}, {})",
        "return table.concat (setmetatable ({}, { __len = function () return 3 end, __index = function (_, k) return k end }), '.')",
        // table.sort
        "local t = {5, 2, 8, 1, 9, 3} table.sort (t) return t",
        "local t = {'b', 'a', 'c'} table.sort (t, function (a, b) return a > b end) return t",
        "local t = {} for i = 1, 60 do t[i] = { k = i % 5, i = i } end"
        " table.sort (t, function (a, b) return a.k < b.k end)"
        " local o = {} for i, r in ipairs (t) do o[i] = r.i end return table.concat (o, ',')",
        "local t = {} for i = 1, 90 do t[i] = (i * 37) % 91 end table.sort (t) return table.concat (t, ',')",
        "local t = {} for i = 1, 500 do t[i] = (i * 7919) % 1009 end table.sort (t) return table.concat (t, ',')",
        "local t = {3, 1, 'x'} table.sort (t)",
        "table.sort ({1, 2, 3, 4, 5}, function () return true end)",
        "table.sort ({1, 2}, 3)",
        "local t = {1} table.sort (t) return t",
        // table.pack and unpack
        "return table.unpack ({1, 2, 3})",
        "return table.unpack ({1, 2, 3}, 2)",
        "return table.unpack ({1, 2, 3}, -1, 1)",
        "return table.unpack ({}, 1, 1e8)",
        "return table.pack (1, nil, 3).n, table.pack ().n",
        // string
        "return ('hello'):upper (), string.lower ('ABC'), ('abc'):reverse (), ('hello'):sub (2, -2), ('abc'):byte (1, -1)",
        "return string.char (72, 105), string.format ('%5.2f|%d|%s|%q', 3.14159, 42, 'x', 'a\\nb')",
        "return string.pack ('<i4 z', 7, 'ab'):byte (1, -1)",
        "return string.unpack ('<i4 z', string.pack ('<i4 z', 7, 'ab'))",
        "return string.packsize ('i4i8'), ('abc'):len ()",
        "return string.upper ()",
        "return ('x').upper ({})",
        "return string.unpack ('z', 'abc')",
        "return string.format ('%d', 'x')",
        "return string.char (256)",
        "return ('abc'):sub (5), ('abc'):byte (10)",
        "return type (string.dump (function () end))",
        // utf8
        "return utf8.char (72, 233, 8364), utf8.len ('h\\xc3\\xa9llo'), utf8.len ('\\xff'), utf8.codepoint ('h\\xc3\\xa9', 1, -1)",
        "return utf8.offset ('h\\xc3\\xa9llo', 3), utf8.offset ('h\\xc3\\xa9llo', -1), utf8.len ('abcdef', 2, -2)",
        "local o = {} for p, c in utf8.codes ('a\\xc3\\xa9b') do o[#o + 1] = p .. ':' .. c end return table.concat (o, ' ')",
        "for p, c in utf8.codes ('a\\xff') do end",
        "return utf8.len ('abc', 5)",
        "return utf8.codepoint ('abc', 0)",
        // the base library
        "return tonumber ('  0x10  '), tonumber ('z', 36), tonumber ('1e3'), tonumber ('x'), tonumber (7)",
        "return tonumber ()",
        "return select ('#', 1, nil, 3), select (2, 'a', 'b', 'c'), select (-1, 'a', 'b')",
        "return select (0)",
        "return rawequal ('a', 'a'), rawequal ({}, {})",
        "return load ('return 1 + 2') ()",
        "local parts = { 'return ', '40 ', '+ 2' } local i = 0 return load (function () i = i + 1 return parts[i] end) ()",
        "return load ('x = ')",
        "return load ('x = ', 'named')",
        "return load ('return y', 'chunk', 't', { y = 5 }) ()",
        "return load (function () return {} end)",
        "return load (function () error ('reader failed', 0) end)",
        "return load (42)",
        "return collectgarbage (), collectgarbage ('collect'), type (collectgarbage ('count'))",
        "return collectgarbage ('bogus')",
        "return collectgarbage ('setpause', 150), collectgarbage ('setpause', 200), collectgarbage ('setstepmul', 300), collectgarbage ('setstepmul', 200)",
        "return os.date ('!%Y-%m-%d %H', 86400)",

    };

    XCaseState lua (false), sandbox (true);

    for (const char* body : cases)
    {
        SCOPED_TRACE (body);
        EXPECT_EQ (sandbox.run (body), lua.run (body));
    }
}

namespace
{
    /** Counts instructions as the script block's host does, and refuses past 20 million. */
    struct XInstructionBudget final : XLuaSandbox::XBudget
    {
        const char* XcheckBudget (long long ran, bool ended) override
        {
            instructions += ran;
            return instructions <= 20'000'000 && ! ended ? nullptr : "out of instructions";
        }

        long long instructions = 0;
    };

    /** Counts the instructions (and their worth of work) the checks saw, and never refuses. */
    struct XCountingBudget final : XLuaSandbox::XBudget
    {
        const char* XcheckBudget (long long instructions, bool) override   { counted += instructions; return nullptr; }
        long long counted = 0;
    };
}

TEST (XLuaLibraryLimits, EverydayWorkStaysWellWithinTheScriptBlocksBudget)
{
    // Each piece of work as a script block might do it on a long message; a
    // quarter of the budget is the most any may take.
    const char* const scripts[] = {
        "local s = string.rep ('a\\xc3\\xa9', 30000) local p, n = 1, 0 while p do n = n + 1 p = utf8.offset (s, 2, p) end",
        "local s = string.rep ('abc', 30000) local n = 0 for i = 1, #s do if s:sub (i, i) == 'a' and s:byte (i) == 97 then n = n + 1 end end",
        "local s = string.rep ('key=value;', 10000) local t = {} for k, v in s:gmatch ('(%w+)=(%w+)') do t[#t + 1] = k .. v end",
        "local s = string.rep ('x y ', 20000) local r = s:gsub ('%s+', '_'):upper ()",
        "local t = {} for i = 1, 3000 do t[i] = (i * 7919) % 3001 end table.sort (t) local s = table.concat (t, ',')",
        "local t = {} for i = 1, 1000 do table.insert (t, 1, i) end for i = 1, 1000 do table.remove (t, 1) end",
        "local function f (...) return select ('#', ...) end local s = string.rep ('z', 1 << 20)"
        " for i = 1, 10000 do f (s, s, s) local a, b = table.unpack ({ s, s }) end",
        "local s = string.rep ('0123456789', 10000) for i = 1, 1000 do local n = tonumber (s:sub (i, i + 8)) end",
        "local parts = {} for i = 1, 1000 do parts[i] = string.format ('%d:%s;', i, 'v' .. i) end local s = table.concat (parts)",
        "local f = load ('return ' .. string.rep ('1 + ', 2000) .. '1') local n = f ()",
    };

    for (const char* script : scripts)
    {
        SCOPED_TRACE (script);
        XInstructionBudget budget;
        XLuaSandbox sandbox (XLuaSandbox::XLibraries::scriptBlock, 32u * 1024u * 1024u, &budget, 1000);
        ASSERT_TRUE (sandbox.XisReady());
        auto* state = sandbox.XgetState();
        sandbox.XbeginCall();

        const bool ran = sandbox.XloadText (script, std::strlen (script), "=everyday") == LUA_OK && lua_pcall (state, 0, 0, 0) == LUA_OK;
        EXPECT_TRUE (ran) << lua_tostring (state, -1);
        EXPECT_LT (budget.instructions, 5'000'000);
        lua_settop (state, 0);
    }
}

TEST (XLuaLibraryLimits, KeysThatLuasOwnHashChainsAreLookedUpWithoutReadingTheChain)
{
    // 600 keys of 16,000 bytes that differ only where Lua 5.3's string hash
    // does not look: there they shared one chain, and each lookup of a
    // missing key read all 9.6 MB of them in one instruction. Under the
    // state's own hash each lookup reads one key at most, and the run counts
    // little more than its instructions and the bytes it builds.
    const char* script = "local head = string.rep ('x', 15995) local keys = {}"
                         " for i = 1, 600 do keys[head .. string.format ('%04d', i) .. 'x'] = true end"
                         " local missing = head .. '9999x'"
                         " for i = 1, 2000 do local found = keys[missing] end";

    // The script block's and a driver's sandbox.
    for (const auto& [libraries, period] : { std::pair { XLuaSandbox::XLibraries::scriptBlock, 1000 },
                                             std::pair { XLuaSandbox::XLibraries::driver, 10000 } })
    {
        SCOPED_TRACE (period);
        XCountingBudget budget;
        XLuaSandbox sandbox (libraries, 32u * 1024u * 1024u, &budget, period);
        ASSERT_TRUE (sandbox.XisReady());
        auto* state = sandbox.XgetState();
        sandbox.XbeginCall();

        const bool ran = sandbox.XloadText (script, std::strlen (script), "=chain") == LUA_OK && lua_pcall (state, 0, 0, 0) == LUA_OK;
        EXPECT_TRUE (ran) << lua_tostring (state, -1);
        // Reading the chain would count 2000 * 9.6 MB / 64 = 300 million.
        EXPECT_LT (budget.counted, 1'000'000);
        lua_settop (state, 0);
    }
}

TEST (XLuaLibraryLimits, EachStateOrdersTheSameKeysItsOwnWay)
{
    // Which keys share a bucket follows from a key each state draws for
    // itself, for numbers as for strings: the same keys, put in the same
    // order, come out of pairs in another order in another state.
    const char* const keys[] = { "i << 24", "i + 0.5", "-i", "'k' .. i", "string.rep ('x', 40) .. i" };

    for (const char* key : keys)
    {
        SCOPED_TRACE (key);
        const auto probe = std::string ("local t, order = {}, {} for i = 1, 64 do t[") + key + "] = true end"
                           " for k in pairs (t) do order[#order + 1] = tostring (k) end return table.concat (order, ' ')";
        std::string orders[2];

        for (auto& order : orders)
        {
            XLuaSandbox sandbox (XLuaSandbox::XLibraries::scriptBlock, 1u << 20, nullptr, 1000);
            auto* state = sandbox.XgetState();
            ASSERT_EQ (luaL_dostring (state, probe.c_str()), LUA_OK) << lua_tostring (state, -1);
            order = lua_tostring (state, -1);
        }

        EXPECT_NE (orders[0], orders[1]);
    }
}

TEST (XLuaLibraryLimits, SortCountsTheBytesOfTheStringsItCompares)
{
    // 200 references to two equal strings of 1 MiB: Lua's order reads both
    // whole at each of the sort's thousand and more comparisons.
    const char* script = "local a, b = string.rep ('x', 1 << 20), string.rep ('x', 1 << 20) local list = {}"
                         " for i = 1, 200 do list[i] = i % 2 == 0 and a or b end table.sort (list)";

    XCountingBudget budget;
    XLuaSandbox sandbox (XLuaSandbox::XLibraries::driver, 32u * 1024u * 1024u, &budget, 1000);
    ASSERT_TRUE (sandbox.XisReady());
    auto* state = sandbox.XgetState();
    sandbox.XbeginCall();
    ASSERT_TRUE (sandbox.XloadText (script, std::strlen (script), "=sort") == LUA_OK && lua_pcall (state, 0, 0, 0) == LUA_OK)
        << lua_tostring (state, -1);
    EXPECT_GE (budget.counted, 1000LL * 2 * (1 << 20) / XLuaTableLibrary::C_bytesPerStep);
}

TEST (XLuaLibraryLimits, ANewLongKeyCountsTheBytesItsHashReadsAsAConcatenationDoes)
{
    // A long string is hashed when it first becomes a key, every byte of
    // it: as much work as the concatenation that made it, which brings the
    // count hook before the next instruction once it passes the hook's
    // period. Each of the second script's keys then brings the hook once
    // more than the first script's loop does; before, it counted a few
    // instructions.
    constexpr int period = 1000, keys = 100;
    const char* const scripts[] = {
        "local s, t = string.rep ('k', 1 << 16), {} for i = 1, 100 do local k = s .. i end",
        "local s, t = string.rep ('k', 1 << 16), {} for i = 1, 100 do local k = s .. i t[k] = true end",
    };

    // The script block's and a driver's sandbox.
    for (const auto libraries : { XLuaSandbox::XLibraries::scriptBlock, XLuaSandbox::XLibraries::driver })
    {
        long long counted[2] = {};

        for (int i = 0; i < 2; ++i)
        {
            XCountingBudget budget;
            XLuaSandbox sandbox (libraries, 32u * 1024u * 1024u, &budget, period);
            ASSERT_TRUE (sandbox.XisReady());
            auto* state = sandbox.XgetState();
            sandbox.XbeginCall();
            ASSERT_TRUE (sandbox.XloadText (scripts[i], std::strlen (scripts[i]), "=key") == LUA_OK && lua_pcall (state, 0, 0, 0) == LUA_OK)
                << lua_tostring (state, -1);
            counted[i] = budget.counted;
        }

        EXPECT_GE (counted[1] - counted[0], (long long) period * keys * 9 / 10) << counted[0] << " " << counted[1];
    }
}
