#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Told what the Dante layer learns of a device, in the order it learns it:
    identity, channel counts, then each interface and its online state.

    Called on the Dante processing thread once it exists; at start-up the
    restored device list replays stored devices through it on the message
    thread.
*/
class XDanteNetworkListener
{
public:
    virtual ~XDanteNetworkListener() = default;

    virtual void XdeviceIdentityUpdateHandler (const juce::String& name, const juce::String& vendor,
                                               juce::uint64 manufacturerId, const juce::String& productType,
                                               juce::uint64 modelId, const juce::String& productVersion) = 0;

    virtual void XdeviceNumberOfDanteIOUpdateHandler (const juce::String& name, int inputs, int outputs) = 0;

    /** mac: six bytes; ip: the IPv4 address as a number in host byte order. */
    virtual void XdeviceInterfaceUpdateHandler (const juce::String& name, juce::uint64 deviceId, int interfaceCount,
                                                int index, const juce::uint8* mac, juce::uint32 ip) = 0;

    virtual void XdeviceInterfaceOnlineStatusUpdateHandler (const juce::String& name, juce::uint64 deviceId,
                                                            int index, bool online, int value) = 0;
};
