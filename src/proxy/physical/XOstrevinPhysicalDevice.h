#pragma once

#include "XProxyPhysicalDevice.h"

#include <base/firmware/KavrelFirmwareTypes.h>
#include <base/firmware/XKavrelFirmware.h>
#include <base/identities/XKavrelNetworkConfig.h>

class XOstrevinDeviceProxy;

//==============================================================================
/**
    The physical device of every device whose proxy is an XOstrevinDeviceProxy:
    the older processor line's devices and, through the classes derived from
    it, the Pelmor line's. It adds the operations the setup dialogs and the
    network view call: login and password, network and Dante network setup,
    DNS and time zone, reset, clearing user data, the network tests, clock
    synchronisation, firmware upgrade and USB recovery.

    Each operation checks its preconditions, builds the command's arguments
    and queues one remote command on the proxy's pool (mode 0); the outcome
    arrives later as action messages. The device keeps what must outlive the
    call: the last network configuration and the firmware image of the
    upgrade or recovery under way (the proxy holds its own reference while it
    loads it).

    The operations taking an XDeviceProxy* are run on a proxy the caller took
    from a physical device; they do nothing (false, 0, null, empty) unless it
    is an XOstrevinDeviceProxy.

    Message thread only.
*/
class XOstrevinPhysicalDevice : public XProxyPhysicalDevice
{
public:
    explicit XOstrevinPhysicalDevice (XDeviceProxy* deviceProxy) : XProxyPhysicalDevice (deviceProxy) {}
    ~XOstrevinPhysicalDevice() override = default;

    static const juce::String C_kavrelVendorName;         ///< "Kavrel"

    /** The proxy as the line's proxy, or null. */
    XOstrevinDeviceProxy* XgetOstrevinProxy() const;

    /** A boolean attribute ("FLASH", "MUTE", "SET_PASS", "REMOTE_RST",
        "CHECK_CLOCK"...) of the model definition the proxy caches, of either
        line; false without a proxy of this line or a definition. */
    bool XgetModelFlag (const juce::String& attribute) const;

    /** "l" (USB load running), "m" (finished), "n" (failed) become
        XdeviceUSBStatusChangedHandler calls and a change message; everything
        else goes to the base. */
    void actionListenerCallback (const juce::String& message) override;

    /** The manufacturer of the proxy's definition; C_kavrelVendorName
        without a proxy of this line, a definition or a manufacturer. */
    juce::String XgetDeviceVendor() const override;

    /** The proxy's image; without one the image of a Pelmor device
        definition this device was made from, else the default image. */
    juce::String XgetDeviceImageName() const override;

    /** The Dante auxiliary proxy's settings; without one the own proxy's
        Dante interface 1, whatever interface is. */
    const juce::uint8* XgetDanteDeviceIp (int interface) const override;
    const juce::uint8* XgetDanteDeviceSubnetMask (int interface) const override;
    const juce::uint8* XgetDanteDeviceGateway (int interface) const override;
    int XgetDanteDeviceDHCP (int interface) const override;

    //==============================================================================
    /** @name Network setup */
    /** A new configuration with these settings (and the Dante auxiliary
        proxy's current Dante settings, so they travel unchanged) sent as
        command 5. Any argument may be null (zeros). */
    bool XsetDeviceEthernet (const juce::uint8* ip, const juce::uint8* mask, const juce::uint8* gateway,
                             bool dhcp, const juce::uint8* dns);

    /** The proxy's current device settings with new Dante settings for both
        interfaces, DNS zero, sent as command 5. */
    bool XsetDeviceDanteEthernet (const juce::uint8* ip1, const juce::uint8* mask1, const juce::uint8* gateway1, bool dhcp1,
                                  const juce::uint8* ip2, const juce::uint8* mask2, const juce::uint8* gateway2, bool dhcp2);

    /** Command 26 with the address as a 32-bit number, first byte most
        significant (0 for null). */
    bool XsetDeviceDNS (const juce::uint8* dns);

    /** The configuration last built (null before the first). */
    XKavrelNetworkConfig* XgetNetworkConfig() const noexcept     { return networkConfig.get(); }

    //==============================================================================
    /** @name Firmware and recovery */
    /** This line has no wide-area reconnection: false. */
    virtual bool XreconnectWanDevice();

    /** Loads file as kind (an older-line image must carry the model's boot
        ID) and queues the network load (command 23). False with error set by
        the loader, message 210 for an offline device, 214 when it cannot be
        queued; false without text for a missing or foreign proxy. */
    virtual bool XperformDeviceFirmwareUpgrade (KavrelFirmwareType kind, KavrelPelmorFWUpgradeType upgradeType,
                                                juce::File& file, juce::String& error);

    /** This line has no network recovery: message 327, false. */
    virtual bool XperformDeviceNetworkRecovery (KavrelFirmwareType kind, juce::File& file, juce::String& error);

    /** Kinds 0 (an image of this model) and 1 (a generic image, 0x4040, given
        the model's boot ID) loaded as older-line images, bound to
        serialPort and queued as command 24. */
    virtual bool XperformDeviceUSBFirmwareRecovery (KavrelPelmorRecoveryType kind, const juce::String& serialPort,
                                                    juce::File& file, juce::String& error);

