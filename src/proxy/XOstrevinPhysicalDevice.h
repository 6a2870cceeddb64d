#pragma once

#include <juce_core/juce_core.h>

class XOstrevinDeviceProxy;

//==============================================================================
/**
    The physical devices the USB recovery runs on: the Ostrevin device and its
    Pelmor-family descendants, each on a proxy it does not own.

    The Ostrevin device checks a USB recovery image against its definition's
    boot ID before its proxy would load it; this build has no serial recovery
    protocol, so the load itself (and every recovery of the Pelmor family) is
    refused with an error text that says so. The last request is kept
    (lastRecoveryRequest), so the caller can show and log what was asked.

    Message thread.
*/
class XOstrevinPhysicalDevice
{
public:
    explicit XOstrevinPhysicalDevice (XOstrevinDeviceProxy* proxy) noexcept : deviceProxy (proxy) {}
    virtual ~XOstrevinPhysicalDevice() = default;

    XOstrevinDeviceProxy* XgetDeviceProxy() const noexcept { return deviceProxy; }

    /** What the last recovery request asked for. */
    struct XRecoveryRequest
    {
        int kind = -1;
        juce::String portPath;
        juce::File firmware;
    };

    XRecoveryRequest lastRecoveryRequest;

    /** Starts the USB firmware recovery of kind over portPath with firmware.

        Only kinds 0 (recovery) and 1 (diagnostic firmware) on a proxy whose
        definition is a Pelmor-style definition with a boot ID other than 0 are
        accepted; otherwise false, errorText untouched. The file is loaded as an
        older-line image and bound to portPath. Kind 0 needs the definition's
        boot ID in the image; kind 1 needs boot ID 0x4040 and then gets the
        definition's boot ID written into it. A failed load or check gives false
        with errorText set; otherwise the proxy's USB load decides.
    */
    virtual bool XperformDeviceUSBFirmwareRecovery (int kind, const juce::String& portPath,
                                                    juce::File& firmware, juce::String& errorText);

    /** The error text of a recovery this build cannot start. */
    static const char* const C_recoveryNotAvailable;

private:
    XOstrevinDeviceProxy* deviceProxy;
};

class XPelmorPhysicalDevice : public XOstrevinPhysicalDevice
{
public:
    using XOstrevinPhysicalDevice::XOstrevinPhysicalDevice;

    /** False with errorText set: the Pelmor recovery is not available in this build. */
    bool XperformDeviceUSBFirmwareRecovery (int kind, const juce::String& portPath,
                                            juce::File& firmware, juce::String& errorText) override;
};

class XPelmorZNBIOPhysicalDevice : public XPelmorPhysicalDevice
{
public:
    using XPelmorPhysicalDevice::XPelmorPhysicalDevice;
};

class XZNBQuiloPhysicalDevice : public XPelmorPhysicalDevice
{
public:
    using XPelmorPhysicalDevice::XPelmorPhysicalDevice;
};
