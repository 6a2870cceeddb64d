#pragma once

#include "XDanteDevice.h"

/** The kind of a channel-level Dante change: a new value reported by the
    device, or the confirmation of a change this application had requested.
    The Dante layer hands these on as plain numbers: with a fixed underlying
    type a number outside the list is a value the handlers can ignore, not
    undefined behaviour. */
enum KavrelDanteConnectionChangeType : int
{
    XDANTE_RX_NAME_CHANGED = 0,
    XDANTE_RX_MUTE_CHANGED,
    XDANTE_RX_SAMPLING_CHANGED,
    XDANTE_RX_CONNECTION_CHANGED,
    XDANTE_RX_NAME_CONFIRMED,
    XDANTE_RX_MUTE_CONFIRMED,
    XDANTE_RX_CONNECTION_CONFIRMED,
    XDANTE_TX_NAME_CHANGED,
    XDANTE_TX_LABEL_CHANGED,
    XDANTE_TX_MUTE_CHANGED,
    XDANTE_TX_SAMPLING_CHANGED,
    XDANTE_TX_ENABLED_CHANGED,
    XDANTE_TX_NAME_CONFIRMED,
    XDANTE_TX_LABEL_CONFIRMED,
    XDANTE_TX_MUTE_CONFIRMED,
    XDANTE_TX_ENABLED_CONFIRMED
};

/** The value a channel-level change brings: the text of a name, label or
    subscription, the flag of a mute or enable, the rate of a sampling
    change; the other members stay at their defaults. */
struct XDanteChannelValue
{
    juce::String text;
    bool flag = false;
    juce::uint64 rate = 0;
};

//==============================================================================
/** Told of every channel-level change of a Dante device, with the value the
    device now holds, on the message thread. */
class XDanteConnectionListener
{
public:
    virtual ~XDanteConnectionListener() = default;
    virtual void XdanteConnectionInputModifiedHandler (KavrelDanteConnectionChangeType change, XBaseDevice* device, int channel,
                                                       const XDanteChannelValue& value) = 0;
    virtual void XdanteConnectionOutputModifiedHandler (KavrelDanteConnectionChangeType change, XBaseDevice* device, int channel,
                                                        const XDanteChannelValue& value) = 0;

    /** The device reported its identity, its Dante name perhaps another:
        subscriptions that named it, or name it now, read differently. */
    virtual void XdanteConnectionDeviceRenamedHandler (XBaseDevice* device)  { juce::ignoreUnused (device); }
};

/** Told when a Dante device's details change, on the message thread. */
class XDanteDetailListener
{
public:
    virtual ~XDanteDetailListener() = default;
    virtual void XdanteDeviceDetailUpdatedHandler() = 0;
};

//==============================================================================
/**
    A Dante device found on the network as the Dante views show it: it turns
    the physical device's Dante notifications into channel-level notifications
    of its own, each with the value it brings, and carries the two Dante
    commands of those views. It keeps the channel texts the notifications
    brought (taken from the device it is bound to when first asked), so
    that the views paint from it rather than from the device.

    Listeners are not owned; a view removes itself before it goes. Each
    notification calls the listeners from the last registered to the first,
    and a listener may remove itself or others during its call.

    Message thread only.
*/
class XDanteConnectionDetailDevice : public XDanteDevice
{
public:
    explicit XDanteConnectionDetailDevice (XPhysicalDevice* device);

    /** Empties both listener lists without telling the listeners. */
    ~XDanteConnectionDetailDevice() override;

    //==============================================================================
    /** Empties the Dante device name, the Dante device's initialisation, then
        NON_EDITABLE. */
    void XobjectInitialize() override;

    /** The card clone; the Dante device name into a connection-detail target.
        Other targets are logged. */
    void XobjectClone (XBaseObject* target, bool deep) override;

    /** One Dante-detail point per receive and transmit channel; the interface
        count is ignored. */
    void XsetNumOfDanteInputOutput (int interfaces, int inputs, int outputs) override;

