#include "XDeviceSchematics.h"

#include <model/component/XComponentPrompt.h>
#include <model/container/XProjectContainer.h>
#include <model/dsp/XDSPModuleComponent.h>
#include <model/schematic/XSchematicContainer.h>

#include <definitions/devices/XDeviceProcessorDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <definitions/modules/XDSPModuleDefinition.h>
#include <definitions/modules/XParameterDefinition.h>

namespace
{
    constexpr int messageImportError = 140, messageDesignUnreadable = 260, messageWrongDSPType = 261;

    template <typename Visit>
    void deviceSchematicsForEachSchematic (const juce::Array<XBaseObject*>& children, Visit&& visit)
    {
        for (auto* child : children)
            if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
                visit (*schematic);
    }

    /** Visits the schematics in order while visit answers true; false when
        one answered false. */
    template <typename Visit>
    bool allSchematics (const juce::Array<XBaseObject*>& children, Visit&& visit)
    {
        for (auto* child : children)
            if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
                if (! visit (*schematic))
                    return false;

        return true;
    }
}

//==============================================================================
XSchematicContainer* XDeviceSchematics::XgetFirst() const
{
    return children.isEmpty() ? nullptr : dynamic_cast<XSchematicContainer*> (children.getFirst());
}

juce::Array<XSchematicContainer*> XDeviceSchematics::XgetAll() const
{
    juce::Array<XSchematicContainer*> found;
    deviceSchematicsForEachSchematic (children, [&] (XSchematicContainer& s) { found.add (&s); });
    return found;
}

XSchematicHardware XSchematicHardware::XofDefinition (const XPelmorDeviceDefinition& device)
{
    using Def = XPelmorDeviceDefinition;
    XSchematicHardware hardware;
    hardware.panelName = device.XgetHardwarePanelName();
    hardware.hardwareChannels = device.XgetCount (Def::XCOUNT_MAX_HW);
    hardware.firstChannelLimit = device.XgetCount (Def::XCOUNT_MAX_HW_MIC_PRE);
    hardware.secondChannelLimit = device.XgetCount (Def::XCOUNT_MAX_HW_LOGIC_OUT);
    hardware.systemChannels = device.XgetCount (Def::XCOUNT_MAX_SYS);
    hardware.cpuChannels = device.XgetCount (Def::XCOUNT_MAX_CPU);
    hardware.dspType = device.XgetDSPDeviceType();
    hardware.audioInputs = device.XgetCount (Def::XCOUNT_IN);
    hardware.audioOutputs = device.XgetCount (Def::XCOUNT_OUT);
    hardware.networkInputs = device.XgetCount (Def::XCOUNT_NET_IN);
    hardware.networkOutputs = device.XgetCount (Def::XCOUNT_NET_OUT);
    hardware.logicInputs = device.XgetCount (Def::XCOUNT_LOG_IN);
    hardware.logicOutputs = device.XgetCount (Def::XCOUNT_LOG_OUT);

    if (const auto* processor = device.XgetProcessorDefinition())
    {
        hardware.numCores = (juce::uint32) processor->XgetNumDSPCores();
        hardware.mips = (juce::uint32) processor->XgetMaxMIPS();
        hardware.maxAudio = processor->XgetMaxAudioIO();
        hardware.maxNetwork = processor->XgetMaxNetworkIO();
        hardware.samplingRates = processor->XgetSamplingRates();

        for (int kind = 0; kind < XSchematicContainer::C_numMemoryKinds; ++kind)
            hardware.memory.add ((juce::uint32) processor->XgetMaxMemory (kind));
    }

    return hardware;
}

void XDeviceSchematics::XsetModuleChannels (XDSPCompilableComponent* module, int channels)
{
    if (module == nullptr)
        return;

    module->numInGroups = channels;
    module->XreConstructIOPointsFromDefinition();
}

