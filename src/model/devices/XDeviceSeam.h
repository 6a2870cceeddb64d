#pragma once

#include <base/core/XInstalledSeam.h>

#include <juce_core/juce_core.h>

#include <functional>

class XDeviceGenericParameterID;
class XPhysicalDevice;
struct XPelmorDesignPushRequest;

//==============================================================================
/** A box's load state as its proxy reports it. */
enum KavrelDeviceReadyStatus : int
{
    XDEVICE_READY       = 1,
    XDEVICE_LOAD_FAILED = 2,
    XDEVICE_LOADING     = 3     ///< a load is under way; the go-online flow waits
};

/** The remote command numbers, one meaning in every proxy family (the
    proxies' XperformRemoteCommand handles them; the pushes send 13 to 21). A
    command is its number with its argument count: another count reaches
    another overload, where it is unknown. */
enum XProxyCommandType : int
{
    XPROXY_CMD_RESET_DEVICE             = 0,    ///< none
    XPROXY_CMD_SET_NAME                 = 1,    ///< name (text)
    XPROXY_CMD_FLASH_PANEL              = 2,    ///< on (bool)
    XPROXY_CMD_MUTE                     = 3,    ///< on (bool)
    XPROXY_CMD_SET_PASSWORD             = 4,    ///< password (text)
    XPROXY_CMD_SET_ETHERNET             = 5,    ///< network configuration (object)
    XPROXY_CMD_DEVICE_ONLINE            = 6,    ///< none
    XPROXY_CMD_DEVICE_OFFLINE           = 7,    ///< none
    XPROXY_CMD_ONLINE_CHECK             = 8,    ///< none
    XPROXY_CMD_TCP_TEST                 = 9,    ///< none
    XPROXY_CMD_UDP_TEST                 = 10,   ///< none
    XPROXY_CMD_UDP_TEST_INTERFACE       = 11,   ///< interface address (text)
    XPROXY_CMD_UDP_TEST_STOP            = 12,   ///< none
    XPROXY_LOAD_DSP_DESIGN              = 13,   ///< netlist, schematic, preset, third-party images, device name; skipped when the box runs them
    XPROXY_FORCE_LOAD_DSP_DESIGN        = 14,   ///< as 13, loaded always
    XPROXY_CMD_READ_ALL_DSP             = 15,   ///< none
    XPROXY_CMD_CLEAR_USER_DATA          = 16,   ///< none
    XPROXY_LOAD_PANEL_CONFIG            = 17,   ///< panel configuration, image list, device name
    XPROXY_LOAD_MINI_PANEL_CONFIG       = 18,   ///< mini configuration, design, device name, force
    XPROXY_LOAD_CONTROL_PANEL_CONFIG    = 19,   ///< panel configuration, [driver id text,] device name
    XPROXY_LOAD_SITE_MANAGER_CONFIG     = 20,   ///< web file list, panel image list, device name
    XPROXY_RECALL_PRESET                = 21,   ///< preset number
    XPROXY_CMD_CONFIG_QB770             = 22,   ///< QB770 identity (object)
    XPROXY_CMD_LOAD_FIRMWARE            = 23,   ///< firmware (object)
    XPROXY_CMD_LOAD_USB_FIRMWARE        = 24,   ///< firmware (object)
    XPROXY_CMD_SYNC_CLOCK               = 25,   ///< none
    XPROXY_CMD_SET_DNS                  = 26,   ///< DNS server address (int)
    XPROXY_CMD_SET_TIME_ZONE            = 27,   ///< automatic (bool), zone name (text)
    XPROXY_CMD_BOOT_RECOVERY            = 30,   ///< serial port name (text), recovery kind (int)
    XPROXY_CMD_COPY_FILE                = 31,   ///< local path (text)
    XPROXY_CMD_READ_RESOURCES           = 32,   ///< none
    XPROXY_CMD_SET_SAMPLING_RATE        = 36,   ///< sampling rate (int)
    XPROXY_CMD_READ_PROJECT_BACKUP      = 37,   ///< local path (text)
    XPROXY_CMD_COPY_LOG_FILE            = 38,   ///< local path (text)
    XPROXY_CMD_REQUEST_WAN_INFO         = 39,   ///< none
    XPROXY_CMD_READ_CLOCK               = 40,   ///< none
    XPROXY_CMD_READ_BLUETOOTH           = 41,   ///< none
    XPROXY_CMD_READ_USB                 = 42,   ///< none
    XPROXY_CMD_COPY_DIAGNOSTIC_FILE     = 43,   ///< local path (text)
    XPROXY_CMD_READ_AMPLIFIER           = 44,   ///< none
    XPROXY_CMD_READ_DIAGNOSTIC_ARCHIVE  = 45,   ///< local path (text)
    XPROXY_CMD_DSP_WRITE                = 100,  ///< none; only a DSP proxy's own pool hand-off
    XPROXY_CMD_DSP_READ                 = 101   ///< none; only a DSP proxy's own pool hand-off
};

