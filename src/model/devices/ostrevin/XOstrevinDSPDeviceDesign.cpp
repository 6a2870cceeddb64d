// The processor's design: its default schematic, the hardware the definition
// gives it, design import and export, and the operations over its schematics
// that the project asks of any DSP device.

#include "XOstrevinDSPDevice.h"

#include <model/component/XComponentPrompt.h>
#include <model/container/XProjectContainer.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>
#include <model/dsp/XDSPModuleComponent.h>
#include <model/schematic/XSchematicContainer.h>

#include <base/core/XLogger.h>
#include <definitions/XDSPModuleDefinition.h>
#include <definitions/XParameterDefinition.h>
#include <definitions/XPelmorDeviceDefinition.h>

namespace
{
    constexpr int messageImportError = 140, messageDesignUnreadable = 260, messageWrongDSPType = 261;

    template <typename Visit>
    void forEachSchematic (const juce::Array<XBaseObject*>& children, Visit&& visit)
    {
        for (auto* child : children)
            if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
                visit (*schematic);
    }

    void setChannels (XDSPCompilableComponent* module, int channels)
    {
        if (module == nullptr)
            return;

        module->numInGroups = channels;
        module->XreConstructIOPointsFromDefinition();
    }
}

//==============================================================================
XSchematicContainer* XOstrevinDSPDevice::XgetFirstSchematic() const
{
    return children.isEmpty() ? nullptr : dynamic_cast<XSchematicContainer*> (children.getFirst());
}

XBaseObject* XOstrevinDSPDevice::XcreateDefaultChild()
{
    auto made = XPelmorDSPDevice::XmakeDefinitionSchematic (*this, XgetDeviceDefinition());

    if (made == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinDSPDevice::XcreateDefaultChild: Error creating child schematic");
        return nullptr;
    }

    auto* schematic = made.release();
    XaddChild (schematic);
    xupdateSchematicPhysicalIO();
    return schematic;
}

void XOstrevinDSPDevice::xupdateSchematicPhysicalIO()
{
    const auto* device = XgetDeviceDefinition();

    if (device == nullptr)
        return;

    using Def = XPelmorDeviceDefinition;
    const auto* processor = device->XgetProcessorDefinition();
    const int dspType = device->XgetDSPDeviceType();
    bool anySchematic = false;

    forEachSchematic (children, [&] (XSchematicContainer& schematic)
    {
        anySchematic = true;
        schematic.hardwarePanelName = device->XgetHardwarePanelName();

        if (auto* hardware = schematic.hardwareModule.get())
        {
            setChannels (hardware, device->XgetCount (Def::XCOUNT_MAX_HW));
            hardware->firstChannelLimit = device->XgetCount (Def::XCOUNT_MAX_HW_MIC_PRE);
            hardware->secondChannelLimit = device->XgetCount (Def::XCOUNT_MAX_HW_LOGIC_OUT);
        }

        setChannels (schematic.systemModule.get(), device->XgetCount (Def::XCOUNT_MAX_SYS));
        setChannels (schematic.secondCoreSystemModule.get(), device->XgetCount (Def::XCOUNT_MAX_SYS));
        setChannels (schematic.cpuModule.get(), device->XgetCount (Def::XCOUNT_MAX_CPU));

        schematic.dspType = dspType;
        schematic.numCores = processor != nullptr ? (juce::uint32) processor->XgetNumDSPCores() : 1u;

        for (auto* module : { schematic.hardwareModule.get(), schematic.systemModule.get(),
                              schematic.secondCoreSystemModule.get(), schematic.cpuModule.get() })
            if (module != nullptr)
                module->dspDeviceType = dspType;

        for (auto* child : schematic.children)
            if (auto* module = dynamic_cast<XDSPModuleComponent*> (child))
                module->dspDeviceType = dspType;

        // Only this family's own processors take their IO counts from the model.
        if (dspType == 0)
        {
            schematic.XsetAvailablePhysicalIO (XIOTYPE_SYSTEM_AUDIO, device->XgetCount (Def::XCOUNT_IN),
                                               device->XgetCount (Def::XCOUNT_OUT));
            schematic.XsetAvailablePhysicalIO (XIOTYPE_NETWORK_AUDIO, device->XgetCount (Def::XCOUNT_NET_IN),
                                               device->XgetCount (Def::XCOUNT_NET_OUT));
            schematic.XsetAvailablePhysicalIO (XIOTYPE_SYSTEM_LOGIC, device->XgetCount (Def::XCOUNT_LOG_IN),
                                               device->XgetCount (Def::XCOUNT_LOG_OUT));
        }
    });

    if (! anySchematic)
        return;

    juce::uint32 memory[XSchematicContainer::C_numMemoryKinds] {};

    if (processor != nullptr)
        for (int kind = 0; kind < XSchematicContainer::C_numMemoryKinds; ++kind)
            memory[kind] = (juce::uint32) processor->XgetMaxMemory (kind);

    forEachSchematic (children, [&] (XSchematicContainer& schematic)
    {
        if (processor == nullptr)
            schematic.XsetDeviceResource (0, memory, 0, 0, {});
        else
            schematic.XsetDeviceResource ((juce::uint32) processor->XgetMaxMIPS(), memory, processor->XgetMaxAudioIO(),
                                          processor->XgetMaxNetworkIO(), processor->XgetSamplingRates());
    });
}

