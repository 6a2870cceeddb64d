#pragma once

#include "XOstrevinDeviceProxy.h"

class XOstrevinPanelConfig;
class XOstrevinPanelImageConfig;

//==============================================================================
/**
    What the PC panel and the touch panel of the older line share: ready as
    soon as they come online, and the push of the compiled panel (command 17):
    the panel configuration under the panel's file name, its cache file, each
    image as "PanelImage_<n>", then name and reset. Every file is sent whole
    on every push; nothing is read back.

    Threads: commands on "Proxy_Processor" threads; a push holds the device.
*/
class XOstrevinPanelDeviceProxy : public XOstrevinDeviceProxy
{
public:
    using XOstrevinDeviceProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3) override;

    /** The push; ready status 1 on success, 2 on failure. */
    bool xloadDevicePanelConfig (XOstrevinPanelConfig& config, const XOstrevinPanelImageConfig& images, const juce::String& name);

    /** The configuration's file name on the device. */
    const juce::String& XgetPanelFileName() const noexcept  { return fileName; }

protected:
    XOstrevinPanelDeviceProxy (XDeviceID* identity, const char* className, const char* fileName, const char* cacheError);

private:
    bool xpushPanel (XOstrevinPanelConfig& config, const XOstrevinPanelImageConfig& images, const juce::String& name);
    void xlog (const char* separator, const char* function, const char* text) const;

    const juce::String className, fileName, cacheError;
};

//==============================================================================
/** The panel application on a computer: "PCPanel.xml". */
class XOstrevinPCDeviceProxy : public XOstrevinPanelDeviceProxy
{
public:
    explicit XOstrevinPCDeviceProxy (XDeviceID* identity);
};

/** The touch panel: "TouchPanel.xml". */
class XOstrevinTouchDeviceProxy : public XOstrevinPanelDeviceProxy
{
public:
    explicit XOstrevinTouchDeviceProxy (XDeviceID* identity);
};