/** How a proxy carries a remote command out. */
enum XProxyProcessingMode : int
{
    XPROXY_MODE_POOL_THREAD = 0,    ///< queued for a pool thread; the answer says whether it was queued
    XPROXY_MODE_NOW         = 1     ///< at once on the calling thread; the answer is the command's
};

/** The physical-device classes the compiles and pushes accept as their target. */
enum class KavrelPhysicalDeviceClass
{
    other,
    ostrevinDSP,
    ostrevinMini,
    ostrevinPC,
    ostrevinTouch,
    ostrevinSiteManager,
    pelmorControl,
    gliven,             ///< a touch panel of the main family
    pelmorDSP,          ///< a processor of the main family
    dravo               ///< a wall controller of the main family
};

/** The proxy classes that take the pushes' load commands. */
enum class KavrelProxyClass
{
    none,               ///< the physical device has no proxy
    other,
    ostrevinDSP,
    ostrevinMini,
    ostrevinPC,
    ostrevinTouch,
    ostrevinSiteManager,
    pelmorControl,
    gliven,
    pelmorDSP,
    dravo
};

//==============================================================================
/** Told of the changes of a physical device's state. The physical device calls
    these on the message thread; every operation is empty unless overridden. */
class XPhysicalDeviceStatusListener
{
public:
    virtual ~XPhysicalDeviceStatusListener() = default;

    virtual void XdeviceOnlineStatusChangedHandler (XPhysicalDevice*, bool) {}
    virtual void XdeviceReadyStatusChangedHandler (XPhysicalDevice*, int) {}
    virtual void XdeviceNameChangedHandler (XPhysicalDevice*, const juce::String&) {}

    /** The local status flags or the local progress of the proxy's identity
        changed (a load reports its steps this way). */
    virtual void XdeviceLocalStatusFlagChangedHandler (XPhysicalDevice*) {}

    /** The physical device is going away; a device bound to it unbinds. */
    virtual void XdeviceDestroyedHandler (XPhysicalDevice*) {}
};

//==============================================================================
/** Told of the Dante changes of a physical device, on the message thread.
    The flag of the channel notifications is set when the notification only
    confirms a change this application had requested. Empty unless overridden. */
class XPhysicalDanteDeviceStatusListener
{
public:
    virtual ~XPhysicalDanteDeviceStatusListener() = default;

