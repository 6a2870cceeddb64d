#include "XHTTPTestSupport.h"

#include <base/settings/XSystemSetting.h>
#include <network/http/XURLCurlClientConnection.h>

using UrlCurlClientConnectionXMode = XLoopbackHTTPServer::XMode;

namespace
{
    class XURLCurlClientConnectionTest : public XNetworkTest
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (server.isRunning());
            server.answer ("/object", XtextAnswer ("{\"mute\": 1}", "application/json"));
            connection.XaddListener (&listener);
        }

        void TearDown() override
        {
            connection.XstopAsyncRequest();
            XSystemSetting::XgetSettings().tlsExceptionHosts.clear();
            XNetworkTest::TearDown();
        }

        XLoopbackHTTPServer server;
        XRecordingURLListener listener;
        XURLCurlClientConnection connection { 3 };
    };
}

TEST_F (XURLCurlClientConnectionTest, SendsTheMethodHeaderAndBodyItIsGiven)
{
    const struct
    {
        const char* name;
        juce::String method, header, body;
        const char* sentMethod;
    }
    cases[] =
    {
        { "no method, no body",        {},        {},                   {},              "GET" },
        { "GET",                       "GET",     "Accept: text/plain", {},              "GET" },
        { "no method, a body",         {},        {},                   "{\"a\":1}",     "POST" },
        { "POST without a body",       "POST",    {},                   {},              "POST" },
        { "PUT with a body",           "PUT",     "X-Driver: 12",       "on",            "PUT" },
        { "DELETE",                    "DELETE",  {},                   {},              "DELETE" },
        { "GET after a body was sent", "GET",     {},                   {},              "GET" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        int status = 0;
        EXPECT_EQ (connection.XsendRequest (server.url ("/object"), c.method, c.header, c.body, status), "{\"mute\": 1}");
        EXPECT_EQ (status, 200);

        const auto request = server.lastRequest ("/object");
        EXPECT_EQ (request.method, c.sentMethod);
        EXPECT_EQ (request.bodyText(), c.body);

        if (c.header.isNotEmpty())
        {
            EXPECT_TRUE (request.head.contains (c.header));
        }
    }
}

TEST_F (XURLCurlClientConnectionTest, ReadsAChunkedBodyWhole)
{
    juce::String lines;

    for (int i = 0; i < 5000; ++i)
        lines << "line " << i << "\n";

    server.answer ("/chunked", XtextAnswer (lines, "text/plain", UrlCurlClientConnectionXMode::chunked, 5, 20));

    int status = 0;
    EXPECT_EQ (connection.XsendRequest (server.url ("/chunked"), {}, {}, {}, status), lines);
    EXPECT_EQ (status, 200);

    EXPECT_EQ (connection.XsendRequest (server.url ("/missing"), {}, {}, {}, status), "<html>Not Found</html>");
    EXPECT_EQ (status, 404);
}

TEST_F (XURLCurlClientConnectionTest, PassesEachStreamedPieceAsItArrives)
{
    server.answer ("/events", XtextAnswer ("AAAABBBBCCCC", "text/plain", UrlCurlClientConnectionXMode::chunked, 3, 400));

    ASSERT_TRUE (connection.XstartAsyncRequest (server.url ("/events"), "GET", {}, {}));
    EXPECT_TRUE (connection.XisAsyncRequestRunning());
    ASSERT_TRUE (XwaitUntil ([&] { return ! connection.XisAsyncRequestRunning(); }, 10000));

    const auto pieces = listener.pieces();
    ASSERT_EQ (pieces.size(), 3u);
    EXPECT_EQ (pieces[0].text, "AAAA");
    EXPECT_EQ (pieces[1].text, "BBBB");
    EXPECT_EQ (pieces[2].text, "CCCC");

    for (auto& p : pieces)
    {
        EXPECT_EQ (p.connectionID, 3);
        EXPECT_EQ (p.value, 0);
    }

    // The handle is free again for the next request.
    int status = 0;
    EXPECT_EQ (connection.XsendRequest (server.url ("/object"), {}, {}, {}, status), "{\"mute\": 1}");
}

TEST_F (XURLCurlClientConnectionTest, KeepsACharacterSplitBetweenPiecesWhole)
{
    // "a", the first byte of U+00E9 | its second byte, "b", then U+20AC cut after one byte | the rest.
    XLoopbackHTTPServer::XAnswer answer;
    const unsigned char bytes[] = { 'a', 0xC3, 0xA9, 'b', 0xE2, 0x82, 0xAC, 'c' };
    answer.body.append (bytes, sizeof (bytes));
    answer.mode = UrlCurlClientConnectionXMode::chunked;
    answer.pieces = 4;
    answer.pauseMs = 300;
    server.answer ("/split", answer);

    ASSERT_TRUE (connection.XstartAsyncRequest (server.url ("/split"), {}, {}, {}));
    ASSERT_TRUE (XwaitUntil ([&] { return ! connection.XisAsyncRequestRunning(); }, 10000));

    EXPECT_EQ (listener.allText(), juce::String::fromUTF8 ("a\xc3\xa9" "b\xe2\x82\xac" "c"));

    for (auto& p : listener.pieces())
        EXPECT_FALSE (p.text.containsChar (0xFFFD)) << p.text;
}

TEST_F (XURLCurlClientConnectionTest, OneRequestAtATime)
{
    server.answer ("/hold", XtextAnswer ("partial", "text/plain", UrlCurlClientConnectionXMode::stall));

    ASSERT_TRUE (connection.XstartAsyncRequest (server.url ("/hold"), {}, {}, {}));
    ASSERT_TRUE (XwaitUntil ([&] { return listener.allText() == "partial"; }));

    EXPECT_FALSE (connection.XstartAsyncRequest (server.url ("/object"), {}, {}, {}));
    EXPECT_TRUE (log.contains ("XURLCurlClientConnection::XstartAsyncRequest: a request is running already"));

    int status = 0;
    EXPECT_EQ (connection.XsendRequest (server.url ("/object"), {}, {}, {}, status), juce::String());
    EXPECT_EQ (status, 400);
    EXPECT_EQ (server.requestCount ("/object"), 0);

    const auto started = juce::Time::getMillisecondCounter();
    connection.XstopAsyncRequest();
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 1000u);
    EXPECT_FALSE (connection.XisAsyncRequestRunning());
    server.releaseStalls();

    EXPECT_EQ (connection.XsendRequest (server.url ("/object"), {}, {}, {}, status), "{\"mute\": 1}");
    EXPECT_EQ (status, 200);
}

