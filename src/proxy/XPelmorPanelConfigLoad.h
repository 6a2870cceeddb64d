#pragma once

#include <juce_core/juce_core.h>

class XDeviceID;
class XOstrevinPanelConfig;

//==============================================================================
/**
    The panel-configuration load that the Pelmor line's panel devices (wall
    controllers, touch panels) share: the configuration file, the generic
    protocol definition (or its removal), the listed Lua drivers, the cache
    file, the device name and the panel start. Only the device paths and the
    class named in the log lines differ between the devices.

    Caller's thread (a proxy pool thread); blocks for each exchange. Stops at
    the first failed step (one log line) and rolls nothing back; a failed Lua
    driver upload is logged and the load goes on.
*/
struct XPelmorPanelConfigLoad
{
    /** Where a kind of panel keeps what the load writes. */
    struct XPaths
    {
        const char* className;           ///< names the log lines
        const char* panelConfig;         ///< the configuration file
        const char* genericProtocol;     ///< the generic protocol definition
        const char* luaDriverFolder;     ///< ends with "/"
    };

    /** False when device is not of the family or any step failed. */
    static bool Xload (XDeviceID* device, XOstrevinPanelConfig& config, const juce::String& driverList,
                       const juce::String& deviceName, const XPaths& paths);
};