    virtual void XdeviceDanteIdentityChangedHandler (const juce::String& name, const juce::String&, const juce::String&) { juce::ignoreUnused (name); }
    virtual void XdeviceDanteInterfaceChangedHandler (int) {}
    virtual void XdeviceDanteInterfaceOnlineStatusChangedHandler (int, bool) {}
    virtual void XdeviceDanteDeviceDetailChangedHandler() {}
    virtual void XdeviceDanteNumberIOChangedHandler (int inputs, int outputs) { juce::ignoreUnused (inputs, outputs); }
    virtual void XdeviceDanteTransmitNameChanged (bool, int, const juce::String&) {}
    virtual void XdeviceDanteTransmitLabelChanged (bool, int, const juce::String&) {}
    virtual void XdeviceDanteTransmitEnabledChanged (bool, int, bool) {}
    virtual void XdeviceDanteTransmitMuteChanged (bool, int, bool) {}
    virtual void XdeviceDanteTransmitSamplingChanged (int, juce::uint64) {}
    virtual void XdeviceDanteReceiveNameChanged (bool, int, const juce::String&) {}
    virtual void XdeviceDanteReceiveMuteChanged (bool, int, bool) {}
    virtual void XdeviceDanteReceiveConnectionChanged (bool, int, const juce::String&) {}
    virtual void XdeviceDanteReceiveSamplingChanged (int, juce::uint64) {}
};

//==============================================================================
/**
    A box found on the network, as the project devices see it: its identity
    through its proxy, its online state, its Dante channels and the Dante
    commands the pushes send to it.

    The physical-device classes live above the model; they implement this.
    Message thread only, like the project devices that call it.
*/
class XPhysicalDevice
{
public:
    virtual ~XPhysicalDevice() = default;

    //==============================================================================
    /** Appends listener to the status listeners unless it is there already. */
    virtual void XaddStatusListener (XPhysicalDeviceStatusListener* listener) = 0;
    virtual void XremoveStatusListener (XPhysicalDeviceStatusListener* listener) = 0;

    /** Appends listener to both Dante listener lists, each unless it is there. */
    virtual void XaddDanteStatusListener (XPhysicalDanteDeviceStatusListener* listener) = 0;
    virtual void XremoveDanteStatusListener (XPhysicalDanteDeviceStatusListener* listener) = 0;

    //==============================================================================
    /** A Dante physical device, or one with a Dante auxiliary proxy. */
    virtual bool XisDanteCapable() const = 0;

    virtual bool XhasProxy() const = 0;
    /** The proxy's online flag; false without a proxy. */
    virtual bool XisProxyOnline() const = 0;
    /** The physical device's own online flag. */
    virtual bool XisDeviceOnline() const = 0;

    /** ID, NAME and MODEL_NAME of the proxy's device identity; 0 or empty
        without a proxy or identity. */
    virtual juce::int64 XgetIdentityID() const = 0;
    virtual juce::String XgetIdentityName() const = 0;
    virtual juce::String XgetIdentityModelName() const = 0;

    /** The tile image's resource name. */
    virtual juce::String XgetDeviceImageName() const = 0;

    /** The proxy's IPv4 address as four bytes in text order, or null. */
    virtual const juce::uint8* XgetDeviceIPAddress() const = 0;

    /** The proxy's six MAC address bytes, or null without a proxy. */
    virtual const juce::uint8* XgetDeviceMacAddress() const     { return nullptr; }

    /** The serial number the box reports; empty when it reports none. */
    virtual juce::String XgetDeviceSerialNumber() const         { return {}; }

    /** Points the box has of a KavrelIOType in a KavrelIOBehavior. */
    virtual int XgetNumIOPoints (int kind, int behaviour) const = 0;

    //==============================================================================
    /** The project roles and design hashes a Pelmor processor reported in its
        identity (SCHEDULER, CONTROLLER, SCH_HASH, CTL_HASH). */
    struct XReportedProjectRoles
    {
        bool scheduler = false;
        bool controller = false;
        juce::String schedulerHash;     ///< lower-case MD5 of its scheduler file; empty: none
        juce::String controllerHash;    ///< lower-case MD5 of its control-schematic file; empty: none
    };

    /** True when this is a Pelmor processor; roles then holds what it
        reported, false and empty while it has no proxy or identity. False for
        every other kind of box, roles untouched. */
    virtual bool XgetReportedProjectRoles (XReportedProjectRoles& roles) const   { juce::ignoreUnused (roles); return false; }

