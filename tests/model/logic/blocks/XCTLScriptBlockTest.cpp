/*
 * Drives the ULUA block through whole passes of a small compiled logic project and checks what it
 * reports and writes. ScriptRig builds and wires the project, stores the script and compiles;
 * run() then plays a table of steps, and runOnce() a single pass. Scripts that may not stop go
 * through a helper that runs the pass on a second thread and measures its processor time. The
 * tests read a failure from two reports together: the error key at "1" and the debug key with the
 * message.
 */
#include "XBlockTableSupport.h"

#include <base/core/KavrelPropertyID.h>
#include <lua/XLuaScriptHost.h>
#include <lua/native/XThreadCPUClock.h>
#include <model/logic/blocks/XCTLScriptBlock.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

namespace
{
    constexpr KavrelObjectID luaID = 800800;
    // The 5 is the component id ScriptRig passes to p.add, so the two must change together.
    const juce::String prefix = "/CTL/ULUA___C/5/";
    // errorKey reports "1" for a failed run and "0" for the first good run after one; a block that
    // never failed sends nothing there. debugKey carries the script's second result, or the
    // failure message.
    const juce::String errorKey = prefix + "9/255/0/1", debugKey = prefix + "9/255/0/2";

    // Pins are numbered across the kinds in this order. Inputs { 2, 1, 1 } make 0 and 1 logic, 2
    // numeric and 3 binary, and a script sees them as 1_Logic, 2_Logic, 3_Numeric and 4_Binary.
    struct Counts
    {
        int logic, numeric, binary;
    };

    // ScriptRig::run plays a step in a fixed order: the new script, the inputs, the pass, then the
    // checks. Inputs left out keep the value they had; outputs left out, and an empty flagAfter,
    // are not checked.
    struct ScriptStep
    {
        const char* name;
        std::vector<std::pair<int, juce::var>> inputs;      ///< input index, value
        const char* newScript = nullptr;                    ///< sent through the network first
        // Compared as a whole and in order, so an empty list demands a pass without reports.
        std::vector<std::pair<const char*, juce::String>> reports;  ///< target tail, text
        std::vector<std::pair<int, juce::var>> outputs;     ///< output index, value after the pass
        std::optional<bool> flagAfter = {};
    };

    juce::String failed (const char* message, const juce::String& text)
    {
        return juce::String (message) + text;
    }

    // equalsWithSameType tells an int 3 from a double 3.0, so the tests also pin the type written
    // to a buffer. A value that is binary on one side alone is unequal before either block is
    // dereferenced.
    bool ctlScriptBlockSameValue (const juce::var& a, const juce::var& b)
    {
        if (a.isBinaryData() || b.isBinaryData())
            return a.isBinaryData() && b.isBinaryData() && XCTLValues::XsameBytes (*a.getBinaryData(), *b.getBinaryData());

        return a.equalsWithSameType (b);
    }

    /** A ULUA block (component id 5) with the given pins, each input fed by a
        fixture source and each output sunk; script null keeps the library's
        template. */
    struct ScriptRig
    {
        // The order matters: pins are counted before they are wired, and the script and wiring are
        // in place before the runner compiles the project. A failed compilation is kept in
        // compiled, which run() and runOnce() test before they touch a buffer.
        ScriptRig (Counts ins, Counts outs, const char* script)
        {
            XLuaScriptHost::XinstallSeam();
            XloadShippedBlocks (scope);
            block = &p.add (luaID, 5);
            const std::pair<KavrelPropertyID, int> counts[] = {
                { KPROP_CTL_NUM_OF_LOGIC_IN, ins.logic },     { KPROP_NUM_OF_NUMERIC_IN, ins.numeric },
                { KPROP_NUM_OF_BINARY_IN, ins.binary },       { KPROP_CTL_NUM_OF_LOGIC_OUT, outs.logic },
                { KPROP_NUM_OF_NUMERIC_OUT, outs.numeric },   { KPROP_NUM_OF_BINARY_OUT, outs.binary },
            };

            // The attribute holds one more than the number of pins, so 1 logic input is stored as
            // 2. A count of 0 is skipped and leaves the library's own value in place.
            for (auto [row, count] : counts)
                if (count > 0)
                {
                    juce::var value (count + 1);
                    EXPECT_TRUE (block->XupdatePropertyAttributes (row, value));
                }

            unsigned short nextID = 100;

            for (int i = 0; i < ins.logic + ins.numeric + ins.binary; ++i)
                Xwire (XaddBlock (*p.logic(), XSourceBlock, nextID++), 0, *block, i);

            for (int i = 0; i < outs.logic + outs.numeric + outs.binary; ++i)
                Xwire (*block, i, XaddBlock (*p.logic(), XSinkBlock, nextID++), 0);

            if (script != nullptr)
                XsetCurrent (*block, 0, 255, 0, juce::String::fromUTF8 (script));

            runner = std::make_unique<XLogicRunner> (*p.project);
            compiled = runner->XcompileAndInitialise();
            EXPECT_TRUE (compiled) << runner->message;
        }

