#include "XOstrevinDeviceProxy.h"

#include <base/core/XLogger.h>

const char* const XOstrevinDeviceProxy::C_usbLoadNotAvailable
    = "USB firmware recovery is not available in this version of the application.";

XOstrevinDeviceProxy::XOstrevinDeviceProxy (XDeviceID* id) : XDeviceProxy (id)
{
}

XOstrevinDeviceProxy::~XOstrevinDeviceProxy() = default;

bool XOstrevinDeviceProxy::XloadUSBFirmwareFile (XKavrelFirmware::Ptr firmware, juce::String& errorText)
{
    errorText = C_usbLoadNotAvailable;
    XLogger::Xlog (XLOG_ERROR, "XOstrevinDeviceProxy->XloadUSBFirmwareFile: not available (port "
                                 + (firmware != nullptr ? firmware->serialPortName : juce::String()) + ")");
    return false;
}

std::atomic<juce::uint8> XPelmorDeviceProxy::C_pelmorDeviceProxyMode { 0 };

bool XPelmorDeviceProxy::XbootDeviceIntoRecoveryMode (const juce::String& portPath, int kind)
{
    XLogger::Xlog (XLOG_ERROR, "XPelmorDeviceProxy->XbootDeviceIntoRecoveryMode: the recovery boot is not available in this build (port "
                                 + portPath + ", kind " + juce::String (kind) + ")");
    return false;
}
