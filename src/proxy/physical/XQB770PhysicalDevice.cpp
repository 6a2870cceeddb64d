#include "XQB770PhysicalDevice.h"
#include <proxy/qb770/XQB770DeviceProxy.h>

#include <base/core/XLogger.h>

bool XQB770PhysicalDevice::XconfigQB770Device (XQB770DeviceID* record)
{
    auto* bridge = dynamic_cast<XQB770DeviceProxy*> (XgetDeviceProxy());

    if (bridge == nullptr || record == nullptr)
    {
        XLogger::Xlog (XLOG_DEBUG, "XQB770PhysicalDevice->XconfigQB770Device: no bridge proxy or no record; nothing sent");
        return false;
    }

    // The var keeps the record alive until the pool thread is done with it.
    return bridge->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_CONFIG_QB770,
                                          juce::var (static_cast<juce::ReferenceCountedObject*> (record)));
}