        ~ScriptRig()
        {
            XCTLScriptHost::XinstallMaker ({});
        }

        void run (const std::vector<ScriptStep>& steps)
        {
            if (! compiled)
                return;

            for (const auto& step : steps)
            {
                SCOPED_TRACE (step.name);

                if (step.newScript != nullptr)
                    EXPECT_TRUE (runner->XwriteParameter (prefix + "0/255/0/0", juce::String::fromUTF8 (step.newScript)));

                for (const auto& [input, value] : step.inputs)
                    runner->XwriteBuffer (block->inputIOBuffers[(size_t) input], value);

                std::vector<XLogicRunner::Report> expected;

                for (const auto& [key, text] : step.reports)
                    expected.emplace_back (prefix + key, text);

                EXPECT_EQ (runner->XrunPass(), expected);

                for (const auto& [output, value] : step.outputs)
                {
                    const int buffer = block->outputIOBuffers[(size_t) output];
                    EXPECT_TRUE (runner->XisBufferSet (buffer)) << "output " << output;
                    EXPECT_TRUE (ctlScriptBlockSameValue (runner->XgetBuffer (buffer), value))
                        << "output " << output << ": " << runner->XgetBuffer (buffer).toString();
                }

                if (step.flagAfter)
                    EXPECT_EQ (block->XisProcessingNeeded(), *step.flagAfter);
            }
        }

        /** One pass after a change of logic input 0: its report pairs. */
        std::vector<XLogicRunner::Report> runOnce (bool input = true)
        {
            if (! compiled)
                return {};

            // A working block does not run its script without a changed input, so the tests pass
            // false for the second pass on a rig.
            runner->XwriteBuffer (block->inputIOBuffers[0], input);
            return runner->XrunPass();
        }

        // Members are destroyed in reverse, so the runner goes before the project it was built on,
        // and the scope goes last.
        XLogicScope scope;
        XLogicProject p;
        XCTLCompilableComponent* block = nullptr;
        std::unique_ptr<XLogicRunner> runner;
        bool compiled = false;
    };

    const juce::var ctlScriptBlockOn (true), ctlScriptBlockOff (false);

