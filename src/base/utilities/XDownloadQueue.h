#pragma once

#include <base/core/XInstalledMaker.h>

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

//==============================================================================
/** Told of each request a download queue took, on the queue's own thread. */
class XURLFileLoaderListener
{
public:
    virtual ~XURLFileLoaderListener() = default;

    /** target: the target the request was queued under; success: true when the
        body was stored or unpacked. Called on the "URL Loader Thread". */
    virtual void XfileDownloadCompleted (juce::String target, bool success) = 0;
};

//==============================================================================
/**
    A background download queue as the views see it: requests queued on the
    message thread, served one at a time on a thread of the queue, each
    outcome told to the listeners on that thread.

    The application supplies the implementation: views below it ask
    XcreateQueue() for a queue of their own, which is null until the
    application has installed its factory (so a view without one offers no
    downloads).
*/
class XDownloadQueue
{
public:
    virtual ~XDownloadQueue() = default;

    /** Appends listener unless null or already listed; not owned. */
    virtual void XaddDownloadListener (XURLFileLoaderListener* listener) = 0;

    /** Removes listener; call after XstopAndJoin when the listener goes. */
    virtual void XremoveDownloadListener (XURLFileLoaderListener* listener) = 0;

    /** Queues a request: the body stored as the file target, or with unzip
        unpacked as a zip archive into folder. False when the same target is
        already waiting. Does not start the thread. */
    virtual bool XaddFileToLoader (const juce::String& target, const juce::String& folder,
                                   const juce::String& location, bool unzip) = 0;

    /** Starts serving the queue unless it is being served. */
    virtual void XstartDownloads() = 0;

    /** Drops what waits, cuts a running download short and waits up to
        timeoutMs for the thread; true when it has ended. Message thread. */
    virtual bool XstopAndJoin (int timeoutMs) = 0;

    //==============================================================================
    using Factory = std::function<std::unique_ptr<XDownloadQueue>()>;

    /** Installs (or, with an empty factory, removes) what XcreateQueue makes.
        Message thread, at start-up and shut-down. */
    static void XsetFactory (Factory factory)   { XInstalledMaker<XDownloadQueue>::Xinstall (std::move (factory)); }

    /** A new queue from the installed factory, or null without one. */
    static std::unique_ptr<XDownloadQueue> XcreateQueue()    { return XInstalledMaker<XDownloadQueue>::Xmake(); }
};
