#include "XLuaTestSupport.h"

#include <lua/XLuaDeviceDriverProcessor.h>

#include <algorithm>

class XLuaSandboxTest : public XLuaDriverTest
{
protected:
    /** Runs each fixture of fixtureFolder in a driver at the default CPU
        limit: it must end with one of its errors after at most half a
        second of the program's processor time past the limit; then again
        far from its limit, stopped in the middle: the unregistering returns
        within a second, and no thread is left. */
    void expectEachEndsWithinTheLimitAndAtAStop (const char* fixtureFolder, const std::map<juce::String, juce::StringArray>& errors,
                                                 const juce::String& addressHead);
};

namespace
{
    /** The scripts of a folder of fixtures, by file name: those of hostile
        each a statement whose work lies inside Lua's own library functions,
        those of costly each a loop of single operations that each work
        through a long string or a large table. */
    std::vector<std::pair<juce::String, juce::String>> xHostileScripts (const char* folder = "hostile")
    {
        auto files = juce::File (KAVREL_LUA_FIXTURE_DIR).getChildFile (folder).findChildFiles (juce::File::findFiles, false, "*.lua");
        files.sort();
        std::vector<std::pair<juce::String, juce::String>> scripts;

        for (const auto& file : files)
            scripts.emplace_back (file.getFileNameWithoutExtension(), file.loadFileAsString());

        return scripts;
    }

    /** A driver whose initialisation reports "started" and then runs body
        (which may hold comments: it stands on lines of its own). */
    juce::String xHostileDriver (const juce::String& body)
    {
        return XLuaDriverTest::C_prelude + "function LuaDriverInitialization (id)\n  PID = id\n  report ('started', 1)\n"
             + body + "\nend\n";
    }

    /** A driver whose initialisation runs body; its result, or its error,
        is reported as "result". */
    juce::String xSandboxProbe (const juce::String& body)
    {
        return XLuaDriverTest::C_prelude
            + "function LuaDriverInitialization (id)\n"
              "  PID = id\n"
              "  local ok, result = pcall (function () " + body + " end)\n"
              "  report ('result', tostring (ok) .. ': ' .. tostring (result))\n"
              "end\n";
    }
}

//==============================================================================
TEST_F (XLuaSandboxTest, WhatReachesBeyondTheScriptIsAbsentOrRefused)
{
    const struct { const char* body; const char* result; } rows[] =
    {
        { "return io.open ('/etc/passwd')",                    "false: $driver:5: attempt to index a nil value (global 'io')" },
        { "return os.execute ('true')",                        "false: $driver:5: attempt to call a nil value (field 'execute')" },
        { "return os.remove ('/tmp/x')",                       "false: $driver:5: attempt to call a nil value (field 'remove')" },
        { "return require ('os')",                             "false: $driver:5: attempt to call a nil value (global 'require')" },
        { "return debug.getinfo (1)",                          "false: $driver:5: attempt to index a nil value (global 'debug')" },
        { "return dofile ('/etc/passwd')",                     "false: $driver:5: attempt to call a nil value (global 'dofile')" },
        { "return loadfile ('/etc/passwd')",                   "false: $driver:5: attempt to call a nil value (global 'loadfile')" },
        { "local f, e = load (string.dump (function () end)) return e", "true: attempt to load a binary chunk (mode is 't')" },
        { "local f, e = load (string.dump (function () end), 'x', 'b') return e", "true: attempt to load a binary chunk (mode is 't')" },
        { "local t = setmetatable ({}, { __gc = function () end }) return t", "false: $driver:5: __gc metamethods are not allowed" },
        { "return package",                                    "true: nil" },
        // What drivers keep.
        { "return type (os.time()) .. type (os.clock()) .. type (os.date ('%Y'))", "true: numbernumberstring" },
        { "return coroutine.wrap (function () coroutine.yield (utf8.len (utf8.char (233, 65))) end) ()", "true: 2" },
        { "return load ('return 1 + 1') ()",                   "true: 2" },
        // Lua's own rep loops once per empty copy.
        { "return #string.rep ('', 1e15) .. #string.rep ('', 1e15, '')", "true: 00" },
        { "return string.rep ('ab', 3, ', ')",                "true: ab, ab, ab" },
        { "return string.rep ('x', 1 << 40)",                 "false: $driver:5: resulting string too large" },
    };

    int n = 0;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.body);
        recorder.answer ("result", {});
        const juce::String address ("10.20.0." + juce::String (++n));
        start (address, xSandboxProbe (row.body));
        // Lua names the chunk after the driver.
        const auto expected = juce::String::fromUTF8 (row.result).replace ("$driver", "TestDriver" + juce::String (n));
        EXPECT_EQ (recorder.values ("result")[n - 1], expected) << consoleOf (address);
    }
}