    //==============================================================================
    /** @name Loading the box
        What the pushes use; the answers here are those of a box no push can
        load (class other, no command taken), which the proxy layer refines. */
    /** @{ */
    virtual KavrelPhysicalDeviceClass XgetPhysicalDeviceClass() const  { return KavrelPhysicalDeviceClass::other; }
    virtual KavrelProxyClass XgetProxyClass() const     { return XhasProxy() ? KavrelProxyClass::other : KavrelProxyClass::none; }

    /** The KavrelDeviceReadyStatus the physical device keeps. */
    virtual int XgetReadyStatus() const                 { return XDEVICE_READY; }
    /** Sets it without telling the status listeners; they learn the outcome
        when the proxy's ready-status message makes the device copy the
        proxy's status. */
    virtual void XsetReadyStatus (int status)           { juce::ignoreUnused (status); }

    /** The proxy's ready status; 1 without a proxy. */
    virtual int XgetProxyReadyStatus() const            { return XDEVICE_READY; }
    /** Sets the proxy's ready status, nothing else; nothing without a proxy. */
    virtual void XsetProxyReadyStatus (int status)      { juce::ignoreUnused (status); }
    /** Has the proxy send its ready-status action message ("b"). */
    virtual void XsendProxyReadyStatusMessage()         {}

    /** Hands command and values to the proxy (XBaseProxy::XprocessRemoteCommand
        in mode). Values holding images keep counted references, so the images
        live as long as the command. False without a proxy or when the proxy
        refuses. */
    virtual bool XprocessRemoteCommand (int mode, int command, const juce::Array<juce::var>& values)
    {
        juce::ignoreUnused (mode, command, values);
        return false;
    }

    /** Hands request to the proxy to run on a pool thread (a Pelmor DSP
        processor's proxy takes it in turn with its ordered commands). False
        without such a proxy or when it refuses. */
    virtual bool XsubmitDesignPush (const XPelmorDesignPushRequest& request)
    {
        juce::ignoreUnused (request);
        return false;
    }

    /** The hashes a processor of the second family reports for the netlist,
        the design and preset slot preset it holds; empty for every other box
        and while it has reported none. */
    virtual juce::String XgetPhysicalDeviceNetlistHash() const          { return {}; }
    virtual juce::String XgetPhysicalDeviceSchematicHash() const        { return {}; }
    virtual juce::String XgetPhysicalDevicePresetHash (int preset) const { juce::ignoreUnused (preset); return {}; }

    /** The hash a processor of the main family reports for the touch-panel
        configuration it holds (lower-case MD5; empty while it holds none or
        for every other box). */
    virtual juce::String XgetPhysicalGlivenConfigFileHash() const       { return {}; }

    /** The sampling-rate code (KavrelDSPSamplingRate) a processor of the
        main family reports; -1 for every other box and while it has reported
        none. */
    virtual int XgetPhysicalDeviceSamplingRate() const                  { return -1; }

    /** The preset (0 to 199) a processor of the main family says it runs,
        200 when it runs none; -1 for every other box and while it has not
        said. */
    virtual int XgetPhysicalDeviceActivePreset() const                  { return -1; }

    /** Queues a load command on a pool thread with the ready status of this
        device and of its proxy already at 3, so that a load that ends at once
        cannot have its final 1 or 2 overwritten by the push. The proxy's
        ready-status message is sent after queueing, when the proxy was not at
        3 already. A refused command restores both statuses as they were and
        sends nothing. True when queued. */
    bool XqueueLoadCommand (int command, const juce::Array<juce::var>& values);

    /** Queues the design push of request for a Pelmor DSP processor with the
        ready statuses handled as XqueueLoadCommand handles them. False, the
        statuses restored, when the box has no processor proxy of that family
        or the proxy refuses. */
    bool XqueueDesignPush (const XPelmorDesignPushRequest& request);
    /** @} */

