#include "XDravoDeviceProxy.h"
#include "XPelmorLuaDriverUpload.h"
#include "XPelmorPanelConfigLoad.h"

#include <base/core/XLogger.h>
#include <base/images/XOstrevinPanelConfig.h>
#include <network/pelmor/service/XPelmorService.h>

const char* const XDravoDeviceProxy::C_panelConfigFileName = "/./ControlPanelConfig.xml";
const char* const XDravoDeviceProxy::C_genericProtocolFileName = "/root/data/CustomGenericProtocolConf.xml";

XDravoDeviceProxy::XDravoDeviceProxy (XDeviceID* id) : XPelmorDeviceProxy (id)
{
    xsetDeviceFirmwarePath ("/root/tmp/Firmware.zip");
}

//==============================================================================
bool XDravoDeviceProxy::XperformRemoteCommand (XProxyCommandType command)
{
    switch ((int) command)
    {
        case XPROXY_CMD_DEVICE_ONLINE:
            xcheckDravoDeviceOnlineAction();

            if (readyStatus.exchange (XDEVICE_READY) != XDEVICE_READY)
                XsendActionLetter (XPROXY_ACTION_READY_STATUS);

            return true;

        case XPROXY_CMD_DEVICE_OFFLINE:
            xsetRuntimeLogPresent (false);
            return true;

        default:
            return XPelmorDeviceProxy::XperformRemoteCommand (command);
    }
}

bool XDravoDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3)
{
    if (command != XPROXY_LOAD_CONTROL_PANEL_CONFIG)
        return XPelmorDeviceProxy::XperformRemoteCommand (command, a1, a2, a3);

    return XPelmorPanelConfigLoad::XrunPanelLoad (*this, a1, [&] (XOstrevinPanelConfig&)
    {
        return xloadDevicePanelConfig (a1, a2.toString(), a3.toString());
    });
}

void XDravoDeviceProxy::xcheckDravoDeviceOnlineAction()
{
    auto* pelmor = XgetPelmorDeviceID();

    if (pelmor == nullptr)
        return;

    juce::uint32 size = 0;
    juce::String hash;
    xsetRuntimeLogPresent (C_pelmorDeviceProxyMode.load() == 1
                           && pelmorService.XreadDeviceFileInfo (pelmor, C_logfileFileName, size, hash, true)
                           && size != 0);
}

//==============================================================================
bool XDravoDeviceProxy::xloadDevicePanelConfig (const juce::var& configVar, const juce::String& driverList, const juce::String& deviceName)
{
    auto* config = dynamic_cast<XOstrevinPanelConfig*> (configVar.getObject());

    if (config == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDravoDeviceProxy::xloadDevicePanelConfig: Invalid Device ID object");
        return false;
    }

    const XPelmorPanelConfigLoad::XPaths paths { "XDravoDeviceProxy", C_panelConfigFileName, C_genericProtocolFileName,
                                                 XPelmorLuaDriverUpload::C_dataFolder };
    return XPelmorPanelConfigLoad::Xload (pelmorService, *this, *config, driverList, deviceName, paths);
}
