#include "XPelmorControlDeviceProxy.h"
#include "XPelmorPanelConfigLoad.h"

#include <base/core/XLogger.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/images/XOstrevinPanelConfig.h>
#include <network/ostrevin/XOstrevinService.h>

const char* const XPelmorControlDeviceProxy::C_panelConfigFileName = "ControlPanelConfig.xml";

XPelmorControlDeviceProxy::XPelmorControlDeviceProxy (XDeviceID* id) : XOstrevinDeviceProxy (id)
{
}

XPelmorControlDeviceProxy::~XPelmorControlDeviceProxy()
{
    // The manager waits for the use count before deleting; a count left here
    // means a command still runs on a freed proxy.
    jassert (XgetUseCount() == 0);
}

bool XPelmorControlDeviceProxy::XperformRemoteCommand (XProxyCommandType command)
{
    return XPelmorPanelConfigLoad::XperformQuietOnlineCommand (*this, command) || XOstrevinDeviceProxy::XperformRemoteCommand (command);
}

bool XPelmorControlDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2)
{
    if (command != XPROXY_LOAD_CONTROL_PANEL_CONFIG)
        return XOstrevinDeviceProxy::XperformRemoteCommand (command, a1, a2);

    return XPelmorPanelConfigLoad::XrunPanelLoad (*this, a1, [&] (XOstrevinPanelConfig& config)
    {
        return xloadDevicePanelConfig (config, a2.toString());
    });
}

bool XPelmorControlDeviceProxy::xloadDevicePanelConfig (XOstrevinPanelConfig& config, const juce::String& deviceName)
{
    const auto fail = [] (const char* separator, const char* text)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XPelmorControlDeviceProxy") + separator + "xloadDevicePanelConfig: " + text);
        return false;
    };

    auto* device = identity.get();

    // Found by its own line's heartbeat the device carries that line's
    // identity; restored from an older device list, the older line's.
    if (dynamic_cast<XPelmorDeviceID*> (device) == nullptr && dynamic_cast<XOstrevinDeviceID*> (device) == nullptr)
        return fail ("::", "Invalid Device ID object");

    if (! XOstrevinService::XloadPCPanelConfigToDevice (device, C_panelConfigFileName, const_cast<juce::uint8*> (config.XgetPanelConfig()),
                                                        config.XgetPanelConfigSize()))
        return fail ("::", "error updating device Panel Config!");

    if (! config.XwriteToCacheFile())
        return fail ("->", "error writing panel config to cache file!");

    if (! xnameDevice (deviceName))
        return fail ("::", "error setting device name!");

    if (! XOstrevinService::XsendRemoteResetRequest (device, false))
        return fail ("::", "error remote reset device!");

    return true;
}
