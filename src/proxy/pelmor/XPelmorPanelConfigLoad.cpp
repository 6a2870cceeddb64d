/*
 * Brings a panel device to a new configuration as a fixed sequence of service exchanges, and maps
 * the result onto the proxy's ready status. Xload writes the files first, then the local cache,
 * then the name, and starts the panel last, so a failure on the way leaves the earlier steps in
 * effect. XrunPanelLoad wraps such a load, passed in as a function, and sets the status from its
 * result.
 */
#include "XPelmorPanelConfigLoad.h"
#include "XPelmorDeviceProxy.h"
#include "XPelmorLuaDriverUpload.h"

#include <base/core/XLogger.h>
#include <base/images/XOstrevinPanelConfig.h>
#include <network/pelmor/service/XPelmorService.h>

bool XPelmorPanelConfigLoad::Xload (XPelmorService& service, XDeviceProxy& proxy, XOstrevinPanelConfig& config, const juce::String& driverList,
                                    const juce::String& deviceName, const XPaths& paths)
{
    auto* pelmor = dynamic_cast<XPelmorDeviceID*> (proxy.XgetDeviceID());
    const juce::String caller = juce::String (paths.className) + "::xloadDevicePanelConfig";
    // Logs and yields false in one expression, so a failing step can end the load with a single
    // return.
    const auto fail = [&caller] (const char* text)
    {
        XLogger::Xlog (XLOG_ERROR, caller + ": " + text);
        return false;
    };

    if (pelmor == nullptr)
        return fail ("Invalid Device ID object");

    if (! service.XloadDeviceFile (pelmor, paths.panelConfig, config.XgetPanelConfig(), config.XgetPanelConfigSize()))
        return fail ("error updating device Panel Config!");

    // A size of zero means the configuration has no generic protocol; the device's file is then
    // deleted, as one from an earlier load would otherwise stay there.
    if (config.XgetGenericProtocolSize() != 0)
    {
        if (! service.XloadDeviceFile (pelmor, paths.genericProtocol, config.XgetGenericProtocol(), config.XgetGenericProtocolSize()))
            return fail ("error updating device generic protocol definition!");
    }
    else if (! service.XdeleteDeviceFile (pelmor, paths.genericProtocol))
    {
        return fail ("error deleting device generic protocol definition!");
    }

    // Returns nothing, so skipped or failed drivers cannot stop the steps below.
    XPelmorLuaDriverUpload::XuploadDrivers (service, pelmor, driverList, paths.luaDriverFolder, caller.toRawUTF8());

    // The device already holds the new files here; a failed cache write still ends the load before
    // the name and the run command are sent.
    if (! config.XwriteToCacheFile())
    {
        XLogger::Xlog (XLOG_ERROR, juce::String (paths.className) + "->xloadDevicePanelConfig: error writing Schematic to cache file!");
        return false;
    }

    // The name travels as a value: one that the device would read as a frame
    // or segment break is refused rather than sent.
    if (! XPelmorDeviceProxy::XisSafePelmorValue (deviceName)
        || ! service.XsendTCPStringCommand (pelmor, PELMOR_COMMAND_SET_STR, "/Dev/Name", deviceName))
        return fail ("error setting device name!");

    // Named after the block now, as its tile and the load list show it.
    proxy.XtakeDeviceNameSet (deviceName);

    // Goes last, once the files and the name are in place.
    if (! service.XsendTCPStringCommand (pelmor, PELMOR_COMMAND_RUN, "/Dev/NetlistRun", "1"))
        return fail ("error sending netwlist run command to device!");

    return true;
}

//==============================================================================
bool XPelmorPanelConfigLoad::XperformQuietOnlineCommand (XOstrevinDeviceProxy& proxy, XProxyCommandType command)
{
    if (command == XPROXY_CMD_DEVICE_ONLINE)
        proxy.XchangeReadyStatus (XDEVICE_READY);

    return command == XPROXY_CMD_DEVICE_ONLINE || command == XPROXY_CMD_DEVICE_OFFLINE;
}

bool XPelmorPanelConfigLoad::XrunPanelLoad (XOstrevinDeviceProxy& proxy, const juce::var& first,
                                            const std::function<bool (XOstrevinPanelConfig&)>& load)
{
    auto* config = dynamic_cast<XOstrevinPanelConfig*> (first.getObject());

    // Null covers both a var that holds no object and an object of another type.
    if (config == nullptr)
        return false;

    const bool loaded = load (*config);
    proxy.XchangeReadyStatus (loaded ? XDEVICE_READY : XDEVICE_LOAD_FAILED);
    return loaded;
}
