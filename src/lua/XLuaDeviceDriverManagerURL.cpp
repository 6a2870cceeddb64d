// The URL client host functions: requests through the framework's web
// streams, blocking or queued on the client's own thread, and the JSON values
// of their replies.

#include "XLuaDeviceDriverManager.h"

#include "XLuaHostCall.h"
#include "XLuaJsonValue.h"

#include <network/http/XURLClientConnection.h>

#include <memory>

namespace
{
    /** A blocking request's three results. */
    void xLuaURLReply (XLuaHostCall::XResults& results, const juce::String& reply, int status, bool jsonFlag)
    {
        // The order of these three calls is the order in which the script receives the values:
        // reply text, status, JSON flag. Swapping them would change what a script's assignments
        // pick up.
        results.XaddText (reply);
        results.XaddInteger (status);
        results.XaddBoolean (jsonFlag);
    }
}

//==============================================================================
int XLuaDeviceDriverManager::XURLClientSetup (lua_State* state)
{
    return XLuaHostCall::Xinvoke (state, [] (lua_State* s, XLuaHostCall::XResults& results)
    {
        // Only the first argument is tested, and by itself; a missing or non-numeric ID gives a
        // null processor without a lookup, and anything after it is ignored.
        auto* processor = XLuaHostCall::XisNumber (s, 1) ? xfindCallingProcessor (XLuaHostCall::XtoInteger (s, 1)) : nullptr;

        if (processor == nullptr)
            return results.XaddInteger (0);

        auto client = std::make_unique<XURLClientConnection>();
        // The limits are copied from the processor's own before the client is registered, so no
        // request can be made under other limits.
        client->maximumBodySize = processor->limits.replyBytes;
        client->connectTimeoutMs = processor->limits.httpConnectMs;
        client->totalTimeoutMs = processor->limits.httpTransferMs;
        auto* opened = client.get();
        const int id = processor->xaddObject (processor->urlClients, processor->urlClientIDs,
                                              XLuaDeviceDriverProcessor::XSource::urlClient, std::move (client));
        // The ID is set before the listener is added, because XURLCompleted uses the ID it is
        // given to find this client again and fetch its JSON value.
        opened->XsetConnectionID (id);
        opened->XaddListener (processor);
        results.XaddInteger (id);
    });
}

int XLuaDeviceDriverManager::XURLClientClose (lua_State* state)
{
    // The client's thread may be reporting right now; it only queues, and the
    // queue forgets the client first. Its last reply value goes with it.
    return xcloseObject (state, &XLuaDeviceDriverProcessor::urlClients, &XLuaDeviceDriverProcessor::urlClientIDs,
                         XLuaDeviceDriverProcessor::XSource::urlClient, "XURLClientClose: Error cannot find client ID : ",
                         "XURLClientClose: Error detected null URL client object for client ID : ");
}

// Four script functions share one body. The first flag chooses the argument list, the second the
// result: a blocking request returns three values, a background request a single boolean.
int XLuaDeviceDriverManager::XURLSendGetRequest (lua_State* state)             { return xurlRequest (state, true, false); }
int XLuaDeviceDriverManager::XURLSendRequest (lua_State* state)                { return xurlRequest (state, false, false); }
int XLuaDeviceDriverManager::XURLSendBackgroundGetRequest (lua_State* state)   { return xurlRequest (state, true, true); }
int XLuaDeviceDriverManager::XURLSendBackgroundRequest (lua_State* state)      { return xurlRequest (state, false, true); }