    /** One pass of rig (ScriptRig::runOnce) on a thread of its own, so that a
        pass that never returns fails the test rather than holding it; cpuMs:
        the processor time the pass used. */
    std::vector<XLogicRunner::Report> ctlScriptBlockPassOnItsOwnThread (ScriptRig& rig, const juce::String& name, double& cpuMs)
    {
        std::mutex lock;
        std::condition_variable changed;
        bool done = false;
        std::vector<XLogicRunner::Report> reports;
        const auto before = std::chrono::steady_clock::now();

        std::thread pass ([&]
        {
            const auto startMs = XThreadCPUClock::XgetThreadMilliseconds();
            // The pass runs before the lock is taken. Were the lock held during the pass, the
            // waiting thread could not take it back after its timeout and would hang with the
            // script.
            auto got = rig.runOnce();
            const std::lock_guard<std::mutex> guard (lock);
            cpuMs = XThreadCPUClock::XgetThreadMilliseconds() - startMs;
            reports = std::move (got);
            done = true;
            changed.notify_all();
        });

        {
            std::unique_lock<std::mutex> guard (lock);

            // The predicate covers a pass that ends before the wait starts, and wake-ups without a
            // notification.
            if (! changed.wait_for (guard, std::chrono::minutes (2), [&done] { return done; }))
            {
                // The pass cannot be stopped, and the rig it runs on must outlive it.
                std::fprintf (stderr, "the pass of %s never returned\n", name.toRawUTF8());
                std::fflush (stderr);
                // _Exit runs no destructors, so the still joinable std::thread does not call
                // std::terminate, and the locals the lambda holds by reference stay in place to
                // the end.
                std::_Exit (EXIT_FAILURE);
            }
        }

        pass.join();
        std::printf ("the script block ran %s for %.1f ms, %.1f ms of processor time\n", name.toRawUTF8(),
                     std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - before).count(), cpuMs);
        return reports;
    }

    /** Runs each fixture (by its path under the Lua fixtures) as a block's
        script on a thread of its own: the pass must fail with one of its
        errors within half a second of processor time past the limit. The
        block's state holds 32 MiB: a fixture's 16 MiB string is halved. */
    void ctlScriptBlockExpectEachFailsWithinItsProcessorTime (const std::map<juce::String, juce::StringArray>& errors)
    {
        const juce::File fixtures (KAVREL_LUA_FIXTURE_DIR);

        for (const auto& [name, expected] : errors)
        {
            SCOPED_TRACE (name);
            // The added return starts on a new line, so a comment at the fixture's end cannot
            // swallow it. A fixture that ran through would then give a valid empty result, send no
            // reports and fail the size check below.
            const auto script = fixtures.getChildFile (name).loadFileAsString().replace ("16 << 20", "8 << 20") + "\nreturn {}, ''";
            ScriptRig rig ({ 1, 0, 0 }, { 0, 0, 0 }, script.toRawUTF8());
            double cpuMs = 0.0;
            const auto reports = ctlScriptBlockPassOnItsOwnThread (rig, name, cpuMs);

            ASSERT_EQ (reports.size(), 2u);
            EXPECT_EQ (reports[0], (XLogicRunner::Report { errorKey, "1" }));
            EXPECT_TRUE (reports[1].second.startsWith (XCTLULUA___CComponent::C_callMessage)) << reports[1].second;
            const auto& text = reports[1].second;
            EXPECT_TRUE (std::any_of (expected.begin(), expected.end(), [&text] (const auto& e) { return text.contains (e); })) << text;
            // The bound is the 2000 ms named in the block's own message plus 500 ms.
            EXPECT_LT (cpuMs, 2500.0);
        }
    }
}

//==============================================================================
TEST (XCTLScriptBlock, TheTemplateCopiesEachInputToItsOutputAndReportsNothing)
{
    // The binary value has a zero byte in the middle, so a copy that stopped there would give 1
    // byte and not 3. The last step changes input 1 alone, yet outputs 0 and 2 must still hold
    // their earlier values.
    ScriptRig rig ({ 1, 1, 1 }, { 1, 1, 1 }, nullptr);
    rig.run ({
        { "after initialisation nothing changed: no run", {}, nullptr, {}, {}, false },
        { "three inputs", { { 0, ctlScriptBlockOn }, { 1, 2.5 }, { 2, XbytesOf ({ 0x41, 0x00, 0x42 }) } }, nullptr, {},
          { { 0, ctlScriptBlockOn }, { 1, 2.5 }, { 2, XbytesOf ({ 0x41, 0x00, 0x42 }) } }, false },
        { "one input; the others keep their last values", { { 1, -1.0 } }, nullptr, {},
          { { 0, ctlScriptBlockOn }, { 1, -1.0 }, { 2, XbytesOf ({ 0x41, 0x00, 0x42 }) } } },
    });
}

