#include "XLuaTestSupport.h"

#include <base/core/XLogger.h>
#include <base/utilities/XUTF8Text.h>
#include <lua/XLuaDeviceDriverProcessor.h>

using XLuaTimerConsoleUITest = XLuaDriverTest;

//==============================================================================
TEST_F (XLuaTimerConsoleUITest, TheTimerTakesIntervalsFromFiftyMillisecondsOn)
{
    const auto script = C_prelude + R"lua(
        function LuaDriverInitialization (id)
            PID = id
            report ('49', XStartTimer (id, 49))
            report ('49.9', XStartTimer (id, 49.9))
            report ('-1', XStartTimer (id, -1))
            report ('missing', XStartTimer (id))
            report ('text', XStartTimer (id, '100'))
        end
        function LuaTimerCallback () report ('tick', os.clock ()) end
    )lua";

    auto* processor = start ("10.30.0.1", script);

    for (const char* name : { "49", "49.9", "-1", "text" })
        EXPECT_EQ (recorder.waitForValue (name), "true") << name;

    EXPECT_EQ (recorder.waitForValue ("missing"), "false");

    const juce::String tooShort ("*** Warning *** XStartTimer inteval cannot be smaller than min interval : 50. Timer ignored!");
    const auto console = processor->XgetConsoleText();
    EXPECT_TRUE (console.contains (tooShort + tooShort + "*** Warning *** XStartTimer called with negative interval. Ignored!"))
        << console;

    // The string "100" started a 100 ms timer.
    EXPECT_NE (recorder.waitForValue ("tick", 3), "<missing>");
}

TEST_F (XLuaTimerConsoleUITest, ACallbackStopsOrRetimesItsOwnTimer)
{
    const auto script = C_prelude + R"lua(
        N = 0
        function LuaDriverInitialization (id) PID = id XStartTimer (id, 20000) XStartTimer (id, 60) end
        function LuaTimerCallback ()
            N = N + 1
            report ('tick', N)
            if N == 2 then XStartTimer (PID, 300) end
            if N == 4 then XStopTimer (PID) end
        end
    )lua";

    const auto begin = juce::Time::getMillisecondCounterHiRes();
    start ("10.30.0.2", script);

    // The second XStartTimer restarted the countdown with 60 ms: the tick
    // comes long before the first one's 20 s, however loaded the machine.
    ASSERT_EQ (recorder.waitForValue ("tick", 1, 10000), "1");
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - begin, 10000.0);

    ASSERT_EQ (recorder.waitForValue ("tick", 2), "2");
    const auto second = juce::Time::getMillisecondCounterHiRes();
    ASSERT_EQ (recorder.waitForValue ("tick", 3), "3");
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - second, 280.0);

    ASSERT_EQ (recorder.waitForValue ("tick", 4), "4");
    juce::Thread::sleep (700);
    EXPECT_EQ (recorder.values ("tick").size(), 4);
}

TEST_F (XLuaTimerConsoleUITest, ATickDueWhileACallbackSleepsComesRightAfterIt)
{
    const auto script = C_prelude + R"lua(
        function LuaDriverInitialization (id) PID = id XStartTimer (id, 100) end
        function LuaUIUpdatedCallback (name, value) XSleep (PID, 500) report ('slept', os.clock ()) end
        function LuaTimerCallback () report ('tick', 1) end
    )lua";

    auto* processor = start ("10.30.0.3", script);
    ASSERT_NE (recorder.waitForValue ("tick", 1), "<missing>");
    processor->XUIUpdatedHandler ("knob", "1");
    ASSERT_NE (recorder.waitForValue ("slept"), "<missing>");

    // The updates arrive in order: the tick due during the sleep follows the
    // sleeper's report directly.
    auto updates = recorder.updates();
    int slept = -1;

    for (int i = 0; i < (int) updates.size(); ++i)
        if (updates[(size_t) i].name == "slept")
            slept = i;

    ASSERT_TRUE (XwaitUntil ([this, slept] { return (int) recorder.updates().size() > slept + 1; }, 2000));
    EXPECT_EQ (recorder.updates()[(size_t) slept + 1].name, "tick");
}

