#include "XDravoDeviceProxy.h"
#include "XPelmorLuaDriverUpload.h"

#include <base/core/XLogger.h>
#include <base/images/XOstrevinPanelConfig.h>
#include <network/pelmor/service/XPelmorService.h>

const char* const XDravoDeviceProxy::C_panelConfigFileName = "/./ControlPanelConfig.xml";
const char* const XDravoDeviceProxy::C_genericProtocolFileName = "/root/data/CustomGenericProtocolConf.xml";

XDravoDeviceProxy::XDravoDeviceProxy (XDeviceID* id) : XPelmorDeviceProxy (id)
{
    deviceFirmwarePath = "/root/tmp/Firmware.zip";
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
            runtimeLogPresent = false;
            return true;

        default:
            return XPelmorDeviceProxy::XperformRemoteCommand (command);
    }
}

bool XDravoDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3)
{
    if (command != XPROXY_LOAD_CONTROL_PANEL_CONFIG)
        return XPelmorDeviceProxy::XperformRemoteCommand (command, a1, a2, a3);

    if (dynamic_cast<XOstrevinPanelConfig*> (a1.getObject()) == nullptr)
        return false;

    const bool loaded = xloadDevicePanelConfig (a1, a2.toString(), a3.toString());
    const int status = loaded ? XDEVICE_READY : XDEVICE_LOAD_FAILED;

    if (readyStatus.exchange (status) != status)
        XsendActionLetter (XPROXY_ACTION_READY_STATUS);

    return loaded;
}

void XDravoDeviceProxy::xcheckDravoDeviceOnlineAction()
{
    auto* pelmor = XgetPelmorDeviceID();

    if (pelmor == nullptr)
        return;

    juce::uint32 size = 0;
    juce::String hash;
    runtimeLogPresent = C_pelmorDeviceProxyMode.load() == 1
                     && XPelmorService::XgetInstance()->XreadDeviceFileInfo (pelmor, C_logfileFileName, size, hash)
                     && size != 0;
}

//==============================================================================
bool XDravoDeviceProxy::xloadDevicePanelConfig (const juce::var& configVar, const juce::String& driverList, const juce::String& deviceName)
{
    auto* config = dynamic_cast<XOstrevinPanelConfig*> (configVar.getObject());
    auto* pelmor = XgetPelmorDeviceID();
    auto* service = XPelmorService::XgetInstance();
    const auto fail = [] (const char* text)
    {
        XLogger::Xlog (XLOG_ERROR, text);
        return false;
    };

    if (config == nullptr || pelmor == nullptr)
        return fail ("XDravoDeviceProxy::xloadDevicePanelConfig: Invalid Device ID object");

    if (! service->XloadDeviceFile (pelmor, C_panelConfigFileName, config->XgetPanelConfig(), config->XgetPanelConfigSize()))
        return fail ("XDravoDeviceProxy::xloadDevicePanelConfig: error updating device Panel Config!");

    if (config->XgetGenericProtocolSize() != 0)
    {
        if (! service->XloadDeviceFile (pelmor, C_genericProtocolFileName, config->XgetGenericProtocol(), config->XgetGenericProtocolSize()))
            return fail ("XDravoDeviceProxy::xloadDevicePanelConfig: error updating device generic protocol definition!");
    }
    else if (! service->XdeleteDeviceFile (pelmor, C_genericProtocolFileName))
    {
        return fail ("XDravoDeviceProxy::xloadDevicePanelConfig: error deleting device generic protocol definition!");
    }

    XPelmorLuaDriverUpload::XuploadDrivers (pelmor, driverList, "XDravoDeviceProxy::xloadDevicePanelConfig");

    if (! config->XwriteToCacheFile())
        return fail ("XDravoDeviceProxy->xloadDevicePanelConfig: error writing Schematic to cache file!");

    if (! XisSafePelmorValue (deviceName)
        || ! service->XsendTCPStringCommand (pelmor, PELMOR_COMMAND_SET_STR, "/Dev/Name", deviceName))
        return fail ("XDravoDeviceProxy::xloadDevicePanelConfig: error setting device name!");

    if (! service->XsendTCPStringCommand (pelmor, PELMOR_COMMAND_RUN, "/Dev/NetlistRun", "1"))
        return fail ("XDravoDeviceProxy::xloadDevicePanelConfig: error sending netwlist run command to device!");

    return true;
}
