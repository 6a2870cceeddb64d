/*
 * Runs Lua driver scripts through the driver manager and checks the console text, the ids, the
 * approval step and how a driver is stopped. The fixture's start registers a script under an
 * address and returns its processor. Scripts send named values back with report, and the recorder
 * collects them for the test to read by name. A driver works on a thread of its own, so the tests
 * wait for a value, for idleness or for the thread's end before they judge a result.
 */
#include "XLuaTestSupport.h"

#include <lua/XLuaDeviceDriverProcessor.h>
#include <base/utilities/XUTF8Text.h>
#include <lua/XLuaDriverTrust.h>

#include <thread>

namespace
{
    // The script reports its id, so a test can tell from the recorder that it really ran and not
    // only that it was registered.
    juce::String xCleanScript()
    {
        return XLuaDriverTest::C_prelude
             + "function LuaDriverInitialization (id, address, parameters) PID = id report ('id', id) end\n";
    }

    // Ends with its newline, so the text of the start's outcome follows it directly in the
    // console.
    juce::String xBanner (int id)
    {
        return juce::String (XLuaDeviceDriverProcessor::C_startBanner) + " Lua Processor ID : " + juce::String (id) + "\n";
    }
}

using XLuaDeviceDriverManagerTest = XLuaDriverTest;

//==============================================================================
TEST_F (XLuaDeviceDriverManagerTest, StartTextsTellEachFailureAndTheDriverStaysRegistered)
{
    const struct { const char* name; juce::String script; juce::String console; } cases[] =
    {
        { "clean start", xCleanScript(), juce::String (XLuaDeviceDriverProcessor::C_startComplete) },
        { "syntax error", "function LuaDriverInitialization (",
          juce::String (XLuaDeviceDriverProcessor::C_loadErrorHead)
              + "TestDriver2:1: <name> or '...' expected near <eof>\n" },
        { "top-level error", "x = 1\nerror ('broken at the top')\n",
          juce::String (XLuaDeviceDriverProcessor::C_runErrorHead) + "TestDriver3:2: broken at the top\n" },
        { "no initialisation", "x = 1\n",
          juce::String (XLuaDeviceDriverProcessor::C_initErrorHead) + "attempt to call a nil value\n" },
        { "a table as error value", "function LuaDriverInitialization () error ({}) end\n",
          juce::String (XLuaDeviceDriverProcessor::C_initErrorHead) },
        { "a number as error value", "function LuaDriverInitialization () error (42) end\n",
          juce::String (XLuaDeviceDriverProcessor::C_initErrorHead) + "42\n" },
        { "a precompiled chunk", "\x1bLuaS",
          juce::String (XLuaDeviceDriverProcessor::C_loadErrorHead) + "attempt to load a binary chunk (mode is 't')\n" },
    };

    int id = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const juce::String address ("10.1.0." + juce::String (++id));
        auto* processor = start (address, c.script);
        ASSERT_NE (processor, nullptr);

        // The id line, then the one entry of the start.
        const auto console = processor->XgetConsoleText();
        // Cutting off the expected ending must leave exactly the banner, so an extra line between
        // the two fails here even though the text ends correctly.
        EXPECT_EQ (console.upToLastOccurrenceOf (c.console, false, false), xBanner (id)) << console;
        EXPECT_TRUE (console.endsWith (c.console)) << console;
        EXPECT_EQ (manager().XgetDeviceDriverProcessor (address), processor);
    }

    // Of all the cases only the clean script gets as far as report, hence a single value.
    EXPECT_EQ (recorder.values ("id"), juce::StringArray ("1"));
}

TEST_F (XLuaDeviceDriverManagerTest, ACleanStartIsToldToTheListenersOnlyWithTheNextWrite)
{
    auto* processor = start ("10.1.1.1", xCleanScript());
    // Counted after the start, so the calls it made itself do not matter; the one further call
    // must come from the write below.
    const int calls = recorder.consoleCalls();
    EXPECT_TRUE (processor->XgetConsoleText().endsWith (XLuaDeviceDriverProcessor::C_startComplete));

    processor->XConsoleLog ("next\n");
    EXPECT_EQ (recorder.consoleCalls(), calls + 1);
}