void XDeviceSchematics::XfitToHardware (const XSchematicHardware& hardware) const
{
    const auto schematics = XgetAll();

    for (auto* schematic : schematics)
    {
        schematic->hardwarePanelName = hardware.panelName;

        if (auto* module = schematic->hardwareModule.get())
        {
            XsetModuleChannels (module, hardware.hardwareChannels);
            module->firstChannelLimit = hardware.firstChannelLimit;
            module->secondChannelLimit = hardware.secondChannelLimit;
        }

        XsetModuleChannels (schematic->systemModule.get(), hardware.systemChannels);
        XsetModuleChannels (schematic->secondCoreSystemModule.get(), hardware.systemChannels);
        XsetModuleChannels (schematic->cpuModule.get(), hardware.cpuChannels);

        schematic->dspType = hardware.dspType;
        schematic->numCores = hardware.numCores;

        for (auto* module : { schematic->hardwareModule.get(), schematic->systemModule.get(),
                              schematic->secondCoreSystemModule.get(), schematic->cpuModule.get() })
            if (module != nullptr)
                module->dspDeviceType = hardware.dspType;

        for (auto* child : schematic->children)
            if (auto* module = dynamic_cast<XDSPModuleComponent*> (child))
                module->dspDeviceType = hardware.dspType;

        // Only the family's own processors take their IO counts from the model.
        if (hardware.dspType == 0)
        {
            schematic->XsetAvailablePhysicalIO (XIOTYPE_SYSTEM_AUDIO, hardware.audioInputs, hardware.audioOutputs);
            schematic->XsetAvailablePhysicalIO (XIOTYPE_NETWORK_AUDIO, hardware.networkInputs, hardware.networkOutputs);
            schematic->XsetAvailablePhysicalIO (XIOTYPE_SYSTEM_LOGIC, hardware.logicInputs, hardware.logicOutputs);
        }
    }

    juce::uint32 memory[XSchematicContainer::C_numMemoryKinds] {};

    for (int kind = 0; kind < XSchematicContainer::C_numMemoryKinds && kind < hardware.memory.size(); ++kind)
        memory[kind] = hardware.memory[kind];

    for (auto* schematic : schematics)
        schematic->XsetDeviceResource (hardware.mips, memory, hardware.maxAudio, hardware.maxNetwork,
                                       hardware.samplingRates);
}

bool XDeviceSchematics::Xvalidate (XBaseDevice* device, KavrelResultStatus& status, juce::String& message) const
{
    return allSchematics (children, [&] (XSchematicContainer& s) { return s.XvalidateSchematic (device, status, message); });
}

bool XDeviceSchematics::XhasPresetDefined (juce::uint16 preset) const
{
    return ! allSchematics (children, [&] (XSchematicContainer& s) { return ! s.XhasPresetDefined (preset); });
}

bool XDeviceSchematics::Xhas3rdPartyConfigDefined() const
{
    return ! allSchematics (children, [] (XSchematicContainer& s) { return ! s.Xhas3rdPartyConfigDefined(); });
}

bool XDeviceSchematics::XsetCurrentValueToPreset (juce::uint16 preset) const
{
    return allSchematics (children, [&] (XSchematicContainer& s) { return s.XsetCurrentValueToPreset (preset); });
}

bool XDeviceSchematics::XcopyPresetValues (juce::uint16 source, juce::uint16 destination) const
{
    return allSchematics (children, [&] (XSchematicContainer& s) { return s.XcopyPresetValues (source, destination); });
}

void XDeviceSchematics::XremovePresetValues (juce::uint16 preset) const
{
    deviceSchematicsForEachSchematic (children, [&] (XSchematicContainer& s) { s.XremovePresetValues (preset); });
}

void XDeviceSchematics::XapplyOfflinePreset (juce::uint16 preset) const
{
    deviceSchematicsForEachSchematic (children, [&] (XSchematicContainer& s) { s.XapplyOfflinePreset (preset); });
}

void XDeviceSchematics::XfillPresetList (juce::Array<XModuleValue*>& values, juce::uint16 preset,
                                        const juce::String& deviceName) const
{
    deviceSchematicsForEachSchematic (children, [&] (XSchematicContainer& s) { s.XfillSchematicPresetList (values, preset, deviceName); });
}

//==============================================================================
bool XDeviceSchematics::Xset3rdPartyControlConfig (int key, juce::uint16 module, const juce::String& name,
                                                   XUniqueName& names, unsigned int& count) const
{
    return allSchematics (children, [&] (XSchematicContainer& s)
    {
        return s.Xset3rdPartyControlConfig (key, module, name, names, count);
    });
}

