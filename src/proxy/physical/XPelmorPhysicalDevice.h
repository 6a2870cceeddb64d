#pragma once

#include "XOstrevinPhysicalDevice.h"

class XPelmorDeviceProxy;
class XPelmorDeviceID;
class XPelmorFirmware;

//==============================================================================
/**
    The physical devices of the Pelmor line: processors, wall controllers,
    wall plates and touch panels. They add what the line does differently from
    the older one: firmware upgrade over the network with per-model checks,
    network recovery, USB recovery through the boot loader's serial console,
    reconnection of a device reached over a wide-area link, and the download
    of the device's diagnostic archive.

    Each operation runs on the message thread, checks its inputs, prepares a
    firmware image in the firmware slot and hands it to the proxy as a remote
    command; the proxy's pool thread carries the transfer out and reports
    through its action messages. A failed preparation empties the slot.

    The bare class (no object id) serves the USB recovery of a device that is
    not on the network.
*/
class XPelmorPhysicalDevice : public XOstrevinPhysicalDevice
{
public:
    using XOstrevinPhysicalDevice::XOstrevinPhysicalDevice;

    /** The proxy as a Pelmor-line proxy, or null. */
    XPelmorDeviceProxy* XgetPelmorProxy() const;

    /** Queues command 39 (the wide-area information query) for a WAN-based
        device: true also when it could not be queued; false for any other. */
    bool XreconnectWanDevice() override;

    /** Online processor or wall controller: the file loaded as a Pelmor
        image (kind 4 checked against the model's boot ID) and queued as
        command 23. Message 210 offline, 214 when it cannot be queued, the
        loader's text otherwise. */
    bool XperformDeviceFirmwareUpgrade (KavrelFirmwareType kind, KavrelPelmorFWUpgradeType upgradeType,
                                        juce::File& file, juce::String& error) override;

    /** Kind 4 or 5 recovery file of this model's boot ID, prepared as the
        network recovery buffer and queued as command 23. Message 210 offline,
        301 for another kind or boot ID, 214 when the file cannot be prepared
        or queued. */
    bool XperformDeviceNetworkRecovery (KavrelFirmwareType kind, juce::File& file, juce::String& error) override;

    /** The recovery file read as kind; for every kind but the I/O, front
        panel and wall-plate boards its boot ID must be the model's (message
        213 with expected and found values); then bound to serialPort and
        queued as command 24. Message 214 for an unreadable file, a model
        without boot ID or a command that cannot be queued. */
    bool XperformDeviceUSBFirmwareRecovery (KavrelPelmorRecoveryType kind, const juce::String& serialPort,
                                            juce::File& file, juce::String& error) override;

    /** Queues command 45: the device's "/root/tmp/kavrel_log.tar.gz" copied
        to localPath. Nothing for another proxy class. */
    void XreadDiagnosticZipFile (const juce::String& localPath);

protected:
    /** The wall-plate upgrade the wall-plate I/O and Quilo devices share:
        a package holding CPU and main board for firmware kind 4, else an
        image without data the proxy's load refuses. Proxy must be of the
        caller's class (checked by the caller). */
    bool xperformWallPlateFirmwareUpgrade (XPelmorDeviceProxy* deviceProxy, KavrelFirmwareType kind,
                                           KavrelPelmorFWUpgradeType upgradeType, juce::File& file, juce::String& error);

    /** The frame's first steps: the proxy online (else message 210) and a
        fresh Pelmor image in the slot; null when offline. */
    juce::ReferenceCountedObjectPtr<XPelmorFirmware> xstartUpgrade (XPelmorDeviceProxy& deviceProxy, juce::String& error);

    /** Empties the slot and gives false. */
    bool xdropImage();

    /** The model definition's boot ID, 0 without one. */
    static juce::uint16 xbootID (XDeviceProxy* deviceProxy)          { return XgetDeviceBootID (deviceProxy); }
};

//==============================================================================
/** The wall controller: the line's operations. */
class XDravoPhysicalDevice : public XPelmorPhysicalDevice
{
public:
    using XPelmorPhysicalDevice::XPelmorPhysicalDevice;

    KavrelPhysicalDeviceClass XgetPhysicalDeviceClass() const override  { return KavrelPhysicalDeviceClass::dravo; }
};

/** The Quilo wall plate: its firmware upgrade is the wall plate's (a package
    holding CPU and main board, on an XZNBQuiloDeviceProxy). */
class XZNBQuiloPhysicalDevice : public XDravoPhysicalDevice
{
public:
    using XDravoPhysicalDevice::XDravoPhysicalDevice;

    bool XperformDeviceFirmwareUpgrade (KavrelFirmwareType kind, KavrelPelmorFWUpgradeType upgradeType,
                                        juce::File& file, juce::String& error) override;
};

/** The touch panel: only an application package (firmware kind 3) is taken,
    loaded without a boot-ID check, on an XGlivenDeviceProxy. */
class XGlivenPhysicalDevice : public XPelmorPhysicalDevice
{
public:
    using XPelmorPhysicalDevice::XPelmorPhysicalDevice;

    KavrelPhysicalDeviceClass XgetPhysicalDeviceClass() const override  { return KavrelPhysicalDeviceClass::gliven; }

    bool XperformDeviceFirmwareUpgrade (KavrelFirmwareType kind, KavrelPelmorFWUpgradeType upgradeType,
                                        juce::File& file, juce::String& error) override;
};

/** The control device: every operation as the older line's. */
class XPelmorControlPhysicalDevice : public XOstrevinPhysicalDevice
{
public:
    using XOstrevinPhysicalDevice::XOstrevinPhysicalDevice;

    KavrelPhysicalDeviceClass XgetPhysicalDeviceClass() const override  { return KavrelPhysicalDeviceClass::pelmorControl; }
};