    //==============================================================================
    /** @name What going online checks and follows
        The answers here are those of a box that is none of the maker's and
        reports nothing; the proxy layer refines them. */
    /** @{ */
    /** A box of the maker's own family (either product line). */
    virtual bool XisMakerFamilyDevice() const           { return false; }
    /** A plain Dante box, found through the Dante network alone. */
    virtual bool XisDantePhysicalDevice() const         { return false; }
    /** The proxy has a device identity. */
    virtual bool XhasDeviceIdentity() const             { return false; }
    /** The identity's status flags (bit 3: the firmware does not match this
        software) and local status flags (bit 0: local progress reported);
        0 without a proxy or identity. */
    virtual juce::uint32 XgetIdentityStatusFlags() const        { return 0; }
    virtual juce::uint32 XgetIdentityLocalStatusFlags() const   { return 0; }
    /** The identity's local progress, 0 to 1. */
    virtual double XgetIdentityLocalProgress() const    { return 0.0; }
    /** The proxy is loading a design into the box. */
    virtual bool XisLoadInProgress() const              { return false; }
    /** The box asks for a password, and the one entered here was accepted. */
    virtual bool XisDeviceHasPassword() const           { return false; }
    virtual bool XisDevicePasswordValid() const         { return true; }
    /** The Dante sampling rate the box reports; 0 when none. */
    virtual juce::uint64 XgetDanteDeviceSRate() const   { return 0; }
    /** @} */

    //==============================================================================
    /** @name Dante */
    /** @{ */
    /** The box's Dante device name; empty when it has none. */
    virtual juce::String XgetDanteDeviceName() const = 0;
    virtual int XgetDanteNumOfInterface() const = 0;
    virtual int XgetDanteNumOfInput() const = 0;
    virtual int XgetDanteNumOfOutput() const = 0;

    /** The channel texts the box reported, or null while it has reported none. */
    virtual const juce::StringArray* XgetDanteReceiveChannelNames() const = 0;
    virtual const juce::StringArray* XgetDanteTransmitChannelNames() const = 0;
    virtual const juce::StringArray* XgetDanteTransmitChannelLabels() const = 0;
    /** Each receive channel's subscription ("channel@device"), empty for an
        unsubscribed channel; null while the box has reported none. */
    virtual const juce::StringArray* XgetDanteReceiveConnectionNames() const    { return nullptr; }

    /** Interface 0 or 1: its address bytes, or null; DHCP 0 or 1. */
    virtual const juce::uint8* XgetDanteDeviceIp (int interface) const = 0;
    virtual const juce::uint8* XgetDanteDeviceSubnetMask (int interface) const = 0;
    virtual const juce::uint8* XgetDanteDeviceGateway (int interface) const = 0;
    virtual int XgetDanteDeviceDHCP (int interface) const = 0;

    /** Interface 0 or 1: the link is up, and its speed in Mbps; false and 0
        for any other interface or without a report. */
    virtual bool XgetDanteInterfaceOnline (int interface) const     { juce::ignoreUnused (interface); return false; }
    virtual int XgetDanteInterfaceSpeed (int interface) const       { juce::ignoreUnused (interface); return 0; }

    /** Clocking as last reported: each interface's port state (6 is the
        clock master) and its name, the servo state (3 is locked, 6 "NONE"
        without a report) and its name, and the preferred-master setting. */
    virtual int XgetDanteDeviceClockState (int interface) const             { juce::ignoreUnused (interface); return 0; }
    virtual juce::String XgetDanteDeviceClockStateName (int interface) const { juce::ignoreUnused (interface); return {}; }
    virtual int XgetDanteDeviceClockServoState() const                      { return 6; }
    virtual juce::String XgetDanteDeviceClockServoStateName() const         { return {}; }
    virtual bool XgetDanteDeviceClockPreferredMaster() const                { return false; }

    /** The clock's drift as the Dante module last reported it and the largest
        it reported, and its clocking capability bits; 0 without a report. */
    virtual int XgetDanteDeviceClockDrift() const                           { return 0; }
    virtual int XgetDanteDeviceClockMaxDrift() const                        { return 0; }
    virtual juce::uint16 XgetDanteDeviceClockCapabilityFlag() const         { return 0; }

