#pragma once

#include <base/firmware/XKavrelFirmware.h>

#include <juce_core/juce_core.h>

class XOstrevinDeviceProxy;

//==============================================================================
/**
    The physical devices the USB recovery runs on: the Ostrevin device and its
    Pelmor-family descendants, each on a proxy it does not own.

    The Ostrevin device checks a USB recovery image against its definition's
    boot ID before its proxy loads it; the Pelmor devices check a recovery file
    against their model and hand it to the proxy's serial procedures. The last
    request is kept (lastRecoveryRequest), so the caller can show and log what
    was asked.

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

    /** The image of the recovery under way; the proxy keeps its own reference
        while it loads it. Null after a failed preparation. */
    XKavrelFirmware::Ptr firmwareImage;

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

private:
    XOstrevinDeviceProxy* deviceProxy;
};

/** The Pelmor-line device of a USB recovery: the recovery file is checked
    against the model's boot ID (except for the I/O, front-panel and wall-plate
    kinds, whose images name no board) and handed with its port to the proxy's
    serial procedures. False with errorText set: message 214 for a file that
    cannot be read or a model without boot ID, 213 with the expected and the
    found boot ID for another model's file. Message thread. */
class XPelmorPhysicalDevice : public XOstrevinPhysicalDevice
{
public:
    using XOstrevinPhysicalDevice::XOstrevinPhysicalDevice;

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