//==============================================================================
bool XOstrevinDSPDevice::XimportSchematic (const juce::File& source, juce::String& message)
{
    const auto* device = XgetDeviceDefinition();
    std::unique_ptr<XBaseObject> made (device != nullptr ? XBaseObject::XcreateObject (XSchematicContainer::C_objectID, this, nullptr)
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

    if (schematic->dspType != device->XgetDSPDeviceType())
    {
        message = XComponentPrompt::XmessageText (messageWrongDSPType);
        return false;
    }

    for (auto* old : juce::Array<XBaseObject*> (children))
        XremoveChild (old);

    XaddChild (made.release());
    xupdateSchematicPhysicalIO();

    for (auto* object = owner; object != nullptr; object = object->owner)
    {
        if (auto* project = dynamic_cast<XProjectContainer*> (object))
        {
            project->XregenerateMissingPresetEntry();
            break;
        }
    }

    return true;
}

bool XOstrevinDSPDevice::XexportSchematic (const juce::File& target)
{
    auto* schematic = XgetFirstSchematic();
    return schematic != nullptr && schematic->XsaveSchematicXML (target, true);
}

//==============================================================================
juce::String XOstrevinDSPDevice::XgetDSPModuleName (juce::uint16 module)
{
    auto* schematic = XgetFirstSchematic();
    return schematic != nullptr ? schematic->XgetChildComponentName (module) : juce::String();
}

juce::String XOstrevinDSPDevice::XgetDSPModuleParamName (juce::uint16 module, juce::uint8 parameter)
{
    auto* schematic = XgetFirstSchematic();
    auto* dsp = schematic != nullptr ? dynamic_cast<XDSPModuleComponent*> (schematic->XgetChildComponent (module)) : nullptr;
    const auto* moduleDefinition = dsp != nullptr ? dsp->XgetDSPModuleDefinition() : nullptr;
    const auto* parameterDefinition = moduleDefinition != nullptr ? moduleDefinition->XgetParameter (parameter) : nullptr;
    return parameterDefinition != nullptr ? parameterDefinition->XgetName() : juce::String();
}

void XOstrevinDSPDevice::XgetDSPModuleParameterRange (juce::uint16 module, juce::uint8 parameter, double& maximum,
                                                      double& minimum, int& rawMaximum, int& rawMinimum, juce::String& unit)
{
    auto* schematic = XgetFirstSchematic();

    if (auto* dsp = schematic != nullptr ? dynamic_cast<XDSPModuleComponent*> (schematic->XgetChildComponent (module)) : nullptr)
        dsp->XgetModuleParameterRange (parameter, maximum, minimum, rawMaximum, rawMinimum, unit);
}

bool XOstrevinDSPDevice::XhasPresetDefined (juce::uint16 preset)
{
    bool defined = false;
    forEachSchematic (children, [&] (XSchematicContainer& schematic) { defined = defined || schematic.XhasPresetDefined (preset); });
    return defined;
}

bool XOstrevinDSPDevice::Xhas3rdPartyConfigDefined()
{
    bool defined = false;
    forEachSchematic (children, [&] (XSchematicContainer& schematic) { defined = defined || schematic.Xhas3rdPartyConfigDefined(); });
    return defined;
}

bool XOstrevinDSPDevice::XsetCurrentValueToPreset (juce::uint16 preset)
{
    bool stored = true;
    forEachSchematic (children, [&] (XSchematicContainer& schematic) { stored = stored && schematic.XsetCurrentValueToPreset (preset); });
    return stored;
}

bool XOstrevinDSPDevice::XcopyPresetValues (juce::uint16 source, juce::uint16 destination)
{
    bool copied = true;
    forEachSchematic (children, [&] (XSchematicContainer& schematic)
    {
        copied = copied && schematic.XcopyPresetValues (source, destination);
    });
    return copied;
}

bool XOstrevinDSPDevice::XremovePresetValues (juce::uint16 preset)
{
    forEachSchematic (children, [&] (XSchematicContainer& schematic) { schematic.XremovePresetValues (preset); });
    return true;
}

void XOstrevinDSPDevice::XfillDevicePresetList (juce::Array<XModuleValue*>& values, juce::uint16 preset)
{
    forEachSchematic (children, [&] (XSchematicContainer& schematic) { schematic.XfillSchematicPresetList (values, preset, compName); });
}

bool XOstrevinDSPDevice::Xcheck3rdPartyControlConfigName (juce::String& name)
{
    return ! thirdPartyNames.XisNameUsed (name);
}

bool XOstrevinDSPDevice::Xset3rdPartyControlConfig (int key, juce::uint16 module, juce::String& name)
{
    bool set = true;
    forEachSchematic (children, [&] (XSchematicContainer& schematic)
    {
        set = set && schematic.Xset3rdPartyControlConfig (key, module, name, thirdPartyNames, thirdPartyConfigCount);
    });
    return set;
}

bool XOstrevinDSPDevice::Xremove3rdPartyControlConfig (int key, juce::uint16 module)
{
    bool removed = true;
    forEachSchematic (children, [&] (XSchematicContainer& schematic)
    {
        removed = removed && schematic.Xremove3rdPartyControlConfig (key, module, thirdPartyNames, thirdPartyConfigCount);
    });
    return removed;
}

void XOstrevinDSPDevice::XfillDevice3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list)
{
    int position = 0;
    forEachSchematic (children, [&] (XSchematicContainer& schematic)
    {
        schematic.XfillSchematic3rdPartyControlConfigList (list, position, componentID, compName);
    });
}

void XOstrevinDSPDevice::Xcheck3rdPartyControlConfigCount (unsigned int& count)
{
    forEachSchematic (children, [&] (XSchematicContainer& schematic) { schematic.Xcheck3rdPartyControlConfigCount (count); });
}

void XOstrevinDSPDevice::Xregenerate3rdPartyControlNameChecker()
{
    thirdPartyNames.XclearNames();
    forEachSchematic (children, [&] (XSchematicContainer& schematic)
    {
        schematic.Xregenerate3rdPartyControlNameChecker (thirdPartyNames);
    });
}
