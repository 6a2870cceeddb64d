/*
 * Runs Lua driver scripts against loopback HTTP servers and checks both ends of each exchange. A
 * test wraps its script with the server's base address and starts it as a driver; the script calls
 * the HTTP functions and reports each outcome under a name, which the test then waits for in the
 * recorder. What the server received, the console and the log are checked after those waits,
 * because by then the script has passed the calls in question. The tests pin the script's view of
 * a request: a status of 200 or 400, not the server's own code.
 */
#include "XLuaTestSupport.h"

#include <XHTTPTestSupport.h>
#include <lua/XLuaDeviceDriverProcessor.h>

// GoogleTest builds a new fixture for each test, so request counts and the last request on a path
// come from that test's script alone.
class XLuaHTTPTest : public XLuaDriverTest
{
protected:
    void SetUp() override
    {
        XLuaDriverTest::SetUp();
        server.answer ("/status", XtextAnswer (R"({"power": "on"})", "application/json"));
        // A 204 carries no body, so this successful exchange reaches the script as 400 with an
        // empty reply.
        server.answer ("/empty", 204, {});
        // Ten characters repeated 30 times make 300 bytes, the total that the background test
        // waits for.
        server.answer ("/stream", XtextAnswer (juce::String::repeatedString ("0123456789", 30), "text/plain",
                                               XLoopbackHTTPServer::XMode::chunked, 3, 60));
        // One character, two UTF-8 bytes: the script must see a length of 2 and the bytes 195 and
        // 169.
        server.answer ("/byte", XtextAnswer (juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")), "text/plain"));
    }

    /** The script with BASE set to base. */
    static juce::String withBase (const juce::String& base, const juce::String& script)
    {
        // The assignment comes first, so BASE is set before any later line runs. The address goes
        // between single quotes unescaped, so it must hold no quote or backslash.
        return "BASE = '" + base + "'\n" + XLuaDriverTest::C_prelude + script;
    }

    XLoopbackHTTPServer server;
};

//==============================================================================
TEST_F (XLuaHTTPTest, ABlockingRequestGives200ForABodyAnd400ForNone)
{
    // Each report joins status and reply with a space, so an empty reply leaves "400 " with its
    // trailing space. The later calls put brackets around the reply to make an empty one visible.
    const auto script = withBase (server.base(), R"lua(
        function send (name, path, method, header, body)
            local reply, status = XHTTPSendRequest (PID, C, BASE .. path, method, header, body)
            report (name, status .. ' ' .. reply)
        end
        function LuaDriverInitialization (id)
            PID = id
            C = XHTTPClientSetup (id)
            report ('clients', C .. ' ' .. XHTTPClientSetup (id))
            send ('status', '/status', 'GET', '', '')
            send ('missing', '/missing', 'GET', '', '')
            send ('empty', '/empty', 'GET', '', '')
            send ('put', '/status', 'PUT', 'X-Device: 9', 'level=3')
            local text = XHTTPSendRequest (id, C, BASE .. '/byte', 'GET', '', '')
            report ('byte', #text .. ' ' .. text:byte (1) .. ' ' .. text:byte (2))
            local reply, status = XHTTPSendRequest (id, 9, BASE .. '/status', 'GET', '', '')
            report ('no client', status .. ' [' .. reply .. ']')
            reply, status = XHTTPSendRequest (id + 7, C, BASE .. '/status', 'GET', '', '')
            report ('no driver', status .. ' [' .. reply .. ']')
            reply, status = XHTTPSendRequest (id, C, BASE .. '/status', 'GET', {}, '')
            report ('bad header', status .. ' [' .. reply .. ']')
            reply, status = XHTTPSendRequest (id, C, 'http://127.0.0.1:1/', 'GET', '', '')
            report ('unreachable', status .. ' [' .. reply .. ']')
        end
    )lua");

    auto* processor = start ("10.70.0.1", script);
    // IDs count up from 1. C keeps the first, and the second setup inside the report takes 2, so
    // the 9 used further down belongs to no client.
    EXPECT_EQ (recorder.waitForValue ("clients"), "1 2");
    EXPECT_EQ (recorder.waitForValue ("status"), R"(200 {"power": "on"})");
    EXPECT_TRUE (recorder.waitForValue ("missing").startsWith ("200 "));   // the 404 page is a body
    EXPECT_EQ (recorder.waitForValue ("empty"), "400 ");
    EXPECT_EQ (recorder.waitForValue ("put"), R"(200 {"power": "on"})");
    EXPECT_EQ (recorder.waitForValue ("byte"), "2 195 169");
    EXPECT_EQ (recorder.waitForValue ("no client"), "400 []");
    // A driver ID that is not the script's own gives 200 with an empty reply, so here the status
    // alone does not tell that a body came.
    EXPECT_EQ (recorder.waitForValue ("no driver"), "200 []");
    EXPECT_EQ (recorder.waitForValue ("bad header"), "400 []");
    EXPECT_EQ (recorder.waitForValue ("unreachable"), "400 []");

    // The calls with client 9, the other driver ID and the table as header also name /status, but
    // come after the PUT. Finding the PUT as the last request shows that none of them reached the
    // server.
    const auto put = server.lastRequest ("/status");
    EXPECT_EQ (put.method, "PUT");
    EXPECT_EQ (put.bodyText(), "level=3");
    EXPECT_TRUE (put.head.contains ("X-Device: 9"));
    EXPECT_TRUE (processor->XgetConsoleText().contains ("XLuaDeviceDriverProcessor::XHTTPSendRequest: Error cannot find client ID : 9"));
}

TEST_F (XLuaHTTPTest, ABackgroundRequestArrivesInPiecesThatMakeTheWholeBody)
{
    // The blocking request goes out on the same client while the stream is still arriving, and is
    // turned away with 400 instead of waiting. The callback appends each piece to BODY and reports
    // the running length.
    const auto script = withBase (server.base(), R"lua(
        BODY = ''
        function LuaDriverInitialization (id)
            PID = id
            C = XHTTPClientSetup (id)
            report ('started', XHTTPSendBackgroundRequest (id, C, BASE .. '/stream', 'GET', '', ''))
            local reply, status = XHTTPSendRequest (id, C, BASE .. '/status', 'GET', '', '')
            report ('busy', status .. ' [' .. reply .. ']')
            report ('no client', XHTTPSendBackgroundRequest (id, 5, BASE .. '/stream', 'GET', '', ''))
        end
        function LuaHTTPReplyCallback (client, text, number)
            BODY = BODY .. text
            report ('piece', client .. ' ' .. type (number) .. ' ' .. #BODY)
        end
    )lua");

    auto* processor = start ("10.70.0.2", script);
    EXPECT_EQ (recorder.waitForValue ("started"), "true");
    EXPECT_EQ (recorder.waitForValue ("busy"), "400 []");
    EXPECT_EQ (recorder.waitForValue ("no client"), "false");
    // How the body is split depends on timing, so no single piece is checked, just that the
    // running total reaches 300 for client 1.
    EXPECT_TRUE (XwaitUntil ([this] { return recorder.values ("piece").joinIntoString ("|").contains ("1 number 300"); }, 10000))
        << recorder.values ("piece").joinIntoString ("|");
    EXPECT_TRUE (processor->XgetConsoleText().contains (
        "XLuaDeviceDriverProcessor::XHTTPSendAsyncRequest: Error detected null URL client object for client ID : 5"));
}

TEST_F (XLuaHTTPTest, ASelfSignedServerIsRefusedUnlessItsHostIsExcepted)
{
    XLoopbackHTTPServer secure (XLoopbackHTTPServer::XTransport::selfSignedTLS);
    secure.answer ("/status", XtextAnswer ("secret", "text/plain"));

    // Setup sends nothing. The request sits in the UI callback so that the test can trigger it
    // twice, before and after the settings change, with the callback's name as the report's name.
    const auto script = withBase (secure.base(), R"lua(
        function LuaDriverInitialization (id) PID = id C = XHTTPClientSetup (id) end
        function LuaUIUpdatedCallback (name)
            local reply, status = XHTTPSendRequest (PID, C, BASE .. '/status', 'GET', '', '')
            report (name, status .. ' ' .. reply)
        end
    )lua");

    auto* processor = start ("10.70.0.3", script);
    processor->XUIUpdatedHandler ("checked", {});
    EXPECT_EQ (recorder.waitForValue ("checked"), "400 ");
    // A 400 could also mean an unreachable server; the failed handshake shows that the connection
    // was made and TLS refused it.
    EXPECT_GE (secure.failedHandshakes(), 1);

    // The driver keeps running with the client it already has, so the exception must take effect
    // on the next request, without a restart.
    XSystemSetting::XgetSettings().tlsExceptionHosts.add ("127.0.0.1");
    processor->XUIUpdatedHandler ("excepted", {});
    EXPECT_EQ (recorder.waitForValue ("excepted"), "200 secret");
}

TEST_F (XLuaHTTPTest, CredentialsTravelOnlyOverVerifiedTLSAndNeverToTheLogOrConsole)
{
    const auto script = withBase (server.base(), R"lua(
        function LuaDriverInitialization (id)
            PID = id
            C = XHTTPClientSetup (id)
            report ('set', XHTTPSetPassword (id, C, 'admin:s3cr3t-pass'))
            report ('no client', XHTTPSetPassword (id, 4, 'admin:x'))
            local reply, status = XHTTPSendRequest (id, C, BASE .. '/status', 'GET', '', '')
            report ('plain', status .. ' [' .. reply .. ']')
            report ('close', XHTTPClientClose (id, C))
            report ('again', XHTTPClientClose (id, C))
        end
    )lua");

    auto* processor = start ("10.70.0.4", script);
    EXPECT_EQ (recorder.waitForValue ("set"), "true");
    EXPECT_EQ (recorder.waitForValue ("no client"), "false");
    EXPECT_EQ (recorder.waitForValue ("plain"), "400 []");
    EXPECT_EQ (recorder.waitForValue ("close"), "true");
    EXPECT_EQ (recorder.waitForValue ("again"), "false");
    // The server saw no request at all: the refusal comes before anything is sent, not after a
    // failed exchange.
    EXPECT_EQ (server.requestCount ("/status"), 0);

    // Read after "again", the script's last report, so the messages of all its calls are in. The
    // second close fails because the first removed client 1.
    const auto console = processor->XgetConsoleText();
    EXPECT_TRUE (console.contains ("XLuaDeviceDriverProcessor::XHTTPClientSetPassword: Error detected null URL client object for client ID : 4"));
    EXPECT_TRUE (console.contains ("XHTTLClientClose: Error cannot find client ID : 1"));
    EXPECT_FALSE (console.contains ("s3cr3t"));
    EXPECT_FALSE (log.contains ("s3cr3t"));
    EXPECT_TRUE (log.contains ("credentials are sent only over verified HTTPS"));
}