TEST (XCTLScriptBlock, InputsThatNeverHeldAValueReachTheScriptAsFalseZeroAndEmpty)
{
    // Input 0 alone is written, so the other three pins show what an untouched input gives. The
    // text reads in order: 2_Logic is false, 3_Numeric is a float printed as 0.0, 4_Binary has
    // length 0, and 1_Logic is true.
    ScriptRig rig ({ 2, 1, 1 }, { 0, 0, 0 }, "local t = ...\n"
                   "return {}, tostring (t['2_Logic']) .. ' ' .. math.type (t['3_Numeric']) .. ' ' .. t['3_Numeric']"
                   " .. ' ' .. #t['4_Binary'] .. ' ' .. tostring (t['1_Logic'])");
    rig.run ({ { "logic 1 only", { { 0, ctlScriptBlockOn } }, nullptr, { { "9/255/0/2", "false float 0.0 0 true" } } } });
}

TEST (XCTLScriptBlock, ASyntaxErrorFailsUntilACorrectedScriptArrives)
{
    ScriptRig rig ({ 1, 0, 0 }, { 1, 0, 0 }, "x = = 1");
    const auto loadFailure = failed (XCTLULUA___CComponent::C_loadMessage, "[string \"x = = 1\"]:1: unexpected symbol near '='");
    // A failed pass leaves the processing flag set. The pass after a new script arrives is silent
    // and ends with the flag false; the next input change runs that script, and the error key goes
    // from "1" to "0". In the last step the text is still 'fixed', so nothing is sent, and output
    // 0 stays true.
    rig.run ({
        { "load fails", { { 0, ctlScriptBlockOn } }, nullptr, { { "9/255/0/1", "1" }, { "9/255/0/2", loadFailure } }, {}, true },
        { "every failing pass reports again", { { 0, ctlScriptBlockOff } }, nullptr,
          { { "9/255/0/1", "1" }, { "9/255/0/2", loadFailure } }, {}, true },
        { "a new script alone runs nothing", {}, "return { ['1_Logic'] = true }, 'fixed'", {}, {}, false },
        { "corrected", { { 0, ctlScriptBlockOn } }, nullptr, { { "9/255/0/1", "0" }, { "9/255/0/2", "fixed" } }, { { 0, ctlScriptBlockOn } }, false },
        { "the same message again is not reported", { { 0, ctlScriptBlockOff } }, nullptr, {}, { { 0, ctlScriptBlockOn } } },
    });
}

TEST (XCTLScriptBlock, WrongResultsFailTheCheck)
{
    const char* const resultMessage = XCTLULUA___CComponent::C_resultMessage;
    // A null problem marks the row that fails in the call itself, not in the check of its results.
    // With nil for both results, the table is the one named. The 0 in error ('boom', 0) keeps Lua
    // from putting a position before the text, so the message can be compared in full.
    const struct { const char* script; const char* problem; } rows[] = {
        { "return {}", "Debug string not found!" },
        { "return {}, {}", "Debug string not found!" },
        { "return 1, 'x'", "Table not found!" },
        { "return nil, nil", "Table not found!" },
        { "error ('boom', 0)", nullptr },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.script);
        ScriptRig rig ({ 1, 0, 0 }, { 1, 0, 0 }, row.script);
        const auto message = row.problem != nullptr ? failed (resultMessage, row.problem)
                                                    : failed (XCTLULUA___CComponent::C_callMessage, "boom");
        rig.run ({ { "run", { { 0, ctlScriptBlockOn } }, nullptr, { { "9/255/0/1", "1" }, { "9/255/0/2", message } }, {} } });
        EXPECT_FALSE (rig.runner->XisBufferSet (rig.block->outputIOBuffers[0]));
    }
}

