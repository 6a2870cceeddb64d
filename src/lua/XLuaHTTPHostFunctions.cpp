// The HTTP client host functions: HTTP and HTTPS through libcurl, blocking or
// streamed to LuaHTTPReplyCallback, with Basic credentials. The peer is
// verified unless its host is excepted in the settings, and credentials only
// travel over verified TLS (both are the connection's rules); a password never
// reaches the log or the console.

#include "XLuaHTTPHostFunctions.h"

#include "XLuaDeviceDriverManager.h"
#include "XLuaHostCall.h"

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
int XLuaHTTPHostFunctions::XHTTPClientSetup (lua_State* state)
{
    return XLuaDeviceDriverManager::XopenClientOn (state, [] (XLuaDeviceDriverProcessor& processor)
                                                   { return processor.XgetWebClients().XopenHTTPClient(); });
}

int XLuaHTTPHostFunctions::XHTTPClientClose (lua_State* state)
{
    return XLuaDeviceDriverManager::XcallOnObject (state, [] (XLuaDeviceDriverProcessor& processor, int id)
    {
        return processor.XgetWebClients().XcloseHTTPClient (id);
    });
}

int XLuaHTTPHostFunctions::XHTTPSetPassword (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaHostCall::XResults& results)
    {
        if (! XLuaHostCall::XhasArguments (s, "nnt"))
            return results.XaddBoolean (false);

        const int id = XLuaHostCall::XtoInteger (s, 2);
        const auto userAndPassword = XLuaHostCall::XtoUTF8Text (s, 3);
        auto* processor = XLuaDeviceDriverManager::XgetCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        if (processor == nullptr)
            return results.XaddBoolean (false);

        results.XaddBoolean (processor->XgetWebClients().XsetHTTPCredentials (id, userAndPassword));
    });
}

int XLuaHTTPHostFunctions::XHTTPSendRequest (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaHostCall::XResults& results)
    {
        int status = 400;
        juce::String reply;

        if (XLuaHostCall::XhasArguments (s, "nntttt"))
        {
            const int id = XLuaHostCall::XtoInteger (s, 2);
            const auto request = XLuaHTTPRequest::read (s);

            if (auto* processor = XLuaDeviceDriverManager::XgetCallingProcessor (XLuaHostCall::XtoInteger (s, 1)))
                reply = processor->XHTTPSendRequest (id, request.url, request.method, request.header, request.body, status);
            else
                status = 200;
        }

        results.XaddText (reply);
        results.XaddInteger (status);
    });
}

int XLuaHTTPHostFunctions::XHTTPSendBackgroundRequest (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaHostCall::XResults& results)
    {
        if (! XLuaHostCall::XhasArguments (s, "nntttt"))
            return results.XaddBoolean (false);

        const int id = XLuaHostCall::XtoInteger (s, 2);
        const auto request = XLuaHTTPRequest::read (s);
        auto* processor = XLuaDeviceDriverManager::XgetCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        results.XaddBoolean (processor != nullptr
                             && processor->XHTTPSendAsyncRequest (id, request.url, request.method, request.header, request.body));
    });
}
