#pragma once

#include <proxy/core/XDeviceProxy.h>
#include "XDanteLayerLink.h"

#include <base/identities/XDanteDeviceID.h>

#include <array>
#include <functional>
#include <memory>

class XDanteProcessDevice;
class XDanteRouteProcessor;

//==============================================================================
/**
    The live image of one Dante device of any maker: its identity (an
    XDanteDeviceID), the state of its two interfaces, clocking, latency,
    interface statistics and one table each of transmit and receive channels,
    with the configuration commands the user sends it.

    The proxy manager (XDanteDeviceProxyManager) writes every report into it
    and sends the action letter of each change; the physical device reads the
    values back through the getters. Channel commands store the requested
    value at once and mark it pending; the device's next report confirms it,
    and a refusal or a time-out puts the previous value back with its change
    letter again, so that the views always end up showing the device.

    Message thread only: the manager hands the Dante thread's reports over to
    it, and the commands only post their requests to the Dante thread.
*/
class XDanteDeviceProxy : public XDeviceProxy
{
public:
    /** Takes ownership of identity; the commands go through the process's
        Dante layer. */
    explicit XDanteDeviceProxy (XDeviceID* identity);

    /** Takes ownership of identity; the commands go through dante, which
        must outlive the proxy and the requests it queued. */
    XDanteDeviceProxy (XDeviceID* identity, XDanteLayerLink& dante);
    ~XDanteDeviceProxy() override;

    static constexpr int C_numChannels = 128;
    static constexpr int C_numInterfaces = XDanteDeviceID::C_maxInterfaces;

    /** Pending bits of the channel commands. */
    enum PendingBit : juce::uint16
    {
        pendingTxName    = 0x01,
        pendingTxLabel   = 0x02,
        pendingTxEnable  = 0x04,
        pendingTxMute    = 0x08,
        pendingRxName    = 0x20,
        pendingRxMute    = 0x40,
        pendingRxConnect = 0x80
    };

    static const juce::String C_defaultDanteDeviceImageName;   ///< "device_dante_png"
    static const juce::Array<juce::uint64> C_emptyAvailableList;

    //==============================================================================
    /** The held identity as a Dante identity, or null. */
    XDanteDeviceID* XgetDanteIdentity() const noexcept   { return dynamic_cast<XDanteDeviceID*> (identity.get()); }

    /** The row of the known Dante makers' logo table for a manufacturer id as
        the Dante network reports it; -1 for 0 and an unknown maker. */
    static int XgetKnownVendorRow (juce::uint64 manufacturerID) noexcept;

    const juce::uint8* XgetDeviceMacAddress() const noexcept override;
    const juce::uint8* XgetDeviceIPAddress() const noexcept override;
    bool XgetDeviceDHCPEnableFlag() const noexcept override;
    int XgetNetworkViewGUIObjectID() const override                  { return 410007; }
    juce::String XgetDeviceImageName() const override                { return C_defaultDanteDeviceImageName; }

    /** Receive channels for kind 2 (Dante) behaviour 0 (input), transmit
        channels for kind 2 behaviour 1 (output), 0 otherwise. */
    int XgetNumIOPoints (int kind, int behaviour) const;

    /** Stores the flag and sends "q" when it changed; online joins the
        network timer, offline leaves it. */
    bool XsetProxyOnlineStatus (bool online) override;

    /** Asks for the interface statistics while online and polling. */
    void XtimerCallback() override;

    /** Stores what differs ("p" when anything did). */
    void XdeviceIdentityUpdate (const juce::String& name, const juce::String& manufacturerName, juce::uint64 manufacturerId,
                                const juce::String& modelName, juce::uint64 modelId, const juce::String& modelVersion);

    //==============================================================================
    int XgetDanteNumOfInterface() const;
    int XgetDanteNumOfInput() const;
    int XgetDanteNumOfOutput() const;
    int XgetDanteInterfaceSpeed (int n) const;
    const juce::uint8* XgetDanteDeviceIp (int n) const;
    const juce::uint8* XgetDanteDeviceSubnetMask (int n) const;
    const juce::uint8* XgetDanteDeviceGateway (int n) const;
    bool XgetDanteDeviceDHCP (int n) const;
    const juce::uint8* XgetDanteDeviceMac (int n) const;

    const juce::String& XgetDanteTransmitChannelName (int n) const;
    const juce::String& XgetDanteTransmitChannelLabel (int n) const;
    int XgetDanteTransmitChannelSamplingRate (int n) const;
    bool XgetDanteTransmitChannelMuteState (int n) const;
    bool XgetDanteTransmitChannelEnableState (int n) const;
    const juce::String& XgetDanteReceiveChannelName (int n) const;
    int XgetDanteReceiveChannelSamplingRate (int n) const;
    bool XgetDanteReceiveChannelMuteState (int n) const;
    const juce::String& XgetDanteReceiveConnectionName (int n) const;

