#include "XOstrevinPhysicalDevice.h"

#include <base/XLogger.h>

const char* const XOstrevinPhysicalDevice::C_recoveryNotAvailable
    = "USB firmware recovery is not available in this version of the application.";

bool XOstrevinPhysicalDevice::XperformDeviceUSBFirmwareRecovery (int kind, const juce::String& portPath,
                                                                 juce::File& firmware, juce::String& errorText)
{
    lastRecoveryRequest = { kind, portPath, firmware };
    errorText = C_recoveryNotAvailable;
    XLogger::Xlog (XLOG_ERROR, "XOstrevinPhysicalDevice->XperformDeviceUSBFirmwareRecovery: not available (kind "
                                 + juce::String (kind) + ", port " + portPath + ", file " + firmware.getFullPathName() + ")");
    return false;
}
