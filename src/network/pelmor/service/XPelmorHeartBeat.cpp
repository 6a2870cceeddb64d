#include "XPelmorHeartBeat.h"
#include "XPelmorAddressing.h"
#include "XPelmorDataSegment.h"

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
