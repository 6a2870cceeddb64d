#pragma once

#include "XLuaDriverLimits.h"
#include "XLuaDriverObjectMap.h"
#include "XLuaJsonValue.h"

#include <juce_core/juce_core.h>

#include <map>

class XURLClientConnection;
class XURLConnectionListener;
class XURLCurlClientConnection;

//==============================================================================
/**
    The web clients one Lua driver opened: URL clients (the framework's web
    streams) and HTTP clients (libcurl), each kind under ids of its own pool,
    with the reply limits and time-outs of the driver.

    A blocking request waits on the driver's thread, marked on the queue so
    that a stop cancels it; a background request runs on the client's own
    thread, which reports to the driver (the listener the client was made
    with) and only queues.

    The JSON value a script reads is, inside a reply callback, that of the
    reply being reported (handed over with XbeginReplyCallback), otherwise that
    of the client's last blocking request.

    A driver keeps a client for each service of its device it talks to (one
    per kind of request, say), so it may hold at most C_maxClients clients of
    each kind, and at most C_maxWaitingRequests background requests may wait
    on one URL client (each waits with its body, outside the Lua state's
    memory). A setup or a queueing past that fails like any other, with a
    console text. Every client, and every request with the bytes it carries,
    also takes its cost from the driver's share of what all drivers together
    may hold (XLuaDriverResources), and is refused alike when that is spent.

    The driver's thread, under the processor lock, or with that thread ended.
*/
class XLuaDriverWebClients
{
public:
    static constexpr int C_maxClients = 32;
    static constexpr int C_maxWaitingRequests = 32;

    XLuaDriverWebClients (XLuaDriverEventQueue& queue, XURLConnectionListener& driver, const XLuaDriverLimits& limits,
                          XLuaDriverResources& resources, XLuaDriverConsoleLog consoleLog);
    ~XLuaDriverWebClients();

    //==============================================================================
    /** A new URL client; its id, 0 (with a console text) when the driver
        holds as many as it may. */
    int XopenURLClient();

    /** Closes the client; its last reply value goes with it. */
    bool XcloseURLClient (int clientId);

    /** A blocking request of a URL client (a plain GET, or a request with
        method, headers and body), with the console texts of a missing client. */
    juce::String XsendURLRequest (int clientId, bool get, const juce::String& url, const juce::String& method,
                                  const juce::String& headers, const juce::String& body, int& status, bool& jsonFlag,
                                  const char* notFound, const char* empty);

    /** Queues a GET, refused while the same URL text waits, or (with a
        console text) while C_maxWaitingRequests wait. */
    bool XqueueURLGetRequest (int clientId, const juce::String& url);

    /** Queues a request with method, headers and body, refused as a GET is. */
    bool XqueueURLRequest (int clientId, const juce::String& url, const juce::String& method,
                           const juce::String& headers, const juce::String& body);

    /** The value under key of the client's JSON reply, as kind; false when
        the client or the value is missing. */
    bool XpickJson (int clientId, const juce::String& key, XLuaJsonValue::XKind kind, juce::var& value,
                    const char* notFound, const char* empty);

    //==============================================================================
    /** A new HTTP client; its id, 0 (with a console text) when the driver
        holds as many as it may. */
    int XopenHTTPClient();

    bool XcloseHTTPClient (int clientId);

    /** text is the user name, a colon and the password. */
    bool XsetHTTPCredentials (int clientId, const juce::String& userAndPassword);

    /** A blocking request: the reply, status 200 when a body arrived whole,
        else the empty text and 400. */
    juce::String XHTTPSendRequest (int clientId, const juce::String& url, const juce::String& method,
                                   const juce::String& header, const juce::String& body, int& status);

    /** Hands a request to the client's thread; refused while one runs. */
    bool XHTTPSendAsyncRequest (int clientId, const juce::String& url, const juce::String& method,
                                const juce::String& header, const juce::String& body);

    //==============================================================================
    /** A reply callback begins: for a URL reply, its value is the client's
        reply value until the next. */
    void XbeginReplyCallback (bool urlReply, int clientId, const juce::var& replyValue);
    void XendReplyCallback() noexcept           { inReplyCallback = false; }

    /** Forgets the reply values (a new start). */
    void XforgetReplies();

    /** Asks every client to cancel what it does, without waiting for any
        (see XLuaDriverObjectMap::XbeginCloseAll). */
    void XbeginCloseAll();

    /** Closes every client, URL clients first. */
    void XcloseAll();

private:
    /** The URL client under clientId that may queue one more request, or
        null after a console text (a missing client's, each beginning with
        function, or that of too many waiting). */
    XURLClientConnection* xclientToQueueOn (int clientId, const char* function);

    const XLuaDriverLimits& limits;
    XLuaDriverResources& resources;
    XLuaDriverEventQueue& queue;
    XURLConnectionListener& driver;
    const XLuaDriverConsoleLog log;
    XLuaDriverObjectMap<XURLClientConnection> urlClients;
    XLuaDriverObjectMap<XURLCurlClientConnection> httpClients;
    std::map<int, juce::var> deliveredReplies;   ///< the reply each URL client last reported
    bool inReplyCallback = false;

    JUCE_DECLARE_NON_COPYABLE (XLuaDriverWebClients)
};
