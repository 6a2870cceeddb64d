#pragma once

#include <proxy/ostrevin/XOstrevinDeviceProxy.h>

#include <functional>

class XPelmorService;

class XOstrevinPanelConfig;

//==============================================================================
/**
    The panel-configuration load that the Pelmor line's panel devices (wall
    controllers, touch panels) share, and the frame of their commands: the configuration file, the generic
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

    /** False when proxy's identity is not of the family or any step failed.
        The exchanges go through service; once the device took deviceName,
        the proxy holds it too. */
    static bool Xload (XPelmorService& service, XDeviceProxy& proxy, XOstrevinPanelConfig& config, const juce::String& driverList,
                       const juce::String& deviceName, const XPaths& paths);

    //==============================================================================
    /** @name What the panel devices' commands share (touch panel, control
        device, wall controller) */

    /** Commands 6 and 7 of a panel that needs no exchange to go online: 6 sets
        the ready status to 1 ("b" when it changes), 7 does nothing. True when
        command was one of them; the command's result is then true. */
    static bool XperformQuietOnlineCommand (XOstrevinDeviceProxy& proxy, XProxyCommandType command);

    /** Command 19 around load: anything but an XOstrevinPanelConfig in first
        is no load at all (false, no log line, the status unchanged); otherwise
        the ready status becomes 1, or 2 when load fails. */
    static bool XrunPanelLoad (XOstrevinDeviceProxy& proxy, const juce::var& first,
                               const std::function<bool (XOstrevinPanelConfig&)>& load);
};
