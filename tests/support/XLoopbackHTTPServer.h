#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

//==============================================================================
/**
    A small HTTP server on 127.0.0.1 for tests that download: it listens on an
    ephemeral port inside the test process and answers each GET from a table of
    paths. Unknown paths get a 404 with a short page as body.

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
        drop           ///< reads the request and closes the connection without answering
    };

    struct XAnswer
    {
        int status = 200;
        juce::MemoryBlock body;
        XMode mode = XMode::complete;
    };

    XLoopbackHTTPServer();
    ~XLoopbackHTTPServer();

    /** True when the listener is bound. */
    bool isRunning() const noexcept { return port > 0; }

    /** "http://127.0.0.1:" + port + path. */
    juce::String url (const juce::String& path) const;

    /** "http://127.0.0.1:" + port, no trailing slash. */
    juce::String base() const;

    /** Sets the answer for path (the request target, e.g. "/lists/a.xml"). */
    void answer (const juce::String& path, XAnswer response);
    void answer (const juce::String& path, int status, const juce::String& body, XMode mode = XMode::complete);

    /** How many requests reached path so far. */
    int requestCount (const juce::String& path) const;

    /** Lets every stalled answer end (by closing its connection). */
    void releaseStalls();

private:
    void acceptLoop();
    void serve (std::unique_ptr<juce::StreamingSocket> socket);

    mutable juce::CriticalSection lock;
    std::map<juce::String, XAnswer> answers;
    std::map<juce::String, int> counts;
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
