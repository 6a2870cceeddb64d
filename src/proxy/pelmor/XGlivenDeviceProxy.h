#pragma once

#include "XPelmorDeviceProxy.h"

class XOstrevinPanelConfig;

//==============================================================================
/**
    A touch panel of the Pelmor line. It runs no DSP design: going online
    needs no exchange (ready at once), and command 19 loads a compiled panel
    configuration (an XOstrevinPanelConfig) with its generic protocol
    definition and Lua drivers, names the panel and starts it (ready 1, or 2
    on failure). Its firmware package goes to "/./Firmware.zip". Every other
    command is the Pelmor device proxy's.

    Threads: commands run on "Proxy_Processor" pool threads (or the caller's)
    and block them for their TCP exchanges.
*/
class XGlivenDeviceProxy : public XPelmorDeviceProxy
{
public:
    explicit XGlivenDeviceProxy (XDeviceID* identity);
    ~XGlivenDeviceProxy() override;

    using XPelmorDeviceProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (XProxyCommandType command) override;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3) override;

    /** The panel load of command 19: configuration, driver id list, device name. */
    bool xloadDevicePanelConfig (XOstrevinPanelConfig& config, const juce::String& driverList, const juce::String& deviceName);

    static const char* const C_panelConfigFileName;       ///< "/./ControlPanelConfig.xml"
    static const char* const C_genericProtocolFileName;   ///< "/./ConfigXML/CustomGenericProtocolConf.xml"
    static const char* const C_luaDriverFolder;           ///< "/./LuaDriverCache/"
};