TEST_F (XLuaSandboxTest, RunawayScriptsEndWithAConsoleErrorWhileOtherDriversGoOn)
{
    auto& settings = XSystemSetting::XgetSettings();
    settings.luaDriverCPULimitMs = 1000;
    settings.luaDriverSleepLimitMs = 500;

    // A driver that keeps ticking meanwhile.
    start ("10.21.0.9", C_prelude + R"lua(
        N = 0
        function LuaDriverInitialization (id) PID = id XStartTimer (id, 50) end
        function LuaTimerCallback () N = N + 1 report ('tick', N) end
    )lua");

    // The memory runaways get a memory limit of 4 MiB, so that they reach it
    // long before the CPU limit under every sanitizer: the default 64 MiB,
    // which they fill in under 0.2 s alone, took them more than the second
    // of CPU time beside the other drivers here under ThreadSanitizer.
    const struct { const char* address; const char* body; const char* error; int memoryMB; } runaways[] =
    {
        { "10.21.0.1", "while true do end",                                    "callback ran longer than its CPU time limit of 1000 ms", 0 },
        { "10.21.0.2", "local s = 'x' while true do s = s .. s end",            "not enough memory", 4 },
        { "10.21.0.3", "local s = string.rep ('y', 65536) local t = {} for i = 1, 1e9 do t[i] = s .. i end", "not enough memory", 4 },
        { "10.21.0.4", "XSleep (PID, 600000)",                                 "*** Error *** XSleep of 600000 ms is longer than the limit of 500 ms; sleeping 500 ms", 0 },
        // Work inside one library function, where the count hook never runs.
        { "10.21.0.5", "string.find (string.rep ('a', 3000), string.rep ('.-', 12) .. 'b')", "callback ran longer than its CPU time limit of 1000 ms", 0 },
        { "10.21.0.6", "while true do pcall (string.gsub, string.rep ('a', 3000), string.rep ('a-', 12) .. 'b', '') end",
          "callback ran longer than its CPU time limit of 1000 ms", 0 },
        { "10.21.0.7", "for x in string.gmatch (string.rep ('(', 5000), string.rep ('%(-', 10) .. '%)') do end",
          "callback ran longer than its CPU time limit of 1000 ms", 0 },
        { "10.21.0.8", "local s = string.rep ('a', 4000000) string.find (s, string.rep ('a', 2000000) .. 'b', 1, true)",
          "callback ran longer than its CPU time limit of 1000 ms", 0 },
    };

    const auto before = juce::Time::getMillisecondCounter();

    const auto defaultMemoryMB = settings.luaDriverMemoryLimitMB;

    for (const auto& runaway : runaways)
    {
        juce::String errorText;
        const auto script = C_prelude + "function LuaDriverInitialization (id) PID = id " + runaway.body + " end\n";
        // A driver takes its limits as it is registered.
        settings.luaDriverMemoryLimitMB = runaway.memoryMB > 0 ? runaway.memoryMB : defaultMemoryMB;
        ASSERT_TRUE (manager().XregisterLuaDeviceDriverProcessing (runaway.address, &makeDefinition (script), nullptr, errorText));
    }

    settings.luaDriverMemoryLimitMB = defaultMemoryMB;

    // Registering never waits for a script: the message thread goes on.
    EXPECT_LT (juce::Time::getMillisecondCounter() - before, 1000u);
    const int ticksBefore = recorder.values ("tick").size();

    for (const auto& runaway : runaways)
    {
        SCOPED_TRACE (runaway.address);
        EXPECT_TRUE (waitForConsole (runaway.address, runaway.error, 20000)) << consoleOf (runaway.address);
    }

    EXPECT_GT (recorder.values ("tick").size(), ticksBefore + 3);
}

