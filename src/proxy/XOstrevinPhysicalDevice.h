#pragma once

#include <juce_core/juce_core.h>

class XOstrevinDeviceProxy;

//==============================================================================
/**
    The physical devices the USB recovery runs on: the Ostrevin device and its
    Pelmor-family descendants, each on a proxy it does not own.

    This build has no serial recovery protocol: a recovery request is refused
    with an error text that says so. The refused request is kept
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
        False with errorText set: not available in this build. */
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