//==============================================================================
TEST_F (XLuaTimerConsoleUITest, TheConsoleKeepsItsLast3000CharactersAndFollowsBothSwitches)
{
    const auto script = C_prelude + R"lua(
        function LuaDriverInitialization (id) PID = id end
        function LuaUIUpdatedCallback (name, value)
            report ('logged', XConsoleLog (PID, value))
        end
    )lua";

    auto* processor = start ("10.30.1.1", script);
    processor->XclearConsoleLog();
    EXPECT_EQ (processor->XgetConsoleText(), "");

    const auto block = juce::String::repeatedString ("0123456789", 100);   // 1000 characters

    for (int i = 0; i < 3; ++i)
        processor->XUIUpdatedHandler ("log", block);

    EXPECT_EQ (recorder.waitForValue ("logged", 3), "true");
    processor->XUIUpdatedHandler ("log", "x");
    EXPECT_EQ (recorder.waitForValue ("logged", 4), "true");
    ASSERT_TRUE (processor->XwaitUntilIdle (5000));
    EXPECT_EQ (processor->XgetConsoleText(), block.substring (500) + block + "x");

    // With both switches off the text goes nowhere; with logging on it goes
    // to the application log.
    XLuaDeviceDriverManager::C_debugMode = false;
    XLuaDeviceDriverManager::C_kavrelDesignerLogMode = true;
    processor->XUIUpdatedHandler ("log", juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9 n\xc2\xb0" "1")));
    EXPECT_EQ (recorder.waitForValue ("logged", 5), "true");
    ASSERT_TRUE (processor->XwaitUntilIdle (5000));
    EXPECT_TRUE (processor->XgetConsoleText().endsWith ("x"));
    EXPECT_TRUE (log.contains (juce::String (juce::CharPointer_UTF8 ("Lua Log : caf\xc3\xa9 n\xc2\xb0" "1"))));
}

TEST_F (XLuaTimerConsoleUITest, ConsoleLogTakesTextsAndNumbersOnly)
{
    const auto script = C_prelude + R"lua(
        function LuaDriverInitialization (id)
            PID = id
            report ('number', XConsoleLog (id, 42))
            report ('table', XConsoleLog (id, {}))
            report ('nil', XConsoleLog (id))
            report ('zero', XConsoleLog (id, 'ab\0cd'))
        end
    )lua";

    auto* processor = start ("10.30.1.2", script);
    EXPECT_EQ (recorder.waitForValue ("number"), "true");
    EXPECT_EQ (recorder.waitForValue ("table"), "false");
    EXPECT_EQ (recorder.waitForValue ("nil"), "false");
    EXPECT_EQ (recorder.waitForValue ("zero"), "true");
    EXPECT_TRUE (processor->XgetConsoleText().contains ("42ab" + juce::String (XLuaDeviceDriverProcessor::C_startComplete)));
}

//==============================================================================
TEST_F (XLuaTimerConsoleUITest, UIUpdatesNameTheDeviceAndObjectAndStatesComeFromTheListeners)
{
    recorder.answer ("level", juce::var (-12.5));

    const auto script = C_prelude + R"lua(
        function LuaDriverInitialization (id)
            PID = id
            XUIUpdateRequest (id, 'mute', 2.5)
            XUIUpdateRequest (id, 'mute', true)
            XUIUpdateRequest (id, 'mute')
            XUIUpdateRequest (id, 'caf\xc3\xa9', 3)
            report ('level', '[' .. XUIGetStatus (id, 'level') .. ']')
            report ('unknown', '[' .. XUIGetStatus (id, 'unknown') .. ']')
            report ('missing', XUIUpdateRequest (id))
        end
    )lua";

    start ("192.168.7.9", script);
    ASSERT_EQ (recorder.waitForValue ("missing"), "false");

    const auto updates = recorder.updates();
    ASSERT_GE (updates.size(), 4u);
    EXPECT_EQ (updates[0].name, "mute");
    EXPECT_EQ (updates[0].value, "2.5");
    EXPECT_EQ (updates[1].value, "");
    EXPECT_EQ (updates[2].value, "");
    EXPECT_EQ (updates[3].value, "3");

    // A name's bytes each become one character.
    EXPECT_EQ (updates[3].name, XUTF8Text::XbytesAsCharacters ("caf\xc3\xa9", 5));

    XDSPGenericParameterID expected;
    XLuaDeviceDriverDefinition::XinitializeLuaDriverParameterIDData (&expected);
    expected.XreplaceKeyAttr (0, "mute");
    expected.ipAddress = "192.168.7.9";

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (updates[(size_t) i].ipAddress, "192.168.7.9");
        EXPECT_EQ (updates[(size_t) i].physicalID, 0x0F000000C0A80709ull);
        EXPECT_EQ (updates[(size_t) i].proxyKey, expected.XregenerateProxyKey());
        EXPECT_EQ (updates[(size_t) i].protocolID, definitions.back()->XgetDefinitionID());
        EXPECT_TRUE (updates[(size_t) i].create);
    }

    EXPECT_EQ (recorder.waitForValue ("level"), "[-12.5]");
    EXPECT_EQ (recorder.waitForValue ("unknown"), "[]");
}