TEST (XCTLScriptBlock, OutputsTakeOnlyValuesOfTheirKindAndAreWrittenOnChange)
{
    // For input 1 the script returns the integer 3, and the output must be the double 3.0. For
    // input 2 the three values have the wrong kind: a number for logic, the string '4' for
    // numeric, although Lua could convert it, and a number for binary. That is no failure: nothing
    // is reported, and the outputs keep what the first step wrote.
    ScriptRig rig ({ 0, 1, 0 }, { 1, 1, 1 },
                   "local n = (...)['1_Numeric']\n"
                   "if n == 1 then return { ['1_Logic'] = true, ['2_Numeric'] = 3, ['3_Binary'] = 'A\\0B' }, '' end\n"
                   "if n == 2 then return { ['1_Logic'] = 1, ['2_Numeric'] = '4', ['3_Binary'] = 5 }, '' end\n"
                   "return { ['1_Logic'] = true, ['2_Numeric'] = 3.0, ['3_Binary'] = 'A\\0B', extra = 1 }, '', 'dropped'");
    rig.run ({
        { "every kind", { { 0, 1.0 } }, nullptr, {},
          { { 0, ctlScriptBlockOn }, { 1, 3.0 }, { 2, XbytesOf ({ 0x41, 0x00, 0x42 }) } } },
        { "wrong kinds leave the outputs", { { 0, 2.0 } }, nullptr, {},
          { { 0, ctlScriptBlockOn }, { 1, 3.0 }, { 2, XbytesOf ({ 0x41, 0x00, 0x42 }) } } },
    });

}

TEST (XCTLScriptBlock, DebugNumbersReadAsLuaWritesThem)
{
    // Floats follow Lua's %.14g and get .0 when they would look like integers. So 2^53, which is
    // 9007199254740992, rounds to 9.0071992547410e+15 and loses the last zero. Text ends at a zero
    // byte, so the string with one after its a gives just a. In the last row Lua's source holds
    // two backslashes and ry: the second backslash and the r become a carriage return, and Lua
    // reads the first backslash before that line break as a newline.
    const struct { const char* expression; const char* text; } rows[] = {
        { "3", "3" },
        { "3.0", "3.0" },
        { "-0.0", "-0.0" },
        { "7 // 2", "3" },
        { "7 / 2", "3.5" },
        { "1 / 3", "0.33333333333333" },
        { "0.1", "0.1" },
        { "2^53", "9.007199254741e+15" },
        { "2^63", "9.2233720368548e+18" },
        { "1e15", "1e+15" },
        { "1e100", "1e+100" },
        { "-1e-5", "-1e-05" },
        { "math.maxinteger", "9223372036854775807" },
        { "math.mininteger", "-9223372036854775808" },
        { "math.huge", "inf" },
        { "-math.huge", "-inf" },
        { "'a\\0b'", "a" },
        // A backslash and r in the script text itself become a carriage return
        // before Lua reads it; built at run time, they reach the debug text.
        { "'x' .. string.char (92) .. 'ry'", "x\ry" },
        { "'x\\\\ry'", "x\ny" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.expression);
        const auto script = juce::String ("return {}, ") + row.expression;
        ScriptRig rig ({ 1, 0, 0 }, { 0, 0, 0 }, script.toRawUTF8());
        EXPECT_EQ (rig.runOnce(), (std::vector<XLogicRunner::Report> { { debugKey, juce::String::fromUTF8 (row.text) } }));
    }
}

