#include "XGlivenDeviceProxy.h"
#include "XPelmorPanelConfigLoad.h"

#include <base/images/XOstrevinPanelConfig.h>

const char* const XGlivenDeviceProxy::C_panelConfigFileName = "/./ControlPanelConfig.xml";
const char* const XGlivenDeviceProxy::C_genericProtocolFileName = "/./ConfigXML/CustomGenericProtocolConf.xml";
const char* const XGlivenDeviceProxy::C_luaDriverFolder = "/./LuaDriverCache/";

XGlivenDeviceProxy::XGlivenDeviceProxy (XDeviceID* id) : XPelmorDeviceProxy (id)
{
    deviceFirmwarePath = "/./Firmware.zip";
}

XGlivenDeviceProxy::~XGlivenDeviceProxy() = default;

bool XGlivenDeviceProxy::XperformRemoteCommand (XProxyCommandType command)
{
    switch ((int) command)
    {
        case XPROXY_CMD_DEVICE_ONLINE:
            XchangeReadyStatus (XDEVICE_READY);
            return true;

        case XPROXY_CMD_DEVICE_OFFLINE:
            return true;

        default:
            return XPelmorDeviceProxy::XperformRemoteCommand (command);
    }
}

bool XGlivenDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3)
{
    if (command != XPROXY_LOAD_CONTROL_PANEL_CONFIG)
        return XPelmorDeviceProxy::XperformRemoteCommand (command, a1, a2, a3);

    // Anything but a panel configuration is no load at all: nothing changes.
    auto* config = dynamic_cast<XOstrevinPanelConfig*> (a1.getObject());

    if (config == nullptr)
        return false;

    const bool loaded = xloadDevicePanelConfig (*config, a2.toString(), a3.toString());
    XchangeReadyStatus (loaded ? XDEVICE_READY : XDEVICE_LOAD_FAILED);
    return loaded;
}

bool XGlivenDeviceProxy::xloadDevicePanelConfig (XOstrevinPanelConfig& config, const juce::String& driverList, const juce::String& deviceName)
{
    const XPelmorPanelConfigLoad::XPaths paths { "XGlivenDeviceProxy", C_panelConfigFileName, C_genericProtocolFileName, C_luaDriverFolder };
    return XPelmorPanelConfigLoad::Xload (identity.get(), config, driverList, deviceName, paths);
}
