#pragma once

#include <base/core/KavrelTypes.h>
#include <model/devices/KavrelDeviceTypes.h>

#include <juce_core/juce_core.h>

#include <functional>

class XBaseContainer;
class XBaseDevice;
class XBaseObject;
class XDSPCompilableComponent;
class XPelmorDeviceDefinition;
struct XDSP3rdPartyConfigData;
struct XModuleValue;
class XSchematicContainer;
class XUniqueName;

//==============================================================================
/** What a device's model gives each of its schematics: the hardware panel,
    the channel counts of the fixed modules, the DSP type and cores, the
    physical IO and the processor's resources. */
struct XSchematicHardware
{
    juce::String panelName;
    int hardwareChannels = 0, systemChannels = 0, cpuChannels = 0;
    juce::uint16 firstChannelLimit = 0, secondChannelLimit = 0;   ///< of the hardware module
    int dspType = 0;
    juce::uint32 numCores = 1;
    juce::uint32 audioInputs = 0, audioOutputs = 0, networkInputs = 0, networkOutputs = 0,
                 logicInputs = 0, logicOutputs = 0;
    juce::uint32 mips = 0, maxAudio = 0, maxNetwork = 0;
    juce::Array<juce::uint32> memory;       ///< by memory kind; missing kinds are 0
    juce::Array<int> samplingRates;

    /** What a processor definition gives: its counts, panel, DSP type, its
        processor's cores and resources, and its own audio, network and
        logic IO counts. */
    static XSchematicHardware XofDefinition (const XPelmorDeviceDefinition& device);
};

//==============================================================================
/**
    What a DSP device asks of its schematics, walked in child order: the
    preset operations, the third-party control configurations, the module
    names of the first schematic and the import of a design file.

    @code
    return XDeviceSchematics (children).XsetCurrentValueToPreset (preset);
    @endcode

    Holds a reference to the child list: make one where it is used. Message
    thread only.
*/
class XDeviceSchematics
{
public:
    explicit XDeviceSchematics (const juce::Array<XBaseObject*>& childList) : children (childList) {}

    /** The first child when it is a schematic, else null. */
    XSchematicContainer* XgetFirst() const;

    /** The children that are schematics, in child order. */
    juce::Array<XSchematicContainer*> XgetAll() const;

    /** Brings every schematic in line with hardware: panel name, channel
        counts and limits of the fixed modules, DSP type of the schematic and
        of every module, cores, the available physical IO (only for DSP type
        0), then the resources. */
    void XfitToHardware (const XSchematicHardware& hardware) const;

    /** Every schematic validated for saving as part of device, in child
        order; false at the first refusal, which fills status and message. */
    bool Xvalidate (XBaseDevice* device, KavrelResultStatus& status, juce::String& message) const;

    /** Gives a fixed module (which may be null) channels and rebuilds its IO
        points from its definition. */
    static void XsetModuleChannels (XDSPCompilableComponent* module, int channels);

    //==============================================================================
    /** @name Presets */
    /** @{ */
    /** Whether a schematic has preset (the walk stops at the first). */
    bool XhasPresetDefined (juce::uint16 preset) const;
    /** Whether a schematic has a third-party control configuration. */
    bool Xhas3rdPartyConfigDefined() const;
    /** Each schematic stores its values as preset; stops, false, at the first refusal. */
    bool XsetCurrentValueToPreset (juce::uint16 preset) const;
    /** Each schematic copies source to destination; stops, false, at the first refusal. */
    bool XcopyPresetValues (juce::uint16 source, juce::uint16 destination) const;
    void XremovePresetValues (juce::uint16 preset) const;
    void XapplyOfflinePreset (juce::uint16 preset) const;
    /** Appends every schematic's values of preset, each row named deviceName. */
    void XfillPresetList (juce::Array<XModuleValue*>& values, juce::uint16 preset, const juce::String& deviceName) const;
    /** @} */

    //==============================================================================
    /** @name Third-party control configurations
        names and count are the device's, shared by its schematics. */
    /** @{ */
    /** Each schematic sets the configuration; stops, false, at the first refusal. */
    bool Xset3rdPartyControlConfig (int key, juce::uint16 module, const juce::String& name, XUniqueName& names,
                                    unsigned int& count) const;
    /** Each schematic removes the configuration; stops, false, at the first refusal. */
    bool Xremove3rdPartyControlConfig (int key, juce::uint16 module, XUniqueName& names, unsigned int& count) const;
    /** Appends every schematic's configurations, numbered from 0 across them. */
    void XfillConfigList (juce::Array<XDSP3rdPartyConfigData*>& list, juce::uint16 deviceID,
                          const juce::String& deviceName) const;
    /** Adds every schematic's number of configurations to count (not reset). */
    void XaddConfigCount (unsigned int& count) const;
    /** Empties names, then every schematic adds its names. */
    void XregenerateNames (XUniqueName& names) const;
    /** @} */

    //==============================================================================
    /** @name Modules of the first schematic
        Empty (untouched outputs) without a schematic or such a module. */
    /** @{ */
    juce::String XgetModuleName (juce::uint16 module) const;
    /** parameterNumber keys the module definition's parameter table. */
    juce::String XgetModuleParameterName (juce::uint16 module, int parameterNumber) const;
    void XgetModuleParameterRange (juce::uint16 module, juce::uint8 parameter, double& maximum, double& minimum,
                                   int& rawMaximum, int& rawMinimum, juce::String& unit) const;
    /** @} */

    //==============================================================================
    /** Replaces the design of device (the container part of deviceObject) by
        the schematic in source, then calls fitToHardware and has the project
        above deviceObject add the preset entries it misses. Refused, the old
        design kept: message row 140 when canMake is false or no schematic can
        be made, 260 when source does not read, 261 when its DSP type is not
        dspType. The message is replaced only on a refusal. */
    static bool XimportDesign (XBaseObject& deviceObject, XBaseContainer& device, const juce::File& source, bool canMake,
                               int dspType, const std::function<void()>& fitToHardware, juce::String& message);

private:
    const juce::Array<XBaseObject*>& children;
};
