#include "XGlivenDeviceProxy.h"
#include "XPelmorPanelConfigLoad.h"

#include <base/images/XOstrevinPanelConfig.h>

const char* const XGlivenDeviceProxy::C_panelConfigFileName = "/./ControlPanelConfig.xml";
const char* const XGlivenDeviceProxy::C_genericProtocolFileName = "/./ConfigXML/CustomGenericProtocolConf.xml";
const char* const XGlivenDeviceProxy::C_luaDriverFolder = "/./LuaDriverCache/";

XGlivenDeviceProxy::XGlivenDeviceProxy (XDeviceID* id) : XPelmorDeviceProxy (id)
{
    xsetDeviceFirmwarePath ("/./Firmware.zip");
}

XGlivenDeviceProxy::~XGlivenDeviceProxy() = default;

bool XGlivenDeviceProxy::XperformRemoteCommand (XProxyCommandType command)
{
    return XPelmorPanelConfigLoad::XperformQuietOnlineCommand (*this, command) || XPelmorDeviceProxy::XperformRemoteCommand (command);
}

bool XGlivenDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3)
{
    if (command != XPROXY_LOAD_CONTROL_PANEL_CONFIG)
        return XPelmorDeviceProxy::XperformRemoteCommand (command, a1, a2, a3);

    return XPelmorPanelConfigLoad::XrunPanelLoad (*this, a1, [&] (XOstrevinPanelConfig& config)
    {
        return xloadDevicePanelConfig (config, a2.toString(), a3.toString());
    });
}

bool XGlivenDeviceProxy::xloadDevicePanelConfig (XOstrevinPanelConfig& config, const juce::String& driverList, const juce::String& deviceName)
{
    const XPelmorPanelConfigLoad::XPaths paths { "XGlivenDeviceProxy", C_panelConfigFileName, C_genericProtocolFileName, C_luaDriverFolder };
    return XPelmorPanelConfigLoad::Xload (pelmorService, *this, config, driverList, deviceName, paths);
}
