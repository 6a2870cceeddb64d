#include "XOstrevinPhysicalDevice.h"

#include "XOstrevinDeviceProxy.h"
#include "XPelmorDeviceProxy.h"

#include <base/core/XLogger.h>
#include <base/firmware/XPelmorRecoveryFirmware.h>
#include <base/utilities/XUtility.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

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
    auto* proxy = dynamic_cast<XPelmorDeviceProxy*> (XgetDeviceProxy());

    if (proxy == nullptr)
        return false;

    XPelmorRecoveryFirmware::Ptr image (new XPelmorRecoveryFirmware ((KavrelPelmorRecoveryType) kind));
    firmwareImage = image.get();

    auto* definition = dynamic_cast<XPelmorDeviceDefinition*> (proxy->XgetDeviceDefinitionCache());
    const auto bootID = definition != nullptr ? definition->XgetBootID() : (juce::uint16) 0;

    if (bootID == 0 || ! image->XloadDataFromFirmwareFile (XFIRMWARE_PELMOR, firmware))
    {
        errorText = XUtility::XgetMessage (214, "Error loading in Firmware File. Abort.");
        firmwareImage = nullptr;
        return false;
    }

    // The I/O, front-panel and wall-plate images name no board of their own.
    const bool matchBootID = kind != XRECOVERY_PELMOR_IO_BOARD && kind != XRECOVERY_TOLK_FRONT_PANEL
                              && (kind < XRECOVERY_QUILO_BIOS || kind > XRECOVERY_TARPA_BIOS);

    if (matchBootID && (image->recoveryBootID[0] != (juce::uint8) (bootID >> 8) || image->recoveryBootID[1] != (juce::uint8) (bootID & 0xff)))
    {
        errorText = XUtility::XgetMessage (213, "Invalid Firmware File Type. (Expected->Actual) : ")
                      + juce::String::toHexString ((int) bootID) + "->"
                      + juce::String::formatted ("%2x%2x", (unsigned) image->recoveryBootID[0], (unsigned) image->recoveryBootID[1]);
        firmwareImage = nullptr;
        return false;
    }

    image->XsetSerialPortName (portPath);
    return proxy->XloadUSBFirmwareFile (image.get(), errorText);
}
