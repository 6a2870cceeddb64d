#include "XLuaTestSupport.h"

#include <XHTTPTestSupport.h>
#include <lua/XLuaDeviceDriverProcessor.h>

namespace
{
    /** Reports the three JSON values of key as "found:value" each. */
    const juce::String xURLJsonReport =
        "function json (client, key)\n"
        "  local a, b = XURLJsonGetString (PID, client, key)\n"
        "  local c, d = XURLJsonGetInteger (PID, client, key)\n"
        "  local e, f = XURLJsonGetDouble (PID, client, key)\n"
        "  return tostring (a) .. ':' .. b .. ' ' .. tostring (c) .. ':' .. d .. ' ' .. tostring (e) .. ':' .. f\n"
        "end\n";

    const juce::String xURLObject =
        R"({"volume": [21], "gain": [21.5], "name": ["hall", 3], "plain": 5, "none": [], "max": [2147483647],)"
        R"( "big": [2147483648], "low": [-2147483648], "Mixed": [true], "title": ["say \"hi\""], "5": ["five"]})";
}

class XLuaURLTest : public XLuaDriverTest
{
protected:
    void SetUp() override
    {
        XLuaDriverTest::SetUp();
        server.answer ("/object", XtextAnswer (xURLObject, "application/json"));
        server.answer ("/page", XtextAnswer ("<html>Device</html>", "text/html"));
        server.answer ("/wrapped", XtextAnswer (R"("{\"level\": [7]}")", "application/json"));
        server.answer ("/utf8", XtextAnswer (juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9")), "text/plain"));
        server.answer ("/stall", XtextAnswer ("partial", "text/plain", XLoopbackHTTPServer::XMode::stall));
    }

    XLoopbackHTTPServer server;
};

//==============================================================================
TEST_F (XLuaURLTest, ABlockingRequestReturnsTheBodyItsStatusAndWhetherItIsJSON)
{
    const auto script = C_prelude + xURLJsonReport + R"lua(
        function LuaDriverInitialization (id)
            PID = id
            C = XURLClientSetup (id)
            report ('client', C)
            local function get (name, path)
                local reply, status, isJson = XURLSendGetRequest (id, C, BASE .. path)
                report (name, #reply .. ' ' .. status .. ' ' .. tostring (isJson))
            end
            get ('object', '/object')
            for _, key in ipairs { 'volume', 'gain', 'name', 'plain', 'none', 'max', 'big', 'low', 'mixed', 'title', 'absent' } do
                report ('json ' .. key, json (C, key))
            end
            report ('json 5', json (C, 5))
            get ('page', '/page')
            report ('after page', json (C, 'volume'))
            get ('wrapped', '/wrapped')
            report ('json level', json (C, 'level'))
            local text = XURLSendGetRequest (id, C, BASE .. '/utf8')
            report ('utf8', #text)
            get ('missing', '/nothing')
            local r, s, j = XURLSendGetRequest (id, C + 1, BASE .. '/object')
            report ('no client', '[' .. r .. '] ' .. s .. ' ' .. tostring (j))
            r, s, j = XURLSendGetRequest (id, C, {})
            report ('no url', '[' .. r .. '] ' .. s .. ' ' .. tostring (j))
            r, s, j = XURLSendRequest (id, C, BASE .. '/object', 'POST', 'X-Driver: 1', '{"a":1}')
            report ('post', s .. ' ' .. tostring (j))
        end
    )lua";

    auto* processor = start ("10.60.0.1", "BASE = '" + server.base() + "'\n" + script);
    const auto objectLength = juce::String (xURLObject.getNumBytesAsUTF8());

    EXPECT_EQ (recorder.waitForValue ("client"), "1");
    EXPECT_EQ (recorder.waitForValue ("object"), objectLength + " 200 true");

    const struct { const char* key; const char* values; } json[] =
    {
        { "volume", "false: true:21 false:0.0" },
        { "gain",   "false: false:0 true:21.5" },
        { "name",   "true:hall false:0 false:0.0" },
        { "plain",  "false: false:0 false:0.0" },
        { "none",   "false: false:0 false:0.0" },
        { "max",    "false: true:2147483647 false:0.0" },
        { "big",    "false: false:0 false:0.0" },
        { "low",    "false: false:0 false:0.0" },
        { "mixed",  "false: false:0 false:0.0" },
        { "title",  "true:say \"hi\" false:0 false:0.0" },
        { "absent", "false: false:0 false:0.0" },
        { "5",      "true:five false:0 false:0.0" },
        { "level",  "false: true:7 false:0.0" },
    };

    for (const auto& j : json)
        EXPECT_EQ (recorder.waitForValue (juce::String ("json ") + j.key), j.values) << j.key;

    // A page is no JSON, and the value of the last JSON reply stays.
    EXPECT_EQ (recorder.waitForValue ("page"), "19 200 false");
    EXPECT_EQ (recorder.waitForValue ("after page"), "false: true:21 false:0.0");

    // Quotes around the whole reply, with its inner quotes escaped.
    EXPECT_EQ (recorder.waitForValue ("wrapped"), "18 200 true");

    // The reply reaches the script as the bytes that came.
    EXPECT_EQ (recorder.waitForValue ("utf8"), "5");

    EXPECT_TRUE (recorder.waitForValue ("missing").endsWith (" 404 false"));
    EXPECT_EQ (recorder.waitForValue ("no client"), "[] 400 false");
    EXPECT_EQ (recorder.waitForValue ("no url"), "[] 200 false");
    EXPECT_EQ (recorder.waitForValue ("post"), "200 true");
    EXPECT_EQ (server.lastRequest ("/object").method, "POST");
    EXPECT_EQ (server.lastRequest ("/object").bodyText(), "{\"a\":1}");
    EXPECT_TRUE (server.lastRequest ("/object").head.contains ("X-Driver: 1"));
    EXPECT_TRUE (processor->XgetConsoleText().contains ("XLuaDeviceDriverProcessor::XURLSendGetRequest: Error cannot find client ID : 2"));
}

TEST_F (XLuaURLTest, BackgroundRepliesComeToTheCallbackWithTheirOwnJSONValue)
{
    const auto script = C_prelude + xURLJsonReport + R"lua(
        function LuaDriverInitialization (id)
            PID = id
            C = XURLClientSetup (id)
            D = XURLClientSetup (id)
            XURLSendGetRequest (id, D, BASE .. '/page')
            -- The client's thread is held up by the first request, so the
            -- second waits in the queue.
            report ('stall', XURLSendBackgroundGetRequest (id, C, BASE .. '/stall'))
            report ('queued', XURLSendBackgroundGetRequest (id, C, BASE .. '/object'))
            report ('duplicate', XURLSendBackgroundRequest (id, C, BASE .. '/object', 'PUT', '', 'x'))
            report ('outside', json (C, 'volume'))
        end
        function LuaURLReplyCallback (client, reply, status, isJson)
            if not isJson then return end
            report ('reply', client .. ' ' .. #reply .. ' ' .. status .. ' ' .. tostring (isJson))
            report ('inside', json (client, 'volume'))
            report ('other client', json (D, 'volume'))
            report ('closed', XURLClientClose (PID, client))
            report ('closed again', XURLClientClose (PID, client))
            report ('json closed', json (client, 'volume'))
        end
    )lua";

    auto* processor = start ("10.60.0.2", "BASE = '" + server.base() + "'\n" + script);

    EXPECT_EQ (recorder.waitForValue ("stall"), "true");
    EXPECT_EQ (recorder.waitForValue ("queued"), "true");
    EXPECT_EQ (recorder.waitForValue ("duplicate"), "false");
    server.releaseStalls();
    EXPECT_EQ (recorder.waitForValue ("outside"), "false: false:0 false:0.0");
    EXPECT_EQ (recorder.waitForValue ("reply"), "1 " + juce::String (xURLObject.getNumBytesAsUTF8()) + " 200 true");
    EXPECT_EQ (recorder.waitForValue ("inside"), "false: true:21 false:0.0");
    EXPECT_EQ (recorder.waitForValue ("other client"), "false: false:0 false:0.0");
    EXPECT_EQ (recorder.waitForValue ("closed"), "true");
    EXPECT_EQ (recorder.waitForValue ("closed again"), "false");
    EXPECT_EQ (recorder.waitForValue ("json closed"), "false: false:0 false:0.0");

    ASSERT_TRUE (processor->XwaitUntilIdle (5000));
    const auto console = processor->XgetConsoleText();
    EXPECT_TRUE (console.contains ("XURLClientClose: Error cannot find client ID : 1"
                                   "XURLJsonGetString: Error cannot find client ID : 1"
                                   "XURLJsonGetInteger: Error cannot find client ID : 1"
                                   "XURLJsonGetDouble: Error cannot find client ID : 1")) << console;
}

TEST_F (XLuaURLTest, RepliesBeyondTheLimitAreRefused)
{
    XSystemSetting::XgetSettings().luaDriverReplyLimitMB = 1;
    server.answer ("/large", XtextAnswer (juce::String::repeatedString ("x", 1024 * 1024 + 1)));

    const auto script = C_prelude + R"lua(
        function LuaDriverInitialization (id)
            PID = id
            local c = XURLClientSetup (id)
            local reply, status = XURLSendGetRequest (id, c, BASE .. '/large')
            report ('large', #reply .. ' ' .. status)
        end
    )lua";

    start ("10.60.0.3", "BASE = '" + server.base() + "'\n" + script);
    // A refused body is a failed request, as without a connection.
    EXPECT_EQ (recorder.waitForValue ("large"), "0 0");
}

TEST_F (XLuaURLTest, JSONValuesNeedAKnownDriverAndClient)
{
    const auto script = C_prelude + R"lua(
        function LuaDriverInitialization (id)
            PID = id
            report ('count', select ('#', XURLJsonGetString (id + 5, 1, 'x')))
            report ('bad key', select ('#', XURLJsonGetString (id, 1, {})))
            local found, value = XURLJsonGetInteger (id, 3, 'x')
            report ('no client', tostring (found) .. ':' .. value)
        end
    )lua";

    auto* processor = start ("10.60.0.4", script);
    EXPECT_EQ (recorder.waitForValue ("count"), "1");
    EXPECT_EQ (recorder.waitForValue ("bad key"), "1");
    EXPECT_EQ (recorder.waitForValue ("no client"), "false:0");
    EXPECT_TRUE (processor->XgetConsoleText().contains ("XURLJsonGetInteger: Error cannot find client ID : 3"));
}
