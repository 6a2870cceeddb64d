#pragma once

#include <network/pelmor/XPelmorMessage.h>

#include <base/identities/XPelmorDeviceID.h>

//==============================================================================
/**
    Reads a device's answer to "DevInfo" into an identity: addresses, ports,
    MACs, versions, names, cards and flags, one target each. The answer counts
    only when its "/Int/DestMac" names this application (or every station),
    its "/Int/SrcMac" is a MAC other than this application's, and it carries
    an IP and both ports.

    A pure reader of an attached message; any thread.
*/
struct XPelmorDeviceInfoReader
{
    struct XResult
    {
        bool complete = false;            ///< all of the above holds
        bool destinationMatched = false;
        juce::uint64 deviceID = 0;        ///< from "/Int/SrcMac"
        juce::String ipText;              ///< "/Sys/Ip" as sent
    };

    /** Fills identity from the segments of message (attached to the answer)
        and says whether the answer counts. */
    static XResult Xread (XPelmorMessage& message, const juce::MemoryBlock& localMac, XPelmorDeviceID& identity);
};
