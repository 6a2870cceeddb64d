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
