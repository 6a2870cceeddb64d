#include "XPaletteURLDownloader.h"

XPaletteURLDownloader::XPaletteURLDownloader()
{
    loader.XaddDownloadListener (this);
}

XPaletteURLDownloader::~XPaletteURLDownloader()
{
    XstopDownloads();
    loader.XremoveDownloadListener (this);
}

bool XPaletteURLDownloader::XqueueDownload (const juce::String& target, const juce::String& location)
{
    if (! loader.XaddFileToLoader (target, juce::File (target).getParentDirectory().getFullPathName(), location, false))
        return false;

    if (! loader.isThreadRunning())
        loader.startThread();

    return true;
}

void XPaletteURLDownloader::XstopDownloads()
{
    loader.XstopAndJoin (5000);
}

void XPaletteURLDownloader::XfileDownloadCompleted (juce::String target, bool success)
{
    if (auto* l = listener)
        l->XfileDownloadCompleted (target, success);
}
