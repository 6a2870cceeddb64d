#pragma once

#include <proxy/dante/XDanteDeviceProxy.h>

#include <base/identities/XDanteDeviceID.h>
#include <model/component/XNamedComponent.h>
#include <model/devices/XDeviceSeam.h>

//==============================================================================
/** What a status listener may further follow of a physical device: the
    project devices listen through XPhysicalDeviceStatusListener alone; views
    that show flags and test results implement this too. Message thread. */
class XPhysicalDeviceStatusDetailListener : public XPhysicalDeviceStatusListener
{
public:
    /** A Dante module was paired with (or taken from) the device. */
    virtual void XdeviceDanteComponentAddedHandler (XPhysicalDevice*) {}
    virtual void XdeviceStatusFlagChangedHandler (XPhysicalDevice*) {}
    virtual void XdeviceLocalStatusFlagChangedHandler (XPhysicalDevice*) {}
    virtual void XdeviceNetworkTestResultChangedHandler (XPhysicalDevice*) {}
    /** The proxy's USB load reported progress (both false), success
        (finished) or failure (failed). */
    virtual void XdeviceUSBStatusChangedHandler (XPhysicalDevice*, bool finished, bool failed) { juce::ignoreUnused (finished, failed); }
};

/** The Dante device's own online state, for the Dante listeners that follow it. */
class XPhysicalDanteDeviceOnlineListener : public XPhysicalDanteDeviceStatusListener
{
public:
    virtual void XdeviceDanteDeviceOnlineStatusChangedHandler (XPhysicalDevice*, bool) {}
};

