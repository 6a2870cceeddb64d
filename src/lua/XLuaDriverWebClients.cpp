#include "XLuaDriverWebClients.h"

#include <network/http/XURLClientConnection.h>
#include <network/http/XURLCurlClientConnection.h>

namespace
{
    /** The URL and HTTP clients end alike: detached from the driver, a
        request in progress cancelled (which their threads see within one wait
        slice), deleted. */
    template <typename Client>
    void xLuaWebEndClient (Client* client, XURLConnectionListener* driver)
    {
        client->XremoveListener (driver);
        client->XcancelAllRequests();
        delete client;
    }

    /** A new client in clients, under the reply limit and connect time-out of
        limits and the transfer time-out setTransferLimit sets, reporting to
        driver; its id, or 0 when there is no room for it
        (XLuaDriverObjectMap::XtakeRoom). */
    template <typename Client, typename SetTransferLimit>
    int xLuaWebOpenClient (XLuaDriverObjectMap<Client>& clients, XURLConnectionListener& driver,
                           const XLuaDriverLimits& limits, SetTransferLimit setTransferLimit)
    {
        auto room = clients.XtakeRoom();

        if (! room.XisHeld())
            return 0;

        auto client = std::make_unique<Client>();
        client->maximumBodySize = limits.replyBytes;
        client->connectTimeoutMs = limits.httpConnectMs;
        setTransferLimit (*client);
        auto* opened = client.get();
        const int id = clients.Xadd (std::move (client), std::move (room));
        opened->XsetConnectionID (id);
        opened->XaddListener (&driver);
        return id;
    }

    /** The host function a console text of the form "<function>: Error ..." names. */
    juce::String xLuaWebFunctionOf (const char* text)
    {
        return juce::String (text).upToFirstOccurrenceOf (": ", false, false);
    }
}

//==============================================================================
XLuaDriverWebClients::XLuaDriverWebClients (XLuaDriverEventQueue& driverQueue, XURLConnectionListener& listener,
                                            const XLuaDriverLimits& driverLimits, XLuaDriverResources& allDrivers,
                                            XLuaDriverConsoleLog consoleLog)
    : limits (driverLimits),
      resources (allDrivers),
      queue (driverQueue),
      driver (listener),
      log (consoleLog),
      urlClients (XLuaDriverSource::urlClient, C_maxClients, driverQueue, consoleLog, allDrivers, "XURLClientSetup", "URL clients",
                  [this] (XURLClientConnection* client)
                  {
                      deliveredReplies.erase (client->XgetConnectionID());
                      xLuaWebEndClient (client, &driver);
                  },
                  [] (XURLClientConnection* client) { client->XbeginCancellingAllRequests(); }),
      httpClients (XLuaDriverSource::httpClient, C_maxClients, driverQueue, consoleLog, allDrivers, "XHTTPClientSetup", "HTTP clients",
                   [this] (XURLCurlClientConnection* client) { xLuaWebEndClient (client, &driver); },
                   [] (XURLCurlClientConnection* client) { client->XbeginCancellingAllRequests(); })
{
}

XLuaDriverWebClients::~XLuaDriverWebClients() = default;

//==============================================================================
int XLuaDriverWebClients::XopenURLClient()
{
    return xLuaWebOpenClient (urlClients, driver, limits, [this] (XURLClientConnection& client)
    {
        client.totalTimeoutMs = limits.httpTransferMs;
    });
}

bool XLuaDriverWebClients::XcloseURLClient (int clientId)
{
    // The client's thread may be reporting right now; it only queues, and the
    // queue forgets the client first.
    return urlClients.XfindAndClose (clientId, "XURLClientClose: Error cannot find client ID : ",
                                     "XURLClientClose: Error detected null URL client object for client ID : ");
}

juce::String XLuaDriverWebClients::XsendURLRequest (int clientId, bool get, const juce::String& url,
                                                    const juce::String& method, const juce::String& headers,
                                                    const juce::String& body, int& status, bool& jsonFlag,
                                                    const char* notFound, const char* empty)
{
    status = 400;
    jsonFlag = false;
    auto* client = urlClients.Xfind (clientId, notFound, empty);

    if (client == nullptr)
        return {};

    // It runs on this thread, with a deadline and a socket of its own.
    const auto hold = resources.Xtake (XLuaDriverResources::C_blockingURLRequest + XLuaDriverResources::XrequestCost (url, headers, body),
                                       xLuaWebFunctionOf (notFound), log);

    // The request waits for the reply on this thread; a stop cancels it
    // without waiting for the client's worker, so that every driver's stop
    // goes on at once.
    if (! hold.XisHeld() || ! queue.XbeginBlocking ([client] { client->XbeginCancellingAllRequests(); }))
        return {};

    const auto reply = get ? client->XsendURLGetRequest (url, status, jsonFlag)
                           : client->XsendURLRequest (url, method, headers, body, status, jsonFlag);
    queue.XendBlocking();
    return reply;
}

XURLClientConnection* XLuaDriverWebClients::xclientToQueueOn (int clientId, const char* function)
{
    const juce::String name (function);
    auto* client = urlClients.Xfind (clientId, (name + ": Error cannot find client ID : ").toRawUTF8(),
                                     (name + ": Error detected null URL client object for client ID : ").toRawUTF8());

    if (client == nullptr || client->XgetWaitingRequests() < C_maxWaitingRequests)
        return client;

    log (name + ": Error too many requests waiting, at most " + juce::String (C_maxWaitingRequests) + " for client ID : "
         + juce::String (clientId));
    return nullptr;
}