TEST_F (XURLCurlClientConnectionTest, RefusesASelfSignedServerUnlessItsHostIsExcepted)
{
    XLoopbackHTTPServer secure (XLoopbackHTTPServer::XTransport::selfSignedTLS);
    ASSERT_TRUE (secure.isRunning());
    secure.answer ("/object", XtextAnswer ("{\"mute\": 0}", "application/json"));

    int status = -1;
    EXPECT_EQ (connection.XsendRequest (secure.url ("/object"), {}, {}, {}, status), juce::String());
    EXPECT_EQ (status, 0);
    EXPECT_EQ (secure.requestCount ("/object"), 0);
    // The client gives up as soon as it refuses the certificate; the server's
    // thread counts its failed handshake a moment later.
    EXPECT_TRUE (XwaitUntil ([&secure] { return secure.failedHandshakes() >= 1; }, 2000));
    EXPECT_TRUE (log.contains ("XURLCurlClientConnection::XsendRequest: https://127.0.0.1: "));

    XSystemSetting::XgetSettings().tlsExceptionHosts = { "example.invalid", "127.0.0.1" };
    EXPECT_TRUE (XURLCurlClientConnection::XisTLSExceptionHost (secure.url ("/object")));

    EXPECT_EQ (connection.XsendRequest (secure.url ("/object"), {}, {}, {}, status), "{\"mute\": 0}");
    EXPECT_EQ (status, 200);

    // Streaming goes through the same check.
    ASSERT_TRUE (connection.XstartAsyncRequest (secure.url ("/object"), {}, {}, {}));
    ASSERT_TRUE (XwaitUntil ([&] { return ! connection.XisAsyncRequestRunning(); }));
    EXPECT_EQ (listener.allText(), "{\"mute\": 0}");

    XSystemSetting::XgetSettings().tlsExceptionHosts = { "192.0.2.1" };
    EXPECT_EQ (connection.XsendRequest (secure.url ("/object"), {}, {}, {}, status), juce::String());
    EXPECT_EQ (status, 0);
}

TEST_F (XURLCurlClientConnectionTest, SendsCredentialsOnlyOverVerifiedTLS)
{
    XLoopbackHTTPServer secure (XLoopbackHTTPServer::XTransport::selfSignedTLS);
    ASSERT_TRUE (secure.isRunning());
    XSystemSetting::XgetSettings().tlsExceptionHosts = { "127.0.0.1" };

    const juce::String password ("s3cr3t-Pa55");
    connection.XsetCredentials ("admin", password);

    const struct { const char* name; juce::String url; } refused[] =
    {
        { "plain HTTP",                 server.url ("/object") },
        { "HTTPS to an excepted host",  secure.url ("/object") },
    };

    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.name);
        int status = -1;
        EXPECT_EQ (connection.XsendRequest (c.url, {}, {}, {}, status), juce::String());
        EXPECT_EQ (status, 0);
        EXPECT_FALSE (connection.XstartAsyncRequest (c.url, {}, {}, {}));
    }

    EXPECT_EQ (server.requestCount ("/object"), 0);
    EXPECT_EQ (secure.requestCount ("/object"), 0);
    EXPECT_EQ (XlinesContaining (log.text(), "credentials are sent only over verified HTTPS").size(), 4);

    // Credentials written into the URL count the same.
    connection.XclearCredentials();
    int status = -1;
    const auto withUser = "http://admin:" + password + "@127.0.0.1:" + server.base().fromLastOccurrenceOf (":", false, false)
                          + "/object";
    EXPECT_EQ (connection.XsendRequest (withUser, {}, {}, {}, status), juce::String());
    EXPECT_EQ (server.requestCount ("/object"), 0);

    EXPECT_FALSE (log.contains (password)) << "the password never reaches the log";

    EXPECT_EQ (connection.XsendRequest (server.url ("/object"), {}, {}, {}, status), "{\"mute\": 1}");
    EXPECT_FALSE (server.lastRequest ("/object").head.containsIgnoreCase ("Authorization"));
}

TEST_F (XURLCurlClientConnectionTest, RefusesWhatIsNotAnHTTPURL)
{
    for (auto* url : { "file:///etc/hostname", "not a url", "ftp://127.0.0.1/x" })
    {
        SCOPED_TRACE (url);
        int status = -1;
        EXPECT_EQ (connection.XsendRequest (url, {}, {}, {}, status), juce::String());
        EXPECT_EQ (status, 0);
    }

    EXPECT_EQ (XlinesContaining (log.text(), "XURLCurlClientConnection::XsendRequest: not an HTTP URL").size(), 3);
}
