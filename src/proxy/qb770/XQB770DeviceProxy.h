#pragma once

#include <proxy/core/XDeviceProxy.h>

//==============================================================================
/**
    The live counterpart of one QB770 network-to-serial bridge. It is online
    while its replies to the 10 s discovery keep coming (the tolerance has 10 s
    extra), and answers remote command 22 by broadcasting a new configuration
    taken from the identity argument, then asking for a fresh reply.

    Threads: the QB770 manager calls it on the UDP server's threads; command
    22 runs on a pool thread; the tick on the message thread.
*/
class XQB770DeviceProxy : public XDeviceProxy
{
public:
    /** Takes ownership of identity. */
    explicit XQB770DeviceProxy (XDeviceID* identity);

    /** Command 22: the argument's bridge identity is configured. Any other
        command is the base's (unknown, false). */
    using XDeviceProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (XProxyCommandType command, juce::var a1) override;

    /** Takes a reply that differs from the record held, then posts "k" so
        the physical device's change listeners (the setup screens) see the
        bridge's new settings; the base posts only a changed id or name. */
    bool XcheckAndUpdateDeviceID (XDeviceID* reported) override;

    /** Posts "O" and joins or leaves the network timer when the flag changes. */
    bool XsetProxyOnlineStatus (bool online) override;

    juce::String XgetDeviceImageName() const override   { return C_defaultQB770DeviceImageName; }

    /** "device_qb770_png". */
    static const juce::String C_defaultQB770DeviceImageName;

    /** Milliseconds between the configuration and the discovery request that follows it. */
    static constexpr int C_configurationPauseMs = 100;
};