    /** The identity the box's Dante module reports; empty and 0 without a report. */
    virtual juce::String XgetDanteDeviceVendor() const          { return {}; }
    virtual juce::String XgetDanteDeviceProductType() const     { return {}; }
    virtual juce::String XgetDanteDeviceProductVersion() const  { return {}; }
    virtual juce::String XgetDanteDeviceModelName() const       { return {}; }
    virtual juce::String XgetDanteDeviceSWVersion() const       { return {}; }
    virtual juce::String XgetDanteDeviceFWVersion() const       { return {}; }
    /** Capability bits (2: the module reboots on its own). */
    virtual juce::uint32 XgetDanteDeviceCapability() const      { return 0; }

    /** Transmit channel channel is muted; true while unreported. */
    virtual bool XgetDanteTransmitChannelMuteState (int channel) const  { juce::ignoreUnused (channel); return true; }

    /** The Dante proxy's tables of 128 channel states (only the first
        XgetDanteNumOfOutput() transmit or XgetDanteNumOfInput() receive
        entries mean anything), or null without a Dante module; valid while
        its proxy lives. Rates in Hz. */
    virtual const bool* XgetDanteTransmitChannelMuteStates() const      { return nullptr; }
    virtual const bool* XgetDanteTransmitChannelEnableStates() const    { return nullptr; }
    virtual const int* XgetDanteTransmitChannelSamplingRates() const    { return nullptr; }
    virtual const bool* XgetDanteReceiveChannelMuteStates() const       { return nullptr; }
    virtual const int* XgetDanteReceiveChannelSamplingRates() const     { return nullptr; }

    /** Interface 0 or 1: its six MAC bytes (null without a report), its
        transmit and receive use in kilobits per second and its error counts
        (0 without a report). */
    virtual const juce::uint8* XgetDanteDeviceMac (int interface) const     { juce::ignoreUnused (interface); return nullptr; }
    /** Interface 0 or 1: its DNS server's four address bytes (null without a
        report) and its flag bits (0 without a report). */
    virtual const juce::uint8* XgetDanteDeviceDNS (int interface) const     { juce::ignoreUnused (interface); return nullptr; }
    virtual juce::uint16 XgetDanteInterfaceFlags (int interface) const      { juce::ignoreUnused (interface); return 0; }
    virtual juce::uint32 XgetDanteInterfaceTxUtil (int interface) const     { juce::ignoreUnused (interface); return 0; }
    virtual juce::uint32 XgetDanteInterfaceRxUtil (int interface) const     { juce::ignoreUnused (interface); return 0; }
    virtual juce::uint32 XgetDanteInterfaceTxError (int interface) const    { juce::ignoreUnused (interface); return 0; }
    virtual juce::uint32 XgetDanteInterfaceRxError (int interface) const    { juce::ignoreUnused (interface); return 0; }

    /** The rates (Hz) and encodings the box offers, its current encoding
        (4864 is "RAW 32", else the PCM bit depth), its unicast latency and the
        least it accepts (microseconds) and its frames per packet; empty and
        0 without a report. */
    virtual juce::Array<juce::uint64> XgetDanteDeviceAvailableSRate() const    { return {}; }
    virtual juce::uint64 XgetDanteDeviceEnc() const                             { return 0; }
    virtual juce::Array<juce::uint64> XgetDanteDeviceAvailabeEnc() const       { return {}; }
    virtual juce::uint64 XgetDanteDeviceUnicastLatency() const                  { return 0; }
    virtual juce::uint64 XgetDanteDeviceLatencyMin() const                      { return 0; }
    virtual juce::uint64 XgetDanteDeviceLatencyFPP() const                      { return 0; }

    /** Dante module commands, handed to the Dante layer; nothing happens
        on a box without one. */
    virtual void XsendDeviceIdentify() {}
    virtual void XsendDeviceSoftReset() {}
    virtual void XconfigSetDeviceName (const juce::String& name)    { juce::ignoreUnused (name); }

