#pragma once

#include <base/utilities/XUtility.h>

#include <juce_core/juce_core.h>

//==============================================================================
/** How long one download may take and how much it may bring. A connection
    that stays silent longer than connectTimeoutMs, a download that has not
    completed after totalTimeMs (both in milliseconds), or an answer larger
    than maxBytes fails; an archive that would unpack to more than
    maxUnpackedBytes is refused before anything is written. */
struct XDownloadLimits
{
    int connectTimeoutMs = 15000;
    int totalTimeMs = 120000;
    juce::int64 maxBytes = C_fileBytes;
    /** What an archive fetched to be unpacked may write in all. */
    juce::int64 maxUnpackedBytes = XUtility::C_mostUnpackedBytes;

    /** @name What each kind of download may bring, in bytes */
    /** @{ */
    /** The version, firmware, template and driver lists: a few KiB of XML. */
    static constexpr juce::int64 C_listBytes = 4 * 1024 * 1024;
    /** A Lua driver archive, which the driver screens take up to 8 MiB. */
    static constexpr juce::int64 C_driverBytes = 8 * 1024 * 1024;
    /** A firmware file, a design template or the help: the largest firmware
        file read (a Pelmor package) may take 64 MiB, and the other families'
        files are kept well below twice that. */
    static constexpr juce::int64 C_fileBytes = 128 * 1024 * 1024;
    /** The software package with the application for every platform. */
    static constexpr juce::int64 C_softwareBytes = 512 * 1024 * 1024;
    /** @} */

    /** @name What each kind of package may unpack to, in bytes */
    /** @{ */
    /** The help of a language: its guides, PDFs that a zip hardly shrinks,
        no larger together than twice what the help download may bring. */
    static constexpr juce::int64 C_helpUnpackedBytes = 2 * C_fileBytes;
    /** The software package: the installers for every platform, compressed
        already, no larger together than twice what the package may bring. */
    static constexpr juce::int64 C_softwareUnpackedBytes = 2 * C_softwareBytes;
    /** @} */
};

/** True when url may be fetched: HTTPS to any host, plain HTTP only to the
    loopback address (127.0.0.1, ::1 or "localhost"). Any thread. */
bool XisPermittedDownloadURL (const juce::URL& url);

/**
    Fetches url whole into body on the calling thread, which must be thread.

    True only when the answer had a 2xx status and a non-empty body that
    arrived completely (as long as a Content-Length said, or up to the end of
    the connection) within the limits. An answer that announces more than
    limits.maxBytes is refused before its body is read, and one that sends
    more is cut off once that is passed. On false body is empty and reason
    says why. Redirects are not followed, so a download never leaves the permitted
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