int XLuaDeviceDriverManager::xurlRequest (lua_State* state, bool get, bool background)
{
    return XLuaHostCall::Xinvoke (state, [get, background] (lua_State* s, XLuaHostCall::XResults& results)
    {
        // A GET takes the URL alone; the general form a method, headers and a body too.
        auto* processor = XLuaHostCall::XhasArguments (s, get ? "nnt" : "nntttt")
                            ? xfindCallingProcessor (XLuaHostCall::XtoInteger (s, 1)) : nullptr;

        // Wrong arguments and an unknown processor both end here. A background call answers false;
        // a blocking one gives empty text, status 200 and false, whereas a client ID that
        // xsendURLRequest cannot find gives status 400.
        if (processor == nullptr)
            return background ? results.XaddBoolean (false) : xLuaURLReply (results, {}, 200, false);

        const int id = XLuaHostCall::XtoInteger (s, 2);
        const auto url = XLuaHostCall::XtoUTF8Text (s, 3);
        juce::String method, headers, body;

        // Arguments 4 to 6 have been checked only for the general form, so a GET must not read
        // them; its method, headers and body stay empty.
        if (! get)
        {
            method = XLuaHostCall::XtoUTF8Text (s, 4);
            headers = XLuaHostCall::XtoUTF8Text (s, 5);
            body = XLuaHostCall::XtoUTF8Text (s, 6);
        }

        if (background && get)
        {
            // The background GET looks its client up here and queues on it directly, while the
            // general background request goes through a method of the processor.
            auto* client = processor->xfindObject (processor->urlClients, id,
                                                   "XLuaDeviceDriverProcessor::XURLSendBackgroundGetRequest: Error cannot find client ID : ",
                                                   "XLuaDeviceDriverProcessor::XURLSendBackgroundGetRequest: Error detected null URL client object for client ID : ");

            // The same URL text waiting in the queue refuses the request.
            return results.XaddBoolean (client != nullptr && client->XqueueBackgroundGetRequest (url));
        }

        if (background)
            return results.XaddBoolean (processor->XURLSendBackgroundRequest (id, url, method, headers, body));

        int status = 0;
        bool jsonFlag = false;
        // Both blocking forms fill status and jsonFlag by reference, so the results are added only
        // after the call has returned.
        const auto reply = get ? processor->xsendURLRequest (id, true, url, {}, {}, {}, status, jsonFlag,
                                                             "XLuaDeviceDriverProcessor::XURLSendGetRequest: Error cannot find client ID : ",
                                                             "XLuaDeviceDriverProcessor::XURLSendGetRequest: Error detected null URL client object for client ID : ")
                               : processor->XURLSendRequest (id, url, method, headers, body, status, jsonFlag);
        xLuaURLReply (results, reply, status, jsonFlag);
    });
}

// The general blocking request is the shared one with get set to false and with error texts that
// name this function.
juce::String XLuaDeviceDriverProcessor::XURLSendRequest (int clientId, const juce::String& url, const juce::String& method,
                                                         const juce::String& headers, const juce::String& body,
                                                         int& status, bool& jsonFlag)
{
    return xsendURLRequest (clientId, false, url, method, headers, body, status, jsonFlag,
                            "XLuaDeviceDriverProcessor::XURLSendRequest: Error cannot find client ID : ",
                            "XLuaDeviceDriverProcessor::XURLSendRequest: Error detected null URL client object for client ID : ");
}

juce::String XLuaDeviceDriverProcessor::xsendURLRequest (int clientId, bool get, const juce::String& url,
                                                         const juce::String& method, const juce::String& headers,
                                                         const juce::String& body, int& status, bool& jsonFlag,
                                                         const char* notFound, const char* empty)
{
    // Set before the lookup so that each early return leaves defined values. An unknown client ID,
    // for example, gives an empty text with 400 and false; a request that is sent gets both
    // variables to fill in.
    status = 400;
    jsonFlag = false;
    auto* client = xfindObject (urlClients, clientId, notFound, empty);

    // The request waits for the reply on this thread; a stop cancels it.
    if (client == nullptr || ! xbeginBlocking ([client] { client->XcancelAllRequests(); }))
        return {};

    // The reply is kept in a local so that the blocking section can be closed before returning.
    // Returning the call's result directly would leave the cancel function in place.
    const auto reply = get ? client->XsendURLGetRequest (url, status, jsonFlag)
                           : client->XsendURLRequest (url, method, headers, body, status, jsonFlag);
    // Pairs with the xbeginBlocking that succeeded above. The cancel function holds a bare client
    // pointer, so it must not stay registered once the request is over; if xbeginBlocking refused,
    // this line is not reached.
    xendBlocking();
    return reply;
}

