#pragma once

#include "XURLConnectionListener.h"

#include <base/core/XListenerList.h>

#include <network/core/XResourceBudget.h>

#include <juce_core/juce_core.h>

#include <atomic>
#include <deque>

class XCancellableWebStream;

//==============================================================================
/**
    HTTP requests through the framework's web input stream: a blocking request
    on the caller's thread, and a queue of background requests that a worker
    thread ("URL Connection Thread") works off, telling the listeners of each
    result. Every response body is also parsed as JSON, into a value the owner
    reads afterwards.

    HTTPS servers are always checked (certificate and host name): the web
    stream has no way to waive the check, so hosts that need the settings'
    exception go through XURLCurlClientConnection.

    Bodies are read to their end, whether or not their length is announced, up
    to maximumBodySize. Each request has a time limit for its connect and a
    stall (connectTimeoutMs) and one for the whole request (totalTimeoutMs).
    A request that gets no complete body (a body too large, cut short by the
    server or by a time limit) fails, with a log line: status 0 and no body,
    as without a connection.

    Threads: XsendURLRequest on one caller thread at a time; queueing from any
    thread; listeners are called on the worker thread. The owner stops the
    worker (XstopBackgroundRequests, or the destructor) before it goes.
*/
class XURLClientConnection : private juce::Thread
{
public:
    explicit XURLClientConnection (int connectionID = 0);

    /** Stops the worker first (see XstopBackgroundRequests). */
    ~XURLClientConnection() override;

    void XsetConnectionID (int id) noexcept        { connectionID = id; }
    int XgetConnectionID() const noexcept          { return connectionID; }

    /** Adds a listener (not owned) for the results of background requests. */
    void XaddListener (XURLConnectionListener* listener)      { listeners.XaddListener (listener); }
    void XremoveListener (XURLConnectionListener* listener)   { listeners.XremoveListener (listener); }

    //==============================================================================
    /** Sends one request and waits for the whole response: always through a
        POST-capable stream carrying postData (empty or not), with method as
        the request command when it is not empty and headers added. statusCode
        is the HTTP status (0 without a connection); jsonParsed tells whether
        the body parsed as JSON into XgetJsonResult. Returns the body text,
        empty when none was read. */
    juce::String XsendURLRequest (const juce::String& url, const juce::String& method, const juce::String& headers,
                                  const juce::String& postData, int& statusCode, bool& jsonParsed);

    /** Sends one plain GET (no body, no extra headers) and waits for the
        whole response, as XsendURLRequest does. */
    juce::String XsendURLGetRequest (const juce::String& url, int& statusCode, bool& jsonParsed);

    /** The JSON of the last blocking request's body. */
    const juce::var& XgetJsonResult() const noexcept   { return jsonResult; }

    //==============================================================================
    /** Queues a request for the worker and starts it when idle. A GET request
        is sent as a plain GET; any other as a POST with body, using method as
        the request command when it is not empty. False, with nothing queued,
        when the same URL is already waiting. The request keeps hold (what
        its owner counts it as) until it has been worked off or dropped. */
    bool XqueueBackgroundRequest (const juce::String& url, bool getRequest, const juce::String& method,
                                  const juce::String& headers, const juce::String& body,
                                  XResourceBudget::XHold hold = {});

    /** Queues a plain GET. */
    bool XqueueBackgroundGetRequest (const juce::String& url, XResourceBudget::XHold hold = {})
    {
        return XqueueBackgroundRequest (url, true, {}, {}, {}, std::move (hold));
    }

    /** The JSON of the last background request's body. */
    juce::var XgetBackgroundJsonResult() const;

    /** The background requests waiting, not counting the one in progress. */
    int XgetWaitingRequests() const;

    /** True while requests are waiting or being worked off. */
    bool XisBackgroundBusy() const;

    /** Drops the waiting requests, cancels the one in progress (its listeners
        hear of it as failed) and waits for the worker to end; from a listener
        call it does not wait, and the worker ends when the call returns. */
    void XstopBackgroundRequests();

    /** Cancels the blocking request in progress on another thread, if any, and
        every later one (they answer as without a connection), then stops the
        background requests as XstopBackgroundRequests does. For an owner that
        is about to go. */
    void XcancelAllRequests();

    /** Cancels as XcancelAllRequests does but does not wait for the worker:
        an owner that ends many connections calls it on each first, so that
        their workers end at once, then XcancelAllRequests on each. */
    void XbeginCancellingAllRequests();

    /** The largest body read by default; a larger one reads as none. */
    static constexpr juce::int64 C_maximumBodySize = 64 * 1024 * 1024;

    /** The largest body this connection reads; set before the first request. */
    std::atomic<juce::int64> maximumBodySize { C_maximumBodySize };

    /** The time limits by default, in milliseconds. */
    static constexpr int C_connectTimeoutMs = 10000;
    static constexpr int C_totalTimeoutMs = 60000;

    /** This connection's time limits in milliseconds: for the connect, and
        for a stall of the transfer (the framework's stream gives up when the
        server sends less than 100 bytes a second for that long), and for the
        whole request. Set before a request; they apply from the next one. */
    std::atomic<int> connectTimeoutMs { C_connectTimeoutMs };
    std::atomic<int> totalTimeoutMs { C_totalTimeoutMs };

private:
    struct XPendingRequest
    {
        juce::int64 key = 0;
        juce::String url, method, headers, body;
        bool getRequest = true;
        XResourceBudget::XHold hold;
    };

    struct XResponse
    {
        int statusCode = 0;
        juce::String body;
        bool jsonParsed = false;
    };

    void run() override;

    /** Drops the waiting requests and cancels the one in progress, without
        waiting for the worker. */
    void xbeginStoppingBackgroundRequests();

    XResponse xperform (const juce::String& url, bool post, const juce::String& method, const juce::String& headers,
                        const juce::String& body, juce::var& json);

    juce::CriticalSection lock;                      // the queue, running, backgroundJsonResult
    std::deque<XPendingRequest> pending;             // in arrival order, one per request key
    XListenerList<XURLConnectionListener> listeners;
    juce::var jsonResult;
    juce::var backgroundJsonResult;
    int connectionID = 0;
    bool running = false;

    juce::CriticalSection streamLock;                     // guards both streams for cancelling
    XCancellableWebStream* currentStream = nullptr;       // the worker's stream while it is open
    XCancellableWebStream* foregroundStream = nullptr;    // the blocking request's stream while it is open
    std::atomic<bool> cancelled { false };

    JUCE_DECLARE_NON_COPYABLE (XURLClientConnection)
};