    //==============================================================================
    /** @name Commands (message thread) */
    void XsendDeviceSoftReset();
    void XsendDeviceIdentify();
    void XsendDeviceIfstatClearError();
    void XconfigDeviceClockingPerferredMaster (bool preferred);
    void XconfigDeviceClockingSlaveOnly (bool slaveOnly);
    void XconfigDeviceSamplingRate (juce::uint64 rate);
    void XconfigDeviceEncodingFormat (juce::uint64 encoding);
    void XconfigDeviceInterfaceDynamic (int interfaceIndex);

    /** Addresses with the first octet in the most significant byte. Refused
        before sending when the address is not a unicast host address or the
        mask not contiguous: the device would drop off the network. */
    void XconfigDeviceInterfaceStatic (int interfaceIndex, int address, int mask, int dns, int gateway);

    void XconfigDeviceUnicastPerformance (juce::uint64 latencyUs, juce::uint64 framesPerPacket);
    void XconfigConnectDeviceReceiveChannel (unsigned channel, const juce::String& transmitDevice, const juce::String& transmitChannel);
    void XconfigClearDeviceReceiveChannel (unsigned channel);
    /** An empty name gives the channel its default name ("01" to "128"). */
    void XconfigSetDeviceReceiveChannelName (unsigned channel, const juce::String& name);
    void XconfigSetDeviceTransmitChannelLabel (unsigned channel, const juce::String& label);
    void XconfigSetDeviceReceiveChannelMute (unsigned channel, bool muted);
    void XconfigSetDeviceTransmitChannelMute (unsigned channel, bool muted);
    void XconfigSetDeviceTransmitChannelEnable (unsigned channel, bool enabled);
    void XconfigSetDeviceName (const juce::String& newName);

    /** True for a unicast host address with a contiguous mask (first octet in
        the most significant byte). */
    static bool XisUsableStaticAddress (juce::uint32 address, juce::uint32 mask);

    //==============================================================================
    /** @name State the manager stored from the device's reports */
    /** @{ */
    bool XisAnnounced() const noexcept                                  { return announced; }
    int XgetDeviceOnlineStatus() const noexcept                         { return deviceOnlineStatus; }

    /** Interface n's link; false outside 0 and 1. */
    bool XgetDanteInterfaceOnline (int n) const noexcept                { return xinterface (n) ? interfaceOnline[n] : false; }
    juce::uint64 XgetDanteUnicastLatency() const noexcept               { return unicastLatency; }
    juce::uint64 XgetDanteLatencyFramesPerPacket() const noexcept       { return latencyFramesPerPacket; }
    juce::uint64 XgetDanteLatencyMinimum() const noexcept               { return latencyMinimum; }

    /** The clock's state on port n (0 and 1) as number and as the Dante
        layer's text; 0 and empty outside them. */
    juce::int32 XgetDanteClockState (int n) const noexcept              { return xinterface (n) ? clockState[n] : 0; }
    juce::String XgetDanteClockStateName (int n) const                  { return xinterface (n) ? clockStateName[n] : juce::String(); }
    juce::int32 XgetDanteClockServoState() const noexcept               { return clockServoState; }
    const juce::String& XgetDanteClockServoStateName() const noexcept   { return clockServoStateName; }
    juce::int32 XgetDanteClockDrift() const noexcept                    { return clockDrift; }
    juce::int32 XgetDanteClockMaxDrift() const noexcept                 { return clockMaxDrift; }
    juce::uint16 XgetDanteClockCapabilityFlag() const noexcept          { return clockCapabilityFlag; }

    /** Interface n's statistics; 0 outside 0 and 1. */
    juce::uint32 XgetDanteInterfaceTxUtilisation (int n) const noexcept { return xinterface (n) ? txUtilisation[n] : 0; }
    juce::uint32 XgetDanteInterfaceRxUtilisation (int n) const noexcept { return xinterface (n) ? rxUtilisation[n] : 0; }
    juce::uint32 XgetDanteInterfaceTxErrors (int n) const noexcept      { return xinterface (n) ? txErrors[n] : 0; }
    juce::uint32 XgetDanteInterfaceRxErrors (int n) const noexcept      { return xinterface (n) ? rxErrors[n] : 0; }
    juce::uint16 XgetDanteInterfaceFlags (int n) const noexcept         { return xinterface (n) ? interfaceFlags[n] : (juce::uint16) 0; }

