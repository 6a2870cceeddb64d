#include "XURLFileLoader.h"

#include <base/core/XThreadName.h>
#include <base/settings/XFileReplacement.h>
#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>

XURLFileLoader::XURLFileLoader (juce::int64 maxBytes) : juce::Thread ("URL Loader Thread")
{
    limits.maxBytes = maxBytes;
}

XURLFileLoader::~XURLFileLoader()
{
    listeners.XremoveAllListeners();

    xclearRequests();

    // Cancelling the download lets the thread end promptly; it must have ended
    // before the members it uses go.
    XstopDownloadThread (*this, -1);
}

void XURLFileLoader::XaddDownloadListener (XURLFileLoaderListener* listener)
{
    listeners.XaddListener (listener);
}

void XURLFileLoader::XremoveDownloadListener (XURLFileLoaderListener* listener)
{
    listeners.XremoveListener (listener);
}

bool XURLFileLoader::XaddFileToLoader (const juce::String& target, const juce::String& folder,
                                       const juce::String& location, bool unzip)
{
    const auto key = target.hashCode64();
    bool threadLeaving = false;

    {
        const juce::ScopedLock sl (lock);

        if (requests.contains (key))
            return false;

        requests.set (key, { target, folder, location, unzip });
        threadLeaving = ending;
    }

    // A thread that already found the table empty takes nothing more; once it
    // is gone, the owner's startThread() begins a new run for this request.
    // It holds no lock and does no work any more, so the wait is short.
    if (threadLeaving && juce::Thread::getCurrentThreadId() != getThreadId())
        waitForThreadToExit (10000);

    return true;
}

void XURLFileLoader::XstartDownloads()
{
    if (! isThreadRunning())
        startThread();
}

int XURLFileLoader::XgetQueueSize() const
{
    const juce::ScopedLock sl (lock);
    return requests.size();
}

void XURLFileLoader::XsetDownloadLimits (const XDownloadLimits& newLimits)
{
    const juce::ScopedLock sl (lock);
    limits = newLimits;
}

bool XURLFileLoader::XstopAndJoin (int timeoutMs)
{
    xclearRequests();
    return XstopDownloadThread (*this, timeoutMs);
}

void XURLFileLoader::xclearRequests()
{
    const juce::ScopedLock sl (lock);
    requests.clear();
}

void XURLFileLoader::run()
{
    XThreadName::XnameCurrentThread();
    {
        const juce::ScopedLock sl (lock);
        ending = false;
    }

    while (! threadShouldExit())
    {
        XRequest request;

        {
            const juce::ScopedLock sl (lock);
            juce::HashMap<juce::int64, XRequest>::Iterator it (requests);

            if (! it.next())
            {
                ending = true;
                return;
            }

            request = it.getValue();
            requests.remove (it.getKey());
        }

        const bool success = xserve (request);

        if (threadShouldExit())
            return;

        const auto toTell = listeners.XgetListeners();

        for (int i = toTell.size(); --i >= 0;)
            toTell.getUnchecked (i)->XfileDownloadCompleted (request.target, success);

        wait (500);
    }
}

bool XURLFileLoader::xserve (const XRequest& request)
{
    XDownloadLimits requestLimits;

    {
        const juce::ScopedLock sl (lock);
        requestLimits = limits;
    }

    juce::MemoryBlock body;
    juce::String reason;

    if (! XfetchDownload (juce::URL (request.location), *this, requestLimits, body, reason))
    {
        XLogger::Xlog (XLOG_ERROR, "XURLFileLoader::run: download of " + request.target + " failed: " + reason);
        return false;
    }

    const bool isZip = XUtility::XisZipData (body.getData(), body.getSize());

    if (request.unzip)
    {
        if (! isZip)
        {
            XLogger::Xlog (XLOG_ERROR, "XURLFileLoader::run: " + request.target + " is no zip archive");
            return false;
        }

        if (! juce::File::isAbsolutePath (request.folder))
        {
            XLogger::Xlog (XLOG_ERROR, "XURLFileLoader::run: no folder to unpack " + request.target + " into");
            return false;
        }

        const juce::File folder (request.folder);

        if (! folder.createDirectory().wasOk()
            || ! XUtility::XunzipBinaryData (body.getData(), body.getSize(), folder, requestLimits.maxUnpackedBytes))
        {
            XLogger::Xlog (XLOG_ERROR, "XURLFileLoader::run: cannot unpack " + request.target + " into " + request.folder);
            return false;
        }

        return true;
    }

    if (request.target.endsWithIgnoreCase (".zip") && ! isZip)
    {
        XLogger::Xlog (XLOG_ERROR, "XURLFileLoader::run: " + request.target + " is no zip archive");
        return false;
    }

    if (! juce::File::isAbsolutePath (request.target))
    {
        XLogger::Xlog (XLOG_ERROR, "XURLFileLoader::run: target is no full path: " + request.target);
        return false;
    }

    const auto result = XreplaceFileThroughTemporary (juce::File (request.target), false,
                                                      [&body] (juce::OutputStream& out)
                                                      { return out.write (body.getData(), body.getSize()); });

    if (result != XFileReplacement::done)
    {
        XLogger::Xlog (XLOG_ERROR, "XURLFileLoader::run: cannot write " + request.target);
        return false;
    }

    return true;
}