    /** Interface and audio commands of the Dante module, handed to the Dante
        layer; nothing happens on a box without one. Addresses are 32-bit
        numbers with the first number of the dotted form most significant. */
    virtual void XenableDanteIfstatPeriodicQuery (bool enable)          { juce::ignoreUnused (enable); }
    virtual void XsendDeviceIfstatClearError() {}
    virtual void XconfigDeviceInterfaceDynamic (int interface)          { juce::ignoreUnused (interface); }
    virtual void XconfigDeviceInterfaceStatic (int interface, int address, int netmask, int dnsServer, int gateway)
    {
        juce::ignoreUnused (interface, address, netmask, dnsServer, gateway);
    }
    virtual void XconfigDeviceSamplingRate (juce::uint64 rate)          { juce::ignoreUnused (rate); }
    virtual void XconfigDeviceEncodingFormat (juce::uint64 encoding)    { juce::ignoreUnused (encoding); }
    virtual void XconfigDeviceClockingPerferredMaster (bool preferred)  { juce::ignoreUnused (preferred); }

    /** Has the Dante layer drop the box by its Dante name, so that it is found
        anew (after its addresses changed). */
    virtual void XcleanupAndDisconnectDevice() {}

    /** Commands handed to the Dante proxy, which checks the channel numbers. */
    virtual void XconfigSetDeviceTransmitChannelMute (int channel, bool mute) = 0;
    virtual void XconfigSetDeviceTransmitChannelLabel (int channel, const juce::String& label) = 0;
    virtual void XconfigSetDeviceReceiveChannelName (int channel, const juce::String& name) = 0;
    virtual void XconfigConnectDeviceReceiveChannel (juce::uint32 channel, const juce::String& transmitChannel,
                                                     const juce::String& transmitDevice) = 0;
    virtual void XconfigClearDeviceReceiveChannel (int channel) = 0;
    virtual void XconfigDeviceUnicastPerformance (juce::uint64 latency, juce::uint64 framesPerPacket) = 0;
    /** @} */

private:
    /** The ready-status bookkeeping of a queued load around submit. */
    bool xqueueLoad (const std::function<bool()>& submit);
};

//==============================================================================
/**
    Where the project devices reach what lives above the model: the physical
    devices found on the network, the generic protocol service and the Lua
    driver host. The proxy layer implements it and the application installs
    it at start-up; tests install a recording fake.

    Message thread only.
*/
class XDeviceSeam
{
public:
    virtual ~XDeviceSeam() = default;

    /** The physical device of this 64-bit id, or null. The implementation
        holds the physical-device manager's lock only for the lookup. */
    virtual XPhysicalDevice* XfindPhysicalDevice (juce::int64 id) = 0;

    /** Fills parameter from the device parameters of generic protocol
        protocolID; false when the protocol is unknown or lists none. */
    virtual bool XinitializeGenericProtocolParameter (int protocolID, XDeviceGenericParameterID& parameter) = 0;

    /** Registers the generic protocol protocolID for the device at address,
        operating parameter (may be null); false with the reason in message. */
    virtual bool XregisterGenericProtocolProcessing (const juce::String& address, int protocolID,
                                                     XDeviceGenericParameterID* parameter, juce::String& message) = 0;

    /** Registers the Lua driver driverID for the device at address; false
        with the reason in message. */
    virtual bool XregisterLuaDeviceDriverProcessing (const juce::String& address, int driverID,
                                                     XDeviceGenericParameterID* parameter, juce::String& message) = 0;

    //==============================================================================
    /** Installs the seam (not owned; it must outlive its use); null removes it. */
    static void XsetSeam (XDeviceSeam* seam) noexcept    { XInstalledSeam<XDeviceSeam>::Xinstall (seam); }

    /** The installed seam, or null: without one no device binds and nothing
        is registered. */
    static XDeviceSeam* XgetSeam() noexcept              { return XInstalledSeam<XDeviceSeam>::Xget(); }
};