    /** The whole channel tables, C_numChannels entries each, whatever the
        device's channel counts. */
    const juce::StringArray& XgetDanteTransmitChannelNames() const noexcept                 { return txName; }
    const juce::StringArray& XgetDanteTransmitChannelLabels() const noexcept                { return txLabel; }
    const juce::StringArray& XgetDanteReceiveChannelNames() const noexcept                  { return rxName; }
    const juce::StringArray& XgetDanteReceiveConnectionNames() const noexcept               { return rxConnection; }
    const std::array<int, C_numChannels>& XgetDanteTransmitSamplingRates() const noexcept   { return txSamplingRate; }
    const std::array<int, C_numChannels>& XgetDanteReceiveSamplingRates() const noexcept    { return rxSamplingRate; }
    const std::array<bool, C_numChannels>& XgetDanteTransmitEnableStates() const noexcept   { return txEnabled; }
    const std::array<bool, C_numChannels>& XgetDanteTransmitMuteStates() const noexcept     { return txMuted; }
    const std::array<bool, C_numChannels>& XgetDanteReceiveMuteStates() const noexcept      { return rxMuted; }

    /** The PendingBit set of channel n; 0 outside the table. */
    juce::uint16 XgetPendingBits (int n) const noexcept     { return n >= 0 && n < C_numChannels ? pending[(size_t) n] : (juce::uint16) 0; }
    /** @} */

    /** Whether the interface statistics are asked for while online; the
        physical device's periodic statistics switch sets it. */
    bool XisStatisticsPolling() const noexcept              { return statisticsPolling; }
    void XsetStatisticsPolling (bool poll) noexcept         { statisticsPolling = poll; }

    /** How the process's Dante layer queues the commands; tests put in their
        own. The default posts to the Dante thread. */
    using XDanteRequestPoster = XDanteLayerLink::XPoster;
    static void XsetRequestPoster (XDanteRequestPoster poster);

private:
    // The manager stores every report of the Dante layer here and sends its
    // change letter; nothing else writes these.
    friend class XDanteDeviceProxyManager;

    static bool xinterface (int n) noexcept                 { return n >= 0 && n < C_numInterfaces; }

    bool ioCountsReceived = false;
    bool identityReceived = false;
    bool announced = false;
    bool statisticsPolling = false;

    int deviceOnlineStatus = 0;
    bool interfaceOnline[C_numInterfaces] {};
    juce::uint64 unicastLatency = 0, latencyFramesPerPacket = 0, latencyMinimum = 0;
    juce::int32 clockState[C_numInterfaces] {};
    juce::String clockStateName[C_numInterfaces];
    juce::int32 clockServoState = 6;
    juce::String clockServoStateName;
    juce::int32 clockDrift = 0, clockMaxDrift = 0;
    juce::uint16 clockCapabilityFlag = 0;
    juce::uint32 txUtilisation[C_numInterfaces] {}, rxUtilisation[C_numInterfaces] {};
    juce::uint32 txErrors[C_numInterfaces] {}, rxErrors[C_numInterfaces] {};
    juce::uint16 interfaceFlags[C_numInterfaces] {};
    juce::uint32 interfaceSpeed[C_numInterfaces] {};

    juce::StringArray txName, txLabel, rxName, rxConnection;
    std::array<int, C_numChannels> txSamplingRate {}, rxSamplingRate {};
    std::array<bool, C_numChannels> txEnabled {}, txMuted {}, rxMuted {};
    std::array<juce::uint16, C_numChannels> pending {};

    bool xcommandStart (const char* command) const;
    bool xchannelValid (const char* command, unsigned channel) const;
    bool xinterfaceValid (const char* getter, int n) const;
    bool xchannelReadable (const char* getter, int n, bool transmit) const;

    /** Posts work to the Dante thread for the record of this device; a
        missing record is logged with missingLine (plus the name and suffix)
        and counts as a refusal. */
    using XDanteWork = std::function<void (XDanteLayerLink&, XDanteProcessDevice&, std::function<void (bool)> outcome)>;
    void xpost (const juce::String& missingLine, const juce::String& suffix, XDanteWork work, std::function<void()> refused = {});

    /** The outcome of a channel request: a refusal puts previous back when
        the value still is the requested one, clears bit and sends letter. */
    template <typename Value>
    std::function<void()> xrevertOn (Value& slot, Value requested, Value previous, int channel, juce::uint16 bit,
                                          XProxyActionType letter);

    /** A routing processor's operation on one channel flag. */
    using XDanteFlagOperation = void (XDanteRouteProcessor::*) (XDanteProcessDevice&, unsigned, bool, std::function<void (bool)>);

    /** The mute and enable commands: store, mark pending, post, revert on refusal. */
    void xsetChannelFlag (const char* command, const char* missingLine, unsigned channel, std::array<bool, C_numChannels>& table,
                          bool value, juce::uint16 bit, XProxyActionType letter, XDanteFlagOperation operation);

    XDanteLayerLink& dante;
    std::shared_ptr<bool> alive;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDanteDeviceProxy)
};
