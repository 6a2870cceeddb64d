/*
 * Gives the HTTP tests a listener that stores each callback, plus helpers that prepare a loopback
 * server's answer or find a port without a listener. Callbacks from the worker thread go into two
 * lists behind one lock, while the test thread polls or copies those lists. A test therefore waits
 * with waitForCompleted before it reads the outcome of a request.
 */
#pragma once

#include "XNetworkTestSupport.h"

#include <XLoopbackHTTPServer.h>
#include <network/http/XURLConnectionListener.h>

#include <vector>

//==============================================================================
/** Everything an HTTP connection told its listener, guarded for the worker thread. */
class XRecordingURLListener : public XURLConnectionListener
{
public:
    struct XCompleted
    {
        int connectionID = 0;
        juce::String url;
        bool getRequest = false;
        int statusCode = 0;
        bool jsonParsed = false;
        juce::String response;
    };

    struct XPiece
    {
        int connectionID = 0;
        int value = 0;
        juce::String text;
    };

    // jsonParsed arrives by reference, but only its value at the time of the call is stored; the
    // caller's variable stays unchanged.
    void XURLCompleted (int connectionID, juce::String url, bool getRequest, int statusCode, bool& jsonParsed,
                        juce::String response) override
    {
        const juce::ScopedLock sl (lock);
        completedCalls.push_back ({ connectionID, url, getRequest, statusCode, jsonParsed, response });
    }

    void XHTTPAsyncMessageHandler (int connectionID, int value, juce::String text) override
    {
        const juce::ScopedLock sl (lock);
        pieceCalls.push_back ({ connectionID, value, text });
    }

    // Both getters return copies made under the lock, so a test can walk the result while the
    // worker thread adds more.
    std::vector<XCompleted> completed() const   { const juce::ScopedLock sl (lock); return completedCalls; }
    std::vector<XPiece> pieces() const          { const juce::ScopedLock sl (lock); return pieceCalls; }

    bool waitForCompleted (size_t n, int timeoutMs = 10000) const
    {
        return XwaitUntil ([this, n] { return completed().size() >= n; }, timeoutMs);
    }

    /** The text of every piece so far, joined. */
    juce::String allText() const
    {
        juce::String text;

        // Pieces of different connections are joined too, in order of arrival and without a
        // separator.
        for (auto& p : pieces())
            text << p.text;

        return text;
    }

private:
    mutable juce::CriticalSection lock;
    std::vector<XCompleted> completedCalls;
    std::vector<XPiece> pieceCalls;
};

/** An answer of the loopback server with a text body. */
inline XLoopbackHTTPServer::XAnswer XtextAnswer (const juce::String& body, const juce::String& contentType = "text/plain",
                                                 XLoopbackHTTPServer::XMode mode = XLoopbackHTTPServer::XMode::complete,
                                                 int pieces = 1, int pauseMs = 0)
{
    XLoopbackHTTPServer::XAnswer a;
    // The length counts UTF-8 bytes without the terminating zero, so "é" adds 2.
    a.body.append (body.toRawUTF8(), body.getNumBytesAsUTF8());
    a.contentType = contentType;
    a.mode = mode;
    a.pieces = pieces;
    a.pauseMs = pauseMs;
    return a;
}

/** A loopback port nobody listens on. */
inline int XclosedLoopbackPort()
{
    juce::StreamingSocket probe;
    // Port 0 lets the system choose a free port; its number must be read before close, which
    // forgets it.
    probe.createListener (0, "127.0.0.1");
    const int port = probe.getBoundPort();
    probe.close();
    return port;
}
