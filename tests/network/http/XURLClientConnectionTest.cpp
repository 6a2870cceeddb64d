#include "XHTTPTestSupport.h"

#include <base/settings/XSystemSetting.h>
#include <network/http/XURLClientConnection.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using UrlClientConnectionXMode = XLoopbackHTTPServer::XMode;

namespace
{
    class XURLClientConnectionTest : public XNetworkTest
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (server.isRunning());
            server.answer ("/list", XtextAnswer ("[]", "application/json"));
            server.answer ("/object", XtextAnswer ("{\"mute\": 1}", "application/json"));
            server.answer ("/page", XtextAnswer ("<html><body>Device</body></html>", "text/html"));
            connection.XaddListener (&listener);
        }

        void TearDown() override
        {
            connection.XstopBackgroundRequests();
            XNetworkTest::TearDown();
        }

        XLoopbackHTTPServer server;
        XRecordingURLListener listener;
        XURLClientConnection connection { 7 };
    };
}

TEST_F (XURLClientConnectionTest, SendsTheMethodHeadersAndBodyItIsGiven)
{
    const struct
    {
        const char* name;
        juce::String method, headers, postData;
        const char* sentMethod;
    }
    cases[] =
    {
        { "GET",                            "GET",    {},                "",            "GET" },
        { "POST with a JSON body",          "POST",   "X-Driver: 12",    "{\"a\":1}",   "POST" },
        { "no method, a body",              {},       {},                "level=3",     "POST" },
        { "PUT with a body",                "PUT",    {},                "on",          "PUT" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        int status = 0;
        bool parsed = false;
        const auto body = connection.XsendURLRequest (server.url ("/object"), c.method, c.headers, c.postData, status, parsed);

        EXPECT_EQ (status, 200);
        EXPECT_EQ (body, "{\"mute\": 1}");
        EXPECT_TRUE (parsed);
        EXPECT_EQ ((int) connection.XgetJsonResult()["mute"], 1);

        const auto request = server.lastRequest ("/object");
        EXPECT_EQ (request.method, c.sentMethod);
        EXPECT_EQ (request.bodyText(), c.postData);

        if (c.headers.isNotEmpty())
        {
            EXPECT_TRUE (request.head.contains (c.headers));
        }
    }
}

TEST_F (XURLClientConnectionTest, ParsesJSONBodiesOnly)
{
    // Deep enough to exhaust the stack of a parser that recursed into it.
    const auto deep = juce::String::repeatedString ("[", 100000);
    // A single-quoted string hides its double quote from a guard that counts
    // only double-quoted ones, and the nesting behind it goes on unseen.
    const auto quoted = "['\"'," + juce::String::repeatedString ("[", 20000);
    const juce::String huge ("[99999999999999999999]");

    server.answer ("/deep", XtextAnswer (deep, "application/json"));
    server.answer ("/quoted", XtextAnswer (quoted, "application/json"));
    server.answer ("/huge", XtextAnswer (huge, "application/json"));
    server.answer ("/empty", XtextAnswer ({}));

    const struct { const char* path; int status; juce::String body; bool parsed; } cases[] =
    {
        { "/list",    200, "[]",                                  true },
        { "/object",  200, "{\"mute\": 1}",                       true },
        { "/page",    200, "<html><body>Device</body></html>",    false },
        { "/deep",    200, deep,                                  false },
        { "/quoted",  200, quoted,                                false },
        { "/huge",    200, huge,                                  false },
        { "/empty",   200, {},                                    false },
        { "/missing", 404, "<html>Not Found</html>",              false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        int status = 0;
        bool parsed = true;
        EXPECT_EQ (connection.XsendURLRequest (server.url (c.path), "GET", {}, {}, status, parsed), c.body);
        EXPECT_EQ (status, c.status);
        EXPECT_EQ (parsed, c.parsed);
    }

    EXPECT_TRUE (log.contains ("XHTTPBody::XparseJSON: JSON text of 100000 characters refused"));
    EXPECT_TRUE (log.contains ("XHTTPBody::XparseJSON: JSON text of 22 characters refused"));
}

TEST_F (XURLClientConnectionTest, ReadsBodiesOfUnknownLengthToTheEnd)
{
    juce::String lines;

    for (int i = 0; i < 5000; ++i)
        lines << "line " << i << "\n";

    server.answer ("/chunked", XtextAnswer (lines, "text/plain", UrlClientConnectionXMode::chunked, 5, 20));
    server.answer ("/closed", XtextAnswer (lines, "text/plain", UrlClientConnectionXMode::noLength, 3, 20));

    for (auto* path : { "/chunked", "/closed" })
    {
        SCOPED_TRACE (path);
        int status = 0;
        bool parsed = true;
        EXPECT_EQ (connection.XsendURLRequest (server.url (path), "GET", {}, {}, status, parsed), lines);
        EXPECT_EQ (status, 200);
        EXPECT_FALSE (parsed);
    }
}

TEST_F (XURLClientConnectionTest, ANoAnswerGivesStatusZeroAndNoBody)
{
    int status = -1;
    bool parsed = true;
    const auto url = "http://127.0.0.1:" + juce::String (XclosedLoopbackPort()) + "/list";

    EXPECT_EQ (connection.XsendURLRequest (url, "GET", {}, {}, status, parsed), juce::String());
    EXPECT_EQ (status, 0);
    EXPECT_FALSE (parsed);

    ASSERT_TRUE (connection.XqueueBackgroundGetRequest (url));
    ASSERT_TRUE (listener.waitForCompleted (1));
    const auto call = listener.completed()[0];
    EXPECT_EQ (call.statusCode, 0);
    EXPECT_EQ (call.response, juce::String());
    EXPECT_FALSE (call.jsonParsed);
}

TEST_F (XURLClientConnectionTest, WorksOffBackgroundRequestsAndTellsTheListener)
{
    ASSERT_TRUE (connection.XqueueBackgroundGetRequest (server.url ("/list")));
    ASSERT_TRUE (listener.waitForCompleted (1));

    ASSERT_TRUE (connection.XqueueBackgroundRequest (server.url ("/object"), false, {}, {}, "level=3"));
    ASSERT_TRUE (listener.waitForCompleted (2));

    const auto calls = listener.completed();
    EXPECT_EQ (calls[0].connectionID, 7);
    EXPECT_EQ (calls[0].url, server.url ("/list"));
    EXPECT_TRUE (calls[0].getRequest);
    EXPECT_EQ (calls[0].statusCode, 200);
    EXPECT_TRUE (calls[0].jsonParsed);
    EXPECT_EQ (calls[0].response, "[]");

    EXPECT_FALSE (calls[1].getRequest);
    EXPECT_EQ (calls[1].response, "{\"mute\": 1}");
    EXPECT_EQ ((int) connection.XgetBackgroundJsonResult()["mute"], 1);

    EXPECT_EQ (server.lastRequest ("/list").method, "GET");
    EXPECT_EQ (server.lastRequest ("/list").bodyText(), juce::String());
    EXPECT_EQ (server.lastRequest ("/object").method, "POST");
    EXPECT_EQ (server.lastRequest ("/object").bodyText(), "level=3");
}

TEST_F (XURLClientConnectionTest, RefusesAURLThatIsAlreadyWaiting)
{
    server.answer ("/slow", XtextAnswer ("partial", "text/plain", UrlClientConnectionXMode::stall));

    // The worker is held by the stalled answer while the others wait behind it.
    ASSERT_TRUE (connection.XqueueBackgroundGetRequest (server.url ("/slow")));
    ASSERT_TRUE (XwaitUntil ([&] { return server.requestCount ("/slow") == 1; }));

    EXPECT_TRUE (connection.XqueueBackgroundGetRequest (server.url ("/list")));
    EXPECT_FALSE (connection.XqueueBackgroundGetRequest (server.url ("/list")));
    EXPECT_FALSE (connection.XqueueBackgroundRequest (server.url ("/list"), false, "POST", {}, "x"));

    server.releaseStalls();
    ASSERT_TRUE (listener.waitForCompleted (2));
    juce::Thread::sleep (200);

    EXPECT_EQ (listener.completed().size(), 2u);
    EXPECT_EQ (server.requestCount ("/list"), 1);
    EXPECT_TRUE (XwaitUntil ([&] { return ! connection.XisBackgroundBusy(); }));

    // Once worked off, the URL may be queued again.
    EXPECT_TRUE (connection.XqueueBackgroundGetRequest (server.url ("/list")));
    ASSERT_TRUE (listener.waitForCompleted (3));
}

TEST_F (XURLClientConnectionTest, StopCancelsTheRequestInProgress)
{
    server.answer ("/slow", XtextAnswer ("partial", "text/plain", UrlClientConnectionXMode::stall));
    ASSERT_TRUE (connection.XqueueBackgroundGetRequest (server.url ("/slow")));
    ASSERT_TRUE (connection.XqueueBackgroundGetRequest (server.url ("/list")));
    ASSERT_TRUE (XwaitUntil ([&] { return server.requestCount ("/slow") == 1; }));

    const auto started = juce::Time::getMillisecondCounter();
    connection.XstopBackgroundRequests();
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 3000u);
    EXPECT_FALSE (connection.XisBackgroundBusy());
    EXPECT_EQ (server.requestCount ("/list"), 0) << "waiting requests are dropped";
}

TEST_F (XURLClientConnectionTest, NeverTrustsASelfSignedServer)
{
    XLoopbackHTTPServer secure (XLoopbackHTTPServer::XTransport::selfSignedTLS);
    ASSERT_TRUE (secure.isRunning());
    secure.answer ("/list", XtextAnswer ("[]", "application/json"));

    // The framework's stream cannot waive the check, so the exception has no say here.
    XSystemSetting::XgetSettings().tlsExceptionHosts = { "127.0.0.1" };

    int status = -1;
    bool parsed = true;
    EXPECT_EQ (connection.XsendURLRequest (secure.url ("/list"), "GET", {}, {}, status, parsed), juce::String());
    EXPECT_EQ (status, 0);
    EXPECT_FALSE (parsed);
    EXPECT_EQ (secure.requestCount ("/list"), 0);
    // The server notes the refused handshake on its own thread, after the client has given up.
    EXPECT_TRUE (XwaitUntil ([&] { return secure.failedHandshakes() >= 1; }));

    XSystemSetting::XgetSettings().tlsExceptionHosts.clear();
}

TEST_F (XURLClientConnectionTest, AnAnswerThatIsSilentSlowCutOrTooLargeFailsWithinTheTimeLimits)
{
    connection.connectTimeoutMs = 1000;
    connection.totalTimeoutMs = 2500;
    connection.maximumBodySize = 4096;

    // Listens and never accepts: the connect succeeds, and no answer comes.
    juce::StreamingSocket silent;
    ASSERT_TRUE (silent.createListener (0, "127.0.0.1"));

    using Mode = UrlClientConnectionXMode;
    server.answer ("/byte-a-second", XtextAnswer ("0123456789", "text/plain", Mode::complete, 10, 1000));
    // 400 bytes a second, fast enough for the stream's stall limit, for 5 s.
    server.answer ("/steady", XtextAnswer (juce::String::repeatedString ("s", 2000), "text/plain", Mode::complete, 100, 50));
    server.answer ("/stalled", XtextAnswer ("partial", "text/plain", Mode::stall));
    server.answer ("/large", XtextAnswer (juce::String::repeatedString ("x", 5000)));

    const juce::String urls[] = { "http://127.0.0.1:" + juce::String (silent.getBoundPort()) + "/list", server.url ("/byte-a-second"),
                                  server.url ("/steady"), server.url ("/stalled"), server.url ("/large") };

    for (const auto& url : urls)
    {
        SCOPED_TRACE (url);
        int status = -1;
        bool parsed = true;
        const auto before = juce::Time::getMillisecondCounterHiRes();
        EXPECT_EQ (connection.XsendURLRequest (url, "GET", {}, {}, status, parsed), juce::String());
        const auto tookMs = juce::Time::getMillisecondCounterHiRes() - before;
        std::printf ("%s failed after %.0f ms\n", url.toRawUTF8(), tookMs);
        EXPECT_EQ (status, 0);
        EXPECT_FALSE (parsed);
        EXPECT_LT (tookMs, 4000.0);
    }

    // The worker's requests alike.
    for (const auto& url : { urls[0], urls[2] })
        ASSERT_TRUE (connection.XqueueBackgroundGetRequest (url));

    ASSERT_TRUE (listener.waitForCompleted (2, 2 * 4000));

    for (const auto& call : listener.completed())
    {
        SCOPED_TRACE (call.url);
        EXPECT_EQ (call.statusCode, 0);
        EXPECT_EQ (call.response, juce::String());
    }

    EXPECT_TRUE (log.contains ("XURLClientConnection::XsendURLRequest: the answer from 127.0.0.1 is larger than 4096 bytes, refused"));
    EXPECT_TRUE (log.contains ("XURLClientConnection::XsendURLRequest: the answer from 127.0.0.1 did not come within 2500 ms, given up"));
    EXPECT_TRUE (log.contains ("XURLClientConnection::XsendURLRequest: the answer from 127.0.0.1 was cut short"));
    server.releaseStalls();
}

TEST_F (XURLClientConnectionTest, CancellingEveryRequestEndsEachPromptlyWhereverItFindsIt)
{
    // Where a cancel may find a request: waiting for its answer, waiting in
    // a body that stalled, or reading a body that keeps coming; and on its
    // way into or out of each.
    juce::StreamingSocket silent;
    ASSERT_TRUE (silent.createListener (0, "127.0.0.1"));
    using Mode = UrlClientConnectionXMode;
    server.answer ("/stalled", XtextAnswer ("partial", "text/plain", Mode::stall));
    server.answer ("/endless", XtextAnswer (juce::String::repeatedString ("e", 65536), "text/plain", Mode::endless));
    const juce::String urls[] = { "http://127.0.0.1:" + juce::String (silent.getBoundPort()) + "/list",
                                  server.url ("/stalled"), server.url ("/endless") };

    struct XCaller
    {
        std::unique_ptr<XURLClientConnection> connection;
        std::thread thread;
        int status = -1;
        juce::String body;
    };

    constexpr int callers = 30;
    std::vector<XCaller> all (callers);

    for (int i = 0; i < callers; ++i)
    {
        auto& caller = all[(size_t) i];
        caller.connection = std::make_unique<XURLClientConnection> (i);
        caller.connection->XaddListener (&listener);
        const auto& url = urls[i % 3];
        ASSERT_TRUE (caller.connection->XqueueBackgroundGetRequest (url));
        caller.thread = std::thread ([&caller, url]
        {
            bool parsed = false;
            caller.body = caller.connection->XsendURLRequest (url, "GET", {}, {}, caller.status, parsed);
        });
    }

    // A connect of the framework's stream takes some 100 ms: the cancels,
    // 5 ms apart, come before, during and after it.
    const auto first = std::chrono::steady_clock::now();

    for (int i = 0; i < callers; ++i)
    {
        std::this_thread::sleep_until (first + std::chrono::milliseconds (5 * i));
        all[(size_t) i].connection->XbeginCancellingAllRequests();
    }

    const auto cancelled = juce::Time::getMillisecondCounterHiRes();

    for (auto& caller : all)
    {
        caller.connection->XcancelAllRequests();
        caller.thread.join();
    }

    const auto tookMs = juce::Time::getMillisecondCounterHiRes() - cancelled;
    std::printf ("%d requests in each place ended %.0f ms after the last cancel\n", 2 * callers / 3, tookMs);
    EXPECT_LT (tookMs, 5000.0);

    for (const auto& caller : all)
    {
        EXPECT_EQ (caller.status, 0);
        EXPECT_EQ (caller.body, juce::String());
    }

    for (const auto& call : listener.completed())
    {
        EXPECT_EQ (call.statusCode, 0);
        EXPECT_EQ (call.response, juce::String());
    }

    EXPECT_FALSE (log.contains ("XURLClientConnection")) << "a stop is no fault of the server";

    for (auto& caller : all)
        caller.connection->XremoveListener (&listener);

    server.releaseStalls();
}
