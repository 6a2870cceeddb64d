#include "XOstrevinDeviceProxy.h"

#include <base/XLogger.h>

XOstrevinDeviceProxy::XOstrevinDeviceProxy (XDeviceID* id) : identity (id)
{
}

XOstrevinDeviceProxy::~XOstrevinDeviceProxy() = default;

bool XPelmorDeviceProxy::XbootDeviceIntoRecoveryMode (const juce::String& portPath, int kind)
{
    XLogger::Xlog (XLOG_ERROR, "XPelmorDeviceProxy->XbootDeviceIntoRecoveryMode: the recovery boot is not available in this build (port "
                                 + portPath + ", kind " + juce::String (kind) + ")");
    return false;
}
