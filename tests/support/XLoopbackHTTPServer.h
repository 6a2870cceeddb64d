#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

class XLoopbackConnection;
class XLoopbackTLSContext;

//==============================================================================
/**
    A small HTTP server on 127.0.0.1 for tests that download or send requests:
    it listens on an ephemeral port inside the test process and answers every
    request, whatever its method, from a table of paths. Unknown paths get a
    404 with a short page as body. It keeps the last request of each path
    (method, head and body) for the test to look at.

    With XTransport::selfSignedTLS it speaks HTTPS with a certificate made for
    the run (see XLoopbackTLSContext), which no client trusts.

    Each connection is served on its own thread; the destructor releases
    stalled answers, closes the listener and joins every thread, so a test ends
    with nothing of the server left running.
*/
class XLoopbackHTTPServer
{
public:
    /** How an answer is sent. */
    enum class XMode
    {
        complete,      ///< status line, Content-Length and the whole body
        noLength,      ///< the body without Content-Length, ended by closing the connection
        stall,         ///< announces 1000 bytes more than the body, sends the body and waits until released
        drop,          ///< reads the request and closes the connection without answering
        chunked,       ///< the body in chunked transfer encoding, one chunk per piece
        endless        ///< the body over and over without Content-Length, until the client goes or the server stops
    };

    struct XAnswer
    {
        int status = 200;
        juce::MemoryBlock body;
        XMode mode = XMode::complete;
        int pieces = 1;                ///< the body is sent in this many parts (chunks when chunked) ...
        int pauseMs = 0;               ///< ... with this pause before each part after the first
        juce::String contentType = "application/octet-stream";
    };

    /** The last request that reached a path. */
    struct XRequest
    {
        juce::String method;
        juce::String head;             ///< request line and header lines
        juce::MemoryBlock body;

        juce::String bodyText() const  { return body.toString(); }
    };

    enum class XTransport
    {
        plain,
        selfSignedTLS
    };

    explicit XLoopbackHTTPServer (XTransport transport = XTransport::plain);
    ~XLoopbackHTTPServer();

    /** True when the listener is bound. */
    bool isRunning() const noexcept { return port > 0; }

    /** "http://127.0.0.1:" (or "https://") + port + path. */
    juce::String url (const juce::String& path) const;

    /** "http://127.0.0.1:" (or "https://") + port, no trailing slash. */
    juce::String base() const;

    /** Sets the answer for path (the request target, e.g. "/lists/a.xml"). */
    void answer (const juce::String& path, XAnswer response);
    void answer (const juce::String& path, int status, const juce::String& body, XMode mode = XMode::complete);

    /** How many requests reached path so far. */
    int requestCount (const juce::String& path) const;

    /** The body bytes the client took from path so far, over all requests. */
    juce::int64 bytesSent (const juce::String& path) const;

    /** The last request that reached path (empty when none did). */
    XRequest lastRequest (const juce::String& path) const;

    /** TLS handshakes that failed, as when a client refuses the certificate. */
    int failedHandshakes() const;

    /** Lets every stalled answer end (by closing its connection). */
    void releaseStalls();

private:
    void acceptLoop();
    void serve (std::unique_ptr<juce::StreamingSocket> socket);
    void answerRequest (XLoopbackConnection& connection);

    mutable juce::CriticalSection lock;
    std::map<juce::String, XAnswer> answers;
    std::map<juce::String, int> counts;
    std::map<juce::String, juce::int64> sent;
    std::map<juce::String, XRequest> requests;
    std::unique_ptr<XLoopbackTLSContext> tls;
    juce::StreamingSocket listener;
    int port = 0;
    std::atomic<bool> stopping { false };
    juce::WaitableEvent stallRelease { true };
    std::thread acceptThread;
    std::vector<std::thread> connectionThreads;   // guarded by lock

    JUCE_DECLARE_NON_COPYABLE (XLoopbackHTTPServer)
};

/** A zip archive in memory holding the given entries (path, text). */
juce::MemoryBlock XmakeZipArchive (const juce::StringPairArray& entries);
