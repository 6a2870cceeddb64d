#include "XLuaTestSupport.h"

#include <lua/XLuaDeviceDriverProcessor.h>
#include <lua/XLuaMemoryPool.h>
#include <lua/XLuaScriptHost.h>

#include <cstring>

#include <lua.hpp>

using XLuaMemoryPoolTest = XLuaDriverTest;

namespace
{
    constexpr size_t xMiB = 1024u * 1024u;

    /** Lua text that holds strings in the global HELD until memory runs out,
        then lets go of a spare string so that what follows has room, and
        gives the error it met. */
    constexpr const char* xHoldAllYouMay =
        "local spare = string.rep ('s', 16384) HELD = {}\n"
        "local ok, e = pcall (function () for i = 1, 1e7 do HELD[i] = string.rep ('x', 512) .. i end end)\n"
        "spare = nil collectgarbage ()\n";

    /** Runs xHoldAllYouMay in sandbox; the error it met, or the error of the run. */
    juce::String xHoldIn (XLuaSandbox& sandbox)
    {
        const auto chunk = juce::String (xHoldAllYouMay) + "return e\n";
        auto* state = sandbox.XgetState();
        juce::String text;

        if (sandbox.XloadText (chunk.toRawUTF8(), std::strlen (chunk.toRawUTF8()), "=hold") != LUA_OK || lua_pcall (state, 0, 1, 0) != LUA_OK
            || lua_type (state, -1) == LUA_TSTRING)
            XLuaSandbox::XpopErrorText (state, text);

        lua_settop (state, 0);
        return text;
    }

    /** A script block's run of script without pins. */
    XCTLScriptHost::Outcome xRunBlock (XLuaScriptHost& host, const juce::String& script)
    {
        XCTLScriptHost::Outcome outcome;
        host.Xrun (script, {}, {}, {}, outcome);
        return outcome;
    }

    /** The settings' memory limit of each driver, set for a while. */
    struct XDriverMemoryLimit
    {
        explicit XDriverMemoryLimit (int megabytes) : kept (XSystemSetting::XgetSettings().luaDriverMemoryLimitMB)
        {
            XSystemSetting::XgetSettings().luaDriverMemoryLimitMB = megabytes;
        }

        ~XDriverMemoryLimit()    { XSystemSetting::XgetSettings().luaDriverMemoryLimitMB = kept; }

        const int kept;
    };
}

//==============================================================================
TEST (XLuaMemoryPool, TheProcessPoolIsAGigabyteOrAQuarterOfASmallerMachine)
{
    const struct { unsigned long long machine; size_t bound; } rows[] = {
        { 0, XLuaMemoryPool::C_mostBytes },
        { 2048ull * xMiB, 512 * xMiB },
        { 4096ull * xMiB, 1024 * xMiB },
        { 65536ull * xMiB, 1024 * xMiB },
    };

    for (const auto& row : rows)
        EXPECT_EQ (XLuaMemoryPool::XprocessBound (row.machine), row.bound) << row.machine;

    const auto machine = (unsigned long long) juce::SystemStats::getMemorySizeInMegabytes() * xMiB;
    EXPECT_EQ (XLuaMemoryPool::XgetProcessPool()->XgetBound(), XLuaMemoryPool::XprocessBound (machine));
    EXPECT_EQ (XLuaMemoryPool::XgetProcessPool(), XLuaMemoryPool::XgetProcessPool());
}

TEST (XLuaMemoryPool, LuaStatesTogetherHoldNoMoreThanTheirPoolAndEachAtMostItsShare)
{
    constexpr size_t bound = 4 * xMiB;
    const auto pool = XLuaMemoryPool::Xcreate (bound);
    const auto share = bound / XLuaMemoryPool::C_shares;
    std::vector<std::unique_ptr<XLuaSandbox>> states;
    int full = 0, refused = 0;

    // Two more than the pool holds at their shares, each taking all it may.
    for (int i = 0; i < XLuaMemoryPool::C_shares + 2; ++i)
    {
        SCOPED_TRACE (i);
        states.push_back (std::make_unique<XLuaSandbox> (XLuaSandbox::XLibraries::scriptBlock, 64 * xMiB, nullptr, 1000, pool));
        auto& sandbox = *states.back();
        EXPECT_EQ (sandbox.XgetMaxBytes(), share);

        if (sandbox.XisReady())
        {
            EXPECT_EQ (xHoldIn (sandbox), "not enough memory");
            EXPECT_LE (sandbox.XgetUsedBytes(), share);
            (sandbox.XgetUsedBytes() > share - XLuaMemoryPool::C_stepBytes ? full : refused) += 1;
        }
        else
        {
            ++refused;
        }

        EXPECT_LE (pool->XgetInUse(), bound);
    }

    EXPECT_EQ (full, XLuaMemoryPool::C_shares);
    EXPECT_EQ (refused, 2);

    // What a state gives back when it goes, the next one made may hold.
    const auto before = pool->XgetInUse();
    states.front().reset();
    EXPECT_LE (pool->XgetInUse(), before - (share - XLuaMemoryPool::C_stepBytes));
    states.front() = std::make_unique<XLuaSandbox> (XLuaSandbox::XLibraries::scriptBlock, 64 * xMiB, nullptr, 1000, pool);
    ASSERT_TRUE (states.front()->XisReady());
    EXPECT_EQ (xHoldIn (*states.front()), "not enough memory");
    EXPECT_GT (states.front()->XgetUsedBytes(), share - XLuaMemoryPool::C_stepBytes);

    states.clear();
    EXPECT_EQ (pool->XgetInUse(), 0u);
}