    //==============================================================================
    /** @name Listeners: each joins its list once */
    /** @{ */
    void XaddConnectionListener (XDanteConnectionListener* listener)        { connectionListeners.addIfNotAlreadyThere (listener); }
    void XremoveConnectionListener (XDanteConnectionListener* listener)     { connectionListeners.removeFirstMatchingValue (listener); }
    void XaddDetailListener (XDanteDetailListener* listener)                { detailListeners.addIfNotAlreadyThere (listener); }
    void XremoveDetailListener (XDanteDetailListener* listener)             { detailListeners.removeFirstMatchingValue (listener); }
    /** @} */

    //==============================================================================
    /** The new Dante name becomes the component's name; the connection
        listeners are told, then a change message. */
    void XdeviceDanteIdentityChangedHandler (const juce::String& name, const juce::String&, const juce::String&) override;
    void XdeviceDanteDeviceDetailChangedHandler() override;
    void XdeviceDanteTransmitNameChanged (bool confirmed, int channel, const juce::String& name) override;
    void XdeviceDanteTransmitLabelChanged (bool confirmed, int channel, const juce::String& label) override;
    void XdeviceDanteTransmitEnabledChanged (bool confirmed, int channel, bool enabled) override;
    void XdeviceDanteTransmitMuteChanged (bool confirmed, int channel, bool muted) override;
    void XdeviceDanteTransmitSamplingChanged (int channel, juce::uint64 rate) override;
    void XdeviceDanteReceiveNameChanged (bool confirmed, int channel, const juce::String& name) override;
    void XdeviceDanteReceiveMuteChanged (bool confirmed, int channel, bool muted) override;
    void XdeviceDanteReceiveConnectionChanged (bool confirmed, int channel, const juce::String& connection) override;
    void XdeviceDanteReceiveSamplingChanged (int channel, juce::uint64 rate) override;

    //==============================================================================
    /** @name Commands of the Dante views
        Passed to device when it is Dante-capable; nothing happens otherwise
        or without a device. */
    /** @{ */
    static void XconfigDeviceUnicastPerformance (XPhysicalDevice* device, juce::uint64 latency, juce::uint64 framesPerPacket);
    static void XconfigConnectDeviceReceiveChannel (XPhysicalDevice* device, juce::uint32 channel,
                                                    const juce::String& transmitChannel, const juce::String& transmitDevice);
    /** @} */

    //==============================================================================
    /** @name The channel texts last reported; empty outside the channels */
    /** @{ */
    juce::String XgetTransmitChannelName (int channel) const            { return xtables().transmitNames[channel]; }
    juce::String XgetTransmitChannelLabel (int channel) const           { return xtables().transmitLabels[channel]; }
    juce::String XgetReceiveChannelName (int channel) const             { return xtables().receiveNames[channel]; }
    juce::String XgetReceiveConnectionName (int channel) const          { return xtables().receiveConnections[channel]; }
    /** @} */

    //==============================================================================
    juce::String danteDeviceName;       ///< the physical device's Dante name when made
    juce::String headerLabel;           ///< what the Dante view's channel headers show for the device

    static constexpr KavrelObjectID C_objectID = 702000;
    static constexpr KavrelObjectID C_guiObjectID = 420001;

private:
    struct XChannelTables
    {
        const XPhysicalDevice* source = nullptr;
        juce::StringArray transmitNames, transmitLabels, receiveNames, receiveConnections;
    };

    /** The kept texts, taken afresh from the bound device when it is not
        the one they were taken from. */
    const XChannelTables& xtables() const;
    void xkeep (juce::StringArray XChannelTables::* table, int channel, const juce::String& text);

    void xnotifyInput (KavrelDanteConnectionChangeType change, int channel, const XDanteChannelValue& value);
    void xnotifyOutput (KavrelDanteConnectionChangeType change, int channel, const XDanteChannelValue& value);

    mutable XChannelTables tables;

    juce::Array<XDanteConnectionListener*> connectionListeners;     ///< not owned
    juce::Array<XDanteDetailListener*> detailListeners;             ///< not owned

    JUCE_DECLARE_NON_COPYABLE (XDanteConnectionDetailDevice)
};
