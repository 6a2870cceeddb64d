// The HTTP client host functions: HTTP and HTTPS through libcurl, blocking or
// streamed to LuaHTTPReplyCallback, with Basic credentials. The peer is
// verified unless its host is excepted in the settings, and credentials only
// travel over verified TLS (both are the connection's rules); a password never
// reaches the log or the console.

#include "XLuaDeviceDriverManager.h"

#include "XLuaHostCall.h"

#include <network/http/XURLCurlClientConnection.h>

#include <memory>

namespace
{
    /** The four request texts, arguments 3 to 6. */
    struct XLuaHTTPRequest
    {
        juce::String url, method, header, body;

        static XLuaHTTPRequest read (lua_State* state)
        {
            return { XLuaHostCall::XtoUTF8Text (state, 3), XLuaHostCall::XtoUTF8Text (state, 4),
                     XLuaHostCall::XtoUTF8Text (state, 5), XLuaHostCall::XtoUTF8Text (state, 6) };
        }
    };
}

//==============================================================================
int XLuaDeviceDriverManager::XHTTPClientSetup (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaHostCall::XResults& results)
    {
        auto* processor = XLuaHostCall::XisNumber (s, 1) ? xfindCallingProcessor (XLuaHostCall::XtoInteger (s, 1)) : nullptr;

        if (processor == nullptr)
            return results.XaddInteger (0);

        auto client = std::make_unique<XURLCurlClientConnection>();
        client->maximumBodySize = processor->limits.replyBytes;
        client->connectTimeoutMs = processor->limits.httpConnectMs;
        client->transferTimeoutMs = processor->limits.httpTransferMs;
        auto* opened = client.get();
        const int id = processor->xaddObject (processor->httpClients, processor->httpClientIDs,
                                              XLuaDeviceDriverProcessor::XSource::httpClient, std::move (client));
        opened->XsetConnectionID (id);
        opened->XaddListener (processor);
        results.XaddInteger (id);
    });
}

int XLuaDeviceDriverManager::XHTTPClientClose (lua_State* state)
{
    // The client's thread only queues what it receives, so its transfer ends,
    // and the thread with it, while the close waits.
    return xcloseObject (state, &XLuaDeviceDriverProcessor::httpClients, &XLuaDeviceDriverProcessor::httpClientIDs,
                         XLuaDeviceDriverProcessor::XSource::httpClient, "XHTTLClientClose: Error cannot find client ID : ",
                         "XHTTLClientClose: Error detected null URL client object for client ID : ");
}

int XLuaDeviceDriverManager::XHTTPSetPassword (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaHostCall::XResults& results)
    {
        if (! XLuaHostCall::XhasArguments (s, "nnt"))
            return results.XaddBoolean (false);

        const int id = XLuaHostCall::XtoInteger (s, 2);
        const auto userAndPassword = XLuaHostCall::XtoUTF8Text (s, 3);
        auto* processor = xfindCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        if (processor == nullptr)
            return results.XaddBoolean (false);

        const char* missing = "XLuaDeviceDriverProcessor::XHTTPClientSetPassword: Error detected null URL client object for client ID : ";
        auto* client = processor->xfindObject (processor->httpClients, id, missing, missing);

        if (client == nullptr)
            return results.XaddBoolean (false);

        // The text is the user name, a colon and the password, as libcurl's
        // USERPWD takes it.
        client->XsetCredentials (userAndPassword.upToFirstOccurrenceOf (":", false, false),
                                 userAndPassword.fromFirstOccurrenceOf (":", false, false));
        results.XaddBoolean (true);
    });
}

int XLuaDeviceDriverManager::XHTTPSendRequest (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaHostCall::XResults& results)
    {
        int status = 400;
        juce::String reply;

        if (XLuaHostCall::XhasArguments (s, "nntttt"))
        {
            const int id = XLuaHostCall::XtoInteger (s, 2);
            const auto request = XLuaHTTPRequest::read (s);

            if (auto* processor = xfindCallingProcessor (XLuaHostCall::XtoInteger (s, 1)))
                reply = processor->XHTTPSendRequest (id, request.url, request.method, request.header, request.body, status);
            else
                status = 200;
        }

        results.XaddText (reply);
        results.XaddInteger (status);
    });
}

juce::String XLuaDeviceDriverProcessor::XHTTPSendRequest (int clientId, const juce::String& url, const juce::String& method,
                                                          const juce::String& header, const juce::String& body, int& status)
{
    status = 400;

    auto* client = xfindObject (httpClients, clientId, "XLuaDeviceDriverProcessor::XHTTPSendRequest: Error cannot find client ID : ",
                                "XLuaDeviceDriverProcessor::XHTTPSendRequest: Error detected null URL client object for client ID : ");

    if (client == nullptr || ! xbeginBlocking ([client] { client->XcancelAllRequests(); }))
        return {};

    // The status is the host's verdict: a body that arrived whole is 200,
    // whatever the server's status line said.
    int httpStatus = 0;
    bool completed = false;
    const auto reply = client->XsendRequest (url, method, header, body, httpStatus, &completed);
    xendBlocking();

    if (! completed || reply.isEmpty())
        return {};

    status = 200;
    return reply;
}

int XLuaDeviceDriverManager::XHTTPSendBackgroundRequest (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaHostCall::XResults& results)
    {
        if (! XLuaHostCall::XhasArguments (s, "nntttt"))
            return results.XaddBoolean (false);

        const int id = XLuaHostCall::XtoInteger (s, 2);
        const auto request = XLuaHTTPRequest::read (s);
        auto* processor = xfindCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        results.XaddBoolean (processor != nullptr
                             && processor->XHTTPSendAsyncRequest (id, request.url, request.method, request.header, request.body));
    });
}

bool XLuaDeviceDriverProcessor::XHTTPSendAsyncRequest (int clientId, const juce::String& url, const juce::String& method,
                                                       const juce::String& header, const juce::String& body)
{
    const char* missing = "XLuaDeviceDriverProcessor::XHTTPSendAsyncRequest: Error detected null URL client object for client ID : ";
    auto* client = xfindObject (httpClients, clientId, missing, missing);

    // A transfer still running on the client refuses the new one.
    return client != nullptr && client->XstartAsyncRequest (url, method, header, body);
}
