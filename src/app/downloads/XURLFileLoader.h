#pragma once

#include "XDownloadFetch.h"

#include <base/core/XListenerList.h>
#include <base/utilities/XDownloadQueue.h>

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The reusable background downloader: serves its pending requests one at a
    time on the "URL Loader Thread" and tells every listener of each outcome.
    Each owner has a loader of its own.

    A request either stores the body as the file target (plain request) or
    unpacks it, as a zip archive, into folder (unzip request; target then only
    names the request). A download counts only when it answered 2xx with a
    complete, non-empty body; a file is replaced only by a complete download
    (through "temp_" + its name), and archives are unpacked with the
    foundation's safe extraction, so a failure never leaves a partial or
    foreign file. Locations must be HTTPS, or HTTP to the loopback address.

    Owners queue and add listeners on the message thread, then call
    startThread(); the thread ends by itself when nothing is pending.
*/
class XURLFileLoader : public juce::Thread,
                       public XDownloadQueue
{
public:
    /** A loader whose downloads may each bring up to maxBytes (see
        XDownloadLimits for what each kind takes). */
    explicit XURLFileLoader (juce::int64 maxBytes = XDownloadLimits::C_fileBytes);

    /** Drops pending requests and listeners, cuts a running download short and
        waits for the thread to end; nobody is told. */
    ~XURLFileLoader() override;

    /** Appends listener unless null or already listed; not owned. */
    void XaddDownloadListener (XURLFileLoaderListener* listener) override;

    /** Removes listener when listed. A listener being freed must be removed
        after the thread has been stopped (XstopAndJoin), since a call already
        under way is not waited for here. */
    void XremoveDownloadListener (XURLFileLoaderListener* listener) override;

    /** Queues a request under the 64-bit hash of target. False, and nothing
        changed, when a request with that key is pending (not yet taken by the
        thread). Does not start the thread: call startThread() afterwards. */
    bool XaddFileToLoader (const juce::String& target, const juce::String& folder,
                           const juce::String& location, bool unzip) override;

    /** The number of pending requests. */
    int XgetQueueSize() const;

    /** The limits of each download; set before starting the thread. */
    void XsetDownloadLimits (const XDownloadLimits& newLimits);

    /** Shut-down: drops pending requests, cuts a running download short and
        waits up to timeoutMs for the thread to end. True when it has ended.
        Message thread; never from a listener. */
    bool XstopAndJoin (int timeoutMs) override;

    /** startThread() unless the thread runs. */
    void XstartDownloads() override;

    void run() override;

private:
    struct XRequest
    {
        juce::String target, folder, location;
        bool unzip = false;
    };

    bool xserve (const XRequest& request);
    void xclearRequests();

    XListenerList<XURLFileLoaderListener> listeners;
    juce::CriticalSection lock;   // guards requests, ending and limits
    juce::HashMap<juce::int64, XRequest> requests;
    bool ending = false;          // the thread saw an empty table and is leaving run()
    XDownloadLimits limits;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XURLFileLoader)
};
