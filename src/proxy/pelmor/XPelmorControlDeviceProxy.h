#pragma once

#include <proxy/ostrevin/XOstrevinDeviceProxy.h>

class XOstrevinPanelConfig;

//==============================================================================
/**
    The control device of the Pelmor line. It speaks the older line's
    protocol (through the Ostrevin service), so every command it does not
    replace is the Ostrevin device proxy's. Found by its own line's heartbeat
    it holds an XPelmorDeviceID; restored from an older device list, an
    XOstrevinDeviceID. Going online
    needs no exchange (ready at once); command 19 loads its compiled panel
    configuration as "ControlPanelConfig.xml", names the device and restarts
    it (ready 1, or 2 on failure).

    Threads: commands run on "Proxy_Processor" pool threads (or the caller's)
    and block them for their TCP exchanges.
*/
class XPelmorControlDeviceProxy : public XOstrevinDeviceProxy
{
public:
    explicit XPelmorControlDeviceProxy (XDeviceID* identity);
    ~XPelmorControlDeviceProxy() override;

    using XOstrevinDeviceProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (XProxyCommandType command) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2) override;

    /** The panel load of command 19: configuration, device name. */
    bool xloadDevicePanelConfig (XOstrevinPanelConfig& config, const juce::String& deviceName);

    static const char* const C_panelConfigFileName;       ///< "ControlPanelConfig.xml"
};