TEST (XCTLScriptBlock, ConfinedScriptsFailThePassAndTheBlockRunsOn)
{
    // The fragment is searched for inside the text because Lua adds a position and its own
    // wording. Libraries kept from the script show up as nil globals. In the two __index rows the
    // script itself returns; the metamethod runs when the block looks up its output in the
    // returned table, and an error there still counts as a failed call. A load that asks for mode
    // 'b' is held to 't' all the same.
    const struct { const char* name; const char* script; const char* message; const char* fragment; } rows[] = {
        { "endless loop", "while true do end", XCTLULUA___CComponent::C_callMessage,
          "script ran too long (more than 20000000 instructions)" },
        { "backtracking pattern", "return {}, string.find (string.rep ('a', 3000), string.rep ('.-', 12) .. 'b')",
          XCTLULUA___CComponent::C_callMessage, "script ran too long (more than 20000000 instructions)" },
        { "backtracking pattern under pcall",
          "while true do pcall (string.match, string.rep ('a', 3000), string.rep ('a*', 12) .. 'b') end",
          XCTLULUA___CComponent::C_callMessage, "script ran too long (more than 20000000 instructions)" },
        { "endless empty rep", "for i = 1, 1e9 do string.rep ('', 1e15) end", XCTLULUA___CComponent::C_callMessage,
          "script ran too long (more than 20000000 instructions)" },
        { "endless metamethod", "return setmetatable ({}, { __index = function () while true do end end }), ''",
          XCTLULUA___CComponent::C_callMessage, "script ran too long" },
        { "os", "os.execute ('true')", XCTLULUA___CComponent::C_callMessage, "global 'os'" },
        { "io", "io.open ('/etc/hostname')", XCTLULUA___CComponent::C_callMessage, "global 'io'" },
        { "require", "require ('os')", XCTLULUA___CComponent::C_callMessage, "global 'require'" },
        { "dofile", "dofile ('/etc/hostname')", XCTLULUA___CComponent::C_callMessage, "global 'dofile'" },
        { "loadfile", "loadfile ('/etc/hostname')", XCTLULUA___CComponent::C_callMessage, "global 'loadfile'" },
        { "debug", "debug.sethook ()", XCTLULUA___CComponent::C_callMessage, "global 'debug'" },
        { "package", "package.loadlib ('libc.so.6', 'system')", XCTLULUA___CComponent::C_callMessage, "global 'package'" },
        { "binary chunk through load", "assert (load (string.dump (function () end)))",
          XCTLULUA___CComponent::C_callMessage, "attempt to load a binary chunk (mode is 't')" },
        { "binary chunk with a mode and an environment", "assert (load (string.dump (function () end), 'x', 'b', {}))",
          XCTLULUA___CComponent::C_callMessage, "attempt to load a binary chunk (mode is 't')" },
        { "binary chunk as the script", "\x1bLua\x53", XCTLULUA___CComponent::C_loadMessage,
          "attempt to load a binary chunk (mode is 't')" },
        { "string.rep bomb", "local s = string.rep ('x', 1e9) return {}, #s", XCTLULUA___CComponent::C_callMessage,
          "not enough memory" },
        { "growing table", "local t = {} for i = 1, 1e9 do t[i] = string.rep ('x', 4096) .. i end",
          XCTLULUA___CComponent::C_callMessage, "not enough memory" },
        { "raising __index", "return setmetatable ({}, { __index = function () error ('no field', 0) end }), ''",
          XCTLULUA___CComponent::C_callMessage, "no field" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ScriptRig rig ({ 1, 0, 0 }, { 1, 0, 0 }, row.script);
        const auto reports = rig.runOnce();
        ASSERT_EQ (reports.size(), 2u);
        EXPECT_EQ (reports[0], (XLogicRunner::Report { errorKey, "1" }));
        EXPECT_EQ (reports[1].first, debugKey);
        EXPECT_TRUE (reports[1].second.startsWith (row.message)) << reports[1].second;
        EXPECT_TRUE (reports[1].second.contains (row.fragment)) << reports[1].second;
        EXPECT_FALSE (rig.runner->XisBufferSet (rig.block->outputIOBuffers[0]));

        // The state survives: a good script runs on the same block.
        EXPECT_TRUE (rig.runner->XwriteParameter (prefix + "0/255/0/0", "return { ['1_Logic'] = true }, 'ok'"));
        // Input 0 is still true from the first pass, so false is the change that makes the new
        // script run.
        EXPECT_EQ (rig.runOnce (false), (std::vector<XLogicRunner::Report> { { errorKey, "0" }, { debugKey, "ok" } }));
    }
}

TEST (XCTLScriptBlock, LibraryCallsThatLoopInsideLuaEndWithTheInstructionLimit)
{
    const juce::File fixtures (KAVREL_LUA_FIXTURE_DIR);
    auto files = fixtures.getChildFile ("hostile").findChildFiles (juce::File::findFiles, false, "*.lua");
    files.sort();
    // Without a minimum, an empty fixture folder would leave just the two files added below, and
    // the test could pass having tried almost nothing.
    ASSERT_GE (files.size(), 10);
    // Single instructions that each read a hash chain of strings too short to
    // count as long; the block's state holds them all.
    files.add (fixtures.getChildFile ("costly/colliding_long_keys.lua"));
    // A step of the collector that settled a chain of weak keys one link a pass.
    files.add (fixtures.getChildFile ("costly/ephemeron_chain.lua"));

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName());
        const auto script = file.loadFileAsString() + "\nreturn {}, ''";
        ScriptRig rig ({ 1, 0, 0 }, { 0, 0, 0 }, script.toRawUTF8());
        double cpuMs = 0.0;
        const auto reports = ctlScriptBlockPassOnItsOwnThread (rig, file.getFileName(), cpuMs);

        ASSERT_EQ (reports.size(), 2u);
        EXPECT_EQ (reports[0], (XLogicRunner::Report { errorKey, "1" }));
        EXPECT_TRUE (reports[1].second.startsWith (XCTLULUA___CComponent::C_callMessage)) << reports[1].second;
        // The count ends most; a few single instructions as long as their
        // operands (long strings concatenated) end at the processor time.
        const bool named = reports[1].second.contains ("script ran too long (more than 20000000 instructions)")
                            || reports[1].second.contains ("script ran too long (more than 2000 ms of processor time)");
        EXPECT_TRUE (named) << reports[1].second;
    }
}

