#pragma once

#include "XPelmorBaseDevice.h"

//==============================================================================
/**
    The base of the second family's project devices (processors, panels, site
    managers): the Pelmor base device answering its vendor from its model.

    Message thread only.
*/
class XOstrevinDevice : public XPelmorBaseDevice
{
public:
    /** device may be null. */
    explicit XOstrevinDevice (XPhysicalDevice* device) : XPelmorBaseDevice (device) {}
    ~XOstrevinDevice() override = default;

    /** The model's MANUFACTURER; C_kavrelVendorName without a Pelmor device
        definition. */
    juce::String XgetDeviceVendor() override;

private:
    JUCE_DECLARE_NON_COPYABLE (XOstrevinDevice)
};
