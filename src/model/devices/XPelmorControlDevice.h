#pragma once

#include "XDeviceSeam.h"

#include <base/images/XOstrevinPanelConfig.h>

//==============================================================================
/**
    The control device of the main processor family.

    This version holds the panel push that the family's control device and
    the console device share; the device itself, its compile and its pages
    come with the main family's devices.

    Message thread only.
*/
class XPelmorControlDevice
{
public:
    /** Hands a compiled panel configuration to the box behind a control
        device: a control device of the main family gets command 19 with the
        configuration and deviceName; a touch panel of the main family gets
        command 19 with the configuration, driverIDs (decimal Lua driver ids,
        blank-separated) and deviceName. The configuration's hash is computed
        first. The load is queued with the ready status already at 3 (see
        XPhysicalDevice::XqueueLoadCommand).

        Failures append to message and answer false: any other box (or none)
        the not-bound message, with nothing appended to devices; no
        configuration message 68; no proxy of the target's class, or the
        command refused, message 75, the box staying in devices. True when
        the load was queued. */
    static bool XgenericPushProjectToPhysicalDevice (const juce::String& deviceName, XPhysicalDevice* physicalDevice,
                                                     const XOstrevinPanelConfig::Ptr& config,
                                                     juce::Array<XPhysicalDevice*>& devices,
                                                     const juce::String& driverIDs, juce::String& message);

    XPelmorControlDevice() = delete;
};
