#pragma once

#include <network/pelmor/XPelmorMessage.h>

#include <unordered_map>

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

//==============================================================================
/**
    The heartbeat read last from each sender, with what it said. A device
    repeats its heartbeat byte for byte while nothing about it changes, so the
    port's thread need not read an equal one again: with hundreds of devices
    that reading was most of what their heartbeats cost.

    Keyed by the sender's address and valid for one local MAC: a new MAC
    forgets every sender. Holds at most C_maximumSenders, so that datagrams
    from ever new addresses cannot grow it; the one that would pass the limit
    forgets the others first. Any thread.
*/
class XPelmorHeartBeatMemo
{
public:
    /** True when frame (length bytes) is the heartbeat remembered for
        senderIP under localMac; heartBeat and result then hold what reading
        it gave. */
    bool Xrecall (const juce::String& senderIP, const unsigned char* frame, juce::uint32 length,
                  const juce::MemoryBlock& localMac, XPelmorHeartBeat& heartBeat, XPelmorHeartBeat::XResult& result) const;

    /** Remembers what reading frame, sent by senderIP, gave under localMac. */
    void Xremember (const juce::String& senderIP, const unsigned char* frame, juce::uint32 length,
                    const juce::MemoryBlock& localMac, const XPelmorHeartBeat& heartBeat, XPelmorHeartBeat::XResult result);

    static constexpr size_t C_maximumSenders = 4096;

private:
    struct XEntry
    {
        juce::MemoryBlock frame;
        XPelmorHeartBeat heartBeat;
        XPelmorHeartBeat::XResult result = XPelmorHeartBeat::XINCOMPLETE;
    };

    mutable juce::CriticalSection lock;
    juce::MemoryBlock mac;                               // under lock
    std::unordered_map<juce::String, XEntry> senders;    // under lock
};