TEST_F (XLuaSandboxTest, ThreeCallbacksInARowOverTheirCPUTimeHaltTheDriver)
{
    XSystemSetting::XgetSettings().luaDriverCPULimitMs = 100;

    auto* processor = start ("10.22.0.1", C_prelude + R"lua(
        N = 0
        function LuaDriverInitialization (id) PID = id XStartTimer (id, 50) end
        function LuaTimerCallback ()
            N = N + 1
            report ('tick', N)
            -- A loop that catches its own errors is ended all the same.
            while true do pcall (function () while true do end end) end
        end
    )lua");

    ASSERT_TRUE (XwaitUntil ([processor] { return processor->XisHalted(); }, 20000));
    const auto console = processor->XgetConsoleText();
    // Three overruns alike: the failure is told once, the halt after the third.
    EXPECT_EQ (XlinesContaining (console, "callback ran longer than its CPU time limit").size(), 1) << console;
    EXPECT_TRUE (console.endsWith ("*** Error *** Lua driver halted: three callbacks in a row ran longer than their CPU time limit\n"));

    // Halted, it runs nothing more but stays registered.
    juce::Thread::sleep (300);
    EXPECT_EQ (recorder.values ("tick").size(), 3);
    EXPECT_EQ (manager().XgetDeviceDriverProcessor ("10.22.0.1"), processor);
}

TEST_F (XLuaSandboxTest, UnregisteringEndsASleepingOrLoopingDriverAtOnce)
{
    // Counted, not named: every thread of this process, so that a helper thread left by the driver is seen too.
    const int threadsBefore = XgetThreadCount();
    start ("10.23.0.1", C_prelude + "function LuaDriverInitialization (id) PID = id XStartTimer (id, 50) end\n"
                                    "function LuaTimerCallback () XSleep (PID, 10000) end\n");
    start ("10.23.0.2", C_prelude + "function LuaDriverInitialization (id) PID = id XStartTimer (id, 50) end\n"
                                    "function LuaTimerCallback () while true do end end\n");
    juce::Thread::sleep (200);

    const auto before = juce::Time::getMillisecondCounter();
    juce::String errorText;
    EXPECT_TRUE (manager().XunregisterLuaDeviceDriverProcessing ("10.23.0.1", errorText));
    EXPECT_TRUE (manager().XunregisterLuaDeviceDriverProcessing ("10.23.0.2", errorText));
    EXPECT_LT (juce::Time::getMillisecondCounter() - before, 1000u);
    EXPECT_TRUE (XthreadCountReturnsTo (threadsBefore)) << XgetThreadNames().joinIntoString (", ");
}

TEST_F (XLuaSandboxTest, LibraryCallsThatLoopInsideLuaEndWithTheCPULimit)
{
    XSystemSetting::XgetSettings().luaDriverCPULimitMs = 300;
    const auto scripts = xHostileScripts();
    ASSERT_GE (scripts.size(), 10u);
    int n = 0;

    for (const auto& [name, body] : scripts)
    {
        juce::String errorText;
        ASSERT_TRUE (manager().XregisterLuaDeviceDriverProcessing ("10.24.0." + juce::String (++n), &makeDefinition (xHostileDriver (body)),
                                                                   nullptr, errorText));
    }

    n = 0;

    for (const auto& [name, body] : scripts)
    {
        SCOPED_TRACE (name);
        const auto address = "10.24.0." + juce::String (++n);
        EXPECT_TRUE (waitForConsole (address, "callback ran longer than its CPU time limit of 300 ms", 60000)) << consoleOf (address);
    }
}

TEST_F (XLuaSandboxTest, UnregisteringADriverInsideALibraryCallEndsItsThread)
{
    // Counted, not named: every thread of this process, so that a helper thread left by the driver is seen too.
    const int threadsBefore = XgetThreadCount();
    // The limit is far away: only the stop ends the call.
    XSystemSetting::XgetSettings().luaDriverCPULimitMs = 600000;
    int n = 0;

    for (const auto& [name, body] : xHostileScripts())
    {
        SCOPED_TRACE (name);
        const auto address = "10.25.0." + juce::String (++n);
        juce::String errorText;
        ASSERT_TRUE (manager().XregisterLuaDeviceDriverProcessing (address, &makeDefinition (xHostileDriver (body)), nullptr, errorText));
        ASSERT_EQ (recorder.waitForValue ("started", n, 20000), "1");

        const auto before = juce::Time::getMillisecondCounterHiRes();
        EXPECT_TRUE (manager().XunregisterLuaDeviceDriverProcessing (address, errorText));
        std::printf ("stopping a driver inside %s took %.1f ms\n", name.toRawUTF8(), juce::Time::getMillisecondCounterHiRes() - before);

        EXPECT_TRUE (XwaitUntil ([threadsBefore] { return XgetThreadCount() == threadsBefore; }, 10000));
        EXPECT_FALSE (log.contains ("it is left to end by itself")) << log.text();
    }
}