bool XLuaDriverWebClients::XqueueURLGetRequest (int clientId, const juce::String& url)
{
    const char* function = "XLuaDeviceDriverProcessor::XURLSendBackgroundGetRequest";
    auto* client = xclientToQueueOn (clientId, function);

    if (client == nullptr)
        return false;

    auto hold = resources.Xtake (XLuaDriverResources::XrequestCost (url, {}, {}), function, log);

    // The same URL text waiting in the queue refuses the request.
    return hold.XisHeld() && client->XqueueBackgroundGetRequest (url, std::move (hold));
}

bool XLuaDriverWebClients::XqueueURLRequest (int clientId, const juce::String& url, const juce::String& method,
                                             const juce::String& headers, const juce::String& body)
{
    const char* function = "XLuaDeviceDriverProcessor::XURLSendBackgroundRequest";
    auto* client = xclientToQueueOn (clientId, function);

    if (client == nullptr)
        return false;

    auto hold = resources.Xtake (XLuaDriverResources::XrequestCost (url, headers, body), function, log);
    return hold.XisHeld() && client->XqueueBackgroundRequest (url, false, method, headers, body, std::move (hold));
}

bool XLuaDriverWebClients::XpickJson (int clientId, const juce::String& key, XLuaJsonValue::XKind kind,
                                      juce::var& value, const char* notFound, const char* empty)
{
    auto* client = urlClients.Xfind (clientId, notFound, empty);

    if (client == nullptr)
        return false;

    // Inside a reply callback the value of the reply being reported;
    // otherwise that of the last blocking request.
    juce::var reply;

    if (inReplyCallback)
    {
        const auto delivered = deliveredReplies.find (clientId);

        if (delivered != deliveredReplies.end())
            reply = delivered->second;
    }
    else
    {
        reply = client->XgetJsonResult();
    }

    return XLuaJsonValue::Xpick (reply, key, kind, value);
}

//==============================================================================
int XLuaDriverWebClients::XopenHTTPClient()
{
    return xLuaWebOpenClient (httpClients, driver, limits, [this] (XURLCurlClientConnection& client)
    {
        client.transferTimeoutMs = limits.httpTransferMs;
    });
}

bool XLuaDriverWebClients::XcloseHTTPClient (int clientId)
{
    // The client's thread only queues what it receives, so its transfer ends,
    // and the thread with it, while the close waits.
    return httpClients.XfindAndClose (clientId, "XHTTLClientClose: Error cannot find client ID : ",
                                      "XHTTLClientClose: Error detected null URL client object for client ID : ");
}

bool XLuaDriverWebClients::XsetHTTPCredentials (int clientId, const juce::String& userAndPassword)
{
    const char* missing = "XLuaDeviceDriverProcessor::XHTTPClientSetPassword: Error detected null URL client object for client ID : ";
    auto* client = httpClients.Xfind (clientId, missing, missing);

    if (client == nullptr)
        return false;

    // The user name, a colon and the password, as libcurl's USERPWD takes it.
    client->XsetCredentials (userAndPassword.upToFirstOccurrenceOf (":", false, false),
                             userAndPassword.fromFirstOccurrenceOf (":", false, false));
    return true;
}

juce::String XLuaDriverWebClients::XHTTPSendRequest (int clientId, const juce::String& url, const juce::String& method,
                                                     const juce::String& header, const juce::String& body, int& status)
{
    status = 400;

    auto* client = httpClients.Xfind (clientId, "XLuaDeviceDriverProcessor::XHTTPSendRequest: Error cannot find client ID : ",
                                      "XLuaDeviceDriverProcessor::XHTTPSendRequest: Error detected null URL client object for client ID : ");

    if (client == nullptr)
        return {};

    const auto hold = resources.Xtake (XLuaDriverResources::XrequestCost (url, header, body),
                                       "XLuaDeviceDriverProcessor::XHTTPSendRequest", log);

    if (! hold.XisHeld() || ! queue.XbeginBlocking ([client] { client->XbeginCancellingAllRequests(); }))
        return {};

    // The status is the host's verdict: a body that arrived whole is 200,
    // whatever the server's status line said.
    int httpStatus = 0;
    bool completed = false;
    const auto reply = client->XsendRequest (url, method, header, body, httpStatus, &completed);
    queue.XendBlocking();

    if (! completed || reply.isEmpty())
        return {};

    status = 200;
    return reply;
}

bool XLuaDriverWebClients::XHTTPSendAsyncRequest (int clientId, const juce::String& url, const juce::String& method,
                                                  const juce::String& header, const juce::String& body)
{
    const char* missing = "XLuaDeviceDriverProcessor::XHTTPSendAsyncRequest: Error detected null URL client object for client ID : ";
    auto* client = httpClients.Xfind (clientId, missing, missing);

    if (client == nullptr)
        return false;

    auto hold = resources.Xtake (XLuaDriverResources::XrequestCost (url, header, body),
                                 "XLuaDeviceDriverProcessor::XHTTPSendAsyncRequest", log);

    // A transfer still running on the client refuses the new one.
    return hold.XisHeld() && client->XstartAsyncRequest (url, method, header, body, std::move (hold));
}

//==============================================================================
void XLuaDriverWebClients::XbeginReplyCallback (bool urlReply, int clientId, const juce::var& replyValue)
{
    inReplyCallback = true;

    if (urlReply)
        deliveredReplies[clientId] = replyValue;
}

void XLuaDriverWebClients::XforgetReplies()
{
    inReplyCallback = false;
    deliveredReplies.clear();
}

void XLuaDriverWebClients::XbeginCloseAll()
{
    urlClients.XbeginCloseAll();
    httpClients.XbeginCloseAll();
}

void XLuaDriverWebClients::XcloseAll()
{
    urlClients.XcloseAll();
    httpClients.XcloseAll();
}