TEST_F (XLuaDeviceDriverManagerTest, AnAddressTakesOneDriverAndIsComparedAsAnAddress)
{
    ASSERT_NE (start ("192.168.1.20", xCleanScript()), nullptr);

    juce::String errorText;
    EXPECT_FALSE (manager().XregisterLuaDeviceDriverProcessing ("192.168.1.20", &makeDefinition (xCleanScript()), nullptr, errorText));
    EXPECT_EQ (errorText, "Device Driver already registered for IP address : 192.168.1.20");

    for (const char* refused : { "0.0.0.0", "abc", "192.168.001.020" })
    {
        SCOPED_TRACE (refused);
        // Cleared so that a text left by the previous round cannot pass for this one's.
        errorText.clear();
        EXPECT_FALSE (manager().XregisterLuaDeviceDriverProcessing (refused, &makeDefinition (xCleanScript()), nullptr, errorText));
        EXPECT_EQ (errorText, juce::String ("Device Driver already registered for IP address : ") + refused);
    }

    EXPECT_EQ (manager().XgetDeviceDriverProcessor ("192.168.001.020"), manager().XgetDeviceDriverProcessor ("192.168.1.20"));
    EXPECT_EQ (manager().XgetDeviceDriverProcessor ("abc"), nullptr);

    EXPECT_FALSE (manager().XunregisterLuaDeviceDriverProcessing ("192.168.1.21", errorText));
    EXPECT_EQ (errorText, "Cannot find Lua processor for IP address : 192.168.1.21");
    // Removal compares addresses as the lookup does: the padded spelling takes away the driver
    // registered under the plain one.
    EXPECT_TRUE (manager().XunregisterLuaDeviceDriverProcessing ("192.168.001.020", errorText));
    EXPECT_EQ (manager().XgetDeviceDriverProcessor ("192.168.1.20"), nullptr);
}

TEST_F (XLuaDeviceDriverManagerTest, ProcessorIdsCountFromOneAndComeBackAfterClearAll)
{
    EXPECT_EQ (start ("10.2.0.1", xCleanScript())->XgetProcessorID(), 1);
    EXPECT_EQ (start ("10.2.0.2", xCleanScript())->XgetProcessorID(), 2);

    manager().XclearAllLuaDeviceDriverProcessing();
    EXPECT_FALSE (XLuaDeviceDriverManager::C_debugMode);
    XLuaDeviceDriverManager::C_debugMode = true;

    // Without the clear these would be 3 and 4. Only the pair of numbers is checked, not which
    // driver got which.
    const juce::Array<int> ids { start ("10.2.0.3", xCleanScript())->XgetProcessorID(),
                                 start ("10.2.0.4", xCleanScript())->XgetProcessorID() };
    EXPECT_TRUE (ids.contains (1) && ids.contains (2));
}

