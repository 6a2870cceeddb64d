#include "XPelmorHeartBeat.h"
#include "XPelmorAddressing.h"

XPelmorHeartBeat::XResult XPelmorHeartBeat::Xread (XPelmorMessage& message, const juce::MemoryBlock& localMac,
                                                   XPelmorHeartBeat& heartBeat)
{
    heartBeat = {};

    const unsigned char* target = nullptr;
    const unsigned char* data = nullptr;
    juce::uint32 targetLength = 0, dataLength = 0;

    auto nextSegment = [&]
    {
        while (message.XinterpretNextSegment (target, targetLength, data, dataLength))
            if (data != nullptr && dataLength > 0)
                return true;

        return false;
    };

    bool sourceChecked = false, destinationSeen = false;

    while (! (sourceChecked && destinationSeen) && nextSegment())
    {
        const auto id = XPelmorMessage::XdetermineTargetID (target, targetLength);

        if (id == PELMOR_TARGET_INT_SRC_MAC && ! sourceChecked)
        {
            if (! XPelmorAddressing::XsourceDeviceID (data, dataLength, localMac, heartBeat.deviceID))
                return XIGNORED_SOURCE;

            sourceChecked = true;
        }
        else if (id == PELMOR_TARGET_INT_DEST_MAC)
        {
            if (! XPelmorAddressing::XdestinationMatches (data, dataLength, localMac))
                return XOTHER_DESTINATION;

            destinationSeen = true;
        }
    }

    if (! destinationSeen)
        return XINCOMPLETE;

    bool statusSeen = false, portSeen = false, ipSeen = false;

    while (! (statusSeen && portSeen && ipSeen) && nextSegment())
    {
        switch ((int) XPelmorMessage::XdetermineTargetID (target, targetLength))
        {
            case PELMOR_TARGET_SYS_STATUS:
                heartBeat.status = (unsigned int) XPelmorAddressing::Xdecimal (data, dataLength);
                statusSeen = true;
                break;

            case PELMOR_TARGET_SYS_CTRL_PORT:
                heartBeat.controlPort = XPelmorAddressing::Xdecimal (data, dataLength);
                portSeen = true;
                break;

            case PELMOR_TARGET_SYS_IP:
                heartBeat.ip = XPelmorAddressing::Xtext (data, dataLength);
                ipSeen = true;
                break;

            default:
                break;
        }
    }

    while (nextSegment())
    {
        switch ((int) XPelmorMessage::XdetermineTargetID (target, targetLength))
        {
            case PELMOR_TARGET_SYS_GATEWAY:  heartBeat.gateway = XPelmorAddressing::Xtext (data, dataLength); break;
            case PELMOR_TARGET_SYS_SUBNET:   heartBeat.subnet = XPelmorAddressing::Xtext (data, dataLength); break;
            case PELMOR_TARGET_SYS_DHCP:     heartBeat.dhcp = XPelmorAddressing::Xequals (data, dataLength, "1"); break;
            case PELMOR_TARGET_DEV_MODEL:    heartBeat.model = XPelmorAddressing::Xtext (data, dataLength); break;
            default:                         break;
        }
    }

    if (heartBeat.deviceID == 0 || heartBeat.ip.isEmpty() || heartBeat.controlPort == 0)
        return XINCOMPLETE;

    return XACCEPTED;
}
