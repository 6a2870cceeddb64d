#include "XPelmorDeviceInfoReader.h"
#include "XPelmorAddressing.h"
#include "XPelmorDataSegment.h"

#include <base/utilities/XUtility.h>

#include <cstring>

namespace
{
    void readAddress (const juce::String& text, juce::uint8* address)
    {
        XUtility::XconvertStringToIPAddress (text, address);
    }

    void readMac (const juce::String& text, juce::uint8* mac)
    {
        XUtility::XconvertStringToMacAddress (text, mac);
    }
}

XPelmorDeviceInfoReader::XResult XPelmorDeviceInfoReader::Xread (XPelmorMessage& message, const juce::MemoryBlock& localMac,
                                                                 XPelmorDeviceID& identity)
{
    XResult result;
    bool sourceSeen = false, destinationSeen = false;

    XPelmorDataSegment segment;

    while (segment.XreadNext (message))
    {
        const auto id = segment.id;

        if (id == PELMOR_TARGET_INT_SRC_MAC && ! sourceSeen)
        {
            sourceSeen = true;

            if (! XPelmorAddressing::XsourceDeviceID (segment.data, segment.length, localMac, result.deviceID))
                return result;

            continue;
        }

        if (id == PELMOR_TARGET_INT_DEST_MAC && ! destinationSeen)
        {
            destinationSeen = true;
            result.destinationMatched = XPelmorAddressing::XdestinationMatches (segment.data, segment.length, localMac);

            if (! result.destinationMatched)
                return result;

            continue;
        }

        const auto text = XPelmorAddressing::Xtext (segment.data, segment.length);
        const auto number = XPelmorAddressing::Xdecimal (segment.data, segment.length);
        const bool flag = XPelmorAddressing::Xequals (segment.data, segment.length, "1");

        // The device names each card by its type code; the proxy side turns
        // the codes into card ids through the model's card table, and would
        // overwrite ids stored here with those of type 0 (no card).
        if (id >= PELMOR_TARGET_DEV_CARD_ID_FIRST && id <= PELMOR_TARGET_DEV_CARD_ID_LAST)
        {
            identity.deviceCardType[id - PELMOR_TARGET_DEV_CARD_ID_FIRST] = number;
            continue;
        }

        if (id >= PELMOR_TARGET_DEV_CARD_VERSION_FIRST && id <= PELMOR_TARGET_DEV_CARD_VERSION_LAST)
        {
            identity.XsetCardVersion ((juce::uint32) (id - PELMOR_TARGET_DEV_CARD_VERSION_FIRST), text);
            continue;
        }

        switch ((int) id)
        {
            case PELMOR_TARGET_SYS_IP:
            {
                juce::uint8 address[4] = {};
                readAddress (text, address);
                identity.XsetDeviceIP (address);
                result.ipText = text;
                break;
            }

            case PELMOR_TARGET_SYS_GATEWAY:         readAddress (text, identity.deviceGateway); break;

            case PELMOR_TARGET_SYS_SUBNET:
            {
                readAddress (text, identity.deviceSubnetMask);
                juce::uint8 address[4];
                std::memcpy (address, identity.deviceIP, 4);
                identity.XsetDeviceIP (address);   // derives the subnet broadcast with the new mask
                break;
            }

            case PELMOR_TARGET_SYS_DHCP:            identity.deviceDHCP = flag; break;
            case PELMOR_TARGET_SYS_CTRL_PORT:       identity.deviceControlPort = number; break;
            case PELMOR_TARGET_SYS_UPDATE_PORT:     identity.deviceUpdatePort = number; break;

            case PELMOR_TARGET_SYS_MAC:
                readMac (text, identity.deviceMAC);
                identity.deviceID = XPelmorAddressing::XdeviceIDFromMac (identity.deviceMAC);
                break;

            case PELMOR_TARGET_SYS_VERSION:         identity.deviceVersion = text; break;
            case PELMOR_TARGET_SYS_DANTE1_MAC:      readMac (text, identity.deviceDanteMAC1); break;
            case PELMOR_TARGET_SYS_DANTE2_MAC:      readMac (text, identity.deviceDanteMAC2); break;
            case PELMOR_TARGET_SYS_TIME_ZONE:       identity.deviceTimeZone = text; break;
            case PELMOR_TARGET_SYS_NTP_ENABLE:      identity.deviceNTPEnabled = flag; break;
            case PELMOR_TARGET_SYS_DNS_IP:          readAddress (text, identity.deviceDNSIP); break;
            case PELMOR_TARGET_DEV_MODEL:           identity.deviceModelName = text; break;
            case PELMOR_TARGET_DEV_NAME:            identity.deviceName = text; break;
            case PELMOR_TARGET_DEV_PASSWORD:        identity.devicePassword = text; break;
            case PELMOR_TARGET_DEV_SAMPLING_RATE:   identity.deviceSamplingRate = number; break;
            case PELMOR_TARGET_DEV_SERIAL_NUMBER:   identity.XsetDeviceSerialNumber (text); break;
            case PELMOR_TARGET_DEV_MAIN_BOARD_VERSION: identity.XsetDeviceMainBoardVersion (text); break;
            case PELMOR_TARGET_DEV_CARD_ID_DANTE:   identity.deviceDanteCardType = number; break;
            case PELMOR_TARGET_DEV_QUORV_RECOVERY:  identity.deviceQuorvRecovery = flag; break;
            case PELMOR_TARGET_DEV_3RD_PARTY_CTL:   identity.deviceThirdPartyControl = flag; break;
            default:                                break;
        }
    }

    result.complete = result.destinationMatched && result.deviceID != 0 && result.ipText.isNotEmpty()
                   && identity.deviceControlPort != 0 && identity.deviceUpdatePort != 0;
    return result;
}
