#pragma once

#include <proxy/pelmor/XPelmorDSPDeviceProxy.h>
#include "XPelmorPhysicalDevice.h"

//==============================================================================
/**
    The processor of the older family: what every device of its line does,
    plus the design state the processor last reported (netlist, schematic and
    preset hashes) and the export of its running design to a ".sxml" file.

    Message thread only.
*/
class XOstrevinDSPPhysicalDevice : public XOstrevinPhysicalDevice
{
public:
    using XOstrevinPhysicalDevice::XOstrevinPhysicalDevice;

    KavrelPhysicalDeviceClass XgetPhysicalDeviceClass() const override  { return KavrelPhysicalDeviceClass::ostrevinDSP; }

    /** The identity's hashes; empty without a processor proxy of this family. */
    juce::String XgetPhysicalDeviceNetlistHash() const override;
    juce::String XgetPhysicalDeviceSchematicHash() const override;
    juce::String XgetPhysicalDevicePresetHash (int preset) const override;

    /** Writes the schematic read back from the processor with its current
        values and presets 0 to 69 (the family's walk) into file; the option
        cards stay. False, logged, when the proxy has not read a design, the
        design does not load or the file cannot be written. */
    bool XexportDeviceSchamaticAndPresetToFile (juce::File& file);
};

//==============================================================================
/**
    The processor of the newer family: its line's operations with the DSP
    firmware upgrade, the design state the processor last reported, the
    sampling rate and its change, the project backup, and the export of its
    running design to a ".sxml" file.

    Message thread only.
*/
class XPelmorDSPPhysicalDevice : public XPelmorPhysicalDevice
{
public:
    using XPelmorPhysicalDevice::XPelmorPhysicalDevice;

    /** The wall-plate I/O device, a processor of its own fixed design, answers the same. */
    KavrelPhysicalDeviceClass XgetPhysicalDeviceClass() const override  { return KavrelPhysicalDeviceClass::pelmorDSP; }

    /** Always true: the scheduler and controller roles and file hashes the
        processor reported, all false and empty without a Pelmor identity. */
    bool XgetReportedProjectRoles (XReportedProjectRoles& roles) const override;

    /** Firmware kind 4 on an online processor: by upgrade type, a whole
        ".xfw" (0, 3: only when the CPU firmware is at least 4.1.0 and the
        main board takes network upgrades, else messages 441 to 443), a CPU
        image (1), a package with CPU and main board (2), a plain zip for the
        I/O cards (7); queued as command 23. */
    bool XperformDeviceFirmwareUpgrade (KavrelFirmwareType kind, KavrelPelmorFWUpgradeType upgradeType,
                                        juce::File& file, juce::String& error) override;

    juce::String XgetPhysicalDeviceNetlistHash() const override;
    juce::String XgetPhysicalDeviceSchematicHash() const override;
    juce::String XgetPhysicalDevicePresetHash (int preset) const override;
    juce::String XgetPhysicalGlivenConfigFileHash() const override;

    /** KavrelDSPSamplingRate of the identity; 0 (48 kHz) without a processor
        proxy of this family. */
    int XgetPhysicalDeviceSamplingRate() const override;
    /** The processor proxy's active preset; -1 without one. */
    int XgetPhysicalDeviceActivePreset() const override;
    bool XhasDanteOptionCardInstalled() const;

    /** Command 36: the device's user data cleared, then the rate set. */
    void XsetDeviceSamplingRate (int rate);

    /** Command 37: the device's project backup copied to localPath. */
    void XreadProjectBackupFile (const juce::String& localPath);

    /** The processor proxy's queued push; false without one. */
    bool XsubmitDesignPush (const XPelmorDesignPushRequest& request) override;

    /** Writes the schematic read back from the processor with its current
        values and all its presets into file, without the option-card
        modules. False, logged, when the proxy has not read a design, is
        reading one now, the design does not load or the file cannot be
        written. */
    bool XexportDeviceSchamaticAndPresetToFile (juce::File& file);

    /** The export's work on a design copy: a fresh schematic container loaded
        from copy's schematic, the current values of deviceID, copy's presets
        and no option cards, saved to file. Logged under className. */
    static bool XexportDesign (const XPelmorDesignCopy& copy, juce::uint64 deviceID, juce::File& file);

    static const juce::String C_exportPrefix;   ///< "XPelmorDSPPhysicalDevice::XexportDeviceSchamaticAndPresetToFile: "
};
