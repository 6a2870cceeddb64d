#include "XSoftwareLoader.h"

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>
#include <base/utilities/XUtility.h>

XSoftwareLoader::XSoftwareLoader() : juce::Thread ("Software Loader Thread")
{
}

XSoftwareLoader::~XSoftwareLoader()
{
    listeners.XremoveAllListeners();

    XstopDownloadThread (*this, -1);
}

void XSoftwareLoader::XaddDownloadListener (XSoftwareLoaderListener* listener)
{
    listeners.XaddListener (listener);
}

void XSoftwareLoader::XremoveDownloadListener (XSoftwareLoaderListener* listener)
{
    listeners.XremoveListener (listener);
}

bool XSoftwareLoader::XaddSoftwareToLoader (juce::String& newLocation, juce::String& newFolder)
{
    const juce::ScopedLock sl (lock);

    if (busy)
        return false;

    busy = true;
    folder = newFolder;
    location = newLocation;
    return true;
}

void XSoftwareLoader::XsetDownloadLimits (const XDownloadLimits& newLimits)
{
    const juce::ScopedLock sl (lock);
    limits = newLimits;
}

bool XSoftwareLoader::XstopAndJoin (int timeoutMs)
{
    return XstopDownloadThread (*this, timeoutMs);
}

void XSoftwareLoader::run()
{
    XThreadName::XnameCurrentThread();
    juce::String from, into;
    XDownloadLimits fetchLimits;

    {
        const juce::ScopedLock sl (lock);

        if (! busy)
            return;

        from = location;
        into = folder;
        fetchLimits = limits;
    }

    bool success = false;

    {
        juce::MemoryBlock body;
        juce::String reason;

        if (! XfetchDownload (juce::URL (from), *this, fetchLimits, body, reason))
            XLogger::Xlog (XLOG_ERROR, "XSoftwareLoader::run: download failed: " + reason);
        else if (! XUtility::XisZipData (body.getData(), body.getSize()))
            XLogger::Xlog (XLOG_ERROR, "XSoftwareLoader::run: the package from " + from + " is no zip archive");
        else if (! juce::File::isAbsolutePath (into) || ! juce::File (into).createDirectory().wasOk())
            XLogger::Xlog (XLOG_ERROR, "XSoftwareLoader::run: no folder to unpack into: " + into);
        else if (! (success = XUtility::XunzipBinaryData (body.getData(), body.getSize(), juce::File (into),
                                                           fetchLimits.maxUnpackedBytes)))
            XLogger::Xlog (XLOG_ERROR, "XSoftwareLoader::run: cannot unpack the package into " + into);
    }

    if (! threadShouldExit())
    {
        const auto toTell = listeners.XgetListeners();

        for (int i = toTell.size(); --i >= 0;)
            toTell.getUnchecked (i)->XsoftwareDownloadCompleted (success);
    }

    // Cleared only after the listeners were told, so a request made from the
    // callback is refused.
    {
        const juce::ScopedLock sl (lock);
        busy = false;
    }

    wait (500);
}
