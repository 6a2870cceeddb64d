#pragma once

#include "XProxyPhysicalDevice.h"

//==============================================================================
/**
    The Halvercott DSP found on the network (object id 320015): a physical
    device on an XHalvercottDSPDeviceProxy. Its network-view tile opens the
    device's control window; everything else is the common physical device's.

    Message thread only.
*/
class XHalvercottDSPPhysicalDevice : public XProxyPhysicalDevice
{
public:
    using XProxyPhysicalDevice::XProxyPhysicalDevice;

    /** The manufacturer of the device's model definition ("Halvercott"); the
        common physical device's answer without one. */
    juce::String XgetDeviceVendor() const override;

    static constexpr KavrelObjectID C_objectID = 320015;
};
