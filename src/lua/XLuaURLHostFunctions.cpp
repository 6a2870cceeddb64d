// The URL client host functions: requests through the framework's web
// streams, blocking or queued on the client's own thread, and the JSON values
// of their replies.

#include "XLuaURLHostFunctions.h"

#include "XLuaDeviceDriverManager.h"
#include "XLuaHostCall.h"
#include "XLuaJsonValue.h"

namespace
{
    /** A blocking request's three results. */
    void xLuaURLReply (XLuaHostCall::XResults& results, const juce::String& reply, int status, bool jsonFlag)
    {
        results.XaddText (reply);
        results.XaddInteger (status);
        results.XaddBoolean (jsonFlag);
    }
}

//==============================================================================
int XLuaURLHostFunctions::XURLClientSetup (lua_State* state)
{
    return XLuaDeviceDriverManager::XopenClientOn (state, [] (XLuaDeviceDriverProcessor& processor)
                                                   { return processor.XgetWebClients().XopenURLClient(); });
}

int XLuaURLHostFunctions::XURLClientClose (lua_State* state)
{
    return XLuaDeviceDriverManager::XcallOnObject (state, [] (XLuaDeviceDriverProcessor& processor, int id)
    {
        return processor.XgetWebClients().XcloseURLClient (id);
    });
}

int XLuaURLHostFunctions::XURLSendGetRequest (lua_State* state)             { return xrequest (state, true, false); }
int XLuaURLHostFunctions::XURLSendRequest (lua_State* state)                { return xrequest (state, false, false); }
int XLuaURLHostFunctions::XURLSendBackgroundGetRequest (lua_State* state)   { return xrequest (state, true, true); }
int XLuaURLHostFunctions::XURLSendBackgroundRequest (lua_State* state)      { return xrequest (state, false, true); }

int XLuaURLHostFunctions::xrequest (lua_State* state, bool get, bool background)
{
    return XLuaHostCall::Xinvoke (state, [get, background] (lua_State* s, XLuaHostCall::XResults& results)
    {
        // A GET takes the URL alone; the general form a method, headers and a body too.
        auto* processor = XLuaHostCall::XhasArguments (s, get ? "nnt" : "nntttt")
                            ? XLuaDeviceDriverManager::XgetCallingProcessor (XLuaHostCall::XtoInteger (s, 1)) : nullptr;

        if (processor == nullptr)
            return background ? results.XaddBoolean (false) : xLuaURLReply (results, {}, 200, false);

        const int id = XLuaHostCall::XtoInteger (s, 2);
        const auto url = XLuaHostCall::XtoUTF8Text (s, 3);
        juce::String method, headers, body;

        if (! get)
        {
            method = XLuaHostCall::XtoUTF8Text (s, 4);
            headers = XLuaHostCall::XtoUTF8Text (s, 5);
            body = XLuaHostCall::XtoUTF8Text (s, 6);
        }

        // The same URL text waiting in the queue refuses a background GET.
        if (background && get)
            return results.XaddBoolean (processor->XgetWebClients().XqueueURLGetRequest (id, url));

        if (background)
            return results.XaddBoolean (processor->XURLSendBackgroundRequest (id, url, method, headers, body));

        int status = 0;
        bool jsonFlag = false;
        const auto reply = get ? processor->XgetWebClients().XsendURLRequest (id, true, url, {}, {}, {}, status, jsonFlag,
                                     "XLuaDeviceDriverProcessor::XURLSendGetRequest: Error cannot find client ID : ",
                                     "XLuaDeviceDriverProcessor::XURLSendGetRequest: Error detected null URL client object for client ID : ")
                               : processor->XURLSendRequest (id, url, method, headers, body, status, jsonFlag);
        xLuaURLReply (results, reply, status, jsonFlag);
    });
}

//==============================================================================
int XLuaURLHostFunctions::XURLJsonGetString (lua_State* state)
{
    return xpickJson (state, XLuaJsonValue::XKind::text, "XURLJsonGetString: Error cannot find client ID : ",
                            "XURLJsonGetString: Error detected null URL client object for client ID : ");
}

int XLuaURLHostFunctions::XURLJsonGetInteger (lua_State* state)
{
    return xpickJson (state, XLuaJsonValue::XKind::integer, "XURLJsonGetInteger: Error cannot find client ID : ",
                            "XURLJsonGetInteger: Error detected null URL client object for client ID : ");
}

int XLuaURLHostFunctions::XURLJsonGetDouble (lua_State* state)
{
    return xpickJson (state, XLuaJsonValue::XKind::real, "XURLJsonGetDouble: Error cannot find client ID : ",
                            "XURLJsonGetDouble: Error detected null URL client object for client ID : ");
}

int XLuaURLHostFunctions::xpickJson (lua_State* state, XLuaJsonValue::XKind valueKind, const char* notFound, const char* empty)
{
    return XLuaHostCall::Xinvoke (state, [valueKind, notFound, empty] (lua_State* s, XLuaHostCall::XResults& results)
    {
        if (! XLuaHostCall::XhasArguments (s, "nnt"))
            return results.XaddBoolean (false);

        const int id = XLuaHostCall::XtoInteger (s, 2);
        const auto key = XLuaHostCall::XtoUTF8Text (s, 3);
        auto* processor = XLuaDeviceDriverManager::XgetCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        if (processor == nullptr)
            return results.XaddBoolean (false);

        juce::var value;
        const bool found = processor->XgetWebClients().XpickJson (id, key, valueKind, value, notFound, empty);
        results.XaddBoolean (found);

        if (valueKind == XLuaJsonValue::XKind::text)
            results.XaddText (found ? value.toString() : juce::String());
        else if (valueKind == XLuaJsonValue::XKind::integer)
            results.XaddInteger (found ? (juce::int64) value : 0);
        else
            results.XaddNumber (found ? (double) value : 0.0);
    });
}
