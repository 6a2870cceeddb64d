#pragma once

#include "XURLConnectionListener.h"

#include <base/core/XListenerList.h>
#include <network/core/XResourceBudget.h>

#include <juce_core/juce_core.h>

#include <atomic>
#include <string>

typedef void CURL;
typedef void CURLM;
struct curl_slist;

//==============================================================================
/**
    HTTP(S) through one libcurl easy handle: streaming requests driven by a
    worker thread ("URL Curl Connection Thread") that passes the data to the
    listeners as it arrives, and blocking requests on the owner's thread.

    HTTPS servers are checked (certificate and host name) unless their host is
    in the settings' TLS exception list (XSystemSetting::tlsExceptionHosts).
    Basic-authentication credentials, set here or carried in a URL, are sent
    only over checked HTTPS: any other request that would carry them is
    refused and logged, and they never appear in the log.

    Received bytes are collected as they come and decoded as UTF-8 when they
    are passed on, so a character split between two pieces arrives whole.

    All curl connections share C_backgroundListLock: configuring a transfer,
    a whole blocking transfer and the worker's taking of received data hold it.
    The owner stops the worker (XstopAsyncRequest, or the destructor) before
    it goes; listeners are called on the worker thread.
*/
class XURLCurlClientConnection : private juce::Thread
{
public:
    explicit XURLCurlClientConnection (int connectionID = 0);

    /** Stops the worker first. */
    ~XURLCurlClientConnection() override;

    void XsetConnectionID (int id) noexcept        { connectionID = id; }
    int XgetConnectionID() const noexcept          { return connectionID; }

    void XaddListener (XURLConnectionListener* listener)      { listeners.XaddListener (listener); }
    void XremoveListener (XURLConnectionListener* listener)   { listeners.XremoveListener (listener); }

    //==============================================================================
    /** Uses basic authentication with these credentials from the next request on. */
    void XsetCredentials (const juce::String& userName, const juce::String& password);

    /** Sends no credentials from the next request on. */
    void XclearCredentials();

    //==============================================================================
    /** Starts a streaming request: method (GET when empty and there is no body,
        POST when empty with one), one extra header line when not empty, and
        body when not empty. The worker passes the data to the listeners as it
        arrives and ends with the transfer. False, logged, when a request is
        already running, the URL is refused, or curl will not take it. The
        request keeps hold (what its owner counts it as) until its transfer
        has ended. */
    bool XstartAsyncRequest (const juce::String& url, const juce::String& method, const juce::String& header,
                             const juce::String& body, XResourceBudget::XHold hold = {});

    /** True from XstartAsyncRequest until its transfer has ended. */
    bool XisAsyncRequestRunning() const;

    /** Ends the running streaming request, if any, and waits for the worker.
        Not from a listener call. */
    void XstopAsyncRequest();

    /** Sends one request on the owner's thread and returns the whole body.
        statusCode is the HTTP status, 0 when there was no answer, and 400 (with
        an empty body) while a streaming request is running. *completed, when
        given, tells whether the transfer ended without a libcurl error. The
        transfer itself runs without C_backgroundListLock. */
    juce::String XsendRequest (const juce::String& url, const juce::String& method, const juce::String& header,
                               const juce::String& body, int& statusCode, bool* completed = nullptr);

    /** Ends the blocking request in progress on another thread, if any, and
        the streaming one, and refuses every later request. For an owner that
        is about to go. */
    void XcancelAllRequests();

    /** Cancels as XcancelAllRequests does but does not wait for the worker:
        an owner that ends many connections calls it on each first, so that
        their transfers end together, then XcancelAllRequests on each. A
        blocking transfer sees it at curl's next progress call, within a
        second. Any thread. */
    void XbeginCancellingAllRequests();

    /** True once XcancelAllRequests was called. */
    bool XisCancelled() const noexcept   { return cancelled.load(); }

    //==============================================================================
    /** libcurl's write callback: appends the bytes to the received bytes of
        the connection at target under C_backgroundListLock. Refuses (ending
        the transfer) when that would hold more than maximumBodySize bytes. */
    static size_t XcurlWriteFunction (char* data, size_t size, size_t count, void* target);

    /** True when the host of url is in the settings' TLS exception list. */
    static bool XisTLSExceptionHost (const juce::String& url);

    static juce::CriticalSection C_backgroundListLock;

    /** The most received bytes held before they are passed on, by default. */
    static constexpr size_t C_maximumBodySize = 64 * 1024 * 1024;

    /** This connection's limit of held bytes, and its time limits in
        milliseconds for each connect and each whole transfer (0: none). Set
        them before a request; they apply from the next one. */
    std::atomic<juce::int64> maximumBodySize { (juce::int64) C_maximumBodySize };
    std::atomic<int> connectTimeoutMs { 0 };
    std::atomic<int> transferTimeoutMs { 0 };

private:
    void run() override;
    bool xconfigure (const juce::String& url, const juce::String& method, const juce::String& header,
                     const juce::String& body, const char* operation);
    void xdeliver (std::string& received, bool final);
    void xwipeCredentials();

    /** The transfer has ended: the copy of its body goes, under C_backgroundListLock. */
    void xforgetBody();

    /** Marks the connection ended and wakes its thread: what a stop and a
        cancel share, without the wait. */
    void xsignalStop();

    int connectionID = 0;
    bool active = false;          // guarded by C_backgroundListLock
    int stillRunning = 0;         // guarded by C_backgroundListLock
    bool blockingRunning = false; // guarded by C_backgroundListLock
    std::atomic<bool> cancelled { false };
    std::string response;         // received, not yet passed on; guarded by C_backgroundListLock
    XResourceBudget::XHold asyncHold;   // the streaming request's; guarded by C_backgroundListLock
    std::string credentials;      // user name, colon, password
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    curl_slist* headerList = nullptr;
    XListenerList<XURLConnectionListener> listeners;

    JUCE_DECLARE_NON_COPYABLE (XURLCurlClientConnection)
};
