#pragma once

#include <network/pelmor/XPelmorMessage.h>

//==============================================================================
/**
    What a device's "HeartBeat" datagram says. A heartbeat lists "/Int/SrcMac"
    (the device's MAC), "/Int/DestMac" (this application's MAC or the broadcast
    MAC), then "/Sys/Status", "/Sys/CtrlPort" and "/Sys/Ip" in any order, then
    "/Sys/Gateway", "/Sys/Subnet", "/Sys/Dhcp" and "/Dev/Model". Gateway,
    subnet, DHCP and model count only after the first three: a heartbeat that
    lists its gateway before its status loses the gateway. Segments without
    data are passed over.

    A pure reader of an attached message; any thread.
*/
struct XPelmorHeartBeat
{
    enum XResult
    {
        XACCEPTED,            ///< a device heartbeat meant for this application, complete
        XIGNORED_SOURCE,      ///< this application's own heartbeat, or a source that is no MAC
        XOTHER_DESTINATION,   ///< addressed to another station
        XINCOMPLETE           ///< no device ID, IP or control port
    };

    juce::uint64 deviceID = 0;
    unsigned int status = 0;
    int controlPort = 0;
    juce::String ip, gateway, subnet, model;
    bool dhcp = false;

    /** Reads the segments of message, attached to a "HeartBeat" frame, from
        where its walk stands. localMac is this application's MAC text. */
    static XResult Xread (XPelmorMessage& message, const juce::MemoryBlock& localMac, XPelmorHeartBeat& heartBeat);
};
