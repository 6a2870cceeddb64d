#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** Told of each file the loader finished, on the loader's own thread. */
class XURLFileLoaderListener
{
public:
    virtual ~XURLFileLoaderListener() = default;

    /** fileName: the name the file was queued under; ok: true when it was
        downloaded and written. Called on the "URL Loader Thread". */
    virtual void XfileDownloadCompleted (juce::String fileName, bool ok) = 0;
};

//==============================================================================
/**
    Downloads queued files one after the other on the "URL Loader Thread" and
    tells its listeners of each result. A file is written through a temporary
    beside it, so a failed download never leaves a partial file.

    Queueing and listener registration happen on the message thread; the queue
    is guarded by a lock because the thread takes from it.
*/
class XURLFileLoader : public juce::Thread
{
public:
    XURLFileLoader();
    ~XURLFileLoader() override;

    /** Appends listener unless null or already listed; not owned. */
    void XaddDownloadListener (XURLFileLoaderListener* listener);

    /** Removes listener when listed. */
    void XremoveDownloadListener (XURLFileLoaderListener* listener);

    /** Queues url into folder/fileName. False, and nothing queued, when a file
        of the same name is already queued. */
    bool XaddFileToLoader (const juce::String& fileName, const juce::String& folder,
                           const juce::String& url, bool flag);

    /** The number of files still queued. */
    int XgetQueueSize() const;

    void run() override;

private:
    struct Entry
    {
        juce::String fileName, folder, url;
        bool flag = false;
    };

    bool xdownload (const Entry& entry);

    juce::CriticalSection lock;
    juce::Array<Entry> queue;
    juce::HashMap<juce::int64, int> queuedNames;
    juce::Array<XURLFileLoaderListener*> listeners;
};