TEST_F (XLuaSandboxTest, InstructionsOnLongStringsEndWithinTheCPULimitAndAtAStop)
{
    // Counted, not named: every thread of this process, so that a helper thread left by the driver is seen too.
    const int threadsBefore = XgetThreadCount();
    const auto scripts = xHostileScripts ("costly");
    ASSERT_GE (scripts.size(), 5u);
    auto& settings = XSystemSetting::XgetSettings();
    int n = 0;

    for (const auto& [name, body] : scripts)
    {
        SCOPED_TRACE (name);
        juce::String errorText;

        // Under the limit: the overrun past it is one check's work, not ten thousand instructions'.
        settings.luaDriverCPULimitMs = 300;
        auto address = "10.26.0." + juce::String (++n);
        ASSERT_TRUE (manager().XregisterLuaDeviceDriverProcessing (address, &makeDefinition (xHostileDriver (body)), nullptr, errorText));
        ASSERT_EQ (recorder.waitForValue ("started", 2 * n - 1, 20000), "1");
        auto before = juce::Time::getMillisecondCounterHiRes();
        EXPECT_TRUE (waitForConsole (address, "callback ran longer than its CPU time limit of 300 ms", 3000)) << consoleOf (address);
        std::printf ("%s ended %.0f ms after its start under a limit of 300 ms\n", name.toRawUTF8(),
                     juce::Time::getMillisecondCounterHiRes() - before);
        EXPECT_TRUE (manager().XunregisterLuaDeviceDriverProcessing (address, errorText));

        // Stopped: the thread ends before the unregistering returns.
        settings.luaDriverCPULimitMs = 600000;
        address = "10.26.1." + juce::String (n);
        ASSERT_TRUE (manager().XregisterLuaDeviceDriverProcessing (address, &makeDefinition (xHostileDriver (body)), nullptr, errorText));
        ASSERT_EQ (recorder.waitForValue ("started", 2 * n, 20000), "1");
        juce::Thread::sleep (200);
        before = juce::Time::getMillisecondCounterHiRes();
        EXPECT_TRUE (manager().XunregisterLuaDeviceDriverProcessing (address, errorText));
        const auto stopMs = juce::Time::getMillisecondCounterHiRes() - before;
        std::printf ("stopping %s took %.1f ms\n", name.toRawUTF8(), stopMs);
        EXPECT_LT (stopMs, 1000.0);
        EXPECT_TRUE (XthreadCountReturnsTo (threadsBefore)) << XgetThreadNames().joinIntoString (", ");
        EXPECT_FALSE (log.contains ("it is left to end by itself")) << log.text();
    }
}

TEST_F (XLuaSandboxTest, CoroutinesAreMadeAndKeptUpToTheMemoryLimit)
{
    // Counted, not named: every thread of this process, so that a helper thread left by the driver is seen too.
    const int threadsBefore = XgetThreadCount();
    // Making a coroutine once ended the whole program: the allocation of its
    // stack reached into the hooks of every coroutine, the half-made one too.
    const std::map<juce::String, juce::String> errors { { "coroutines_to_the_memory_limit", "not enough memory" } };
    const auto scripts = xHostileScripts ("coroutines");
    ASSERT_GE (scripts.size(), 3u);
    int n = 0;

    for (const auto& [name, body] : scripts)
    {
        SCOPED_TRACE (name);
        const auto address = "10.27.0." + juce::String (++n);
        start (address, xHostileDriver (body + "\nreport ('ended', '" + name + "')"));
        const auto error = errors.count (name) != 0 ? errors.at (name) : juce::String();
        const auto console = consoleOf (address);

        if (error.isEmpty())
        {
            EXPECT_TRUE (recorder.values ("ended").contains (name)) << console;
            EXPECT_FALSE (console.contains ("*** Error ***")) << console;
        }
        else
        {
            EXPECT_TRUE (console.contains (error)) << console;
        }

        juce::String errorText;
        EXPECT_TRUE (manager().XunregisterLuaDeviceDriverProcessing (address, errorText));
        EXPECT_TRUE (XthreadCountReturnsTo (threadsBefore)) << XgetThreadNames().joinIntoString (", ");
    }
}

TEST_F (XLuaSandboxTest, DataBuiltOnLuasHashesEndsWithinTheCPULimitAndAtAStop)
{
    // Keys that Lua 5.3's own hashes put on one chain made one instruction or
    // one load run for seconds or minutes, past the limit and past a stop.
    expectEachEndsWithinTheLimitAndAtAStop ("steered", {
        { "integer_keys_on_one_bucket", { "not enough memory", "callback ran longer than its CPU time limit of 2000 ms" } },
        { "colliding_literals_loaded",  { "callback ran longer than its CPU time limit of 2000 ms" } },
        { "index_chain_on_a_long_key",  { "'__index' chain too long; possible loop", "callback ran longer than its CPU time limit of 2000 ms" } },
    }, "10.28.");
}