TEST_F (XLuaMemoryPoolTest, DriversAndScriptBlocksTogetherHoldNoMoreThanThePoolAndTheOneThatMeetsItIsTold)
{
    // Small figures: 8 MiB in all, 1 MiB for each state; each driver may
    // hold 2 MiB of its own.
    constexpr size_t bound = 8 * xMiB;
    const XDriverMemoryLimit limit (2);
    XLuaDriverResources::XBounds bounds;
    bounds.memory = XLuaMemoryPool::Xcreate (bound);
    const auto& pool = *bounds.memory;
    useBounds (bounds);

    // More drivers than the pool holds at their shares, each taking all it may.
    const auto holding = C_prelude + "function LuaDriverInitialization (id) PID = id\n" + xHoldAllYouMay
                       + "report ('held', tostring (e) .. ' ' .. math.floor (collectgarbage ('count'))) end\n";
    const int drivers = XLuaMemoryPool::C_shares + 2;

    for (int d = 1; d <= drivers; ++d)
    {
        start ("10.33.0." + juce::String (d), holding);
        EXPECT_LE (pool.XgetInUse(), bound) << d;
    }

    const auto held = recorder.values ("held");
    std::printf ("%d drivers hold %.1f MiB of Lua memory of %.0f: %s\n", drivers, (double) pool.XgetInUse() / xMiB,
                 (double) bound / xMiB, held.joinIntoString (", ").toRawUTF8());
    EXPECT_EQ (held.size(), XLuaMemoryPool::C_shares);

    for (const auto& text : held)
    {
        EXPECT_TRUE (text.startsWith ("not enough memory ")) << text;
        EXPECT_GT (text.fromLastOccurrenceOf (" ", false, false).getIntValue(), 900) << "KiB held by one driver";
    }

    // The drivers the pool had no room for are told so.
    for (int d = XLuaMemoryPool::C_shares + 1; d <= drivers; ++d)
        EXPECT_TRUE (consoleOf ("10.33.0." + juce::String (d)).contains ("*** Error *** error detected trying to load Lua Script\n"
                                                                         "not enough memory"))
            << consoleOf ("10.33.0." + juce::String (d));

    // A script block meets the same end while the drivers hold it all, and
    // runs once a driver has let go.
    {
        XLuaScriptHost host (bounds.memory);
        const auto outcome = xRunBlock (host, "local t = string.rep ('x', 200000) return {}, #t");
        EXPECT_NE (outcome.failure, XCTLScriptHost::Failure::none);
        EXPECT_TRUE (outcome.errorText.contains ("not enough memory")) << outcome.errorText;
    }

    juce::String errorText;
    ASSERT_TRUE (manager().XunregisterLuaDeviceDriverProcessing ("10.33.0.1", errorText));

    {
        XLuaScriptHost host (bounds.memory);
        EXPECT_EQ (xRunBlock (host, "local t = string.rep ('x', 200000) return {}, #t").debugText, "200000");
        const auto outcome = xRunBlock (host, juce::String (xHoldAllYouMay) + "return {}, e");
        EXPECT_EQ (outcome.debugText, "not enough memory");
        EXPECT_LE (host.XgetUsedBytes(), bound / XLuaMemoryPool::C_shares);
        EXPECT_LE (pool.XgetInUse(), bound);
    }

    manager().XclearAllLuaDeviceDriverProcessing();
    EXPECT_EQ (pool.XgetInUse(), 0u);
}
