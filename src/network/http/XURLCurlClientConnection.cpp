#include "XURLCurlClientConnection.h"

#include "XHTTPBody.h"

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>
#include <base/settings/XSystemSetting.h>

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

juce::CriticalSection XURLCurlClientConnection::C_backgroundListLock;

namespace
{
    constexpr int UrlCurlClientConnectionC_waitSliceMs = 20;

    void initialiseCurlOnce()
    {
        static std::once_flag done;
        std::call_once (done, [] { curl_global_init (CURL_GLOBAL_DEFAULT); });
    }

    /** The parts of a URL the request rules look at. */
    struct XURLParts
    {
        bool valid = false;
        juce::String scheme, host;
        bool carriesCredentials = false;
    };

    juce::String takePart (CURLU* handle, CURLUPart part)
    {
        char* text = nullptr;

        if (curl_url_get (handle, part, &text, 0) != CURLUE_OK || text == nullptr)
            return {};

        const auto result = juce::String::fromUTF8 (text);
        curl_free (text);
        return result;
    }

    XURLParts splitURL (const juce::String& url)
    {
        XURLParts parts;
        auto* handle = curl_url();

        if (handle == nullptr)
            return parts;

        if (curl_url_set (handle, CURLUPART_URL, url.toRawUTF8(), 0) == CURLUE_OK)
        {
            parts.valid = true;
            parts.scheme = takePart (handle, CURLUPART_SCHEME).toLowerCase();
            parts.host = takePart (handle, CURLUPART_HOST).removeCharacters ("[]");
            parts.carriesCredentials = takePart (handle, CURLUPART_USER).isNotEmpty()
                                    || takePart (handle, CURLUPART_PASSWORD).isNotEmpty();
        }

        curl_url_cleanup (handle);
        return parts;
    }

    /** libcurl's progress callback: a non-zero answer ends the transfer with
        CURLE_ABORTED_BY_CALLBACK. */
    int xURLCurlClientConnectionProgress (void* connection, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<XURLCurlClientConnection*> (connection)->XisCancelled() ? 1 : 0;
    }

    /** Where a request goes, for the log: never the path or credentials. */
    juce::String describe (const XURLParts& parts)
    {
        return parts.valid ? parts.scheme + "://" + parts.host : juce::String ("an unreadable URL");
    }
}

