/*
 * Runs a first-in, first-out download queue on its own thread. Callers add entries under the lock;
 * run takes one out, downloads it with the lock released and then tells the listeners. The thread
 * ends when it finds the queue empty, and adding a file does not start it, so the caller has to.
 */
#include "XURLFileLoader.h"

#include <base/XLogger.h>

XURLFileLoader::XURLFileLoader() : juce::Thread ("URL Loader Thread")
{
}

XURLFileLoader::~XURLFileLoader()
{
    // Gives a download in progress up to ten seconds to end.
    stopThread (10000);
}

void XURLFileLoader::XaddDownloadListener (XURLFileLoaderListener* listener)
{
    const juce::ScopedLock sl (lock);

    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XURLFileLoader::XremoveDownloadListener (XURLFileLoaderListener* listener)
{
    const juce::ScopedLock sl (lock);
    listeners.removeFirstMatchingValue (listener);
}

bool XURLFileLoader::XaddFileToLoader (const juce::String& fileName, const juce::String& folder,
                                       const juce::String& url, bool flag)
{
    const juce::ScopedLock sl (lock);
    const auto key = fileName.hashCode64();

    // Names are compared by their 64-bit hash; folder and url play no part, so the same name for
    // another folder is refused too.
    if (queuedNames.contains (key))
        return false;

    queuedNames.set (key, 1);
    queue.add ({ fileName, folder, url, flag });
    return true;
}

int XURLFileLoader::XgetQueueSize() const
{
    const juce::ScopedLock sl (lock);
    return queue.size();
}

void XURLFileLoader::run()
{
    while (! threadShouldExit())
    {
        Entry entry;

        {
            const juce::ScopedLock sl (lock);

            if (queue.isEmpty())
                return;

            entry = queue.removeAndReturn (0);
            // Forgotten as soon as the entry is taken, so the name can be queued again while its
            // download is still running.
            queuedNames.remove (entry.fileName.hashCode64());
        }

        const bool ok = xdownload (entry);

        juce::Array<XURLFileLoaderListener*> toTell;

        {
            // The list is copied so that the callbacks run without the lock, and a slow listener
            // does not block queueing.
            const juce::ScopedLock sl (lock);
            toTell = listeners;
        }

        for (auto* listener : toTell)
            listener->XfileDownloadCompleted (entry.fileName, ok);
    }
}

bool XURLFileLoader::xdownload (const Entry& entry)
{
    const auto target = juce::File (entry.folder).getChildFile (entry.fileName);
    auto stream = juce::URL (entry.url).createInputStream (
        juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress).withConnectionTimeoutMs (10000));

    if (stream == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XURLFileLoader::run: cannot reach " + entry.url);
        return false;
    }

    juce::MemoryBlock data;
    stream->readIntoMemoryBlock (data);

    // An empty reply counts as a failure and leaves an existing target untouched.
    if (data.isEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, "XURLFileLoader::run: nothing received from " + entry.url);
        return false;
    }

    // Data goes to the temporary first and replaces the target only after a complete write.
    juce::TemporaryFile temp (target);

    if (! temp.getFile().replaceWithData (data.getData(), data.getSize()) || ! temp.overwriteTargetFileWithTemporary())
    {
        XLogger::Xlog (XLOG_ERROR, "XURLFileLoader::run: cannot write " + target.getFullPathName());
        return false;
    }

    return true;
}
