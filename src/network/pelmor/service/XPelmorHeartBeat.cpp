#include "XPelmorHeartBeat.h"
#include "XPelmorAddressing.h"
#include "XPelmorDataSegment.h"

#include <cstring>

XPelmorHeartBeat::XResult XPelmorHeartBeat::Xread (XPelmorMessage& message, const juce::MemoryBlock& localMac,
                                                   XPelmorHeartBeat& heartBeat)
{
    heartBeat = {};

    XPelmorDataSegment segment;

    bool sourceChecked = false, destinationSeen = false;

    while (! (sourceChecked && destinationSeen) && segment.XreadNext (message))
    {
        const auto id = segment.id;

        if (id == PELMOR_TARGET_INT_SRC_MAC && ! sourceChecked)
        {
            if (! XPelmorAddressing::XsourceDeviceID (segment.data, segment.length, localMac, heartBeat.deviceID))
                return XIGNORED_SOURCE;

            sourceChecked = true;
        }
        else if (id == PELMOR_TARGET_INT_DEST_MAC)
        {
            if (! XPelmorAddressing::XdestinationMatches (segment.data, segment.length, localMac))
                return XOTHER_DESTINATION;

            destinationSeen = true;
        }
    }

    if (! destinationSeen)
        return XINCOMPLETE;

    bool statusSeen = false, portSeen = false, ipSeen = false;

    while (! (statusSeen && portSeen && ipSeen) && segment.XreadNext (message))
    {
        switch ((int) segment.id)
        {
            case PELMOR_TARGET_SYS_STATUS:
                heartBeat.status = (unsigned int) XPelmorAddressing::Xdecimal (segment.data, segment.length);
                statusSeen = true;
                break;

            case PELMOR_TARGET_SYS_CTRL_PORT:
                heartBeat.controlPort = XPelmorAddressing::Xdecimal (segment.data, segment.length);
                portSeen = true;
                break;

            case PELMOR_TARGET_SYS_IP:
                heartBeat.ip = XPelmorAddressing::Xtext (segment.data, segment.length);
                ipSeen = true;
                break;

            default:
                break;
        }
    }

    while (segment.XreadNext (message))
    {
        switch ((int) segment.id)
        {
            case PELMOR_TARGET_SYS_GATEWAY:  heartBeat.gateway = XPelmorAddressing::Xtext (segment.data, segment.length); break;
            case PELMOR_TARGET_SYS_SUBNET:   heartBeat.subnet = XPelmorAddressing::Xtext (segment.data, segment.length); break;
            case PELMOR_TARGET_SYS_DHCP:     heartBeat.dhcp = XPelmorAddressing::Xequals (segment.data, segment.length, "1"); break;
            case PELMOR_TARGET_DEV_MODEL:    heartBeat.model = XPelmorAddressing::Xtext (segment.data, segment.length); break;
            default:                         break;
        }
    }

    if (heartBeat.deviceID == 0 || heartBeat.ip.isEmpty() || heartBeat.controlPort == 0)
        return XINCOMPLETE;

    return XACCEPTED;
}

//==============================================================================
bool XPelmorHeartBeatMemo::Xrecall (const juce::String& senderIP, const unsigned char* frame, juce::uint32 length,
                                    const juce::MemoryBlock& localMac, XPelmorHeartBeat& heartBeat,
                                    XPelmorHeartBeat::XResult& result) const
{
    const juce::ScopedLock sl (lock);

    if (localMac != mac)
        return false;

    const auto found = senders.find (senderIP);

    if (found == senders.end() || found->second.frame.getSize() != length
        || std::memcmp (found->second.frame.getData(), frame, length) != 0)
        return false;

    heartBeat = found->second.heartBeat;
    result = found->second.result;
    return true;
}

void XPelmorHeartBeatMemo::Xremember (const juce::String& senderIP, const unsigned char* frame, juce::uint32 length,
                                      const juce::MemoryBlock& localMac, const XPelmorHeartBeat& heartBeat,
                                      XPelmorHeartBeat::XResult result)
{
    const juce::ScopedLock sl (lock);

    if (localMac != mac)
    {
        senders.clear();
        mac = localMac;
    }

    if (senders.size() >= C_maximumSenders && senders.find (senderIP) == senders.end())
        senders.clear();

    auto& entry = senders[senderIP];
    entry.frame.replaceAll (frame, length);
    entry.heartBeat = heartBeat;
    entry.result = result;
}
