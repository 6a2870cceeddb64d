#pragma once

#include "XDownloadFetch.h"

#include <base/core/XListenerList.h>

#include <juce_core/juce_core.h>

//==============================================================================
/** Told of the outcome of an accepted request, on the loader's own thread. */
class XSoftwareLoaderListener
{
public:
    virtual ~XSoftwareLoaderListener() = default;

    /** Called once per accepted request on the "Software Loader Thread". */
    virtual void XsoftwareDownloadCompleted (bool success) = 0;
};

//==============================================================================
/**
    Fetches the application's installation package, a zip archive, and unpacks
    it with the foundation's safe extraction into the folder the user chose, on
    the "Software Loader Thread". One request at a time: a request is refused
    while another is accepted and not yet told.

    The owner (the new-software dialog) adds itself as listener, queues with
    XaddSoftwareToLoader and calls startThread() on the message thread.
*/
class XSoftwareLoader : public juce::Thread
{
public:
    XSoftwareLoader();

    /** Cuts a running download short and waits for the thread to end. */
    ~XSoftwareLoader() override;

    /** Appends listener unless null or already listed; not owned. */
    void XaddDownloadListener (XSoftwareLoaderListener* listener);

    /** Removes listener when listed; remove a listener being freed only after
        XstopAndJoin. */
    void XremoveDownloadListener (XSoftwareLoaderListener* listener);

    /** Accepts the request when none is busy and returns true; otherwise
        changes nothing and returns false. Does not start the thread. */
    bool XaddSoftwareToLoader (juce::String& location, juce::String& folder);

    /** The limits of the download; set before starting the thread. */
    void XsetDownloadLimits (const XDownloadLimits& newLimits);

    /** Cuts a running download short and waits up to timeoutMs for the thread
        to end. True when it has ended. Never from a listener. */
    bool XstopAndJoin (int timeoutMs);

    void run() override;

private:
    XListenerList<XSoftwareLoaderListener> listeners;
    juce::CriticalSection lock;   // guards busy, folder, location and limits
    bool busy = false;
    juce::String folder;
    juce::String location;
    XDownloadLimits limits { 15000, 30 * 60 * 1000, XDownloadLimits::C_softwareBytes, XDownloadLimits::C_softwareUnpackedBytes };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XSoftwareLoader)
};