TEST_F (XLuaSandboxTest, CallsNoCountHookCutsIntoEndWithinTheCPULimitAndAtAStop)
{
    // A message handler run after the limit, with the hooks off; a library
    // or host call that reads megabytes in one instruction; a load whose
    // parse takes seconds: each ran past the limit, and past a stop, for as
    // long as the script liked.
    const juce::String limit ("callback ran longer than its CPU time limit of 2000 ms");
    expectEachEndsWithinTheLimitAndAtAStop ("unhooked", {
        { "handler_that_loops", { limit } },
        { "handler_that_catches_and_loops", { limit } },
        { "host_function_on_a_long_string", { limit } },
        { "coroutine_with_a_looping_handler", { limit } },
        { "utf8_iterator_on_continuation_bytes", { limit } },
        { "gotos_and_labels_loaded", { limit } },
        { "or_chain_loaded", { limit } },
    }, "10.29.");
}

void XLuaSandboxTest::expectEachEndsWithinTheLimitAndAtAStop (const char* fixtureFolder, const std::map<juce::String, juce::StringArray>& errors,
                                                              const juce::String& addressHead)
{
    const auto scripts = xHostileScripts (fixtureFolder);
    ASSERT_EQ (scripts.size(), errors.size());
    auto& settings = XSystemSetting::XgetSettings();
    // The driver's thread cannot carry its name, longer than Linux allows: it is counted.
    const int threadsBefore = XgetThreadCount();
    int n = 0;

    for (const auto& [name, body] : scripts)
    {
        SCOPED_TRACE (name);
        ASSERT_EQ (errors.count (name), 1u);
        juce::String errorText;

        // At the default limit: the program has used at most half a second
        // of processor time past it when the error is told.
        settings.luaDriverCPULimitMs = XSystemSetting::C_defaultLuaDriverCPULimitMs;
        auto address = addressHead + "0." + juce::String (++n);
        const auto startMs = XgetProcessCPUMilliseconds();
        ASSERT_TRUE (manager().XregisterLuaDeviceDriverProcessing (address, &makeDefinition (xHostileDriver (body)), nullptr, errorText));
        const auto& expected = errors.at (name);
        auto* processor = manager().XgetDeviceDriverProcessor (address);
        ASSERT_TRUE (XwaitUntil ([processor, &expected]
        {
            const auto console = processor->XgetConsoleText();
            return std::any_of (expected.begin(), expected.end(), [&console] (const auto& e) { return console.contains (e); });
        }, 120000)) << processor->XgetConsoleText();
        const auto usedMs = XgetProcessCPUMilliseconds() - startMs;
        std::printf ("%s ended after %.0f ms of processor time\n", name.toRawUTF8(), usedMs);
        EXPECT_LT (usedMs, 2500.0);
        EXPECT_TRUE (manager().XunregisterLuaDeviceDriverProcessing (address, errorText));
        EXPECT_TRUE (XthreadCountReturnsTo (threadsBefore))
            << XgetThreadNames().joinIntoString (", ");

        // Far from its limit, stopped in the middle: the thread ends before
        // the unregistering returns.
        settings.luaDriverCPULimitMs = 600000;
        address = addressHead + "1." + juce::String (n);
        ASSERT_TRUE (manager().XregisterLuaDeviceDriverProcessing (address, &makeDefinition (xHostileDriver (body)), nullptr, errorText));
        ASSERT_EQ (recorder.waitForValue ("started", 2 * n, 20000), "1");
        juce::Thread::sleep (200);
        const auto before = juce::Time::getMillisecondCounterHiRes();
        EXPECT_TRUE (manager().XunregisterLuaDeviceDriverProcessing (address, errorText));
        const auto stopMs = juce::Time::getMillisecondCounterHiRes() - before;
        std::printf ("stopping %s took %.1f ms\n", name.toRawUTF8(), stopMs);
        EXPECT_LT (stopMs, 1000.0);
        EXPECT_TRUE (XthreadCountReturnsTo (threadsBefore))
            << XgetThreadNames().joinIntoString (", ");
        EXPECT_FALSE (log.contains ("it is left to end by itself")) << log.text();
    }
}
