#pragma once

#include "XOstrevinDeviceProxy.h"

class XOstrevinPanelImageConfig;
class XOstrevinWebFileListConfig;

//==============================================================================
/**
    The live counterpart of a site manager of the older line, the box that
    serves the project's control pages as web pages. It checks the device
    clock when the device comes online (when its definition asks for it) and
    pushes the project's web files (command 20): the box's configuration is
    cleared, every file, embedded resource and panel image whose MD5 text or
    size differs from the box's copy is loaded and asked about again (a file
    the box does not then hold fails the push), then name and reload.

    Local files are read only from inside the application's data folder,
    where the project's web files are written.

    Threads: commands on "Proxy_Processor" threads; a push holds the device.
*/
class XOstrevinSMDeviceProxy : public XOstrevinDeviceProxy
{
public:
    explicit XOstrevinSMDeviceProxy (XDeviceID* identity);

    using XOstrevinDeviceProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (XProxyCommandType command) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3) override;

    /** The push; ready status 1 on success, 2 on failure. */
    bool xloadDeviceSMConfig (const XOstrevinWebFileListConfig& files, const XOstrevinPanelImageConfig& images,
                              const juce::String& name);

    /** Reads the device clock, DNS and time zone and sets the clock flags;
        never fails. */
    void xcheckDeviceClock();

    /** True for a local file the push may read: an absolute path inside the
        data folder without a ".." part. */
    static bool XisReadableWebFile (const juce::String& path);

private:
    bool xpushSite (const XOstrevinWebFileListConfig& files, const XOstrevinPanelImageConfig& images, const juce::String& name);
    bool xloadIfChanged (juce::String deviceName, const void* data, size_t size, const char* infoError, const char* loadError);
    bool xsendSiteCommand (juce::uint16 command, const char* serviceText, const char* proxyText);
    void xadvanceStep();
};
