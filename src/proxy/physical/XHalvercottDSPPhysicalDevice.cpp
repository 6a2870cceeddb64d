#include "XHalvercottDSPPhysicalDevice.h"

#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <proxy/halvercott/XHalvercottDSPDeviceProxy.h>

juce::String XHalvercottDSPPhysicalDevice::XgetDeviceVendor() const
{
    auto* halvercott = dynamic_cast<XHalvercottDeviceProxy*> (XgetDeviceProxy());
    auto* definition = halvercott != nullptr ? halvercott->XgetDeviceDefinitionCache() : nullptr;

    if (definition != nullptr && definition->XgetManufacturer().isNotEmpty())
        return definition->XgetManufacturer();

    return XProxyPhysicalDevice::XgetDeviceVendor();
}
