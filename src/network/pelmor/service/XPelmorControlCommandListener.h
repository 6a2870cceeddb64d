#pragma once

#include <network/pelmor/XPelmorMessage.h>

class XPelmorDeviceID;

//==============================================================================
/**
    The device side of the Pelmor service: what it hands on when a peer talks
    to this application as if it were a device (through a device-side TCP
    server of protocol 1, or UDP datagrams addressed to this application's
    MAC). The application itself registers no implementation.

    Called on the device-side connection threads, the UDP processor threads
    and the reset thread, several at once.
*/
class XPelmorControlCommandListener
{
public:
    virtual ~XPelmorControlCommandListener() = default;

    /** A "ProjectGroup" request: the group is cleared first, then set to ids. */
    virtual void XprojectGroupCleared() = 0;
    virtual void XprojectGroupSet (const juce::Array<juce::uint64>& deviceIDs) = 0;

    /** A device-side update connection came or went, by its ID. */
    virtual void XupdateConnectionCreated (unsigned int connectionID) = 0;
    virtual void XupdateConnectionRemoved (unsigned int connectionID) = 0;

    /** Reset this station (a "Reset" request, five seconds after its answer
        left, or a UDP "Reset"). */
    virtual void XresetRequested() = 0;

    /** A UDP "SetEthernet" from deviceID: the IP, gateway, subnet, DHCP and DNS
        settings in settings. */
    virtual void XnetworkSetupRequested (juce::uint64 deviceID, const XPelmorDeviceID& settings) = 0;

    /** One segment of a device-side command (internal targets, those that
        begin "/Int/", to the first, all others to the second); answer is the
        "Ok" being built, of the request's kind, which the listener may fill. */
    virtual void XinternalCommandSegment (KavrelPelmorCommandID command, const unsigned char* target, juce::uint32 targetLength,
                                          const unsigned char* data, juce::uint32 dataLength, XPelmorMessage& answer) = 0;
    virtual void XcommandSegment (KavrelPelmorCommandID command, const unsigned char* target, juce::uint32 targetLength,
                                  const unsigned char* data, juce::uint32 dataLength, XPelmorMessage& answer) = 0;

    /** A file command ("GetFileInfo", "UploadFile", "DownloadFile",
        "DeleteFile") whole, with the "Ok" answer to fill. */
    virtual void XfileCommand (KavrelPelmorCommandID command, const unsigned char* frame, juce::uint32 length,
                               XPelmorMessage& answer) = 0;
};
