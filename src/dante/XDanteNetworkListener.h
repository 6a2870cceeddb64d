#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    Told what the Dante layer learns of a device, by device name: identity,
    channel counts, each interface and its online state, then versions,
    format, clocking, statistics and channels as they change.

    Called on the Dante processing thread once it exists; at start-up the
    restored device list replays stored devices through it on the message
    thread. The later reports have empty defaults for listeners that need
    only the first.
*/
class XDanteNetworkListener
{
public:
    virtual ~XDanteNetworkListener() = default;

    virtual void XdeviceOnlineStatusUpdateHandler (const juce::String& /*name*/, bool /*online*/) {}

    /** The device took newName from this application: its record under
        oldName ends without the device going offline, and it is found again
        under newName. */
    virtual void XdeviceRenamedHandler (const juce::String& /*oldName*/, const juce::String& /*newName*/) {}

    virtual void XdeviceIdentityUpdateHandler (const juce::String& name, const juce::String& vendor,
                                               juce::uint64 manufacturerId, const juce::String& productType,
                                               juce::uint64 modelId, const juce::String& productVersion) = 0;

    /** mac: six bytes; ip: the IPv4 address as a number in host byte order. */
    virtual void XdeviceInterfaceUpdateHandler (const juce::String& name, juce::uint64 deviceId, int interfaceCount,
                                                int index, const juce::uint8* mac, juce::uint32 ip) = 0;

    virtual void XdeviceInterfaceOnlineStatusUpdateHandler (const juce::String& name, juce::uint64 deviceId,
                                                            int index, bool online, int value) = 0;

    /** Addresses in host byte order. */
    virtual void XdeviceInterfaceDetailUpdateHandler (const juce::String&, int /*index*/, juce::uint32 /*subnet*/,
                                                      juce::uint32 /*gateway*/, juce::uint32 /*dns*/, bool /*dhcp*/) {}
    virtual void XdeviceVersionUpdateHandler (const juce::String&, const juce::String& /*model*/,
                                              const juce::String& /*software*/, const juce::String& /*firmware*/,
                                              juce::uint32 /*capabilityFlags*/) {}
    virtual void XdeviceSamplingRateUpdateHandler (const juce::String&, juce::uint64, const juce::Array<juce::uint64>&) {}
    virtual void XdeviceEncodingUpdateHandler (const juce::String&, juce::uint64, const juce::Array<juce::uint64>&) {}
    virtual void XdeviceClockingDetailUpdateHandler (const juce::String&, juce::uint32 /*servo*/, bool /*preferred*/,
                                                     juce::int32 /*drift*/, juce::int32 /*maxDrift*/,
                                                     juce::uint16 /*capabilities*/) {}
    virtual void XdeviceClockingStateUpdateHandler (const juce::String&, int /*port*/, juce::uint32 /*state*/) {}

    /** Each word: utilisation in the high 32 bits, error count in the low. */
    virtual void XdeviceIfstatUpdateHandler (const juce::String&, int /*index*/, juce::uint64 /*tx*/,
                                             juce::uint64 /*rx*/, juce::uint16 /*flags*/) {}
    virtual void XdeviceUnicastLatencyUpdateHandler (const juce::String&, juce::uint64 /*txLatency*/,
                                                     juce::uint64 /*txFpp*/, juce::uint64 /*rxLatency*/) {}

    virtual void XdeviceNumberOfDanteIOUpdateHandler (const juce::String& name, int inputs, int outputs) = 0;

    virtual void XdeviceDanteTransmitChannelNameChangedHandler (const juce::String&, int, const juce::String& /*name*/,
                                                                const juce::String& /*label*/) {}
    virtual void XdeviceDanteTransmitChannelInfoChangedHandler (const juce::String&, int, juce::uint32 /*rate*/,
                                                                bool /*enabled*/, bool /*muted*/) {}
    virtual void XdeviceDanteReceiveChannelNameChangedHandler (const juce::String&, int, const juce::String&) {}
    virtual void XdeviceDanteReceiveChannelConnectionChangedHandler (const juce::String&, int, const juce::String&) {}
    virtual void XdeviceDanteReceiveChannelInfoChangedHandler (const juce::String&, int, juce::uint32 /*rate*/,
                                                               bool /*muted*/) {}
};