bool XDeviceSchematics::Xremove3rdPartyControlConfig (int key, juce::uint16 module, XUniqueName& names,
                                                      unsigned int& count) const
{
    return allSchematics (children, [&] (XSchematicContainer& s)
    {
        return s.Xremove3rdPartyControlConfig (key, module, names, count);
    });
}

void XDeviceSchematics::XfillConfigList (juce::Array<XDSP3rdPartyConfigData*>& list, juce::uint16 deviceID,
                                         const juce::String& deviceName) const
{
    int position = 0;
    deviceSchematicsForEachSchematic (children, [&] (XSchematicContainer& s)
    {
        s.XfillSchematic3rdPartyControlConfigList (list, position, deviceID, deviceName);
    });
}

void XDeviceSchematics::XaddConfigCount (unsigned int& count) const
{
    deviceSchematicsForEachSchematic (children, [&] (XSchematicContainer& s) { s.Xcheck3rdPartyControlConfigCount (count); });
}

void XDeviceSchematics::XregenerateNames (XUniqueName& names) const
{
    names.XclearNames();
    deviceSchematicsForEachSchematic (children, [&] (XSchematicContainer& s) { s.Xregenerate3rdPartyControlNameChecker (names); });
}

//==============================================================================
juce::String XDeviceSchematics::XgetModuleName (juce::uint16 module) const
{
    auto* schematic = XgetFirst();
    return schematic != nullptr ? schematic->XgetChildComponentName (module) : juce::String();
}

juce::String XDeviceSchematics::XgetModuleParameterName (juce::uint16 module, int parameterNumber) const
{
    auto* schematic = XgetFirst();
    auto* dsp = schematic != nullptr ? dynamic_cast<XDSPModuleComponent*> (schematic->XgetChildComponent (module)) : nullptr;
    const auto* moduleDefinition = dsp != nullptr ? dsp->XgetDSPModuleDefinition() : nullptr;
    const auto* parameterDefinition = moduleDefinition != nullptr ? moduleDefinition->XgetParameter (parameterNumber)
                                                                  : nullptr;
    return parameterDefinition != nullptr ? parameterDefinition->XgetName() : juce::String();
}

void XDeviceSchematics::XgetModuleParameterRange (juce::uint16 module, juce::uint8 parameter, double& maximum,
                                                  double& minimum, int& rawMaximum, int& rawMinimum,
                                                  juce::String& unit) const
{
    auto* schematic = XgetFirst();

    if (auto* dsp = schematic != nullptr ? dynamic_cast<XDSPModuleComponent*> (schematic->XgetChildComponent (module)) : nullptr)
        dsp->XgetModuleParameterRange (parameter, maximum, minimum, rawMaximum, rawMinimum, unit);
}

//==============================================================================
bool XDeviceSchematics::XimportDesign (XBaseObject& deviceObject, XBaseContainer& device, const juce::File& source,
                                       bool canMake, int dspType, const std::function<void()>& fitToHardware,
                                       juce::String& message)
{
    std::unique_ptr<XBaseObject> made (canMake ? XBaseObject::XcreateObject (XSchematicContainer::C_objectID, &deviceObject, nullptr)
                                               : nullptr);
    auto* schematic = dynamic_cast<XSchematicContainer*> (made.get());

    if (schematic == nullptr)
    {
        message = XComponentPrompt::XmessageText (messageImportError);
        return false;
    }

    if (! schematic->XloadSchematicXML (source))
    {
        message = XComponentPrompt::XmessageText (messageDesignUnreadable);
        return false;
    }

    if (schematic->dspType != dspType)
    {
        message = XComponentPrompt::XmessageText (messageWrongDSPType);
        return false;
    }

    for (auto* old : juce::Array<XBaseObject*> (device.children))
        device.XremoveChild (old);

    device.XaddChild (made.release());
    fitToHardware();

    if (auto* project = XBaseObject::XfindSelfOrOwner<XProjectContainer> (deviceObject.owner))
        project->XregenerateMissingPresetEntry();

    return true;
}
