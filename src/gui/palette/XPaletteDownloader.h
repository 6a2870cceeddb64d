#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** Told when a download queued through an XPaletteDownloader ended. */
class XPaletteDownloadListener
{
public:
    virtual ~XPaletteDownloadListener() = default;

    /** target: the file the download was queued for; ok: whether it was stored.
        Called on the downloader's own thread. */
    virtual void XfileDownloadCompleted (juce::String target, bool ok) = 0;
};

//==============================================================================
/**
    The palette's way to fetch Lua drivers: a seam the application fills with
    its URL file loader, so the GUI layer needs no network code of its own.
    Owned by the palette; message thread, except the listener's calls.
*/
class XPaletteDownloader
{
public:
    virtual ~XPaletteDownloader() = default;

    /** Queues storing the body fetched from location as the file target (a full
        path) and starts the work. False when refused (already pending). */
    virtual bool XqueueDownload (const juce::String& target, const juce::String& location) = 0;

    /** Stops the work; once it returns no listener call is made or under way. */
    virtual void XstopDownloads() = 0;

    /** The one listener (not owned), set by the palette. */
    XPaletteDownloadListener* listener = nullptr;
};