bool XLuaDeviceDriverProcessor::XURLSendBackgroundRequest (int clientId, const juce::String& url,
                                                           const juce::String& method, const juce::String& headers,
                                                           const juce::String& body)
{
    auto* client = xfindObject (urlClients, clientId,
                                "XLuaDeviceDriverProcessor::XURLSendBackgroundRequest: Error cannot find client ID : ",
                                "XLuaDeviceDriverProcessor::XURLSendBackgroundRequest: Error detected null URL client object for client ID : ");

    // True means that the request was queued, not that it was answered. A reply comes later
    // through XURLCompleted and reaches the script as an event.
    return client != nullptr && client->XqueueBackgroundRequest (url, false, method, headers, body);
}

//==============================================================================
int XLuaDeviceDriverManager::XURLJsonGetString (lua_State* state)
{
    // The three getters differ only in the kind and the error texts. The kind travels as an int
    // because that is what xjsonGet takes, and is cast back there.
    return xjsonGet (state, (int) XLuaJsonValue::XKind::text, "XURLJsonGetString: Error cannot find client ID : ",
                           "XURLJsonGetString: Error detected null URL client object for client ID : ");
}

int XLuaDeviceDriverManager::XURLJsonGetInteger (lua_State* state)
{
    return xjsonGet (state, (int) XLuaJsonValue::XKind::integer, "XURLJsonGetInteger: Error cannot find client ID : ",
                           "XURLJsonGetInteger: Error detected null URL client object for client ID : ");
}

int XLuaDeviceDriverManager::XURLJsonGetDouble (lua_State* state)
{
    return xjsonGet (state, (int) XLuaJsonValue::XKind::real, "XURLJsonGetDouble: Error cannot find client ID : ",
                           "XURLJsonGetDouble: Error detected null URL client object for client ID : ");
}

// Looks a key up in a reply's JSON and returns two values: whether it was found, and the value in
// the kind asked for.
int XLuaDeviceDriverManager::xjsonGet (lua_State* state, int kind, const char* notFound, const char* empty)
{
    return XLuaHostCall::Xinvoke (state, [kind, notFound, empty] (lua_State* s, XLuaHostCall::XResults& results)
    {
        // This exit and the one for an unknown processor add the boolean alone; the second value
        // is added only after a lookup has been made.
        if (! XLuaHostCall::XhasArguments (s, "nnt"))
            return results.XaddBoolean (false);

        const int id = XLuaHostCall::XtoInteger (s, 2);
        const auto key = XLuaHostCall::XtoUTF8Text (s, 3);
        auto* processor = xfindCallingProcessor (XLuaHostCall::XtoInteger (s, 1));

        if (processor == nullptr)
            return results.XaddBoolean (false);

        const auto valueKind = (XLuaJsonValue::XKind) kind;
        // Declared outside the locked block so that the results can be added after the lock has
        // been released.
        juce::var value;
        bool found = false;

        {
            // Held from the lookup to the pick, because the client pointer and the stored replies
            // belong to the processor and must not go away in between.
            const juce::ScopedLock sl (processor->processorLock);

            if (auto* client = processor->xfindObject (processor->urlClients, id, notFound, empty))
            {
                // Inside a reply callback the value of the reply being
                // reported; otherwise that of the last blocking request.
                juce::var reply;

                if (processor->replyCallback)
                {
                    // Uses find so that asking about a client without a stored reply adds no entry
                    // to the map. The reply then stays a void value and the key is looked up in
                    // that.
                    const auto delivered = processor->urlBackgroundReplies.find (id);

                    if (delivered != processor->urlBackgroundReplies.end())
                        reply = delivered->second;
                }
                else
                {
                    reply = client->XgetJsonResult();
                }

                found = XLuaJsonValue::Xpick (reply, key, valueKind, value);
            }
        }

        // The flag comes first, so a script can tell a missing key from a value that really is 0
        // or empty.
        results.XaddBoolean (found);

        // The second value keeps its type when nothing was found: empty text, 0 or 0.0, never nil.
        // Integers go through 64 bits, so 5000000000, which a 32-bit int cannot hold, is not cut.
        if (valueKind == XLuaJsonValue::XKind::text)
            results.XaddText (found ? value.toString() : juce::String());
        else if (valueKind == XLuaJsonValue::XKind::integer)
            results.XaddInteger (found ? (juce::int64) value : 0);
        else
            results.XaddNumber (found ? (double) value : 0.0);
    });
}
