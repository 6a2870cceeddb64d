#pragma once

#include "XProxyPhysicalDevice.h"

#include <base/identities/XQB770DeviceID.h>

//==============================================================================
/**
    The physical device of a QB770 network-to-serial bridge: the common
    device with the one operation the bridge's setup screens need, sending
    the bridge a new configuration record.

    Message thread only.
*/
class XQB770PhysicalDevice : public XProxyPhysicalDevice
{
public:
    using XProxyPhysicalDevice::XProxyPhysicalDevice;

    /** Queues remote command 22 with record (held by reference count until
        the pool thread has sent it) on the bridge's proxy. True when queued,
        which says nothing of the send; false without a bridge proxy or a
        record, or when no pool thread was free. */
    bool XconfigQB770Device (XQB770DeviceID* record);

    /** The bridge is the maker's own: XQB770DeviceID::C_defaultManufacture. */
    juce::String XgetDeviceVendor() const override      { return XQB770DeviceID::C_defaultManufacture; }

private:
    JUCE_DECLARE_NON_COPYABLE (XQB770PhysicalDevice)
};