TEST (XCTLScriptBlock, DataBuiltOnLuasHashesFailsThePassWithinItsProcessorTime)
{
    // Keys that Lua 5.3's own hashes put on one chain made one instruction or
    // one load run for seconds or minutes. The block's state holds 32 MiB, so
    // the long key the chain shares is halved; the block has no coroutines.
    const juce::String tooLong ("script ran too long");
    // tooLong is the common start of the instruction and the processor time messages, so either
    // limit satisfies it. Where two texts are listed, one of them is enough, since memory may run
    // out before the time does.
    ctlScriptBlockExpectEachFailsWithinItsProcessorTime ({
        { "steered/integer_keys_on_one_bucket.lua", { "not enough memory", tooLong } },
        { "steered/colliding_literals_loaded.lua",  { tooLong } },
        { "steered/index_chain_on_a_long_key.lua",  { "'__index' chain too long; possible loop", tooLong } },
        { "coroutines/ten_coroutines.lua",          { "attempt to index a nil value (global 'coroutine')" } },
    });
}

TEST (XCTLScriptBlock, CallsNoCountHookCutsIntoFailThePassWithinItsProcessorTime)
{
    // A message handler run after the limit, with the hooks off, never
    // returned; a library call that reads its string whole in one
    // instruction, and a load whose parse takes seconds, ran past the limit.
    const juce::String tooLong ("script ran too long");
    // Two of these fixtures fail on a global that is nil in the block's state, XUIGetStatus or
    // coroutine. The others must be ended by one of the limits.
    ctlScriptBlockExpectEachFailsWithinItsProcessorTime ({
        { "unhooked/handler_that_loops.lua",                  { tooLong } },
        { "unhooked/handler_that_catches_and_loops.lua",      { tooLong } },
        { "unhooked/host_function_on_a_long_string.lua",      { "attempt to call a nil value (global 'XUIGetStatus')" } },
        { "unhooked/coroutine_with_a_looping_handler.lua",    { "attempt to index a nil value (global 'coroutine')" } },
        { "unhooked/utf8_iterator_on_continuation_bytes.lua", { tooLong } },
        { "unhooked/gotos_and_labels_loaded.lua",             { tooLong } },
        { "unhooked/or_chain_loaded.lua",                     { tooLong } },
    });
}

TEST (XCTLScriptBlock, GlobalsStayBetweenRunsAndNetworkUpdatesElsewhereAreIgnored)
{
    // The 2 on the second pass shows that the state was kept. The writes in between miss the
    // script's key 0/255/0/0 by one part each, the channel in one and the last number in the
    // other; had either been taken, its own text would have come back in place of 2.
    ScriptRig rig ({ 1, 0, 0 }, { 0, 0, 0 }, "count = (count or 0) + 1 return {}, count");
    EXPECT_EQ (rig.runOnce(), (std::vector<XLogicRunner::Report> { { debugKey, "1" } }));
    rig.runner->XwriteParameter (prefix + "0/0/0/0", "return {}, 'channel 0'");
    rig.runner->XwriteParameter (prefix + "0/255/0/1", "return {}, 'parameter 1'");
    EXPECT_EQ (rig.runOnce (false), (std::vector<XLogicRunner::Report> { { debugKey, "2" } }));
}