TEST_F (XLuaTimerConsoleUITest, AControlsWriteReachesTheDriverOfItsAddress)
{
    const auto script = C_prelude + R"lua(
        function LuaDriverInitialization (id) PID = id end
        function LuaUIUpdatedCallback (name, value) report ('written', name .. '=' .. value) end
    )lua";

    start ("10.30.2.1", script);
    manager().XUIUpdated ("10.30.2.1", "gain", "-3.5");
    manager().XUIUpdated ("10.30.2.2", "gain", "0");
    manager().XUIUpdated ("10.30.2.1", {}, "7");

    EXPECT_EQ (recorder.waitForValue ("written", 1), "gain=-3.5");
    EXPECT_EQ (recorder.waitForValue ("written", 2), "=7");
}

TEST_F (XLuaTimerConsoleUITest, FailedCallbacksWriteOneEntryEach)
{
    const auto script = R"lua(
        function LuaDriverInitialization (id) PID = id end
        function LuaUIUpdatedCallback (name, value)
            if value == 'nil' then error (nil) end
            if value == 'number' then error (7) end
            error ('plain')
        end
    )lua";

    auto* processor = start ("10.30.2.2", script);
    processor->XclearConsoleLog();

    for (const char* value : { "nil", "number", "text" })
        processor->XUIUpdatedHandler ("x", value);

    ASSERT_TRUE (processor->XwaitUntilIdle (5000));
    EXPECT_EQ (processor->XgetConsoleText(), "Unknown Error when trying to call LuaUIUpdatedCallback\n"
                                             "7\n"
                                             "TestDriver1:6: plain\n");
}

TEST_F (XLuaTimerConsoleUITest, AFailureThatRepeatsIsToldOnceUntilItChangesOrTheDriverRestarts)
{
    const auto script = C_prelude + R"lua(
        N = 0
        function LuaDriverInitialization (id) PID = id XStartTimer (id, 50) end
        function LuaTimerCallback ()
            N = N + 1
            report ('tick', N)
            if N == 6 then error ('other') end
            error ('boom')
        end
    )lua";

    auto* processor = start ("10.30.2.3", script);
    ASSERT_NE (recorder.waitForValue ("tick", 10), "<missing>");
    ASSERT_TRUE (processor->XwaitUntilIdle (5000));

    const auto failures = [processor]
    {
        return juce::StringArray::fromLines (processor->XgetConsoleText()
                                                 .fromFirstOccurrenceOf (XLuaDeviceDriverProcessor::C_startComplete, false, false)
                                                 .trimEnd());
    };

    // Ten failing ticks: boom, other, boom again, each naming the driver and the line.
    const auto told = failures();
    ASSERT_EQ (told.size(), 3) << told.joinIntoString ("|");
    EXPECT_TRUE (told[0].startsWith ("TestDriver1:") && told[0].endsWith (": boom")) << told[0];
    EXPECT_TRUE (told[1].startsWith ("TestDriver1:") && told[1].endsWith (": other")) << told[1];
    EXPECT_EQ (told[2], told[0]);

    const auto logged = log.text();
    EXPECT_EQ (logged.length() - logged.replace (told[0], {}).length(), 2 * told[0].length()) << logged;

    // A restart tells the failure again.
    processor->XrestartProcessor (script);
    ASSERT_TRUE (XwaitUntil ([&] { return failures().size() > 0; }, 10000));
    const int ticks = recorder.values ("tick").size();
    ASSERT_NE (recorder.waitForValue ("tick", ticks + 3), "<missing>");
    ASSERT_TRUE (processor->XwaitUntilIdle (5000));
    EXPECT_EQ (failures(), juce::StringArray (told[0]));
}

TEST_F (XLuaTimerConsoleUITest, AHugeErrorAddsAtMostOneEntryLimitToTheConsoleAndOneCutLineToTheLog)
{
    // Each tick fails with a text of four million characters.
    auto* processor = start ("10.30.1.3", C_prelude + R"lua(
        N = 0
        BIG = string.rep ('e', 4000000)
        function LuaDriverInitialization (id) PID = id XStartTimer (id, 50) end
        function LuaTimerCallback () N = N + 1 report ('tick', N) error (BIG, 0) end
    )lua");

    ASSERT_NE (recorder.waitForValue ("tick", 4), "<missing>");
    ASSERT_TRUE (XwaitUntil ([processor] { return processor->XgetConsoleText().contains ("more characters]"); }, 5000));

    const auto console = processor->XgetConsoleText();
    EXPECT_LE (console.length(), XLuaDeviceDriverProcessor::C_consoleLimit);
    EXPECT_TRUE (console.contains ("eeee ... [")) << console.getLastCharacters (200);

    const auto lines = XlinesContaining (log.text(), "XLuaDeviceDriverProcessor->Lua driver for 10.30.1.3");
    ASSERT_FALSE (lines.isEmpty());

    for (const auto& line : lines)
        EXPECT_LT (line.length(), XLogger::C_maxMessageLength + 200);
}
