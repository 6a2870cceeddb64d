#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** How long one download may take. A connection that stays silent longer than
    connectTimeoutMs, or a download that has not completed after totalTimeMs,
    fails. Both in milliseconds. */
struct XDownloadLimits
{
    int connectTimeoutMs = 15000;
    int totalTimeMs = 120000;
};

/** True when url may be fetched: HTTPS to any host, plain HTTP only to the
    loopback address (127.0.0.1, ::1 or "localhost"). Any thread. */
bool XisPermittedDownloadURL (const juce::URL& url);

/**
    Fetches url whole into body on the calling thread, which must be thread.

    True only when the answer had a 2xx status and a non-empty body that
    arrived completely (as long as a Content-Length said, or up to the end of
    the connection) within the limits. On false body is empty and reason says
    why. Redirects are not followed, so a download never leaves the permitted
    addresses.

    The download is cut short as soon as thread is asked to exit (its
    signalThreadShouldExit), so a thread that downloads can always be joined.
*/
bool XfetchDownload (const juce::URL& url, juce::Thread& thread, const XDownloadLimits& limits,
                     juce::MemoryBlock& body, juce::String& reason);

/** Asks thread to exit, which cuts a running XfetchDownload short, and waits
    up to timeoutMs for it to end. Unlike juce::Thread::stopThread it never
    kills the thread. True when the thread is not running any more. Never call
    it from thread itself. */
bool XstopDownloadThread (juce::Thread& thread, int timeoutMs);
