#pragma once

#include "XOstrevinDeviceProxy.h"

#include <base/images/XDSPKavrelSchematic.h>
#include <base/images/XOstrevinMiniPanelConfig.h>

//==============================================================================
/**
    The live counterpart of a mini wall panel of the older line. Besides what
    every device of the line does, it keeps a copy of the panel configuration
    (in a per-device cache file) and of the schematic the panel holds, and
    pushes a new configuration (command 18): configuration, schematic and
    their information, read back and compared, then name and reset.

    On a mini panel the netlist information carries the configuration's
    padded size and hash.

    Threads: commands run on "Proxy_Processor" threads; construction on the
    thread that makes the proxy. One panel check at a time (the
    online-check flag under the device mutex); a push holds the device.
*/
class XOstrevinMiniDeviceProxy : public XOstrevinDeviceProxy
{
public:
    /** Takes ownership of identity; loads the configuration's cache file. */
    explicit XOstrevinMiniDeviceProxy (XDeviceID* identity);
    ~XOstrevinMiniDeviceProxy() override;

    using XOstrevinDeviceProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3, juce::var a4) override;

    /** Reads the panel's configuration and schematic in full into the two
        images. True at once while another check runs. */
    bool xcheckMiniDeviceOnlineAction (bool, bool);

    /** The push of command 18; force loads even a configuration the panel
        reports already. */
    bool xloadDeviceMiniPanelConfig (XOstrevinMiniPanelConfig& config, XDSPKavrelSchematic& schematic,
                                     const juce::String& name, bool force);

    const XOstrevinMiniPanelConfig& XgetDevicePanelConfig() const noexcept   { return devicePanelConfig; }
    const XDSPKavrelSchematic& XgetDeviceSchematic() const noexcept          { return deviceSchematic; }

    /** A size on the wire: s rounded up to a whole number of 1024-byte blocks. */
    static juce::uint32 XpaddedConfigSize (juce::uint32 size) noexcept;

private:
    bool xreadPanel();

    XOstrevinMiniPanelConfig devicePanelConfig;
    XDSPKavrelSchematic deviceSchematic;
};
