#include "XDeviceProxy.h"

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>

XDeviceProxy::XDeviceProxy (XDeviceID* id) : identity (id)
{
}

XDeviceProxy::~XDeviceProxy() = default;

juce::String XDeviceProxy::XgetDeviceName() const
{
    return identity != nullptr ? identity->deviceName : juce::String();
}

void XDeviceProxy::XsetDeviceOnlineStatus (bool isOnline)
{
    if (online == isOnline)
        return;

    online = isOnline;
    XLogger::XheartbeatMonitor (isOnline ? XHEARTBEAT_ONLINE : XHEARTBEAT_OFFLINE, XgetDeviceName(),
                                XUtility::XconvertMacAddressToString (macAddress),
                                XUtility::XconvertIpAddressToString (ipAddress));
}

void XDeviceProxy::XsetDeviceAddresses (const juce::uint8* mac, const juce::uint8* ip) noexcept
{
    if (mac != nullptr)
        std::memcpy (macAddress, mac, sizeof (macAddress));

    if (ip != nullptr)
        std::memcpy (ipAddress, ip, sizeof (ipAddress));
}