//==============================================================================
/**
    The application's object for one device seen on the network (or restored
    from the device list): it wraps the device's proxy, and for a device of
    the maker with a Dante module inside also the proxy of that module (the
    Dante auxiliary proxy). Views and project devices read it, never the
    proxies, and follow it through its listener lists.

    One class serves every physical-device object id of the factory (320000
    to 320015); the id decides the network-view tile and the size. The family
    operations (firmware, recovery, network setup) belong to later work.

    Action letters of either proxy are decoded once here
    (XBaseProxy::XdecodeActionMessage) and become listener calls that carry
    the value they announce:
    "a", "j", "k" a change message; "b" and "c"/"O" the ready and online state,
    edge-triggered; "d" the name; "e" status flags; "f" local status; "g"/"h"
    test results; Dante letters ("p" to "z", "A" to "N") go to the Dante
    listeners, a paired channel letter confirmed in upper case. Anything
    else is logged as unhandled.

    Borrows its proxies (their managers own them); owned by the physical
    device manager. Message thread only.
*/
class XProxyPhysicalDevice : public XNamedComponent,
                             public XPhysicalDevice
{
public:
    /** Attaches to proxy's broadcasters; proxy may be null. */
    explicit XProxyPhysicalDevice (XDeviceProxy* proxy);

    /** Tells the status listeners, detaches from both proxies. */
    ~XProxyPhysicalDevice() override;

    /** The named component's, then the size and the proxy's device name. */
    void XobjectInitialize() override;

    /** Physical devices are not cloned: logged, nothing copied. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    void actionListenerCallback (const juce::String& message) override;

    //==============================================================================
    XDeviceProxy* XgetDeviceProxy() const noexcept            { return proxy; }
    XDeviceProxy* XgetDanteAuxProxy() const noexcept          { return danteAuxProxy; }

    /** Replaces the Dante auxiliary proxy (null clears it) and tells the
        status listeners. */
    void XsetDanteAuxDeviceProxy (XDeviceProxy* dante);

    /** The tile's object id: by this device's object id; the proxy's own
        without a row, 410000 without a proxy. */
    virtual int XgetNetworkViewGUIObjectID() const;

    /** "Unknown" for every device but the maker's ("Kavrel"). */
    virtual juce::String XgetDeviceVendor() const;

    static const juce::String C_3rdPartyVendorName;      ///< "Unknown"
    static const juce::String C_deviceDefaultImageName;  ///< "device_default_png"

    /** The tile id and size of a physical-device object id; false for an id
        that is none. */
    static bool XgetClassLayout (KavrelObjectID id, int& tileId, int& width, int& height);

    //==============================================================================
    /** @name XPhysicalDevice */
    void XaddStatusListener (XPhysicalDeviceStatusListener* listener) override;
    void XremoveStatusListener (XPhysicalDeviceStatusListener* listener) override;
    void XaddDanteStatusListener (XPhysicalDanteDeviceStatusListener* listener) override;
    void XremoveDanteStatusListener (XPhysicalDanteDeviceStatusListener* listener) override;

    bool XisDanteCapable() const override;
    bool XhasProxy() const override                         { return proxy != nullptr; }
    bool XisProxyOnline() const override                    { return proxy != nullptr && proxy->XisDeviceOnline(); }
    bool XisDeviceOnline() const override                   { return lastOnlineStatus; }
    juce::int64 XgetIdentityID() const override;
    juce::String XgetIdentityName() const override;
    juce::String XgetIdentityModelName() const override;
    juce::String XgetDeviceImageName() const override;
    const juce::uint8* XgetDeviceIPAddress() const override;
    const juce::uint8* XgetDeviceMacAddress() const override;
    /** The proxy's serial number; empty without a proxy. */
    juce::String XgetDeviceSerialNumber() const override;
    int XgetNumIOPoints (int kind, int behaviour) const override;

    int XgetReadyStatus() const override                    { return lastReadyStatus; }
    void XsetReadyStatus (int status) override              { lastReadyStatus = status; }
    int XgetProxyReadyStatus() const override               { return proxy != nullptr ? proxy->XgetReadyStatus() : (int) XDEVICE_READY; }
    void XsetProxyReadyStatus (int status) override         { if (proxy != nullptr) proxy->XsetReadyStatus (status); }
    void XsendProxyReadyStatusMessage() override            { if (proxy != nullptr) proxy->XsendActionLetter (XPROXY_ACTION_READY_STATUS); }
    bool XprocessRemoteCommand (int mode, int command, const juce::Array<juce::var>& values) override;

    /** Of the maker when the proxy is one of the maker's (either line). */
    bool XisMakerFamilyDevice() const override;

    /** The load commands' class of the proxy, by its C++ class (subclasses
        answer as the class they derive from: a wall plate as a processor, a
        Quilo plate as a wall controller); other for any other proxy, none
        without one. */
    KavrelProxyClass XgetProxyClass() const override;
    bool XisDantePhysicalDevice() const override;
    bool XhasDeviceIdentity() const override;
    juce::uint32 XgetIdentityStatusFlags() const override;
    juce::uint32 XgetIdentityLocalStatusFlags() const override;
    double XgetIdentityLocalProgress() const override;
    /** While the proxy's ready status says a load is under way. */
    bool XisLoadInProgress() const override;
    bool XisDeviceHasPassword() const override;
    bool XisDevicePasswordValid() const override;
    juce::uint64 XgetDanteDeviceSRate() const override;

    juce::String XgetDanteDeviceName() const override;

    int XgetDanteNumOfInterface() const override;
    int XgetDanteNumOfInput() const override;
    int XgetDanteNumOfOutput() const override;
    const juce::StringArray* XgetDanteReceiveChannelNames() const override;
    const juce::StringArray* XgetDanteTransmitChannelNames() const override;
    const juce::StringArray* XgetDanteTransmitChannelLabels() const override;
    const juce::StringArray* XgetDanteReceiveConnectionNames() const override;
    const juce::uint8* XgetDanteDeviceIp (int interface) const override;
    const juce::uint8* XgetDanteDeviceSubnetMask (int interface) const override;
    const juce::uint8* XgetDanteDeviceGateway (int interface) const override;
    int XgetDanteDeviceDHCP (int interface) const override;
    bool XgetDanteInterfaceOnline (int interface) const override;
    int XgetDanteInterfaceSpeed (int interface) const override;
    int XgetDanteDeviceClockState (int interface) const override;
    juce::String XgetDanteDeviceClockStateName (int interface) const override;
    int XgetDanteDeviceClockServoState() const override;
    juce::String XgetDanteDeviceClockServoStateName() const override;
    bool XgetDanteDeviceClockPreferredMaster() const override;
    int XgetDanteDeviceClockDrift() const override;
    int XgetDanteDeviceClockMaxDrift() const override;
    juce::uint16 XgetDanteDeviceClockCapabilityFlag() const override;
    juce::String XgetDanteDeviceVendor() const override;
    juce::String XgetDanteDeviceProductType() const override;
    juce::String XgetDanteDeviceProductVersion() const override;
    juce::String XgetDanteDeviceModelName() const override;
    juce::String XgetDanteDeviceSWVersion() const override;
    juce::String XgetDanteDeviceFWVersion() const override;
    juce::uint32 XgetDanteDeviceCapability() const override;
    bool XgetDanteTransmitChannelMuteState (int channel) const override;
    const bool* XgetDanteTransmitChannelMuteStates() const override;
    const bool* XgetDanteTransmitChannelEnableStates() const override;
    const int* XgetDanteTransmitChannelSamplingRates() const override;
    const bool* XgetDanteReceiveChannelMuteStates() const override;
    const int* XgetDanteReceiveChannelSamplingRates() const override;
    void XsendDeviceIdentify() override;
    void XsendDeviceSoftReset() override;
    void XconfigSetDeviceName (const juce::String& name) override;
    const juce::uint8* XgetDanteDeviceMac (int interface) const override;
    const juce::uint8* XgetDanteDeviceDNS (int interface) const override;
    juce::uint16 XgetDanteInterfaceFlags (int interface) const override;
    juce::uint32 XgetDanteInterfaceTxUtil (int interface) const override;
    juce::uint32 XgetDanteInterfaceRxUtil (int interface) const override;
    juce::uint32 XgetDanteInterfaceTxError (int interface) const override;
    juce::uint32 XgetDanteInterfaceRxError (int interface) const override;
    juce::Array<juce::uint64> XgetDanteDeviceAvailableSRate() const override;
    juce::uint64 XgetDanteDeviceEnc() const override;
    juce::Array<juce::uint64> XgetDanteDeviceAvailabeEnc() const override;
    juce::uint64 XgetDanteDeviceUnicastLatency() const override;
    juce::uint64 XgetDanteDeviceLatencyMin() const override;
    juce::uint64 XgetDanteDeviceLatencyFPP() const override;
    void XenableDanteIfstatPeriodicQuery (bool enable) override;
    void XsendDeviceIfstatClearError() override;
    void XconfigDeviceInterfaceDynamic (int interface) override;
    void XconfigDeviceInterfaceStatic (int interface, int address, int netmask, int dnsServer, int gateway) override;
    void XconfigDeviceSamplingRate (juce::uint64 rate) override;
    void XconfigDeviceEncodingFormat (juce::uint64 encoding) override;
    void XconfigDeviceClockingPerferredMaster (bool preferred) override;
    /** After the Dante interface's address was changed: hands the Dante
        name to the Dante layer's removal, which ends its record of a device
        no longer reachable where it was (it is found again at its new
        address). Logged when the Dante source has no name; nothing without
        a Dante source. */
    void XcleanupAndDisconnectDevice() override;

    /** Handed to the Dante proxy, which checks the channel numbers; nothing
        happens without one. */
    void XconfigSetDeviceTransmitChannelMute (int channel, bool mute) override;
    void XconfigSetDeviceTransmitChannelLabel (int channel, const juce::String& label) override;
    void XconfigSetDeviceReceiveChannelName (int channel, const juce::String& name) override;
    void XconfigConnectDeviceReceiveChannel (juce::uint32 channel, const juce::String& transmitChannel,
                                             const juce::String& transmitDevice) override;
    void XconfigClearDeviceReceiveChannel (int channel) override;
    void XconfigDeviceUnicastPerformance (juce::uint64 latency, juce::uint64 framesPerPacket) override;

    /** The Dante source as the Dante proxy it is, or null. */
    XDanteDeviceProxy* XgetDanteProxy() const;

    /** The Dante source: the own proxy when this is a Dante device (320007),
        else the auxiliary proxy. */
    XDeviceProxy* XgetDanteSource() const;

protected:
    /** Tells the detail listeners, last registered first, of the USB load's
        progress, success or failure. */
    void xtellUSBStatus (bool finished, bool failed);

private:
    template <typename Fn> void xcallStatus (Fn&& fn);
    template <typename Fn> void xcallDetail (Fn&& fn);
    template <typename Fn> void xcallDante (juce::Array<XPhysicalDanteDeviceStatusListener*>& list, Fn&& fn);
    const XDanteDeviceID* xdanteIdentity() const;
    bool xinterfaceValid (int interface, const char* getter, bool sharedClockText = false) const;
    juce::uint32 xinterfaceCount (juce::uint32 (XDanteDeviceProxy::* table) (int) const noexcept, int interface, const char* getter) const;
    /** The bare letters of the device's own state; false for any other. */
    bool xdispatchDevice (XProxyActionType type);
    /** The Dante letters; false for any other, or one of the wrong form. */
    bool xdispatchDante (const XProxyAction& action);
    void xattach (XDeviceProxy* p);
    void xdetach (XDeviceProxy* p);

    XDeviceProxy* proxy = nullptr;
    XDeviceProxy* danteAuxProxy = nullptr;
    bool lastOnlineStatus = false;
    int lastReadyStatus = 0;
    mutable juce::uint8 ipCopy[4] {};
    mutable juce::uint8 macCopy[6] {};

    juce::Array<XPhysicalDeviceStatusListener*> statusListeners;
    juce::Array<XPhysicalDanteDeviceStatusListener*> danteStatusListeners;
    juce::Array<XPhysicalDanteDeviceStatusListener*> danteDetailListeners;

    JUCE_DECLARE_NON_COPYABLE (XProxyPhysicalDevice)
};

//==============================================================================
/** The views that follow the physical device manager (the network view, the
    Dante connection view); called on the message thread. */
class XPhysicalDeviceListener
{
public:
    virtual ~XPhysicalDeviceListener() = default;

    virtual void XdeviceAddedHandler (XProxyPhysicalDevice* device) = 0;
    virtual void XdeviceRemovedHandler (XProxyPhysicalDevice* device) = 0;
    virtual void XdeviceDanteAddedHandler (XProxyPhysicalDevice* device) = 0;
};
