/*
 * Answers a device's vendor from its model's definition, falling back to a fixed vendor name.
 */
#include "XOstrevinDevice.h"

#include <definitions/devices/XPelmorDeviceDefinition.h>

juce::String XOstrevinDevice::XgetDeviceVendor()
{
    if (const auto* model = XgetDeviceDefinition())
        return model->XgetManufacturer();

    return C_kavrelVendorName;
}
