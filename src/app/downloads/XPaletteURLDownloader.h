#pragma once

#include "XURLFileLoader.h"

#include <gui/palette/XPaletteDownloader.h>

//==============================================================================
/**
    The palette's driver downloads on a URL file loader of their own: each
    request stores the fetched body as its target file (HTTPS, or HTTP to the
    loopback address, as the loader allows). Created by the application for
    the palette, which owns it. Message thread, except the listener's calls,
    which come from the "URL Loader Thread".
*/
class XPaletteURLDownloader  : public XPaletteDownloader,
                               private XURLFileLoaderListener
{
public:
    XPaletteURLDownloader();
    ~XPaletteURLDownloader() override;

    bool XqueueDownload (const juce::String& target, const juce::String& location) override;
    void XstopDownloads() override;

    /** The loader itself (a test narrows its limits). */
    XURLFileLoader& XgetLoader() noexcept      { return loader; }

private:
    void XfileDownloadCompleted (juce::String target, bool success) override;

    XURLFileLoader loader { XDownloadLimits::C_driverBytes };   // the palette fetches driver archives

    JUCE_DECLARE_NON_COPYABLE (XPaletteURLDownloader)
};
