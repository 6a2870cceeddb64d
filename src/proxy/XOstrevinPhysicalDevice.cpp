#include "XOstrevinPhysicalDevice.h"

#include "XOstrevinDeviceProxy.h"

#include <base/core/XLogger.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

const char* const XOstrevinPhysicalDevice::C_recoveryNotAvailable = XOstrevinDeviceProxy::C_usbLoadNotAvailable;

namespace
{
    // The boot ID a diagnostic image carries until it is given the device's own.
    constexpr juce::uint16 diagnosticBootID = 0x4040;
}

bool XOstrevinPhysicalDevice::XperformDeviceUSBFirmwareRecovery (int kind, const juce::String& portPath,
                                                                 juce::File& firmware, juce::String& errorText)
{
    lastRecoveryRequest = { kind, portPath, firmware };

    auto* definition = deviceProxy != nullptr
                           ? dynamic_cast<XPelmorDeviceDefinition*> (deviceProxy->XgetDeviceDefinitionCache())
                           : nullptr;

    if ((kind != 0 && kind != 1) || definition == nullptr || definition->XgetBootID() == 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinPhysicalDevice->XperformDeviceUSBFirmwareRecovery: refused (kind "
                                     + juce::String (kind) + ", no device definition with a boot ID)");
        return false;
    }

    XKavrelFirmware::Ptr image (new XKavrelFirmware());

    if (! image->XloadFirmwareFile (XFIRMWARE_OSTREVIN_IMAGE, firmware, errorText))
        return false;

    image->XsetSerialPortName (portPath);

    if (kind == 0)
        return image->XvalidateFirmwareData (definition->XgetBootID(), 0, errorText)
                && deviceProxy->XloadUSBFirmwareFile (image, errorText);

    if (! image->XvalidateFirmwareData (diagnosticBootID, 0, errorText))
        return false;

    image->XreplaceFirmwareBootID (definition->XgetBootID());
    return deviceProxy->XloadUSBFirmwareFile (image, errorText);
}

bool XPelmorPhysicalDevice::XperformDeviceUSBFirmwareRecovery (int kind, const juce::String& portPath,
                                                               juce::File& firmware, juce::String& errorText)
{
    lastRecoveryRequest = { kind, portPath, firmware };
    errorText = C_recoveryNotAvailable;
    XLogger::Xlog (XLOG_ERROR, "XPelmorPhysicalDevice->XperformDeviceUSBFirmwareRecovery: not available (kind "
                                 + juce::String (kind) + ", port " + portPath + ", file " + firmware.getFullPathName() + ")");
    return false;
}
