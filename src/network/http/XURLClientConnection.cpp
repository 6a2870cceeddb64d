#include "XURLClientConnection.h"

#include "XCancellableWebStream.h"
#include "XHTTPBody.h"
#include "XRequestDeadline.h"
#include <network/core/XNetworkTextHash.h>

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>

namespace
{
    constexpr int C_pauseBetweenRequestsMs = 50;
}

//==============================================================================
XURLClientConnection::XURLClientConnection (int id)
    : juce::Thread ("URL Connection Thread"), connectionID (id)
{
}

XURLClientConnection::~XURLClientConnection()
{
    XstopBackgroundRequests();
}

//==============================================================================
juce::String XURLClientConnection::XsendURLRequest (const juce::String& url, const juce::String& method,
                                                    const juce::String& headers, const juce::String& postData,
                                                    int& statusCode, bool& jsonParsed)
{
    const auto response = xperform (url, true, method, headers, postData, jsonResult);
    statusCode = response.statusCode;
    jsonParsed = response.jsonParsed;
    return response.body;
}

juce::String XURLClientConnection::XsendURLGetRequest (const juce::String& url, int& statusCode, bool& jsonParsed)
{
    const auto response = xperform (url, false, {}, {}, {}, jsonResult);
    statusCode = response.statusCode;
    jsonParsed = response.jsonParsed;
    return response.body;
}

XURLClientConnection::XResponse XURLClientConnection::xperform (const juce::String& url, bool post,
                                                                const juce::String& method,
                                                                const juce::String& headers,
                                                                const juce::String& body, juce::var& json)
{
    XResponse response;
    auto target = juce::URL (url);

    // Attaching empty data copies from a null block inside the framework; an
    // empty body is no data anyway.
    if (post && body.isNotEmpty())
        target = target.withPOSTData (body);

    juce::WebInputStream web (target, post);
    web.withConnectionTimeout (juce::jmax (1, connectTimeoutMs.load()));

    // An empty command would reach the wire as an empty request line.
    if (method.isNotEmpty())
        web.withCustomRequestCommand (method);

    if (headers.isNotEmpty())
        web.withExtraHeaders (headers);

    XCancellableWebStream stream (web);
    const bool onWorker = getCurrentThreadId() == getThreadId();
    auto& slot = onWorker ? currentStream : foregroundStream;

    {
        const juce::ScopedLock sl (streamLock);
        slot = &stream;
    }

    const int totalMs = totalTimeoutMs.load();
    XRequestDeadline deadline (totalMs, [this, &slot, &stream]
    {
        const juce::ScopedLock sl (streamLock);

        if (slot == &stream)
            stream.Xcancel();
    });

    // A cancel that came before the stream was known is seen here.
    const bool connected = ! ((onWorker && threadShouldExit()) || cancelled) && stream.Xconnect();
    response.statusCode = stream.XgetStatusCode();

    juce::MemoryBlock bytes;
    const auto limit = maximumBodySize.load();
    juce::String failure;

    // The stream's error after a status line is a transfer that ended early:
    // the server closed it, stalled, or was cancelled.
    if (connected && ! stream.XisError() && ! XHTTPBody::XreadAll (stream, bytes, limit))
        failure = "is larger than " + juce::String (limit) + " bytes, refused";
    else if (connected && response.statusCode != 0 && stream.XisError())
        failure = "was cut short";

    const bool late = deadline.Xend();

    {
        const juce::ScopedLock sl (streamLock);
        slot = nullptr;
    }

    if (late)
        failure = "did not come within " + juce::String (totalMs) + " ms, given up";

    if (failure.isNotEmpty())
    {
        // A stop of the owner is no fault of the server.
        if (! cancelled && ! (onWorker && threadShouldExit()))
            XLogger::Xlog (XLOG_ERROR, "XURLClientConnection::XsendURLRequest: the answer from " + target.getDomain() + " " + failure);

        response.statusCode = 0;
        return response;
    }

    if (bytes.getSize() > 0)
    {
        response.body = XHTTPBody::XtextUpToZero (bytes.getData(), bytes.getSize());
        response.jsonParsed = XHTTPBody::XparseJSONReply (response.body, json);
    }

    return response;
}

