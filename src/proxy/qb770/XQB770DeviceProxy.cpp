#include "XQB770DeviceProxy.h"
#include "XQB770Service.h"

#include <base/identities/XQB770DeviceID.h>
#include <network/core/XNetworkTimerManager.h>

#include <thread>

const juce::String XQB770DeviceProxy::C_defaultQB770DeviceImageName ("device_qb770_png");

XQB770DeviceProxy::XQB770DeviceProxy (XDeviceID* id) : XDeviceProxy (id)
{
    onlineToleranceExtra = 10;
}

bool XQB770DeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1)
{
    if (command != XPROXY_CMD_CONFIG_QB770)
        return XDeviceProxy::XperformRemoteCommand (command, a1);

    auto* bridge = dynamic_cast<XQB770DeviceID*> (a1.getObject());

    if (bridge == nullptr)
        return false;

    auto* service = XQB770Service::XgetInstance();

    if (! service->XsendQB770Config (*bridge))
        return false;

    // The bridge answers the next request with its new settings; no need to
    // wait for the next cycle.
    std::this_thread::sleep_for (std::chrono::milliseconds (C_configurationPauseMs));
    service->xsendDiscoveryMessage();
    return true;
}

bool XQB770DeviceProxy::XcheckAndUpdateDeviceID (XDeviceID* reported)
{
    if (! XDeviceProxy::XcheckAndUpdateDeviceID (reported))
        return false;

    XsendActionLetter (XPROXY_ACTION_NETWORK_SETTINGS);
    return true;
}

bool XQB770DeviceProxy::XsetProxyOnlineStatus (bool online)
{
    if (! XDeviceProxy::XsetProxyOnlineStatus (online))
        return false;

    XsendActionLetter (XPROXY_ACTION_QB770_ONLINE);

    XNetworkTimerManager::XfollowTimer (this, online);

    return true;
}