TEST_F (XLuaDeviceDriverManagerTest, InitialisationGetsItsIdAsAFloatTheAddressAndTheParametersByName)
{
    XDeviceGenericParameterID parameters;
    // The zero in the middle shows that the bytes travel with their length: a copy ending at the
    // first zero would have length 1, not the expected 3 with a second byte of 0.
    const unsigned char bytes[] = { 0x41, 0x00, 0x42 };
    parameters.XaddDeviceAttr (bytes, 3);                             // 1: the bytes
    parameters.XaddDeviceAttr ((unsigned short) 7);                   // 3: no entry
    parameters.XaddDeviceAttr (2.5);                                  // 10
    parameters.XaddDeviceAttr (true);                                 // 11
    // Four characters but five bytes in UTF-8. Lua's # counts bytes, so the script reports 5, and
    // the whole value is seven bytes long.
    parameters.XaddDeviceAttr (juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9")));   // 12
    parameters.XaddDeviceAttr (juce::String ("extra"));               // no description: the empty key

    const auto script = C_prelude + R"lua(
        function LuaDriverInitialization (id, address, parameters)
            PID = id
            report ('id', id)
            report ('address', address)
            local count = 0
            for _ in pairs (parameters) do count = count + 1 end
            report ('count', count)
            report ('bytes', #parameters.Bytes .. ':' .. parameters.Bytes:byte (2))
            report ('short', parameters.Short)
            report ('gain', parameters.Gain)
            report ('on', parameters.On)
            report ('name', parameters.Name .. ':' .. #parameters.Name)
            report ('extra', parameters[''])
        end
    )lua";

    // Names go to parameters by position, and the sixth parameter has none left, so it lands under
    // the empty key. Of the six, Short is left out of the table, which gives the count of 5.
    start ("10.3.0.3", script, &parameters, { "Bytes", "Short", "Gain", "On", "Name" });

    EXPECT_EQ (recorder.waitForValue ("id"), "1");
    EXPECT_EQ (recorder.waitForValue ("address"), "10.3.0.3");
    EXPECT_EQ (recorder.waitForValue ("count"), "5");
    EXPECT_EQ (recorder.waitForValue ("bytes"), "3:0");
    EXPECT_EQ (recorder.waitForValue ("short"), "nil");
    EXPECT_EQ (recorder.waitForValue ("gain"), "2.5");
    EXPECT_EQ (recorder.waitForValue ("on"), "true");
    // The script's bytes travel as 8-bit text through XUIUpdateRequest.
    EXPECT_EQ (recorder.waitForValue ("name"), XUTF8Text::XbytesAsCharacters ("caf\xc3\xa9:5", 7));
    EXPECT_EQ (recorder.waitForValue ("extra"), "extra");
}

TEST_F (XLuaDeviceDriverManagerTest, ADriverReachesOnlyItselfThroughTheHostFunctions)
{
    // Takes id 1, so that the second script, running as id 2, has a live driver to try to reach.
    start ("10.4.0.1", xCleanScript());
    // Another driver's timer and one that does not exist both answer false. The brackets around
    // the status make an empty answer visible as [].
    const auto script = C_prelude + R"lua(
        function LuaDriverInitialization (id)
            PID = id
            report ('own', XStopTimer (id))
            report ('other', XStopTimer (1))
            report ('none', XStopTimer (99))
            report ('status', '[' .. XUIGetStatus (1, 'x') .. ']')
        end
    )lua";

    start ("10.4.0.2", script);
    EXPECT_EQ (recorder.waitForValue ("own"), "true");
    EXPECT_EQ (recorder.waitForValue ("other"), "false");
    EXPECT_EQ (recorder.waitForValue ("none"), "false");
    EXPECT_EQ (recorder.waitForValue ("status"), "[]");
}

TEST_F (XLuaDeviceDriverManagerTest, RestartRunsTheNewTextWithTheSameIdAndAllowsIt)
{
    auto* processor = start ("10.5.0.1", xCleanScript());
    const auto edited = C_prelude + "function LuaDriverInitialization (id) PID = id report ('edited', id) end\n";

    // Switched off only once the first driver is up; from here a text needs an allowance of its
    // own.
    XSystemSetting::XgetSettings().allowAllLuaDriverScripts = false;
    processor->XrestartProcessor (edited);
    ASSERT_TRUE (processor->XwaitUntilIdle (10000));

    EXPECT_EQ (recorder.waitForValue ("edited"), "1");
    // Handing a text to the restart counts as allowing it, so no question is put for an edited
    // script.
    EXPECT_TRUE (XLuaDriverTrust::XisAllowed (edited));

    // An empty text runs the definition's script again, which is not allowed.
    processor->XrestartProcessor ({});
    ASSERT_TRUE (processor->XwaitUntilIdle (10000));
    EXPECT_TRUE (processor->XisAwaitingApproval());
    EXPECT_TRUE (processor->XgetConsoleText().contains ("has not been allowed to run on this computer"));
}

//==============================================================================
namespace
{
    /** Answers every question with its answer and counts them. */
    class XScriptedApproval : public XLuaDriverApprovalSeam
    {
    public:
        explicit XScriptedApproval (bool allow) : allowing (allow) {}

        void XaskToAllowScript (const juce::String& driverName, const juce::String& address, const juce::String&,
                                std::function<void (bool)> answer) override
        {
            asked.add (driverName + "@" + address);
            // Answers within the call, so the decision is made by the time the asking code gets
            // control back.
            answer (allowing);
        }

        juce::StringArray asked;
        const bool allowing;
    };
}

TEST_F (XLuaDeviceDriverManagerTest, AScriptFromOutsideRunsOnlyOnceTheUserAllowedIt)
{
    // With all scripts allowed no question would be asked.
    XSystemSetting::XgetSettings().allowAllLuaDriverScripts = false;

    for (const bool allow : { false, true })
    {
        SCOPED_TRACE (allow ? "allowed" : "refused");
        XScriptedApproval approval (allow);
        // The manager is given a pointer to a local, so the seam is taken back at the end of each
        // round, before approval is destroyed.
        XLuaDeviceDriverManager::XsetApprovalSeam (&approval);

        const juce::String address (allow ? "10.6.0.2" : "10.6.0.1");
        // The address, added as a Lua comment, changes the digest without changing what the script
        // does. Each round thus starts with a text nobody has allowed yet.
        const auto script = xCleanScript() + "-- " + address + "\n";
        auto* processor = start (address, script);
        // Checked before the message loop runs, while the question cannot have been answered.
        EXPECT_TRUE (processor->XisAwaitingApproval());

        // The question comes on the message thread.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        EXPECT_EQ (approval.asked, juce::StringArray (definitions.back()->XgetName() + "@" + address));
        // An allowed script runs on the driver's thread after the answer, so its console is
        // complete only once that thread is idle.
        ASSERT_TRUE (processor->XwaitUntilIdle (10000));

        EXPECT_EQ (processor->XisAwaitingApproval(), ! allow);
        EXPECT_EQ (XLuaDriverTrust::XisAllowed (script), allow);
        EXPECT_EQ (processor->XgetConsoleText().endsWith (XLuaDeviceDriverProcessor::C_startComplete), allow);
        XLuaDeviceDriverManager::XsetApprovalSeam (nullptr);
    }

    // The digest is kept: the same text runs at once next time.
    EXPECT_TRUE (XSystemSetting::XgetSettings().allowedLuaDriverScripts.contains (
        XLuaDriverTrust::XgetDigest (xCleanScript() + "-- 10.6.0.2\n")));
}

namespace
{
    /** A listener that does not return from the console write with "hold"
        in it until the test lets it go, as a listener waiting for a lock that
        the stopping thread holds would. */
    struct XStuckListener : public XLuaDeviceDriverListener
    {
        void XLuaDeviceDriverDataUpdated (XDSPGenericParameterID*, juce::var&, bool) override {}
        void XLuaDeviceDriverDataGetState (XDSPGenericParameterID*, juce::var&) override {}

        void XLuaDeviceDriverConsoleLogUpdated (juce::String& text) override
        {
            // Other writes pass straight through; only the timer callback's text blocks the
            // driver's thread.
            if (! text.contains ("hold"))
                return;

            entered = true;
            // The limit lets the thread go even if the test fails to signal. It must stay well
            // above the 7000 ms the test waits for the stop, or the listener would free itself and
            // hide a stop that waits for it.
            released.wait (30000);
        }

        // Set on the driver's thread and read on the test's.
        std::atomic<bool> entered { false };
        juce::WaitableEvent released;
    };
}

TEST_F (XLuaDeviceDriverManagerTest, AStopGivesUpOnAStuckThreadAndTheDriverGoesOnceTheThreadEnds)
{
    // The text that blocks is written from the timer callback and not during initialisation, so
    // the driver is already up when its thread gets stuck.
    auto* processor = start ("10.9.0.1", C_prelude + "function LuaDriverInitialization (id) PID = id XStartTimer (id, 50) end\n"
                                                     "function LuaTimerCallback () XConsoleLog (PID, 'hold') end\n");
    ASSERT_NE (processor, nullptr);

    XStuckListener stuck;
    XRecordingDriverListener editor;
    processor->XaddDataUpdatedListener (&editor);
    processor->XaddDataUpdatedListener (&stuck);
    ASSERT_TRUE (XwaitUntil ([&stuck] { return stuck.entered.load(); }, 10000));

    // The editor takes its listener away and stops the driver, on a thread of
    // the test's so that a stop that waits for ever can be let go of.
    std::atomic<bool> returned { false };
    // A plain bool will do, since it is read only after the join.
    bool unregistered = false;
    std::thread stopping ([&]
    {
        // Taking a listener away while the driver's thread is held inside another one must not
        // wait for that thread either; the bounded wait below covers both calls.
        processor->XremoveDataUpdatedListener (&editor);
        juce::String errorText;
        unregistered = manager().XunregisterLuaDeviceDriverProcessing ("10.9.0.1", errorText);
        returned = true;
    });

    // The stop's own limit plus a margin for a slow machine: 2000 + 5000 = 7000 ms.
    const bool bounded = XwaitUntil ([&returned] { return returned.load(); }, XLuaDeviceDriverProcessor::C_stopLimitMs + 5000);
    // Released before the join, which would otherwise hang on a stop that waits for the thread.
    // Both come before the assertion, because returning with the std::thread still joinable would
    // end the process.
    stuck.released.signal();
    stopping.join();

    ASSERT_TRUE (bounded) << "the stop waited for the stuck thread";
    EXPECT_TRUE (unregistered);
    EXPECT_EQ (manager().XgetDeviceDriverProcessor ("10.9.0.1"), nullptr);
    // The text spells out C_stopLimitMs as 2000, so a change of the limit changes this line too.
    EXPECT_TRUE (log.contains ("XLuaDeviceDriverManager->xremoveProcessor: the thread of the Lua driver for 10.9.0.1 did not end within 2000 ms; it is left to end by itself"));

    // Let go, the thread ends by itself and tells nobody on its way out; the
    // next registration deletes what it left.
    EXPECT_TRUE (XwaitUntil ([] { return ! XgetThreadNames().contains ("LuaDriverProces"); }, 10000));
    // The abandoned processor is kept until its thread has ended, which the
    // next registration checks: wait for what it checks, not only for the
    // thread's name to go.
    EXPECT_TRUE (XwaitUntil ([processor] { return processor->XhasThreadEnded(); }, 10000));
    // Read after the old thread has ended, so the increase can only come from the new driver.
    const int consoleCallsBefore = recorder.consoleCalls();
    // This registration deletes the abandoned driver: processor must not be used from here on.
    ASSERT_NE (start ("10.9.0.2", xCleanScript()), nullptr);
    EXPECT_TRUE (log.contains ("XLuaDeviceDriverManager->xreapAbandoned: the thread of the Lua driver for 10.9.0.1 has ended; the driver is deleted"));
    EXPECT_GT (recorder.consoleCalls(), consoleCallsBefore) << "the new driver's console is told";
}