//==============================================================================
bool XURLClientConnection::XqueueBackgroundRequest (const juce::String& url, bool getRequest,
                                                    const juce::String& method, const juce::String& headers,
                                                    const juce::String& body, XResourceBudget::XHold hold)
{
    const auto key = (juce::int64) XNetworkTextHash::Xhash64 (url);

    {
        const juce::ScopedLock sl (lock);

        for (auto& request : pending)
            if (request.key == key)
                return false;

        XPendingRequest request;
        request.key = key;
        request.url = url;
        request.getRequest = getRequest;

        if (! getRequest)
        {
            request.method = method;
            request.body = body;
        }

        request.headers = headers;
        request.hold = std::move (hold);
        pending.push_back (std::move (request));

        // The worker decides to end under this lock too, so a request queued
        // while it ends either is taken by it or finds it gone.
        if (running)
            return true;

        running = true;
    }

    // A worker that has just decided to end may not have left run() yet.
    waitForThreadToExit (-1);
    startThread();
    return true;
}

juce::var XURLClientConnection::XgetBackgroundJsonResult() const
{
    const juce::ScopedLock sl (lock);
    return backgroundJsonResult;
}

int XURLClientConnection::XgetWaitingRequests() const
{
    const juce::ScopedLock sl (lock);
    return (int) pending.size();
}

bool XURLClientConnection::XisBackgroundBusy() const
{
    const juce::ScopedLock sl (lock);
    return running;
}

void XURLClientConnection::XcancelAllRequests()
{
    XbeginCancellingAllRequests();
    XstopBackgroundRequests();
}

void XURLClientConnection::XbeginCancellingAllRequests()
{
    cancelled = true;

    {
        const juce::ScopedLock sl (streamLock);

        if (foregroundStream != nullptr)
            foregroundStream->Xcancel();
    }

    xbeginStoppingBackgroundRequests();
}

void XURLClientConnection::xbeginStoppingBackgroundRequests()
{
    {
        const juce::ScopedLock sl (lock);
        pending.clear();
    }

    signalThreadShouldExit();

    // A worker sees its stream cancelled only when the stream's wait ends,
    // up to a second later: an owner with many lets those waits run together.
    const juce::ScopedLock sl (streamLock);

    if (currentStream != nullptr)
        currentStream->Xcancel();
}

void XURLClientConnection::XstopBackgroundRequests()
{
    xbeginStoppingBackgroundRequests();

    // From a listener call the worker ends by itself once the call returns.
    if (getCurrentThreadId() == getThreadId())
        return;

    waitForThreadToExit (-1);

    const juce::ScopedLock sl (lock);
    running = false;
}

void XURLClientConnection::run()
{
    XThreadName::XnameCurrentThread();
    for (;;)
    {
        XPendingRequest request;

        {
            const juce::ScopedLock sl (lock);

            if (pending.empty() || threadShouldExit())
            {
                running = false;
                return;
            }

            request = std::move (pending.front());
            pending.pop_front();
        }

        juce::var json;
        const auto response = xperform (request.url, ! request.getRequest, request.method, request.headers,
                                        request.body, json);

        {
            const juce::ScopedLock sl (lock);
            backgroundJsonResult = json;
        }

        XcallListenersLastFirst (listeners.XgetListeners(), [&] (XURLConnectionListener& l)
        {
            bool parsed = response.jsonParsed;
            l.XURLCompleted (connectionID, request.url, request.getRequest, response.statusCode, parsed, response.body);
        });

        wait (C_pauseBetweenRequestsMs);
    }
}