//==============================================================================
XURLCurlClientConnection::XURLCurlClientConnection (int id)
    : juce::Thread ("URL Curl Connection Thread"), connectionID (id)
{
    initialiseCurlOnce();
    easy = curl_easy_init();
    multi = curl_multi_init();

    if (easy != nullptr)
    {
        curl_easy_setopt (easy, CURLOPT_WRITEFUNCTION, &XURLCurlClientConnection::XcurlWriteFunction);
        curl_easy_setopt (easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt (easy, CURLOPT_XFERINFOFUNCTION, &xURLCurlClientConnectionProgress);
        curl_easy_setopt (easy, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt (easy, CURLOPT_NOPROGRESS, 0L);
        // Worker threads must not be interrupted by signals from name resolution.
        curl_easy_setopt (easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt (easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt (easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt (easy, CURLOPT_SSL_VERIFYHOST, 2L);
    }

    if (easy == nullptr || multi == nullptr)
        XLogger::Xlog (XLOG_ERROR, "XURLCurlClientConnection::XURLCurlClientConnection: libcurl could not be initialised");
}

XURLCurlClientConnection::~XURLCurlClientConnection()
{
    XstopAsyncRequest();

    if (easy != nullptr)
        curl_easy_cleanup (easy);

    if (multi != nullptr)
        curl_multi_cleanup (multi);

    if (headerList != nullptr)
        curl_slist_free_all (headerList);

    xwipeCredentials();
}

//==============================================================================
void XURLCurlClientConnection::XsetCredentials (const juce::String& userName, const juce::String& password)
{
    const juce::ScopedLock sl (C_backgroundListLock);
    xwipeCredentials();
    credentials = (userName + ":" + password).toStdString();
}

void XURLCurlClientConnection::XclearCredentials()
{
    const juce::ScopedLock sl (C_backgroundListLock);
    xwipeCredentials();
}

void XURLCurlClientConnection::xwipeCredentials()
{
    std::fill (credentials.begin(), credentials.end(), '\0');
    credentials.clear();
}

bool XURLCurlClientConnection::XisTLSExceptionHost (const juce::String& url)
{
    const auto parts = splitURL (url);

    if (! parts.valid || parts.host.isEmpty())
        return false;

    for (auto& host : XSystemSetting::XgetSettings().tlsExceptionHosts)
        if (host.removeCharacters ("[]").equalsIgnoreCase (parts.host))
            return true;

    return false;
}

bool XURLCurlClientConnection::xconfigure (const juce::String& url, const juce::String& method,
                                           const juce::String& header, const juce::String& body,
                                           const char* operation)
{
    const juce::String caller = juce::String ("XURLCurlClientConnection::") + operation + ": ";

    if (easy == nullptr || multi == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, caller + "libcurl is not available");
        return false;
    }

    const auto parts = splitURL (url);

    if (! parts.valid || (parts.scheme != "http" && parts.scheme != "https"))
    {
        XLogger::Xlog (XLOG_ERROR, caller + "not an HTTP URL: " + describe (parts));
        return false;
    }

    const bool excepted = XisTLSExceptionHost (url);
    const bool verifiedTLS = parts.scheme == "https" && ! excepted;

    // A password must only travel where the other end has proven who it is.
    if ((! credentials.empty() || parts.carriesCredentials) && ! verifiedTLS)
    {
        XLogger::Xlog (XLOG_ERROR, caller + "credentials are sent only over verified HTTPS, request to "
                                     + describe (parts) + " refused");
        return false;
    }

    // The handle keeps every option between requests, so each one is set anew.
    curl_easy_setopt (easy, CURLOPT_URL, url.toRawUTF8());
    curl_easy_setopt (easy, CURLOPT_CONNECTTIMEOUT_MS, (long) juce::jmax (0, connectTimeoutMs.load()));
    curl_easy_setopt (easy, CURLOPT_TIMEOUT_MS, (long) juce::jmax (0, transferTimeoutMs.load()));
    curl_easy_setopt (easy, CURLOPT_SSL_VERIFYPEER, excepted ? 0L : 1L);
    curl_easy_setopt (easy, CURLOPT_SSL_VERIFYHOST, excepted ? 0L : 2L);

    if (credentials.empty())
    {
        curl_easy_setopt (easy, CURLOPT_HTTPAUTH, CURLAUTH_NONE);
        curl_easy_setopt (easy, CURLOPT_USERPWD, static_cast<const char*> (nullptr));
    }
    else
    {
        curl_easy_setopt (easy, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt (easy, CURLOPT_USERPWD, credentials.c_str());
    }

    if (headerList != nullptr)
    {
        curl_easy_setopt (easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*> (nullptr));
        curl_slist_free_all (headerList);
        headerList = nullptr;
    }

    if (header.isNotEmpty())
    {
        headerList = curl_slist_append (nullptr, header.toRawUTF8());
        curl_easy_setopt (easy, CURLOPT_HTTPHEADER, headerList);
    }

    curl_easy_setopt (easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt (easy, CURLOPT_NOBODY, 0L);
    curl_easy_setopt (easy, CURLOPT_CUSTOMREQUEST, static_cast<const char*> (nullptr));

    const auto upperMethod = method.toUpperCase();

    if (body.isNotEmpty() || upperMethod == "POST")
    {
        curl_easy_setopt (easy, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t) body.getNumBytesAsUTF8());
        curl_easy_setopt (easy, CURLOPT_COPYPOSTFIELDS, body.toRawUTF8());
    }

    // curl waits for a body after a HEAD sent as a custom command.
    if (upperMethod == "HEAD")
        curl_easy_setopt (easy, CURLOPT_NOBODY, 1L);
    else if (method.isNotEmpty() && upperMethod != (body.isNotEmpty() ? "POST" : "GET"))
        curl_easy_setopt (easy, CURLOPT_CUSTOMREQUEST, method.toRawUTF8());

    return true;
}

//==============================================================================
bool XURLCurlClientConnection::XstartAsyncRequest (const juce::String& url, const juce::String& method,
                                                   const juce::String& header, const juce::String& body,
                                                   XResourceBudget::XHold hold)
{
    if (getCurrentThreadId() == getThreadId())
    {
        XLogger::Xlog (XLOG_ERROR, "XURLCurlClientConnection::XstartAsyncRequest: a request cannot start from its own worker");
        return false;
    }

    {
        const juce::ScopedLock sl (C_backgroundListLock);

        if (stillRunning != 0 || blockingRunning)
        {
            XLogger::Xlog (XLOG_ERROR, "XURLCurlClientConnection::XstartAsyncRequest: a request is running already");
            return false;
        }
    }

    // A worker whose transfer has ended may still be leaving run(), and it
    // needs the lock to do so.
    waitForThreadToExit (-1);

    {
        const juce::ScopedLock sl (C_backgroundListLock);

        if (stillRunning != 0 || blockingRunning)
        {
            XLogger::Xlog (XLOG_ERROR, "XURLCurlClientConnection::XstartAsyncRequest: a request is running already");
            return false;
        }

        if (cancelled)
            return false;

        if (! xconfigure (url, method, header, body, "XstartAsyncRequest"))
            return false;

        const auto added = curl_multi_add_handle (multi, easy);

        if (added != CURLM_OK)
        {
            XLogger::Xlog (XLOG_ERROR, juce::String ("XURLCurlClientConnection::XstartAsyncRequest: ")
                                         + curl_multi_strerror (added));
            return false;
        }

        response.clear();
        stillRunning = 1;
        active = true;
        asyncHold = std::move (hold);
    }

    startThread();
    return true;
}

bool XURLCurlClientConnection::XisAsyncRequestRunning() const
{
    const juce::ScopedLock sl (C_backgroundListLock);
    return stillRunning != 0;
}

void XURLCurlClientConnection::XstopAsyncRequest()
{
    xsignalStop();

    if (getCurrentThreadId() != getThreadId())
        waitForThreadToExit (-1);
}

juce::String XURLCurlClientConnection::XsendRequest (const juce::String& url, const juce::String& method,
                                                     const juce::String& header, const juce::String& body,
                                                     int& statusCode, bool* completed)
{
    statusCode = 0;

    if (completed != nullptr)
        *completed = false;

    {
        const juce::ScopedLock sl (C_backgroundListLock);

        if (stillRunning != 0 || blockingRunning)
        {
            statusCode = 400;
            return {};
        }

        if (cancelled || ! xconfigure (url, method, header, body, "XsendRequest"))
            return {};

        response.clear();
        blockingRunning = true;
    }

    // The transfer runs without the shared lock, so the connections of other
    // owners go on meanwhile; the write callback takes it for each piece.
    const auto result = curl_easy_perform (easy);

    long code = 0;
    curl_easy_getinfo (easy, CURLINFO_RESPONSE_CODE, &code);
    statusCode = (int) code;

    if (result != CURLE_OK)
        XLogger::Xlog (XLOG_ERROR, "XURLCurlClientConnection::XsendRequest: " + describe (splitURL (url)) + ": "
                                     + curl_easy_strerror (result));

    if (completed != nullptr)
        *completed = result == CURLE_OK;

    const juce::ScopedLock sl (C_backgroundListLock);
    xforgetBody();
    blockingRunning = false;
    const auto text = XHTTPBody::XtextUpToZero (response.data(), response.size());
    response.clear();
    return text;
}

void XURLCurlClientConnection::XcancelAllRequests()
{
    cancelled = true;
    XstopAsyncRequest();
}

void XURLCurlClientConnection::XbeginCancellingAllRequests()
{
    cancelled = true;
    xsignalStop();
}

void XURLCurlClientConnection::xsignalStop()
{
    {
        const juce::ScopedLock sl (C_backgroundListLock);
        active = false;
    }

    signalThreadShouldExit();

    if (multi != nullptr)
        curl_multi_wakeup (multi);
}

void XURLCurlClientConnection::xforgetBody()
{
    // The handle keeps its copy of the body until told otherwise; it is
    // counted as the request's only while the request lasts.
    if (easy != nullptr)
        curl_easy_setopt (easy, CURLOPT_POSTFIELDS, static_cast<const char*> (nullptr));
}

//==============================================================================
size_t XURLCurlClientConnection::XcurlWriteFunction (char* data, size_t size, size_t count, void* target)
{
    const auto bytes = size * count;

    if (data == nullptr || target == nullptr || bytes == 0)
        return bytes;

    auto& connection = *static_cast<XURLCurlClientConnection*> (target);
    const juce::ScopedLock sl (C_backgroundListLock);
    auto& received = connection.response;

    if ((juce::int64) (received.size() + bytes) > connection.maximumBodySize.load())
        return 0;

    received.append (data, bytes);
    return bytes;
}

void XURLCurlClientConnection::xdeliver (std::string& received, bool final)
{
    const auto complete = final ? received.size() : XHTTPBody::XcompleteUTF8Prefix (received.data(), received.size());

    if (complete == 0)
        return;

    const auto text = XHTTPBody::XtextUpToZero (received.data(), complete);
    received.erase (0, complete);

    if (text.isEmpty())
        return;

    XcallListenersLastFirst (listeners.XgetListeners(), [&] (XURLConnectionListener& l)
    {
        l.XHTTPAsyncMessageHandler (connectionID, 0, text);
    });
}

void XURLCurlClientConnection::run()
{
    XThreadName::XnameCurrentThread();
    std::string received;

    for (;;)
    {
        {
            const juce::ScopedLock sl (C_backgroundListLock);

            if (! active || stillRunning == 0 || threadShouldExit())
                break;
        }

        int running = 0;
        curl_multi_perform (multi, &running);

        {
            // The request counts as running until its last piece is delivered below, so a caller
            // that waits for the end never misses the tail of the body.
            const juce::ScopedLock sl (C_backgroundListLock);
            received += response;
            response.clear();
        }

        if (running == 0)
            break;

        xdeliver (received, false);
        curl_multi_poll (multi, nullptr, 0, UrlCurlClientConnectionC_waitSliceMs, nullptr);
    }

    int queued = 0;

    while (auto* message = curl_multi_info_read (multi, &queued))
        if (message->msg == CURLMSG_DONE && message->data.result != CURLE_OK)
            XLogger::Xlog (XLOG_ERROR, juce::String ("XURLCurlClientConnection::run: transfer ended: ")
                                         + curl_easy_strerror (message->data.result));

    curl_multi_remove_handle (multi, easy);

    {
        const juce::ScopedLock sl (C_backgroundListLock);
        received += response;
        response.clear();
    }

    xdeliver (received, true);

    const juce::ScopedLock sl (C_backgroundListLock);
    xforgetBody();
    stillRunning = 0;
    active = false;
    asyncHold.Xrelease();
}