    /** The serial ports a USB recovery may use now: display name as key,
        device path (serialPort above) as value. Any thread. */
    static juce::StringPairArray XgetSerialPorts();

    /** The image of the upgrade or recovery under way; null after a failed
        preparation. */
    XKavrelFirmware* XgetFirmwareImage() const noexcept          { return firmwareImage.get(); }

    //==============================================================================
    /** @name Operations on a proxy */
    /** The proxy's login; then the device list is written whatever the
        outcome (the identity carries the entered password). */
    static bool XloginToDevice (XDeviceProxy* deviceProxy, const juce::String& password, bool force);
    static juce::String XgetDevicePassword (XDeviceProxy* deviceProxy);

    /** What a typed password becomes before it is compared with a device's or
        sent to one: devices keep their passwords in upper case. */
    static juce::String XpasswordFromEntry (const juce::String& typed)   { return typed.toUpperCase(); }

    /** The outcome of comparing a typed password with a device's. */
    enum XPasswordCheck
    {
        XPASSWORD_ACCEPTED,
        XPASSWORD_NO_DEVICE,        ///< no proxy of this line answers for the device
        XPASSWORD_WRONG,            ///< the entry, upper-cased, differs from the device's password
        XPASSWORD_NOT_ENTERABLE     ///< the device keeps lower-case letters, which no entry becomes
    };

    /** The console's one password rule, for the login and for every check
        before a change: the entry, upper-cased, must equal the device's
        password exactly; a device without a password takes any entry. */
    static XPasswordCheck XcheckPassword (XDeviceProxy* deviceProxy, const juce::String& typed);

    /** Why a check refused the entry, for the log ("" when accepted). */
    static const char* XdescribePasswordCheck (XPasswordCheck check);
    static bool XsetDevicePassword (XDeviceProxy* deviceProxy, const juce::String& password);
    static bool XisDanteDefined (XDeviceProxy* deviceProxy);
    static juce::uint16 XgetDeviceBootID (XDeviceProxy* deviceProxy);
    /** Four address bytes, or null. */
    static const juce::uint8* XgetDeviceDNSIP (XDeviceProxy* deviceProxy);
    static void XremoteResetDevice (XDeviceProxy* deviceProxy);
    static void XperformClearAllUserData (XDeviceProxy* deviceProxy);
    static void XperformTCPTest (XDeviceProxy* deviceProxy);
    static void XperformUDPTest (XDeviceProxy* deviceProxy);
    static void XperformUDPLoopTestStart (XDeviceProxy* deviceProxy, const juce::String& target);
    static void XperformUDPLoopTestStop (XDeviceProxy* deviceProxy);
    static void XsynchroniseDeviceClock (XDeviceProxy* deviceProxy);
    /** One pool job that sets the clock and, only once that succeeded,
        reboots the device (the device takes the new time on its restart);
        the proxy is held for the job's length. False when it was not queued. */
    static bool XsynchroniseDeviceClockAndReset (XDeviceProxy* deviceProxy);
    static bool XsetTimeZone (XDeviceProxy* deviceProxy, bool networkTime, const juce::String& zone);

protected:
    /** The message-table text of row in the current language. */
    static juce::String xmessage (int row, const char* english);

    /** Puts image into the firmware slot (null empties it). */
    void xsetFirmwareImage (XKavrelFirmware* image)                { firmwareImage = image; }

private:
    enum class XDanteAddress { ip, mask, gateway };
    const juce::uint8* xownDanteAddress (XDanteAddress which) const;

    XKavrelNetworkConfig::Ptr networkConfig;
    XKavrelFirmware::Ptr firmwareImage;

    JUCE_DECLARE_NON_COPYABLE (XOstrevinPhysicalDevice)
};

//==============================================================================
/** The mini panel, computer panel, site manager and touch panel of the older
    line: the line's device with the tile of their object id. */
class XOstrevinMiniPhysicalDevice : public XOstrevinPhysicalDevice
{
public:
    using XOstrevinPhysicalDevice::XOstrevinPhysicalDevice;

    KavrelPhysicalDeviceClass XgetPhysicalDeviceClass() const override  { return KavrelPhysicalDeviceClass::ostrevinMini; }
};

class XOstrevinPCPhysicalDevice : public XOstrevinPhysicalDevice
{
public:
    using XOstrevinPhysicalDevice::XOstrevinPhysicalDevice;

    KavrelPhysicalDeviceClass XgetPhysicalDeviceClass() const override  { return KavrelPhysicalDeviceClass::ostrevinPC; }
};

class XOstrevinSMPhysicalDevice : public XOstrevinPhysicalDevice
{
public:
    using XOstrevinPhysicalDevice::XOstrevinPhysicalDevice;

    KavrelPhysicalDeviceClass XgetPhysicalDeviceClass() const override  { return KavrelPhysicalDeviceClass::ostrevinSiteManager; }
};

class XOstrevinTouchPhysicalDevice : public XOstrevinPhysicalDevice
{
public:
    using XOstrevinPhysicalDevice::XOstrevinPhysicalDevice;

    KavrelPhysicalDeviceClass XgetPhysicalDeviceClass() const override  { return KavrelPhysicalDeviceClass::ostrevinTouch; }
};
